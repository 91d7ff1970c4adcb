#pragma once

#include <memory>

#include "cli/context.h"
#include "http/http_options.h"

namespace vr6200::cli {

// The HTTP layer's options from the global options: the connect-to rules,
// the loopback guard, the time-outs and the credentials hand-over, whose
// questions come on the terminal (see TerminalCredentials). False (with a
// message) for a malformed rule.
bool HttpSettings(Context& context, http::HttpOptions& options);

// Shows a refusing unit's question on the terminal: "Unit ADDRESS:PORT
// refused. System name [PRESET]: ", then "Password: " without echo; with
// --same-credentials the answer serves the other units that ask in the same
// run. Null (a refusing unit simply fails) with --no-prompt or without a
// terminal.
std::shared_ptr<http::CredentialPresenter> TerminalCredentials(Context& context);

// Checks the rules alone, before any command runs.
bool CheckConnectToRules(Context& context);

// The desktop program's checks of --broadcast, --bind and --loopback-only
// for every command; the broadcast address under --loopback-only is checked
// when a command scans. False with a message when one fails.
bool CheckNetworkOptions(Context& context);

}  // namespace vr6200::cli
