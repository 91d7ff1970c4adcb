// The unit scanning tool against simulated units on loopback: the list, the
// commands' availability, the rules' messages as the user sees them, the
// setting dialogs, the configuration flow and the saved result.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt_reactor.h"
#include "app/r6200_app.h"
#include "app/scan_view.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/dlg_scan_progress.h"
#include "dialogs/dlg_scan_settings.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "files/system_file.h"
#include "gui_test.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"
#include "support/temp_folder.h"

namespace vr6200::app {
namespace {

using namespace std::chrono_literals;
using scan::ScanColumn;

// Search requests go to kLoopbackBroadcast, where the responder listens, so the simulated units
// answer without any packet leaving the host; kLoopback is the view's own local address and bind
// address.
constexpr net::Ipv4Address kLoopback = net::Ipv4Address::FromOctets(127, 0, 0, 1);
constexpr net::Ipv4Address kLoopbackBroadcast = net::Ipv4Address::FromOctets(127, 255, 255, 255);

sim::SimUnit Unit(int index, const std::string& type = "VR-6200EX") {
    sim::SimUnit unit = sim::MakeGeneratedUnit(index);
    unit.type = type;
    return unit;
}

// Grid columns are the ScanColumn values as they stand; only rows are shifted, because grid row 0
// is the header (see Cell and ListedRows).
int Col(ScanColumn column) {
    return static_cast<int>(column);
}

class ScanViewTest : public ::testing::Test {
  protected:
    // Start's save callback and several tests write system files into this folder, so an empty
    // path would make those writes land somewhere unintended.
    ScanViewTest() { EXPECT_FALSE(folder_.path().empty()); }

    // Simulated units answering on loopback broadcast at a port the system
    // picks, and the view reaching them only there.
    void Start(const std::vector<sim::SimUnit>& units, sim::UdpResponderOptions options = {}) {
        // Units are registered before the responder is built, so it can answer the very first
        // search.
        for (const sim::SimUnit& unit : units) {
            table_.Add(unit);
        }
        options.listen_address = kLoopbackBroadcast;
        // Port 0 lets the system choose a free port; Port() reads it back only after Open
        // succeeds, which the command line below needs.
        options.port = 0;
        responder_ = std::make_unique<sim::UdpResponder>(sim_reactor_, table_, options);
        std::string error;
        ASSERT_TRUE(responder_->Open(error)) << error;

        // The endpoints come the way the program gets them: from its command line.
        const ParsedOptions parsed = ParseAppOptions(
            {"--broadcast", "127.255.255.255", "--udp-port", std::to_string(responder_->Port()),
             "--bind", "127.0.0.1", "--loopback-only"});
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ScanViewSetup setup;
        setup.network = ScanNetworkFromOptions(parsed.options);
        // The short timings keep a whole search, or a configuration with its follow-up search,
        // within the 3000 to 4000 ms the tests wait. rescan_delay is the pause before the search
        // that ends a configuration.
        setup.timings.request = 400ms;
        setup.timings.write = 300ms;
        setup.timings.reset = 300ms;
        setup.timings.rescan_delay = 60ms;
        setup.local_address = kLoopback;
        // The system name decides where the save callback writes, SystemFilePath("Plant",
        // Folder()); the range test reloads the system from that same path.
        system_.SetSystemName("Plant");
        // Every call increments saves_, and the callback returns the file save's ok flag, so
        // storing a range succeeds only when the write did.
        auto link = std::make_unique<SystemScanLink>(system_, [this](QWidget*) {
            ++saves_;
            return files::SaveSystem(system_, files::SystemFilePath("Plant", Folder())).ok;
        });
        view_ = std::make_unique<ScanView>(setup, std::move(link));
    }

    std::filesystem::path Folder() const { return folder_.string(); }

    // Idle needs both conditions: the progress window closed and the controller back in kIdle.
    // Tests wait on this pair rather than on either one alone.
    bool Idle() const {
        return view_->Progress() == nullptr &&
               view_->Controller().GetState() == scan::NetworkSettingController::State::kIdle;
    }

    // The ASSERT only leaves this helper, so a search that never ends shows up as this message
    // followed by whatever fails next in the caller.
    void Search() {
        view_->ScanButton()->click();
        ASSERT_TRUE(test::ProcessUntil([&] { return Idle(); }, 3000)) << "search did not end";
    }

    // The header row is not counted, so an empty list gives 0 and three listed units give 3.
    int ListedRows() const { return view_->List()->Rows() - 1; }
    QString Cell(int row, ScanColumn column) const {
        return view_->List()->Text(row + 1, Col(column));
    }
    QModelIndex Index(int row, ScanColumn column) const {
        return view_->List()->Model().IndexOf(row + 1, Col(column));
    }
    // What a click on the check box or a finished edit does.
    bool Tick(int row, bool ticked = true) {
        return view_->List()->Model().setData(Index(row, ScanColumn::kSelect),
                                              ticked ? Qt::Checked : Qt::Unchecked,
                                              Qt::CheckStateRole);
    }
    bool Type(int row, ScanColumn column, const QString& text) {
        return view_->List()->Model().setData(Index(row, column), text, Qt::EditRole);
    }

