#include "http/http_options.h"

#include <arpa/inet.h>
#include <strings.h>

#include <charconv>
#include <thread>

#include "http/auth_scheme_cache.h"
#include "model/password.h"
#include "net/ipv4.h"

namespace vr6200::http {
namespace {

// Splits off one host field (bracketed IPv6 allowed) up to the next ':'.
bool TakeHost(std::string_view& rest, std::string& host) {
    // A bracketed host must be followed directly by ':'; the brackets stay in the host, so
    // "[::1]:443:..." gives host "[::1]".
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return false;
        host = std::string(rest.substr(0, close + 1));
        rest.remove_prefix(close + 2);
        return true;
    }
    // Without a following ':' the field cannot be split, so the last field of a rule is never read
    // here but by ParsePort.
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return false;
    host = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
    return true;
}

// An empty field is 0; otherwise 1..65535.
bool ParsePort(std::string_view text, int& port) {
    // Port 0 stands for an empty field, which is why 0 itself is rejected when written out.
    port = 0;
    if (text.empty())
        return true;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // "080" gives 80, while "+80", "8o", "65536" and an overflowing number all fail.
    return ec == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

bool ParseMilliseconds(const std::string& text, std::chrono::milliseconds& value) {
    long long ms = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // "0", "-5" and "12ms" are refused; on refusal the target keeps its previous value.
    if (ec != std::errc() || end != text.data() + text.size() || ms <= 0)
        return false;
    value = std::chrono::milliseconds(ms);
    return true;
}

}  // namespace

std::optional<ConnectToRule> ParseConnectToRule(std::string_view text) {
    ConnectToRule rule;
    std::string_view rest = text;
    if (!TakeHost(rest, rule.host))
        return std::nullopt;
    // Example: "unit:80::8080" gives host "unit", port 80, an empty to_host and to_port 8080.
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos || !ParsePort(rest.substr(0, colon), rule.port))
        return std::nullopt;
    rest.remove_prefix(colon + 1);
    if (!TakeHost(rest, rule.to_host))
        return std::nullopt;
    if (!ParsePort(rest, rule.to_port))
        return std::nullopt;
    return rule;
}

Destination MapDestination(const std::string& host, int port,
                           const std::vector<ConnectToRule>& rules) {
    for (const ConnectToRule& rule : rules) {
        // Host names compare without regard to case. The first rule that matches wins, so rules
        // given earlier take priority.
        bool host_matches = rule.host.empty() || strcasecmp(rule.host.c_str(), host.c_str()) == 0;
        bool port_matches = rule.port == 0 || rule.port == port;
        if (host_matches && port_matches) {
            return {rule.to_host.empty() ? host : rule.to_host,
                    rule.to_port == 0 ? port : rule.to_port};
        }
    }
    // No matching rule leaves the destination as the unit's own address.
    return {host, port};
}

bool IsLoopbackAddress(std::string_view host) {
    const std::optional<net::Ipv4Address> address = net::ParseIpv4(host);
    // A name that net::ParseIpv4 does not read as an address is not loopback.
    return address && address->Octet(0) == 127;
}

// Every copy of these options shares the one AuthSchemeCache made here.
HttpOptions::HttpOptions()
    : default_user(kDefaultSystemName),
      default_password(DecodePassword(kDefaultSystemName, kDefaultStoredPassword)),
      auth_schemes(std::make_shared<AuthSchemeCache>()) {}

void HttpOptions::DefaultSleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// index must be within args. The return value is how many words were used: 1 for the flag, 2 for
// an option with its value, 0 for a word that is not an HTTP option, -1 with error set.
int ParseHttpOption(const std::vector<std::string>& args, size_t index, HttpOptions& options,
                    std::string& error) {
    const std::string& name = args[index];
    if (name == "--loopback-only") {
        options.loopback_only = true;
        return 1;
    }
    bool takes_value =
        name == "--connect-to" || name == "--connect-timeout-ms" || name == "--stall-timeout-ms";
    if (!takes_value)
        return 0;
    if (index + 1 >= args.size()) {
        error = name + " needs a value";
        return -1;
    }
    const std::string& value = args[index + 1];
    if (name == "--connect-to") {
        std::optional<ConnectToRule> rule = ParseConnectToRule(value);
        if (!rule) {
            error = "--connect-to expects HOST:PORT:TO_HOST:TO_PORT, not \"" + value + "\"";
            return -1;
        }
        // Repeated --connect-to options add rules in command-line order.
        options.connect_to.push_back(*rule);
        return 2;
    }
    // Any other value-taking name here is --stall-timeout-ms.
    std::chrono::milliseconds& target =
        name == "--connect-timeout-ms" ? options.connect_timeout : options.stall_timeout;
    if (!ParseMilliseconds(value, target)) {
        error = name + " expects a positive number of milliseconds, not \"" + value + "\"";
        return -1;
    }
    return 2;
}

}  // namespace vr6200::http
