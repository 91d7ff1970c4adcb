#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

inline constexpr net::Ipv4Address kLoopback = net::Ipv4Address::FromOctets(127, 0, 0, 1);
inline constexpr net::Ipv4Address kLoopbackBroadcast =
    net::Ipv4Address::FromOctets(127, 255, 255, 255);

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

    // Makes the next receive of the one running sequencer (the only UDP
    // socket of this process bound to 127.0.0.1) fail: a socket that holds
    // a refusal takes its place. A datagram to a closed loopback port is
    // refused, and the refusal waits on the socket that sent it.
    static ::testing::AssertionResult BreakRunningSequencer() {
        int sequencer_socket = -1;
        for (int fd = 3; fd < 1024 && sequencer_socket < 0; ++fd) {
            sockaddr_in local{};
            socklen_t length = sizeof local;
            int type = 0;
            socklen_t type_length = sizeof type;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
                local.sin_family == AF_INET &&
                local.sin_addr.s_addr == kLoopback.ToNetworkOrder() &&
                getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_length) == 0 &&
                type == SOCK_DGRAM) {
                sequencer_socket = fd;
            }
        }
        if (sequencer_socket < 0) {
            return ::testing::AssertionFailure() << "no running sequencer";
        }
        sockaddr_in closed{};
        closed.sin_family = AF_INET;
        closed.sin_addr.s_addr = kLoopback.ToNetworkOrder();
        const int gone = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        socklen_t length = sizeof closed;
        if (bind(gone, reinterpret_cast<sockaddr*>(&closed), sizeof closed) != 0 ||
            getsockname(gone, reinterpret_cast<sockaddr*>(&closed), &length) != 0) {
            return ::testing::AssertionFailure() << "no free port";
        }
        close(gone);
        const int refused = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        pollfd pending{refused, POLLIN, 0};
        const bool broken =
            connect(refused, reinterpret_cast<sockaddr*>(&closed), sizeof closed) == 0 &&
            send(refused, "x", 1, 0) == 1 && poll(&pending, 1, 1000) == 1 &&
            (pending.revents & POLLERR) != 0 && dup2(refused, sequencer_socket) == sequencer_socket;
        close(refused);
        return broken ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no refusal to hand over";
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
