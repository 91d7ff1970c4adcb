// The rules of the dialogs that change the system's name and passwords: the
// save dialog that names a new system, the password change with its two tabs,
// and the clock setting's time display.
#include <gtest/gtest.h>
#include <atomic>

#include <QTest>
#include <QTimer>
#include <thread>

#include "app/gui_test.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification2.h"
#include "dialogs/dlg_change_passwd.h"
#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::app {
namespace {

// This is the message shown for a system name that is empty or contains one of the listed
// characters.
const QString kExcludedMessage =
    QStringLiteral("Enter using up to 15 characters. (except \\/:,;*?\"<>|)");

// Every test builds widgets, so SetUp makes sure the test application exists; guard_ installs
// boxes_ and is declared after it, so it is destroyed first.
class SystemDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override { test::GuiApp(); }

    // Fills the three fields of a name-and-password form and presses OK.
    template <typename Dialog>
    bool PressOk(Dialog& dialog, QLineEdit* name, QLineEdit* password, QLineEdit* again,
                 const char* name_text, const char* password_text, const char* again_text) {
        // Cleared first so that Texts() holds only the boxes raised by this one press, which each
        // table row then compares.
        boxes_.Clear();
        name->setText(name_text);
        password->setText(password_text);
        again->setText(again_text);
        // accept() runs the dialog's checks and closes it only if they pass; otherwise result()
        // stays other than Accepted, so the return value tells whether OK closed it.
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

    // Used by the runner test; the table tests build a fresh system for each row, so a row that
    // renames it cannot affect the next.
    VR6200System system_;
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes guard_{boxes_};
};

// The save dialog and the system tab of the password change share their rules.
struct NameCase {
    const char* name;
    const char* password;
    const char* again;
    // Whether OK closes the dialog; when it does not, the system keeps its default name.
    bool closes;
    std::vector<QString> messages;
    const char* system_name_after;  // what the system holds afterwards
    // The text left in the name field after OK, for example Office once the padded first row has
    // closed.
    const char* field_after;
};

// Passwords must be 1 to 15 characters, as the empty, 16-character and 15-character rows show.
// Padding around a name is removed with a notice and the dialog still closes; a bad name or two
// different passwords leave the name unchanged.
const NameCase kNameCases[] = {
    {"  Office ",
     "pw",
     "pw",
     true,
     {"Leading and trailing white-spaces was removed from system name. "},
     "Office",
     "Office"},
    {"Office", "pw", "px", false, {"Enter the same password twice."}, "VR-6200", "Office"},
    {"Off/ice", "pw", "pw", false, {kExcludedMessage}, "VR-6200", "Off/ice"},
    {"", "pw", "pw", false, {kExcludedMessage}, "VR-6200", ""},
    {"Office",
     "0123456789abcdef",
     "0123456789abcdef",
     false,
     {"Enter using up to 15 characters."},
     "VR-6200",
     "Office"},
    {"Office", "", "", false, {"Enter using up to 15 characters."}, "VR-6200", "Office"},
    {"Office", "0123456789abcde", "0123456789abcde", true, {}, "Office", "Office"},
};

TEST_F(SystemDialogsTest, SaveDialogAppliesNameAndPasswordOnlyWhenBothAreSound) {
    for (const NameCase& c : kNameCases) {
        VR6200System system;
        DlgSave dialog(system);
        const bool closed = PressOk(dialog, dialog.NameField(), dialog.PasswordField(),
                                    dialog.PasswordAgainField(), c.name, c.password, c.again);
        // Failures below are tagged with the row's name; the closed check also prints the
        // password, because several rows share the name Office.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closed, c.closes) << c.password;
        EXPECT_EQ(boxes_.Texts(), c.messages);
        for (const MessageRequest& shown : boxes_.Shown()) {
            EXPECT_EQ(shown.caption, kAppCaption);
            // Only the trimming notice is informational; each refusal is a warning, and every box
            // carries the application caption.
            EXPECT_EQ(shown.icon,
                      shown.text.startsWith("Leading") ? MsgIcon::Information : MsgIcon::Warning);
        }
        EXPECT_EQ(system.GetSystemName(), c.system_name_after);
        EXPECT_EQ(dialog.NameField()->text().toStdString(), c.field_after);
        if (c.closes) {
            // The stored password is encoded together with the system name, so decoding it with
            // the new name must give back what was typed.
            EXPECT_EQ(DecodePassword(system.GetSystemName(), system.GetPassword()), c.password);
            EXPECT_EQ(dialog.SystemName(), c.system_name_after);
        }
    }
}

// QtSaveDialog shows DlgSave through RunDialog, so the queued step fills it in and accepts it; the
// answer carries the trimmed name and the password as typed.
TEST_F(SystemDialogsTest, SaveDialogAnswersThroughTheRunnerAndNothingOnCancel) {
    ScriptedDialogs dialogs;
    ScopedDialogRunner runner(dialogs);
    dialogs.Then([](QDialog& dialog) {
        // A dynamic_cast to a reference throws std::bad_cast if the runner was handed any other
        // dialog, which fails the test.
        auto& save = dynamic_cast<DlgSave&>(dialog);
        save.NameField()->setText(" Hall");
        save.PasswordField()->setText("secret");
        save.PasswordAgainField()->setText("secret");
        dialog.accept();
        return dialog.result();
    });
    QtSaveDialog save(nullptr);
    const auto answer = save.Run(system_);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->system_name, "Hall");
    EXPECT_EQ(answer->password, "secret");
    EXPECT_FALSE(save.Run(system_).has_value());  // no step queued: cancelled
}

