// IPv4 values are 32-bit numbers in network byte order: the first octet is the first
// byte in memory, whatever the host's byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vr6200 {

using Ipv4 = std::uint32_t;

Ipv4 MakeIpv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
std::uint8_t Ipv4Octet(Ipv4 address, int index);  // index 0 = first octet
std::uint32_t Ipv4ToHost(Ipv4 address);           // first octet in the top bits
Ipv4 Ipv4FromHost(std::uint32_t hostOrder);

// Strict dotted decimal: four decimal numbers 0..255 separated by dots.
std::optional<Ipv4> ParseIpv4(std::string_view text);
std::string FormatIpv4(Ipv4 address);

// Not 0.0.0.0/8, not 127/8, not 224 and above; host part under mask neither 0 nor all ones.
bool IsValidHostAddress(Ipv4 address, Ipv4 mask);
// Non-zero, contiguous one-bits from the top, two lowest bits zero.
bool IsValidSubnetMask(Ipv4 mask);
// First octet 225 to 238.
bool IsMulticastAddress(Ipv4 address);

}  // namespace vr6200
