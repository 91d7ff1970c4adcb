#include <gtest/gtest.h>

#include "scan/address.h"

namespace vr6200::scan {
namespace {

Ipv4 A(const char* text) {
    return ParseIpv4(text);
}

TEST(Address, UnreadableTextBecomesAllOnes) {
    EXPECT_EQ(A("192.168.0.1"), 0xC0A80001u);
    EXPECT_EQ(A("not an address"), 0xFFFFFFFFu);
    EXPECT_EQ(A(""), 0xFFFFFFFFu);
    EXPECT_EQ(FormatIpv4(0xC0A8000Au), "192.168.0.10");
}

TEST(Address, ValidHostAddress) {
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {{"192.168.0.10", true}, {"0.1.2.3", false},        {"127.0.0.1", false},
                 {"224.0.0.1", false},   {"223.255.255.255", true}, {"10.0.0.0", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidHostAddress(A(c.address)), c.valid) << c.address;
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
        EXPECT_EQ(IsValidSubnetMask(A(c.mask)), c.valid) << c.mask;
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
        {"192.168.1.1", "255.255.255.0", true},    {"192.168.0.10", "bad", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHostWithinMask(A(c.address), A(c.mask)), c.valid)
            << c.address << " / " << c.mask;
    }
}

TEST(Address, LocalAddressIsWhereTheDatagramLeavesFrom) {
    constexpr Ipv4 kLoopbackBroadcast = 0x7FFFFFFFu;
    EXPECT_EQ(FindLocalAddress(0x7F000002u, kLoopbackBroadcast, 47999), 0x7F000002u);
    // Without a bind address: the source the system picks for the
    // destination, here a loopback one, not an address of another interface.
    EXPECT_EQ(FindLocalAddress(std::nullopt, kLoopbackBroadcast, 47999), 0x7F000001u);
    EXPECT_EQ(FindLocalAddress(Ipv4{0}, kLoopbackBroadcast, 47999), 0x7F000001u);
}

TEST(Address, OnlyLocalAddressesCanBeBound) {
    std::string error;
    EXPECT_TRUE(CanBindTo(0x7F000001u, error)) << error;
    // A documentation address is never one of this host's.
    EXPECT_FALSE(CanBindTo(0xC0000201u, error));  // 192.0.2.1
    EXPECT_NE(error.find("192.0.2.1"), std::string::npos) << error;
}

}  // namespace
}  // namespace vr6200::scan
