// The paging matrix: its rows and zone columns, the two number fields, zone
// names, ticks, and how it follows the model's changes.
#include <QAbstractItemModelTester>
#include <QLabel>

#include "model/exchange.h"
#include "model/ports.h"
#include "page_test.h"
#include "pages/paging_page.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using P = DlgPaging;

// Builds a system, puts a DlgPaging on it and checks the grid's model with
// QAbstractItemModelTester. The page is never shown, so field typing needs no focus wait.
class PagingPageTest : public test::PageTest {
  protected:
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        page = std::make_unique<DlgPaging>();
        page->resize(1000, 600);
        page->SetSystem(system.get());
        // Warning mode reports broken model invariants as Qt warnings instead of aborting the
        // test. The tester stays alive to check every later change.
        tester = std::make_unique<QAbstractItemModelTester>(
            &Grid().Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    app::GridWidget& Grid() { return *page->Grid(); }
    Exchange* Unit(int slot) { return system->GetExchange(slot); }
    QString Cell(int row, int col) { return Grid().Text(row, col); }
    // Unlike the station tests' Type, no focus wait: the page is not shown, and the key events go
    // straight to the field.
    void TypeField(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    // Ticks or clears a cell as the user does: the check state, then the event.
    void Toggle(int row, int col, bool ticked) {
        Grid().Model().setData(Grid().Model().IndexOf(row, col),
                               ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        Settle();
    }

    std::unique_ptr<System> system;
    std::unique_ptr<DlgPaging> page;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(PagingPageTest, RowsPerUnitInSlotOrderWithHiddenPaRowsAndZoneColumnsPerDigits) {
    Open({kModelVR6200EX, kModelVR6700MS, kModelVR6200MI});
    Station* station = Unit(1)->GetStation(3);
    ASSERT_EQ(station->SetStaNo("23"), 1);
    ASSERT_EQ(Unit(3)->GetAudioOut(2)->SetMode("PA_PAG"), 1);
    // The number and the PA mode were set on the model directly, so the page is attached again to
    // build rows that show them.
    page->SetSystem(system.get());
    const int ex_stations = Unit(1)->GetStationCount();
    const int ex_outputs = Unit(1)->GetAudioOutCount();
    // Line 3 of the exchange.
    const int row = P::kHeaderRows + 2;
    EXPECT_EQ(Cell(row, P::kColType), "EX");
    EXPECT_EQ(Cell(row, P::kColUnitNumber), "1");
    EXPECT_EQ(Cell(row, P::kColLine), "LINE 3");
    EXPECT_EQ(Cell(row, P::kColStationNumber), "23");
    EXPECT_EQ(page->RowOf(station), row);
    // A station without a number: an empty cell.
    EXPECT_EQ(Cell(P::kHeaderRows, P::kColStationNumber), "");
    // PA rows follow the unit's lines (an exchange's outputs page always).
    const int pa1 = P::kHeaderRows + ex_stations;
    EXPECT_EQ(Cell(pa1, P::kColLine), "PA 1");
    EXPECT_EQ(Cell(pa1, P::kColStationNumber), "-");
    EXPECT_FALSE(Grid().IsRowHidden(pa1));
    // The IP station unit comes next, then the multi-interface unit, whose
    // outputs show only in mode PA_PAG.
    const int ip = pa1 + ex_outputs;
    EXPECT_EQ(Cell(ip, P::kColType), "IP");
    EXPECT_EQ(Cell(ip, P::kColUnitNumber), "2");
    // The multi interface's output 1 row comes after the IP unit's stations and outputs and the
    // multi interface's own stations. It is hidden because only output 2 was put in "PA_PAG".
    const int mi1 = page->RowOf(Unit(3)->GetAudioOut(1));
    EXPECT_EQ(mi1, ip + Unit(2)->GetStationCount() + Unit(2)->GetAudioOutCount() +
                       Unit(3)->GetStationCount());
    EXPECT_EQ(Cell(mi1, P::kColType), "MI");
    EXPECT_TRUE(Grid().IsRowHidden(mi1));
    EXPECT_FALSE(Grid().IsRowHidden(mi1 + 1));

    struct Case {
        const char* digits;
        int zones;
    } cases[] = {{"2", 99}, {"3", 160}, {"1", 9}};
    for (const Case& c : cases) {
        TypeField(page->DigitsField(), c.digits);
        EXPECT_EQ(page->ZoneCount(), c.zones) << c.digits;
        EXPECT_EQ(Grid().Cols(), P::kLeadingCols + c.zones) << c.digits;
        // Header row 0 of the last zone column reads "ZONE n".
        EXPECT_EQ(Cell(0, page->ColumnOfZone(c.zones)), QString("ZONE %1").arg(c.zones));
        EXPECT_EQ(system->GetPagNoDigits(), QString(c.digits).toInt());
    }
    // Out of range: the standard message, nothing changes.
    TypeField(page->DigitsField(), "4");
    // After the refused "4", the digits stay at 1 from the last case, with 9 zones.
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Enter number. (1-3)"});
    EXPECT_EQ(system->GetPagNoDigits(), 1);
    EXPECT_EQ(page->ZoneCount(), 9);
}

TEST_F(PagingPageTest, PortRangeFollowsTheUnitCount) {
    // HighestPort is 65536 - 4 * units, and the label shows start + 4 * units - 1. With 80 units,
    // 6000 gives " to 6319" and 65216 gives " to 65535", while 65217 exceeds the highest port.
    // With 1 unit, 65532 ends at 65535 and 0 is refused.
    struct Case {
        int units;
        const char* typed;
        int stored;  // the system's start port afterwards
        const char* range;
        bool refused;
    } cases[] = {
        {80, "6000", 6000, " to 6319(UDP)", false}, {80, "65216", 65216, " to 65535(UDP)", false},
        {80, "65217", 6000, " to 6319(UDP)", true}, {1, "65532", 65532, " to 65535(UDP)", false},
        {1, "0", 6000, " to 6003(UDP)", true},
    };
    for (const Case& c : cases) {
        // Each case builds its own system, so the start port is 6000 until an accepted entry
        // changes it.
        system = std::make_unique<VR6200System>();
        system->Load();
        for (int slot = 1; slot <= c.units; ++slot) {
            system->InsertUnit(slot, kModelVR6200EX);
        }
        page = std::make_unique<DlgPaging>();
        page->SetSystem(system.get());
        // Clears any boxes from setup, so only the typed entry's message is counted.
        boxes.Clear();
        EXPECT_EQ(page->HighestPort(), 65536 - 4 * c.units);
        TypeField(page->PortField(), c.typed);
        EXPECT_EQ(system->GetMulticastStartPort(), c.stored) << c.typed;
        EXPECT_EQ(page->RangeLabel()->text(), QString::fromLatin1(c.range)) << c.typed;
        // After a refusal the field shows the stored port again.
        EXPECT_EQ(page->PortField()->text(), QString::number(c.stored));
        EXPECT_EQ(boxes.Texts().size(), c.refused ? 1u : 0u) << c.typed;
    }
}

TEST_F(PagingPageTest, TicksGoToTheZoneAndRefusalsLeaveTheCellAsTheModelHasIt) {
    Open({kModelVR6200EX, kModelVR6200MI});
    // Only a "PA_PAG" output has a visible row, so the page is attached again after the mode
    // change.
    ASSERT_EQ(Unit(2)->GetAudioOut(1)->SetMode("PA_PAG"), 1);
    page->SetSystem(system.get());
    Paging* zone3 = system->GetPagingZone(3);
    Station* station = Unit(1)->GetStation(5);
    AudioOut* output = Unit(2)->GetAudioOut(1);
    const int col = page->ColumnOfZone(3);
    Toggle(page->RowOf(station), col, true);
    Toggle(page->RowOf(output), col, true);
    EXPECT_TRUE(zone3->HasStation(station));
    EXPECT_TRUE(zone3->HasPaOutput(output));
    Toggle(page->RowOf(station), col, false);
    EXPECT_FALSE(zone3->HasStation(station));

    // A full zone refuses the 161st station: the cell is cleared again.
    Paging* zone4 = system->GetPagingZone(4);
    // Fills zone 4 to its limit with stations from separate one-exchange systems, none of which
    // are on the page. The systems must stay alive while the zone holds their stations.
    std::vector<std::unique_ptr<System>> others;
    for (int i = 0; i < Paging::kMaxStations; ++i) {
        others.push_back(test::MakeSystem({kModelVR6200EX}));
        zone4->AddStation(others.back()->GetExchange(1)->GetStation(1));
    }
    Toggle(page->RowOf(station), page->ColumnOfZone(4), true);
    EXPECT_FALSE(zone4->HasStation(station));
    EXPECT_FALSE(Grid().IsChecked(page->RowOf(station), page->ColumnOfZone(4)));
    // Empties zone 4 so the outside systems can be dropped safely at the end.
    zone4->RemoveAllStations();

    // The output leaves PA paging: its row hides, its tick stays in the zone.
    ASSERT_EQ(output->SetMode("NONE"), 1);
    Settle();
    EXPECT_TRUE(Grid().IsRowHidden(page->RowOf(output)));
    EXPECT_TRUE(zone3->HasPaOutput(output));
    ASSERT_EQ(output->SetMode("PA_PAG"), 1);
    Settle();
    EXPECT_FALSE(Grid().IsRowHidden(page->RowOf(output)));
    EXPECT_TRUE(Grid().IsChecked(page->RowOf(output), col));
}

TEST_F(PagingPageTest, ReducingDigitsKeepsMembersAndGrowingShowsTheirTicks) {
    Open({kModelVR6200EX});
    // Three digits are needed first so that a column for zone 150 exists.
    TypeField(page->DigitsField(), "3");
    Station* station = Unit(1)->GetStation(2);
    Toggle(page->RowOf(station), page->ColumnOfZone(150), true);
    ASSERT_TRUE(system->GetPagingZone(150)->HasStation(station));
    // Shrinking to 9 zones drops the column but keeps the zone's membership, so growing back shows
    // the tick at 150 and none at 149.
    TypeField(page->DigitsField(), "1");
    EXPECT_EQ(Grid().Cols(), P::kLeadingCols + 9);
    EXPECT_TRUE(system->GetPagingZone(150)->HasStation(station));
    TypeField(page->DigitsField(), "3");
    EXPECT_TRUE(Grid().IsChecked(page->RowOf(station), page->ColumnOfZone(150)));
    EXPECT_FALSE(Grid().IsChecked(page->RowOf(station), page->ColumnOfZone(149)));
}

TEST_F(PagingPageTest, ZoneNamesAreEditedInTheSecondHeaderRow) {
    Open({kModelVR6200EX});
    struct Case {
        const char* typed;
        const char* shown;  // the zone's name afterwards
        bool refused;
    } cases[] = {{"Hall", "Hall", false},
                 {"123456789", "Hall", true},
                 {"", "Hall", true},
                 {"Gate 2", "Gate 2", false}};
    for (const Case& c : cases) {
        boxes.Clear();
        const int col = page->ColumnOfZone(2);
        // Header row 1 holds the zone names, and CommitEdit goes straight to the model's edit
        // path. The cases run in order: the 9-character name and the empty name are both refused
        // with the same message and keep "Hall".
        Grid().Model().CommitEdit(1, col, QString::fromLatin1(c.typed));
        Settle();
        EXPECT_EQ(system->GetPagingZone(2)->GetName(), c.shown) << c.typed;
        EXPECT_EQ(Cell(1, col), QString::fromLatin1(c.shown)) << c.typed;
        if (c.refused) {
            EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Enter using up to 8 characters."});
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
    }
    // Data cells of the leading columns and header row 0 are not edited.
    EXPECT_FALSE(Grid().Model().CommitEdit(0, page->ColumnOfZone(2), "x"));
    EXPECT_FALSE(Grid().Model().CommitEdit(P::kHeaderRows, P::kColStationName, "x"));
}

TEST_F(PagingPageTest, FollowsNamesNumbersReplacementAndReloads) {
    Open({kModelVR6200EX, kModelVR6200EX});
    Station* station = Unit(2)->GetStation(4);
    const int row = page->RowOf(station);
    Toggle(row, page->ColumnOfZone(1), true);

    // Each field change is announced with its own hint. The page updates those cells in place and
    // leaves no rebuild queued.
    ASSERT_EQ(station->SetStaNo("44"), 1);
    station->NotifyObservers(kHintStaNo);
    ASSERT_EQ(station->SetStaName("Desk"), 1);
    station->SetChanged();
    station->NotifyObservers(kHintStaName);
    ASSERT_EQ(Unit(2)->SetExName("Annex"), 1);
    Unit(2)->SetChanged();
    Unit(2)->NotifyObservers(kHintExName);
    EXPECT_EQ(Cell(row, P::kColStationNumber), "44");
    EXPECT_EQ(Cell(row, P::kColStationName), "Desk");
    EXPECT_EQ(Cell(row, P::kColUnitName), "Annex");
    EXPECT_FALSE(page->RebuildPending());

    // Another station model on the line: the same row, the new object.
    Station* replaced = Unit(2)->ChangeStationModel(4, kModelVR6290DS);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(page->RowOf(replaced), row);
    EXPECT_EQ(page->RowStation(row), replaced);
    EXPECT_TRUE(system->GetPagingZone(1)->HasStation(replaced));
    Toggle(row, page->ColumnOfZone(1), false);
    EXPECT_FALSE(system->GetPagingZone(1)->HasStation(replaced));

    // A unit removed: the page rebuilds on the system's announcement.
    system->RemoveUnit(1);
    system->SetChanged();
    system->NotifyObservers(system.get());
    Settle();
    EXPECT_EQ(Cell(P::kHeaderRows, P::kColUnitNumber), "1");
    EXPECT_EQ(page->RowOf(replaced), P::kHeaderRows + 3);

    // Detaching, then the new content.
    system->NotifyDetaching();
    system->Load();
    system->InsertUnit(1, kModelVR6700MS);
    system->NotifyRebuilt();
    Settle();
    EXPECT_EQ(Grid().Rows(),
              P::kHeaderRows + Unit(1)->GetStationCount() + Unit(1)->GetAudioOutCount());
    EXPECT_EQ(Cell(P::kHeaderRows, P::kColType), "IP");
}

}  // namespace
}  // namespace vr6200::pages