    // Members are constructed top to bottom and destroyed in reverse. The GUI application and
    // every recorder or script handed to the Scoped guard declared after it exist before the view
    // and outlive it. view_ is destroyed before responder_, table_ and sim_reactor_.
    test::GuiAppGuard app_;
    vr6200::test::TempFolder folder_;
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes box_guard_{boxes_};
    ScriptedDialogs dialogs_;
    ScopedDialogRunner dialog_guard_{dialogs_};
    ScriptedFileDialogs files_;
    ScopedFileDialogs file_guard_{files_};

    VR6200System system_;
    // Counts save callback calls; the range test uses it to show that nothing is stored while the
    // dialog refuses input.
    int saves_ = 0;
    QtReactor sim_reactor_;
    sim::SimUnitTable table_;
    std::unique_ptr<sim::UdpResponder> responder_;
    std::unique_ptr<ScanView> view_;
};

TEST_F(ScanViewTest, SearchListsKnownTypesByMacAndConfigurationFollowsTheTicks) {
    // The units are given out of MAC order and one has an unknown type. The list sorts by MAC and
    // drops XX-9, so its rows come from indexes 1, 2 and 3, while the engine still holds all four
    // results.
    Start({Unit(3, "VR-6760DS"), Unit(0, "XX-9"), Unit(1, "VR-6200MI"), Unit(2, "VR-6700MS")});
    // Before any search only scanning and the range setting are available; configuring and saving
    // need results.
    EXPECT_TRUE(view_->ScanButton()->isEnabled());
    EXPECT_FALSE(view_->ConfigButton()->isEnabled());
    EXPECT_FALSE(view_->SaveAction()->isEnabled());
    EXPECT_TRUE(view_->RangeAction()->isEnabled());

    // The click opens the modal progress window at once, so it can be inspected before any answer
    // has arrived.
    view_->ScanButton()->click();
    DlgScanProgress* progress = view_->Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "Scan Status - VR-6200 Software");
    EXPECT_EQ(progress->Text(), "Scanning unit now.");
    EXPECT_EQ(progress->Steps(), 20);
    EXPECT_TRUE(progress->isModal());
    EXPECT_EQ(view_->StatusText(), "Scanning unit now.");
    EXPECT_FALSE(view_->ScanButton()->isEnabled());
    EXPECT_FALSE(view_->UnitScanAction()->isEnabled());
    // The event loop keeps running during the search: the bar moves on.
    EXPECT_TRUE(test::ProcessUntil([&] { return view_->Progress() && progress->Step() >= 1; }));
    ASSERT_TRUE(test::ProcessUntil([&] { return Idle(); }, 3000));

    ASSERT_EQ(ListedRows(), 3) << "the unknown type stays out of the list";
    EXPECT_EQ(view_->Engine().GetResults().size(), 4u);
    EXPECT_EQ(Cell(0, ScanColumn::kMacAddress), "00-1B-62-00-00-01");
    EXPECT_EQ(Cell(1, ScanColumn::kMacAddress), "00-1B-62-00-00-02");
    EXPECT_EQ(Cell(2, ScanColumn::kMacAddress), "00-1B-62-00-00-03");
    EXPECT_EQ(Cell(0, ScanColumn::kModel), "VR-6200MI");
    EXPECT_EQ(Cell(2, ScanColumn::kIpAddress), "192.168.0.13");
    EXPECT_EQ(Cell(2, ScanColumn::kWebPort), "80");
    EXPECT_EQ(Cell(2, ScanColumn::kName), "UNIT004");
    EXPECT_EQ(view_->List()->Text(0, Col(ScanColumn::kSelect)), "Select");
    // The end of a search shows exactly one information box with the found count, and the status
    // bar repeats that count.
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "3 unit(s) found.");
    EXPECT_EQ(boxes_.Shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes_.Shown()[0].caption, "VR-6200 Software");
    EXPECT_EQ(view_->StatusText(), "3 unit(s) found.");

    EXPECT_TRUE(view_->ScanButton()->isEnabled());
    EXPECT_FALSE(view_->ConfigButton()->isEnabled());
    // Saving becomes available once there are results. Configuring and the per-row setting
    // commands wait for at least one ticked row.
    EXPECT_TRUE(view_->SaveAction()->isEnabled());
    EXPECT_TRUE(view_->SelectAllAction()->isEnabled());
    EXPECT_FALSE(view_->SubnetMaskAction()->isEnabled());

    // The commands stay enabled while any row is ticked. Tick 1, tick 2, untick 1 leaves one row
    // ticked and keeps them on; unticking row 2 brings the count to zero and turns them off.
    ASSERT_TRUE(Tick(1));
    EXPECT_TRUE(view_->ConfigButton()->isEnabled());
    EXPECT_TRUE(view_->ConfigurationAction()->isEnabled());
    EXPECT_TRUE(view_->SubnetMaskAction()->isEnabled());
    EXPECT_TRUE(view_->GatewayAction()->isEnabled());
    EXPECT_TRUE(view_->AutoAssignAction()->isEnabled());
    ASSERT_TRUE(Tick(2));
    ASSERT_TRUE(Tick(1, false));
    EXPECT_TRUE(view_->ConfigButton()->isEnabled());
    ASSERT_TRUE(Tick(2, false));
    EXPECT_FALSE(view_->ConfigButton()->isEnabled());
    EXPECT_FALSE(view_->AutoAssignAction()->isEnabled());

