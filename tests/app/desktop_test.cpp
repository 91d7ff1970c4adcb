// The desktop program over the real files layer and, for the runs, simulated
// units on loopback: start-up and the password check, the save dialog's road,
// switching views and closing, and the upload, download, clock and password
// runs with their failure lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include <QPrintDialog>
#include <QPrinter>
#include "app/desktop_commands.h"
#include "app/files_document.h"
#include "app/gui_test.h"
#include "app/r6200_app.h"
#include "cli/cli.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/dlg_certification2.h"
#include "dialogs/dlg_change_passwd.h"
#include "dialogs/dlg_failure_list.h"
#include "dialogs/dlg_run_progress.h"
#include "dialogs/dlg_save.h"
#include "dialogs/dlg_upload_check.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "files/system_file.h"
#include "http/unit_client.h"
#include "model/hints.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "pages/station_config_page.h"
#include "pages/system_config_page.h"
#include "pages/system_list_page.h"
#include "sim/web/web_sim.h"
#include "support/scripted_run.h"
#include "support/simulated_units.h"
#include "support/temp_folder.h"

namespace vr6200::app {
namespace {

namespace fs = std::filesystem;

const QString kFailureOfThirdUnit = QStringLiteral(
    "Connection failure to the following units.\n\nEX3 (id=3 ,192.168.1.13): "
    "refused the connection");

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::GuiApp();
        ASSERT_FALSE(dir_.path().empty());
        previous_dir_ = fs::current_path();
        workdir_ = dir_.path();
        options_.workdir = workdir_.string();
        options_.broadcast = "127.255.255.255";
        options_.loopback_only = true;
    }
    void TearDown() override {
        commands_.reset();
        shell_.reset();
        fs::current_path(previous_dir_);
    }

    // A saved system with `units` exchanges EX1.. at 192.168.1.11.. port 80.
    void MakeSystemFolder(const std::string& name, const std::string& plain, int units) {
        VR6200System system;
        ASSERT_TRUE(system.SetSystemName(name));
        ASSERT_TRUE(system.SetPassword(EncodePassword(name, plain)));
        for (int slot = 1; slot <= units; ++slot) {
            system.InsertUnit(slot, kModelVR6200EX);
            Exchange* exchange = system.GetExchange(slot);
            ASSERT_NE(exchange, nullptr);
            exchange->SetExName("EX" + std::to_string(slot));
            // The WAN side equal to the LAN side: no address translation.
            exchange->SetIpAddress("192.168.1." + std::to_string(10 + slot));
            exchange->SetWanIpAddress("192.168.1." + std::to_string(10 + slot));
            exchange->SetWebPort(80);
            exchange->SetSystemName(name);
            exchange->SetPassword(EncodePassword(name, plain));
        }
        ASSERT_TRUE(files::SaveSystem(system, files::SystemFilePath(name, workdir_)).ok);
    }
    void WriteIni(const std::string& name) {
        std::ofstream(workdir_ / "VR6200.ini", std::ios::binary)
            << "[startup]\r\nstart=" << name << "\r\n";
    }
    std::string IniName() const { return ReadStartupIni(workdir_ / kStartupIniName); }

    // Answers the start-up question with `name` (empty: New System) and the
    // passwords in turn.
    void AnswerSystemQuestion(const std::string& expect_selected, const std::string& name,
                              std::vector<std::string> passwords = {}) {
        dialogs_.Then([=](QDialog& dialog) {
            auto& question = dynamic_cast<DlgCertification&>(dialog);
            EXPECT_EQ(question.SystemList()->currentText().toStdString(),
                      expect_selected.empty() ? "(New System)" : expect_selected);
            question.SystemList()->setCurrentIndex(
                name.empty() ? 0 : question.SystemList()->findText(QString::fromStdString(name)));
            if (passwords.empty()) {
                dialog.accept();
            }
            for (const std::string& password : passwords) {
                question.PasswordBox()->setText(QString::fromStdString(password));
                dialog.accept();
            }
            return dialog.result();
        });
    }

    bool Start() {
        http::TransferEnvironment environment;
        std::string error;
        EXPECT_TRUE(MakeTransferEnvironment(options_, environment, error)) << error;
        shell_ = std::make_unique<R6200App>(options_, document_);
        commands_ = std::make_unique<DesktopCommands>(*shell_, document_, std::move(environment));
        commands_->Install();
        http::TransferEnvironment& env = commands_->Environment();
        env.http.connect_timeout = std::chrono::milliseconds(2000);
        env.http.stall_timeout = std::chrono::milliseconds(5000);
        env.http.sleep = [](std::chrono::milliseconds) {};
        env.pump = [this] {
            frame_disabled_in_run_ = frame_disabled_in_run_ || !shell_->Frame()->isEnabled();
            QApplication::processEvents();
        };
        return shell_->InitInstance();
    }

    vr6200::test::TempFolder dir_;
    fs::path previous_dir_;
    fs::path workdir_;
    AppOptions options_;
    VR6200System system_;
    FilesSystemDocument document_{system_};
    ScriptedDialogs dialogs_;
    ScopedDialogRunner dialog_guard_{dialogs_};
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes box_guard_{boxes_};
    std::unique_ptr<R6200App> shell_;
    std::unique_ptr<DesktopCommands> commands_;
    bool frame_disabled_in_run_ = false;
};

TEST_F(DesktopTest, StartUpOpensTheRememberedSystemOnlyWithItsPassword) {
    MakeSystemFolder("Plant", "pw", 2);
    WriteIni("Plant");
    AnswerSystemQuestion("Plant", "Plant", {"wrong", "PW", "pw"});
    ASSERT_TRUE(Start());
    EXPECT_EQ(boxes_.Texts(), (std::vector<QString>{"Invalid password.", "Invalid password."}));
    EXPECT_EQ(system_.GetSystemName(), "Plant");
    EXPECT_EQ(system_.GetUnitCount(), 2);
    EXPECT_EQ(document_.Title(), "Plant");
    EXPECT_EQ(shell_->Frame()->CurrentViewId(), kStartViewId);
    EXPECT_TRUE(shell_->StartView()->PasswordButton()->isEnabled());
    EXPECT_TRUE(shell_->StartView()->ClockButton()->isEnabled());
    shell_->ExitInstance();
    EXPECT_EQ(IniName(), "Plant");
}

