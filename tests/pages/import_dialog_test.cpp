// Import from scan result: the rules of applying one imported row to a unit,
// and the dialog against simulated units answering on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/gui_test.h"
#include "app/qt_reactor.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_scan_progress.h"
#include "dialogs/grid_widget.h"
#include "dialogs/message_box.h"
#include "model/model_names.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "pages/import_dialog.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"

namespace vr6200::pages {
namespace {

using namespace std::chrono_literals;
using app::MsgIcon;
using app::QtReactor;
using app::RecordingMessageBoxes;
using app::ScopedMessageBoxes;

constexpr net::Ipv4Address kLoopback = net::Ipv4Address::FromOctets(127, 0, 0, 1);
constexpr net::Ipv4Address kLoopbackBroadcast = net::Ipv4Address::FromOctets(127, 255, 255, 255);

// Callers pass only well-formed literals; the parse result is dereferenced without a check.
net::Ipv4Address Ip(const char* text) {
    return *net::ParseIpv4(text);
}

// What the import may touch on a unit.
struct UnitState {
    // A snapshot of every value an import may change, taken through the unit's getters so that two
    // snapshots can be compared whole.
    std::string model, name;
    net::Ipv4Address ip, mask, gateway, wan_ip;
    int web_port = 0, wan_web_port = 0, napt = 0, network_id = 0;

    // The braces fill the fields in declaration order: model, name, ip, mask, gateway, wan_ip,
    // web_port, wan_web_port, napt, network_id. IsNapt lands in the int field napt.
    static UnitState Of(const Exchange& unit) {
        return {unit.GetModelName(),  unit.GetExName(),     unit.GetIpAddress(),
                unit.GetSubnetMask(), unit.GetGateway(),    unit.GetWanIpAddress(),
                unit.GetWebPort(),    unit.GetWanWebPort(), unit.IsNapt(),
                unit.GetNetworkId()};
    }
    // The defaulted comparison checks all ten fields, so a single differing value makes two
    // snapshots unequal.
    bool operator==(const UnitState&) const = default;
};

// gtest finds this by argument-dependent lookup to print a UnitState in failure messages;
// network_id is not printed.
void PrintTo(const UnitState& s, std::ostream* out) {
    *out << s.model << " " << s.name << " " << net::FormatIpv4(s.ip) << "/"
         << net::FormatIpv4(s.mask) << " gw " << net::FormatIpv4(s.gateway) << " port "
         << s.web_port << " wan " << net::FormatIpv4(s.wan_ip) << ":" << s.wan_web_port << " napt "
         << s.napt;
}

// Records the hints a model object sends.
class HintLog : public Observer {
  public:
    // Hints are appended in arrival order, so seen.back() is the most recent notification.
    void Update(Observable* source, Hint hint) override { seen.emplace_back(source, hint); }
    std::vector<std::pair<Observable*, Hint>> seen;
};

// The model change the equipment page makes, without the page.
UnitModelChanger SystemChanger(System& system) {
    // The lambda captures the system by reference, so the system must outlive the changer. The
    // model change goes through the system by unit id, which puts a new Exchange object in the
    // slot.
    return [&system](Exchange* unit, const std::string& model) {
        system.ChangeExchangeModel(unit->GetExId(), model);
    };
}

// --- applying one row -------------------------------------------------------------------

class ApplyImportTest : public ::testing::Test {
  protected:
    // Two units of the same model fill slots 1 and 2; no unit is inserted in slot 5.
    ApplyImportTest() {
        system_.Load();
        system_.InsertUnit(1, kModelVR6200EX);
        system_.InsertUnit(2, kModelVR6200EX);
    }
    // The slot is looked up again on every call, so after a model change this returns the
    // replacing object rather than a stale one.
    Exchange& Unit(int slot) { return *system_.GetExchange(slot); }

