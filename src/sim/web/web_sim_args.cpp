/*
 * Parses the simulator's web options one at a time into a WebSimSetup, then turns that setup into
 * the list of simulated units. ParseWebSimOption checks each value as it arrives but keeps each
 * fault as its unit number and kind text, because the unit count may come later on the command
 * line. BuildWebUnits makes the units and applies those kinds, checking unit numbers against the
 * real count. Both go through ApplyFault, so a kind accepted while parsing is also accepted when
 * building.
 */
#include "sim/web/web_sim_args.h"

#include <charconv>

namespace vr6200::sim {

namespace {

// Accepts only a whole decimal number within low..high. from_chars stops at the first non-digit,
// so "12x" leaves end short of the text and fails; an empty text, a leading space or '+', and
// values that overflow int fail too. `value` is written only on success.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Sets the flag for one fault kind and returns false for an unknown kind or a bad delay. Flags
// only turn on, so several kinds for one unit add up, and a later delay= replaces an earlier one.
bool ApplyFault(const std::string& kind, WebUnitFaults& faults) {
    if (kind == "drop") {
        faults.drop_connection = true;
    } else if (kind == "unauthorized") {
        faults.always_unauthorized = true;
    } else if (kind == "cut") {
        faults.cut_body = true;
    } else if (kind == "no-length") {
        faults.omit_content_length = true;
    } else if (kind == "ng") {
        faults.answer_ng = true;
    } else if (kind == "download-html") {
        faults.download_body =
            "<html><head><title>500 Internal Error</title></head>"
            "<body>Internal Error</body></html>";
    } else if (kind == "download-garbage") {
        faults.download_body = std::string("\x89\x00\xff\x13garbage\r\n[system]\x01", 20);
    } else if (kind == "download-half") {
        faults.download_half = true;
    } else if (kind == "store-altered") {
        faults.store_altered = true;
    } else if (kind.rfind("delay=", 0) == 0) {
        int ms = 0;
        // substr(6) skips "delay="; the upper bound is one hour in milliseconds.
        if (!ParseInt(kind.substr(6), 0, 3600000, ms))
            return false;
        faults.delay = std::chrono::milliseconds(ms);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int ParseWebSimOption(const std::vector<std::string>& args, size_t index, WebSimSetup& setup,
                      std::string& error) {
    static const char* const kOptions[] = {"--units", "--first-address", "--web-port", "--listen",
                                           "--auth",  "--system-name",   "--password", "--fault"};
    const std::string& name = args[index];
    bool known = false;
    for (const char* option : kOptions)
        known = known || name == option;
    // Returning 0 lets the caller offer the argument to other option parsers.
    if (!known)
        return 0;
    if (index + 1 >= args.size()) {
        error = name + " needs a value";
        return -1;
    }
    const std::string& value = args[index + 1];
    bool ok = true;
    if (name == "--units") {
        ok = ParseInt(value, 1, 1000, setup.unit_count);
    } else if (name == "--first-address") {
        setup.first_address = value;
        // Checked by building one unit from it, since MakeWebUnits yields nothing for an address
        // that is not IPv4.
        ok = !MakeWebUnits(1, value).empty();
    } else if (name == "--web-port") {
        ok = ParseInt(value, 1, 65535, setup.web_port);
    } else if (name == "--listen") {
        size_t colon = value.rfind(':');
        ok = colon != std::string::npos &&
             ParseInt(value.substr(colon + 1), 0, 65535, setup.options.listen_port);
        if (ok)
            setup.options.listen_address = value.substr(0, colon);
    } else if (name == "--auth") {
        ok = value == "basic" || value == "digest";
        setup.options.auth = value == "basic" ? WebAuth::Basic : WebAuth::Digest;
    } else if (name == "--system-name") {
        setup.system_name = value;
    } else if (name == "--password") {
        setup.password = value;
    } else if (name == "--fault") {
        size_t colon = value.find(':');
        int unit = 0;
        // The kind is tried on a throwaway fault set only to check it. The unit number is checked
        // against 1..1000, the --units limit, because the final unit count may not be known yet.
        WebUnitFaults probe;
        ok = colon != std::string::npos && ParseInt(value.substr(0, colon), 1, 1000, unit) &&
             ApplyFault(value.substr(colon + 1), probe);
        if (ok)
            setup.faults.emplace_back(unit, value.substr(colon + 1));
    }
    if (!ok) {
        // The password value is never echoed in the error.
        error = "bad value for " + name + ": \"" + (name == "--password" ? "..." : value) + "\"";
        return -1;
    }
    // Two arguments used: the option name and its value.
    return 2;
}

std::vector<WebUnit> BuildWebUnits(const WebSimSetup& setup, std::string& error) {
    std::vector<WebUnit> units = MakeWebUnits(setup.unit_count, setup.first_address, setup.web_port,
                                              setup.system_name, setup.password);
    // Faults apply in command-line order. A unit number beyond the built count, or an unknown
    // kind, discards every unit and returns an empty list.
    for (const auto& [number, kind] : setup.faults) {
        if (number < 1 || number > static_cast<int>(units.size()) ||
            !ApplyFault(kind, units[static_cast<size_t>(number - 1)].faults)) {
            error = "--fault names unit " + std::to_string(number) + " of " +
                    std::to_string(units.size()) + " or an unknown kind \"" + kind + "\"";
            return {};
        }
    }
    return units;
}

}  // namespace vr6200::sim
