// The unit network rules that the pages apply beyond the model's setters, kept once
// for the pages, the command line and the JSON import.
#pragma once

#include <optional>
#include <string>

#include "net/ipv4.h"

namespace vr6200 {
class ContactOut;
class Exchange;
class System;
}  // namespace vr6200

namespace vr6200::settings {

enum class LanValue { kIpAddress, kWebPort, kTcpPort, kUdpPort };

// Sets a LAN value of the unit; while NAPT is off the matching WAN value follows
// (decided before the LAN value changes, which may switch NAPT on by itself). A
// refused value changes neither. Observers hear the LAN hint and, when it followed,
// the WAN hint. Returns whether the unit took the value.
bool SetLanAddress(Exchange& unit, const std::string& address);
bool SetLanPort(Exchange& unit, LanValue which, int port);

// The contact output's Access No. as the contact page takes it: empty, or exactly
// the control number digits in decimal digits, 1 to 1024.
enum class AccessNumberCheck { kAccepted, kDigits, kRange };
AccessNumberCheck SetAccessNumber(ContactOut& output, int digits, const std::string& text);

// Gives the units of slots 1..unit count consecutive addresses from `first`, LAN and
// WAN alike (NAPT stays off). Refused (nothing changes, a message) when the range runs
// past the end of the address space or out of the units' subnet.
std::optional<std::string> AssignConsecutiveAddresses(System& system, net::Ipv4Address first);

}  // namespace vr6200::settings
