/*
 * Applies LAN address and port changes to one exchange unit, copying them to the WAN values while
 * NAPT is off. It also checks the text of a contact output's access number and gives every unit of
 * a system consecutive addresses. The port setter picks its Exchange setter, getter and hints
 * through a table of member pointers. This lets all three ports share one flow: set, notify the
 * LAN hint, then copy to WAN and notify the WAN hint. Address assignment checks every slot before
 * it writes to any unit.
 */
#include "settings/unit_network.h"

#include <cstdint>
#include <vector>

#include "model/exchange.h"
#include "model/hints.h"
#include "model/ports.h"
#include "model/system.h"

namespace vr6200::settings {

using net::Ipv4Address;

namespace {

// Member-function pointers for one LAN port: the LAN setter, its getter and the WAN setter, with
// the hint observers receive for each side.
struct LanWan {
    int (Exchange::*set)(int);
    int (Exchange::*get)() const;
    int (Exchange::*wan_set)(int);
    Hint hint;
    Hint wan_hint;
};

LanWan PortOf(LanValue which) {
    switch (which) {
        case LanValue::kTcpPort:
            return {&Exchange::SetTcpPort, &Exchange::GetTcpPort, &Exchange::SetWanTcpPort,
                    kHintTcpPort, kHintWanTcpPort};
        case LanValue::kUdpPort:
            return {&Exchange::SetUdpPort, &Exchange::GetUdpPort, &Exchange::SetWanUdpPort,
                    kHintUdpPort, kHintWanUdpPort};
        case LanValue::kWebPort:
        case LanValue::kIpAddress:
        // kIpAddress and any unknown value fall to the web port entry; SetLanPort turns kIpAddress
        // away before it gets here.
        default:
            return {&Exchange::SetWebPort, &Exchange::GetWebPort, &Exchange::SetWanWebPort,
                    kHintWebPort, kHintWanWebPort};
    }
}

// Returns true for empty text, so an empty access number passes this check.
bool AllDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SetLanAddress(Exchange& unit, const std::string& address) {
    const bool follows = unit.IsNapt() == 0;
    if (unit.SetIpAddress(address) == 0) {
        return false;
    }
    unit.SetChanged();
    unit.NotifyObservers(kHintIpAddress);
    if (follows && unit.SetWanIpAddress(address) != 0) {
        unit.SetChanged();
        unit.NotifyObservers(kHintWanIpAddress);
    }
    return true;
}

bool SetLanPort(Exchange& unit, LanValue which, int port) {
    if (which == LanValue::kIpAddress) {
        return false;
    }
    const LanWan value = PortOf(which);
    const bool follows = unit.IsNapt() == 0;
    // The range test runs first, so the unit's setter never sees 0 or a value above 65535.
    if (port < 1 || port > 65535 || (unit.*value.set)(port) == 0) {
        return false;
    }
    unit.SetChanged();
    unit.NotifyObservers(value.hint);
    if (follows && (unit.*value.wan_set)(port) != 0) {
        unit.SetChanged();
        unit.NotifyObservers(value.wan_hint);
    }
    return true;
}

AccessNumberCheck SetAccessNumber(ContactOut& output, int digits, const std::string& text) {
    // Non-empty text must have exactly `digits` characters, all 0 to 9. With digits 4, "12" and
    // "12a4" give kDigits while "0012" goes on. Empty text skips both tests and reaches the
    // setter.
    if ((!text.empty() && static_cast<int>(text.size()) != digits) || !AllDigits(text)) {
        return AccessNumberCheck::kDigits;
    }
    // All zeros would empty the number: 1 to 1024 are asked for.
    if (!text.empty() && text.find_first_not_of('0') == std::string::npos) {
        return AccessNumberCheck::kRange;
    }
    // Any refusal by the output's setter is reported as kRange.
    if (output.SetOperationNumber(text) == 0) {
        return AccessNumberCheck::kRange;
    }
    return AccessNumberCheck::kAccepted;
}

std::optional<std::string> AssignConsecutiveAddresses(System& system, Ipv4Address first) {
    const std::uint64_t start = first.ToHostOrder();
    const int count = system.GetUnitCount();
    std::vector<Ipv4Address> addresses;
    for (int slot = 1; slot <= count; ++slot) {
        const std::uint64_t host = start + static_cast<std::uint64_t>(slot - 1);
        if (host > 0xFFFFFFFFull) {
            return "The " + std::to_string(count) + " addresses from " + net::FormatIpv4(first) +
                   " run past 255.255.255.255.";
        }
        const Ipv4Address address = Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(host));
        const Exchange& unit = *system.GetExchange(slot);
        const std::uint32_t mask = unit.GetSubnetMask().ToHostOrder();
        if ((host & mask) != (start & mask) ||
            !net::IsHostWithinMask(address, unit.GetSubnetMask())) {
            return "The " + std::to_string(count) + " addresses from " + net::FormatIpv4(first) +
                   " run out of the subnet " +
                   net::FormatIpv4(
                       Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(start & mask))) +
                   " / " + net::FormatIpv4(unit.GetSubnetMask()) + " (unit " +
                   std::to_string(slot) + ": " + net::FormatIpv4(address) + ").";
        }
        addresses.push_back(address);
    }
    // Writes happen only after every slot passed, so a refused range leaves all units unchanged.
    // Each unit's observers are told with kHintIpAddress alone.
    for (int slot = 1; slot <= count; ++slot) {
        Exchange& unit = *system.GetExchange(slot);
        unit.SetNapt(0);
        unit.SetIpAddress(addresses[static_cast<std::size_t>(slot - 1)]);
        unit.SetWanIpAddress(addresses[static_cast<std::size_t>(slot - 1)]);
        unit.SetNapt(0);
        unit.SetChanged();
        unit.NotifyObservers(kHintIpAddress);
    }
    return std::nullopt;
}

}  // namespace vr6200::settings
