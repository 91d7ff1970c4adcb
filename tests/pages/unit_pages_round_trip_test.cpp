// Values edited on the Exchange and Multi Interface tabs survive a save and
// a reopen: the reopened pages show the same, and saving the reopened system
// writes the same files (apart from their time stamp).
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>

#include "files/system_file.h"
#include "model/exchange.h"
#include "page_test.h"
#include "pages/ex_config_page.h"
#include "pages/ex_function_page.h"
#include "pages/ex_network_page.h"
#include "pages/ex_sampling_page.h"
#include "pages/mi_audio_page.h"
#include "pages/mi_config_page.h"
#include "pages/mi_contact_page.h"
#include "support/temp_folder.h"

namespace vr6200::pages {
namespace {

using test::Settle;

// Everything the pages of a dialog show, unit by unit.
QStringList Snapshot(DlgUnitConfig& dialog) {
    // Snapshot selects each slot in the dialog's number list, then reads tabs 0, 1, 2 and so on
    // until Page returns null. It records every named line edit and every named button, and
    // records every combo box and grid cell whatever its name, each as "slot/tab/name" followed by
    // the value, or "+"/"-" for a button's checked state. The two lists are compared entry by
    // entry, so both dialogs must build the same widgets in the same order.
    QStringList shown;
    for (int i = 0; i < dialog.NumberList()->count(); ++i) {
        const int slot = dialog.NumberList()->itemData(i).toInt();
        dialog.ChooseSlot(slot);
        // The page refreshes for the newly chosen slot before its widgets are read.
        Settle();
        for (int tab = 0; dialog.Page(tab) != nullptr; ++tab) {
            UnitPage* page = dialog.Page(tab);
            const QString where = QStringLiteral("%1/%2/").arg(slot).arg(tab);
            for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                // Unnamed edits are left out, so only widgets with an object name take part in the
                // comparison.
                if (edit->objectName().isEmpty()) {
                    continue;
                }
                QString text = edit->text();
                // The file keeps an audio input's "NONE" access code as no
                // code: both mean none.
                if (edit->objectName().startsWith("access_") &&
                    text.compare("NONE", Qt::CaseInsensitive) == 0) {
                    text.clear();
                }
                shown << where + edit->objectName() + "=" + text;
            }
            for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
                if (!button->objectName().isEmpty()) {
                    // Every button with a name counts, including check boxes and radio buttons,
                    // because all of them derive from QAbstractButton.
                    shown << where + button->objectName() + (button->isChecked() ? "+" : "-");
                }
            }
            for (QComboBox* list : page->findChildren<QComboBox*>()) {
                shown << where + list->objectName() + "=" + list->currentText();
            }
            // Each cell is recorded with its row and column, for example "...[4,1]=044", so a
            // value that moves to another cell shows up as a difference.
            for (app::GridWidget* grid : page->findChildren<app::GridWidget*>()) {
                for (int row = 0; row < grid->Rows(); ++row) {
                    for (int col = 0; col < grid->Cols(); ++col) {
                        shown << where + grid->objectName() +
                                     QStringLiteral("[%1,%2]=").arg(row).arg(col) +
                                     grid->Text(row, col);
                    }
                }
            }
        }
    }
    return shown;
}

// Removes the first line that begins with "update=" right after a CRLF, together with its own
// CRLF, and keeps the CRLF before it. For "a\r\nupdate=X\r\nb", start is 1, the next CRLF is at
// 11, and the 10 bytes from index 3 go, which leaves "a\r\nb". An update line at the very start of
// the text has no CRLF before it, so it is not matched.
QByteArray WithoutUpdateLine(QByteArray text) {
    const qsizetype start = text.indexOf("\r\nupdate=");
    if (start >= 0) {
        text.remove(start + 2, text.indexOf("\r\n", start + 2) - start);
    }
    return text;
}

