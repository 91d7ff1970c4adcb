/*
 * Turns the simulator's command line into SimOptions and then into the units it simulates. One
 * static option table drives both parsing and the usage text. Each entry says whether it takes a
 * value and applies it through a callback, and web-side options are handed to the web parser.
 * After parsing, BuildUnitTable lays out the generated units followed by the --unit ones, numbers
 * them from 1 and folds in the fault lists. BuildWebUnits and JoinedWebOptions then derive the web
 * side from that table; JoinedWebOptions reads it afresh on each use.
 */
#include "sim/sim_options.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

namespace vr6200::sim {

namespace {

// Accepts only 1 to 9 decimal digits, which keeps std::stol within long and rules out signs,
// spaces and empty text; the value must then lie in [min, max]. "065535" passes as 65535, while
// "70000" with max 65535 fails.
bool ParseNumber(const std::string& text, long min, long max, long& value) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    value = std::stol(text);
    return value >= min && value <= max;
}

// Splits on commas, and each item must be 1 to 100000. An empty item as in "1,,3" fails, but a
// single trailing comma as in "1," just ends the split. Numbers are appended, so "--never-ack=1
// --never-ack=3" builds the list 1,3.
bool ParseUnitList(const std::string& text, std::vector<int>& list) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        long number = 0;
        if (!ParseNumber(item, 1, 100000, number)) {
            return false;
        }
        list.push_back(static_cast<int>(number));
    }
    return !list.empty();
}

bool ParseMac(const std::string& text, scan::MacAddress& mac) {
    unsigned bytes[6];
    char tail = 0;
    // The trailing %c matches only when text follows the sixth byte, making the count 7, so
    // "00-1B-62-00-00-01x" is refused. Separators must be all dashes or all colons, and %2x also
    // accepts one-digit bytes.
    if (std::sscanf(text.c_str(), "%2x-%2x-%2x-%2x-%2x-%2x%c", &bytes[0], &bytes[1], &bytes[2],
                    &bytes[3], &bytes[4], &bytes[5], &tail) != 6 &&
        std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2],
                    &bytes[3], &bytes[4], &bytes[5], &tail) != 6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        mac[i] = static_cast<std::uint8_t>(bytes[i]);
    }
    return true;
}

// One option: its name, whether it takes a value (required, optional or
// none), and what it does with the value.
enum class Value { kNone, kRequired, kOptional };
// One entry of the option table. `apply` receives the value (empty when none was given) and
// returns false with a reason in its third argument.
struct OptionEntry {
    const char* name;
    Value value;
    const char* help;
    std::function<bool(SimOptions&, const std::string&, std::string&)> apply;
};

// Sets the fault's flag whether or not numbers follow. With an empty value the list stays as it
// is, and an empty list means every unit when the table is built.
bool FaultList(bool& flag, std::vector<int>& list, const std::string& value, std::string& error) {
    flag = true;
    if (!value.empty() && !ParseUnitList(value, list)) {
        error = "expected unit numbers such as 1,3";
        return false;
    }
    return true;
}

// An option of the web side, checked by its own parser.
bool WebOption(SimOptions& o, const char* name, const std::string& value, std::string& error) {
    std::string why;
    // Only a result of 2 from the web parser counts as the option being taken. Any other result
    // fails the option with the parser's reason, or "bad value" when it gave none.
    if (ParseWebSimOption({name, value}, 0, o.web, why) == 2) {
        return true;
    }
    error = why.empty() ? "bad value" : why;
    return false;
}