    // Select all ticks every listed row, so the controller counts 3 and each Select cell reads as
    // checked.
    view_->SelectAllAction()->trigger();
    EXPECT_EQ(view_->Controller().TickedCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(view_->List()->IsChecked(row + 1, Col(ScanColumn::kSelect)));
    }
    EXPECT_TRUE(view_->ConfigButton()->isEnabled());

    // Help explains the tool.
    boxes_.Clear();
    // Help must sit in the last menu of the view before it is triggered.
    ASSERT_TRUE(view_->Menus().back()->actions().contains(view_->HelpAction()));
    view_->HelpAction()->trigger();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_TRUE(boxes_.Shown()[0].text.startsWith("Unit Scanning Tool"));
    EXPECT_EQ(boxes_.Shown()[0].icon, MsgIcon::Information);
}

TEST_F(ScanViewTest, CellEditsFollowTheirRulesAndRefusalsReachTheUser) {
    Start({Unit(0)});  // 192.168.0.10, 255.255.255.0, gateway 192.168.0.1
    Search();
    ASSERT_EQ(ListedRows(), 1);
    boxes_.Clear();

    struct Case {
        ScanColumn column;
        QString typed;
        QString refusal;  // empty: accepted
        QString shown;    // the cell afterwards
    };
    // The cases run in order on one row, and each accepted value stays in place. By the gateway
    // cases the mask is already 255.255.0.0. The element checked after the loop holds the last
    // accepted value of every column. The refused addresses are the /24 network and broadcast
    // addresses, a loopback address and a multicast address.
    const Case cases[] = {
        {ScanColumn::kIpAddress, "192.168.0.0", "Invalid IP address.", "192.168.0.10"},
        {ScanColumn::kIpAddress, "192.168.0.255", "Invalid IP address.", "192.168.0.10"},
        {ScanColumn::kIpAddress, "127.0.0.1", "Invalid IP address.", "192.168.0.10"},
        {ScanColumn::kIpAddress, "224.0.0.1", "Invalid IP address.", "192.168.0.10"},
        {ScanColumn::kIpAddress, "192.168.0.20", "", "192.168.0.20"},
        {ScanColumn::kSubnetMask, "255.255.255.255", "Invalid subnet mask.", "255.255.255.0"},
        {ScanColumn::kSubnetMask, "255.255.0.0", "", "255.255.0.0"},
        {ScanColumn::kGateway, "192.168.0.0", "Invalid default gateway.", "192.168.0.1"},
        {ScanColumn::kGateway, "0.0.0.0", "", "0.0.0.0"},
        {ScanColumn::kWebPort, "0", "Enter number. (1-65535)", "80"},
        {ScanColumn::kWebPort, "65536", "Enter number. (1-65535)", "80"},
        {ScanColumn::kWebPort, "8a", "Enter number. (1-65535)", "80"},
        {ScanColumn::kWebPort, "", "Enter number. (1-65535)", "80"},
        {ScanColumn::kWebPort, "8080", "", "8080"},
        {ScanColumn::kName, "ABCDEFGHI", "Enter using up to 8 characters.", "UNIT001"},
        {ScanColumn::kName, "ABCDEFGH", "", "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes_.Clear();
        // setData returns true exactly for accepted input; the bool is compared with whether a
        // refusal is expected.
        EXPECT_EQ(Type(0, c.column, c.typed), c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            // The predicate is never true, so this simply pumps events for 20 ms, giving any late
            // box a chance to appear before the check that none did.
            test::ProcessUntil([] { return false; }, 20);
            EXPECT_TRUE(boxes_.Shown().empty());
        } else {
            // Shown once the grid has finished with the edit.
            ASSERT_TRUE(test::ProcessUntil([&] { return !boxes_.Shown().empty(); }));
            // Each refusal is one warning box holding only that column's message.
            EXPECT_EQ(boxes_.Texts(), std::vector<QString>{c.refusal});
            EXPECT_EQ(boxes_.Shown()[0].icon, MsgIcon::Warning);
        }
        // After a refusal the cell shows its previous value again; after acceptance it shows the
        // typed text.
        EXPECT_EQ(Cell(0, c.column), c.shown);
    }
    const scan::ScanElement& element = view_->Controller().RowElement(0);
    EXPECT_EQ(net::FormatIpv4(element.ip_address), "192.168.0.20");
    EXPECT_EQ(net::FormatIpv4(element.subnet_mask), "255.255.0.0");
    EXPECT_EQ(element.gateway, net::Ipv4Address());
    EXPECT_EQ(element.web_port, 8080);
    EXPECT_EQ(element.name, "ABCDEFGH");

    // MAC address and model cannot be edited at all.
    EXPECT_FALSE(view_->List()->Model().flags(Index(0, ScanColumn::kMacAddress)) &
                 Qt::ItemIsEditable);
    EXPECT_FALSE(Type(0, ScanColumn::kModel, "VR-6200MI"));
    EXPECT_EQ(Cell(0, ScanColumn::kModel), "VR-6200EX");
}

TEST_F(ScanViewTest, MaskAndGatewayDialogsRefuseWithTheirMessagesThenSetEveryTickedRow) {
    Start({Unit(0), Unit(1), Unit(2)});
    Search();
    ASSERT_EQ(ListedRows(), 3);
    // Only rows 0 and 2 are ticked, so row 1 shows whether the dialogs touch unticked rows.
    Tick(0);
    Tick(2);
    boxes_.Clear();

    // Fields: preset is what the field shows first; refused must keep the dialog open, put the
    // preset back and show message; accepted is then written to every ticked row in column.
    struct Round {
        QString title, prompt, preset, refused, message, accepted;
        QAction* action;
        ScanColumn column;
    };
    const Round rounds[] = {
        {"Subnet mask settings", "The following subnet mask is set for the selected unit.",
         "255.255.255.0", "255.255.255.254", "Invalid subnet mask.", "255.255.255.252",
         view_->SubnetMaskAction(), ScanColumn::kSubnetMask},
        {"Default gateway settings", "The following default gateway is set for the selected unit.",
         "0.0.0.0", "224.0.0.1", "Invalid default gateway.", "10.0.0.254", view_->GatewayAction(),
         ScanColumn::kGateway},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.title.toStdString());
        boxes_.Clear();
        // The lambda stands in for the user when the action runs the dialog, and the value it
        // returns is taken as the dialog's result. It is queued before trigger because the action
        // runs the dialog synchronously.
        dialogs_.Then([&](QDialog& dialog) {
            auto& address = dynamic_cast<DlgScanAddress&>(dialog);
            EXPECT_EQ(address.windowTitle(), round.title);
            EXPECT_EQ(address.Prompt(), round.prompt);
            EXPECT_EQ(address.AddressField()->text(), round.preset);
            address.AddressField()->setText(round.refused);
            // In these dialogs the warning is already recorded when accept() returns, unlike grid
            // edits, whose box appears only after further event processing.
            address.accept();
            EXPECT_NE(address.result(), QDialog::Accepted) << "stays open";
            EXPECT_EQ(address.AddressField()->text(), round.preset) << "previous value back";
            EXPECT_EQ(boxes_.Texts(), std::vector<QString>{round.message});
            address.AddressField()->setText(round.accepted);
            address.accept();
            return address.result();
        });
        round.action->trigger();
        EXPECT_EQ(Cell(0, round.column), round.accepted);
        EXPECT_NE(Cell(1, round.column), round.accepted) << "an unticked row keeps its value";
        EXPECT_EQ(Cell(2, round.column), round.accepted);
    }
    // Zero unused steps means each queued script was consumed by exactly one dialog.
    EXPECT_EQ(dialogs_.UnusedSteps(), 0u);
    EXPECT_EQ(net::FormatIpv4(view_->Controller().RowElement(2).subnet_mask), "255.255.255.252");
}

