#pragma once

#include <string>
#include <vector>

#include "sim/web/web_sim.h"

namespace vr6200::sim {

// The web side's part of the simulator's command line:
//   --units N              number of simulated units (default 1)
//   --first-address A      site address of the first unit (default 192.168.1.11)
//   --web-port P           the units' web port (default 80)
//   --listen A:P           loopback address and port to serve on (default 127.0.0.1:0)
//   --auth basic|digest    the units' HTTP authentication (default digest)
//   --system-name NAME     the units' system name (default VR-6200)
//   --password PLAIN       the units' plain system password (default empty)
//   --fault N:KIND         unit N (from 1) misbehaves; KIND is drop, delay=MS,
//                          unauthorized, cut, no-length, ng (uploads answered
//                          "NG"), download-html, download-garbage or
//                          download-half (a download answered 200 with an
//                          error page, random bytes or half the file),
//                          store-altered (uploads answered "OK" but kept
//                          with an address changed); repeatable
struct WebSimSetup {
    WebSimOptions options;
    int unit_count = 1;
    std::string first_address = "192.168.1.11";
    int web_port = 80;
    std::string system_name = "VR-6200";
    std::string password;
    std::vector<std::pair<int, std::string>> faults;  // unit number, kind
};

// Takes one option at `index`: returns how many arguments it used, 0 when it
// is not one of these, -1 on a bad value with `error` set.
int ParseWebSimOption(const std::vector<std::string>& args, size_t index, WebSimSetup& setup,
                      std::string& error);

// The units the setup describes, faults applied; empty with `error` set when
// a fault names no unit or an unknown kind.
std::vector<WebUnit> BuildWebUnits(const WebSimSetup& setup, std::string& error);

}  // namespace vr6200::sim
