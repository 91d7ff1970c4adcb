#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/credential_prompt.h"

namespace vr6200::http {

class AuthSchemeCache;

// One endpoint override in curl's --connect-to form HOST:PORT:TO_HOST:TO_PORT.
// An empty host or port on the left matches any; an empty one on the right keeps
// the original. The request still names the unit's own address (URL and Host
// header); only the TCP destination changes.
struct ConnectToRule {
    std::string host;     // empty: any host
    int port = 0;         // 0: any port
    std::string to_host;  // empty: keep the unit's host
    int to_port = 0;      // 0: keep the unit's port
};

// Parses "HOST:PORT:TO_HOST:TO_PORT". IPv6 hosts are written in brackets.
std::optional<ConnectToRule> ParseConnectToRule(std::string_view text);

// The TCP destination for host:port after the first matching rule.
struct Destination {
    std::string host;
    int port = 0;
};
Destination MapDestination(const std::string& host, int port,
                           const std::vector<ConnectToRule>& rules);

// True for a dotted IPv4 literal inside 127.0.0.0/8. Names are not resolved:
// resolving one could already send a packet.
bool IsLoopbackAddress(std::string_view host);

// Everything the HTTP layer needs from its caller. The desktop program and the
// command line fill it from their options and hand it down unchanged; tests
// inject short time-outs, a scripted prompt and a sleep that does not wait.
struct HttpOptions {
    std::vector<ConnectToRule> connect_to;
    // Refuse, before any packet leaves, every connection whose destination
    // after mapping lies outside 127.0.0.0/8.
    bool loopback_only = false;
    std::chrono::milliseconds connect_timeout{5000};
    // An attempt fails when no byte moves in either direction for this long.
    std::chrono::milliseconds stall_timeout{20000};
    // An attempt fails when a reply body grows beyond this: a unit that keeps
    // sending would otherwise fill the memory (no unit's file comes near it).
    size_t max_reply_bytes = 64u << 20;

    // Credentials tried after the caller's own were refused: the model's
    // default system name and its default stored password, decoded.
    std::string default_user;
    std::string default_password;

    // Asked on the second and third refusal; null answers Cancel.
    std::shared_ptr<CredentialPrompt> prompt;

    // The pauses between requests to one unit (2000 ms before a reset).
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds d) {
        DefaultSleep(d);
    };

    // Diagnostic lines for developers; never shown to the user and never
    // given a password. Null discards them.
    std::function<void(const std::string&)> diagnostic;

    // Which scheme each unit asked for, shared by every copy of these options
    // so that a POST can use what the unit asked for on the preceding GET.
    std::shared_ptr<AuthSchemeCache> auth_schemes;

    HttpOptions();
    static void DefaultSleep(std::chrono::milliseconds duration);
};

// Takes one HTTP option from a command line: "--connect-to RULE",
// "--loopback-only", "--connect-timeout-ms N", "--stall-timeout-ms N".
// Returns how many arguments were used (0: not an HTTP option, -1: bad value,
// with `error` set).
int ParseHttpOption(const std::vector<std::string>& args, size_t index, HttpOptions& options,
                    std::string& error);

}  // namespace vr6200::http
