// The equipment registration page: counts, cell edits, model changes, and
// its life while the system's units are replaced, removed or reloaded.
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "files/document.h"
#include "files/system_file.h"
#include "model/exchange.h"
#include "net/ipv4.h"
#include "page_test.h"
#include "pages/system_config_page.h"
#include "pages/system_list_page.h"
#include "support/temp_folder.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using L = DlgSystemList;

class SystemListTest : public test::PageTest {
  protected:
    // Builds a system from the given models in slot order and attaches a new, unshown page to it.
    // Tests that edit cells show the page themselves.
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        page = std::make_unique<DlgSystemList>();
        page->resize(900, 500);
        page->SetSystem(system.get());
    }
    app::GridWidget& Grid() { return *page->Grid(); }
    Exchange* Unit(int slot) { return system->GetExchange(slot); }
    // Row 0 of the grid is the header, so unit rows start at 1 and row n shows slot n.
    QString Cell(int row, int col) { return Grid().Text(row, col); }
    // Types into a count field and presses Enter.
    void TypeCount(L::Kind kind, const QString& text) {
        QLineEdit* field = page->CountField(kind);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    // Every row shows its slot's unit, and only units are listed.
    void ExpectRowsMatchSystem() {
        // The grid holds one header row plus one row per unit. Each row must point at the unit in
        // the same slot and show that unit's number, model, name and type.
        ASSERT_EQ(page->RowCount(), system->GetUnitCount());
        ASSERT_EQ(Grid().Rows(), 1 + system->GetUnitCount());
        for (int row = 1; row <= page->RowCount(); ++row) {
            Exchange* unit = Unit(row);
            EXPECT_EQ(page->RowUnit(row), unit) << "row " << row;
            EXPECT_EQ(Cell(row, L::kColNumber), QString::number(row));
            EXPECT_EQ(Cell(row, L::kColModel), QString::fromLatin1(unit->GetModelName()));
            EXPECT_EQ(Cell(row, L::kColName), QString::fromStdString(unit->GetExName()));
            EXPECT_EQ(Cell(row, L::kColType), L::TypeText(unit));
        }
    }

    // Members are destroyed in reverse order, so at teardown the page goes before the system
    // unless a test resets one of them earlier.
    std::unique_ptr<System> system;
    std::unique_ptr<DlgSystemList> page;
};

TEST_F(SystemListTest, ListsEveryUnitWithItsCountsAndWanCellsOnlyUnderNapt) {
    // Three exchanges, one multi-interface unit and one IP station give each count field a
    // different value (3, 1 and 1), for a total of 5.
    Open({kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6700MS});
    ASSERT_EQ(Unit(2)->SetWanIpAddress(std::string("10.1.2.3")), 1);  // NAPT on
    Settle();
    ExpectRowsMatchSystem();
    EXPECT_EQ(Cell(0, L::kColIpAddress), "IP Address");
    EXPECT_EQ(Cell(4, L::kColType), "MI");
    EXPECT_EQ(Cell(5, L::kColType), "IP");
    EXPECT_EQ(page->CountField(L::kExchange)->text(), "3");
    EXPECT_EQ(page->CountField(L::kIpStation)->text(), "1");
    EXPECT_EQ(page->CountField(L::kMultiInterface)->text(), "1");
    EXPECT_EQ(page->TotalField()->text(), "5");
    EXPECT_EQ(Cell(1, L::kColIpAddress),
              QString::fromStdString(net::FormatIpv4(Unit(1)->GetIpAddress())));
    // Unit 1 has no NAPT, so its WAN cells are empty, while unit 2 shows its WAN address and port.
    EXPECT_EQ(Cell(1, L::kColWanIpAddress), QString());
    EXPECT_EQ(Cell(1, L::kColWanWebPort), QString());
    EXPECT_EQ(Cell(2, L::kColWanIpAddress), "10.1.2.3");
    EXPECT_EQ(Cell(2, L::kColWanWebPort), QString::number(Unit(2)->GetWanWebPort()));
    // The model list offers every registered model but "NONE".
    const QString models = Grid().Model().ColComboList(L::kColModel);
    // The list is separated by "|", so the model is found either before a separator or as the last
    // entry.
    EXPECT_TRUE(models.contains("VR-6200MI|") || models.endsWith("VR-6200MI"));
    EXPECT_FALSE(models.contains("NONE"));
}