TEST_F(DesktopTest, WithoutIniOrWithAVanishedSystemANewSystemStarts) {
    MakeSystemFolder("Plant", "pw", 1);
    for (const std::string ini : {"", "Gone"}) {
        SCOPED_TRACE(ini);
        fs::current_path(previous_dir_);
        fs::remove(workdir_ / kStartupIniName);
        if (!ini.empty()) {
            WriteIni(ini);
        }
        AnswerSystemQuestion("", "");
        ASSERT_TRUE(Start());
        EXPECT_EQ(system_.GetSystemName(), "VR-6200");
        EXPECT_EQ(system_.GetUnitCount(), 0);
        EXPECT_EQ(document_.Title(), "");
        EXPECT_TRUE(shell_->IsKnownSystem("Plant"));
        EXPECT_FALSE(shell_->StartView()->PasswordButton()->isEnabled());
        EXPECT_FALSE(shell_->ConfigurationView()->UploadAction()->isEnabled());
        shell_->ExitInstance();
        EXPECT_EQ(IniName(), "");
        commands_.reset();
        shell_.reset();
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(DesktopTest, SaveAsNamesTheNewSystemAndClosingGoesBackBeforeItEnds) {
    AnswerSystemQuestion("", "");
    ASSERT_TRUE(Start());
    CMainFrame* frame = shell_->Frame();
    shell_->StartView()->SettingsButton()->click();
    EXPECT_EQ(frame->CurrentViewId(), kConfigViewId);

    dialogs_.Then([](QDialog& dialog) {
        auto& save = dynamic_cast<DlgSave&>(dialog);
        save.NameField()->setText("Office ");
        save.PasswordField()->setText("pw");
        save.PasswordAgainField()->setText("pw");
        dialog.accept();
        return dialog.result();
    });
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->SaveAsAction()->trigger();
    EXPECT_EQ(boxes_.Texts(),
              (std::vector<QString>{"Save settings file. OK?",
                                    "Leading and trailing white-spaces was removed from system "
                                    "name. "}));
    EXPECT_TRUE(fs::exists(workdir_ / "Office" / "Office.sys"));
    EXPECT_TRUE(files::CheckSystemPassword("Office", "pw", workdir_));
    EXPECT_EQ(shell_->CurrentSystemName(), "Office");
    EXPECT_TRUE(shell_->IsKnownSystem("Office"));

    // Save of a named system asks no name.
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->SaveAction()->trigger();
    EXPECT_EQ(dialogs_.Runs(), 2);

    // The close button on a tool view returns to the start view.
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->CurrentViewId(), kStartViewId);

    // On the start view it ends the program, after asking about unsaved edits.
    document_.Document().SetModifiedFlag(true);
    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Cancel);
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{"Save changes to Office?"});
    boxes_.Answer(MsgAnswer::No);
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    shell_->ExitInstance();
    EXPECT_EQ(IniName(), "Office");
}

// Save As under the name of another stored system asks first, No by
// default; only Yes replaces it, and what else its folder held stays.
TEST_F(DesktopTest, SaveAsOntoAnotherSystemsNameAsksBeforeReplacingIt) {
    MakeSystemFolder("Hall", "hall", 3);
    std::ofstream(workdir_ / "Hall" / "scan.csv") << "scan";
    AnswerSystemQuestion("", "");
    ASSERT_TRUE(Start());
    const auto name_hall = [](QDialog& dialog) {
        auto& save = dynamic_cast<DlgSave&>(dialog);
        save.NameField()->setText("Hall");
        save.PasswordField()->setText("new");
        save.PasswordAgainField()->setText("new");
        dialog.accept();
        return dialog.result();
    };
    const QString question = "The system Hall already exists.\nDo you want to replace it?";
    dialogs_.Then(name_hall);
    boxes_.Answer(MsgAnswer::Yes);  // "Save settings file. OK?"; the question gets its default
    shell_->ConfigurationView()->SaveAsAction()->trigger();
    ASSERT_EQ(boxes_.Texts(), (std::vector<QString>{"Save settings file. OK?", question}));
    EXPECT_TRUE(boxes_.Shown().back().default_no);
    EXPECT_TRUE(files::CheckSystemPassword("Hall", "hall", workdir_));
    EXPECT_TRUE(fs::exists(workdir_ / "Hall" / "003.cfg"));
    EXPECT_EQ(system_.GetSystemName(), "VR-6200") << "the new system keeps its name";
    EXPECT_EQ(document_.Title(), "");

    dialogs_.Then(name_hall);
    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->SaveAsAction()->trigger();
    EXPECT_EQ(boxes_.Texts(), (std::vector<QString>{"Save settings file. OK?", question}));
    EXPECT_TRUE(files::CheckSystemPassword("Hall", "new", workdir_));
    EXPECT_FALSE(fs::exists(workdir_ / "Hall" / "001.cfg"));
    EXPECT_TRUE(fs::exists(workdir_ / "Hall" / "scan.csv"));
    EXPECT_EQ(shell_->CurrentSystemName(), "Hall");
}

// A unit file that could not be applied is shown on opening; a save asks
// (No by default) and only Yes saves, moving the file aside.
TEST_F(DesktopTest, UnitFileNotAppliedIsShownAndSavedOverOnlyOnTheUsersWord) {
    MakeSystemFolder("Plant", "pw", 2);
    const std::string damaged = "[system]\r\nex_id=3\r\nex_type=VR-9999\r\n";
    std::ofstream(workdir_ / "Plant" / "003.cfg", std::ios::binary) << damaged;
    WriteIni("Plant");
    AnswerSystemQuestion("Plant", "Plant", {"pw"});
    ASSERT_TRUE(Start());
    const QString list =
        "The following unit files of the system could not be applied:\n"
        "003.cfg: not applied: unknown unit type \"VR-9999\"";
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{list});

    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);  // "Save settings file. OK?"; the question gets its default
    shell_->ConfigurationView()->SaveAction()->trigger();
    const QString question =
        list + "\n\nSave anyway? The files are moved into the folder \"unapplied\" of the system.";
    ASSERT_EQ(boxes_.Texts(), (std::vector<QString>{"Save settings file. OK?", question}));
    EXPECT_TRUE(boxes_.Shown().back().default_no);
    EXPECT_TRUE(fs::exists(workdir_ / "Plant" / "003.cfg"));
    EXPECT_FALSE(fs::exists(workdir_ / "Plant" / "unapplied"));

    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->SaveAction()->trigger();
    EXPECT_EQ(boxes_.Texts(), (std::vector<QString>{"Save settings file. OK?", question}));
    EXPECT_FALSE(fs::exists(workdir_ / "Plant" / "003.cfg"));
    std::ifstream aside(workdir_ / "Plant" / "unapplied" / "003.cfg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    EXPECT_TRUE(fs::exists(workdir_ / "Plant" / "002.cfg"));
}

TEST_F(DesktopTest, OpenReplacesTheSystemAfterItsPasswordAndNewEmptiesIt) {
    MakeSystemFolder("Plant", "pw", 2);
    AnswerSystemQuestion("", "");
    ASSERT_TRUE(Start());
    shell_->StartView()->SettingsButton()->click();
    ConfigView* view = shell_->ConfigurationView();
    EXPECT_FALSE(view->UploadAction()->isEnabled());

    boxes_.Answer(MsgAnswer::No);  // "Save settings file?"
    AnswerSystemQuestion("", "Plant", {"nope", "pw"});
    view->OpenAction()->trigger();
    EXPECT_EQ(boxes_.Texts(), (std::vector<QString>{"Save settings file?", "Invalid password."}));
    EXPECT_EQ(system_.GetSystemName(), "Plant");
    EXPECT_EQ(system_.GetUnitCount(), 2);
    EXPECT_EQ(shell_->CurrentSystemName(), "Plant");
    EXPECT_TRUE(view->UploadAction()->isEnabled());

    boxes_.Answer(MsgAnswer::No);
    view->NewAction()->trigger();
    EXPECT_EQ(system_.GetUnitCount(), 0);
    EXPECT_EQ(shell_->CurrentSystemName(), "");
    EXPECT_FALSE(view->UploadAction()->isEnabled());
}

