/*
 * Checks the seams that stand in for user interaction, and three small dialogs. A
 * RecordingMessageBoxes installed by ScopedMessageBoxes records each ShowMessage call and hands
 * out its queued answers in order. A ScriptedDialogs installed by ScopedDialogRunner runs one
 * queued step per RunDialog call. The DlgCertification tests drive that dialog through its list,
 * its password box and accept(), using a PasswordCheck that logs each attempt. The last two tests
 * cover the about box's version text and where DlgMsg is placed.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/gui_test.h"
#include "dialogs/about_dlg.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/dlg_msg.h"
#include "dialogs/message_box.h"

namespace vr6200::app {
namespace {

TEST(MessageBoxesTest, RecordsEveryBoxAndAnswersInOrder) {
    RecordingMessageBoxes boxes;
    ScopedMessageBoxes guard(boxes);
    // Answers are used first in, first out: No goes to the first box and Yes to the second.
    boxes.Answer(MsgAnswer::No);
    boxes.Answer(MsgAnswer::Yes);
    EXPECT_EQ(ShowMessage(nullptr, "Save settings file?", MsgIcon::Question,
                          MsgButtons::YesNoCancel, "Saving setting file"),
              MsgAnswer::No);
    EXPECT_EQ(ShowMessage(nullptr, "Second", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
    // Unanswered boxes get what closing them would give.
    EXPECT_EQ(ShowMessage(nullptr, "Third", MsgIcon::Warning, MsgButtons::YesNo), MsgAnswer::No);
    // An unanswered box with a Cancel button gives Cancel; one with only Yes and No gives No.
    EXPECT_EQ(ShowMessage(nullptr, "Fourth", MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgAnswer::Cancel);
    // Given only text, ShowMessage fills in the default caption and the Information icon, which
    // the checks on Shown()[4] below confirm.
    EXPECT_EQ(ShowMessage(nullptr, "Fifth"), MsgAnswer::Ok);

    ASSERT_EQ(boxes.Shown().size(), 5u);
    const MessageRequest& first = boxes.Shown()[0];
    EXPECT_EQ(first.caption, QStringLiteral("Saving setting file"));
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.Shown()[4].caption, QStringLiteral("VR-6200 Software"));
    EXPECT_EQ(boxes.Shown()[4].icon, MsgIcon::Information);
}

// Guards nest: the innermost recorder receives the calls, and leaving each scope puts the previous
// one back, down to the original returned by Messages().
TEST(MessageBoxesTest, InstalledBoxesNestAndAreRestored) {
    MessageBoxes* outside = &Messages();
    RecordingMessageBoxes outer, inner;
    {
        ScopedMessageBoxes outer_guard(outer);
        {
            ScopedMessageBoxes inner_guard(inner);
            ShowMessage(nullptr, "inner");
        }
        ShowMessage(nullptr, "outer");
    }
    EXPECT_EQ(inner.Texts(), (std::vector<QString>{"inner"}));
    EXPECT_EQ(outer.Texts(), (std::vector<QString>{"outer"}));
    EXPECT_EQ(&Messages(), outside);
}

// test::GuiApp() comes before any widget is built. With no step queued, RunDialog reports
// Rejected, and Runs() counts that run as well as the scripted one.
TEST(DialogRunnerTest, UnscriptedDialogsAreRejected) {
    test::GuiApp();
    ScriptedDialogs dialogs;
    ScopedDialogRunner guard(dialogs);
    QDialog dialog;
    EXPECT_EQ(RunDialog(dialog), QDialog::Rejected);
    dialogs.Then([](QDialog& d) {
        d.accept();
        return d.result();
    });
    EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialogs.Runs(), 2);
}

// The guard is declared after boxes, so it is built after the recorder and destroyed before it.
class CertificationTest : public ::testing::Test {
  protected:
    void SetUp() override { test::GuiApp(); }
    // Each call is logged as name:typed before the comparison, so tests can see whether, and in
    // what order, the dialog consulted the check; only Plant with pw passes.
    PasswordCheck Check() {
        return [this](const std::string& name, const std::string& typed) {
            checked.push_back(name + ":" + typed);
            return name == "Plant" && typed == "pw";
        };
    }
    RecordingMessageBoxes boxes;
    ScopedMessageBoxes guard{boxes};
    std::vector<std::string> checked;
};

TEST_F(CertificationTest, ListsNewSystemFirstAndPreselectsTheCurrentSystem) {
    // A current system that is empty or not in the list leaves (New System) selected and the
    // password box disabled; a listed one is preselected and the box is enabled.
    const struct {
        const char* current;
        const char* selected;
        bool password_enabled;
    } cases[] = {
        {"", "(New System)", false},
        {"Gone", "(New System)", false},
        {"Plant", "Plant", true},
    };
    for (const auto& c : cases) {
        DlgCertification dialog({"Hotel", "Plant"}, c.current, Check());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VR-6200 Software"));
        ASSERT_EQ(dialog.SystemList()->count(), 3);
        EXPECT_EQ(dialog.SystemList()->itemText(0), QStringLiteral("(New System)"));
        EXPECT_EQ(dialog.SystemList()->currentText(), QString::fromLatin1(c.selected)) << c.current;
        EXPECT_EQ(dialog.PasswordBox()->isEnabled(), c.password_enabled) << c.current;
    }
}

// A failed check raises Invalid password. and keeps the dialog open, so accept() can be called
// again; both attempts reach the check.
TEST_F(CertificationTest, WrongPasswordKeepsTheDialogOpen) {
    DlgCertification dialog({"Hotel", "Plant"}, "Plant", Check());
    dialog.show();
    dialog.PasswordBox()->setText("nope");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes.Texts(), (std::vector<QString>{"Invalid password."}));
    dialog.PasswordBox()->setText("pw");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenName(), "Plant");
    EXPECT_EQ(checked, (std::vector<std::string>{"Plant:nope", "Plant:pw"}));
}

// Typing a name in the list selects the system it starts with; Enter there
// asks for that system's password instead of calling it invalid.
TEST_F(CertificationTest, TypingInTheListAndEnterAsksForThePasswordOfTheSystemFound) {
    // With no current system the list starts on (New System); typing Pl then selects Plant by its
    // prefix.
    DlgCertification dialog({"Hotel", "Plant"}, "", Check());
    dialog.show();
    dialog.SystemList()->setFocus();
    QTest::keyClicks(dialog.SystemList(), "Pl");
    EXPECT_EQ(dialog.SystemList()->currentText(), QStringLiteral("Plant"));
    QTest::keyClick(dialog.SystemList(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(dialog.HintText(), QStringLiteral("Enter the password of the system Plant."));
    EXPECT_TRUE(dialog.PasswordBox()->hasFocus() || !QApplication::focusWidget());
    dialog.PasswordBox()->setText("pw");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenName(), "Plant");
}

// Index 0 is (New System): accept() closes the dialog without consulting the check or raising a
// box, and the chosen name is empty.
TEST_F(CertificationTest, NewSystemNeedsNoPassword) {
    DlgCertification dialog({"Plant"}, "Plant", Check());
    dialog.SystemList()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.PasswordBox()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenName(), "");
    EXPECT_TRUE(checked.empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(AboutTest, VersionComesFromTheBuild) {
    test::GuiApp();
    EXPECT_EQ(ProgramVersion(), QStringLiteral(VR6200_EXPECTED_VERSION));
    CAboutDlg about;
    EXPECT_TRUE(about.VersionText().contains(QStringLiteral(VR6200_EXPECTED_VERSION)));
}

// DlgMsg is visible right after construction without a show() call; the inner scope destroys it
// while the parent still exists.
TEST(DlgMsgTest, ShowsItsTextCentredOnTheParent) {
    test::GuiApp();
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    {
        DlgMsg message(QStringLiteral("Loading File..."), &parent);
        EXPECT_TRUE(message.isVisible());
        EXPECT_EQ(message.findChild<QLabel*>()->text(), QStringLiteral("Loading File..."));
        EXPECT_EQ(message.geometry().center(), parent.geometry().center());
    }
}

}  // namespace
}  // namespace vr6200::app
