#pragma once

#include "cli/context.h"
#include "http/http_options.h"

namespace vr6200::cli {

// The HTTP layer's options from the global options: the connect-to rules,
// the loopback guard, the time-outs and the credential prompt (on the
// terminal, one question at a time; none with --no-prompt or without a
// terminal, so that a refusing unit simply fails). False (with a message)
// for a malformed rule.
bool HttpSettings(Context& context, http::HttpOptions& options);

// Checks the rules alone, before any command runs.
bool CheckConnectToRules(Context& context);

// The desktop program's checks of --broadcast, --bind and --loopback-only
// for every command; the broadcast address under --loopback-only is checked
// when a command scans. False with a message when one fails.
bool CheckNetworkOptions(Context& context);

}  // namespace vr6200::cli