// The title names the open system with a change marker before the view's
// title; the status bar counts its units and names the working folder.
TEST_F(DesktopTest, TitleFollowsOpenSaveNewAndEdits) {
    MakeSystemFolder("Plant", "pw", 2);
    MakeSystemFolder("Office", "pw", 1);
    WriteIni("Plant");
    AnswerSystemQuestion("Plant", "Plant", {"pw"});
    ASSERT_TRUE(Start());
    CMainFrame* frame = shell_->Frame();
    EXPECT_EQ(frame->windowTitle(), "Plant \u2014 VR-6200 Software");
    EXPECT_TRUE(frame->StatusText().startsWith("2 unit(s)"));
    EXPECT_TRUE(frame->StatusText().contains(QString::fromStdString(workdir_.string())));
    shell_->StartView()->SettingsButton()->click();
    EXPECT_EQ(frame->windowTitle(), "Plant \u2014 VR-6200 Vodove Zevared Edav");

    // An edit, as a page makes it.
    Exchange* exchange = system_.GetExchange(1);
    exchange->SetExName("Lobby");
    exchange->NotifyObservers(kHintExName);
    EXPECT_EQ(frame->windowTitle(), "Plant* \u2014 VR-6200 Vodove Zevared Edav");

    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->SaveAction()->trigger();
    EXPECT_EQ(frame->windowTitle(), "Plant \u2014 VR-6200 Vodove Zevared Edav");

    // Open another system: its name and count.
    boxes_.Answer(MsgAnswer::No);  // save first?
    AnswerSystemQuestion("Plant", "Office", {"pw"});
    shell_->ConfigurationView()->OpenAction()->trigger();
    EXPECT_EQ(frame->windowTitle(), "Office \u2014 VR-6200 Vodove Zevared Edav");
    EXPECT_TRUE(frame->StatusText().startsWith("1 unit(s)"));

    // New: not named yet.
    boxes_.Answer(MsgAnswer::No);
    shell_->ConfigurationView()->NewAction()->trigger();
    EXPECT_EQ(frame->windowTitle(), "New System \u2014 VR-6200 Vodove Zevared Edav");
    EXPECT_TRUE(frame->StatusText().startsWith("0 unit(s)"));
    system_.InsertUnit(1, kModelVR6200EX);
    system_.SetChanged();
    system_.NotifyObservers(kHintMembers);
    EXPECT_EQ(frame->windowTitle(), "New System* \u2014 VR-6200 Vodove Zevared Edav");
    // The close asks to save the change.
    boxes_.Clear();
    shell_->ConfigurationView()->CloseAction()->trigger();
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{"Save changes to New System?"});
}

// A save the disk cannot take says why, with the system's reason, and
// leaves the files of the system as they were.
TEST_F(DesktopTest, SaveThatFailsSaysWhyAndKeepsTheOldFiles) {
    MakeSystemFolder("Plant", "pw", 2);
    WriteIni("Plant");
    AnswerSystemQuestion("Plant", "Plant", {"pw"});
    ASSERT_TRUE(Start());
    const auto read_folder = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(workdir_ / "Plant")) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    const auto before = read_folder();
    class FullDisk : public files::FileOps {
      public:
        bool WriteFile(const fs::path&, std::string_view, messages::Text& error) override {
            error = {messages::MessageId::kCannotWrite,
                     {"Plant/001.cfg", "No space left on device"}};
            return false;
        }
    } full_disk;
    document_.Document().save_options.file_ops = &full_disk;
    system_.GetExchange(1)->SetExName("Lobby");
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->SaveAction()->trigger();
    document_.Document().save_options.file_ops = nullptr;
    ASSERT_EQ(boxes_.Texts(),
              (std::vector<QString>{"Save settings file. OK?",
                                    "The settings file could not be saved.\nCannot write "
                                    "Plant/001.cfg: No space left on device"}));
    EXPECT_EQ(boxes_.Shown().back().icon, MsgIcon::Warning);
    EXPECT_TRUE(read_folder() == before);
    EXPECT_EQ(shell_->CurrentSystemName(), "Plant");
}

// Three units: the first two answer from the simulator, the third's address
// leads to a closed loopback port.
class DesktopRunTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        sim::WebSimOptions sim_options;
        sim_options.decode_password = [](const std::string& name, const std::string& stored) {
            return DecodePassword(name, stored);
        };
        sim_ = test::StartWebUnits(sim_options,
                                   sim::MakeWebUnits(3, "192.168.1.11", 80, "Plant", "pw"));
        ASSERT_NE(sim_, nullptr);
        options_.connect_to = {"192.168.1.13:80:127.0.0.1:1", sim_->ConnectToRule()};
        MakeSystemFolder("Plant", "pw", 3);
        WriteIni("Plant");
        AnswerSystemQuestion("Plant", "Plant", {"pw"});
        ASSERT_TRUE(Start());
        shell_->StartView()->SettingsButton()->click();
    }

    // Every request the simulator took, for every unit.
    size_t Requests() const {
        size_t count = 0;
        for (size_t i = 0; i < sim_->unit_count(); ++i) {
            count += sim_->Unit(i).requests.size();
        }
        return count;
    }

    std::unique_ptr<sim::WebSim> sim_;
};

TEST_F(DesktopRunTest, UploadSavesSendsEveryFileAndListsTheUnreachableUnit) {
    fs::remove(workdir_ / "Plant" / "002.cfg");  // the upload saves first
    boxes_.Answer(MsgAnswer::Yes);
    boxes_.Answer(MsgAnswer::Yes);  // upload although unit 3's file could not be saved
    shell_->ConfigurationView()->UploadAction()->trigger();
    ASSERT_EQ(boxes_.Shown().size(), 3u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Update unit settings and save settings file. OK?");
    EXPECT_EQ(boxes_.Shown()[0].caption, "Upload");
    EXPECT_EQ(boxes_.Shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes_.Shown()[1].text,
              "What these units hold could not be saved before the upload:\n"
              "unit 3 (EX3, 192.168.1.13): refused the connection\n\n"
              "Upload to them all the same?");
    EXPECT_EQ(boxes_.Shown()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes_.Shown()[2].text, kFailureOfThirdUnit);
    EXPECT_EQ(boxes_.Shown()[2].caption, kAppCaption);
    EXPECT_TRUE(fs::exists(workdir_ / "Plant" / "002.cfg"));
    for (size_t unit : {0u, 1u}) {
        EXPECT_NE(sim_->Unit(unit).configuration.find("[system]"), std::string::npos);
    }
    EXPECT_TRUE(frame_disabled_in_run_);
    EXPECT_TRUE(shell_->Frame()->isEnabled());

    // No: nothing happens.
    boxes_.Clear();
    const size_t requests = Requests();
    shell_->ConfigurationView()->UploadAction()->trigger();
    EXPECT_EQ(boxes_.Shown().size(), 1u);

    // Two units on one address: the check names them; past it, the upload
    // stops before anything is saved or sent.
    system_.GetExchange(2)->SetIpAddress("192.168.1.11");
    fs::remove(workdir_ / "Plant" / "002.cfg");
    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);
    QString findings;
    dialogs_.Then([&findings](QDialog& dialog) {
        findings = dynamic_cast<DlgUploadCheck&>(dialog).Findings();
        dialog.accept();  // "Upload anyway"
        return dialog.result();
    });
    shell_->ConfigurationView()->UploadAction()->trigger();
    EXPECT_TRUE(findings.startsWith("error: unit 2 (EX2) address: 192.168.1.11:80"))
        << findings.toStdString();
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[1].text, "IP address duplicated.");
    EXPECT_EQ(boxes_.Shown()[1].caption, "Upload");
    EXPECT_EQ(boxes_.Shown()[1].icon, MsgIcon::Warning);
    EXPECT_FALSE(fs::exists(workdir_ / "Plant" / "002.cfg"));
    EXPECT_EQ(Requests(), requests);
}

