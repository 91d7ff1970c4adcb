// The network options both programs take from their command lines, and the
// one check of them: the desktop program applies it at start-up, the command
// line to every command (and again, with the broadcast, before it scans).
#pragma once

#include <string>

namespace vr6200::scan {

struct NetworkOptions {
    std::string broadcast = "255.255.255.255";
    std::string bind;  // empty: any address
    bool loopback_only = false;
};

// The error naming the option, or empty when the options are sound:
// --broadcast and --bind (when given) are dotted IPv4 addresses; with
// --loopback-only the bind address, and for a program that `scans` the
// broadcast address too, lie in 127.0.0.0/8.
std::string CheckNetworkOptions(const NetworkOptions& options, bool scans);

}  // namespace vr6200::scan
