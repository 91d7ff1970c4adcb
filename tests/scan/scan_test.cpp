/*
 * Runs Scan end to end over loopback, against simulated units from the fixture and ScriptedPeer
 * instances that send hand-built datagrams. The tests cover deduplicated searches, tolerance of
 * junk, empty and extra datagrams, write and reset acknowledgements and time-outs, the loopback
 * guard, the check-code source address and CSV export. A RecordingListener counts finished scans
 * and collects acknowledged and failed MACs. Each test drives the reactor until that listener
 * shows the expected event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "loopback_fixture.h"
#include "scan/scan.h"
#include "scripted_peer.h"
#include "support/temp_folder.h"

namespace vr6200::scan::testing {
namespace {

// Copies the simulated unit's addresses, name and web port, which is what MakeReport needs to
// build a report for a scripted peer.
UnitSettings SettingsOf(const sim::SimUnit& unit) {
    UnitSettings settings;
    settings.mac = unit.mac;
    settings.ip_address = unit.ip_address;
    settings.subnet_mask = unit.subnet_mask;
    settings.gateway = unit.gateway;
    settings.name = unit.name;
    settings.web_port = unit.web_port;
    return settings;
}

class ScanOverLoopback : public LoopbackFixture {
  protected:
    // The count is read before starting, so the wait ends on this search's finish even when the
    // helper is called again for a second search.
    void SearchAndWait() {
        scan_->AddListener(&listener_);
        const int before = listener_.scans_finished;
        ASSERT_TRUE(scan_->StartScan()) << scan_->LastError();
        RunUntil([&] { return listener_.scans_finished > before; });
    }
    RecordingListener listener_;
};

TEST_F(ScanOverLoopback, SearchListsEveryUnitOnceKeepingItsFirstAnswer) {
    sim::SimUnit twice = Unit(0);
    twice.answer_twice = true;
    sim::SimUnit untyped = Unit(1);
    untyped.empty_type = true;
    sim::UdpResponderOptions noisy;
    noisy.unknown_datagrams = true;
    noisy.oversized_datagrams = true;
    // Three simulated units: one answers twice, one reports an empty type, and one has another
    // type, while the responder also sends unknown and oversized datagrams.
    StartSimulator({twice, untyped, Unit(2, "VR-6700MS")}, noisy);

    // A peer whose answers no well-behaved unit sends: the same unit twice
    // with different addresses, echoed commands, unknown codes, a report
    // too long to be one.
    sim::SimUnit first = Unit(10);
    sim::SimUnit changed = first;
    changed.ip_address = net::Ipv4Address::FromOctets(10, 0, 0, 1);
    sim::SimUnit oversized_unit = Unit(11);
    // The peer answers only search requests, with a valid report, short and unknown datagrams, an
    // oversized report and a second report for the same MAC.
    ScriptedPeer peer(reactor_, network_.port, [&](const Datagram& received) {
        if (received.empty() || received[0] != Command::kRequestCode) {
            return std::vector<Datagram>{};
        }
        Datagram oversized = MakeReport(SettingsOf(oversized_unit), "VR-6200EX");
        // Padded to 1500 bytes, the report is too long to be accepted, so its unit must not appear
        // among the results.
        oversized.resize(1500, 0x20);
        return std::vector<Datagram>{MakeReport(SettingsOf(first), "VR-6200MI"),
                                     {0x90, 0, 0},
                                     Datagram(75, 0xA0),
                                     Datagram(9, 0xB0),
                                     {0x42},
                                     oversized,
                                     MakeReport(SettingsOf(changed), "VR-6200MI")};
    });
    ASSERT_TRUE(peer.Bound());

    SearchAndWait();
    EXPECT_EQ(listener_.scans_finished, 1);
    const auto& results = scan_->GetResults();
    // There are four results: the three simulated units plus `first`. The oversized unit is
    // dropped, and `changed` shares first's MAC.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_NE(scan_->FindElement(FormatMacKey(twice.mac)), nullptr);
    // A unit that reports an empty type is listed with type KT-420.
    EXPECT_EQ(scan_->FindElement(FormatMacKey(untyped.mac))->type, "KT-420");
    EXPECT_EQ(scan_->FindElement(FormatMacKey(Unit(2).mac))->type, "VR-6700MS");
    const ScanElement* kept = scan_->FindElement(FormatMacKey(first.mac));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->ip_address, first.ip_address);
    EXPECT_EQ(kept->name, first.name);
    EXPECT_EQ(scan_->FindElement(FormatMacKey(oversized_unit.mac)), nullptr);
    EXPECT_EQ(responder_->GetCounters().check_mismatches, 0);

    // A new search forgets the old results.
    table_.Update(2, [](sim::SimUnit& unit) { unit.mac[5] = 0xEE; });
    SearchAndWait();
    EXPECT_EQ(scan_->FindElement(FormatMacKey(Unit(2).mac)), nullptr);
    // The reference taken before the second search still shows four entries: three simulated units
    // and the peer's `first`.
    EXPECT_EQ(results.size(), 4u);
}

TEST_F(ScanOverLoopback, BurstOfAnswersIsNotLost) {
    std::vector<sim::SimUnit> units;
    // All 200 units answer the same request at once, and every report must be received.
    for (int i = 0; i < 200; ++i) {
        units.push_back(Unit(i));
    }
    StartSimulator(units);
    SearchAndWait();
    EXPECT_EQ(scan_->GetResults().size(), 200u);
}

TEST_F(ScanOverLoopback, EmptyDatagramsAndStrayAcknowledgementsDoNotEndTheSearch) {
    // The simulator sends an empty datagram and a write and a reset
    // acknowledgement nobody asked for before its reports; a peer sends an
    // empty datagram between two reports.
    sim::UdpResponderOptions faults;
    faults.empty_datagrams = true;
    faults.stray_acks = true;
    StartSimulator({Unit(0), Unit(1)}, faults);
    ScriptedPeer peer(reactor_, network_.port, [](const Datagram& received) {
        if (received.empty() || received[0] != Command::kRequestCode) {
            return std::vector<Datagram>{};
        }
        return std::vector<Datagram>{MakeReport(SettingsOf(Unit(5)), "VR-6200EX"), Datagram{},
                                     MakeReport(SettingsOf(Unit(6)), "VR-6200EX")};
    });
    SearchAndWait();
    // Units 0 and 1 from the simulator plus units 5 and 6 from the peer make four.
    EXPECT_EQ(scan_->GetResults().size(), 4u);
    EXPECT_TRUE(scan_->SearchError().empty()) << scan_->SearchError();
    EXPECT_TRUE(listener_.write_acks.empty());
    EXPECT_TRUE(listener_.reset_acks.empty());
    // The search ran to its time-out, once.
    reactor_.RunUntil([] { return false; }, FastTimings().request * 2);
    EXPECT_EQ(listener_.scans_finished, 1);
}

TEST_F(ScanOverLoopback, SearchEndedByAReceiveErrorSaysSo) {
    StartSimulator({});
    scan_->AddListener(&listener_);
    ASSERT_TRUE(scan_->StartScan());
    // After the search starts, the fixture breaks its running sequencer so that the search must
    // end through a receive failure.
    ASSERT_TRUE(BreakRunningSequencer());

    RunUntil([&] { return listener_.scans_finished == 1; });
    EXPECT_NE(scan_->SearchError().find("receive"), std::string::npos) << scan_->SearchError();
    // It ended before its time-out, and the time-out does not end it again.
    reactor_.RunUntil([] { return false; }, FastTimings().request * 2);
    EXPECT_EQ(listener_.scans_finished, 1);
}

TEST_F(ScanOverLoopback, WriteAndResetAreAppliedAndAcknowledged) {
    StartSimulator({Unit(0), Unit(1)});
    SearchAndWait();
    ScanElement* element = scan_->FindElement(FormatMacKey(Unit(1).mac));
    ASSERT_NE(element, nullptr);
    // The element is edited in place, and WriteSettings then sends these values to the unit with
    // that MAC.
    element->ip_address = net::Ipv4Address::FromOctets(192, 168, 1, 100);
    element->web_port = 8080;
    element->name = "NEW";

    ASSERT_TRUE(scan_->WriteSettings(*element));
    RunUntil([&] { return !listener_.write_acks.empty(); });
    EXPECT_EQ(listener_.write_acks.front(), Unit(1).mac);
    ASSERT_TRUE(scan_->ResetUnit(*element));
    RunUntil([&] { return !listener_.reset_acks.empty(); });
    EXPECT_EQ(listener_.reset_acks.front(), Unit(1).mac);

    const sim::SimUnit written = *table_.Get(1);
    EXPECT_EQ(written.ip_address, net::Ipv4Address::FromOctets(192, 168, 1, 100));
    EXPECT_EQ(written.web_port, 8080);
    EXPECT_EQ(written.name, "NEW");
    EXPECT_EQ(written.resets, 1);
    // Only unit 1 was addressed, so unit 0 has applied no write.
    EXPECT_EQ(table_.Get(0)->writes_applied, 0);
    // The acknowledged commands' time-outs are gone with their sequences.
    reactor_.RunUntil([] { return false; }, FastTimings().write * 2);
    EXPECT_TRUE(listener_.write_failures.empty());
    EXPECT_TRUE(listener_.reset_failures.empty());
}

TEST_F(ScanOverLoopback, UnacknowledgedWriteEndsAsFailureAndItsSequencerIsReused) {
    sim::SimUnit silent = Unit(0);
    // A never_ack unit applies the write but sends no acknowledgement, so only the write time-out
    // can end the command.
    silent.never_ack = true;
    StartSimulator({silent});
    SearchAndWait();
    ASSERT_TRUE(scan_->WriteSettings(*scan_->FindElement(FormatMacKey(silent.mac))));
    RunUntil([&] { return !listener_.write_failures.empty(); });
    EXPECT_EQ(listener_.write_failures.front(), silent.mac);
    EXPECT_TRUE(listener_.write_acks.empty());
    EXPECT_EQ(table_.Get(0)->writes_applied, 1);
    // A search after the failed write must still work and find the single unit.
    SearchAndWait();
    EXPECT_EQ(scan_->GetResults().size(), 1u);
}

TEST_F(ScanOverLoopback, WriteAnsweredWithAResetAcknowledgementIsUnanswered) {
    sim::SimUnit wrong = Unit(0);
    // A wrong_ack unit answers a write with a reset acknowledgement, so neither acknowledgement
    // list changes and the write times out.
    wrong.wrong_ack = true;
    StartSimulator({wrong});
    SearchAndWait();
    ASSERT_TRUE(scan_->WriteSettings(*scan_->FindElement(FormatMacKey(wrong.mac))));
    RunUntil([&] { return !listener_.write_failures.empty(); });
    EXPECT_EQ(listener_.write_failures, std::vector<MacAddress>{wrong.mac});
    EXPECT_TRUE(listener_.write_acks.empty());
    EXPECT_TRUE(listener_.reset_acks.empty());
}

TEST_F(ScanOverLoopback, AckInAnotherUnitsNameLeavesTheAddressedUnitUnanswered) {
    StartSimulator({});
    const MacAddress other = Unit(9).mac;
    ScriptedPeer peer(reactor_, network_.port, [&](const Datagram& received) {
        if (received.empty()) {
            return std::vector<Datagram>{};
        }
        if (received[0] == Command::kRequestCode) {
            return std::vector<Datagram>{MakeReport(SettingsOf(Unit(1)), "VR-6200EX")};
        }
        // Every datagram other than a search request is answered with a write acknowledgement that
        // names Unit(9) instead of the addressed unit.
        return std::vector<Datagram>{MakeAck(Command::kWriteAckCode, 0, other)};
    });
    SearchAndWait();
    ASSERT_TRUE(scan_->WriteSettings(*scan_->FindElement(FormatMacKey(Unit(1).mac))));
    RunUntil([&] { return !listener_.write_failures.empty(); });
    // The acknowledgement is reported for the MAC it names, while the addressed unit's write still
    // ends as a failure.
    EXPECT_EQ(listener_.write_acks, std::vector<MacAddress>{other});
    EXPECT_EQ(listener_.write_failures, std::vector<MacAddress>{Unit(1).mac});
}

TEST_F(ScanOverLoopback, LoopbackGuardRefusesOtherDestinationsBeforeSending) {
    // A documentation address; bound to 127.0.0.1 the kernel would refuse
    // it too, should the guard ever fail.
    network_.destination = net::Ipv4Address::FromOctets(192, 0, 2, 1);
    network_.port = 47999;
    // A new Scan is built with the changed network settings.
    scan_ = std::make_unique<Scan>(reactor_, network_, FastTimings());
    scan_->AddListener(&listener_);

    EXPECT_FALSE(scan_->StartScan());
    EXPECT_NE(scan_->LastError().find("refused"), std::string::npos) << scan_->LastError();
    // Even though StartScan failed, listeners are still told the scan finished, with no results.
    RunUntil([&] { return listener_.scans_finished == 1; });
    EXPECT_TRUE(scan_->GetResults().empty());

    ScanElement element;
    element.mac = Unit(3).mac;
    EXPECT_FALSE(scan_->WriteSettings(element));
    // A write refused by the guard is reported as exactly one write failure.
    RunUntil([&] { return listener_.write_failures.size() == 1; });
}

TEST_F(ScanOverLoopback, CheckCodeUsesTheAddressTheDatagramLeavesFrom) {
    // Units that ignore a command whose check code does not fit its sender.
    sim::UdpResponderOptions strict;
    strict.ignore_bad_check = true;
    // The loop runs once bound to loopback and once unbound, and in both cases the local address
    // used for the check code must be loopback.
    for (const std::optional<net::Ipv4Address>& bind :
         {std::optional<net::Ipv4Address>(kLoopback), std::optional<net::Ipv4Address>()}) {
        SCOPED_TRACE(bind ? "bound" : "not bound");
        network_.bind_address = bind;
        StartSimulator({Unit(0)}, strict);
        EXPECT_EQ(scan_->LocalAddress(), kLoopback);
        SearchAndWait();
        EXPECT_EQ(scan_->GetResults().size(), 1u);
        // Strict units would ignore a command whose check code does not fit its sender, so both a
        // result and zero mismatches are required.
        EXPECT_EQ(responder_->GetCounters().check_mismatches, 0);
    }
}

TEST_F(ScanOverLoopback, LoopbackGuardRefusesAnotherBindAddress) {
    network_.bind_address = net::Ipv4Address::FromOctets(192, 0, 2, 1);
    network_.port = 47999;
    scan_ = std::make_unique<Scan>(reactor_, network_, FastTimings());
    scan_->AddListener(&listener_);
    EXPECT_FALSE(scan_->StartScan());
    // A non-loopback bind address is refused before any socket is bound, and the scan still
    // reports finished.
    EXPECT_NE(scan_->LastError().find("refused to bind"), std::string::npos) << scan_->LastError();
    RunUntil([&] { return listener_.scans_finished == 1; });
}

// Export

class ScanExport : public LoopbackFixture {
  protected:
    vr6200::test::TempFolder folder_;
    // The export path lies inside a temporary folder owned by the fixture.
    std::filesystem::path path_ = folder_ / "scan.csv";
};

// The header row, like every data row, ends with CRLF.
const std::string kHeader =
    "MAC Address,Type,IP Address,Subnet mask,Default gateway,Webs port,Name\r\n";

TEST_F(ScanExport, EmptyResultsGiveHeaderAndZeroByte) {
    Scan scan(reactor_, network_, FastTimings());
    ASSERT_TRUE(scan.ExportCsv(path_));
    // With no results the file holds only the header followed by a single zero byte.
    EXPECT_EQ(vr6200::test::ReadText(path_), kHeader + std::string(1, '\0'));
}

TEST_F(ScanExport, OneLinePerUnitWithAwkwardNamesQuoted) {
    sim::SimUnit ex1 = Unit(0);
    ex1.mac = {0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
    ex1.name = "EX1";
    sim::SimUnit awkward = Unit(1, "VR-6200MI");
    // A name with a comma and quotes is written quoted, with its inner quotes doubled.
    awkward.name = "A,\"b\"";
    sim::SimUnit other_type = Unit(2, "XX-1");
    StartSimulator({ex1, awkward, other_type});
    RecordingListener listener;
    scan_->AddListener(&listener);
    scan_->StartScan();
    RunUntil([&] { return listener.scans_finished == 1; });

    // Changes made to the elements are exported, units of any type too.
    scan_->FindElement(FormatMacKey(other_type.mac))->web_port = 8080;
    ASSERT_TRUE(scan_->ExportCsv(path_));
    EXPECT_EQ(vr6200::test::ReadText(path_),
              kHeader +
                  "00-11-22-33-44-AA,VR-6200EX,192.168.0.10,255.255.255.0,192.168.0.1,80,EX1\r\n" +
                  "00-1B-62-00-00-01,VR-6200MI,192.168.0.11,255.255.255.0,192.168.0.1,80,\"A,"
                  "\"\"b\"\"\"\r\n" +
                  "00-1B-62-00-00-02,XX-1,192.168.0.12,255.255.255.0,192.168.0.1,8080,UNIT003\r\n" +
                  std::string(1, '\0'));
}

TEST_F(ScanExport, UnwritablePathIsReported) {
    Scan scan(reactor_, network_, FastTimings());
    // A path under folders that do not exist makes ExportCsv return false.
    EXPECT_FALSE(scan.ExportCsv(path_ / "no" / "such" / "folder.csv"));
}

}  // namespace
}  // namespace vr6200::scan::testing