TEST_F(DesktopRunTest, FileMenuPrintsTheSystemsReport) {
    QMenu* menu = shell_->ConfigurationView()->FileMenu();
    QAction* print = nullptr;
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        if (action->text() == "&Print...")
            print = action;
    }
    EXPECT_TRUE(texts.contains("Print Pre&view...")) << texts.join(",").toStdString();
    EXPECT_TRUE(texts.contains("P&rint Setup..."));
    EXPECT_EQ(texts.back(), "&Close");
    ASSERT_NE(print, nullptr);
    const QString pdf = QString::fromStdString((workdir_ / "report.pdf").string());
    dialogs_.Then([&pdf](QDialog& dialog) {
        auto& ask = dynamic_cast<QPrintDialog&>(dialog);
        ask.printer()->setOutputFormat(QPrinter::PdfFormat);
        ask.printer()->setOutputFileName(pdf);
        // OK without the dialog's own fields, which would choose a printer.
        dialog.setResult(QDialog::Accepted);
        return dialog.result();
    });
    print->trigger();
    EXPECT_EQ(dialogs_.UnusedSteps(), 0u);
    ASSERT_TRUE(fs::exists(pdf.toStdString()));
    EXPECT_GT(fs::file_size(pdf.toStdString()), 1000u);
}

TEST_F(DesktopRunTest, UploadOfANewSystemNamesItFirstAndCancelSendsNothing) {
    boxes_.Answer(MsgAnswer::No);  // "Save settings file?"
    shell_->ConfigurationView()->NewAction()->trigger();
    system_.InsertUnit(1, kModelVR6200EX);
    system_.GetExchange(1)->SetIpAddress("192.168.1.11");
    system_.GetExchange(1)->SetWanIpAddress("192.168.1.11");
    sim_->SetCredentials(0, "Office", "pw");
    shell_->ConfigurationView()->RefreshCommands();  // as opening the menu does
    const size_t requests = Requests();

    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();  // the name dialog is cancelled
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(Requests(), requests);

    dialogs_.Then([](QDialog& dialog) {
        auto& save = dynamic_cast<DlgSave&>(dialog);
        save.NameField()->setText("Office");
        save.PasswordField()->setText("pw");
        save.PasswordAgainField()->setText("pw");
        dialog.accept();
        return dialog.result();
    });
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();
    EXPECT_EQ(boxes_.Texts().back(), "Uploading settings file completed.");
    EXPECT_TRUE(fs::exists(workdir_ / "Office" / "001.cfg"));
    EXPECT_EQ(shell_->CurrentSystemName(), "Office");
    EXPECT_NE(sim_->Unit(0).configuration.find("Office"), std::string::npos);
}

// A unit changed on site since it was uploaded: the next upload names the
// change (what the unit holds -> what is sent) and asks first; No sends
// nothing and keeps the snapshot.
TEST_F(DesktopRunTest, UploadOverChangesMadeOnTheUnitsAsksFirst) {
    system_.RemoveUnit(3);  // the unreachable unit
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();  // the units now hold EX1, EX2
    ASSERT_EQ(boxes_.Texts().back(), "Uploading settings file completed.");

    // Unit 1 serves a file with another name from now on; what it is sent is
    // not read back here, as it would serve that file again.
    std::string edited = sim_->Unit(0).configuration;
    const auto key = edited.find("ex_name");
    ASSERT_NE(key, std::string::npos);
    const auto value = edited.find("EX1", key);
    ASSERT_NE(value, std::string::npos);
    edited.replace(value, 3, "ONSITE");
    sim::WebUnitFaults faults;
    faults.download_body = edited;
    sim_->SetFaults(0, faults);
    commands_->SetUploadSafety(true, false);
    const auto uploads = [&] {
        int count = 0;
        for (size_t i = 0; i < sim_->unit_count(); ++i)
            for (const auto& request : sim_->Unit(i).requests)
                count += request.path == "/file_upload.cgi";
        return count;
    };
    struct Case {
        MsgAnswer answer;
        int sent;
        const char* result;
    };
    for (const Case& test : {Case{MsgAnswer::No, 0, nullptr},
                             Case{MsgAnswer::Yes, 2, "Uploading settings file completed."}}) {
        const int before = uploads();
        boxes_.Clear();
        boxes_.Answer(MsgAnswer::Yes);  // upload?
        boxes_.Answer(test.answer);     // over what the units hold?
        shell_->ConfigurationView()->UploadAction()->trigger();
        ASSERT_GE(boxes_.Shown().size(), 2u);
        const QString question = boxes_.Shown()[1].text;
        EXPECT_TRUE(question.startsWith("What the units hold differs")) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("ONSITE \u2192 EX1")))
            << question.toStdString();
        EXPECT_FALSE(question.contains(QStringLiteral("unit 2"))) << "unit 2 holds what is sent";
        EXPECT_EQ(boxes_.Shown()[1].buttons, MsgButtons::YesNo);
        EXPECT_EQ(uploads() - before, test.sent);
        EXPECT_FALSE(commands_->LastResult().snapshot.empty());
        if (test.result) {
            EXPECT_EQ(boxes_.Texts().back(), test.result);
        } else {
            EXPECT_EQ(boxes_.Shown().size(), 2u) << "nothing more to say after No";
        }
    }
}

// The configuration menu's switch: off, an upload keeps no snapshot and
// reads nothing back; on again, it does both.
TEST_F(DesktopRunTest, UploadSafetySwitchTurnsTheSnapshotAndReadBackOffAndOn) {
    system_.RemoveUnit(3);  // the unreachable unit
    QAction* safety = shell_->ConfigurationView()->UploadSafetyAction();
    ASSERT_TRUE(safety->isCheckable());
    EXPECT_TRUE(safety->isChecked());
    const auto downloads = [&] {
        int count = 0;
        for (size_t i = 0; i < sim_->unit_count(); ++i)
            for (const auto& request : sim_->Unit(i).requests)
                count += request.path == "/file_download.cgi";
        return count;
    };
    struct Case {
        bool on;
        int downloads;  // a snapshot and a read-back of both units
    };
    for (const Case& test : {Case{false, 0}, Case{true, 4}}) {
        safety->setChecked(test.on);
        const int before = downloads();
        boxes_.Answer(MsgAnswer::Yes);
        shell_->ConfigurationView()->UploadAction()->trigger();
        EXPECT_EQ(boxes_.Texts().back(), "Uploading settings file completed.");
        EXPECT_EQ(downloads() - before, test.downloads) << test.on;
        EXPECT_EQ(commands_->LastResult().snapshot.empty(), !test.on);
    }
}

