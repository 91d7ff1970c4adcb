// Connect address selection and the duplicate check of the upload and
// download commands.
#include <gtest/gtest.h>

#include "http/connect_address.h"

namespace vr6200::http {
namespace {

// Dereferences without a check; only valid dotted literals are passed.
net::Ipv4Address Ip(const char* dotted) {
    return *net::ParseIpv4(dotted);
}

// Traced cases: a WAN address that differs from the LAN address is used with the WAN port for
// network ids 0 and 2; network id 1, or a WAN equal to the LAN, gives the LAN address on port 80.
TEST(ConnectAddress, WanOnlyWhenItDiffersAndTheNetworkIsNotOne) {
    struct Case {
        const char* wan;
        int network_id;
        std::string address;
        int port;
    };
    const Case cases[] = {
        {"10.0.0.5", 2, "10.0.0.5", 8080},
        {"10.0.0.5", 1, "192.168.1.11", 80},
        {"192.168.1.11", 2, "192.168.1.11", 80},
        {"10.0.0.5", 0, "10.0.0.5", 8080},
    };
    for (const Case& c : cases) {
        UnitAddress unit =
            SelectConnectAddress(Ip("192.168.1.11"), 80, Ip(c.wan), 8080, c.network_id);
        EXPECT_EQ(unit.address, c.address) << c.wan << " " << c.network_id;
        EXPECT_EQ(unit.port, c.port) << c.wan << " " << c.network_id;
    }
}

TEST(ConnectAddress, DuplicatesAcrossUnitsOnly) {
    // Fields in order: LAN address, web port, WAN address, WAN web port, network id.
    ConnectKeys a{Ip("192.168.1.11"), 80, Ip("192.168.1.11"), 80, 0};  // WAN equal to LAN
    ConnectKeys b{Ip("192.168.1.12"), 80, Ip("10.0.0.1"), 80, 0};
    EXPECT_FALSE(HasDuplicateConnectAddress({}));
    // A unit whose WAN equals its own LAN is not a duplicate of itself.
    EXPECT_FALSE(HasDuplicateConnectAddress({a, b}));

    ConnectKeys same_lan = a;
    same_lan.wan_address = Ip("10.0.0.9");
    // Two units sharing a LAN address and port are a duplicate even though their WAN addresses
    // differ.
    EXPECT_TRUE(HasDuplicateConnectAddress({a, b, same_lan}));

    ConnectKeys other_network = same_lan;
    other_network.network_id = 2;
    other_network.lan_address = Ip("192.168.1.11");
    other_network.wan_address = Ip("192.168.1.11");
    // The same addresses under another network id are not reported.
    EXPECT_FALSE(HasDuplicateConnectAddress({a, other_network}));

    ConnectKeys other_port = a;
    other_port.web_port = 8080;
    other_port.wan_web_port = 8080;
    // The same address on different ports is not reported.
    EXPECT_FALSE(HasDuplicateConnectAddress({a, other_port}));

    ConnectKeys wan_on_lan{Ip("192.168.1.13"), 80, Ip("192.168.1.12"), 80, 0};
    // One unit's WAN address equal to another unit's LAN address counts as a duplicate.
    EXPECT_TRUE(HasDuplicateConnectAddress({b, wan_on_lan}));
}

}  // namespace
}  // namespace vr6200::http