// The system tab of DlgChangePasswd is a DlgPasswd page that must act as DlgSave does for every
// row of kNameCases; OK is pressed on the outer dialog after the page's fields are filled.
TEST_F(SystemDialogsTest, SystemPasswordTabHasTheSaveDialogsRules) {
    for (const NameCase& c : kNameCases) {
        VR6200System system;
        DlgChangePasswd dialog(system);
        ASSERT_EQ(dialog.Tabs()->count(), 2);
        EXPECT_EQ(dialog.Tabs()->tabText(0), QStringLiteral("System password"));
        EXPECT_EQ(dialog.Tabs()->tabText(1), QStringLiteral("Station maintenance password"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password change"));
        DlgPasswd* page = dialog.SystemPage();
        const bool closed = PressOk(dialog, page->NameField(), page->PasswordField(),
                                    page->PasswordAgainField(), c.name, c.password, c.again);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closed, c.closes) << c.password;
        EXPECT_EQ(boxes_.Texts(), c.messages);
        EXPECT_EQ(system.GetSystemName(), c.system_name_after);
        EXPECT_EQ(page->NameField()->text().toStdString(), c.field_after);
        if (c.closes) {
            // The other tab shows the values the command will take as unchanged.
            EXPECT_EQ(dialog.StationPage()->NewField()->text().toStdString(),
                      system.GetStationPassword());
        }
    }
}

// The system starts with station password 0000. A wrong old password is refused even when the new
// one is valid; otherwise both new entries must match and be four digits.
TEST_F(SystemDialogsTest, StationTabNeedsTheOldPasswordAndFourDigitsTwice) {
    const struct {
        const char* old_password;
        const char* new_password;
        const char* again;
        bool closes;
        const char* message;
    } cases[] = {
        {"1111", "1234", "1234", false, "Invalid password."},
        {"0000", "1234", "1235", false, "Enter the same password twice."},
        {"0000", "69g0", "69g0", false, "Enter 4 digits number."},
        {"0000", "123", "123", false, "Enter 4 digits number."},
        {"0000", "1234", "1234", true, nullptr},
    };
    for (const auto& c : cases) {
        VR6200System system;
        DlgChangePasswd dialog(system);
        dialog.Tabs()->setCurrentIndex(DlgChangePasswd::kStationTab);
        DlgStnPasswd* page = dialog.StationPage();
        // The old-password field accepts at most four characters, matching the four-digit rule.
        EXPECT_EQ(page->OldField()->maxLength(), 4);
        // Here PressOk's three fields are the old password, the new one and the new one repeated.
        const bool closed = PressOk(dialog, page->OldField(), page->NewField(),
                                    page->NewAgainField(), c.old_password, c.new_password, c.again);
        SCOPED_TRACE(c.new_password);
        EXPECT_EQ(closed, c.closes);
        if (c.message) {
            EXPECT_EQ(boxes_.Texts(), std::vector<QString>{c.message});
            // A refused change leaves the stored station password at its starting value.
            EXPECT_EQ(system.GetStationPassword(), "0000");
        } else {
            EXPECT_TRUE(boxes_.Shown().empty());
            EXPECT_EQ(system.GetStationPassword(), "1234");
            // The system tab shows the current name and password: unchanged.
            EXPECT_EQ(dialog.SystemPage()->NameField()->text(), QStringLiteral("VR-6200"));
        }
    }
}

// The clock source is injected, so moving now ahead by an hour and calling Refresh() updates the
// display without waiting on the timer. Times show as month abbreviation/day/year with zero-padded
// 24-hour time, and reject() stops the timer.
TEST_F(SystemDialogsTest, ClockDialogShowsTheTimeInEnglishAndStopsItsTimerOnClose) {
    QDateTime now(QDate(2026, 3, 7), QTime(9, 5, 1));
    // The lambda captures now by reference, so the change below is what Refresh() reads.
    DlgTime dialog(nullptr, [&] { return now; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("System clock settings"));
    EXPECT_EQ(dialog.ShownTime(), QStringLiteral("Mar/07/2026 09:05:01"));
    EXPECT_TRUE(dialog.TimerRunning());
    now = now.addSecs(3600);
    dialog.Refresh();
    EXPECT_EQ(dialog.ShownTime(), QStringLiteral("Mar/07/2026 10:05:01"));
    dialog.reject();
    EXPECT_FALSE(dialog.TimerRunning());
}

// Units that ask at the same time wait in the hand-over's queue: one dialog
// at a time, naming its unit and how many wait; the answer given "for the
// other units" answers those that ask after, but not the same unit again.
TEST_F(SystemDialogsTest, CredentialQuestionsFromSeveralWorkersComeOneAtATime) {
    // Ask() is called from worker threads, while the dialogs appear among this thread's top-level
    // widgets and are answered here; test::ProcessUntil turns the event loop until its condition
    // holds.
    auto presenter = std::make_shared<QtCredentialPresenter>();
    http::CredentialHandOver prompt(presenter);
    // BeginRun takes the function that names the unit at a server and port; its text is what
    // Unit() shows.
    prompt.BeginRun([](const std::string& server, int port) {
        return "Unit of " + server + ":" + std::to_string(port);
    });
    // Each asker starts with a default user, an old password and a Failed answer, so the checks
    // can see what Ask() overwrote.
    struct Asked {
        std::string user = "VR-6200";
        std::string password = "old";
        http::CredentialPrompt::Answer answer = http::CredentialPrompt::Answer::Failed;
    } first, second, third;
    std::thread a(
        [&] { first.answer = prompt.Ask("192.168.1.11", 80, first.user, first.password); });
    // The second worker starts only once the first dialog is open, so it is sure to queue behind
    // it; Waiting() counts such queued askers.
    ASSERT_TRUE(test::ProcessUntil([&] { return presenter->OpenDialogs() == 1; }));
    std::thread b(
        [&] { second.answer = prompt.Ask("192.168.1.12", 8080, second.user, second.password); });
    ASSERT_TRUE(test::ProcessUntil([&] { return prompt.Waiting() == 1; }));
    // Collects the visible DlgCertification2 windows among the top-level widgets.
    const auto open_dialogs = [] {
        std::vector<DlgCertification2*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<DlgCertification2*>(widget);
                dialog && dialog->isVisible())
                found.push_back(dialog);
        }
        return found;
    };
    ASSERT_EQ(open_dialogs().size(), 1u);
    DlgCertification2* dialog = open_dialogs()[0];
    EXPECT_EQ(dialog->Unit(), QStringLiteral("Unit of 192.168.1.11:80"));
    // The waiting line is polled with ProcessUntil rather than read once.
    EXPECT_TRUE(test::ProcessUntil(
        [&] { return dialog->WaitingText() == QStringLiteral("1 more unit(s) waiting to ask."); }));
    EXPECT_EQ(dialog->NameField()->text(), QStringLiteral("VR-6200"));
    EXPECT_FALSE(dialog->UseForOthersBox()->isChecked());
    dialog->NameField()->setText("Plant");
    dialog->PasswordField()->setText("typed");
    // Cancel answers only this asker, and the name and password typed here must not reach it.
    dialog->reject();
    a.join();
    EXPECT_EQ(first.answer, http::CredentialPrompt::Answer::Cancel);
    EXPECT_EQ(first.password, "old");  // kept on Cancel

    // The next in the queue: answered for the others as well.
    ASSERT_TRUE(test::ProcessUntil([&] { return open_dialogs().size() == 1; }));
    dialog = open_dialogs()[0];
    EXPECT_EQ(dialog->Unit(), QStringLiteral("Unit of 192.168.1.12:8080"));
    EXPECT_TRUE(dialog->Prompt().contains("8080"));
    EXPECT_TRUE(dialog->WaitingText().isEmpty());
    dialog->NameField()->setText("Plant");
    dialog->PasswordField()->setText("typed");
    // Ticking this box lets the answer serve other units that ask later in the same run.
    dialog->UseForOthersBox()->setChecked(true);
    dialog->accept();
    b.join();
    EXPECT_EQ(second.answer, http::CredentialPrompt::Answer::Ok);
    EXPECT_EQ(second.user, "Plant");
    EXPECT_EQ(second.password, "typed");

    // Another unit is answered without a dialog; the same unit asking again
    // gets one.
    std::atomic<bool> third_answered{false};
    // No dialog should open for a different unit, so the thread finishes on its own; the atomic
    // flag lets this thread poll it without a data race.
    std::thread c([&] {
        third.answer = prompt.Ask("192.168.1.13", 80, third.user, third.password);
        third_answered = true;
    });
    ASSERT_TRUE(test::ProcessUntil([&] { return third_answered.load(); }));
    c.join();
    EXPECT_EQ(third.answer, http::CredentialPrompt::Answer::Ok);
    EXPECT_EQ(third.password, "typed");
    // The unit whose answer was shared asks again and still gets a dialog; rejecting it gives
    // Cancel.
    std::thread d(
        [&] { second.answer = prompt.Ask("192.168.1.12", 8080, second.user, second.password); });
    ASSERT_TRUE(test::ProcessUntil([&] { return open_dialogs().size() == 1; }));
    open_dialogs()[0]->reject();
    d.join();
    EXPECT_EQ(second.answer, http::CredentialPrompt::Answer::Cancel);

    // A new run forgets the answer.
    prompt.EndRun();
    std::thread e(
        [&] { third.answer = prompt.Ask("192.168.1.13", 80, third.user, third.password); });
    ASSERT_TRUE(test::ProcessUntil([&] { return open_dialogs().size() == 1; }));
    EXPECT_TRUE(open_dialogs()[0]->Unit().isEmpty());
    open_dialogs()[0]->reject();
    e.join();
    EXPECT_EQ(third.answer, http::CredentialPrompt::Answer::Cancel);
    // Every dialog must be closed once every asker has its answer.
    EXPECT_TRUE(test::ProcessUntil([&] { return presenter->OpenDialogs() == 0; }));
}

