// One IPv4 address (or subnet mask, gateway): a value with the first octet in
// the highest byte (192.168.0.10 holds 0xC0A8000A). The order on the wire is
// produced and read only where a socket call, a datagram or file text needs it.
#pragma once

#include <arpa/inet.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vr6200::net {

class Ipv4Address {
  public:
    constexpr Ipv4Address() = default;

    static constexpr Ipv4Address FromOctets(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                            std::uint8_t d) {
        return FromHostOrder((std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) |
                             (std::uint32_t{c} << 8) | std::uint32_t{d});
    }
    // First octet in the top bits.
    static constexpr Ipv4Address FromHostOrder(std::uint32_t value) {
        Ipv4Address address;
        address.value_ = value;
        return address;
    }
    // As in a sockaddr_in or a datagram: first octet first in memory.
    static Ipv4Address FromNetworkOrder(std::uint32_t wire) { return FromHostOrder(ntohl(wire)); }

    constexpr std::uint32_t ToHostOrder() const { return value_; }
    std::uint32_t ToNetworkOrder() const { return htonl(value_); }
    // index 0 = first octet
    constexpr std::uint8_t Octet(int index) const {
        return static_cast<std::uint8_t>(value_ >> (8 * (3 - (index & 3))));
    }

    friend constexpr auto operator<=>(Ipv4Address, Ipv4Address) = default;

  private:
    std::uint32_t value_ = 0;
};

// Strict dotted decimal: four decimal numbers 0..255 of one to three digits,
// separated by single dots, nothing before or after. Leading zeros are decimal
// ("010" is 10), as the files written so far hold them.
constexpr std::optional<Ipv4Address> ParseIpv4(std::string_view text) {
    std::uint32_t value = 0;
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.') {
                return std::nullopt;
            }
            ++pos;
        }
        std::uint32_t octet = 0;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            octet = octet * 10 + static_cast<std::uint32_t>(text[pos] - '0');
            ++pos;
            if (++digits > 3 || octet > 255) {
                return std::nullopt;
            }
        }
        if (digits == 0) {
            return std::nullopt;
        }
        value = (value << 8) | octet;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    return Ipv4Address::FromHostOrder(value);
}

inline std::string FormatIpv4(Ipv4Address address) {
    std::string text;
    text.reserve(15);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(address.Octet(i));
    }
    return text;
}

// The address rules every layer applies to a unit's settings.

constexpr bool IsLoopback(Ipv4Address address) {
    return address.Octet(0) == 127;
}

// Usable as a unit's own address: not 0.0.0.0/8, not 127/8, not 224 and above.
constexpr bool IsValidHostAddress(Ipv4Address address) {
    const std::uint8_t first = address.Octet(0);
    return first != 0 && first != 127 && first < 224;
}

// Non-zero, one-bits contiguous from the top, the two lowest bits zero.
constexpr bool IsValidSubnetMask(Ipv4Address mask) {
    const std::uint32_t m = mask.ToHostOrder();
    if (m == 0 || (m & 3u) != 0) {
        return false;
    }
    const std::uint32_t inverted = ~m;  // must be 0...01...1
    return (inverted & (inverted + 1)) == 0;
}

// A valid host address whose host part under `mask` is neither all zeros
// (the network) nor all ones (the broadcast).
constexpr bool IsHostWithinMask(Ipv4Address address, Ipv4Address mask) {
    const std::uint32_t inverted = ~mask.ToHostOrder();
    const std::uint32_t host = address.ToHostOrder() & inverted;
    return host != 0 && host != inverted && IsValidHostAddress(address);
}

// The multicast range the units accept: first octet 225 to 238.
constexpr bool IsMulticastAddress(Ipv4Address address) {
    const std::uint8_t first = address.Octet(0);
    return first >= 225 && first <= 238;
}

}  // namespace vr6200::net

template <>
struct std::hash<vr6200::net::Ipv4Address> {
    std::size_t operator()(vr6200::net::Ipv4Address address) const noexcept {
        return std::hash<std::uint32_t>{}(address.ToHostOrder());
    }
};
