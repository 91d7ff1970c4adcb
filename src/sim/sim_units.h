#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/ipv4.h"
#include "scan/commands.h"

namespace vr6200::sim {

// One simulated unit: what it reports over UDP and serves over HTTP, and the
// faults it is told to show.
struct SimUnit {
    scan::MacAddress mac{};
    net::Ipv4Address ip_address;
    net::Ipv4Address subnet_mask = net::Ipv4Address::FromOctets(255, 255, 255, 0);
    net::Ipv4Address gateway;
    std::uint16_t web_port = 80;
    std::string name;
    std::string type = "VR-6200EX";

    // Faults of the discovery side.
    bool never_ack = false;          // writes and resets are applied but never acknowledged
    bool answer_twice = false;       // every report goes out twice
    bool empty_type = false;         // reports leave the type field empty
    bool ack_without_apply = false;  // writes are acknowledged but not applied
    bool wrong_ack = false;          // writes are answered with a reset acknowledgement

    // What the unit has been told so far.
    int writes_applied = 0;
    int resets = 0;
};

// The n-th generated unit (from 0): MAC 00-1B-62-00-hi-lo, site address
// 192.168.0.10 onwards, mask 255.255.255.0, gateway 192.168.0.1, port 80,
// the four unit models in turn, name "UNITnnn".
SimUnit MakeGeneratedUnit(int index);

// The simulated units of one simulator process. The UDP side and the web side
// run on different threads, so every access goes through the lock.
class SimUnitTable {
  public:
    std::size_t Add(const SimUnit& unit);
    std::size_t Size() const;
    std::vector<SimUnit> Snapshot() const;
    std::optional<SimUnit> Get(std::size_t index) const;
    // Index of the unit with this MAC address.
    std::optional<std::size_t> Find(const scan::MacAddress& mac) const;
    // Runs `change` on one unit under the lock; false for a bad index.
    bool Update(std::size_t index, const std::function<void(SimUnit&)>& change);

  private:
    mutable std::mutex mutex_;
    std::vector<SimUnit> units_;
};

}  // namespace vr6200::sim
