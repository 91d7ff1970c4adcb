// Expected against found: the units a search found compared with the units
// of the open system, by address first and by name where the address
// differs.
#pragma once

#include <string>
#include <vector>

namespace vr6200 {
class System;
}

namespace vr6200::site {

// One unit as a search found it.
struct FoundUnit {
    std::string mac;
    std::string model;
    std::string address;  // dotted
    int web_port = 0;
    std::string name;
};

enum class MatchStatus {
    kFound,          // at its address, of its model
    kModelMismatch,  // at its address, but of another model
    kMoved,          // found by name at another address (or web port)
    kMissing,        // not found
    kUnexpected,     // found, but no unit of the system
};

// "found", "model mismatch", "moved", "missing", "unexpected".
const char* MatchStatusText(MatchStatus status);

struct UnitMatch {
    MatchStatus status = MatchStatus::kFound;
    int slot = 0;  // the system's unit, 0 for an unexpected one
    std::string expected_name;
    std::string expected_model;
    std::string expected_address;  // "address:web port"
    FoundUnit found;               // empty for a missing unit
};

// "unit 3 (EX-3) moved: expected 192.168.1.13:80, found 192.168.1.99:80 (MAC ...)".
std::string MatchLine(const UnitMatch& match);

// Every unit of the system in slot order, then the unexpected found units in
// the order given.
std::vector<UnitMatch> CompareFound(System& system, const std::vector<FoundUnit>& found);

}  // namespace vr6200::site