const std::vector<OptionEntry>& OptionTable() {
    // Built once on first use and shared by ParseSimOptions and SimUsage, so its order is the
    // order of the usage text. Value-less lambdas such as `return o.show_help = true` return the
    // assigned true.
    static const std::vector<OptionEntry> table = {
        {"help", Value::kNone, "show this text",
         [](SimOptions& o, const std::string&, std::string&) { return o.show_help = true; }},
        {"version", Value::kNone, "print the program version",
         [](SimOptions& o, const std::string&, std::string&) { return o.show_version = true; }},
        {"verbose", Value::kNone, "log every notable event to standard error",
         [](SimOptions& o, const std::string&, std::string&) { return o.verbose = true; }},
        {"units", Value::kRequired, "N: number of generated units (default 4)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             long n = 0;
             // 0 is accepted, leaving only the units given with --unit.
             if (!ParseNumber(v, 0, 65535, n)) {
                 e = "expected a number from 0 to 65535";
                 return false;
             }
             o.generated_units = static_cast<int>(n);
             return true;
         }},
        {"unit", Value::kRequired, "MAC,IP,MASK,GATEWAY,NAME,PORT,TYPE: one more unit (repeatable)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             SimUnit unit;
             // Each --unit appends one unit in command-line order; BuildUnitTable places them
             // after the generated ones.
             if (!ParseUnitDescription(v, unit, e)) {
                 return false;
             }
             o.units.push_back(unit);
             return true;
         }},
        {"udp-port", Value::kRequired, "PORT: UDP port to listen on (default 15000, 0: any)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             long n = 0;
             if (!ParseNumber(v, 0, 65535, n)) {
                 e = "expected a port from 0 to 65535";
                 return false;
             }
             o.udp.port = static_cast<std::uint16_t>(n);
             return true;
         }},
        {"udp-listen", Value::kRequired,
         "ADDR: loopback address to listen on (default 127.255.255.255, which hears loopback "
         "broadcasts)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             const auto address = net::ParseIpv4(v);
             if (!address || !net::IsLoopback(*address)) {
                 e = "expected an address in 127.0.0.0/8";
                 return false;
             }
             o.udp.listen_address = *address;
             return true;
         }},
        {"no-udp", Value::kNone, "do not answer over UDP",
         [](SimOptions& o, const std::string&, std::string&) {
             o.udp_enabled = false;
             return true;
         }},
        {"ignore-bad-check", Value::kNone,
         "leave commands unanswered whose check code does not match their sender",
         [](SimOptions& o, const std::string&, std::string&) {
             return o.udp.ignore_bad_check = true;
         }},
        {"never-ack", Value::kOptional,
         "[=N,...]: apply writes and resets but never acknowledge (all units or the listed ones)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return FaultList(o.never_ack, o.never_ack_units, v, e);
         }},
        {"answer-twice", Value::kOptional, "[=N,...]: send every report twice",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return FaultList(o.answer_twice, o.answer_twice_units, v, e);
         }},
        {"empty-type", Value::kOptional, "[=N,...]: report an empty type field",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return FaultList(o.empty_type, o.empty_type_units, v, e);
         }},
        {"ack-without-apply", Value::kOptional,
         "[=N,...]: acknowledge writes but keep the old settings (all units or the listed ones)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return FaultList(o.ack_without_apply, o.ack_without_apply_units, v, e);
         }},
        {"wrong-ack", Value::kOptional,
         "[=N,...]: answer writes with a reset acknowledgement (all units or the listed ones)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return FaultList(o.wrong_ack, o.wrong_ack_units, v, e);
         }},
        {"empty-datagrams", Value::kNone, "send an empty datagram before each answer",
         [](SimOptions& o, const std::string&, std::string&) {
             return o.udp.empty_datagrams = true;
         }},
        {"stray-acks", Value::kNone,
         "send a write and a reset acknowledgement nobody asked for before the reports",
         [](SimOptions& o, const std::string&, std::string&) { return o.udp.stray_acks = true; }},
        {"unknown-datagrams", Value::kNone, "send datagrams of unknown codes before each answer",
         [](SimOptions& o, const std::string&, std::string&) {
             return o.udp.unknown_datagrams = true;
         }},
        {"oversized-datagrams", Value::kNone, "send an oversized datagram before each answer",
         [](SimOptions& o, const std::string&, std::string&) {
             return o.udp.oversized_datagrams = true;
         }},
        {"first-address", Value::kRequired,
         "ADDR: site address of the first generated unit (default 192.168.1.11)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return WebOption(o, "--first-address", v, e);
         }},
        {"web-port", Value::kRequired, "PORT: web port of the generated units (default 80)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return WebOption(o, "--web-port", v, e);
         }},
        {"web-listen", Value::kRequired,
         "ADDR:PORT: loopback address and port the units' web servers share (default "
         "127.0.0.1:0, any free port)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             // The web parser stores the listen address first; it is then read back from the
             // options and refused when it is not loopback. A refused value stays stored, but the
             // whole parse fails.
             if (!WebOption(o, "--listen", v, e)) {
                 return false;
             }
             const auto address = net::ParseIpv4(o.web.options.listen_address);
             if (!address || !net::IsLoopback(*address)) {
                 e = "expected an address in 127.0.0.0/8";
                 return false;
             }
             return true;
         }},
        {"no-web", Value::kNone, "do not answer over HTTP",
         [](SimOptions& o, const std::string&, std::string&) {
             o.web_enabled = false;
             return true;
         }},
        {"auth", Value::kRequired, "basic|digest: the units' HTTP authentication (default digest)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return WebOption(o, "--auth", v, e);
         }},
        {"system-name", Value::kRequired, "NAME: the units' system name (default VR-6200)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return WebOption(o, "--system-name", v, e);
         }},
        {"password", Value::kRequired,
         "PLAIN: the units' plain system password (default: the default password)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return WebOption(o, "--password", v, e);
         }},
        {"fault", Value::kRequired,
         "N:KIND: unit N's web server misbehaves; KIND is drop, delay=MS, unauthorized, cut, "
         "no-length, ng, download-html, download-garbage, download-half or store-altered "
         "(repeatable)",
         [](SimOptions& o, const std::string& v, std::string& e) {
             return WebOption(o, "--fault", v, e);
         }},
    };
    return table;
}

