// The station table: its rows, its cell edits and digit count, the collective
// setup, and its life while stations and units are replaced or reloaded.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "dialogs/dialog_runner.h"
#include "files/system_file.h"
#include "model/exchange.h"
#include "model/station.h"
#include "page_test.h"
#include "pages/collective_setup_dialog.h"
#include "pages/station_list_page.h"
#include "pages/system_config_page.h"
#include "pages/system_list_page.h"
#include "support/temp_folder.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using T = DlgStationList;

// Fixture that owns a system and a station page built over it; the helpers read grid cells, reach
// stations by 1-based slot and line, and drive the Type drop-down and the digit-count field the
// way a user would.
class StationListTest : public test::PageTest {
  protected:
    // The system is built before the page so that SetSystem gets a live system, and each call
    // replaces any page opened earlier.
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        page = std::make_unique<DlgStationList>();
        page->resize(800, 500);
        page->SetSystem(system.get());
    }
    app::GridWidget& Grid() { return *page->Grid(); }
    QString Cell(int row, int col) { return Grid().Text(row, col); }
    Station* Sta(int slot, int line) { return system->GetExchange(slot)->GetStation(line); }
    // Every row shows its slot's station.
    void ExpectRowsMatchSystem() {
        // Row 0 of the grid is the header row, so data rows start at 1 and the counter is raised
        // before each use.
        int row = 0;
        for (int slot = 1; slot <= system->GetUnitCount(); ++slot) {
            Exchange* unit = system->GetExchange(slot);
            for (int line = 1; line <= unit->GetStationCount(); ++line) {
                ++row;
                // Stops this helper before RowStation is asked for a row past the table; ASSERT
                // here returns only from the helper, and the checks below still run.
                ASSERT_LE(row, page->RowCount());
                Station* station = unit->GetStation(line);
                EXPECT_EQ(page->RowStation(row), station) << "row " << row;
                EXPECT_EQ(Cell(row, T::kColExNo), QString::number(slot));
                EXPECT_EQ(Cell(row, T::kColExName), QString::fromStdString(unit->GetExName()));
                EXPECT_EQ(Cell(row, T::kColLine), QString::number(line));
                EXPECT_EQ(Cell(row, T::kColStaNo), QString::fromStdString(station->GetStaNo()));
                EXPECT_EQ(Cell(row, T::kColStaName), QString::fromStdString(station->GetStaName()));
                const QString model = QString::fromLatin1(station->GetModelName());
                // A slot whose model is "NONE" shows an empty Type cell, not the word.
                EXPECT_EQ(Cell(row, T::kColType), model == "NONE" ? QString() : model);
            }
        }
        // Example: for EX, MI, MS and EX units that is 16+0+1+16 = 33 data rows and 34 grid rows
        // counting the header.
        EXPECT_EQ(page->RowCount(), row);
        EXPECT_EQ(Grid().Rows(), 1 + row);
    }
    // Picks `type` in a row's "Type" drop-down.
    bool PickType(int row, const QString& type) {
        // The page is shown and exposed before the editor is opened, and on a failed exposure this
        // returns false so the caller's ASSERT fails.
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get())) {
            return false;
        }
        // EditCell opens the cell's editor, and the combo is found as the index widget of that
        // cell; any other editor, or none, gives nullptr.
        Grid().EditCell(row, T::kColType);
        auto* combo =
            qobject_cast<QComboBox*>(Grid().indexWidget(Grid().Model().IndexOf(row, T::kColType)));
        if (combo == nullptr) {
            return false;
        }
        // findText gives -1 for a type the list lacks, such as "NONE"; the blank entry " " stands
        // for no station.
        const int index = combo->findText(type);
        if (index < 0) {
            return false;
        }
        combo->setCurrentIndex(index);
        // In Qt, setCurrentIndex does not emit activated, which fires only on a user's choice, so
        // the signal is raised by hand to reach the page's handler.
        emit combo->activated(index);
        Settle();
        return true;
    }
    // Clears the whole field with select-all and Delete, types the new text, then presses Return
    // to commit it.
    void TypeDigits(const QString& text) {
        QLineEdit* field = page->DigitsField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }

    // Members are destroyed in reverse order, so the page goes before the system it observes.
    std::unique_ptr<System> system;
    std::unique_ptr<DlgStationList> page;
};