    VR6200System system_;
};

TEST_F(ApplyImportTest, ModelComesBeforeTheNameAndAnUnchangedModelKeepsTheUnit) {
    // This pointer is only compared against later, never dereferenced.
    Exchange* before = &Unit(2);
    ApplyImportedUnit(system_, 2, {"LOBBY", "VR-6200MI", "192.168.1.20", "255.255.255.0", "", "80"},
                      SystemChanger(system_));
    EXPECT_STREQ(Unit(2).GetModelName(), kModelVR6200MI);
    EXPECT_EQ(Unit(2).GetExName(), "LOBBY") << "a new model's default name must not win";
    EXPECT_NE(&Unit(2), before);

    Exchange* same = &Unit(1);
    ApplyImportedUnit(system_, 1, {"HALL", "VR-6200EX", "192.168.1.21", "255.255.255.0", "", "80"},
                      SystemChanger(system_));
    EXPECT_EQ(&Unit(1), same);
    EXPECT_EQ(Unit(1).GetExName(), "HALL");

    // A unit that the page does not change keeps its model, but takes the rest.
    ApplyImportedUnit(system_, 1, {"GATE", "VR-6700MS", "192.168.1.22", "255.255.255.0", "", "80"},
                      [](Exchange*, const std::string&) {});
    EXPECT_STREQ(Unit(1).GetModelName(), kModelVR6200EX);
    EXPECT_EQ(Unit(1).GetExName(), "GATE");
}

// The address and mask go in as a pair, whichever of them the old values
// would refuse first.
TEST_F(ApplyImportTest, AddressAndMaskAreTakenAsAPair) {
    // Each case sets the old address and mask, applies an imported row, and then checks what the
    // unit holds.
    struct Case {
        const char* old_ip;
        const char* old_mask;
        const char* ip;
        const char* mask;
        const char* gateway;
        const char* want_ip;
        const char* want_mask;
        const char* want_gateway;
    };
    const Case cases[] = {
        // The new address is a network address under the old, longer mask.
        {"192.168.1.1", "255.255.255.0", "10.0.1.0", "255.255.0.0", "10.0.0.1", "10.0.1.0",
         "255.255.0.0", "10.0.0.1"},
        // The old address is a broadcast address under the new, longer mask.
        {"10.0.0.255", "255.255.0.0", "10.0.1.5", "255.255.255.0", "10.0.1.1", "10.0.1.5",
         "255.255.255.0", "10.0.1.1"},
        // Plain change within the same mask.
        {"192.168.1.1", "255.255.255.0", "192.168.1.77", "255.255.255.0", "0.0.0.0", "192.168.1.77",
         "255.255.255.0", "0.0.0.0"},
        // A pair that does not fit: each value is judged on its own.
        {"192.168.1.1", "255.255.255.0", "192.168.1.255", "255.255.255.0", "192.168.1.254",
         "192.168.1.1", "255.255.255.0", "192.168.1.254"},
        // Unreadable values change nothing.
        {"192.168.1.1", "255.255.255.0", "192.168.1", "255.255.0.255", "x", "192.168.1.1",
         "255.255.255.0", "0.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + "/" + c.mask);
        Exchange& unit = Unit(1);
        ASSERT_EQ(unit.SetGateway(net::Ipv4Address{}), 1);
        ASSERT_EQ(unit.SetSubnetMask(Ip("255.0.0.0")), 1);
        ASSERT_EQ(unit.SetIpAddress(Ip(c.old_ip)), 1);
        ASSERT_EQ(unit.SetSubnetMask(Ip(c.old_mask)), 1);
        // The gateway is judged after the address and mask pair, so it is checked against the
        // values just taken.
        ApplyImportedUnit(system_, 1, {"U1", "VR-6200EX", c.ip, c.mask, c.gateway, "80"},
                          SystemChanger(system_));
        EXPECT_EQ(net::FormatIpv4(unit.GetIpAddress()), c.want_ip);
        EXPECT_EQ(net::FormatIpv4(unit.GetSubnetMask()), c.want_mask);
        EXPECT_EQ(net::FormatIpv4(unit.GetGateway()), c.want_gateway);
    }
}

TEST_F(ApplyImportTest, TheWanSideFollowsOnlyWhereItFollowedBefore) {
    // Unit 1 without address translation: WAN equals LAN.
    ASSERT_EQ(Unit(1).IsNapt(), 0);
    ApplyImportedUnit(system_, 1,
                      {"U1", "VR-6200EX", "192.168.1.50", "255.255.255.0", "0.0.0.0", "8080"},
                      SystemChanger(system_));
    EXPECT_EQ(net::FormatIpv4(Unit(1).GetWanIpAddress()), "192.168.1.50");
    EXPECT_EQ(Unit(1).GetWanWebPort(), 8080);
    EXPECT_EQ(Unit(1).IsNapt(), 0);

    // Unit 2 behind address translation keeps its WAN setup.
    ASSERT_EQ(Unit(2).SetWanIpAddress(Ip("203.0.113.9")), 1);
    ASSERT_EQ(Unit(2).SetWanWebPort(10080), 1);
    ASSERT_EQ(Unit(2).SetNetworkId(2), 1);
    ASSERT_EQ(Unit(2).IsNapt(), 1);
    ApplyImportedUnit(system_, 2,
                      {"U2", "VR-6200EX", "192.168.1.51", "255.255.255.0", "0.0.0.0", "81"},
                      SystemChanger(system_));
    EXPECT_EQ(net::FormatIpv4(Unit(2).GetIpAddress()), "192.168.1.51");
    EXPECT_EQ(Unit(2).GetWebPort(), 81);
    EXPECT_EQ(net::FormatIpv4(Unit(2).GetWanIpAddress()), "203.0.113.9");
    EXPECT_EQ(Unit(2).GetWanWebPort(), 10080);
    EXPECT_EQ(Unit(2).GetNetworkId(), 2);
    EXPECT_EQ(Unit(2).IsNapt(), 1);
}

// Each field is judged on its own, so refused fields are skipped without stopping the others.
TEST_F(ApplyImportTest, RefusedValuesAreDroppedAndTheRestIsTaken) {
    const UnitState before = UnitState::Of(Unit(1));
    // Name too long, address outside any host range, port out of range.
    ApplyImportedUnit(
        system_, 1,
        {"TOOLONGNAME", "VR-6200EX", "127.0.0.5", "255.255.255.0", "192.168.1.9", "70000"},
        SystemChanger(system_));
    UnitState want = before;
    want.gateway = Ip("192.168.1.9");
    EXPECT_EQ(UnitState::Of(Unit(1)), want) << "only the gateway fitted";

    // A slot without a unit is left alone.
    const UnitState empty = UnitState::Of(*system_.GetExchange(5));
    ApplyImportedUnit(system_, 5, {"X", "VR-6200EX", "192.168.1.60", "255.255.255.0", "", "80"},
                      SystemChanger(system_));
    EXPECT_EQ(UnitState::Of(*system_.GetExchange(5)), empty);
}

TEST_F(ApplyImportTest, TheUnitTellsItsNewName) {
    HintLog log;
    // The observer is removed again before the stack-allocated log goes out of scope.
    Unit(1).AddObserver(&log);
    ApplyImportedUnit(system_, 1, {"NEW", "VR-6200EX", "192.168.1.1", "255.255.255.0", "", "80"},
                      SystemChanger(system_));
    Unit(1).DeleteObserver(&log);
    ASSERT_FALSE(log.seen.empty());
    // The name hint comes last, so observers see the name after all the other values are set.
    EXPECT_EQ(log.seen.back().second, static_cast<Hint>(kHintExName));
}

TEST(ImportTexts, TypeAndSortKey) {
    // Going by this table, names of the 67xx models map to "IP", case-insensitively, and an
    // unknown model or an empty string comes back as it was given.
    const std::pair<const char*, const char*> types[] = {
        {"VR-6700MS", "IP"}, {"vr-6760DS", "IP"}, {"VR-6200MI", "MI"},
        {"VR-6200EX", "EX"}, {"X", "X"},          {"", ""},
    };
    for (const auto& [model, type] : types) {
        EXPECT_EQ(ImportTypeText(model), type) << model;
    }
    // 192.168.1.4 before 192.168.0.5 before 10.0.0.6.
    using net::Ipv4Address;
    EXPECT_LT(ImportSortKey(Ipv4Address::FromOctets(192, 168, 1, 4)),
              ImportSortKey(Ipv4Address::FromOctets(192, 168, 0, 5)));
    EXPECT_LT(ImportSortKey(Ipv4Address::FromOctets(192, 168, 0, 5)),
              ImportSortKey(Ipv4Address::FromOctets(10, 0, 0, 6)));
    EXPECT_EQ(ImportSortKey(Ipv4Address::FromOctets(1, 2, 3, 4)), 0x04030201u);
}

// --- the dialog against simulated units -------------------------------------------------

sim::SimUnit Found(int index, const char* type, net::Ipv4Address address, const char* name) {
    // The generated unit supplies the fields not overridden here, such as mask, gateway and web
    // port; the test sets only type, address and name.
    sim::SimUnit unit = sim::MakeGeneratedUnit(index);
    unit.type = type;
    unit.ip_address = address;
    unit.name = name;
    return unit;
}

class ImportDialogTest : public ::testing::Test {
  protected:
    // ClearChanged runs before the observer is added, so HasChanged starts false and the log holds
    // only notifications caused by the test.
    ImportDialogTest() {
        system_.Load();
        system_.InsertUnit(1, kModelVR6200EX);
        system_.InsertUnit(2, kModelVR6200EX);
        system_.InsertUnit(3, kModelVR6200MI);
        system_.GetExchange(1)->SetExName("EX-A");
        system_.GetExchange(2)->SetExName("EX-B");
        system_.GetExchange(3)->SetExName("MI-C");
        system_.ClearChanged();
        system_.AddObserver(&system_log_);
    }
    // system_log_ is declared after system_ and so is destroyed first; removing it here keeps the
    // system from holding a dangling observer.
    ~ImportDialogTest() override { system_.DeleteObserver(&system_log_); }

    // The table is filled before the responder opens. Port 0 lets the system choose a free port,
    // which Port() then reports to the dialog's setup. The dialog is built last, against that
    // setup.
    void Start(const std::vector<sim::SimUnit>& units) {
        for (const sim::SimUnit& unit : units) {
            table_.Add(unit);
        }
        sim::UdpResponderOptions options;
        options.listen_address = kLoopbackBroadcast;
        options.port = 0;
        responder_ = std::make_unique<sim::UdpResponder>(reactor_, table_, options);
        std::string error;
        ASSERT_TRUE(responder_->Open(error)) << error;

        setup_.network.destination = kLoopbackBroadcast;
        setup_.network.port = responder_->Port();
        setup_.network.bind_address = kLoopback;
        setup_.network.loopback_only = true;
        // The request time bounds each search, well inside the 3000 ms that Search waits.
        setup_.timings.request = 400ms;
        setup_.local_address = kLoopback;
        dialog_ = std::make_unique<DlgImport>(system_, SystemChanger(system_), reactor_, setup_);
    }

    void Search() {
        dialog_->ScanButton()->click();
        // The dialog drops its progress window when a search ends, so a null Progress() marks the
        // end.
        ASSERT_TRUE(test::ProcessUntil([&] { return dialog_->Progress() == nullptr; }, 3000))
            << "search did not end";
    }

    GridWidget& Upper() { return *dialog_->UpperList(); }
    GridWidget& Lower() { return *dialog_->LowerList(); }
    // Row 0 of each grid holds the column headers.
    QStringList Row(GridWidget& grid, int row) {
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col) {
            cells << grid.Text(row, col);
        }
        return cells;
    }
    // Selects a row of each list (0 = none) and presses "import".
    void Import(int upper, int lower) {
        Upper().SetSelectedRows(upper > 0 ? upper : -1, upper > 0 ? upper : -1);
        Lower().SetSelectedRows(lower > 0 ? lower : -1, lower > 0 ? lower : -1);
        dialog_->ImportButton()->click();
    }
    // Slots 1 through GetUnitCount(), in order, so two calls can be compared element by element.
    std::vector<UnitState> States() {
        std::vector<UnitState> states;
        for (int slot = 1; slot <= system_.GetUnitCount(); ++slot) {
            states.push_back(UnitState::Of(*system_.GetExchange(slot)));
        }
        return states;
    }

    // Members are destroyed in reverse order. The dialog goes first, before the reactor, responder
    // and system it uses, and the application guard goes last, after every widget.
    test::GuiAppGuard app_;
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes box_guard_{boxes_};
    VR6200System system_;
    HintLog system_log_;
    QtReactor reactor_;
    sim::SimUnitTable table_;
    std::unique_ptr<sim::UdpResponder> responder_;
    ImportScanSetup setup_;
    std::unique_ptr<DlgImport> dialog_;
};

TEST_F(ImportDialogTest, OpeningListsTheUnitsAndSearchSortsFoundUnitsByLastOctetFirst) {
    Start(
        {Found(0, "VR-6700MS", net::Ipv4Address::FromOctets(192, 168, 0, 5), "DOOR1"),
         Found(1, "VR-6200MI", net::Ipv4Address::FromOctets(192, 168, 1, 4), "MI1"),
         Found(2, "XX-1000", net::Ipv4Address::FromOctets(192, 168, 1, 1), "ODD"),  // unknown type
         Found(3, "VR-6200EX", net::Ipv4Address::FromOctets(10, 0, 0, 6), "EX9")});
    // Four upper rows are the header plus the three units. The mask and gateway cells hold values
    // even though their columns are hidden.
    EXPECT_EQ(dialog_->windowTitle(), "Import from scan result");
    ASSERT_EQ(Upper().Rows(), 4);
    EXPECT_EQ(Row(Upper(), 0), QStringList({"Type", "Equipment No.", "Equipment name", "Model",
                                            "IP Address", "", "", "Web Port"}));
    EXPECT_EQ(Row(Upper(), 3), QStringList({"MI", "3", "MI-C", "VR-6200MI", "192.168.1.1",
                                            "255.255.255.0", "0.0.0.0", "80"}));
    EXPECT_TRUE(Upper().IsColHidden(DlgImport::kUpMask));
    EXPECT_TRUE(Upper().IsColHidden(DlgImport::kUpGateway));
    EXPECT_TRUE(Lower().IsColHidden(DlgImport::kLoSortKey));
    EXPECT_EQ(Row(Lower(), 0), QStringList({"Equipment name", "Model", "IP Address", "Subnet mask",
                                            "Default gateway", "Web Port", "IP Address"}));
    EXPECT_EQ(Lower().Rows(), 1);

    dialog_->ScanButton()->click();
    DlgScanProgress* progress = dialog_->Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "Scan Status - VR-6200 Software");
    EXPECT_EQ(progress->Text(), "Scanning unit now.");
    ASSERT_TRUE(test::ProcessUntil([&] { return dialog_->Progress() == nullptr; }, 3000));

