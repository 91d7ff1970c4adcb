/*
 * Tests the application shell R6200App against a FakeDocument, scripted dialogs and recorded
 * message boxes. It covers start-up with and without the startup ini, including the system
 * question, password checks, cancelling and failing. It then covers the frame's views, sizes,
 * menus and closing, and the save, open and new flows of the configuration view. ShellTest gives
 * each test its own working folder holding Plant/Plant.sys and restores the process directory
 * afterwards. ShellViewsTest also starts the shell on a new system before each test. FakeDocument
 * logs every call in order, so tests can assert which document operations ran and in what
 * sequence.
 */
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/gui_test.h"
#include "app/r6200_app.h"
#include "dialogs/about_dlg.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/message_box.h"
#include "model/model_names.h"
#include "model/system.h"
#include "pages/system_config_page.h"
#include "pages/system_list_page.h"
#include "support/temp_folder.h"

namespace vr6200::app {
namespace {

namespace fs = std::filesystem;
using test::ProcessUntil;

// Each call is appended to calls as text, so tests can compare the exact sequence. Outcomes come
// from the public flags. The password check accepts only a name present in passwords with the
// matching text, so Plant needs 1234. OpenSystem changes the title only when it succeeds;
// SaveSystem sets it to Saved only on success.
class FakeDocument : public SystemDocument {
  public:
    bool CheckSystemPassword(const std::string& name, const std::string& typed) override {
        calls.push_back("check " + name + " " + typed);
        const auto found = passwords.find(name);
        return found != passwords.end() && found->second == typed;
    }
    bool NewSystem() override {
        calls.push_back("new");
        title.clear();
        return true;
    }
    bool OpenSystem(const std::string& name, const std::string& password) override {
        calls.push_back("open " + name + " " + password);
        if (open_succeeds) {
            title = name;
        }
        return open_succeeds;
    }
    bool SaveSystem(QWidget*, bool save_as) override {
        calls.push_back(save_as ? "save as" : "save");
        if (save_succeeds) {
            title = "Saved";
        }
        return save_succeeds;
    }
    std::string Title() const override { return title; }
    bool HasExchanges() const override { return has_exchanges; }
    bool QueryClose(QWidget*) override {
        calls.push_back("query close");
        return close_allowed;
    }

    std::map<std::string, std::string> passwords{{"Plant", "1234"}};
    std::vector<std::string> calls;
    std::string title;
    bool open_succeeds = true;
    bool save_succeeds = true;
    bool has_exchanges = false;
    bool close_allowed = true;
};

// A working folder of its own for each test, with the system Plant in it.
class ShellTest : public ::testing::Test {
  protected:
    // SetUp saves the current directory for TearDown and writes Plant/Plant.sys, so every test
    // starts with one known system in its own working folder.
    void SetUp() override {
        test::GuiApp();
        ASSERT_FALSE(workdir_.path().empty());
        previous_dir_ = fs::current_path();
        Write("Plant/Plant.sys", "[config]\r\nsystem_name=Plant\r\n");
        options_.workdir = workdir_.string();
    }
    // Every test leaves the process in the directory it started in, whatever the shell did in
    // between.
    void TearDown() override { fs::current_path(previous_dir_); }

