// The semantic difference between two systems: what an installer would say
// changed ("unit 3 (EX-2) station 204 name: A -> B", "zone 12: +station
// 305"), not which lines of which file.
#pragma once

#include <string>
#include <vector>

namespace vr6200 {
class System;
}

namespace vr6200::site {

struct Change {
    std::string where;   // "unit 3 (EX-2) station 204", "zone 12", "system"
    std::string what;    // "name", "" for a membership change
    std::string before;  // empty with `added`
    std::string after;   // empty with `removed`
    enum class Kind { kChanged, kAdded, kRemoved } kind = Kind::kChanged;
};

// "unit 3 (EX-2) station 204 name: A → B", "zone 12: +station 305",
// "zone 12: -station 305".
std::string ChangeLine(const Change& change);

// What changed from `before` to `after`: the system settings, the units (by
// slot: model, name, addresses, ports, functions, the connection matrix),
// their stations (by line: model, number, name, transfers, group members,
// called stations, accesses), the paging zones, block groups and remote
// response groups. A unit whose file would still differ in a setting not
// named here gets one change "other settings" with the first differing line,
// so that no difference goes unmentioned. Writing the files for that
// comparison normalises both models (as a save would).
std::vector<Change> DiffSystems(System& before, System& after);

}  // namespace vr6200::site