    // Four rows are the header plus the three known types.
    ASSERT_EQ(Lower().Rows(), 4) << "the unknown type is left out";
    // The rows are sorted by ImportSortKey: last octets 4, 5 and 6.
    EXPECT_EQ(Lower().Text(1, DlgImport::kLoIp), "192.168.1.4");
    EXPECT_EQ(Lower().Text(2, DlgImport::kLoIp), "192.168.0.5");
    EXPECT_EQ(Lower().Text(3, DlgImport::kLoIp), "10.0.0.6");
    EXPECT_EQ(Row(Lower(), 2), QStringList({"DOOR1", "VR-6700MS", "192.168.0.5", "255.255.255.0",
                                            "192.168.0.1", "80", "83929280"}));
    EXPECT_TRUE(boxes_.Shown().empty()) << "the search ends without a message";

    // A second search replaces the lower list and keeps the upper one.
    Import(1, 1);
    Search();
    EXPECT_EQ(Lower().Rows(), 4);
    EXPECT_EQ(Upper().Text(1, DlgImport::kUpName), "MI1");
    EXPECT_EQ(dialog_->PendingRows(), std::vector<int>({1}));
}

TEST_F(ImportDialogTest, ARefusedSearchSaysWhyAndFindsNothing) {
    Start({Found(0, "VR-6200EX", net::Ipv4Address::FromOctets(192, 168, 0, 5), "EX1")});
    // The loopback guard refuses the real broadcast address before anything
    // is sent; the search still ends on time.
    ImportScanSetup setup;
    setup.network.loopback_only = true;
    setup.timings.request = 100ms;
    setup.local_address = kLoopback;
    // This replaces the dialog built by Start, without the destination and port that pointed at
    // the responder.
    dialog_ = std::make_unique<DlgImport>(system_, SystemChanger(system_), reactor_, setup);
    Search();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_TRUE(boxes_.Shown()[0].text.startsWith("The search could not be sent: refused"));
    EXPECT_EQ(Lower().Rows(), 1);
    // The responder counting no requests shows that the refusal happened before sending.
    EXPECT_EQ(responder_->GetCounters().requests, 0);
}

TEST_F(ImportDialogTest, ImportNeedsARowInEachList) {
    Start({Found(0, "VR-6200EX", net::Ipv4Address::FromOctets(192, 168, 0, 5), "EX1")});
    Search();
    const std::vector<std::pair<int, int>> selections = {{0, 0}, {1, 0}, {0, 1}};
    // Each selection lacks a row on one side, so each warns once and records nothing.
    for (const auto& [upper, lower] : selections) {
        boxes_.Clear();
        Import(upper, lower);
        ASSERT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(boxes_.Shown()[0].text, "Equipment not yet selected.");
        EXPECT_EQ(boxes_.Shown()[0].caption, "VR-6200 Software");
        EXPECT_EQ(boxes_.Shown()[0].icon, MsgIcon::Warning);
    }
    EXPECT_TRUE(dialog_->PendingRows().empty());
    EXPECT_EQ(Upper().Text(1, DlgImport::kUpName), "EX-A");
}

TEST_F(ImportDialogTest, ImportTwoRowsThenOkPutsTheFoundValuesAndModelsIntoTheSystem) {
    Start({Found(0, "VR-6700MS", net::Ipv4Address::FromOctets(192, 168, 1, 5), "DOOR1"),
           Found(1, "VR-6200MI", net::Ipv4Address::FromOctets(192, 168, 1, 6), "MI1"),
           Found(2, "VR-6200EX", net::Ipv4Address::FromOctets(192, 168, 1, 7), "EX7")});
    Search();
    ASSERT_EQ(Lower().Rows(), 4);
    // The lower list is sorted by last octet: DOOR1 (.5) is row 1, MI1 (.6) is row 2, EX7 (.7) is
    // row 3. Upper row 3 is slot 3.
    Import(1, 2);  // MI1 onto the exchange in slot 1
    Import(3, 1);  // DOOR1 onto the multi-interface unit in slot 3
    EXPECT_EQ(Row(Upper(), 1), QStringList({"MI", "1", "MI1", "VR-6200MI", "192.168.1.6",
                                            "255.255.255.0", "192.168.0.1", "80"}));
    EXPECT_EQ(Row(Upper(), 3), QStringList({"IP", "3", "DOOR1", "VR-6700MS", "192.168.1.5",
                                            "255.255.255.0", "192.168.0.1", "80"}));
    // Imports change only the upper list's cells until OK is pressed.
    EXPECT_TRUE(system_log_.seen.empty()) << "nothing reaches the system before OK";

    // OK applies the pending rows and then notifies with the system itself as the hint.
    dialog_->OkButton()->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog_->PendingRows().empty());
    const Exchange& one = *system_.GetExchange(1);
    EXPECT_STREQ(one.GetModelName(), kModelVR6200MI);
    EXPECT_EQ(one.GetExName(), "MI1");
    EXPECT_EQ(net::FormatIpv4(one.GetIpAddress()), "192.168.1.6");
    EXPECT_EQ(net::FormatIpv4(one.GetWanIpAddress()), "192.168.1.6");
    EXPECT_EQ(net::FormatIpv4(one.GetGateway()), "192.168.0.1");
    // The unit keeps its id across the model change.
    EXPECT_EQ(one.GetExId(), 1);
    const Exchange& three = *system_.GetExchange(3);
    EXPECT_STREQ(three.GetModelName(), kModelVR6700MS);
    EXPECT_EQ(three.GetExName(), "DOOR1");
    EXPECT_EQ(net::FormatIpv4(three.GetIpAddress()), "192.168.1.5");
    // After the model change, the first station of the unit carries the imported name.
    EXPECT_EQ(three.GetStation(1)->GetStaName(), "DOOR1");
    EXPECT_EQ(system_.GetExchange(2)->GetExName(), "EX-B");
    ASSERT_FALSE(system_log_.seen.empty());
    EXPECT_EQ(system_log_.seen.back().second, static_cast<Hint>(&system_));
}