TEST_F(ScanViewTest, RangeDialogChecksSavesTheSystemFileAndFeedsAutoAssignment) {
    Start({Unit(0), Unit(1), Unit(2), Unit(3), Unit(4)});
    Search();
    ASSERT_EQ(ListedRows(), 5);
    boxes_.Clear();

    dialogs_.Then([&](QDialog& dialog) {
        auto& range = dynamic_cast<DlgScanRange&>(dialog);
        EXPECT_EQ(range.windowTitle(), "Assignment range settings");
        EXPECT_EQ(range.StartField()->text(), "192.168.1.1");
        EXPECT_EQ(range.CountField()->text(), "1");
        range.StartField()->setText("0.0.0.0");
        range.accept();
        EXPECT_EQ(range.StartField()->text(), "192.168.1.1") << "previous address back";
        // Text that does not parse as an address gets the same refusal as 0.0.0.0. Both restore
        // the previous start address.
        range.StartField()->setText("192.168.0");  // no address at all: the same refusal
        range.accept();
        EXPECT_EQ(range.StartField()->text(), "192.168.1.1");
        range.StartField()->setText("192.168.0.254");
        range.CountField()->setText("81");
        range.accept();
        range.CountField()->setText("x");
        range.accept();
        EXPECT_NE(range.result(), QDialog::Accepted);
        EXPECT_EQ(saves_, 0) << "nothing stored while refused";
        range.CountField()->setText("3");
        range.accept();
        return range.result();
    });
    view_->RangeAction()->trigger();
    // The four refusals appear in order: two address messages, then two count messages.
    EXPECT_EQ(boxes_.Texts(), (std::vector<QString>{"Invalid IP address.", "Invalid IP address.",
                                                    "Please enter an integer between 1 and 80.",
                                                    "Please enter an integer between 1 and 80."}));
    // A single save follows the single accepted range.
    EXPECT_EQ(saves_, 1);
    // The system file holds the new range at once.
    VR6200System reloaded;
    // Reloading from disk proves the range reached the file, not only the in-memory system.
    files::LoadSystem(reloaded, files::SystemFilePath("Plant", Folder()));
    EXPECT_EQ(FormatIpv4(reloaded.GetStartAddress()), "192.168.0.254");
    EXPECT_EQ(reloaded.GetAssignCount(), 3u);

    // Four ticked rows, a range of three: in their /24 subnet the second and
    // third address would be the broadcast address and the next network's
    // address, so nothing is assigned and the user is told which.
    for (int row : {0, 1, 3, 4}) {
        Tick(row);
    }
    boxes_.Clear();
    view_->AutoAssignAction()->trigger();
    EXPECT_EQ(boxes_.Texts(),
              std::vector<QString>{"Invalid IP address.\n"
                                   "192.168.0.255 (00-1B-62-00-00-01, 255.255.255.0)\n"
                                   "192.168.1.0 (00-1B-62-00-00-03, 255.255.255.0)"});
    EXPECT_EQ(Cell(0, ScanColumn::kIpAddress), "192.168.0.10");
    EXPECT_EQ(Cell(1, ScanColumn::kIpAddress), "192.168.0.11");

    // In a /16 subnet the same addresses are host addresses: the fourth
    // ticked row keeps its address, and so do the unticked ones.
    dialogs_.Then([&](QDialog& dialog) {
        auto& mask = dynamic_cast<DlgScanAddress&>(dialog);
        mask.AddressField()->setText("255.255.0.0");
        mask.accept();
        return mask.result();
    });
    view_->SubnetMaskAction()->trigger();
    view_->AutoAssignAction()->trigger();
    EXPECT_EQ(Cell(0, ScanColumn::kIpAddress), "192.168.0.254");
    EXPECT_EQ(Cell(1, ScanColumn::kIpAddress), "192.168.0.255");
    EXPECT_EQ(Cell(2, ScanColumn::kIpAddress), "192.168.0.12");
    EXPECT_EQ(Cell(3, ScanColumn::kIpAddress), "192.168.1.0");
    EXPECT_EQ(Cell(4, ScanColumn::kIpAddress), "192.168.0.14");
    // The controller's element holds the assigned address, not just the grid cell.
    EXPECT_EQ(net::FormatIpv4(view_->Controller().RowElement(3).ip_address), "192.168.1.0");
}

