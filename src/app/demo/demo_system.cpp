// vr6200-demo-system: writes the demo's system folder, matching the units
// that `vr6200-unitsim --units N --first-address A --web-port 80` simulates:
// exchanges EX1.. at consecutive site addresses, all with the system's name
// and password. A folder that exists already is kept as it is, so that the
// demo's edits survive between runs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/system_file.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "settings/unit_network.h"

namespace {

struct DemoOptions {
    std::string workdir = "demo";
    std::string system_name = "Demo";
    std::string password = "demo";
    int units = 3;
    std::string first_address = "192.168.1.11";
};

const char kUsage[] =
    "usage: vr6200-demo-system [--workdir DIR] [--system NAME] [--password PLAIN]\n"
    "                          [--units N] [--first-address A]\n";

bool Parse(int argc, char** argv, DemoOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--workdir") {
            options.workdir = value;
        } else if (arg == "--system") {
            options.system_name = value;
        } else if (arg == "--password") {
            options.password = value;
        } else if (arg == "--units") {
            options.units = std::atoi(value.c_str());
        } else if (arg == "--first-address") {
            options.first_address = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.units >= 1 && options.units <= 80 &&
           vr6200::net::ParseIpv4(options.first_address).has_value();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vr6200;
    DemoOptions options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path sys_path =
        files::SystemFilePath(options.system_name, options.workdir);
    if (std::filesystem::exists(sys_path)) {
        return 0;
    }
    VR6200System system;
    const std::string stored = EncodePassword(options.system_name, options.password);
    if (!system.SetSystemName(options.system_name) || !system.SetPassword(stored)) {
        std::fprintf(stderr, "vr6200-demo-system: unusable system name or password\n");
        return 2;
    }
    for (int slot = 1; slot <= options.units; ++slot) {
        system.InsertUnit(slot, kModelVR6200EX);
        Exchange* exchange = system.GetExchange(slot);
        exchange->SetExName("EX" + std::to_string(slot));
        exchange->SetWebPort(80);
        exchange->SetSystemName(options.system_name);
        exchange->SetPassword(stored);
    }
    // LAN and WAN alike (no address translation); a range that leaves the
    // units' subnet is refused rather than leaving units at the default address.
    if (const std::optional<std::string> refused =
            settings::AssignConsecutiveAddresses(system, *net::ParseIpv4(options.first_address))) {
        std::fprintf(stderr, "vr6200-demo-system: %s\n", refused->c_str());
        return 2;
    }
    const files::SaveOutcome outcome = files::SaveSystem(system, sys_path);
    if (!outcome.ok) {
        std::fprintf(stderr, "vr6200-demo-system: %s\n", messages::English(outcome.error).c_str());
        return 1;
    }
    std::fprintf(stderr, "vr6200-demo-system: system %s with %d unit(s) saved as %s\n",
                 options.system_name.c_str(), options.units, sys_path.string().c_str());
    return 0;
}
