/*
 * Finds the local IPv4 address to use for reaching a destination, and checks whether an address
 * can be bound. FindLocalAddress tries, in order, a non-default bind address, the source the
 * routing table picks, the first non-loopback address the host name resolves to, and the first
 * non-loopback address of an interface that is up. When all of these fail it answers the default
 * address. Each probe socket is closed before returning.
 */
#include "scan/address.h"

#include "net/ipv4.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vr6200::scan {

using net::Ipv4Address;

namespace {

std::optional<Ipv4Address> HostNameAddress() {
    char name[256] = {};
    // gethostname may leave a cut-short name without a terminator. The zeroed buffer, with one
    // byte held back, keeps the name terminated.
    if (gethostname(name, sizeof name - 1) != 0) {
        return std::nullopt;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for datagram entries only gives one entry per address instead of one per socket type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0) {
        return std::nullopt;
    }
    std::optional<Ipv4Address> found;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const Ipv4Address address = Ipv4Address::FromNetworkOrder(inet->sin_addr.s_addr);
        // The first non-loopback entry in resolver order wins; a name that resolves only to
        // loopback gives nothing.
        if (!net::IsLoopback(address)) {
            found = address;
            break;
        }
    }
    freeaddrinfo(list);
    return found;
}

std::optional<Ipv4Address> InterfaceAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::optional<Ipv4Address> found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // Entries with no address, a non-IPv4 address, a down interface or the loopback flag are
        // skipped.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const Ipv4Address address = Ipv4Address::FromNetworkOrder(inet->sin_addr.s_addr);
        if (!net::IsLoopback(address)) {
            found = address;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

std::optional<Ipv4Address> SourceAddressFor(Ipv4Address destination, std::uint16_t port) {
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return std::nullopt;
    }
    // Connecting a datagram socket only picks the route and the source
    // address; nothing goes out.
    const int enable = 1;
    // SO_BROADCAST lets connect accept a broadcast destination. A failure to set it is ignored.
    setsockopt(probe, SOL_SOCKET, SO_BROADCAST, &enable, sizeof enable);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = destination.ToNetworkOrder();
    std::optional<Ipv4Address> found;
    if (connect(probe, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            local.sin_addr.s_addr != htonl(INADDR_ANY)) {
            found = Ipv4Address::FromNetworkOrder(local.sin_addr.s_addr);
        }
    }
    close(probe);
    return found;
}

bool CanBindTo(Ipv4Address address, std::string& error) {
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Port 0 lets the system choose any free port; only the address is being tested.
    local.sin_port = 0;
    local.sin_addr.s_addr = address.ToNetworkOrder();
    const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    if (!bound) {
        error = net::FormatIpv4(address) + ": " + std::strerror(errno);
    }
    close(probe);
    return bound;
}

Ipv4Address FindLocalAddress(const std::optional<Ipv4Address>& bind_address,
                             Ipv4Address destination, std::uint16_t port) {
    // A bind address equal to the default Ipv4Address counts as not given. The same default is the
    // answer when every lookup fails.
    if (bind_address && *bind_address != Ipv4Address()) {
        return *bind_address;
    }
    if (auto address = SourceAddressFor(destination, port)) {
        return *address;
    }
    if (auto address = HostNameAddress()) {
        return *address;
    }
    if (auto address = InterfaceAddress()) {
        return *address;
    }
    return Ipv4Address();
}

}  // namespace vr6200::scan
