#pragma once

#include <ostream>

#include "cli/context.h"

namespace vr6200::cli {

// The whole program: parses the command line, runs one command and answers
// the exit status. Output goes to `out`, messages and errors to `err`.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           Terminal& terminal);

}  // namespace vr6200::cli