class UnitPagesRoundTrip : public test::PageTest {
  protected:
    // The field must really hold focus before keys are sent, so this waits for it. The old text is
    // then selected and deleted, the new text is typed, and Return ends the edit as a user would.
    // A failed ASSERT here ends only this helper, and the test goes on.
    void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        ASSERT_TRUE(test::ProcessUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    // The window must be active, or keyboard focus, and with it Type, does not work.
    void Show(QWidget& widget) {
        widget.resize(1100, 750);
        widget.show();
        QApplication::setActiveWindow(&widget);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
};

TEST_F(UnitPagesRoundTrip, EditedValuesShowTheSameAfterSaveAndReopen) {
    vr6200::test::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    // Three units, EX, MI and EX. The checks after the edits read exchange 3 and exchange 2 back
    // from this model.
    auto system = test::MakeSystem({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    {
        DlgExConfig ex;
        ex.Attach(system.get());
        Show(ex);
        ex.ChooseSlot(3);
        auto& net = *static_cast<DlgExNetwork*>(ex.Page(0));
        Type(net.Edit(DlgExNetwork::kIpAddress), "192.168.1.30");
        Type(net.Edit(DlgExNetwork::kTcpPort), "6000");
        net.NaptBox()->click();
        Settle();
        Type(net.Edit(DlgExNetwork::kWanUdpPort), "7001");
        net.SpecButton(2)->click();
        Settle();
        // The signal is emitted directly, as a user's choice in the list would emit it, and not
        // through setCurrentIndex.
        net.BitRateList()->activated(3);
        ex.Tabs()->setCurrentIndex(1);
        Settle();
        auto& sync = *static_cast<DlgExSampling*>(ex.Page(1));
        sync.ModeButton(1)->click();
        Settle();
        Type(sync.DestAddress(0), "230.1.2.3");
        Type(sync.DestPort(0), "5100");
        ex.Tabs()->setCurrentIndex(2);
        Settle();
        auto& fn = *static_cast<DlgExFunction*>(ex.Page(2));
        fn.CheckBox(DlgExFunction::kAbsXfer)->click();
        fn.CheckBox(DlgExFunction::kCnv)->click();
        Settle();
        Type(fn.Edit(DlgExFunction::kCnvTime), "120");
        fn.Option(DlgExFunction::kPriority, 1)->click();
        Settle();
    }
    {
        DlgMiConfig mi;
        mi.Attach(system.get());
        Show(mi);
        mi.Tabs()->setCurrentIndex(3);
        Settle();
        auto& audio = *static_cast<DlgMiAudio*>(mi.Page(3));
        // Clicks button id 3 in input 1's input-mode group.
        audio.Group(1, DlgMiAudio::kInMode)->button(3)->click();  // BGM
        Settle();
        Type(audio.Edit(1, DlgMiAudio::kSensitivity), "3");
        Type(audio.Edit(2, DlgMiAudio::kAccess), "12");
        mi.Tabs()->setCurrentIndex(4);
        Settle();
        auto& contact = *static_cast<DlgMiContact*>(mi.Page(4));
        Type(contact.Digits(), "3");
        // The value is typed into row 4, column 1 of the outputs grid. The leading zero must
        // survive, as the check on exchange 2 below confirms.
        ASSERT_TRUE(test::TypeIntoCell(*contact.Outputs(), 4, 1, "044"));
    }
    ASSERT_EQ(system->GetExchange(3)->GetTcpPort(), 6000);
    ASSERT_EQ(system->GetExchange(2)->GetContactOut(4)->GetOperationNumber(), "044");
    // No message box appeared during any of the edits.
    ASSERT_TRUE(boxes.Texts().empty());

    const std::filesystem::path first = dir.path() / "first" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(*system, first).ok);
    // Fresh dialogs are attached after the save, so the "before" snapshot shows the in-memory
    // model in the same way the "after" one shows the reloaded model.
    DlgExConfig ex_before;
    DlgMiConfig mi_before;
    ex_before.Attach(system.get());
    mi_before.Attach(system.get());
    const QStringList shown_before = Snapshot(ex_before) + Snapshot(mi_before);

    VR6200System reopened;
    ASSERT_TRUE(files::LoadSystem(reopened, first).system_file_read);
    DlgExConfig ex_after;
    DlgMiConfig mi_after;
    ex_after.Attach(&reopened);
    mi_after.Attach(&reopened);
    const QStringList shown_after = Snapshot(ex_after) + Snapshot(mi_after);
    // Sizes are compared first, so the loop below never indexes past the end of the shorter list.
    ASSERT_EQ(shown_before.size(), shown_after.size());
    for (qsizetype i = 0; i < shown_before.size(); ++i) {
        EXPECT_EQ(shown_before[i], shown_after[i]);
    }

    const std::filesystem::path second = dir.path() / "second" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(reopened, second).ok);
    // Both folders must hold the same file names. Each file then has to match byte for byte, apart
    // from its update line.
    const QStringList names =
        QDir(QString::fromStdString(first.parent_path().string())).entryList(QDir::Files);
    EXPECT_EQ(names,
              QDir(QString::fromStdString(second.parent_path().string())).entryList(QDir::Files));
    for (const QString& name : names) {
        QFile a(QString::fromStdString((first.parent_path() / name.toStdString()).string()));
        QFile b(QString::fromStdString((second.parent_path() / name.toStdString()).string()));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(WithoutUpdateLine(a.readAll()), WithoutUpdateLine(b.readAll()))
            << name.toStdString();
    }
}

}  // namespace
}  // namespace vr6200::pages
