// A system that uses every kind of setting the files carry, and a text dump of
// the model state the files carry, for round-trip comparisons. Shared by the
// tests, the benchmark and the fuzz seed maker.
#pragma once

#include <ctime>
#include <string>

namespace vr6200 {
class System;
}

namespace vr6200::files {

// 80 units of all models, every station numbered and referring to others, ports
// in every mode, all zones and groups populated, remote response groups.
void BuildFullSystem(System& system);

// Everything the files carry, one setting per line, references as E:N.
std::string DumpModel(System& system);

// A fixed local time: 2026/01/02 03:04:05.
std::tm FixedTime();

}  // namespace vr6200::files