TEST_F(ScanViewTest, ConfiguringTwoUnitsEndsWithASearchShowingTheirNewAddresses) {
    Start({Unit(0), Unit(1), Unit(2)});
    Search();
    ASSERT_EQ(ListedRows(), 3);
    Tick(0);
    Tick(2);
    // The new addresses are only typed into the grid; the configuration writes them to the units.
    ASSERT_TRUE(Type(0, ScanColumn::kIpAddress, "192.168.0.100"));
    ASSERT_TRUE(Type(2, ScanColumn::kIpAddress, "192.168.0.102"));
    boxes_.Clear();

    view_->ConfigButton()->click();
    DlgScanProgress* progress = view_->Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "Network Setting Change - VR-6200 Software");
    EXPECT_EQ(progress->Text(), "Writing now.");
    // The writing window has 100 steps, against 20 for a plain search, and shows how many of the
    // ticked units have been written and reset.
    EXPECT_EQ(progress->Steps(), 100);
    EXPECT_EQ(view_->StatusText(), "Writing now.");
    EXPECT_FALSE(view_->ScanButton()->isEnabled());
    EXPECT_FALSE(view_->ConfigButton()->isEnabled());
    EXPECT_EQ(progress->Detail(), "0 of 2 units written and reset");

    // The same window stays up through writes, resets, the wait and the search.
    ASSERT_TRUE(test::ProcessUntil([&] { return Idle(); }, 4000));
    // A successful configuration adds no box of its own; only the closing search's count appears.
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{"3 unit(s) found."});
    ASSERT_EQ(ListedRows(), 3);
    // The new addresses come back from the units themselves in the closing search, so this shows
    // the simulated writes took effect.
    EXPECT_EQ(Cell(0, ScanColumn::kIpAddress), "192.168.0.100");
    EXPECT_EQ(Cell(1, ScanColumn::kIpAddress), "192.168.0.11");
    EXPECT_EQ(Cell(2, ScanColumn::kIpAddress), "192.168.0.102");
    // Grid row 1 is the first listed unit, which was ticked before; after the closing search it is
    // unticked, and configuring is off again.
    EXPECT_FALSE(view_->List()->IsChecked(1, Col(ScanColumn::kSelect)));
    EXPECT_FALSE(view_->ConfigButton()->isEnabled());
    // Each ticked unit received exactly one applied write and one reset; the unticked unit
    // received no write.
    for (std::size_t unit : {0u, 2u}) {
        EXPECT_EQ(table_.Get(unit)->writes_applied, 1);
        EXPECT_EQ(table_.Get(unit)->resets, 1);
    }
    EXPECT_EQ(table_.Get(1)->writes_applied, 0);
}