// One typed count and the system it must leave behind. The name becomes the test's name.
struct CountCase {
    const char* name;
    L::Kind kind;
    const char* typed;
    std::vector<const char*> models_after;  // slots 1.. after the change
    const char* message;                    // nullptr: none
};

class SystemListCountTest : public SystemListTest,
                            public ::testing::WithParamInterface<CountCase> {};

TEST_P(SystemListCountTest, CountChangesInsertBehindOrRemoveFromTheEnd) {
    const CountCase& c = GetParam();
    // Every case starts from three exchanges followed by two multi-interface units.
    Open({kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI});
    TypeCount(c.kind, QString::fromLatin1(c.typed));
    // The unit count is asserted first so that the per-slot loop below cannot read past the last
    // unit.
    ASSERT_EQ(system->GetUnitCount(), static_cast<int>(c.models_after.size()));
    for (size_t i = 0; i < c.models_after.size(); ++i) {
        // Besides its model, each unit's ExId must equal its slot, so a removal renumbers every
        // unit behind it.
        EXPECT_STREQ(Unit(static_cast<int>(i) + 1)->GetModelName(), c.models_after[i]);
        EXPECT_EQ(Unit(static_cast<int>(i) + 1)->GetExId(), static_cast<int>(i) + 1);
    }
    ExpectRowsMatchSystem();
    EXPECT_EQ(page->TotalField()->text(), QString::number(system->GetUnitCount()));
    // After a refused value the field shows the page's count again, e.g. a typed "78" for
    // multi-interface goes back to "2".
    EXPECT_EQ(page->CountField(c.kind)->text(), QString::number(page->Count(c.kind)));
    if (c.message) {
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{QString::fromLatin1(c.message)});
    } else {
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

// Raising the exchanges from 3 to 5 appends the two new ones behind the MI units, not next to the
// other exchanges. Lowering to 2 drops slot 3, and the MIs move to slots 3 and 4. Three exchanges
// plus 78 multi-interface units make 81, which is over 80, so that change is refused as a whole.
INSTANTIATE_TEST_SUITE_P(
    Counts, SystemListCountTest,
    ::testing::Values(
        CountCase{"MoreExchangesGoBehindTheLastUnit",
                  L::kExchange,
                  "5",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI,
                   kModelVR6200EX, kModelVR6200EX},
                  nullptr},
        CountCase{"FewerExchangesRemoveTheLastExchange",
                  L::kExchange,
                  "2",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI},
                  nullptr},
        CountCase{"IpStationsAdded",
                  L::kIpStation,
                  "1",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI,
                   kModelVR6700MS},
                  nullptr},
        CountCase{"ATotalAbove80IsRefused",
                  L::kMultiInterface,
                  "78",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI},
                  "Up to 80 equipments can be connected."},
        CountCase{"AFieldAbove80FailsTheRangeCheck",
                  L::kExchange,
                  "81",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI},
                  "Enter number. (0-80)"},
        CountCase{"AnEmptyFieldFailsTheRangeCheck",
                  L::kExchange,
                  "",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI},
                  "Enter number. (0-80)"},
        CountCase{"TheSameCountChangesNothing",
                  L::kMultiInterface,
                  "2",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI},
                  nullptr},
        CountCase{"AllMultiInterfacesRemoved",
                  L::kMultiInterface,
                  "0",
                  {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX},
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemListTest, RemovingAnExchangeMovesTheFlagsOfTheFollowingSlotsDown) {
    Open({kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200MI});
    Exchange* first = Unit(1);
    Exchange* mi = Unit(4);
    // Unit 1 marks slot 4 (the first MI) as not connectable and slot 5 as not receiving multicast,
    // so the shift of these flags can be traced.
    ASSERT_EQ(first->SetConnectable(4, 0), 1);
    ASSERT_EQ(first->SetReceiveMulticast(5, 0), 1);
    // Removing slot 3 moves slots 4 and 5 down one place. The connectable 0 is then read at slot 3
    // and the multicast 0 at slot 4, and slot 4's connectable is the 1 that slot 5 had.
    TypeCount(L::kExchange, "2");
    EXPECT_EQ(Unit(3), mi);
    EXPECT_EQ(mi->GetExId(), 3);
    EXPECT_EQ(first->GetConnectable(3), 0);
    EXPECT_EQ(first->GetReceiveMulticast(4), 0);
    EXPECT_EQ(first->GetConnectable(4), 1);
    // A new unit is reachable from every other one, and reaches them.
    TypeCount(L::kIpStation, "1");
    // The new IP station goes behind the four remaining units, into slot 5.
    Exchange* added = Unit(5);
    ASSERT_STREQ(added->GetModelName(), kModelVR6700MS);
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(Unit(slot)->GetConnectable(5), 1) << slot;
        EXPECT_EQ(Unit(slot)->GetReceiveMulticast(5), 1) << slot;
        EXPECT_EQ(added->GetConnectable(slot), 1) << slot;
        EXPECT_EQ(added->GetReceiveMulticast(slot), 1) << slot;
    }
}

