/*
 * Checks the simulator's unit table under concurrent use. A UdpResponder runs on its own reactor
 * thread while a second thread takes snapshots of the table in a loop. The test thread scans the
 * 20 units over loopback and writes a new web port to each of them. Once every accepted write is
 * acknowledged, the threads are stopped in order and every unit must show the new port.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "scan/poll_reactor.h"
#include "scan/scan.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"

namespace vr6200::sim {
namespace {

using namespace std::chrono_literals;

// Counts finished scans and write acknowledgements; reset acknowledgements are ignored.
class Finished : public scan::ScanListener {
  public:
    void OnScanFinished() override { ++scans; }
    void OnWriteAck(std::uint8_t, const scan::MacAddress&) override { ++write_acks; }
    void OnResetAck(std::uint8_t, const scan::MacAddress&) override {}
    int scans = 0;
    int write_acks = 0;
};

// The units' table is read by another thread (as the web side does) while
// the UDP side applies writes.
TEST(SimulatorThread, WritesAppliedOnTheSimulatorThreadAreSeenByReaders) {
    SimUnitTable table;
    for (int i = 0; i < 20; ++i) {
        table.Add(MakeGeneratedUnit(i));
    }
    scan::PollReactor sim_reactor;
    UdpResponderOptions options;
    // Port 0 lets the kernel choose a port; the scan reads the real one back through
    // responder.Port().
    options.port = 0;
    UdpResponder responder(sim_reactor, table, options);
    std::string error;
    ASSERT_TRUE(responder.Open(error)) << error;
    std::thread sim_thread([&] { sim_reactor.Run(); });

    std::atomic<bool> reading{true};
    std::thread reader([&] {
        while (reading) {
            // Reads every unit's field continuously, so reads overlap with the writes being
            // applied on the simulator thread.
            for (const SimUnit& unit : table.Snapshot()) {
                (void)unit.web_port;
            }
        }
    });

    scan::PollReactor reactor;
    scan::ScanNetwork network;
    network.destination = net::Ipv4Address::FromOctets(127, 255, 255, 255);
    network.port = responder.Port();
    network.bind_address = net::Ipv4Address::FromOctets(127, 0, 0, 1);
    network.loopback_only = true;
    scan::ScanTimings timings;
    timings.request = 200ms;
    timings.write = 500ms;
    scan::Scan engine(reactor, network, timings);
    Finished listener;
    engine.AddListener(&listener);
    engine.StartScan();
    // RunUntil drives the test thread's reactor until the predicate holds or 2 s pass.
    EXPECT_TRUE(reactor.RunUntil([&] { return listener.scans == 1; }, 2s));
    EXPECT_EQ(engine.GetResults().size(), 20u);
    int sent = 0;
    for (const auto& [key, element] : engine.GetResults()) {
        element->web_port = 8000;
        // Only writes that WriteSettings accepted are counted, so the wait below expects exactly
        // that many acknowledgements.
        sent += engine.WriteSettings(*element) ? 1 : 0;
    }
    EXPECT_TRUE(reactor.RunUntil([&] { return listener.write_acks == sent; }, 2s));

    // The reader and the simulator thread are both stopped and joined before the final check, so
    // no write is still in flight when the table is read.
    reading = false;
    reader.join();
    sim_reactor.Stop();
    sim_thread.join();
    for (const SimUnit& unit : table.Snapshot()) {
        EXPECT_EQ(unit.web_port, 8000);
    }
}

}  // namespace
}  // namespace vr6200::sim
