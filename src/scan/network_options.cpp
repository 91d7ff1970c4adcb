#include "scan/network_options.h"

#include "scan/address.h"

namespace vr6200::scan {

std::string CheckNetworkOptions(const NetworkOptions& options, bool scans) {
    const std::optional<Ipv4> broadcast = ParseDottedQuad(options.broadcast);
    if (!broadcast)
        return "--broadcast: not an IPv4 address: " + options.broadcast;
    std::optional<Ipv4> bind;
    if (!options.bind.empty()) {
        bind = ParseDottedQuad(options.bind);
        if (!bind)
            return "--bind: not an IPv4 address: " + options.bind;
    }
    if (!options.loopback_only)
        return {};
    // Safety net for tests and demos: a loopback-only run never scans the LAN.
    if (scans && !IsLoopback(*broadcast))
        return "--loopback-only: the broadcast address " + options.broadcast +
               " lies outside 127.0.0.0/8";
    if (bind && !IsLoopback(*bind))
        return "--loopback-only: the bind address " + options.bind + " lies outside 127.0.0.0/8";
    return {};
}

}  // namespace vr6200::scan
