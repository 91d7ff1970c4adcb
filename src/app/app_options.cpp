/*
 * Turns the argument list into AppOptions plus an error message that stays empty when everything
 * is accepted. Each argument is tried in turn: first as a language switch, then as one of the four
 * flags that take no value, then as a "--name" option whose value comes after "=" or from the next
 * argument. The first argument that fails stops parsing and returns with its message. Once all
 * arguments are read, the network check's result replaces the error. AppOptionsUsage describes the
 * same options.
 */
#include "app/app_options.h"

#include <algorithm>
#include <charconv>
#include <regex>

#include "http/http_options.h"
#include "scan/network_options.h"

namespace vr6200::app {

std::string AppOptionsUsage() {
    return "Usage: vr6200 [-xx] [options]\n"
           "  -xx                      user interface language (for example -ja)\n"
           "  --workdir DIR            working folder holding the system folders\n"
           "  --broadcast ADDRESS      unit scan broadcast address (255.255.255.255)\n"
           "  --udp-port PORT          unit scan UDP port (15000)\n"
           "  --bind ADDRESS           local address of the scan socket\n"
           "  --connect-to H:P:H2:P2   reach unit H:P at H2:P2 instead (repeatable)\n"
           "  --loopback-only          refuse every destination outside 127.0.0.0/8\n"
           "  --show-translation       print the translation file loaded for the language\n"
           "                           and one text from it, then end (1: none found)\n"
           "  --version                print the program version\n"
           "  --help                   show this text\n";
}

ParsedOptions ParseAppOptions(const std::vector<std::string>& args) {
    // regex_match must cover the whole argument, so "-ja" gives "ja" and "-pt-BR" gives "pt-BR",
    // which then becomes "pt_BR".
    static const std::regex language_switch("-([A-Za-z]{2,3}([_-][A-Za-z]{2})?)");
    ParsedOptions result;
    AppOptions& options = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::smatch match;
        if (std::regex_match(arg, match, language_switch)) {
            options.language = match[1].str();
            std::replace(options.language.begin(), options.language.end(), '-', '_');
            continue;
        }
        // "-h" has only one letter, so the language pattern never takes it.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--show-translation") {
            options.show_translation = true;
            continue;
        }
        if (arg == "--loopback-only") {
            options.loopback_only = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            result.error = "unexpected argument: " + arg;
            return result;
        }
        std::string name = arg;
        std::string value;
        // With "=", the value is what follows it, possibly empty, and the next argument is left
        // alone; "--help=x" therefore ends as "unknown option: --help".
        const size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (name == "--workdir" || name == "--broadcast" || name == "--udp-port" ||
                   name == "--bind" || name == "--connect-to") {
            // Only these five names take the following argument, so a name outside them with no
            // "=" falls through to "unknown option".
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (name == "--workdir") {
            options.workdir = value;
        } else if (name == "--broadcast") {
            options.broadcast = value;
        } else if (name == "--bind") {
            options.bind = value;
        } else if (name == "--udp-port") {
            // The value must be consumed whole: "80x" fails the end check, "" and "-1" fail in
            // from_chars, and "0" or "70000" fail the range check.
            unsigned port = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port == 0 ||
                port > 65535) {
                result.error = "--udp-port: not a port number: " + value;
                return result;
            }
            options.udp_port = static_cast<std::uint16_t>(port);
        } else if (name == "--connect-to") {
            if (!http::ParseConnectToRule(value)) {
                result.error =
                    "--connect-to: expected HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT: " + value;
                return result;
            }
            // Rules are kept as given, in command line order, and "--connect-to" may repeat.
            options.connect_to.push_back(value);
        } else {
            result.error = "unknown option: " + name;
            return result;
        }
    }
    // The program may scan at any time: the broadcast address is checked too.
    result.error =
        scan::CheckNetworkOptions({options.broadcast, options.bind, options.loopback_only}, true);
    // options holds whatever was parsed even when error is set, so callers must check ok() first.
    return result;
}

}  // namespace vr6200::app
