#include "model/ipv4.h"

#include "net/ipv4.h"

#include <arpa/inet.h>

#include <cstring>

namespace vr6200 {

Ipv4 MakeIpv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t bytes[4] = {a, b, c, d};
    Ipv4 address;
    std::memcpy(&address, bytes, 4);
    return address;
}

std::uint8_t Ipv4Octet(Ipv4 address, int index) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address, 4);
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
    const std::uint32_t a = Ipv4ToHost(address);
    const std::uint32_t m = Ipv4ToHost(mask);
    const std::uint32_t host = a & ~m;
    if (host == 0 || host == (~m)) {
        return false;
    }
    const std::uint32_t first = a >> 24;
    return first >= 1 && first != 127 && first < 224;
}

bool IsValidSubnetMask(Ipv4 mask) {
    const std::uint32_t m = Ipv4ToHost(mask);
    if (m == 0 || (m & 3u) != 0) {
        return false;
    }
    const std::uint32_t inverted = ~m;  // must be 0...01...1
    return (inverted & (inverted + 1)) == 0;
}

bool IsMulticastAddress(Ipv4 address) {
    const std::uint8_t first = Ipv4Octet(address, 0);
    return first >= 225 && first <= 238;
}

}  // namespace vr6200