// A unit has a fault when the flag is set and either no numbers were given or the unit's number is
// among them.
bool Listed(bool flag, const std::vector<int>& list, int number) {
    return flag && (list.empty() || std::find(list.begin(), list.end(), number) != list.end());
}

}  // namespace

bool ParseUnitDescription(const std::string& text, SimUnit& unit, std::string& error) {
    std::vector<std::string> fields;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        fields.push_back(item);
    }
    // Needs exactly seven comma-separated fields. The split drops an empty trailing field, so text
    // ending in ",80," yields six fields and is refused.
    if (fields.size() != 7) {
        error = "a unit is MAC,IP,MASK,GATEWAY,NAME,PORT,TYPE";
        return false;
    }
    const auto ip = net::ParseIpv4(fields[1]);
    const auto mask = net::ParseIpv4(fields[2]);
    const auto gateway = net::ParseIpv4(fields[3]);
    long port = 0;
    // The name may hold at most 32 characters and the type 16; a port of 0 is accepted.
    if (!ParseMac(fields[0], unit.mac) || !ip || !mask || !gateway ||
        !ParseNumber(fields[5], 0, 65535, port) || fields[4].size() > 32 || fields[6].size() > 16) {
        error = "bad unit: " + text;
        return false;
    }
    unit.ip_address = *ip;
    unit.subnet_mask = *mask;
    unit.gateway = *gateway;
    unit.name = fields[4];
    unit.web_port = static_cast<std::uint16_t>(port);
    unit.type = fields[6];
    return true;
}

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    const auto& table = OptionTable();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every argument must start with "--", so a bare word is refused. This includes a value
        // after an optional-value option: "--never-ack 2" fails on "2".
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument: " + arg;
            return false;
        }
        arg.erase(0, 2);
        std::string value;
        bool has_value = false;
        // Only the first '=' splits, so "--password=a=b" gives the value "a=b".
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.erase(equals);
            has_value = true;
        }
        const auto entry = std::find_if(table.begin(), table.end(),
                                        [&arg](const OptionEntry& s) { return arg == s.name; });
        if (entry == table.end()) {
            error = "unknown option: --" + arg;
            return false;
        }
        if (entry->value == Value::kNone && has_value) {
            error = "--" + arg + " takes no value";
            return false;
        }
        // A required value without '=' is taken from the next argument, so "--units 8" and
        // "--units=8" are the same. Optional-value options never take the next argument.
        if (entry->value == Value::kRequired && !has_value) {
            if (i + 1 >= argc) {
                error = "--" + arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        std::string why;
        // Options apply in order, so a later repeat of a single-valued option such as --udp-port
        // overrides the earlier one.
        if (!entry->apply(options, value, why)) {
            error = "--" + arg + ": " + why;
            return false;
        }
    }
    return true;
}

