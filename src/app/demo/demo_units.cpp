// vr6200-demo-units: the web side of a small simulated installation for the
// demo. Saves a matching system folder into the demo working folder (unless
// it is there already), then plays the units' web servers on loopback until
// it is stopped. Prints the --connect-to rule that leads the tool to them.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/system_file.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "sim/web/web_sim.h"

namespace {

// Written only by OnSignal and polled by main's wait loop; sig_atomic_t is the type a signal
// handler may write to.
volatile std::sig_atomic_t stop_requested = 0;

void OnSignal(int) {
    stop_requested = 1;
}

struct DemoOptions {
    std::string workdir = "demo";
    std::string system_name = "Demo";
    std::string password = "demo";
    int units = 3;
    std::string first_address = "192.168.1.11";
    int listen_port = 0;
    // Left empty, no rule file is written and the rule is only printed.
    std::string rule_file;  // where the connect-to rule is written
};

const char kUsage[] =
    "usage: vr6200-demo-units [--workdir DIR] [--system NAME] [--password PLAIN]\n"
    "                         [--units N] [--listen-port P] [--rule-file FILE]\n";

// Every option takes a value, so an option given last with no value fails, as does any unknown
// option. atoi gives 0 for text that is not a number, so "--units x" fails the final range check.
bool Parse(int argc, char** argv, DemoOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--workdir") {
            options.workdir = value;
        } else if (arg == "--system") {
            options.system_name = value;
        } else if (arg == "--password") {
            options.password = value;
        } else if (arg == "--units") {
            options.units = std::atoi(value.c_str());
        } else if (arg == "--listen-port") {
            options.listen_port = std::atoi(value.c_str());
        } else if (arg == "--rule-file") {
            options.rule_file = value;
        } else {
            return false;
        }
    }
    // Units must lie in 1..80. For example, "--units 81" returns false, and main prints the usage
    // and exits with 2.
    return options.units >= 1 && options.units <= 80;
}

// Exchanges EX1.. at consecutive site addresses, all on web port 80.
bool SaveDemoSystem(const DemoOptions& options, const std::vector<vr6200::sim::WebUnit>& units) {
    using namespace vr6200;
    VR6200System system;
    // The system and every exchange get this same encoded value, which is derived from both the
    // name and the plain password.
    const std::string stored = EncodePassword(options.system_name, options.password);
    if (!system.SetSystemName(options.system_name) || !system.SetPassword(stored)) {
        std::fprintf(stderr, "vr6200-demo-units: unusable system name or password\n");
        return false;
    }
    // Slots run from 1 to options.units, and unit slot-1 of `units` supplies that slot's address
    // and port, so `units` must hold at least options.units entries.
    for (int slot = 1; slot <= options.units; ++slot) {
        system.InsertUnit(slot, kModelVR6200EX);
        Exchange* exchange = system.GetExchange(slot);
        exchange->SetExName("EX" + std::to_string(slot));
        exchange->SetIpAddress(units[slot - 1].address);
        exchange->SetWanIpAddress(units[slot - 1].address);  // no address translation
        exchange->SetWebPort(units[slot - 1].port);
        exchange->SetSystemName(options.system_name);
        exchange->SetPassword(stored);
    }
    const auto outcome =
        files::SaveSystem(system, files::SystemFilePath(options.system_name, options.workdir));
    if (!outcome.ok) {
        std::fprintf(stderr, "vr6200-demo-units: %s\n", outcome.error.c_str());
    }
    return outcome.ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vr6200;
    DemoOptions options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Each unit's web port is 80, matching the exchanges written by SaveDemoSystem.
    std::vector<sim::WebUnit> units = sim::MakeWebUnits(options.units, options.first_address, 80,
                                                        options.system_name, options.password);
    // The folder is created before the existence check. A system file that already exists is kept
    // as it is, so a changed --password or --units is not written into it.
    std::filesystem::create_directories(options.workdir);
    if (!std::filesystem::exists(files::SystemFilePath(options.system_name, options.workdir)) &&
        !SaveDemoSystem(options, units)) {
        return 1;
    }

    sim::WebSimOptions web;
    web.listen_address = "127.0.0.1";
    web.listen_port = options.listen_port;
    // The simulator reads the stored passwords through DecodePassword, the counterpart of the
    // EncodePassword call used when saving.
    web.decode_password = [](const std::string& name, const std::string& stored) {
        return DecodePassword(name, stored);
    };
    std::string error;
    auto server = sim::WebSim::Start(web, units, error);
    if (!server) {
        std::fprintf(stderr, "vr6200-demo-units: %s\n", error.c_str());
        return 1;
    }
    // If the rule file cannot be opened, nothing is written and no error is reported. The rule is
    // still printed below.
    const std::string rule = server->ConnectToRule();
    if (!options.rule_file.empty()) {
        if (FILE* out = std::fopen(options.rule_file.c_str(), "w")) {
            std::fprintf(out, "%s\n", rule.c_str());
            std::fclose(out);
        }
    }
    std::fprintf(stderr, "vr6200-demo-units: %d unit(s) of system %s on %s:%d (--connect-to %s)\n",
                 options.units, options.system_name.c_str(), server->address().c_str(),
                 server->port(), rule.c_str());

    // The handlers are installed only once the server is running. The loop checks the flag every
    // 100 ms, and returning from main then ends the server's lifetime.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stop_requested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