// A question asked on the user-interface thread while a worker's dialog is
// open waits its turn with the events turning (the worker's dialog can still
// be answered), then runs modally.
TEST_F(SystemDialogsTest, CredentialQuestionOnTheUserInterfaceThreadWaitsItsTurnWithoutBlocking) {
    auto presenter = std::make_shared<QtCredentialPresenter>();
    http::CredentialHandOver prompt(presenter);
    std::string worker_user = "VR-6200";
    std::string worker_password = "old";
    http::CredentialPrompt::Answer worker_answer = http::CredentialPrompt::Answer::Failed;
    std::thread worker(
        [&] { worker_answer = prompt.Ask("192.168.1.11", 80, worker_user, worker_password); });
    ASSERT_TRUE(test::ProcessUntil([&] { return presenter->OpenDialogs() == 1; }));
    // QPointer becomes null if the dialog is deleted, and singleShot with the dialog as its
    // context drops the call if the dialog is gone by then.
    QPointer<DlgCertification2> worker_dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<DlgCertification2*>(widget); dialog && dialog->isVisible())
            worker_dialog = dialog;
    }
    ASSERT_TRUE(worker_dialog);
    // The user answers the worker's dialog while this thread waits.
    QTimer::singleShot(0, worker_dialog, [worker_dialog] { worker_dialog->reject(); });
    ScriptedDialogs modal;
    ScopedDialogRunner runner(modal);
    // The question on this thread runs modally through RunDialog, so this step answers it once it
    // finally opens.
    modal.Then([&](QDialog& dialog) {
        auto& ask = dynamic_cast<DlgCertification2&>(dialog);
        EXPECT_TRUE(ask.Prompt().contains("192.168.1.12"));
        EXPECT_EQ(presenter->OpenDialogs(), 1);  // the worker's is gone
        ask.PasswordField()->setText("typed");
        dialog.accept();
        return dialog.result();
    });
    std::string user = "VR-6200";
    std::string password = "old";
    // This returns only after the modal dialog, which could open only because the event loop kept
    // turning while the worker's dialog was up.
    EXPECT_EQ(prompt.Ask("192.168.1.12", 80, user, password), http::CredentialPrompt::Answer::Ok);
    EXPECT_EQ(password, "typed");
    EXPECT_EQ(modal.Runs(), 1);
    worker.join();
    // The single-shot rejection answered the worker with Cancel.
    EXPECT_EQ(worker_answer, http::CredentialPrompt::Answer::Cancel);
}

}  // namespace
}  // namespace vr6200::app
