/*
 * Builds default simulated units and keeps the process's units in a mutex-guarded table. Reads
 * hand out copies, and units are changed in place only through Update.
 */
#include "sim/sim_units.h"

#include <cstdio>

namespace vr6200::sim {

SimUnit MakeGeneratedUnit(int index) {
    static const char* const kModels[] = {"VR-6200EX", "VR-6200MI", "VR-6700MS", "VR-6760DS"};
    SimUnit unit;
    // The index's low two bytes end the MAC: index 300 gives 00-1B-62-00-01-2C.
    unit.mac = {0x00,
                0x1B,
                0x62,
                0x00,
                static_cast<std::uint8_t>(index >> 8),
                static_cast<std::uint8_t>(index)};
    // 192.168.0.10 onwards
    unit.ip_address = net::Ipv4Address::FromHostOrder(
        net::Ipv4Address::FromOctets(192, 168, 0, 10).ToHostOrder() +
        static_cast<std::uint32_t>(index));
    unit.subnet_mask = net::Ipv4Address::FromOctets(255, 255, 255, 0);
    unit.gateway = net::Ipv4Address::FromOctets(192, 168, 0, 1);
    unit.web_port = 80;
    char name[16];
    // Modulo 1000 keeps three digits, so index 999 is named UNIT000.
    std::snprintf(name, sizeof name, "UNIT%03d", (index + 1) % 1000);
    unit.name = name;
    unit.type = kModels[index % 4];
    return unit;
}

std::size_t SimUnitTable::Add(const SimUnit& unit) {
    std::lock_guard lock(mutex_);
    units_.push_back(unit);
    return units_.size() - 1;
}

std::size_t SimUnitTable::Size() const {
    std::lock_guard lock(mutex_);
    return units_.size();
}

std::vector<SimUnit> SimUnitTable::Snapshot() const {
    std::lock_guard lock(mutex_);
    return units_;
}

std::optional<SimUnit> SimUnitTable::Get(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= units_.size()) {
        return std::nullopt;
    }
    return units_[index];
}

// When MACs repeat, the first match wins.
std::optional<std::size_t> SimUnitTable::Find(const scan::MacAddress& mac) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (units_[i].mac == mac) {
            return i;
        }
    }
    return std::nullopt;
}

// `change` runs while the lock is held, so it must not call back into this table, since std::mutex
// is not recursive.
bool SimUnitTable::Update(std::size_t index, const std::function<void(SimUnit&)>& change) {
    std::lock_guard lock(mutex_);
    if (index >= units_.size()) {
        return false;
    }
    change(units_[index]);
    return true;
}

}  // namespace vr6200::sim
