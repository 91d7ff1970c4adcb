/*
 * Drives NetworkSettingController against simulated units on loopback. The tests cover the search
 * and its listing, ticking rows, the rules for editing cells, the subnet mask and gateway dialogs,
 * the assignment range, auto-assignment, and the configure flow of write, reset and rescan,
 * including units that stay silent, answer wrongly or keep their settings. FakeUi records every
 * message, status and progress window the controller opens. The fixture starts the simulator,
 * builds the controller and runs one search. Each test then pumps the reactor with RunUntil until
 * the controller reaches the state it waits for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loopback_fixture.h"
#include "scan/network_setting.h"

namespace vr6200::scan::testing {
namespace {

// Only units whose type is in this list get a row. Others stay in the engine's results.
const std::vector<std::string> kKnownTypes = {"VR-6200EX", "VR-6200MI", "VR-6700MS", "VR-6760DS"};

// open_progress is the number of progress windows begun minus those ended, so 0 means every one
// was closed.
class FakeUi : public ScanUi {
  public:
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    void SetStatus(const std::string& status) override { this->status = status; }
    void BeginProgress(const std::string& title, const std::string& message,
                       std::chrono::milliseconds) override {
        progress.push_back(title + " | " + message);
        ++open_progress;
    }
    void EndProgress() override { --open_progress; }
    void RowsChanged() override { ++rebuilds; }

    // Returns an empty string when nothing was shown, so a comparison with an expected empty
    // message means "no message".
    std::string LastMessage() const { return messages.empty() ? "" : messages.back(); }

    std::vector<std::string> messages;
    std::vector<std::string> progress;
    std::string status;
    int open_progress = 0;
    int rebuilds = 0;
};

class NetworkSettings : public LoopbackFixture {
  protected:
    // Starts the simulator with `units` and lists them with one search.
    void ListUnits(const std::vector<sim::SimUnit>& units) {
        StartSimulator(units);
        controller_ =
            std::make_unique<NetworkSettingController>(*scan_, reactor_, ui_, kKnownTypes);
        // The search runs asynchronously; the controller is back in kIdle once it has ended and
        // the rows are built.
        ASSERT_TRUE(controller_->StartSearch());
        RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });
    }
    // Finds a unit's row by MAC. If the unit is missing it records a failure and returns row 0, so
    // the calling test goes on.
    std::size_t RowOf(const sim::SimUnit& unit) const {
        for (std::size_t row = 0; row < controller_->RowCount(); ++row) {
            if (controller_->RowElement(row).mac == unit.mac) {
                return row;
            }
        }
        ADD_FAILURE() << "unit not listed";
        return 0;
    }
    void Tick(std::initializer_list<std::size_t> rows) {
        for (std::size_t row : rows) {
            controller_->SetTicked(row, true);
        }
    }

    FakeUi ui_;
    std::unique_ptr<NetworkSettingController> controller_;
};

// Four units, but only the MI (index 1) and the DS (index 3) have listed types. Rows are in MAC
// order, so ...01 comes before ...03. All four stay in GetResults. Nothing is ticked yet, so
// configuring is not possible.
TEST_F(NetworkSettings, SearchListsKnownTypesInMacOrderAndCountsThem) {
    sim::SimUnit untyped = Unit(0);
    untyped.empty_type = true;  // becomes "KT-420", not a known type
    ListUnits({Unit(3, "VR-6760DS"), untyped, Unit(1, "VR-6200MI"), Unit(2, "XX-9")});

    EXPECT_EQ(ui_.progress,
              std::vector<std::string>{"Scan Status - VR-6200 Software | Scanning unit now."});
    EXPECT_EQ(ui_.open_progress, 0);
    ASSERT_EQ(controller_->RowCount(), 2u);
    EXPECT_EQ(controller_->CellText(0, ScanColumn::kMacAddress), "00-1B-62-00-00-01");
    EXPECT_EQ(controller_->CellText(0, ScanColumn::kModel), "VR-6200MI");
    EXPECT_EQ(controller_->CellText(1, ScanColumn::kMacAddress), "00-1B-62-00-00-03");
    EXPECT_EQ(controller_->CellText(1, ScanColumn::kWebPort), "80");
    EXPECT_EQ(scan_->GetResults().size(), 4u) << "unlisted units stay in the results";
    EXPECT_EQ(ui_.status, "2 unit(s) found.");
    EXPECT_EQ(ui_.LastMessage(), "2 unit(s) found.");
    EXPECT_TRUE(controller_->CanScan());
    EXPECT_FALSE(controller_->CanConfigure());
}

// The tick count follows the last value set for each row. SelectAll ticks every listed row.
TEST_F(NetworkSettings, TickingDrivesConfigurationAvailability) {
    ListUnits({Unit(0), Unit(1)});
    controller_->SetTicked(1, true);
    EXPECT_TRUE(controller_->CanConfigure());
    controller_->SetTicked(1, true);  // ticking twice counts once
    controller_->SetTicked(1, false);
    EXPECT_EQ(controller_->TickedCount(), 0);
    EXPECT_FALSE(controller_->CanConfigure());
    controller_->SelectAll();
    EXPECT_EQ(controller_->TickedCount(), 2);
    EXPECT_TRUE(controller_->CanConfigure());
}

// Each case types into one cell. A refusal must show its message and change no field. An
// acceptance must show no message, and the cell must then read the typed text. The row's element
// is restored after each case, so the cases do not depend on each other.
TEST_F(NetworkSettings, CellEditRules) {
    sim::SimUnit ten = Unit(1);
    ten.ip_address = net::Ipv4Address::FromOctets(10, 1, 2, 3);
    ListUnits({Unit(0), ten});  // row 0 is 192.168.0.10/24, row 1 is 10.1.2.3/24
    const std::string ip = "Invalid IP address.", mask = "Invalid subnet mask.",
                      gateway = "Invalid default gateway.", port = "Enter number. (1-65535)",
                      name = "Enter using up to 8 characters.";
    struct Case {
        std::size_t row;
        ScanColumn column;
        std::string typed;
        std::string message;  // empty when accepted
    } cases[] = {
        {0, ScanColumn::kIpAddress, "192.168.0.0", ip},
        {0, ScanColumn::kIpAddress, "192.168.0.255", ip},
        {0, ScanColumn::kIpAddress, "127.0.0.1", ip},
        {0, ScanColumn::kIpAddress, "224.0.0.1", ip},
        {0, ScanColumn::kIpAddress, "nonsense", ip},
        {0, ScanColumn::kIpAddress, "192.168.0.20", ""},
        {1, ScanColumn::kSubnetMask, "255.255.0.255", ""},  // host part only is checked
        {1, ScanColumn::kSubnetMask, "255.255.255.255", mask},
        {1, ScanColumn::kSubnetMask, "255.255.255", mask},  // not an address at all
        {1, ScanColumn::kSubnetMask, "", mask},
        {0, ScanColumn::kGateway, "0.0.0.0", ""},
        {0, ScanColumn::kGateway, "192.168.1.0", gateway},
        {0, ScanColumn::kGateway, "192.168.0", gateway},
        {0, ScanColumn::kGateway, "", gateway},
        {0, ScanColumn::kGateway, "192.168.1.1", ""},  // other network, host part fine
        {0, ScanColumn::kWebPort, "0", port},
        {0, ScanColumn::kWebPort, "65536", port},
        {0, ScanColumn::kWebPort, "8a", port},
        {0, ScanColumn::kWebPort, "", port},
        {0, ScanColumn::kWebPort, "99999999999999999999", port},
        {0, ScanColumn::kWebPort, "65535", ""},
        {0, ScanColumn::kName, "ABCDEFGHI", name},
        {0, ScanColumn::kName, "", name},
        {0, ScanColumn::kName, "\xC3\x9Cnit", name},  // not single-byte text
        {0, ScanColumn::kName, "ABCDEFGH", ""},
    };
    // The element is taken by reference, so the assignment at the end of the loop writes the saved
    // copy back into the controller's row.
    for (const Case& c : cases) {
        ScanElement& element = controller_->RowElement(c.row);
        const ScanElement before = element;
        ui_.messages.clear();
        const bool accepted = controller_->EditCell(c.row, c.column, c.typed);
        // The label combines the column header with the typed text, so a failure shows which case
        // broke.
        const std::string label = kScanColumnHeaders[static_cast<int>(c.column)] + (": " + c.typed);
        EXPECT_EQ(accepted, c.message.empty()) << label;
        EXPECT_EQ(ui_.LastMessage(), c.message) << label;
        if (accepted) {
            EXPECT_EQ(controller_->CellText(c.row, c.column), c.typed) << label;
        } else {
            EXPECT_EQ(element.Settings().ip_address, before.ip_address) << label;
            EXPECT_EQ(element.subnet_mask, before.subnet_mask) << label;
            EXPECT_EQ(element.gateway, before.gateway) << label;
            EXPECT_EQ(element.web_port, before.web_port) << label;
            EXPECT_EQ(element.name, before.name) << label;
        }
        element = before;
    }

    // Same text ignoring case: nothing happens; fixed columns are not editable.
    ui_.messages.clear();
    // A name that differs only in case is accepted and stored in upper case, "UNIT001". The MAC
    // and model columns refuse edits and show no message.
    EXPECT_TRUE(controller_->EditCell(0, ScanColumn::kName, "unit001"));
    EXPECT_EQ(controller_->RowElement(0).name, "UNIT001");
    EXPECT_FALSE(controller_->EditCell(0, ScanColumn::kMacAddress, "00-00-00-00-00-00"));
    EXPECT_FALSE(controller_->EditCell(0, ScanColumn::kModel, "VR-6200MI"));
    EXPECT_TRUE(ui_.messages.empty());
}

// Each refused mask shows the message. Of the two accepted masks the second is the one that stays,
// and only on ticked rows 0 and 2; row 1 keeps its /24.
TEST_F(NetworkSettings, SubnetMaskAndGatewayDialogsApplyToTickedRowsOnly) {
    ListUnits({Unit(0), Unit(1), Unit(2)});
    Tick({0, 2});
    for (const char* refused : {"0.0.0.0", "255.255.255.254", "255.255.255.255", "255.255.0.255",
                                "255.255.255", "mask", ""}) {
        EXPECT_FALSE(controller_->ApplySubnetMask(refused)) << refused;
        EXPECT_EQ(ui_.LastMessage(), "Invalid subnet mask.");
    }
    EXPECT_TRUE(controller_->ApplySubnetMask("128.0.0.0"));
    EXPECT_TRUE(controller_->ApplySubnetMask("255.255.255.252"));
    EXPECT_EQ(controller_->CellText(0, ScanColumn::kSubnetMask), "255.255.255.252");
    EXPECT_EQ(controller_->CellText(1, ScanColumn::kSubnetMask), "255.255.255.0");
    EXPECT_EQ(controller_->CellText(2, ScanColumn::kSubnetMask), "255.255.255.252");

    ui_.messages.clear();
    // Loopback, multicast, a short address and empty text each add one message, which makes four.
    EXPECT_FALSE(controller_->ApplyGateway("127.0.0.1"));
    EXPECT_FALSE(controller_->ApplyGateway("230.1.1.1"));
    EXPECT_FALSE(controller_->ApplyGateway("10.9.9"));
    EXPECT_FALSE(controller_->ApplyGateway(""));
    EXPECT_EQ(ui_.messages, std::vector<std::string>(4, "Invalid default gateway."));
    EXPECT_TRUE(controller_->ApplyGateway("10.9.9.9"));
    EXPECT_EQ(controller_->CellText(2, ScanColumn::kGateway), "10.9.9.9");
    EXPECT_EQ(controller_->CellText(1, ScanColumn::kGateway), "192.168.0.1");
    EXPECT_TRUE(controller_->ApplyGateway("0.0.0.0"));
    EXPECT_EQ(controller_->CellText(0, ScanColumn::kGateway), "0.0.0.0");
}

TEST_F(NetworkSettings, AssignmentRangeCheckKeepsThePreviousRangeOnRefusal) {
    ListUnits({});
    EXPECT_EQ(net::FormatIpv4(controller_->GetAssignmentRange().start), "192.168.1.1");
    EXPECT_EQ(controller_->GetAssignmentRange().count, 1);
    struct Case {
        const char* start;
        int count;
        const char* message;
    } refused[] = {{"0.0.0.0", 3, "Invalid IP address."},
                   {"127.0.0.1", 3, "Invalid IP address."},
                   {"bad", 3, "Invalid IP address."},
                   {"", 3, "Invalid IP address."},
                   {"10.0.0.1", 0, "Please enter an integer between 1 and 80."},
                   // Ranges that run into addresses no unit can have.
                   {"223.255.255.250", 10, "Invalid IP address.\n224.0.0.0"},
                   {"126.255.255.255", 2, "Invalid IP address.\n127.0.0.0"},
                   {"10.0.0.1", 81, "Please enter an integer between 1 and 80."}};
    for (const Case& c : refused) {
        EXPECT_FALSE(controller_->SetAssignmentRange(c.start, c.count)) << c.start;
        EXPECT_EQ(ui_.LastMessage(), c.message) << c.start << " " << c.count;
    }
    EXPECT_EQ(net::FormatIpv4(controller_->GetAssignmentRange().start), "192.168.1.1");
    EXPECT_TRUE(controller_->SetAssignmentRange("10.0.0.1", 80));
    EXPECT_EQ(net::FormatIpv4(controller_->GetAssignmentRange().start), "10.0.0.1");
    EXPECT_EQ(controller_->GetAssignmentRange().count, 80);
}

TEST_F(NetworkSettings, AutoAssignmentGivesTickedRowsConsecutiveAddressesUpToTheCount) {
    ListUnits({Unit(0), Unit(1), Unit(2), Unit(3), Unit(4)});
    EXPECT_TRUE(controller_->AutoAssign());  // nothing ticked: nothing changes
    EXPECT_EQ(controller_->CellText(0, ScanColumn::kIpAddress), "192.168.0.10");

    Tick({0, 1, 3, 4});
    ASSERT_TRUE(controller_->ApplySubnetMask("255.255.0.0"));
    ASSERT_TRUE(controller_->SetAssignmentRange("192.168.0.254", 3));
    EXPECT_TRUE(controller_->AutoAssign());
    const std::vector<std::string> expected = {"192.168.0.254", "192.168.0.255", "192.168.0.12",
                                               "192.168.1.0", "192.168.0.14"};
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(controller_->CellText(row, ScanColumn::kIpAddress), expected[row]) << row;
    }
    EXPECT_EQ(controller_->CellText(2, ScanColumn::kSubnetMask), "255.255.255.0");
}

TEST_F(NetworkSettings, AutoAssignmentRefusesAddressesThatAreNoHostOfTheUnitsSubnet) {
    ListUnits({Unit(0), Unit(1), Unit(2)});  // 192.168.0.10 to .12, all /24
    Tick({0, 1, 2});
    struct Case {
        const char* start;
        int count;
        std::string refused;  // the lines after "Invalid IP address."
    } cases[] = {
        {"192.168.0.254", 2, "\n192.168.0.255 (00-1B-62-00-00-01, 255.255.255.0)"},
        {"192.168.1.0", 1, "\n192.168.1.0 (00-1B-62-00-00-00, 255.255.255.0)"},
        {"223.255.255.254", 3,
         "\n223.255.255.255 (00-1B-62-00-00-01, 255.255.255.0)"
         "\n224.0.0.0 (00-1B-62-00-00-02, 255.255.255.0)"},
    };
    for (const Case& c : cases) {
        // A range as the system file may hold it, without the dialog's check.
        AssignmentRange range;
        range.start = *net::ParseIpv4(c.start);
        range.count = c.count;
        controller_->LoadAssignmentRange(range);
        ui_.messages.clear();
        EXPECT_FALSE(controller_->AutoAssign()) << c.start;
        EXPECT_EQ(ui_.messages, std::vector<std::string>{"Invalid IP address." + c.refused});
        for (std::size_t row = 0; row < 3; ++row) {
            EXPECT_EQ(controller_->RowElement(row).ip_address,
                      Unit(static_cast<int>(row)).ip_address)
                << c.start << " changed row " << row;
        }
    }
}

// A reactor whose timers never fire: an engine built on it never ends a
// command by its time-out.
class TimerlessReactor : public Reactor {
  public:
    explicit TimerlessReactor(Reactor& real) : real_(real) {}
    TimerId StartTimer(std::chrono::milliseconds, std::function<void()>) override {
        return ++next_;
    }
    void StopTimer(TimerId) override {}
    void WatchReadable(int fd, std::function<void()> callback) override {
        real_.WatchReadable(fd, std::move(callback));
    }
    void UnwatchReadable(int fd) override { real_.UnwatchReadable(fd); }

  private:
    Reactor& real_;
    TimerId next_ = 0;
};

// Only the engine uses the timerless reactor; the controller keeps real timers. Its own deadline
// still ends the search, with an extra message and a non-empty SearchError. During configuration
// the silent unit's write never ends in the engine, yet the controller moves on, lists the silent
// unit as unanswered, and returns to kIdle.
TEST_F(NetworkSettings, SearchAndConfigurationEndEvenWhenTheEngineNeverSaysSo) {
    sim::SimUnit silent = Unit(1);
    silent.never_ack = true;
    StartSimulator({Unit(0), silent});
    TimerlessReactor timerless(reactor_);
    scan_ = std::make_unique<Scan>(timerless, network_, FastTimings());
    controller_ = std::make_unique<NetworkSettingController>(*scan_, reactor_, ui_, kKnownTypes);

    ASSERT_TRUE(controller_->StartSearch());
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });
    EXPECT_EQ(ui_.open_progress, 0);
    EXPECT_EQ(ui_.messages,
              (std::vector<std::string>{"The search did not end in time.", "2 unit(s) found."}));
    EXPECT_FALSE(controller_->SearchError().empty());

    // The silent unit's write never ends in the engine either.
    controller_->SelectAll();
    ui_.messages.clear();
    ASSERT_TRUE(controller_->Configure());
    RunUntil([&] {
        return controller_->GetState() == NetworkSettingController::State::kWaitingForRescan ||
               controller_->GetState() == NetworkSettingController::State::kSearching;
    });
    EXPECT_EQ(controller_->Unanswered(), std::vector<std::string>{FormatMacKey(silent.mac)});
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });
    EXPECT_EQ(ui_.open_progress, 0);
    // Both go before the reactor they were built on.
    controller_.reset();
    // The engine goes after the controller.
    scan_.reset();
}

// BreakRunningSequencer is called after StartSearch, because that is when the sequencer socket
// exists. The refused receive ends the search early. The same text becomes the first message and
// SearchError, and zero units are counted. The next search clears the error.
TEST_F(NetworkSettings, SearchEndedByAReceiveErrorSaysSo) {
    ListUnits({});
    ui_.messages.clear();
    ASSERT_TRUE(controller_->StartSearch());
    ASSERT_TRUE(BreakRunningSequencer());
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });
    EXPECT_EQ(ui_.open_progress, 0);
    EXPECT_EQ(ui_.messages,
              (std::vector<std::string>{"The search ended early: receive: Connection refused",
                                        "0 unit(s) found."}));
    EXPECT_EQ(controller_->SearchError(), ui_.messages.front());
    // The next search runs normally again.
    ASSERT_TRUE(controller_->StartSearch());
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });
    EXPECT_TRUE(controller_->SearchError().empty());
}

// Auto-assignment gives the three rows .100 to .102, and row 1 is renamed NEW1. The unit that
// answers with the wrong acknowledgement counts as unanswered and is never reset, but it has
// applied its settings, so it shows .102. The unit that keeps its settings gives two mismatches,
// IP and name, reported after the count of units found.
TEST_F(NetworkSettings, RescanIsComparedWithWhatWasWritten) {
    sim::SimUnit stubborn = Unit(1);
    stubborn.ack_without_apply = true;  // acknowledges, keeps its settings
    sim::SimUnit wrong = Unit(2);
    wrong.wrong_ack = true;  // applies, answers with a reset acknowledgement
    ListUnits({Unit(0), stubborn, wrong});
    controller_->SelectAll();
    ASSERT_TRUE(controller_->SetAssignmentRange("192.168.0.100", 3));
    ASSERT_TRUE(controller_->AutoAssign());
    ASSERT_TRUE(controller_->EditCell(1, ScanColumn::kName, "NEW1"));
    ui_.messages.clear();

    ASSERT_TRUE(controller_->Configure());
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });

    EXPECT_EQ(controller_->Unanswered(), std::vector<std::string>{FormatMacKey(wrong.mac)});
    const std::string key = FormatMacKey(stubborn.mac);
    ASSERT_EQ(controller_->Mismatches().size(), 2u);
    EXPECT_EQ(controller_->Mismatches()[0].column, ScanColumn::kIpAddress);
    EXPECT_EQ(controller_->Mismatches()[0].written, "192.168.0.101");
    EXPECT_EQ(controller_->Mismatches()[0].found, "192.168.0.11");
    EXPECT_EQ(controller_->Mismatches()[1].column, ScanColumn::kName);
    EXPECT_TRUE(controller_->NotFoundAfterWrite().empty());
    EXPECT_EQ(ui_.messages,
              (std::vector<std::string>{
                  "Connection failure to the following units.\n" + FormatMacKey(wrong.mac),
                  "3 unit(s) found.",
                  "The following units do not show the settings written.\n" + key +
                      ": IP Address is 192.168.0.11, written 192.168.0.101\n" + key +
                      ": Name is UNIT002, written NEW1"}));
    // The list shows what the units report, not what was meant.
    EXPECT_EQ(controller_->CellText(1, ScanColumn::kIpAddress), "192.168.0.11");
    EXPECT_EQ(controller_->CellText(2, ScanColumn::kIpAddress), "192.168.0.102");
    EXPECT_EQ(table_.Get(2)->resets, 0);
}

TEST_F(NetworkSettings, ConfigurationWritesResetsAndRescansTheTickedUnits) {
    ListUnits({Unit(0), Unit(1), Unit(2)});
    Tick({0, 2});
    ASSERT_TRUE(controller_->SetAssignmentRange("192.168.5.1", 2));
    controller_->AutoAssign();
    ASSERT_TRUE(controller_->EditCell(2, ScanColumn::kWebPort, "8080"));
    ui_.messages.clear();

    ASSERT_TRUE(controller_->Configure());
    EXPECT_EQ(controller_->PendingWrites(), 2);
    EXPECT_FALSE(controller_->CanScan());
    EXPECT_EQ(ui_.status, "Writing now.");
    EXPECT_EQ(ui_.progress.back(), "Network Setting Change - VR-6200 Software | Writing now.");
    RunUntil([&] {
        return controller_->GetState() == NetworkSettingController::State::kWaitingForRescan;
    });
    EXPECT_EQ(controller_->PendingResets(), 0);
    EXPECT_EQ(ui_.open_progress, 1) << "the progress stays until the search ends";
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });

    EXPECT_EQ(ui_.open_progress, 0);
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"3 unit(s) found."});
    EXPECT_TRUE(controller_->Unanswered().empty());
    ASSERT_EQ(controller_->RowCount(), 3u);
    EXPECT_EQ(controller_->CellText(0, ScanColumn::kIpAddress), "192.168.5.1");
    EXPECT_EQ(controller_->CellText(1, ScanColumn::kIpAddress), "192.168.0.11");
    EXPECT_EQ(controller_->CellText(2, ScanColumn::kIpAddress), "192.168.5.2");
    EXPECT_EQ(controller_->CellText(2, ScanColumn::kWebPort), "8080");
    EXPECT_EQ(controller_->TickedCount(), 0);
    for (std::size_t unit : {0u, 2u}) {
        EXPECT_EQ(table_.Get(unit)->writes_applied, 1) << unit;
        EXPECT_EQ(table_.Get(unit)->resets, 1) << unit;
    }
    EXPECT_EQ(table_.Get(1)->writes_applied, 0);
    EXPECT_EQ(table_.Get(1)->resets, 0);
}

// The silent unit is reported as a connection failure before the count of units found and is never
// reset. The unit that did acknowledge is reset, and searching is possible again.
TEST_F(NetworkSettings, UnitThatNeverAcknowledgesEndsTheFlowWithAFailure) {
    sim::SimUnit silent = Unit(1);
    silent.never_ack = true;
    ListUnits({Unit(0), silent});
    controller_->SelectAll();
    ui_.messages.clear();
    ASSERT_TRUE(controller_->Configure());
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });

    EXPECT_EQ(controller_->Unanswered(), std::vector<std::string>{FormatMacKey(silent.mac)});
    EXPECT_EQ(ui_.messages,
              (std::vector<std::string>{
                  "Connection failure to the following units.\n" + FormatMacKey(silent.mac),
                  "2 unit(s) found."}));
    EXPECT_EQ(ui_.open_progress, 0);
    EXPECT_EQ(table_.Get(0)->resets, 1);
    EXPECT_EQ(table_.Get(1)->resets, 0);
    EXPECT_TRUE(controller_->CanScan());
}

// The sequencer exists only to be passed to OnWriteAck. An acknowledgement from an unlisted MAC
// leaves the pending write in place. The listed unit's acknowledgement moves it from pending write
// to pending reset, and that reset reaches the simulator before the flow goes idle.
TEST_F(NetworkSettings, AcknowledgementForAnUnlistedUnitResetsNothing) {
    sim::SimUnit silent = Unit(0);
    silent.never_ack = true;
    ListUnits({silent});
    controller_->SelectAll();
    ASSERT_TRUE(controller_->Configure());

    // Acknowledgements handed to the engine as a sequencer would.
    CommandSeq sequencer(*scan_, reactor_, network_, FastTimings());
    const auto stranger = MakeAck(Command::kWriteAckCode, 0, Unit(7).mac);
    scan_->OnWriteAck(sequencer, CmdWriteAck(stranger.data(), stranger.size()));
    EXPECT_EQ(controller_->PendingWrites(), 1);
    EXPECT_EQ(controller_->PendingResets(), 0);

    const auto listed = MakeAck(Command::kWriteAckCode, 0, silent.mac);
    scan_->OnWriteAck(sequencer, CmdWriteAck(listed.data(), listed.size()));
    EXPECT_EQ(controller_->PendingWrites(), 0);
    EXPECT_EQ(controller_->PendingResets(), 1);
    RunUntil([&] { return responder_->GetCounters().resets == 1; });
    RunUntil([&] { return controller_->GetState() == NetworkSettingController::State::kIdle; });
    EXPECT_EQ(table_.Get(0)->resets, 1);
}

}  // namespace
}  // namespace vr6200::scan::testing
