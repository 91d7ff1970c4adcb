#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vr6200::scan {

// An IPv4 address, subnet mask or gateway as a number with the first octet in
// the highest byte (192.168.0.10 is 0xC0A8000A). The wire order is produced
// only where a message is built or read.
using Ipv4 = std::uint32_t;

// Dotted text as the C library's inet_addr() reads it; text that does not
// convert yields 255.255.255.255, which fails every address rule below.
Ipv4 ParseIpv4(const std::string& text);
// Strict dotted-quad reading for program options; nullopt when malformed.
std::optional<Ipv4> ParseDottedQuad(const std::string& text);
std::string FormatIpv4(Ipv4 address);

bool IsLoopback(Ipv4 address);

// The unit address rules shared by the list edits and the setting dialogs.
bool IsValidHostAddress(Ipv4 address);
bool IsValidSubnetMask(Ipv4 mask);
bool IsHostWithinMask(Ipv4 address, Ipv4 mask);

// The address the check code of every sent command is computed with: the
// bind address when one is given; otherwise the first non-loopback IPv4
// address that the host name resolves to; otherwise the address of the first
// interface that is up and not loopback; otherwise 0.0.0.0.
Ipv4 FindLocalAddress(const std::optional<Ipv4>& bind_address);

}  // namespace vr6200::scan
