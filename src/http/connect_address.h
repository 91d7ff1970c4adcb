#pragma once

#include <string>
#include <vector>

#include "http/unit_client.h"
#include "net/ipv4.h"

namespace vr6200::http {

// Where a unit is reached: its WAN address and WAN web port when the WAN
// address differs from the LAN address and network_id is not 1, else its LAN
// address and web port.
UnitAddress SelectConnectAddress(net::Ipv4Address lan_address, int web_port,
                                 net::Ipv4Address wan_address, int wan_web_port, int network_id);

// The addresses of one unit that the duplicate check compares.
struct ConnectKeys {
    net::Ipv4Address lan_address;
    int web_port = 80;
    net::Ipv4Address wan_address;
    int wan_web_port = 80;
    int network_id = 0;
};

// True when two units share a connect address: each unit holds the key
// "port:address:network_id" of its LAN side and of its WAN side; a key held by
// another unit is a clash, one held twice by the same unit (WAN equal to LAN)
// is not. The upload and download commands stop with "IP address duplicated."
// before saving or sending anything.
bool HasDuplicateConnectAddress(const std::vector<ConnectKeys>& units);

}  // namespace vr6200::http