TEST_F(ScanViewTest, ASilentUnitEndsTheWaitWithItsMessageAndTheListIsSearchedAgain) {
    sim::SimUnit silent = Unit(1);
    // The unit with MAC ending 01 never acknowledges, so the wait for it ends by timeout within
    // the short write timing.
    silent.never_ack = true;
    Start({Unit(0), silent});
    Search();
    view_->SelectAllAction()->trigger();
    boxes_.Clear();

    view_->ConfigurationAction()->trigger();
    ASSERT_NE(view_->Progress(), nullptr);
    ASSERT_TRUE(test::ProcessUntil([&] { return Idle(); }, 4000));
    // The failure box names the silent unit's MAC and comes before the closing search's count. The
    // search still runs, and both units are listed.
    EXPECT_EQ(boxes_.Texts(),
              (std::vector<QString>{"Connection failure to the following units.\n00-1B-62-00-00-01",
                                    "2 unit(s) found."}));
    EXPECT_EQ(ListedRows(), 2);
    EXPECT_TRUE(view_->ScanButton()->isEnabled());
}

TEST_F(ScanViewTest, StrayAnswersNeverKeepTheProgressWindowOpen) {
    // Every search and every write gets an empty datagram and answers of the
    // wrong kind first; one unit answers its write with a reset
    // acknowledgement.
    sim::SimUnit wrong = Unit(1);
    wrong.wrong_ack = true;
    sim::UdpResponderOptions faults;
    faults.stray_acks = true;
    faults.empty_datagrams = true;
    // wrong_ack makes unit 1 answer its write with a reset acknowledgement; faults adds stray
    // answers and empty datagrams ahead of real replies.
    Start({Unit(0), wrong}, faults);
    Search();
    // The stray and empty datagrams change neither the count nor the messages of a search.
    EXPECT_EQ(ListedRows(), 2);
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{"2 unit(s) found."});

    view_->SelectAllAction()->trigger();
    boxes_.Clear();
    view_->ConfigurationAction()->trigger();
    ASSERT_NE(view_->Progress(), nullptr);
    ASSERT_TRUE(test::ProcessUntil([&] { return Idle(); }, 4000)) << "progress left open";
    EXPECT_EQ(boxes_.Texts(),
              (std::vector<QString>{"Connection failure to the following units.\n00-1B-62-00-00-01",
                                    "2 unit(s) found."}));
    // Only the unit with a correct acknowledgement gets a reset; the other is reported as a
    // connection failure, as a silent unit is.
    EXPECT_EQ(table_.Get(0)->resets, 1);
    EXPECT_EQ(table_.Get(1)->resets, 0) << "a wrong acknowledgement leads to no reset";
}

TEST_F(ScanViewTest, SaveWritesTheEngineExportWhereTheUserChose) {
    Start({Unit(0), Unit(1, "XX-9"), Unit(2, "VR-6700MS")});
    Search();
    // The dialog's start folder is expected to be Folder()/Plant, so that folder must exist and
    // the working directory is moved to the temp folder for the two saves and restored afterwards.
    ASSERT_TRUE(std::filesystem::create_directory(Folder() / "Plant"));
    const std::filesystem::path old_dir = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
    const QString target = QString::fromStdString((folder_ / "Plant/result.csv").string());
    // The answers are used in order: the first save gets the target path, the second gets an empty
    // string, meaning cancel.
    files_.Answer(target);
    files_.Answer(QString());  // Cancel
    view_->SaveAction()->trigger();
    view_->SaveAction()->trigger();
    std::filesystem::current_path(old_dir);

    // Both triggers opened the dialog, and the cancelled one showed no box.
    ASSERT_EQ(files_.Requests().size(), 2u);
    const SaveFileRequest& request = files_.Requests()[0];
    EXPECT_EQ(request.default_name, "scan.csv");
    EXPECT_EQ(request.filter, "CSV (Comma Separated Values) (*.csv)");
    EXPECT_EQ(request.default_suffix, "csv");
    EXPECT_EQ(request.start_folder, QString::fromStdString((folder_ / "Plant").string()));

    std::ifstream saved(target.toStdString(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(saved)),
                              std::istreambuf_iterator<char>());
    std::ostringstream expected;
    view_->Engine().WriteCsv(expected);
    // The file matches the engine's WriteCsv output byte for byte, which includes results dropped
    // from the list, such as XX-9.
    EXPECT_EQ(written, expected.str());
    EXPECT_NE(written.find("XX-9"), std::string::npos) << "unlisted units are exported too";
    EXPECT_EQ(boxes_.Texts(), std::vector<QString>{"2 unit(s) found."});

    // A file that cannot be written is reported.
    files_.Answer(QString::fromStdString((folder_ / "missing/result.csv").string()));
    view_->SaveAction()->trigger();
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_TRUE(boxes_.Shown()[1].text.contains("could not be written"));
}

TEST_F(ScanViewTest, ARefusedSearchSaysWhyAndFindsNothing) {
    Start({Unit(0)});
    // The loopback guard refuses the real broadcast address before anything
    // is sent; the search still ends on time.
    ScanViewSetup setup;
    setup.network.loopback_only = true;
    setup.timings.request = 100ms;
    setup.local_address = kLoopback;
    // The replacement view keeps its network defaults apart from loopback_only. Its link has no
    // save callback, and the responder from Start is left running only to count requests.
    view_ = std::make_unique<ScanView>(setup, std::make_unique<SystemScanLink>(system_, nullptr));
    Search();
    // The refusal reason is shown first; the search then ends normally with a zero count.
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_TRUE(boxes_.Shown()[0].text.startsWith("The search could not be sent: refused"));
    EXPECT_EQ(boxes_.Shown()[1].text, "0 unit(s) found.");
    EXPECT_EQ(ListedRows(), 0);
    // The responder counting no requests shows that nothing was sent at all.
    EXPECT_EQ(responder_->GetCounters().requests, 0);
}

