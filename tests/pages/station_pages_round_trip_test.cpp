// Values edited on the Station and IP Station tabs survive a save and a
// reopen: the reopened pages show the same, and saving the reopened system
// writes the same files (apart from their time stamp).
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "files/system_file.h"
#include "model/exchange.h"
#include "page_test.h"
#include "pages/ip_station_page.h"
#include "pages/station_config_page.h"
#include "pages/station_pages.h"
#include "support/temp_folder.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using F = DlgStnFunction;

// Everything the station pages show, station by station.
QStringList Snapshot(DlgStationSelect& dialog, System& system) {
    // Each entry is keyed "unit:line/tab/objectName", so two snapshots are equal only if they list
    // the same stations in the same order with the same widgets and values, e.g.
    // "1:1/0/mic_level=3".
    QStringList shown;
    for (Exchange* unit : system.GetUnits()) {
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            // A station the dialog will not choose is left out of the snapshot rather than failing
            // the test.
            if (!dialog.ChooseStation(unit->GetExId(), line)) {
                continue;
            }
            Settle();
            // Tabs are read from 0 until Page returns nullptr, so every page the dialog has for
            // the chosen station is included.
            for (int tab = 0; dialog.Page(tab) != nullptr; ++tab) {
                QWidget* page = dialog.Page(tab);
                const QString where =
                    QStringLiteral("%1:%2/%3/").arg(unit->GetExId()).arg(line).arg(tab);
                for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                    // Unnamed line edits are skipped because they would have no usable key. A
                    // trailing "*" records what ShowsDoorStation reports for the field, e.g.
                    // "1:1/0/called_1=13*".
                    if (!edit->objectName().isEmpty()) {
                        shown << where + edit->objectName() + "=" + edit->text() +
                                     (ShowsDoorStation(edit) ? "*" : "");
                    }
                }
                for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
                    if (!button->objectName().isEmpty()) {
                        // A button's check state is written as "+" or "-" right after its name,
                        // with no "=".
                        shown << where + button->objectName() + (button->isChecked() ? "+" : "-");
                    }
                }
                // Combo boxes are listed even when unnamed, keyed by the location prefix alone.
                for (QComboBox* list : page->findChildren<QComboBox*>()) {
                    shown << where + list->objectName() + "=" + list->currentText();
                }
            }
        }
    }
    return shown;
}

// Drops the first "update=" line together with its line break. The match needs the CRLF before it,
// so an update line at the very start of the text is kept. Example: "a\r\nupdate=5\r\nb" gives
// start 1 and the next CRLF at 11, so 10 bytes are removed from index 3, leaving "a\r\nb".
QByteArray WithoutUpdateLine(QByteArray text) {
    const qsizetype start = text.indexOf("\r\nupdate=");
    if (start >= 0) {
        text.remove(start + 2, text.indexOf("\r\n", start + 2) - start);
    }
    return text;
}