    // Parent folders are created first. Binary mode keeps the CRLF line ends exactly as given.
    void Write(const std::string& name, const std::string& bytes) {
        const fs::path path = workdir_.path() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string IniName() const { return ReadStartupIni(workdir_.path() / kStartupIniName); }

    // Answers the system question: checks the preselection, then picks
    // `name` (empty = New System) and tries each password in turn.
    void AnswerSystemQuestion(std::string expect_selected, std::string name,
                              std::vector<std::string> passwords = {}) {
        // Arguments are captured by copy because the lambda runs later, when the shell opens the
        // dialog, after this call has returned.
        dialogs_.Then([=](QDialog& dialog) {
            auto& certification = dynamic_cast<DlgCertification&>(dialog);
            QComboBox* list = certification.SystemList();
            EXPECT_EQ(list->currentText().toStdString(),
                      expect_selected.empty() ? "(New System)" : expect_selected);
            // The password box is enabled exactly when a named system is selected: false for New
            // System, true for Plant.
            EXPECT_EQ(certification.PasswordBox()->isEnabled(), !expect_selected.empty());
            list->setCurrentIndex(name.empty() ? 0 : list->findText(QString::fromStdString(name)));
            EXPECT_EQ(certification.PasswordBox()->isEnabled(), !name.empty());
            // With no passwords the dialog is accepted once. Otherwise each password gets its own
            // accept; a wrong one keeps the dialog open with an Invalid password box, and the next
            // password is tried.
            if (passwords.empty()) {
                dialog.accept();
            }
            for (const std::string& password : passwords) {
                certification.PasswordBox()->setText(QString::fromStdString(password));
                dialog.accept();
            }
            return dialog.result();
        });
    }

    vr6200::test::TempFolder workdir_;
    fs::path previous_dir_;
    AppOptions options_;
    FakeDocument document_;
    ScriptedDialogs dialogs_;
    ScopedDialogRunner dialog_guard_{dialogs_};
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes box_guard_{boxes_};
};

TEST_F(ShellTest, WithoutIniANewSystemStartsOnTheStartView) {
    // The first start answers New System, so the document's only call is new. The system list
    // still comes from scanning the working folder.
    AnswerSystemQuestion("", "");
    R6200App shell(options_, document_);
    ASSERT_TRUE(shell.InitInstance());
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"new"}));
    EXPECT_EQ(shell.Systems(), (SystemMap{{"Plant", "Plant/Plant.sys"}}));
    ASSERT_TRUE(shell.Frame()->isVisible());
    EXPECT_EQ(shell.Frame()->CurrentViewId(), kStartViewId);
    EXPECT_EQ(shell.Frame()->windowTitle(), QStringLiteral("New System \u2014 VR-6200 Software"));
    EXPECT_FALSE(shell.Frame()->menuBar()->isVisible());
    // On exit an ini is written even without a startup system; its start name is then empty.
    shell.ExitInstance();
    EXPECT_EQ(IniName(), "");
    EXPECT_TRUE(fs::exists(fs::path(options_.workdir) / "VR6200.ini"));
}

TEST_F(ShellTest, IniNamingAVanishedSystemFallsBackToNewAndIsEmptiedOnExit) {
    // The ini names a system that is not in the folder, so New System is preselected, and on exit
    // the name is emptied.
    Write("VR6200.ini", "[startup]\r\nstart=Gone\r\n");
    AnswerSystemQuestion("", "");
    R6200App shell(options_, document_);
    ASSERT_TRUE(shell.InitInstance());
    EXPECT_EQ(shell.CurrentSystemName(), "");
    shell.ExitInstance();
    EXPECT_EQ(IniName(), "");
}

TEST_F(ShellTest, KnownSystemNeedsItsPasswordAndIsRememberedOnExit) {
    Write("VR6200.ini", "[startup]\r\nstart=Plant\r\n");
    // The wrong password is checked and refused, with a message box; the right one is checked and
    // then opened, and the name is stored in the ini on exit.
    AnswerSystemQuestion("Plant", "Plant", {"wrong", "1234"});
    R6200App shell(options_, document_);
    ASSERT_TRUE(shell.InitInstance());
    EXPECT_EQ(boxes_.Texts(), (std::vector<QString>{"Invalid password."}));
    EXPECT_EQ(boxes_.Shown()[0].caption, kAppCaption);
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"check Plant wrong", "check Plant 1234",
                                                         "open Plant 1234"}));
    EXPECT_EQ(shell.CurrentSystemName(), "Plant");
    shell.ExitInstance();
    EXPECT_EQ(IniName(), "Plant");
}

