#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scan/poll_reactor.h"
#include "scan/scan.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"

namespace vr6200::scan::testing {

inline constexpr Ipv4 kLoopback = 0x7F000001u;           // 127.0.0.1
inline constexpr Ipv4 kLoopbackBroadcast = 0x7FFFFFFFu;  // 127.255.255.255

// Short waits so that a whole configuration flow takes well under a second.
inline ScanTimings FastTimings() {
    ScanTimings timings;
    timings.request = std::chrono::milliseconds(250);
    timings.write = std::chrono::milliseconds(250);
    timings.reset = std::chrono::milliseconds(250);
    timings.rescan_delay = std::chrono::milliseconds(50);
    return timings;
}

// Simulated units answering on loopback broadcast, a port the system picks,
// and an engine that reaches them only there.
class LoopbackFixture : public ::testing::Test {
  protected:
    void StartSimulator(const std::vector<sim::SimUnit>& units,
                        sim::UdpResponderOptions options = {}) {
        for (const sim::SimUnit& unit : units) {
            table_.Add(unit);
        }
        options.listen_address = kLoopbackBroadcast;
        options.port = 0;
        responder_ = std::make_unique<sim::UdpResponder>(reactor_, table_, options);
        std::string error;
        ASSERT_TRUE(responder_->Open(error)) << error;
        network_.port = responder_->Port();
        scan_ = std::make_unique<Scan>(reactor_, network_, FastTimings());
    }

    static ScanNetwork LoopbackNetwork() {
        ScanNetwork network;
        network.destination = kLoopbackBroadcast;
        network.bind_address = kLoopback;
        network.loopback_only = true;
        return network;
    }

    // Runs the reactor until `done` holds; fails the test after two seconds.
    void RunUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(reactor_.RunUntil(done, std::chrono::milliseconds(2000)))
            << "timed out waiting";
    }

    PollReactor reactor_;
    sim::SimUnitTable table_;
    std::unique_ptr<sim::UdpResponder> responder_;
    ScanNetwork network_ = LoopbackNetwork();
    std::unique_ptr<Scan> scan_;
};

// Records what an engine tells its listeners.
class RecordingListener : public ScanListener {
  public:
    void OnScanFinished() override { ++scans_finished; }
    void OnWriteAck(std::uint8_t, const MacAddress& mac) override { write_acks.push_back(mac); }
    void OnResetAck(std::uint8_t, const MacAddress& mac) override { reset_acks.push_back(mac); }
    void OnWriteFailed(const MacAddress& mac) override { write_failures.push_back(mac); }
    void OnResetFailed(const MacAddress& mac) override { reset_failures.push_back(mac); }

    int scans_finished = 0;
    std::vector<MacAddress> write_acks, reset_acks, write_failures, reset_failures;
};

inline sim::SimUnit Unit(int index, const std::string& type = "VR-6200EX") {
    sim::SimUnit unit = sim::MakeGeneratedUnit(index);
    unit.type = type;
    return unit;
}

}  // namespace vr6200::scan::testing