TEST_F(DesktopRunTest, DownloadReadsTheUnitsBackIntoTheModel) {
    boxes_.Answer(MsgAnswer::Yes);
    boxes_.Answer(MsgAnswer::Yes);                           // without a snapshot of unit 3
    shell_->ConfigurationView()->UploadAction()->trigger();  // the units now hold EX1, EX2
    system_.GetExchange(1)->SetExName("LOCAL");
    int detached = 0, reattached = 0;
    QObject::connect(commands_.get(), &DesktopCommands::SystemDetaching, [&] { ++detached; });
    QObject::connect(commands_.get(), &DesktopCommands::SystemReattached, [&] { ++reattached; });
    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->DownloadAction()->trigger();
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Edited data will be lost if settings download. OK?");
    EXPECT_EQ(boxes_.Shown()[0].caption, "Download");
    EXPECT_EQ(boxes_.Shown()[1].text, kFailureOfThirdUnit);
    EXPECT_EQ(system_.GetExchange(1)->GetExName(), "EX1");
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(reattached, 1);
    EXPECT_TRUE(frame_disabled_in_run_);
    // What came from the units is not on disk: closing asks.
    EXPECT_TRUE(document_.Document().IsModified());
}

// Every tab and page is shown once, so each observes the system; then the
// objects they watch are replaced, and the whole system is downloaded,
// closed, emptied and opened again under them. Run under AddressSanitizer,
// a page that kept a pointer across any of these is a use-after-free.
TEST_F(DesktopRunTest, EveryPageFollowsReplacementsDownloadCloseNewAndOpen) {
    ConfigView* view = shell_->ConfigurationView();
    pages::DlgSystemConfig* general = shell_->GeneralPage();
    const auto show_every_page = [&] {
        for (int tab = 0; tab < view->Tabs()->count(); ++tab) {
            view->Tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
        }
        for (int tab = general->Tabs()->count() - 1; tab >= 0; --tab) {
            general->Tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
        }
    };
    const auto equipment_names = [&] {
        QApplication::processEvents();
        app::GridWidget* grid = general->SystemList()->Grid();
        std::vector<std::string> names;
        for (int row = 1; row < grid->Rows(); ++row) {
            names.push_back(grid->Text(row, 2).toStdString());
        }
        return names;
    };
    show_every_page();
    system_.RemoveUnit(3);  // the unreachable unit
    boxes_.Answer(MsgAnswer::Yes);
    view->UploadAction()->trigger();  // the units now hold EX1, EX2
    ASSERT_EQ(boxes_.Texts().back(), "Uploading settings file completed.");

    // The Station tab shows a station of the unit whose model changes.
    ASSERT_TRUE(shell_->StationPage()->ChooseStation(2, 1));
    // A model change replaces the unit object every page watches.
    ASSERT_NE(system_.ChangeExchangeModel(2, kModelVR6200MI), nullptr);
    system_.GetExchange(1)->SetExName("LOCAL");
    system_.GetExchange(1)->NotifyObservers(kHintExName);
    // A unit of a new model takes that model's default name.
    EXPECT_EQ(equipment_names(), (std::vector<std::string>{"LOCAL", "VR6200MI"}));
    show_every_page();
    EXPECT_EQ(shell_->StationPage()->ShownSlot(), 1);  // the multi-interface unit has none

    boxes_.Answer(MsgAnswer::Yes);
    view->DownloadAction()->trigger();
    EXPECT_EQ(boxes_.Texts().back(), "Downloading settings file completed.");
    EXPECT_EQ(system_.GetExchange(2)->GetModelName(), kModelVR6200EX);
    EXPECT_EQ(equipment_names(), (std::vector<std::string>{"EX1", "EX2"}));
    show_every_page();

    // Close goes back to the start view; the pages let go and come back.
    view->CloseAction()->trigger();
    QApplication::processEvents();
    system_.RemoveUnit(2);
    shell_->StartView()->SettingsButton()->click();
    EXPECT_EQ(equipment_names(), (std::vector<std::string>{"EX1"}));
    show_every_page();

    boxes_.Answer(MsgAnswer::No);  // "Save settings file?"
    view->NewAction()->trigger();
    EXPECT_TRUE(equipment_names().empty());
    show_every_page();

    boxes_.Answer(MsgAnswer::No);  // "Save settings file?"
    AnswerSystemQuestion("", "Plant", {"pw"});
    view->OpenAction()->trigger();  // as the upload saved it
    ASSERT_EQ(system_.GetUnitCount(), 2) << boxes_.Texts().back().toStdString();
    EXPECT_EQ(equipment_names(), (std::vector<std::string>{"EX1", "EX2"}));
    show_every_page();
}

