/*
 * Picks the address a unit is reached at, and detects when two units would be reached at the same
 * one. HasDuplicateConnectAddress gives each unit a LAN key and a WAN key and records in a map the
 * first unit index that claims each key; a key claimed again by a different index is a clash.
 */
#include "http/connect_address.h"

#include <map>

namespace vr6200::http {

UnitAddress SelectConnectAddress(net::Ipv4Address lan_address, int web_port,
                                 net::Ipv4Address wan_address, int wan_web_port, int network_id) {
    if (wan_address != lan_address && network_id != 1)
        return {net::FormatIpv4(wan_address), wan_web_port};
    return {net::FormatIpv4(lan_address), web_port};
}

bool HasDuplicateConnectAddress(const std::vector<ConnectKeys>& units) {
    std::map<std::string, size_t> holders;
    auto claim = [&holders](const std::string& key, size_t unit) {
        auto [it, inserted] = holders.emplace(key, unit);
        return inserted || it->second == unit;
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const ConnectKeys& u = units[i];
        // Appended piece by piece: GCC 12 at -O3 misreads `"literal" + string`
        // as an overlapping copy and -Werror stops the build.
        auto key = [&u](int port, net::Ipv4Address address) {
            std::string text = std::to_string(port);
            text.append(":").append(net::FormatIpv4(address)).append(":");
            // The network id is part of the key, so equal address and port on different network
            // ids do not clash.
            text.append(std::to_string(u.network_id));
            return text;
        };
        std::string lan = key(u.web_port, u.lan_address);
        std::string wan = key(u.wan_web_port, u.wan_address);
        if (!claim(lan, i) || !claim(wan, i))
            return true;
    }
    return false;
}

}  // namespace vr6200::http