TEST_F(ShellTest, StartUpEndsOnCancelOnAFailedOpenAndOnAMissingWorkdir) {
    {
        Write("VR6200.ini", "[startup]\r\nstart=Plant\r\n");
        // Rejecting the system question ends start-up without an error and without a frame. The
        // ini keeps its earlier name.
        dialogs_.Then([](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
        R6200App shell(options_, document_);
        EXPECT_FALSE(shell.InitInstance());
        EXPECT_TRUE(shell.Error().empty());  // the user's choice, not an error
        EXPECT_EQ(shell.Frame(), nullptr);
        shell.ExitInstance();
        EXPECT_EQ(IniName(), "Plant");
    }
    {
        // The password is right, but opening fails, so start-up ends with an error text.
        document_.open_succeeds = false;
        AnswerSystemQuestion("Plant", "Plant", {"1234"});
        R6200App shell(options_, document_);
        EXPECT_FALSE(shell.InitInstance());
        EXPECT_FALSE(shell.Error().empty());
    }
    {
        AppOptions options = options_;
        // A working folder that does not exist ends start-up before any dialog, and exit does not
        // create it. The two scripts queued above are both consumed by the first two blocks.
        options.workdir += "/does/not/exist";
        R6200App shell(options, document_);
        EXPECT_FALSE(shell.InitInstance());
        EXPECT_NE(shell.Error().find("working folder"), std::string::npos);
        shell.ExitInstance();
        EXPECT_FALSE(fs::exists(options.workdir));
    }
    EXPECT_EQ(dialogs_.UnusedSteps(), 0u);
}

class ShellViewsTest : public ShellTest {
  protected:
    // Each view test starts on a new system and waits until the frame is shown on screen.
    void SetUp() override {
        ShellTest::SetUp();
        AnswerSystemQuestion("", "");
        shell_ = std::make_unique<R6200App>(options_, document_);
        ASSERT_TRUE(shell_->InitInstance());
        frame_ = shell_->Frame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    }
    void TearDown() override {
        // The shell is destroyed before ShellTest::TearDown restores the working directory.
        shell_.reset();
        ShellTest::TearDown();
    }

    std::unique_ptr<R6200App> shell_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(ShellViewsTest, StartViewShowsItsPictureAndButtonsInPlace) {
    R6200View* view = shell_->StartView();
    EXPECT_EQ(view->size(), view->PictureSize());
    EXPECT_EQ(frame_->centralWidget()->size(), view->PictureSize());
    // The buttons sit at fixed positions on the start view's picture, each wholly inside the view.
    const struct {
        CRolloverBitmapButton* button;
        QPoint position;
    } buttons[] = {{view->ScanButton(), {336, 138}},
                   {view->SettingsButton(), {336, 221}},
                   {view->PasswordButton(), {336, 270}},
                   {view->ClockButton(), {336, 322}},
                   {view->EndButton(), {14, 436}}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->pos(), b.position) << b.button->accessibleName().toStdString();
        EXPECT_TRUE(view->rect().contains(b.button->geometry()));
    }
    // The pointer over a button and a press change its picture.
    CRolloverBitmapButton* scan = view->ScanButton();
    EXPECT_EQ(scan->CurrentPicture(), ButtonPicture::Normal);
    // An enter event switches the button to its hover picture and being held down to its pressed
    // picture; releasing it afterwards leaves it in its normal state.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(scan, &enter);
    EXPECT_EQ(scan->CurrentPicture(), ButtonPicture::Hover);
    scan->setDown(true);
    EXPECT_EQ(scan->CurrentPicture(), ButtonPicture::Pressed);
    scan->setDown(false);
}

TEST_F(ShellViewsTest, MaintenanceButtonsNeedExchanges) {
    int password_runs = 0, clock_runs = 0;
    // The password and clock commands are replaced with counters, so a click shows the command ran
    // without opening anything.
    shell_->SetMaintenanceCommands([&](QWidget*) { ++password_runs; },
                                   [&](QWidget*) { ++clock_runs; });
    R6200View* view = shell_->StartView();
    EXPECT_FALSE(view->PasswordButton()->isEnabled());
    EXPECT_FALSE(view->ClockButton()->isEnabled());
    // Enabling is decided when the start view is shown, so it is switched away from and back to
    // after exchanges appear.
    document_.has_exchanges = true;
    frame_->SwitchView(kConfigViewId);
    frame_->SwitchView(kStartViewId);  // showing the view asks again
    EXPECT_TRUE(view->PasswordButton()->isEnabled());
    QTest::mouseClick(view->PasswordButton(), Qt::LeftButton);
    QTest::mouseClick(view->ClockButton(), Qt::LeftButton);
    EXPECT_EQ(password_runs, 1);
    EXPECT_EQ(clock_runs, 1);
}

TEST_F(ShellViewsTest, ButtonsSwitchViewsAndClosingReturnsToTheStartView) {
    R6200View* start = shell_->StartView();
    QTest::mouseClick(start->SettingsButton(), Qt::LeftButton);
    EXPECT_EQ(frame_->CurrentViewId(), kConfigViewId);
    EXPECT_EQ(frame_->windowTitle(),
              QStringLiteral("New System \u2014 VR-6200 Vodove Zevared Edav"));
    EXPECT_TRUE(frame_->menuBar()->isVisible());
    EXPECT_EQ(frame_->menuBar()->actions().size(), 3);
    QTabWidget* tabs = shell_->ConfigurationView()->Tabs();
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Multi Interface"));
    EXPECT_FALSE(shell_->ConfigurationView()->UploadAction()->isEnabled());  // no exchanges

    // The close button on a tool view goes back to the start view.
    EXPECT_FALSE(frame_->close());
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(frame_->CurrentViewId(), kStartViewId);

    QTest::mouseClick(start->ScanButton(), Qt::LeftButton);
    EXPECT_EQ(frame_->CurrentViewId(), kScanViewId);
    EXPECT_EQ(frame_->windowTitle(),
              QStringLiteral("New System \u2014 Unit Scannning Tool - VR-6200 Software"));
    shell_->UnitScanView()->CloseAction()->trigger();
    EXPECT_EQ(frame_->CurrentViewId(), kStartViewId);
    EXPECT_FALSE(frame_->menuBar()->isVisible());
    // An unknown view id is refused. No close question has been asked yet, so calls still holds
    // only new.
    EXPECT_FALSE(frame_->SwitchView(1234));
    EXPECT_TRUE(document_.calls == std::vector<std::string>{"new"});  // no close question yet
}

TEST_F(ShellViewsTest, EachViewKeepsItsFrameSize) {
    const QSize start_size = frame_->size();
    frame_->SwitchView(kConfigViewId);
    // Each view has its own frame size. The 900x650 set on the configuration view comes back when
    // it is shown again, and the start view returns to its fixed size.
    EXPECT_NE(frame_->size(), start_size);
    frame_->resize(900, 650);
    frame_->SwitchView(kStartViewId);
    EXPECT_EQ(frame_->size(), start_size);
    EXPECT_EQ(frame_->minimumSize(), frame_->maximumSize());  // fixed on the start view
    frame_->SwitchView(kConfigViewId);
    EXPECT_EQ(frame_->size(), QSize(900, 650));
    shell_->ConfigurationView()->CloseAction()->trigger();
    EXPECT_EQ(frame_->CurrentViewId(), kStartViewId);

    // A minimum size holds on resizable views only.
    frame_->SetMinimumFrameSize(800, 0);
    EXPECT_EQ(frame_->minimumSize(), start_size);
    frame_->SwitchView(kConfigViewId);
    frame_->resize(300, 900);
    EXPECT_EQ(frame_->size(), QSize(800, 900));
}

TEST_F(ShellViewsTest, TheProgramEndsFromTheStartViewWhenTheDocumentAgrees) {
    document_.close_allowed = false;
    // The document refusing keeps the frame open. The second attempt, from the end button, asks
    // again, so query close appears twice.
    EXPECT_FALSE(frame_->close());
    EXPECT_TRUE(frame_->isVisible());
    document_.close_allowed = true;
    QTest::mouseClick(shell_->StartView()->EndButton(), Qt::LeftButton);
    EXPECT_TRUE(ProcessUntil([&] { return !frame_->isVisible(); }));
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"new", "query close", "query close"}));
}

