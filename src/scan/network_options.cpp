#include "scan/network_options.h"

#include "net/ipv4.h"

namespace vr6200::scan {

std::string CheckNetworkOptions(const NetworkOptions& options, bool scans) {
    const std::optional<net::Ipv4Address> broadcast = net::ParseIpv4(options.broadcast);
    if (!broadcast)
        return "--broadcast: not an IPv4 address: " + options.broadcast;
    // Stays empty when --bind is absent, so the loopback check below skips it.
    std::optional<net::Ipv4Address> bind;
    if (!options.bind.empty()) {
        bind = net::ParseIpv4(options.bind);
        if (!bind)
            return "--bind: not an IPv4 address: " + options.bind;
    }
    // Without loopback_only any parsed addresses are accepted as they are.
    if (!options.loopback_only)
        return {};
    // Safety net for tests and demos: a loopback-only run never scans the LAN.
    if (scans && !net::IsLoopback(*broadcast))
        return "--loopback-only: the broadcast address " + options.broadcast +
               " lies outside 127.0.0.0/8";
    if (bind && !net::IsLoopback(*bind))
        return "--loopback-only: the bind address " + options.bind + " lies outside 127.0.0.0/8";
    return {};
}

}  // namespace vr6200::scan