// Closing the window while units are worked on neither hides it nor switches
// views: the user is asked, the run goes on to its end, its result is kept
// and shown, and only then does the program end.
TEST_F(DesktopRunTest, ClosingDuringARunEndsTheProgramAfterTheRun) {
    struct Case {
        const char* what;
        std::function<void()> start;
        MsgAnswer answer;  // to the question on closing
    };
    const std::vector<Case> cases = {
        {"upload, close after it",
         [this] { shell_->ConfigurationView()->UploadAction()->trigger(); }, MsgAnswer::Yes},
        {"upload, keep running", [this] { shell_->ConfigurationView()->UploadAction()->trigger(); },
         MsgAnswer::No},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        shell_->Frame()->show();
        shell_->Frame()->SwitchView(kConfigViewId);
        fs::remove(workdir_ / "Plant" / "001.cfg");
        bool closed_in_run = false;
        http::TransferEnvironment& env = commands_->Environment();
        const auto pump = env.pump;
        env.pump = [&] {
            if (!closed_in_run) {
                closed_in_run = true;
                EXPECT_FALSE(shell_->Frame()->close());
                EXPECT_TRUE(shell_->Frame()->isVisible());
                EXPECT_EQ(shell_->Frame()->CurrentViewId(), kConfigViewId);
            }
            pump();
        };
        boxes_.Clear();
        boxes_.Answer(MsgAnswer::Yes);  // upload?
        boxes_.Answer(test.answer);     // close during the run?
        boxes_.Answer(MsgAnswer::Yes);  // without a snapshot of unit 3?
        test.start();
        env.pump = pump;
        ASSERT_TRUE(closed_in_run);
        ASSERT_EQ(boxes_.Shown().size(), 4u);
        EXPECT_EQ(boxes_.Shown()[1].buttons, MsgButtons::YesNo);
        // The run went on to its end and its result was shown.
        EXPECT_EQ(boxes_.Shown()[3].text, kFailureOfThirdUnit);
        EXPECT_TRUE(fs::exists(workdir_ / "Plant" / "001.cfg"));
        EXPECT_NE(sim_->Unit(0).configuration.find("[system]"), std::string::npos);
        EXPECT_TRUE(shell_->Frame()->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(shell_->Frame()->isVisible(), test.answer == MsgAnswer::No);
    }
    // A later close asks nothing about runs.
    boxes_.Clear();
    shell_->Frame()->show();
    shell_->Frame()->SwitchView(kStartViewId);
    EXPECT_TRUE(shell_->Frame()->close());
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A download's result is not on disk when the run ends: the program offers it
// for saving before it ends.
TEST_F(DesktopRunTest, ClosingDuringADownloadSavesWhatCameBeforeTheProgramEnds) {
    boxes_.Answer(MsgAnswer::Yes);
    boxes_.Answer(MsgAnswer::Yes);  // without a snapshot of unit 3
    shell_->ConfigurationView()->UploadAction()->trigger();
    // The first unit holds another name than the saved system.
    std::string held = sim_->Unit(0).configuration;
    const size_t at = held.find("ex_name=EX1\r\n");
    ASSERT_NE(at, std::string::npos);
    held.replace(at, 13, "ex_name=UNIT1\r\n");
    http::UnitClient client(commands_->Environment().http, http::ModelPasswordCodec());
    ASSERT_EQ(client.UploadWith({"192.168.1.11", 80}, "Plant", EncodePassword("Plant", "pw"), held),
              1);

    shell_->Frame()->show();
    shell_->Frame()->SwitchView(kConfigViewId);
    bool closed_in_run = false;
    http::TransferEnvironment& env = commands_->Environment();
    const auto pump = env.pump;
    env.pump = [&] {
        if (!closed_in_run) {
            closed_in_run = true;
            EXPECT_FALSE(shell_->Frame()->close());
        }
        pump();
    };
    boxes_.Clear();
    boxes_.Answer(MsgAnswer::Yes);  // download?
    boxes_.Answer(MsgAnswer::Yes);  // close during the run?
    shell_->ConfigurationView()->DownloadAction()->trigger();
    env.pump = pump;
    ASSERT_TRUE(closed_in_run);
    EXPECT_EQ(boxes_.Texts().back(), kFailureOfThirdUnit);
    EXPECT_EQ(system_.GetExchange(1)->GetExName(), "UNIT1");
    boxes_.Answer(MsgAnswer::Yes);  // save changes?
    QApplication::processEvents();
    EXPECT_FALSE(shell_->Frame()->isVisible());
    EXPECT_EQ(boxes_.Texts().back(), "Save changes to Plant?");
    std::ifstream saved(workdir_ / "Plant" / "001.cfg", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ex_name=UNIT1\r\n"), std::string::npos);
}

TEST_F(DesktopRunTest, DownloadWithEveryUnitAnsweringSaysItCompleted) {
    system_.RemoveUnit(3);
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();
    EXPECT_EQ(boxes_.Texts().back(), "Uploading settings file completed.");
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->DownloadAction()->trigger();
    EXPECT_EQ(boxes_.Texts().back(), "Downloading settings file completed.");
}

TEST_F(DesktopRunTest, ClockSettingReachesEveryUnitAndShowsOnlyTheFailures) {
    dialogs_.Then([](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<DlgTime*>(&dialog), nullptr);
        dialog.accept();
        return dialog.result();
    });
    shell_->Frame()->SwitchView(kStartViewId);
    shell_->StartView()->ClockButton()->click();
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{kFailureOfThirdUnit});
    // As a table, too.
    ASSERT_EQ(boxes_.Shown()[0].failures.size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].failures[0].unit, 3);
    EXPECT_EQ(boxes_.Shown()[0].failures[0].reason, "refused the connection");
    EXPECT_FALSE(sim_->Unit(0).clock_date.empty());
    EXPECT_FALSE(sim_->Unit(1).clock_date.empty());
    EXPECT_TRUE(frame_disabled_in_run_);

    // Cancel sends nothing.
    const size_t requests = Requests();
    shell_->StartView()->ClockButton()->click();
    EXPECT_EQ(Requests(), requests);
}

TEST_F(DesktopRunTest, PasswordChangeRenamesTheSystemOnTheUnitsAndOnDisk) {
    dialogs_.Then([](QDialog& dialog) {
        auto& change = dynamic_cast<DlgChangePasswd&>(dialog);
        change.SystemPage()->NameField()->setText("Hall");
        change.SystemPage()->PasswordField()->setText("newpw");
        change.SystemPage()->PasswordAgainField()->setText("newpw");
        dialog.accept();
        return dialog.result();
    });
    shell_->Frame()->SwitchView(kStartViewId);
    shell_->StartView()->PasswordButton()->click();
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{kFailureOfThirdUnit});
    for (size_t unit : {0u, 1u}) {
        EXPECT_EQ(sim_->Unit(unit).system_name, "Hall");
        EXPECT_EQ(sim_->Unit(unit).password, "newpw");
    }
    EXPECT_EQ(sim_->Unit(2).system_name, "Plant");
    EXPECT_TRUE(files::CheckSystemPassword("Hall", "newpw", workdir_));
    EXPECT_FALSE(fs::exists(workdir_ / "Plant"));
    EXPECT_EQ(shell_->CurrentSystemName(), "Hall");
    EXPECT_TRUE(shell_->IsKnownSystem("Hall"));
    EXPECT_FALSE(shell_->IsKnownSystem("Plant"));

    // The station password alone: no rename, the new value on the units.
    boxes_.Clear();
    dialogs_.Then([](QDialog& dialog) {
        auto& change = dynamic_cast<DlgChangePasswd&>(dialog);
        change.Tabs()->setCurrentIndex(DlgChangePasswd::kStationTab);
        change.StationPage()->OldField()->setText("0000");
        change.StationPage()->NewField()->setText("1234");
        change.StationPage()->NewAgainField()->setText("1234");
        dialog.accept();
        return dialog.result();
    });
    shell_->StartView()->PasswordButton()->click();
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{kFailureOfThirdUnit});
    EXPECT_EQ(sim_->Unit(0).station_password, "1234");
    EXPECT_EQ(sim_->Unit(0).system_name, "Hall");
    EXPECT_TRUE(fs::exists(workdir_ / "Hall" / "Hall.sys"));
}