TEST_F(ShellViewsTest, AboutShowsTheBuildVersion) {
    QString shown;
    dialogs_.Then([&](QDialog& dialog) {
        shown = dynamic_cast<CAboutDlg&>(dialog).VersionText();
        dialog.accept();
        return dialog.result();
    });
    frame_->SwitchView(kConfigViewId);
    shell_->ConfigurationView()->AboutAction()->trigger();
    EXPECT_EQ(shown, QStringLiteral("Version ") + ProgramVersion());
}

TEST_F(ShellViewsTest, SaveAsksFirstThenRenamesAndRelists) {
    ConfigView* view = shell_->ConfigurationView();
    // Answering No to the save question makes no document call.
    boxes_.Answer(MsgAnswer::No);
    view->SaveAction()->trigger();
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"new"}));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, QStringLiteral("Save settings file. OK?"));
    EXPECT_EQ(boxes_.Shown()[0].caption, QStringLiteral("Saving setting file"));
    EXPECT_EQ(boxes_.Shown()[0].buttons, MsgButtons::YesNo);

    // The file is written beforehand because SaveSystem in the fake only renames the title.
    // Relisting the folder must find Saved for IsKnownSystem to hold.
    Write("Saved/Saved.sys", "system_name=Saved\r\n");  // what the save writes
    boxes_.Answer(MsgAnswer::Yes);
    view->SaveAsAction()->trigger();
    EXPECT_EQ(document_.calls.back(), "save as");
    EXPECT_EQ(shell_->CurrentSystemName(), "Saved");
    EXPECT_TRUE(shell_->IsKnownSystem("Saved"));
}

