/*
 * Tests the single IPv4 parser and formatter, the byte order of addresses, the rules for valid
 * hosts, masks and hosts within a mask, and two calls that use real sockets: finding the local
 * source address for a destination and checking that an address can be bound. Helper A parses
 * table text for the validity tables. The last two tests send nothing to other hosts; they use
 * loopback and a documentation address.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "net/ipv4.h"
#include "scan/address.h"

namespace vr6200::scan {
namespace {

using net::Ipv4Address;

// Test tables hold well-formed text only.
Ipv4Address A(const char* text) {
    // A parse failure is reported but does not stop the test. A default address comes back, so the
    // rest of the table still runs.
    const std::optional<Ipv4Address> address = net::ParseIpv4(text);
    EXPECT_TRUE(address.has_value()) << text;
    return address.value_or(Ipv4Address());
}

// The one dotted-decimal reading every layer uses: the list edits, program
// options and file text all accept and refuse the same forms.
TEST(Address, OneStrictDottedDecimalReading) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"192.168.0.1", 0xC0A80001u},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"010.001.000.009", 0x0A010009u},  // leading zeros are decimal, as files hold them
        {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"10.1", std::nullopt},  // the C library's short forms are refused
        {"0x7f.0.0.1", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2.3", std::nullopt},
        {"0127.0.0.1", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"1.2.3.4x", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<net::Ipv4Address> parsed = net::ParseIpv4(c.text);
        // The ASSERT stops the loop at the first disagreement about acceptance, so *c.value is
        // only read when a value is expected.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->ToHostOrder(), *c.value) << c.text;
        }
    }
}

TEST(Address, WireOrderOnlyAtTheEdges) {
    const net::Ipv4Address address = net::Ipv4Address::FromOctets(192, 168, 0, 10);
    EXPECT_EQ(address.ToHostOrder(), 0xC0A8000Au);
    EXPECT_EQ(address.Octet(0), 192);
    EXPECT_EQ(address.Octet(3), 10);
    const std::uint32_t wire = address.ToNetworkOrder();
    unsigned char bytes[4];
    std::memcpy(bytes, &wire, 4);
    EXPECT_EQ(bytes[0], 192) << "the first octet goes first on the wire";
    EXPECT_EQ(bytes[3], 10);
    EXPECT_EQ(net::Ipv4Address::FromNetworkOrder(wire), address);
    EXPECT_EQ(net::FormatIpv4(address), "192.168.0.10");
    EXPECT_EQ(net::FormatIpv4(net::Ipv4Address::FromHostOrder(0xFFFFFFFFu)), "255.255.255.255");
    EXPECT_LT(net::Ipv4Address::FromOctets(10, 0, 0, 2), net::Ipv4Address::FromOctets(10, 0, 1, 0));
}

TEST(Address, ValidHostAddress) {
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {{"192.168.0.10", true}, {"0.1.2.3", false},        {"127.0.0.1", false},
                 {"224.0.0.1", false},   {"223.255.255.255", true}, {"10.0.0.0", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(net::IsValidHostAddress(A(c.address)), c.valid) << c.address;
    }
}

TEST(Address, ValidSubnetMask) {
    struct Case {
        const char* mask;
        bool valid;
    } cases[] = {{"0.0.0.0", false},       {"255.255.255.254", false}, {"255.255.255.255", false},
                 {"255.255.0.255", false}, {"255.255.255.252", true},  {"128.0.0.0", true},
                 {"255.255.255.0", true},  {"255.0.255.0", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(net::IsValidSubnetMask(A(c.mask)), c.valid) << c.mask;
    }
}

TEST(Address, HostWithinMask) {
    struct Case {
        const char* address;
        const char* mask;
        bool valid;
    } cases[] = {
        {"192.168.0.10", "255.255.255.0", true},   {"192.168.0.0", "255.255.255.0", false},
        {"192.168.0.255", "255.255.255.0", false}, {"127.0.0.1", "255.0.0.0", false},
        {"224.0.0.1", "255.255.255.0", false},     {"10.1.2.3", "255.255.0.255", true},
        {"192.168.1.1", "255.255.255.0", true},    {"192.168.0.10", "255.255.255.255", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(net::IsHostWithinMask(A(c.address), A(c.mask)), c.valid)
            << c.address << " / " << c.mask;
    }
}

TEST(Address, LocalAddressIsWhereTheDatagramLeavesFrom) {
    constexpr Ipv4Address kLoopbackBroadcast = Ipv4Address::FromOctets(127, 255, 255, 255);
    constexpr Ipv4Address kLoopback = Ipv4Address::FromOctets(127, 0, 0, 1);
    constexpr Ipv4Address kSecondLoopback = Ipv4Address::FromOctets(127, 0, 0, 2);
    // A given bind address is returned as it is.
    EXPECT_EQ(FindLocalAddress(kSecondLoopback, kLoopbackBroadcast, 47999), kSecondLoopback);
    // Without a bind address: the source the system picks for the
    // destination, here a loopback one, not an address of another interface.
    EXPECT_EQ(FindLocalAddress(std::nullopt, kLoopbackBroadcast, 47999), kLoopback);
    EXPECT_EQ(FindLocalAddress(Ipv4Address(), kLoopbackBroadcast, 47999), kLoopback);
    EXPECT_EQ(SourceAddressFor(kLoopbackBroadcast, 47999), kLoopback);
}

// Loopback can be bound. Any refusal fills error with text that names the address.
TEST(Address, OnlyLocalAddressesCanBeBound) {
    std::string error;
    EXPECT_TRUE(CanBindTo(Ipv4Address::FromOctets(127, 0, 0, 1), error)) << error;
    // A documentation address is never one of this host's.
    EXPECT_FALSE(CanBindTo(Ipv4Address::FromOctets(192, 0, 2, 1), error));
    EXPECT_NE(error.find("192.0.2.1"), std::string::npos) << error;
}

}  // namespace
}  // namespace vr6200::scan