TEST_F(StationListTest, ListsEveryStationSlotOfEveryUnit) {
    Open({kModelVR6200EX, kModelVR6200MI, kModelVR6700MS, kModelVR6200EX});
    ASSERT_EQ(Sta(4, 3)->SetStaName("Hall"), 1);
    ASSERT_EQ(Sta(4, 3)->SetStaNo("42"), 1);
    // Attaching again makes the page read the names and numbers set just above.
    page->SetSystem(system.get());
    // Each EX unit has 16 lines, the MI unit none and the MS unit one.
    EXPECT_EQ(page->RowCount(), 16 + 0 + 1 + 16);
    ExpectRowsMatchSystem();
    const char* headers[] = {"Equipment No.", "Line No.", "Station No.", "Station name", "Type"};
    const int cols[] = {T::kColExNo, T::kColLine, T::kColStaNo, T::kColStaName, T::kColType};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Cell(0, cols[i]), headers[i]);
    }
    EXPECT_EQ(Cell(0, T::kColExName), "Equipment name");
    // Row 17 follows unit 1's 16 rows and unit 2's none, so it is unit 3's single line.
    EXPECT_EQ(Cell(17, T::kColExNo), "3");  // the IP station's one line
    EXPECT_EQ(Cell(17 + 3, T::kColStaName), "Hall");
    EXPECT_EQ(Cell(17 + 3, T::kColStaNo), "42");
    // With no digit count set, the field shows 2.
    EXPECT_EQ(page->DigitsField()->text(), "2");
    const QString types = Grid().Model().ColComboList(T::kColType);
    EXPECT_TRUE(types.contains("VR-6200MS"));
    EXPECT_FALSE(types.contains("NONE"));
}

// One cell edit: the digit count set first, the column edited, the text typed, the station's value
// afterwards and the warning expected, if any.
struct CellCase {
    const char* name;
    int digits;
    int col;
    const char* typed;
    const char* expected;  // the station's value afterwards
    const char* message;   // nullptr: none
};

class StationListCellTest : public StationListTest,
                            public ::testing::WithParamInterface<CellCase> {};

TEST_P(StationListCellTest, CellEditsGoThroughTheStation) {
    const CellCase& c = GetParam();
    Open({kModelVR6200EX});
    // The digit count is set first so that a number of that many 7s, such as "777" for 3, is valid
    // at the next step.
    ASSERT_EQ(system->SetStaNoDigits(c.digits), 1);
    Station* station = Sta(1, 2);
    ASSERT_EQ(station->SetStaName("Old"), 1);
    ASSERT_EQ(station->SetStaNo(std::string(static_cast<size_t>(c.digits), '7')), 1);
    station->NotifyObservers(kHintStaNo);
    page->SetSystem(system.get());
    // The station's observers hear the change with its hint.
    struct Listener : Observer {
        std::vector<Hint> hints;
        void Update(Observable*, Hint hint) override { hints.push_back(hint); }
    } listener;
    // Watches the station only for this test's scope.
    ScopedObservation watch(&listener, station);
    // Taken before the edit so the end can show that one cell edit refills in place and never
    // rebuilds the table.
    const int rebuilds = page->Rebuilds();

    // Row 2 of a single EX unit is station (1, 2).
    ASSERT_TRUE(test::TypeIntoCell(Grid(), 2, c.col, QString::fromLatin1(c.typed)));
    const std::string value = c.col == T::kColStaNo ? station->GetStaNo() : station->GetStaName();
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(Cell(2, c.col), QString::fromStdString(value));
    if (c.message) {
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{QString::fromLatin1(c.message)});
        // A refused value leaves the station unchanged and unannounced.
        EXPECT_TRUE(listener.hints.empty());
    } else {
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(listener.hints,
                  std::vector<Hint>{c.col == T::kColStaNo ? Hint(kHintStaNo) : Hint(kHintStaName)});
    }
    // The system's number directory follows the accepted number.
    if (c.col == T::kColStaNo && station->HasNumber()) {
        // Checked only while the station holds a number: the accepted number finds this station in
        // the system's directory.
        EXPECT_EQ(system->FindStation(station->GetStaNo()), station);
    }
    EXPECT_EQ(page->Rebuilds(), rebuilds);
}

