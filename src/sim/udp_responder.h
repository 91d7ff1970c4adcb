#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/ipv4.h"
#include "scan/reactor.h"
#include "sim/sim_units.h"

namespace vr6200::sim {

struct UdpResponderOptions {
    // Must lie in 127.0.0.0/8. Broadcasts to 127.255.255.255 reach only a
    // socket bound to that address (or to any address, which is not allowed
    // here); a socket bound to 127.0.0.1 hears unicast only.
    net::Ipv4Address listen_address = net::Ipv4Address::FromOctets(127, 255, 255, 255);
    // 0 lets the system choose; Port() tells which.
    std::uint16_t port = 15000;
    // Commands whose check code does not match their source address are
    // logged; with this set they are also left unanswered.
    bool ignore_bad_check = false;
    // Faults of the whole simulator, sent before every answer.
    bool unknown_datagrams = false;
    bool oversized_datagrams = false;
    bool empty_datagrams = false;
    // Before the reports of each search: a write and a reset acknowledgement
    // that no command asked for.
    bool stray_acks = false;
    // Receives one line per notable event (no line end).
    std::function<void(const std::string&)> log;
};

// The discovery side of the simulated units: one UDP socket on which every
// unit of the table answers requests, writes and resets from loopback
// senders.
class UdpResponder {
  public:
    struct Counters {
        int requests = 0;
        int writes = 0;
        int resets = 0;
        int check_mismatches = 0;
        int refused_sources = 0;
    };

    static constexpr std::size_t kOversizedLength = 1500;
    static constexpr std::uint8_t kUnknownCode = 0x55;

    UdpResponder(scan::Reactor& reactor, SimUnitTable& units, UdpResponderOptions options);
    ~UdpResponder();
    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    // Binds the socket and starts answering; false (with `error` set) for a
    // listen address outside loopback or a socket failure.
    bool Open(std::string& error);
    void Close();
    std::uint16_t Port() const { return bound_port_; }
    Counters GetCounters() const { return counters_; }

  private:
    void OnReadable();
    void Handle(const std::uint8_t* data, std::size_t size, net::Ipv4Address source,
                std::uint16_t source_port);
    // True when the command may be answered.
    bool CheckCodeAccepted(const std::uint8_t* data, std::size_t size, std::size_t message_size,
                           net::Ipv4Address source);
    void SendTo(const std::vector<std::uint8_t>& bytes, net::Ipv4Address address,
                std::uint16_t port);
    void SendFaults(net::Ipv4Address address, std::uint16_t port);
    void Log(const std::string& line) const;

    scan::Reactor& reactor_;
    SimUnitTable& units_;
    UdpResponderOptions options_;
    int socket_ = -1;
    std::uint16_t bound_port_ = 0;
    Counters counters_;
};

}  // namespace vr6200::sim