// One edit to a cell of unit 2 in column col, with the values the unit and its row must hold
// afterwards. On refusal these are the values set before the edit.
struct CellCase {
    const char* name;
    bool napt;  // the unit's WAN address differs from its LAN address first
    int col;
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* ip;       // the unit's LAN and WAN address afterwards
    const char* wan_ip;
    int web_port;
    int wan_web_port;
    const char* exname;
};

class SystemListCellTest : public SystemListTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SystemListCellTest, CellEditsGoThroughTheUnitsSetters) {
    const CellCase& c = GetParam();
    // Only unit 2 is edited. Its addresses, ports and name are set directly, so NAPT is on exactly
    // when the case asks for it.
    Open({kModelVR6200EX, kModelVR6200EX});
    Exchange* unit = Unit(2);
    ASSERT_EQ(unit->SetIpAddress(std::string("192.168.0.20")), 1);
    ASSERT_EQ(unit->SetWanIpAddress(std::string(c.napt ? "10.0.0.20" : "192.168.0.20")), 1);
    ASSERT_EQ(unit->SetWebPort(80), 1);
    ASSERT_EQ(unit->SetWanWebPort(c.napt ? 8000 : 80), 1);
    ASSERT_EQ(unit->SetExName("Lobby"), 1);
    // Checks that the setup produced the expected NAPT state before anything is typed.
    ASSERT_EQ(unit->IsNapt(), c.napt ? 1 : 0);
    page->show();
    // SetSystem is called again after show, so the rows are built from the values just set
    // directly on the unit.
    page->SetSystem(system.get());
    // The cell text is saved before typing so the test can check that a refused edit leaves the
    // cell as it was.
    const QString before = Cell(2, c.col);

    ASSERT_TRUE(test::TypeIntoCell(Grid(), 2, c.col, QString::fromLatin1(c.typed)));
    if (c.message) {
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_EQ(Cell(2, c.col), before);
    } else {
        EXPECT_TRUE(boxes.Texts().empty());
    }
    EXPECT_EQ(net::FormatIpv4(unit->GetIpAddress()), c.ip);
    EXPECT_EQ(net::FormatIpv4(unit->GetWanIpAddress()), c.wan_ip);
    EXPECT_EQ(unit->GetWebPort(), c.web_port);
    EXPECT_EQ(unit->GetWanWebPort(), c.wan_web_port);
    EXPECT_EQ(unit->GetExName(), c.exname);
    // No edit in these cases changes the NAPT state, not even a LAN address change that the WAN
    // address follows.
    EXPECT_EQ(unit->IsNapt(), c.napt ? 1 : 0);
    // The row shows what the unit holds.
    EXPECT_EQ(Cell(2, L::kColIpAddress), c.ip);
    EXPECT_EQ(Cell(2, L::kColWebPort), QString::number(c.web_port));
    EXPECT_EQ(Cell(2, L::kColName), c.exname);
    // Without NAPT the WAN address cell stays empty, even though the unit holds a WAN address.
    EXPECT_EQ(Cell(2, L::kColWanIpAddress), c.napt ? c.wan_ip : "");
}