TEST_F(ShellViewsTest, OpenOffersToSaveAndCancelKeepsEverything) {
    ConfigView* view = shell_->ConfigurationView();
    int replaced = 0;
    QObject::connect(shell_.get(), &R6200App::SystemReplaced, [&] { ++replaced; });

    // Cancel stops the open before anything else. Yes with a failing save stops it after the save.
    // In neither case is the system question shown or SystemReplaced emitted.
    boxes_.Answer(MsgAnswer::Cancel);
    view->OpenAction()->trigger();
    document_.save_succeeds = false;
    boxes_.Answer(MsgAnswer::Yes);  // the save fails: nothing is replaced
    view->OpenAction()->trigger();
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"new", "save"}));
    EXPECT_EQ(dialogs_.Runs(), 1);  // only the start-up question so far
    EXPECT_EQ(replaced, 0);

    // No skips saving, then the system question opens Plant. SystemReplaced is emitted once per
    // replacement, whether by open or by new.
    boxes_.Answer(MsgAnswer::No);
    AnswerSystemQuestion("", "Plant", {"1234"});
    view->OpenAction()->trigger();
    EXPECT_EQ(document_.calls.back(), "open Plant 1234");
    EXPECT_EQ(shell_->CurrentSystemName(), "Plant");
    EXPECT_EQ(replaced, 1);

    boxes_.Answer(MsgAnswer::No);
    view->NewAction()->trigger();
    EXPECT_EQ(document_.calls.back(), "new");
    EXPECT_EQ(shell_->CurrentSystemName(), "");
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(boxes_.Texts().back(), QStringLiteral("Save settings file?"));
}

TEST_F(ShellViewsTest, GeneralTabFollowsTheSystemThroughReloadsAndNew) {
    ConfigView* view = shell_->ConfigurationView();
    pages::DlgSystemConfig* general = shell_->GeneralPage();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(view->Page(0), general);
    EXPECT_EQ(view->Tabs()->tabText(0), QStringLiteral("General"));
    pages::DlgSystemList* list = general->SystemList();
    ASSERT_NE(list, nullptr);

    System* system = GetSystem();
    // The system is reloaded between NotifyDetaching and NotifyRebuilt. The list follows
    // asynchronously, hence the waits on RowCount.
    system->NotifyDetaching();
    system->Load();
    system->InsertUnit(1, kModelVR6200EX);
    system->InsertUnit(2, kModelVR6200MI);
    system->NotifyRebuilt();
    EXPECT_TRUE(ProcessUntil([&] { return list->RowCount() == 2; }));
    EXPECT_EQ(list->Grid()->Text(2, pages::DlgSystemList::kColType), QStringLiteral("MI"));

    boxes_.Answer(MsgAnswer::No);
    // After New the page still refers to the same system object, and it keeps its two rows until
    // the next rebuild.
    view->NewAction()->trigger();  // the page is handed the document's system again
    EXPECT_EQ(list->CurrentSystem(), system);
    EXPECT_EQ(list->RowCount(), 2);

    system->NotifyDetaching();
    system->Load();
    system->NotifyRebuilt();
    EXPECT_TRUE(ProcessUntil([&] { return list->RowCount() == 0; }));
}

}  // namespace
}  // namespace vr6200::app