TEST_F(DesktopRunTest, PasswordChangeWhoseSaveFailsSaysSoAndKeepsTheOldFolder) {
    std::ofstream(workdir_ / "Hall") << "a file where the folder would go";
    dialogs_.Then([](QDialog& dialog) {
        auto& change = dynamic_cast<DlgChangePasswd&>(dialog);
        change.SystemPage()->NameField()->setText("Hall");
        change.SystemPage()->PasswordField()->setText("newpw");
        change.SystemPage()->PasswordAgainField()->setText("newpw");
        dialog.accept();
        return dialog.result();
    });
    shell_->Frame()->SwitchView(kStartViewId);
    shell_->StartView()->PasswordButton()->click();
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].text, kFailureOfThirdUnit);
    EXPECT_FALSE(boxes_.Shown()[1].text.isEmpty());  // why the save failed
    EXPECT_EQ(boxes_.Shown()[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(fs::exists(workdir_ / "Plant" / "Plant.sys"));
    EXPECT_EQ(shell_->CurrentSystemName(), "Plant");
}

TEST_F(DesktopRunTest, UnitRefusingTheSystemsCredentialsAsksTheUserFromItsWorker) {
    sim_->SetCredentials(1, "Plant", "other");
    // Asked by the snapshot, which leaves the unit as it found it, and again
    // by the upload.
    for (int run = 0; run < 2; ++run) {
        dialogs_.Then([this, run](QDialog& dialog) {
            auto& ask = dynamic_cast<DlgCertification2&>(dialog);
            EXPECT_TRUE(ask.Prompt().contains("192.168.1.12"));
            EXPECT_EQ(ask.NameField()->text(),
                      QStringLiteral("VR-6200"));  // the defaults were tried
            EXPECT_EQ(sim_->Unit(1).password, "other") << run;
            ask.NameField()->setText("Plant");
            ask.PasswordField()->setText("other");
            dialog.accept();
            return dialog.result();
        });
    }
    boxes_.Answer(MsgAnswer::Yes);
    boxes_.Answer(MsgAnswer::Yes);  // without a snapshot of unit 3
    shell_->ConfigurationView()->UploadAction()->trigger();
    EXPECT_EQ(dialogs_.UnusedSteps(), 0u);
    EXPECT_EQ(boxes_.Texts().back(), kFailureOfThirdUnit);
    // The upload carried the system's own credentials, which the unit took.
    EXPECT_EQ(sim_->Unit(1).password, "pw");
    EXPECT_NE(sim_->Unit(1).configuration.find("[system]"), std::string::npos);
}

// The same scripted run through the desktop program's upload and the command
// line's, in-process: every unit ends with the same status on both paths.
class ScriptedRunTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        std::string error;
        sim_ = test::StartScriptedUnits(error);
        ASSERT_NE(sim_, nullptr) << error;
        options_.connect_to = {test::kClosedPortRule, sim_->ConnectToRule()};
        ASSERT_TRUE(test::SaveScriptedSystem(workdir_));
        WriteIni("Plant");
        AnswerSystemQuestion("Plant", "Plant", {"pw"});
        ASSERT_TRUE(Start());
        commands_->Environment().http.stall_timeout = test::kScriptedStallTimeout;
        commands_->SetUploadSafety(false, false);
        shell_->StartView()->SettingsButton()->click();
    }

    std::map<int, std::string> DesktopUpload() {
        // The refusing unit's question is cancelled, as often as it comes.
        for (int i = 0; i < 4; ++i) {
            dialogs_.Then([](QDialog& dialog) {
                dialog.reject();
                return dialog.result();
            });
        }
        boxes_.Answer(MsgAnswer::Yes);
        shell_->ConfigurationView()->UploadAction()->trigger();
        return test::StatusesOf(commands_->LastResult());
    }

    std::map<int, std::string> CliUpload() {
        const std::string workdir = workdir_.string();
        const std::string stall = std::to_string(test::kScriptedStallTimeout.count());
        const std::string rule = sim_->ConnectToRule();
        const std::vector<const char*> args = {"vr6200-cli",
                                               "-C",
                                               workdir.c_str(),
                                               "--password",
                                               "pw",
                                               "--connect-to",
                                               test::kClosedPortRule,
                                               "--connect-to",
                                               rule.c_str(),
                                               "--loopback-only",
                                               "--no-prompt",
                                               "--pause-ms",
                                               "0",
                                               "--stall-timeout-ms",
                                               stall.c_str(),
                                               "--json",
                                               "upload",
                                               "--no-snapshot",
                                               "--no-verify",
                                               "Plant"};
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(static_cast<int>(args.size()), args.data(), out, err);
        EXPECT_EQ(status, 1) << err.str();
        std::map<int, std::string> statuses = {{1, "ok"}, {2, "ok"}, {3, "ok"}};
        const nlohmann::json json = nlohmann::json::parse(out.str(), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << out.str();
        if (json.is_object() && json.contains("failed")) {
            for (const auto& unit : json["failed"]) {
                statuses[unit["slot"].get<int>()] = unit["status"].get<std::string>();
            }
        }
        return statuses;
    }

    std::unique_ptr<sim::WebSim> sim_;
};

TEST_F(ScriptedRunTest, UploadGivesTheSameUnitStatusesOnBothPaths) {
    const struct {
        const char* path;
        std::function<std::map<int, std::string>()> run;
    } paths[] = {{"desktop", [this] { return DesktopUpload(); }},
                 {"command line", [this] { return CliUpload(); }}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        EXPECT_EQ(path.run(), test::ScriptedStatuses());
    }
    // The desktop program showed the same units, in the failure list.
    EXPECT_TRUE(boxes_.Texts().back().contains("EX1 (id=1 ,192.168.1.11): credentials refused"));
    EXPECT_TRUE(boxes_.Texts().back().contains("EX2 (id=2 ,192.168.1.12): timed out"));
}

// What the progress window showed at one pump of the run.
struct ProgressShown {
    int total = 0;
    int done = 0;
    std::vector<int> running;
    QStringList running_labels;
};

TEST_F(DesktopRunTest, ProgressWindowCountsTheUnitsAsTheyAnswer) {
    // The upload alone: no snapshot before it, no read-back after it.
    commands_->SetUploadSafety(false, false);
    // The second unit answers late: meanwhile the others are done and it is
    // the one still running.
    sim::WebUnitFaults slow;
    slow.delay = std::chrono::milliseconds(400);
    sim_->SetFaults(1, slow);
    std::vector<ProgressShown> shown;
    QString heading;
    std::optional<ProgressShown> last;
    commands_->Environment().pump = [&] {
        QApplication::processEvents();
        DlgRunProgress* progress = commands_->Progress();
        if (!progress) {
            return;
        }
        if (heading.isEmpty()) {
            heading = progress->Heading();
            QObject::connect(progress, &QDialog::finished, progress, [&last, progress] {
                last = ProgressShown{progress->Total(), progress->Done(), progress->Running(), {}};
            });
        }
        ProgressShown now{progress->Total(), progress->Done(), progress->Running(), {}};
        for (int row = 0; row < progress->RunningList()->count(); ++row) {
            now.running_labels << progress->RunningList()->item(row)->text();
        }
        shown.push_back(now);
    };
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();
    EXPECT_EQ(boxes_.Texts().back(), kFailureOfThirdUnit);
    EXPECT_EQ(heading, "Uploading settings file.");
    ASSERT_FALSE(shown.empty());
    int done = 0;
    bool saw_slow_unit_alone = false;
    for (const ProgressShown& now : shown) {
        EXPECT_EQ(now.total, 3);
        EXPECT_GE(now.done, done);  // never counts back
        done = now.done;
        EXPECT_LE(now.done + static_cast<int>(now.running.size()), 3);
        if (now.done == 2 && now.running == std::vector<int>{2}) {
            saw_slow_unit_alone = true;
            EXPECT_EQ(now.running_labels, QStringList{"EX2 (192.168.1.12)"});
        }
    }
    EXPECT_TRUE(saw_slow_unit_alone);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->done, 3);
    EXPECT_TRUE(last->running.empty());
    EXPECT_EQ(commands_->Progress(), nullptr);
}

