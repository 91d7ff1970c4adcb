// `scan --against SYSTEM`: the units found compared with the system's.
#pragma once

#include <string>

#include "cli/context.h"

namespace vr6200::cli {

class ScanSession;

// Prints one line per unit that is not where the system expects it (after a
// line "Against system NAME:"); kExitOk when every unit was found as
// expected, kExitUnitFailed otherwise, kExitBadInput for an unknown system
// or a wrong password.
int CompareScanAgainst(Context& context, ScanSession& session, const std::string& system_name);

}  // namespace vr6200::cli
