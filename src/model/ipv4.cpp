/*
 * Bridges the model's raw network-order Ipv4 numbers to the net library. Octets are packed and
 * read with memcpy, so the order follows memory layout, not the host's byte order. Parsing,
 * formatting and the validity checks convert through net::Ipv4Address::FromNetworkOrder or
 * ToNetworkOrder and hand the work to net.
 */
#include "model/ipv4.h"

#include "net/ipv4.h"

#include <arpa/inet.h>

#include <cstring>

namespace vr6200 {

Ipv4 MakeIpv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    // Copying bytes instead of shifting keeps a first in memory on any host.
    const std::uint8_t bytes[4] = {a, b, c, d};
    Ipv4 address;
    std::memcpy(&address, bytes, 4);
    return address;
}

std::uint8_t Ipv4Octet(Ipv4 address, int index) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address, 4);
    // Masking with 3 wraps any index into 0..3, so index 5 reads octet 1 and never reads past the
    // array.
    return bytes[index & 3];
}

std::uint32_t Ipv4ToHost(Ipv4 address) {
    return ntohl(address);
}

Ipv4 Ipv4FromHost(std::uint32_t hostOrder) {
    return htonl(hostOrder);
}

std::optional<Ipv4> ParseIpv4(std::string_view text) {
    const std::optional<net::Ipv4Address> address = net::ParseIpv4(text);
    if (!address) {
        return std::nullopt;
    }
    return address->ToNetworkOrder();
}

std::string FormatIpv4(Ipv4 address) {
    return net::FormatIpv4(net::Ipv4Address::FromNetworkOrder(address));
}

bool IsValidHostAddress(Ipv4 address, Ipv4 mask) {
    return net::IsHostWithinMask(net::Ipv4Address::FromNetworkOrder(address),
                                 net::Ipv4Address::FromNetworkOrder(mask));
}

bool IsValidSubnetMask(Ipv4 mask) {
    return net::IsValidSubnetMask(net::Ipv4Address::FromNetworkOrder(mask));
}

bool IsMulticastAddress(Ipv4 address) {
    return net::IsMulticastAddress(net::Ipv4Address::FromNetworkOrder(address));
}

}  // namespace vr6200