// A name is trimmed before the 8-character check, so " Lobby" equals the current name, while
// "LongLongName" has 12 characters and is refused. Without NAPT a new LAN address or web port is
// copied to the WAN side; under NAPT the WAN values stay. Port text must be a whole number from 1
// to 65535.
INSTANTIATE_TEST_SUITE_P(
    Cells, SystemListCellTest,
    ::testing::Values(
        CellCase{"NameIsStrippedOfBlanks", false, L::kColName, "  Hall ", nullptr, "192.168.0.20",
                 "192.168.0.20", 80, 80, "Hall"},
        CellCase{"SameNameChangesNothing", false, L::kColName, " Lobby", nullptr, "192.168.0.20",
                 "192.168.0.20", 80, 80, "Lobby"},
        CellCase{"LongNameIsRefused", false, L::kColName, "LongLongName",
                 "Enter using up to 8 characters.", "192.168.0.20", "192.168.0.20", 80, 80,
                 "Lobby"},
        CellCase{"WanAddressFollowsWithoutNapt", false, L::kColIpAddress, "192.168.0.50", nullptr,
                 "192.168.0.50", "192.168.0.50", 80, 80, "Lobby"},
        CellCase{"WanAddressStaysUnderNapt", true, L::kColIpAddress, "192.168.0.50", nullptr,
                 "192.168.0.50", "10.0.0.20", 80, 8000, "Lobby"},
        // A refused address changes nothing: not the LAN address, not the
        // WAN address, and NAPT stays off.
        CellCase{"RefusedAddressChangesNothing", false, L::kColIpAddress, "192.168.0.255",
                 "Invalid IP address.", "192.168.0.20", "192.168.0.20", 80, 80, "Lobby"},
        CellCase{"RefusedAddressUnderNapt", true, L::kColIpAddress, "not.an.address",
                 "Invalid IP address.", "192.168.0.20", "10.0.0.20", 80, 8000, "Lobby"},
        CellCase{"WebPortWanFollowsWithoutNapt", false, L::kColWebPort, "8080", nullptr,
                 "192.168.0.20", "192.168.0.20", 8080, 8080, "Lobby"},
        CellCase{"WebPortWithAPointIsRefused", false, L::kColWebPort, "80.5",
                 "Enter number. (1-65535)", "192.168.0.20", "192.168.0.20", 80, 80, "Lobby"},
        CellCase{"WebPortWithAMinusIsRefused", false, L::kColWebPort, "-8",
                 "Enter number. (1-65535)", "192.168.0.20", "192.168.0.20", 80, 80, "Lobby"},
        CellCase{"WebPortOutOfRangeIsRefused", true, L::kColWebPort, "65536",
                 "Enter number. (1-65535)", "192.168.0.20", "10.0.0.20", 80, 8000, "Lobby"},
        CellCase{"WanAddressUnderNapt", true, L::kColWanIpAddress, "10.9.9.9", nullptr,
                 "192.168.0.20", "10.9.9.9", 80, 8000, "Lobby"},
        CellCase{"WanWebPortUnderNapt", true, L::kColWanWebPort, "9000", nullptr, "192.168.0.20",
                 "10.0.0.20", 80, 9000, "Lobby"},
        CellCase{"WanWebPortWithAPointIsRefused", true, L::kColWanWebPort, "9.0",
                 "Enter number. (1-65535)", "192.168.0.20", "10.0.0.20", 80, 8000, "Lobby"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemListTest, TypeAndNumberCellsAreNotEdited) {
    Open({kModelVR6200EX});
    page->show();
    // The type and number columns cannot be edited, so typing into them returns false and leaves
    // the unit's type and id as they were.
    EXPECT_FALSE(test::TypeIntoCell(Grid(), 1, L::kColType, "MI"));
    EXPECT_FALSE(test::TypeIntoCell(Grid(), 1, L::kColNumber, "7"));
    EXPECT_EQ(Cell(1, L::kColType), "EX");
    EXPECT_EQ(Unit(1)->GetExId(), 1);
}

TEST_F(SystemListTest, ModelChangeKeepsTheSettingsAndMovesTheCount) {
    Open({kModelVR6200EX, kModelVR6200EX});
    Exchange* old_unit = Unit(2);
    ASSERT_EQ(old_unit->SetIpAddress(std::string("192.168.0.77")), 1);
    ASSERT_EQ(old_unit->SetExName("Gate"), 1);
    // The unit's settings record is kept so the test can show that the model change reuses it
    // rather than starting a new one.
    ExchangeImpl* record = old_unit->GetImpl();
    page->show();
    page->SetSystem(system.get());

    Grid().EditCell(2, L::kColModel);
    // The editor is fetched at column 3 of row 2, which is where this test expects the model
    // column's combo box to be.
    auto* combo = qobject_cast<QComboBox*>(Grid().indexWidget(Grid().Model().IndexOf(2, 3)));
    ASSERT_NE(combo, nullptr);
    const int mi = combo->findText(QString::fromLatin1(kModelVR6200MI));
    ASSERT_GE(mi, 0);
    combo->setCurrentIndex(mi);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to play the user's
    // choice.
    emit combo->activated(mi);
    Settle();

    // The slot is read again because the unit object may have changed. It must still share the old
    // record, slot id and LAN address.
    Exchange* unit = Unit(2);
    EXPECT_STREQ(unit->GetModelName(), kModelVR6200MI);
    EXPECT_EQ(unit->GetImpl(), record);
    EXPECT_EQ(unit->GetExId(), 2);
    EXPECT_EQ(net::FormatIpv4(unit->GetIpAddress()), "192.168.0.77");
    // A unit of a model starts with that model's unit name.
    EXPECT_EQ(unit->GetExName(), "VR6200MI");
    EXPECT_EQ(Cell(2, L::kColName), "VR6200MI");
    EXPECT_EQ(page->RowUnit(2), unit);
    EXPECT_EQ(Cell(2, L::kColType), "MI");
    EXPECT_EQ(Cell(2, L::kColModel), QString::fromLatin1(kModelVR6200MI));
    // Changing an exchange into a multi-interface unit moves one from the exchange count to the MI
    // count, and the total stays 2.
    EXPECT_EQ(page->CountField(L::kExchange)->text(), "1");
    EXPECT_EQ(page->CountField(L::kMultiInterface)->text(), "1");
    EXPECT_EQ(page->TotalField()->text(), "2");
    // The new unit is observed: a change made elsewhere shows.
    ASSERT_EQ(unit->SetExName("Door"), 1);
    unit->NotifyObservers(kHintExName);
    EXPECT_EQ(Cell(2, L::kColName), "Door");
    EXPECT_TRUE(boxes.Texts().empty());

    // An unknown model or a unit of another row changes nothing.
    EXPECT_FALSE(page->ChangeModel(2, unit, "VR-9999"));
    EXPECT_FALSE(page->ChangeModel(1, unit, QString::fromLatin1(kModelVR6700MS)));
    EXPECT_EQ(Unit(2), unit);
}

// Changes made by other parts of the program while the page is open and
// observing: the page never touches a unit that is gone, and after the
// system's announcement its rows are the system's units again.
TEST_F(SystemListTest, FollowsUnitsReplacedOrRemovedElsewhere) {
    Open({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    Exchange* replaced = system->ChangeExchangeModel(2, kModelVR6200EX);  // old one destroyed
    ASSERT_NE(replaced, nullptr);
    // The page follows the replacement at once, without waiting for a rebuild, and observes the
    // new object.
    EXPECT_EQ(page->RowUnit(2), replaced);
    EXPECT_EQ(Cell(2, L::kColType), "EX");
    ASSERT_EQ(replaced->SetExName("New2"), 1);
    replaced->NotifyObservers(kHintExName);
    EXPECT_EQ(Cell(2, L::kColName), "New2");

    system->RemoveUnit(1);  // destroys the front object of slot 1, no announcement
    // Row 1's pointer is cleared at once, while row 2 keeps its unit until the scheduled rebuild
    // renumbers the rows.
    EXPECT_EQ(page->RowUnit(1), nullptr);
    EXPECT_EQ(page->RowUnit(2), replaced);
    Settle();  // the rebuild the page scheduled for itself
    ExpectRowsMatchSystem();
    // Afterwards the two remaining units fill rows 1 and 2.
    EXPECT_EQ(page->RowCount(), 2);
}

// The four ways a system is reloaded, in the order that ReloadName's table must follow.
enum class Reload { New, Open, Close, Destroy };

class SystemListReloadTest : public SystemListTest, public ::testing::WithParamInterface<Reload> {};

TEST_P(SystemListReloadTest, DropsEveryUnitWhenTheSystemIsReloaded) {
    Open({kModelVR6200EX, kModelVR6200EX, kModelVR6200MI});
    page->show();
    // A field holds unfinished text while the system goes.
    page->CountField(L::kExchange)->setText("9");
    page->CountField(L::kExchange)->setModified(true);
    system->NotifyDetaching();
    // Detaching clears every row's unit pointer.
    EXPECT_TRUE(page->Detached());
    for (int row = 1; row <= page->RowCount(); ++row) {
        EXPECT_EQ(page->RowUnit(row), nullptr);
    }
    switch (GetParam()) {
        // New and Close only call Load. Open also appends an IP station and an exchange behind
        // whatever Load leaves.
        case Reload::New:
        case Reload::Close:
            system->Load();
            break;
        case Reload::Open:
            system->Load();
            for (const char* model : {kModelVR6700MS, kModelVR6200EX}) {
                system->InsertUnit(system->GetUnitCount() + 1, model);
            }
            break;
        case Reload::Destroy:
            // Destroying the system leaves the page with no system, no unit rows and only the
            // header row.
            system.reset();
            Settle();
            EXPECT_EQ(page->CurrentSystem(), nullptr);
            EXPECT_EQ(page->RowCount(), 0);
            EXPECT_EQ(Grid().Rows(), 1);
            return;
    }
    Settle();  // nothing is rebuilt before the announcement
    system->NotifyRebuilt();
    Settle();
    EXPECT_FALSE(page->Detached());
    ExpectRowsMatchSystem();
    // Editing works on the new units.
    if (page->RowCount() > 0) {
        ASSERT_TRUE(test::TypeIntoCell(Grid(), 1, L::kColName, "Fresh"));
        EXPECT_EQ(Unit(1)->GetExName(), "Fresh");
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

// Maps each Reload value to a test name by its position in the enum, so the table must list the
// names in the enum's order.
std::string ReloadName(const ::testing::TestParamInfo<Reload>& info) {
    static const char* const kNames[] = {"New", "Open", "Close", "Destroy"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Reloads, SystemListReloadTest,
                         ::testing::Values(Reload::New, Reload::Open, Reload::Close,
                                           Reload::Destroy),
                         ReloadName);

// The document's own New, Open and Close, with the page open and observing.
TEST_F(SystemListTest, FollowsTheDocumentThroughOpenNewAndClose) {
    // The folder holds a saved three-unit plant, which the document opens in place of the page's
    // one-exchange system.
    vr6200::test::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::filesystem::path folder = dir.string();
    const std::filesystem::path plant = files::SystemFilePath("Plant", folder);
    {
        auto saved = test::MakeSystem({kModelVR6200EX, kModelVR6700MS, kModelVR6200MI});
        ASSERT_TRUE(files::SaveSystem(*saved, plant, {}).ok);
    }
    Open({kModelVR6200EX});
    // The document is built on the same system object the page shows, so the page sees what the
    // document loads into it.
    files::R6200Doc document(*system, folder);
    page->show();

    // After opening, the rows are the saved plant's exchange, IP station and MI, and edits reach
    // the loaded units.
    ASSERT_TRUE(document.OnOpenDocument(plant));
    Settle();
    ExpectRowsMatchSystem();
    EXPECT_EQ(page->RowCount(), 3);
    EXPECT_EQ(Cell(3, L::kColType), "MI");
    ASSERT_TRUE(test::TypeIntoCell(Grid(), 2, L::kColName, "Opened"));
    EXPECT_EQ(Unit(2)->GetExName(), "Opened");

    document.OnCloseDocument();  // the view goes; the page lets go of every unit
    EXPECT_TRUE(page->Detached());
    for (int row = 1; row <= page->RowCount(); ++row) {
        EXPECT_EQ(page->RowUnit(row), nullptr);
    }
    // A new document leaves the system with no units, so the page ends with no rows.
    ASSERT_TRUE(document.OnNewDocument());
    Settle();
    ExpectRowsMatchSystem();
    EXPECT_EQ(page->RowCount(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SystemListTest, RebuildsOncePerTurnHoweverOftenTheSystemAnnouncesItself) {
    Open({kModelVR6200EX});
    // The unit is inserted without an announcement, so the rows can change only through the
    // rebuild.
    system->InsertUnit(2, kModelVR6200MI);
    for (int i = 0; i < 5; ++i) {
        // Five announcements in one turn leave a rebuild pending, and it runs when Settle
        // processes events.
        system->NotifyRebuilt();
    }
    EXPECT_TRUE(page->RebuildPending());
    Settle();
    EXPECT_FALSE(page->RebuildPending());
    ExpectRowsMatchSystem();
}

TEST_F(SystemListTest, PageDiesBeforeTheSystemWithARebuildWaiting) {
    Open({kModelVR6200EX});
    system->NotifyRebuilt();
    // The page is destroyed while its rebuild is still scheduled, and Settle must then run without
    // reaching it.
    page.reset();
    Settle();
    system->NotifyRebuilt();
    system->ChangeExchangeModel(1, kModelVR6200MI);
    // No observer remains on the system, so the later announcements and the model change reached
    // no destroyed page.
    EXPECT_EQ(system->CountObservers(), 0);
}

TEST_F(SystemListTest, GeneralTabHandsTheSystemToItsPages) {
    system = test::MakeSystem({kModelVR6200EX, kModelVR6200MI});
    DlgSystemConfig general;
    // Attaching the general dialog hands the system to its Equipment Registration page, which
    // opens as the first of four tabs.
    general.SetSystem(system.get());
    ASSERT_EQ(general.Tabs()->count(), 4);
    const char* titles[] = {"Equipment Registration", "Station Table",
                            "Network Communication Registration", "Multicast Registration"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(general.Tabs()->tabText(i), titles[i]);
    }
    EXPECT_EQ(general.Tabs()->currentIndex(), 0);
    ASSERT_NE(general.SystemList(), nullptr);
    // The page's maximum of 80 units matches the limit named in the count messages.
    EXPECT_EQ(general.SystemList()->Maximum(), 80);
    EXPECT_EQ(general.SystemList()->RowCount(), 2);
    // A full reload through detach, load, insert and announce leaves one IP station, which the
    // list shows as its only row.
    system->NotifyDetaching();
    system->Load();
    system->InsertUnit(1, kModelVR6700MS);
    system->NotifyRebuilt();
    Settle();
    EXPECT_EQ(general.SystemList()->RowCount(), 1);
    EXPECT_EQ(general.SystemList()->Grid()->Text(1, L::kColType), "IP");
}

}  // namespace
}  // namespace vr6200::pages