TEST_F(DesktopRunTest, StopLeavesTheUnitsNotStartedUntouchedAndListsThemAsNotDone) {
    // The upload alone: no snapshot before it, no read-back after it.
    commands_->SetUploadSafety(false, false);
    // One unit at a time, the first one slow: Stop comes while it runs.
    sim::WebUnitFaults slow;
    slow.delay = std::chrono::milliseconds(300);
    sim_->SetFaults(0, slow);
    commands_->Environment().max_running = 1;
    const std::string before = sim_->Unit(1).configuration;
    bool clicked = false;
    commands_->Environment().pump = [&] {
        QApplication::processEvents();
        DlgRunProgress* progress = commands_->Progress();
        if (progress && !clicked) {
            ASSERT_TRUE(progress->StopButton()->isVisible());
            progress->StopButton()->click();
            clicked = true;
            EXPECT_FALSE(progress->StopButton()->isEnabled());
        }
    };
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();
    ASSERT_TRUE(clicked);
    // The running unit finished its upload; the others were never contacted.
    EXPECT_NE(sim_->Unit(0).configuration.find("[system]"), std::string::npos);
    EXPECT_TRUE(sim_->Unit(1).requests.empty());
    EXPECT_EQ(sim_->Unit(1).configuration, before);
    EXPECT_EQ(boxes_.Texts().back(),
              "Connection failure to the following units.\n"
              "\nEX2 (id=2 ,192.168.1.12): not started"
              "\nEX3 (id=3 ,192.168.1.13): not started");
}

// Two units refuse the system's credentials: their questions come one at a
// time, above the progress window, each naming its unit; the first answer,
// given for the other units too, serves the second without a dialog.
TEST_F(DesktopRunTest, CredentialQuestionsQueueNameTheirUnitAndMayServeTheOthers) {
    // The upload alone: no snapshot before it, no read-back after it.
    commands_->SetUploadSafety(false, false);
    sim_->SetCredentials(0, "Plant", "other");
    sim_->SetCredentials(1, "Plant", "other");
    for (const bool for_others : {false, true}) {
        SCOPED_TRACE(for_others);
        std::vector<QString> units;
        const int steps = for_others ? 1 : 2;
        for (int step = 0; step < steps; ++step) {
            dialogs_.Then([&, for_others](QDialog& dialog) {
                auto& ask = dynamic_cast<DlgCertification2&>(dialog);
                EXPECT_TRUE(ask.isVisible());  // shown without blocking, as for the user
                EXPECT_EQ(commands_->Prompt().OpenDialogs(), 1);
                EXPECT_NE(commands_->Progress(), nullptr);
                EXPECT_EQ(ask.parentWidget(), commands_->Progress());
                units.push_back(ask.Unit());
                ask.NameField()->setText("Plant");
                ask.PasswordField()->setText("other");
                ask.UseForOthersBox()->setChecked(for_others);
                dialog.accept();
                return dialog.result();
            });
        }
        sim_->SetCredentials(0, "Plant", "other");
        sim_->SetCredentials(1, "Plant", "other");
        boxes_.Clear();
        boxes_.Answer(MsgAnswer::Yes);
        shell_->ConfigurationView()->UploadAction()->trigger();
        EXPECT_EQ(dialogs_.UnusedSteps(), 0u);
        std::sort(units.begin(), units.end());
        if (for_others) {
            ASSERT_EQ(units.size(), 1u);
            EXPECT_TRUE(units[0] == "Unit 1 of 3, 192.168.1.11" ||
                        units[0] == "Unit 2 of 3, 192.168.1.12")
                << units[0].toStdString();
        } else {
            EXPECT_EQ(units, (std::vector<QString>{"Unit 1 of 3, 192.168.1.11",
                                                   "Unit 2 of 3, 192.168.1.12"}));
        }
        EXPECT_EQ(boxes_.Texts().back(), kFailureOfThirdUnit);
        for (size_t unit : {0u, 1u}) {
            EXPECT_EQ(sim_->Unit(unit).password, "pw") << unit;  // took the system's
        }
    }
}

// The failure list comes as a table sorted by unit, whatever order the units
// failed in, and copies and saves as CSV.
TEST_F(DesktopRunTest, FailureTableListsTheUnitsByNumberAndCopiesAndSavesThem) {
    // The upload alone: no snapshot before it, no read-back after it.
    commands_->SetUploadSafety(false, false);
    // The first unit fails late, after the third.
    sim::WebUnitFaults late;
    late.delay = std::chrono::milliseconds(300);
    late.drop_connection = true;
    sim_->SetFaults(0, late);
    boxes_.Answer(MsgAnswer::Yes);
    shell_->ConfigurationView()->UploadAction()->trigger();
    const MessageRequest request = boxes_.Shown().back();
    EXPECT_EQ(request.icon, MsgIcon::Warning);
    // The lines and the table by unit, whatever order the units failed in.
    EXPECT_LT(request.text.indexOf("EX1 (id=1"), request.text.indexOf("EX3 (id=3"));
    ASSERT_EQ(request.failures.size(), 2u);
    EXPECT_EQ(request.failures[0].unit, 1);
    EXPECT_EQ(request.failures[1].unit, 3);
    EXPECT_EQ(request.failures[1].name, "EX3");
    EXPECT_EQ(request.failures[1].address, "192.168.1.13");
    EXPECT_EQ(request.failures[1].reason, "refused the connection");

    // The dialog sorts whatever order it is given.
    MessageRequest reversed = request;
    std::reverse(reversed.failures.begin(), reversed.failures.end());
    DlgFailureList list(reversed);
    EXPECT_EQ(list.Heading(), "Connection failure to the following units.");
    ASSERT_EQ(list.Table()->rowCount(), 2);
    EXPECT_EQ(list.Table()->item(0, 0)->text(), "1");
    EXPECT_EQ(list.Table()->item(1, 0)->text(), "3");
    EXPECT_EQ(list.Table()->item(1, 3)->text(), "refused the connection");
    const QString reason = request.failures[0].reason;
    list.CopyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Unit\tName\tAddress\tReason\n1\tEX1\t192.168.1.11\t" + reason +
                  "\n3\tEX3\t192.168.1.13\trefused the connection\n");

    ScriptedFileDialogs files;
    ScopedFileDialogs files_guard(files);
    const fs::path csv = workdir_ / "failures.csv";
    files.Answer(QString::fromStdString(csv.string()));
    files.Answer(QString::fromStdString((workdir_ / "no such folder" / "f.csv").string()));
    list.SaveButton()->click();
    std::ifstream in(csv, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, "Unit,Name,Address,Reason\r\n1,EX1,192.168.1.11," + reason.toStdString() +
                           "\r\n3,EX3,192.168.1.13,refused the connection\r\n");
    // A file that cannot be written says so.
    boxes_.Clear();
    list.SaveButton()->click();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_TRUE(boxes_.Shown()[0].text.contains("could not be written"));
    EXPECT_FALSE(fs::exists(workdir_ / "no such folder"));
}

}  // namespace
}  // namespace vr6200::app