TEST_F(ImportDialogTest, TheLastImportOntoARowWinsAndOkWithoutImportsOnlyNotifies) {
    Start({Found(0, "VR-6200EX", net::Ipv4Address::FromOctets(192, 168, 1, 5), "FIRST"),
           Found(1, "VR-6200EX", net::Ipv4Address::FromOctets(192, 168, 1, 6),
                 "S\xC9"
                 "COND")});
    Search();
    Import(2, 1);
    Import(2, 2);
    // Both imports stay pending and are applied in order, so the later one overwrites the earlier.
    EXPECT_EQ(dialog_->PendingRows(), std::vector<int>({2, 2}));
    dialog_->OkButton()->click();
    EXPECT_EQ(system_.GetExchange(2)->GetExName(),
              "S\xC9"
              "COND")
        << "the name's bytes as sent";
    EXPECT_EQ(net::FormatIpv4(system_.GetExchange(2)->GetIpAddress()), "192.168.1.6");

    system_log_.seen.clear();
    const std::vector<UnitState> before = States();
    // The setup holds destination, port, bind address and loopback_only, then default timings,
    // then the local address. OK with nothing pending changes no unit and sends exactly one
    // notification.
    DlgImport again(
        system_, SystemChanger(system_), reactor_,
        ImportScanSetup{{kLoopbackBroadcast, responder_->Port(), kLoopback, true}, {}, kLoopback});
    again.OkButton()->click();
    EXPECT_EQ(States(), before);
    ASSERT_EQ(system_log_.seen.size(), 1u);
    EXPECT_EQ(system_log_.seen[0].second, static_cast<Hint>(&system_));
}