// The program's own scan view: endpoints from its command line, the range
// saved through its document.
TEST_F(ScanViewTest, TheProgramWiresItsScanViewToTheCommandLineAndTheDocument) {
    Start({Unit(0), Unit(1)});
    // The document stub records each save's save_as flag and gives the title Plant. Opening and
    // password checks always fail, so only the New System choice can start the program.
    class SavingDocument : public SystemDocument {
      public:
        bool CheckSystemPassword(const std::string&, const std::string&) override { return false; }
        bool NewSystem() override { return true; }
        bool OpenSystem(const std::string&, const std::string&) override { return false; }
        bool SaveSystem(QWidget*, bool save_as) override {
            saves.push_back(save_as);
            return true;
        }
        std::string Title() const override { return "Plant"; }
        bool HasExchanges() const override { return false; }
        bool QueryClose(QWidget*) override { return true; }
        std::vector<bool> saves;
    } document;
    // --workdir points the program at the temp folder; the endpoint options match those Start
    // uses, so the program's own view reaches the same responder.
    const ParsedOptions parsed = ParseAppOptions(
        {"--workdir", folder_.string(), "--broadcast", "127.255.255.255", "--udp-port",
         std::to_string(responder_->Port()), "--bind", "127.0.0.1", "--loopback-only"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The working directory is kept here so it can be restored once the shell has been destroyed.
    const std::filesystem::path old_dir = std::filesystem::current_path();
    {
        // Index 0 of the system list is the New System entry.
        dialogs_.Then([](QDialog& dialog) {  // a new system
            dynamic_cast<DlgCertification&>(dialog).SystemList()->setCurrentIndex(0);
            dialog.accept();
            return dialog.result();
        });
        // The shell lives in an inner block, so it is destroyed while its search is still running
        // and before the working directory is restored.
        R6200App shell(parsed.options, document);
        ASSERT_TRUE(shell.InitInstance());
        ScanView* view = shell.UnitScanView();
        // The program's search lasts its full five seconds; that both units
        // have answered it is enough here. The program then ends mid-search.
        view->ScanButton()->click();
        // The test waits until the engine holds both answers instead of until Idle, and the
        // progress window is still open at that point.
        EXPECT_TRUE(
            test::ProcessUntil([&] { return view->Engine().GetResults().size() == 2; }, 3000));
        EXPECT_NE(view->Progress(), nullptr);

        dialogs_.Then([](QDialog& dialog) {
            auto& range = dynamic_cast<DlgScanRange&>(dialog);
            range.StartField()->setText("10.1.0.1");
            range.CountField()->setText("12");
            range.accept();
            return range.result();
        });
        // The range is stored through the document at once: one save with save_as false. It lands
        // in the global system returned by GetSystem().
        view->RangeAction()->trigger();
        EXPECT_EQ(document.saves, std::vector<bool>{false}) << "saved at once, under its name";
        EXPECT_EQ(FormatIpv4(GetSystem()->GetStartAddress()), "10.1.0.1");
        EXPECT_EQ(GetSystem()->GetAssignCount(), 12u);
        EXPECT_EQ(shell.CurrentSystemName(), "Plant");
    }
    std::filesystem::current_path(old_dir);
}

TEST_F(ScanViewTest, FoundUnitsAreComparedWithTheSystemsUnitsAndTheMissingAreNamed) {
    // Units 1..4 answer at 192.168.0.10.. as UNIT001..UNIT004.
    Start({Unit(0), Unit(1), Unit(2), Unit(3)});
    // expected_of finds a unit's row by MAC and returns its Expected column text, or "<not
    // listed>" when no row holds that MAC.
    const auto expected_of = [&](const QString& mac) {
        for (int row = 0; row < ListedRows(); ++row) {
            if (Cell(row, ScanColumn::kMacAddress) == mac) {
                return view_->List()->Text(row + 1, ScanView::kExpectedColumn);
            }
        }
        return QStringLiteral("<not listed>");
    };
    // Grid row 0 is the header, so the Expected column's title is read there.
    EXPECT_EQ(view_->List()->Text(0, ScanView::kExpectedColumn), "Expected");

    // A system without units has nothing to compare with.
    Search();
    ASSERT_EQ(ListedRows(), 4);
    // With no units in the system, every Expected cell is empty and nothing is reported missing.
    EXPECT_EQ(expected_of("00-1B-62-00-00-00"), "");
    EXPECT_TRUE(view_->MissingText().isEmpty());

    struct Slot {
        const char* model;
        std::uint8_t last_octet;
        const char* name;
    };
    // Slots 1 to 4 are planned against units at .10 to .13. Slot 1 matches by address. Slot 2
    // matches unit 1 by name, at .11 instead of .50. Slot 3's address answers with a different
    // model. Slot 4 matches nothing. The unit named UNIT004 matches no slot and is reported as
    // unexpected.
    const std::vector<Slot> planned = {
        {kModelVR6200EX, 10, "UNIT001"},  // where it is
        {kModelVR6200EX, 50, "UNIT002"},  // found by name at .11
        {kModelVR6200MI, 12, "UNIT003"},  // an EX answers there
        {kModelVR6200EX, 40, "GONE"},     // nothing answers
    };
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        system_.InsertUnit(slot, planned[i].model);
        Exchange* unit = system_.GetExchange(slot);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(
            unit->SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 0, planned[i].last_octet)));
        ASSERT_TRUE(unit->SetExName(planned[i].name));
    }
    // Comparison needs a new search; the system change alone does not refresh the column.
    Search();
    ASSERT_EQ(ListedRows(), 4);
    const std::vector<std::pair<QString, QString>> rows = {
        {"00-1B-62-00-00-00", "Unit 1 (UNIT001)"},
        {"00-1B-62-00-00-01", "Unit 2 (UNIT002) moved from 192.168.0.50:80"},
        {"00-1B-62-00-00-02", "Unit 3 (UNIT003) is a VR-6200MI, found another model"},
        {"00-1B-62-00-00-03", "Unexpected: not in the system"},
    };
    for (const auto& [mac, text] : rows) {
        EXPECT_EQ(expected_of(mac), text) << mac.toStdString();
    }
    // Every missing slot is named with its address and port, here only slot 4.
    EXPECT_EQ(view_->MissingText(), "Not found: Unit 4 (GONE) at 192.168.0.40:80");

    // Editing an address in the list changes nothing that was found.
    ASSERT_TRUE(Tick(1));
    // Typing slot 2's planned address into the grid does not redo the comparison; the text from
    // the search stays.
    Type(1, ScanColumn::kIpAddress, "192.168.0.50");
    EXPECT_EQ(expected_of("00-1B-62-00-00-01"), rows[1].second);
}