std::string SimUsage(const std::string& program) {
    std::string text = "usage: " + program +
                       " [options]\n"
                       "Simulated VR-6200 units for tests and demos; loopback only.\n";
    for (const OptionEntry& entry : OptionTable()) {
        text += "  --";
        text += entry.name;
        // Optional-value help starts with "[=", so it joins the name ("--never-ack[=N,...]: ...").
        // Other help is set off by two spaces ("--units  N: ...").
        text += entry.value == Value::kOptional ? "" : "  ";
        text += entry.help;
        text += "\n";
    }
    return text;
}

void BuildUnitTable(const SimOptions& options, SimUnitTable& table) {
    std::vector<SimUnit> units;
    // When the first address does not parse, the generated units keep MakeGeneratedUnit's
    // addresses and gateway.
    const auto first = net::ParseIpv4(options.web.first_address);
    for (int i = 0; i < options.generated_units; ++i) {
        SimUnit unit = MakeGeneratedUnit(i);
        if (first) {
            unit.ip_address = net::Ipv4Address::FromHostOrder(first->ToHostOrder() +
                                                              static_cast<std::uint32_t>(i));
            unit.gateway = net::Ipv4Address::FromOctets(
                unit.ip_address.Octet(0), unit.ip_address.Octet(1), unit.ip_address.Octet(2), 1);
        }
        // The web port from the options replaces the generated one on every generated unit; --unit
        // units keep their own.
        unit.web_port = static_cast<std::uint16_t>(options.web.web_port);
        units.push_back(unit);
    }
    units.insert(units.end(), options.units.begin(), options.units.end());
    // Numbers count from 1, generated units first and then the --unit ones. With 4 generated units
    // and two --unit options, the latter are units 5 and 6. A unit's own fault flags are kept and
    // OR-ed with the listed faults.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        SimUnit& unit = units[i];
        unit.never_ack =
            unit.never_ack || Listed(options.never_ack, options.never_ack_units, number);
        unit.answer_twice =
            unit.answer_twice || Listed(options.answer_twice, options.answer_twice_units, number);
        unit.empty_type =
            unit.empty_type || Listed(options.empty_type, options.empty_type_units, number);
        unit.ack_without_apply =
            unit.ack_without_apply ||
            Listed(options.ack_without_apply, options.ack_without_apply_units, number);
        unit.wrong_ack =
            unit.wrong_ack || Listed(options.wrong_ack, options.wrong_ack_units, number);
        table.Add(unit);
    }
}

}  // namespace vr6200::sim

namespace vr6200::sim {

std::vector<WebUnit> BuildWebUnits(const SimOptions& options, const SimUnitTable& table,
                                   std::string& error) {
    // The unit count becomes the web setup's unit_count, and the web builder's result must match
    // it one for one. On a size mismatch this returns empty, leaving `error` as the builder set
    // it.
    const std::vector<SimUnit> units = table.Snapshot();
    WebSimSetup setup = options.web;
    setup.unit_count = static_cast<int>(units.size());
    std::vector<WebUnit> web = BuildWebUnits(setup, error);
    if (web.size() != units.size()) {
        return {};
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Addresses and ports come from the table and override whatever the web setup derived.
        web[i].address = net::FormatIpv4(units[i].ip_address);
        web[i].port = units[i].web_port;
    }
    return web;
}

WebSimOptions JoinedWebOptions(const SimOptions& options, const SimUnitTable& table) {
    WebSimOptions web = options.web.options;
    // Captures the table by reference and takes a fresh Snapshot on every call, rather than
    // copying the units when the options are joined.
    web.site_addresses = [&table] {
        std::vector<SiteAddress> sites;
        for (const SimUnit& unit : table.Snapshot()) {
            sites.push_back({net::FormatIpv4(unit.ip_address), unit.web_port});
        }
        return sites;
    };
    return web;
}

}  // namespace vr6200::sim