class StationPagesRoundTrip : public test::PageTest {
  protected:
    // Replaces a field's whole text and commits it with Return. Focus is awaited first because the
    // key clicks reach the field only once it holds focus. Settle lets the page process the commit
    // before the next step.
    void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        ASSERT_TRUE(test::ProcessUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    // The dialog is shown and made active before any typing, since Type needs its fields to be
    // able to take focus.
    void Show(QWidget& widget) {
        widget.resize(1200, 800);
        widget.show();
        QApplication::setActiveWindow(&widget);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
};

TEST_F(StationPagesRoundTrip, EditedValuesShowTheSameAfterSaveAndReopen) {
    vr6200::test::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    // Slot 1 is an exchange whose first four stations are remodelled below. Slots 3 and 4 supply
    // the stations "31" and "41", which are used as targets.
    auto system =
        test::MakeSystem({kModelVR6200EX, kModelVR6200MI, kModelVR6700MS, kModelVR6760DS});
    Exchange* ex = system->GetExchange(1);
    ASSERT_NE(ex->ChangeStationModel(1, kModelVR6200MS), nullptr);
    ASSERT_NE(ex->ChangeStationModel(2, kModelVR6230MS), nullptr);
    ASSERT_NE(ex->ChangeStationModel(3, kModelVR6290DS), nullptr);
    ASSERT_NE(ex->ChangeStationModel(4, kModelVR6200MS), nullptr);
    const std::pair<Station*, const char*> numbers[] = {
        {ex->GetStation(1), "11"},
        {ex->GetStation(2), "12"},
        {ex->GetStation(3), "13"},
        {ex->GetStation(4), "14"},
        {system->GetExchange(3)->GetStation(1), "31"},
        {system->GetExchange(4)->GetStation(1), "41"},
    };
    for (const auto& [station, number] : numbers) {
        ASSERT_EQ(station->SetStaNo(number), 1);
        // The change is announced so that pages observing the station show the new number.
        station->NotifyObservers(kHintStaNo);
    }
    ex->SetAbsXfer(1);
    ex->SetBusyXfer(1);
    {
        DlgStationConfig dialog;
        dialog.Attach(system.get());
        Show(dialog);
        dialog.ChooseStation(1, 1);
        Settle();
        // The cast relies on page 0 of the station dialog being the function page.
        auto& fn = *static_cast<F*>(dialog.Page(0));
        Type(fn.LevelField(F::kMic), "3");
        Type(fn.LevelField(F::kSignal), "1");
        // Group field 0 is typed twice, first "12" and then "14". The later value replaces the
        // first, so the group members checked below are stations 14 and 31.
        Type(fn.GroupField(0), "12");
        Type(fn.GroupField(1), "31");
        Type(fn.GroupField(0), "14");
        Type(fn.CalledField(0), "13");
        Type(fn.CalledField(1), "41");
        Type(fn.TransferField(F::kCallForwarding), "12");
        Type(fn.TransferField(F::kGroupHunting), "31");
        fn.Receipt(0)->click();
        fn.ManualTone()->click();
        fn.FlagBox(F::kPriorityAccess)->click();
        fn.FlagBox(F::kControl)->click();
        fn.BgmBox()->click();
        Settle();
        // These choices are made through the page's own methods instead of typing. The Settle
        // after them lets the page apply them.
        fn.ChooseBgmInput(3);
        fn.ChooseOutputUnit(F::kDoorRemote, 2);
        fn.ChooseOutputNumber(F::kDoorRemote, 5);
        fn.ChooseOutputUnit(F::kCallingOutput, 2);
        fn.ChooseOutputNumber(F::kCallingOutput, 16);
        Settle();
        dialog.Tabs()->setCurrentIndex(1);
        Settle();
        auto& speed = *static_cast<DlgStnSpeedDial*>(dialog.Page(1));
        Type(speed.DialField(DlgStnSpeedDial::kDial7), "0123*#PF");
        Type(speed.DialField(DlgStnSpeedDial::kOffhook), "12");
        dialog.Tabs()->setCurrentIndex(2);
        Settle();
        auto& monitor = *static_cast<DlgStnScanMonitor*>(dialog.Page(2));
        Type(monitor.TimeField(), "7");
        Type(monitor.EntryField(1, 1), "12");
        Type(monitor.EntryField(4, 16), "41");
        // The references fn and speed are still used after another station is chosen, so the test
        // depends on the dialog keeping the same page objects across stations.
        dialog.ChooseStation(1, 3);  // the door station
        Settle();
        Type(speed.MasterField(), "14");
        dialog.Tabs()->setCurrentIndex(0);
        Settle();
        fn.FlagBox(F::kDoorMode)->click();
        Settle();
    }
    {
        DlgIPStationConfig dialog;
        dialog.Attach(system.get());
        Show(dialog);
        dialog.ChooseUnit(3);
        dialog.Tabs()->setCurrentIndex(2);
        Settle();
        auto& fn = *static_cast<F*>(dialog.Page(2));
        Type(fn.LevelField(F::kSpeaker), "5");
        Type(fn.CalledField(0), "11");
    }
    // Any message box raised during the edits means a value was refused, and its first text is
    // printed.
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front().toStdString();
    // These model checks confirm that the edits reached the system before it is saved.
    ASSERT_EQ(ex->GetStation(1)->GetGroupMembers(),
              (std::vector<Station*>{ex->GetStation(4), system->GetExchange(3)->GetStation(1)}));
    ASSERT_NE(ex->GetStation(1)->GetDoorRemote(), nullptr);

    const std::filesystem::path first = dir.path() / "first" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(*system, first).ok);
    // The "before" snapshot comes from a fresh dialog on the saved system, so both snapshots start
    // from the same untouched dialog state.
    DlgStationConfig before;
    before.Attach(system.get());
    const QStringList shown_before = Snapshot(before, *system);

    VR6200System reopened;
    ASSERT_TRUE(files::LoadSystem(reopened, first).system_file_read);
    DlgStationConfig after;
    after.Attach(&reopened);
    const QStringList shown_after = Snapshot(after, reopened);
    ASSERT_EQ(shown_before.size(), shown_after.size());
    // Entries are compared one by one so that a failure names the widget that differs.
    for (qsizetype i = 0; i < shown_before.size(); ++i) {
        EXPECT_EQ(shown_before[i], shown_after[i]);
    }
    // Spot checks that particular edits survived: the mic level, the called entry marked "*" for
    // door station 13, and the master station typed for station 1:3 on tab 1.
    EXPECT_TRUE(shown_after.contains("1:1/0/mic_level=3"));
    EXPECT_TRUE(shown_after.contains("1:1/0/called_1=13*"));
    EXPECT_TRUE(shown_after.contains("1:3/1/master_station=14"));

    // Saving the reopened system into a separate folder lets the two sets of files be compared
    // name by name.
    const std::filesystem::path second = dir.path() / "second" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(reopened, second).ok);
    const QStringList names =
        QDir(QString::fromStdString(first.parent_path().string())).entryList(QDir::Files);
    EXPECT_EQ(names,
              QDir(QString::fromStdString(second.parent_path().string())).entryList(QDir::Files));
    // Each pair of files must match byte for byte once the update line is removed.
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