TEST(ScanSystemLinkTest, KnownTypesAreTheRegisteredUnitModels) {
    VR6200System system;
    SystemScanLink link(system, nullptr);
    // The known types are the four registered models, in the order shown.
    EXPECT_EQ(link.KnownTypes(),
              (std::vector<std::string>{"VR-6200EX", "VR-6200MI", "VR-6700MS", "VR-6760DS"}));
    // The link reads the range from the system each time, so values set after the link was made
    // are seen.
    system.SetStartAddress(net::Ipv4Address::FromOctets(10, 0, 0, 5));
    system.SetAssignCount(7);
    EXPECT_EQ(link.AssignmentRange().start, net::Ipv4Address::FromOctets(10, 0, 0, 5));
    EXPECT_EQ(link.AssignmentRange().count, 7);
    // With no save callback, storing reports failure, yet the system has already taken the new
    // start and count.
    EXPECT_FALSE(link.StoreAssignmentRange({net::Ipv4Address::FromOctets(10, 0, 0, 9), 2}, nullptr))
        << "nothing saved it";
    EXPECT_EQ(FormatIpv4(system.GetStartAddress()), "10.0.0.9") << "but the system holds it";
    EXPECT_EQ(system.GetAssignCount(), 2u);
}

TEST(ScanProgressWindow, OnlyItsOwnerEndsItAndTheBarStaysFull) {
    test::GuiApp();
    DlgScanProgress progress("Scan Status - VR-6200 Software", "Scanning unit now.", 5000ms);
    // Keys, close() and reject() all leave the window visible; only Finish hides it.
    progress.Open();
    ASSERT_TRUE(progress.isVisible());
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&progress, &press);
    }
    progress.close();
    progress.reject();
    EXPECT_TRUE(progress.isVisible());
    // Twenty-five advances on a 20-step bar stop at 20; the bar never passes full.
    for (int step = 0; step < 25; ++step) {
        progress.Advance();
    }
    EXPECT_EQ(progress.Step(), 20);
    progress.Finish();
    EXPECT_FALSE(progress.isVisible());
}

TEST(ScanViewOptions, TheCommandLineChoosesTheEndpoints) {
    const ParsedOptions parsed =
        ParseAppOptions({"--broadcast", "127.255.255.255", "--udp-port", "15123", "--bind",
                         "127.0.0.1", "--loopback-only"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Each option lands in its own field: destination, port, bind address and the loopback guard.
    const scan::ScanNetwork network = ScanNetworkFromOptions(parsed.options);
    EXPECT_EQ(network.destination, kLoopbackBroadcast);
    EXPECT_EQ(network.port, 15123);
    EXPECT_EQ(network.bind_address, std::optional<net::Ipv4Address>(kLoopback));
    EXPECT_TRUE(network.loopback_only);

    const scan::ScanNetwork defaults = ScanNetworkFromOptions(AppOptions{});
    EXPECT_EQ(defaults.destination, net::Ipv4Address::FromOctets(255, 255, 255, 255));
    EXPECT_EQ(defaults.port, 15000);
    EXPECT_FALSE(defaults.bind_address.has_value());
    EXPECT_FALSE(defaults.loopback_only);
}

}  // namespace
}  // namespace vr6200::app