// Traces: "Entrance" has 8 characters and is taken, "Entrance1" has 9 and leaves "Old"; with 3
// digits "12" leaves "777"; with 2 digits "123" and "1A" leave "77"; an empty cell stores "NONE".
INSTANTIATE_TEST_SUITE_P(
    Cells, StationListCellTest,
    ::testing::Values(
        CellCase{"NameOfEight", 2, T::kColStaName, "Entrance", "Entrance", nullptr},
        CellCase{"NameOfNineIsRefused", 2, T::kColStaName, "Entrance1", "Old",
                 "Enter using up to 8 characters."},
        CellCase{"NumberOfTheDigitCount", 3, T::kColStaNo, "123", "123", nullptr},
        CellCase{"ShortNumberIsRefused", 3, T::kColStaNo, "12", "777", "Enter 3 digits number."},
        CellCase{"LongNumberIsRefused", 2, T::kColStaNo, "123", "77", "Enter 2 digits number."},
        CellCase{"LettersAreRefused", 2, T::kColStaNo, "1A", "77", "Enter 2 digits number."},
        CellCase{"NoneClearsTheNumber", 2, T::kColStaNo, "NONE", "NONE", nullptr},
        CellCase{"EmptyClearsTheNumber", 4, T::kColStaNo, "", "NONE", nullptr}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// The page is shown so that keyboard focus and key clicks reach the digits field.
TEST_F(StationListTest, DigitCountTakesTwoToSixAndPutsARefusedValueBack) {
    Open({kModelVR6200EX});
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    const struct {
        const char* typed;
        int digits;
    } cases[] = {{"4", 4}, {"7", 4}, {"1", 4}, {"6", 6}, {"2", 2}};
    for (const auto& c : cases) {
        TypeDigits(QString::fromLatin1(c.typed));
        EXPECT_EQ(system->GetStaNoDigits(), c.digits) << c.typed;
        EXPECT_EQ(page->DigitsField()->text(), QString::number(c.digits)) << c.typed;
    }
    // A refused count is put back without any message box.
    EXPECT_TRUE(boxes.Texts().empty());
    // A change made elsewhere shows once the system announces it.
    ASSERT_EQ(system->SetStaNoDigits(5), 1);
    // A null hint is still enough for the page to reread the count.
    system->NotifyObservers(nullptr);
    EXPECT_EQ(page->DigitsField()->text(), "5");
}

// Two units give unit 1 rows 1 to 16 and the MS unit row 17.
TEST_F(StationListTest, TypeChangeMovesTheRowToTheNewStation) {
    Open({kModelVR6200EX, kModelVR6700MS});
    Station* old_station = Sta(1, 3);
    ASSERT_EQ(old_station->SetStaName("Desk"), 1);
    page->SetSystem(system.get());
    // Rebuild count before the type changes, so the end can show that they refill rows in place.
    const int rebuilds = page->Rebuilds();

    // Picking a type puts a new Station object in slot (1, 3); the row must point at it and not at
    // old_station.
    ASSERT_TRUE(PickType(3, QString::fromLatin1(kModelVR6290DS)));
    Station* created = Sta(1, 3);
    EXPECT_STREQ(created->GetModelName(), kModelVR6290DS);
    EXPECT_EQ(page->RowStation(3), created);
    EXPECT_EQ(Cell(3, T::kColType), QString::fromLatin1(kModelVR6290DS));
    // The name set on the old object shows on the new one.
    EXPECT_EQ(Cell(3, T::kColStaName), "Desk");  // same settings record
    // The new object is observed: a change made elsewhere shows.
    ASSERT_EQ(created->SetStaName("Door"), 1);
    created->NotifyObservers(kHintStaName);
    EXPECT_EQ(Cell(3, T::kColStaName), "Door");

    // The blank entry means "NONE".
    ASSERT_TRUE(PickType(3, QStringLiteral(" ")));
    EXPECT_STREQ(Sta(1, 3)->GetModelName(), kModelNone);
    EXPECT_EQ(page->RowStation(3), Sta(1, 3));
    EXPECT_EQ(Cell(3, T::kColType), QString());

    // The IP station unit takes only its own model: the row keeps its station.
    Station* ip = Sta(2, 1);
    ASSERT_TRUE(PickType(17, QString::fromLatin1(kModelVR6200MS)));
    EXPECT_EQ(Sta(2, 1), ip);
    EXPECT_EQ(page->RowStation(17), ip);
    EXPECT_EQ(Cell(17, T::kColType), QString::fromLatin1(ip->GetModelName()));
    // None of the three type changes rebuilt the table or showed a message.
    EXPECT_EQ(page->Rebuilds(), rebuilds);
    EXPECT_TRUE(boxes.Texts().empty());
}

// Changes made by other parts of the program while the table shows.
TEST_F(StationListTest, FollowsStationsAndUnitsChangedElsewhere) {
    // Unit 2's lines fill rows 17 to 32, so station (2, 5) is row 21.
    Open({kModelVR6200EX, kModelVR6200EX});
    const int rebuilds = page->Rebuilds();
    Station* station = Sta(2, 5);
    ASSERT_EQ(station->SetStaNo("31"), 1);
    station->NotifyObservers(kHintStaNo);
    EXPECT_EQ(Cell(21, T::kColStaNo), "31");
    // ChangeStationModel returns the new object; the row moves to it and still shows the number
    // "31" given to the old one.
    Station* replaced = system->GetExchange(2)->ChangeStationModel(5, kModelVR6240MS);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(page->RowStation(21), replaced);
    EXPECT_EQ(Cell(21, T::kColType), QString::fromLatin1(kModelVR6240MS));
    EXPECT_EQ(Cell(21, T::kColStaNo), "31");
    // Row 16 is unit 1's last line, one of the rows that show its name.
    ASSERT_EQ(system->GetExchange(1)->SetExName("Main"), 1);
    system->GetExchange(1)->NotifyObservers(kHintExName);
    EXPECT_EQ(Cell(16, T::kColExName), "Main");
    // Pending work is let through before counting, so a queued rebuild would show here.
    Settle();
    EXPECT_EQ(page->Rebuilds(), rebuilds);  // one-row changes fill one row

    // A unit given another model: its lines follow (a multi-interface unit
    // has none), through the handles and through the system's announcement.
    ASSERT_NE(system->ChangeExchangeModel(1, kModelVR6200MI), nullptr);
    Settle();
    ExpectRowsMatchSystem();
    EXPECT_EQ(page->RowCount(), 16);
    // A second page, the unit list, turns unit 1 back into an EX, and the table grows back to 32
    // rows.
    DlgSystemList units;
    units.SetSystem(system.get());
    ASSERT_TRUE(units.ChangeModel(1, system->GetExchange(1), QString::fromLatin1(kModelVR6200EX)));
    Settle();
    ExpectRowsMatchSystem();
    EXPECT_EQ(page->RowCount(), 32);
}

// New reloads the same system object; Destroy deletes it.
enum class Reload { New, Destroy };

class StationListReloadTest : public StationListTest,
                              public ::testing::WithParamInterface<Reload> {};

TEST_P(StationListReloadTest, DropsEveryStationWhenTheSystemIsReloaded) {
    Open({kModelVR6200EX, kModelVR6700MS});
    page->show();
    // Detaching clears every row's station pointer before the system's contents go away.
    system->NotifyDetaching();
    for (int row = 1; row <= page->RowCount(); ++row) {
        ASSERT_EQ(page->RowStation(row), nullptr);
    }
    if (GetParam() == Reload::Destroy) {
        // Deleting the system leaves an empty table and a disabled collective setup button.
        system.reset();
        Settle();
        EXPECT_EQ(page->RowCount(), 0);
        EXPECT_FALSE(page->CollectiveButton()->isEnabled());
        return;
    }
    // The reloaded system holds two MS units of one line each.
    system->Load();
    system->InsertUnit(1, kModelVR6700MS);
    system->InsertUnit(2, kModelVR6700MS);
    // Edits while detached touch nothing.
    EXPECT_FALSE(test::TypeIntoCell(Grid(), 1, T::kColStaName, "Gone") &&
                 Sta(1, 1)->GetStaName() == "Gone");
    // Settle lets the rebuild that NotifyRebuilt leaves waiting run before the rows are checked.
    system->NotifyRebuilt();
    Settle();
    ExpectRowsMatchSystem();
    EXPECT_EQ(page->RowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Reloads, StationListReloadTest,
                         ::testing::Values(Reload::New, Reload::Destroy),
                         [](const ::testing::TestParamInfo<Reload>& info) {
                             return std::string(info.param == Reload::New ? "New" : "Destroy");
                         });

// One dialog fill: scope, start number, name text, digit count and the warning expected, if any.
struct DialogCase {
    const char* name;
    bool selected_only;
    const char* start;  // nullptr: number box unticked
    const char* text;   // nullptr: name box unticked
    int digits;
    const char* message;  // nullptr: accepted
};

class CollectiveDialogTest : public test::PageTest,
                             public ::testing::WithParamInterface<DialogCase> {};

// 17 stations in all, 9 selected.
TEST_P(CollectiveDialogTest, ChecksNameLengthAndLastNumberBeforeClosing) {
    const DialogCase& c = GetParam();
    // The dialog gets one type, 17 stations in all, 9 selected and the digit count.
    DlgCollectiveSetup dialog({QString::fromLatin1(kModelVR6200MS)}, 17, 9, c.digits);
    (c.selected_only ? dialog.SelectedButton() : dialog.AllButton())->setChecked(true);
    if (c.start) {
        dialog.NumberBox()->setChecked(true);
        dialog.StartField()->setText(QString::fromLatin1(c.start));
    }
    if (c.text) {
        dialog.NameBox()->setChecked(true);
        dialog.NameField()->setText(QString::fromLatin1(c.text));
    }
    // The type box is never ticked, so the type list stays disabled; the start field is enabled
    // only when the number box is ticked.
    EXPECT_FALSE(dialog.TypeList()->isEnabled());
    EXPECT_EQ(dialog.StartField()->isEnabled(), c.start != nullptr);
    // accept checks the entries and closes only when they pass; a failure leaves the result
    // Rejected and shows one warning.
    dialog.accept();
    if (c.message) {
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ASSERT_EQ(boxes.Texts(), std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_EQ(boxes.Shown()[0].caption, "VR-6200 Software");
        EXPECT_EQ(boxes.Shown()[0].icon, app::MsgIcon::Warning);
    } else {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

// Names take a position suffix: "Room-A" plus "17" has 8 characters and passes, "Room-AB17" has 9
// and fails, and "Room-AB9" fits with 9 selected. For numbers, 83 fails with 17 stations at 2
// digits but passes at 3, 90 passes with 9 selected, and the name is checked before the number.
INSTANTIATE_TEST_SUITE_P(
    Dialog, CollectiveDialogTest,
    ::testing::Values(
        DialogCase{"SixLettersAndTwoDigits", false, nullptr, "Room-A", 2, nullptr},
        DialogCase{"SevenLettersAndTwoDigits", false, nullptr, "Room-AB", 2,
                   "Maximum number of characters of name exceeded."},
        DialogCase{"SevenLettersAndOneDigitSelected", true, nullptr, "Room-AB", 2, nullptr},
        DialogCase{"NumbersWithinTheDigits", false, "10", nullptr, 2, nullptr},
        DialogCase{"StartPlusCountNeedsAnotherDigit", false, "83", nullptr, 2,
                   "Terminal number digits exceeded."},
        DialogCase{"StartPlusCountWithinThreeDigits", false, "83", nullptr, 3, nullptr},
        DialogCase{"SelectedCountDecides", true, "90", nullptr, 2, nullptr},
        DialogCase{"NameCheckedFirst", false, "99", "Room-AB", 2,
                   "Maximum number of characters of name exceeded."}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST_F(StationListTest, CollectiveSetupNumbersNamesAndTypesTheRange) {
    Open({kModelVR6200EX, kModelVR6700MS});
    // With 3 digits, numbers are zero-padded to 3 characters.
    ASSERT_EQ(system->SetStaNoDigits(3), 1);
    page->SetSystem(system.get());
    CollectiveChoices all;
    all.assign_numbers = true;
    all.start_number = 5;
    all.assign_names = true;
    all.name = QStringLiteral("Room");
    // All rows with an empty selection: row 1 gets "005", row 17 "021", and names "Room1" to
    // "Room17".
    page->ApplyCollective(all, {});
    for (int row = 1; row <= 17; ++row) {
        Station* station = page->RowStation(row);
        const QString number = QStringLiteral("%1").arg(4 + row, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(QString::fromStdString(station->GetStaNo()), number) << row;
        EXPECT_EQ(station->GetStaName(), "Room" + std::to_string(row));
        EXPECT_EQ(Cell(row, T::kColStaNo), number);
        EXPECT_EQ(system->FindStation(station->GetStaNo()), station);
        // Every number is different, so no row is marked.
        EXPECT_FALSE(page->NumberMarked(row));
    }

    // Selected rows only, with a type: positions count within the range;
    // the IP station unit refuses the type and keeps its station; numbers
    // now shared with other rows are marked.
    Station* ip = Sta(2, 1);
    CollectiveChoices some;
    some.selected_only = true;
    some.change_type = true;
    some.type = QString::fromLatin1(kModelVR6230MS);
    some.assign_numbers = true;
    some.start_number = 6;
    // The selection is given out of order, but positions run in row order: row 2 gets 006, row 4
    // gets 007 and row 17 gets 008.
    page->ApplyCollective(some, {17, 4, 2});
    EXPECT_STREQ(Sta(1, 2)->GetModelName(), kModelVR6230MS);
    EXPECT_STREQ(Sta(1, 4)->GetModelName(), kModelVR6230MS);
    // Row 1 lies outside the selection and keeps its empty model.
    EXPECT_STREQ(Sta(1, 1)->GetModelName(), kModelNone);
    EXPECT_EQ(Sta(2, 1), ip);
    EXPECT_EQ(page->RowStation(2), Sta(1, 2));
    EXPECT_EQ(page->RowStation(4), Sta(1, 4));
    EXPECT_EQ(Sta(1, 2)->GetStaNo(), "006");
    EXPECT_EQ(Sta(1, 4)->GetStaNo(), "007");
    EXPECT_EQ(ip->GetStaNo(), "008");
    EXPECT_EQ(Sta(1, 2)->GetStaName(), "Room2");  // names untouched
    const struct {
        int row;
        bool marked;
    } marks[] = {{1, false}, {2, false}, {3, true}, {4, true}, {17, false}};
    for (const auto& m : marks) {
        EXPECT_EQ(page->NumberMarked(m.row), m.marked) << m.row;
        // A marked number shows in red.
        EXPECT_EQ(Grid().Model().ForeColor(m.row, T::kColStaNo) == QColor(Qt::red), m.marked)
            << m.row;
    }
    // Row 4 holds 007 alone once its twin changes.
    ASSERT_EQ(page->RowStation(3)->SetStaNo("903"), 1);
    page->RowStation(3)->NotifyObservers(kHintStaNo);
    EXPECT_FALSE(page->NumberMarked(4));
    EXPECT_FALSE(page->NumberMarked(3));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(StationListTest, CollectiveSetupButtonAppliesTheDialogToTheSelectedRows) {
    Open({kModelVR6200EX});
    // The scripted runner answers the collective setup dialog with the callback below instead of
    // waiting for a user.
    app::ScriptedDialogs dialogs;
    app::ScopedDialogRunner runner(dialogs);
    dialogs.Then([](QDialog& dialog) {
        auto& setup = static_cast<DlgCollectiveSetup&>(dialog);
        EXPECT_TRUE(setup.SelectedButton()->isEnabled());
        setup.SelectedButton()->setChecked(true);
        setup.NameBox()->setChecked(true);
        setup.NameField()->setText("Bed");
        setup.NumberBox()->setChecked(true);
        setup.StartField()->setText("40");
        setup.accept();
        return dialog.result();
    });
    // Rows 3 to 5 are selected, so the dialog's selected scope covers three stations.
    Grid().SetSelectedRows(3, 5);
    page->CollectiveButton()->click();
    EXPECT_EQ(dialogs.Runs(), 1);
    EXPECT_EQ(Sta(1, 3)->GetStaName(), "Bed1");
    EXPECT_EQ(Sta(1, 5)->GetStaName(), "Bed3");
    // Start 40 gives row 3 40 and row 5 42; row 6 lies outside the selection and keeps "NONE".
    EXPECT_EQ(Sta(1, 5)->GetStaNo(), "42");
    EXPECT_EQ(Sta(1, 6)->GetStaNo(), "NONE");
    EXPECT_EQ(Cell(4, T::kColStaName), "Bed2");
}

// Values edited in the table survive the files byte for byte.
TEST_F(StationListTest, EditsSurviveTheFiles) {
    Open({kModelVR6200EX, kModelVR6700MS});
    ASSERT_TRUE(test::TypeIntoCell(Grid(), 1, T::kColStaName, "Lobby"));
    ASSERT_TRUE(test::TypeIntoCell(Grid(), 1, T::kColStaNo, "21"));
    ASSERT_TRUE(PickType(2, QString::fromLatin1(kModelVR6250MS)));
    ASSERT_TRUE(test::TypeIntoCell(Grid(), 17, T::kColStaNo, "55"));

    vr6200::test::TempFolder dir;
    // Each save goes to its own folder under the same file name, so the files pair up by name.
    const std::filesystem::path first = dir.path() / "first" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(*system, first).ok);
    auto reopened = std::make_unique<VR6200System>();
    // The page is moved to the reloaded system, and the cells must show the four edits made above.
    files::LoadSystem(*reopened, first);
    page->SetSystem(reopened.get());
    EXPECT_EQ(Cell(1, T::kColStaName), "Lobby");
    EXPECT_EQ(Cell(1, T::kColStaNo), "21");
    EXPECT_EQ(Cell(2, T::kColType), QString::fromLatin1(kModelVR6250MS));
    EXPECT_EQ(Cell(17, T::kColStaNo), "55");
    const std::filesystem::path second = dir.path() / "second" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(*reopened, second).ok);
    // Every file from the first save is compared with the file of the same name from the second.
    for (const std::string& name : vr6200::test::ListFolder(first.parent_path())) {
        std::string a = vr6200::test::ReadText(first.parent_path() / name);
        std::string b = vr6200::test::ReadText(second.parent_path() / name);
        // Removes the text from "update=" to the end of its line, the one part allowed to differ
        // between saves; if there is no newline, npos makes erase cut to the end of the text.
        const auto drop_update = [](std::string& text) {
            const auto at = text.find("update=");
            if (at != std::string::npos) {
                text.erase(at, text.find('\n', at) - at);
            }
        };
        drop_update(a);
        drop_update(b);
        EXPECT_EQ(a, b) << name;
    }
    // The reopened system is a local that dies at the end of this test, before the fixture's page,
    // so the page is detached from it first.
    page->SetSystem(nullptr);
}

TEST_F(StationListTest, GeneralTabShowsTheTableAndRebuildsItOnAReload) {
    system = test::MakeSystem({kModelVR6200EX, kModelVR6200MI});
    DlgSystemConfig general;
    general.SetSystem(system.get());
    // Tab 1 of the general page is the station table.
    auto* table = qobject_cast<DlgStationList*>(general.Tabs()->widget(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(general.Tabs()->tabText(1), "Station Table");
    // EX 16 plus MI 0.
    EXPECT_EQ(table->RowCount(), 16);
    // The table inside the tab follows the detach and the rebuild just as a standalone page does.
    system->NotifyDetaching();
    EXPECT_EQ(table->RowStation(1), nullptr);
    system->Load();
    system->InsertUnit(1, kModelVR6700MS);
    system->NotifyRebuilt();
    Settle();
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->RowStation(1), system->GetExchange(1)->GetStation(1));
}

TEST_F(StationListTest, PageDiesBeforeTheSystemWithARebuildWaiting) {
    Open({kModelVR6200EX});
    // The rebuild is left waiting and the page is destroyed before Settle runs it.
    system->NotifyRebuilt();
    page.reset();
    Settle();
    // A station change after that reaches no page; no observer is left.
    system->GetExchange(1)->ChangeStationModel(1, kModelVR6200MS);
    EXPECT_EQ(system->CountObservers(), 0);
}

}  // namespace
}  // namespace vr6200::pages
