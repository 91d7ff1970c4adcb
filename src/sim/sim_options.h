#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_units.h"
#include "sim/udp_responder.h"

namespace vr6200::sim {

// The simulator's command line. Each side of the simulator (discovery over
// UDP, the units' web side) adds its options to the table in sim_options.cpp
// and its fields here.
struct SimOptions {
    bool show_help = false;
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

    // Discovery side.
    bool udp_enabled = true;
    UdpResponderOptions udp;
};

// Parses argv; false with `error` set on a bad option or value.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);
std::string SimUsage(const std::string& program);

// Fills `table` with the units the options describe, faults applied.
void BuildUnitTable(const SimOptions& options, SimUnitTable& table);

// "00-1B-62-00-00-01,192.168.0.10,255.255.255.0,192.168.0.1,EX1,80,VR-6200EX"
bool ParseUnitSpec(const std::string& spec, SimUnit& unit, std::string& error);

}  // namespace vr6200::sim
