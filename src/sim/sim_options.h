#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/password.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"
#include "sim/web/web_sim_args.h"

namespace vr6200::sim {

// The simulator's command line. Each side of the simulator (discovery over
// UDP, the units' web side) adds its options to the table in sim_options.cpp
// and its fields here.
struct SimOptions {
    bool show_help = false;
    bool show_version = false;
    bool verbose = false;

    // The units: `generated_units` generated ones (MakeGeneratedUnit), then
    // every --unit given.
    int generated_units = 4;
    std::vector<SimUnit> units;

    // Unit numbers (from 1) a fault applies to; an empty list with the flag
    // set means every unit.
    bool never_ack = false;
    std::vector<int> never_ack_units;
    bool answer_twice = false;
    std::vector<int> answer_twice_units;
    bool empty_type = false;
    std::vector<int> empty_type_units;
    bool ack_without_apply = false;
    std::vector<int> ack_without_apply_units;
    bool wrong_ack = false;
    std::vector<int> wrong_ack_units;

    // Discovery side.
    bool udp_enabled = true;
    UdpResponderOptions udp;

    // Web side: the generated units' first site address and web port, the
    // loopback address and port served on, authentication, credentials and
    // faults (its unit_count is not used: the web side serves every unit).
    bool web_enabled = true;
    WebSimSetup web = [] {
        WebSimSetup setup;  // a new system's credentials
        setup.system_name = kDefaultSystemName;
        setup.password = kDefaultPlainPassword;
        return setup;
    }();
};

// Parses argv; false with `error` set on a bad option or value.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);
std::string SimUsage(const std::string& program);

// Fills `table` with the units the options describe, faults applied. The
// generated units take consecutive site addresses from options.web's
// first address (gateway .1 of its /24) and its web port.
void BuildUnitTable(const SimOptions& options, SimUnitTable& table);

// The web side of the units of `table` (same order): credentials and faults
// from options.web, site addresses and ports from the table. Empty with
// `error` set when a fault names no unit.
std::vector<WebUnit> BuildWebUnits(const SimOptions& options, const SimUnitTable& table,
                                   std::string& error);

// Web options that follow the table: the web side asks it for every unit's
// current site address and port, so that a network-setting write over UDP
// moves the unit's web server too. `table` must outlive the web side.
WebSimOptions JoinedWebOptions(const SimOptions& options, const SimUnitTable& table);

// "00-1B-62-00-00-01,192.168.0.10,255.255.255.0,192.168.0.1,EX1,80,VR-6200EX"
bool ParseUnitDescription(const std::string& text, SimUnit& unit, std::string& error);

}  // namespace vr6200::sim