TEST_F(ImportDialogTest, CancelChangesNothing) {
    Start({Found(0, "VR-6700MS", net::Ipv4Address::FromOctets(192, 168, 1, 5), "DOOR1"),
           Found(1, "VR-6200MI", net::Ipv4Address::FromOctets(192, 168, 1, 6), "MI1")});
    const std::vector<UnitState> before = States();
    std::vector<Exchange*> units;
    for (int slot = 1; slot <= 3; ++slot) {
        units.push_back(system_.GetExchange(slot));
    }
    Search();
    Import(1, 1);
    Import(2, 2);
    // Cancel discards the pending rows. The units remain the same objects with the same values,
    // HasChanged stays false, and the observer is never called.
    dialog_->CancelButton()->click();
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(States(), before);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(system_.GetExchange(slot), units[slot - 1]);
    }
    EXPECT_FALSE(system_.HasChanged());
    EXPECT_TRUE(system_log_.seen.empty());
}

// The way the program opens the dialog: the equipment page's button, the
// dialog on a reactor of its own, models changed through the page.
TEST_F(ImportDialogTest, TheEquipmentPageOpensItAndItsRowsFollowTheImport) {
    Start({Found(0, "VR-6760DS", net::Ipv4Address::FromOctets(192, 168, 1, 5), "GATE"),
           Found(1, "VR-6200EX", net::Ipv4Address::FromOctets(192, 168, 1, 6), "EX6")});
    DlgSystemList page;
    page.SetSystem(&system_);
    // Slot 3 starts as the one multi-interface unit.
    ASSERT_EQ(page.Count(DlgSystemList::kMultiInterface), 1);
    // Each dialog the page opens gets a reactor of its own. The factory is reset after the click
    // so that this setup_ does not leak into other tests.
    DlgSystemList::SetImportDialogFactory(
        MakeImportDialogFactory(setup_, [] { return std::make_unique<QtReactor>(); }));
    app::ScriptedDialogs dialogs;
    app::ScopedDialogRunner runner(dialogs);
    // The scripted runner calls this in place of running the dialog. It drives the dialog to OK
    // and returns its result.
    dialogs.Then([](QDialog& dialog) {
        auto& import = dynamic_cast<DlgImport&>(dialog);
        EXPECT_EQ(import.parent(), dialog.parentWidget());
        import.ScanButton()->click();
        EXPECT_TRUE(test::ProcessUntil([&] { return import.Progress() == nullptr; }, 3000));
        // Three rows are the header plus the two found units.
        EXPECT_EQ(import.LowerList()->Rows(), 3);
        import.UpperList()->SetSelectedRows(3, 3);  // the multi-interface unit
        import.LowerList()->SetSelectedRows(1, 1);  // GATE, 192.168.1.5
        import.ImportButton()->click();
        import.OkButton()->click();
        return dialog.result();
    });
    page.ImportButton()->click();
    DlgSystemList::SetImportDialogFactory({});
    EXPECT_EQ(dialogs.Runs(), 1);

    const Exchange& three = *system_.GetExchange(3);
    EXPECT_STREQ(three.GetModelName(), kModelVR6760DS);
    EXPECT_EQ(three.GetExName(), "GATE");
    EXPECT_EQ(net::FormatIpv4(three.GetIpAddress()), "192.168.1.5");
    // The page rebuilds its rows later rather than at once, so the checks wait until no rebuild is
    // pending.
    test::ProcessUntil([&] { return !page.RebuildPending(); });
    // The model change moves slot 3 out of the multi-interface count and into the IP station
    // count. The page's row points at the new unit object.
    EXPECT_EQ(page.Count(DlgSystemList::kMultiInterface), 0);
    EXPECT_EQ(page.Count(DlgSystemList::kIpStation), 1);
    EXPECT_EQ(page.RowUnit(3), &three);
    EXPECT_EQ(page.Grid()->Text(3, DlgSystemList::kColType), "IP");
    EXPECT_EQ(page.Grid()->Text(3, DlgSystemList::kColName), "GATE");
    EXPECT_EQ(page.Grid()->Text(3, DlgSystemList::kColModel), "VR-6760DS");
    EXPECT_EQ(page.Grid()->Text(3, DlgSystemList::kColIpAddress), "192.168.1.5");
}

}  // namespace
}  // namespace vr6200::pages
