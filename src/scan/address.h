#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vr6200::scan {

// An IPv4 address, subnet mask or gateway as a number with the first octet in
// the highest byte (192.168.0.10 is 0xC0A8000A). The wire order is produced
// only where a message is built or read.
using Ipv4 = std::uint32_t;

// Strict dotted decimal (net::ParseIpv4); text that does not read yields
// 255.255.255.255, which fails every address rule below.
Ipv4 ParseIpv4(const std::string& text);
// The same reading; nullopt when malformed.
std::optional<Ipv4> ParseDottedQuad(const std::string& text);
std::string FormatIpv4(Ipv4 address);

bool IsLoopback(Ipv4 address);

// The unit address rules shared by the list edits and the setting dialogs.
bool IsValidHostAddress(Ipv4 address);
bool IsValidSubnetMask(Ipv4 mask);
bool IsHostWithinMask(Ipv4 address, Ipv4 mask);

// The address the units check the code of every sent command against: the
// source address of the datagram as it leaves. That is the bind address when
// one is given; otherwise the address the system picks for `destination`
// (found by connecting a socket, which sends nothing); only when no route
// leads there, the first non-loopback address of the host name, then of the
// interfaces, then 0.0.0.0.
Ipv4 FindLocalAddress(const std::optional<Ipv4>& bind_address, Ipv4 destination,
                      std::uint16_t port);

// The source address the system picks for datagrams to `destination`;
// nothing when no route leads there.
std::optional<Ipv4> SourceAddressFor(Ipv4 destination, std::uint16_t port);

// True when a socket can be bound to `address` on this host (an address of
// one of its interfaces, or 0.0.0.0); otherwise false with `error` set.
bool CanBindTo(Ipv4 address, std::string& error);

}  // namespace vr6200::scan
