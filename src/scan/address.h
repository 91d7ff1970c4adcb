#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/ipv4.h"

namespace vr6200::scan {

// The address the units check the code of every sent command against: the
// source address of the datagram as it leaves. That is the bind address when
// one is given; otherwise the address the system picks for `destination`
// (found by connecting a socket, which sends nothing); only when no route
// leads there, the first non-loopback address of the host name, then of the
// interfaces, then 0.0.0.0.
net::Ipv4Address FindLocalAddress(const std::optional<net::Ipv4Address>& bind_address,
                                  net::Ipv4Address destination, std::uint16_t port);

// The source address the system picks for datagrams to `destination`;
// nothing when no route leads there.
std::optional<net::Ipv4Address> SourceAddressFor(net::Ipv4Address destination, std::uint16_t port);

// True when a socket can be bound to `address` on this host (an address of
// one of its interfaces, or 0.0.0.0); otherwise false with `error` set.
bool CanBindTo(net::Ipv4Address address, std::string& error);

}  // namespace vr6200::scan
