// vr6200-unitsim: simulated VR-6200 units on loopback, for tests and demos.
// The same units answer the discovery protocol over UDP and serve their web
// pages over HTTP; a network-setting write moves a unit's web server along.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "scan/poll_reactor.h"
#include "sim/sim_options.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"
#include "sim/web/web_sim.h"

namespace {

// The reactor that OnSignal stops. It is set only while Run is in progress, so a signal that
// arrives before or after Run does nothing here.
vr6200::scan::PollReactor* running_reactor = nullptr;

// Handler for SIGINT and SIGTERM. It calls Stop on the running reactor, after which Run returns
// and main exits with status 0.
void OnSignal(int) {
    if (running_reactor != nullptr) {
        running_reactor->Stop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vr6200;
    sim::SimOptions options;
    std::string error;
    // A parse error exits with status 2 and prints the usage to stderr. Help and version exit with
    // 0 before any unit table, socket or server exists.
    if (!sim::ParseSimOptions(argc, argv, options, error)) {
        std::cerr << "vr6200-unitsim: " << error << "\n" << sim::SimUsage("vr6200-unitsim");
        return 2;
    }
    if (options.show_help) {
        std::cout << sim::SimUsage("vr6200-unitsim");
        return 0;
    }
    if (options.show_version) {
        std::cout << "vr6200-unitsim " VR6200_VERSION "\n";
        return 0;
    }
    // Only in verbose mode does the responder get a log sink. Each of its lines goes to stderr
    // with a prefix.
    if (options.verbose) {
        options.udp.log = [](const std::string& line) { std::cerr << "unitsim: " << line << "\n"; };
    }

    // The table is filled once from the options. The responder keeps it by reference, so it must
    // outlive the responder, which it does here.
    sim::SimUnitTable units;
    sim::BuildUnitTable(options, units);

    // The web side first: it refuses a bad fault before anything answers.
    std::unique_ptr<sim::WebSim> web;
    if (options.web_enabled) {
        std::vector<sim::WebUnit> web_units = sim::BuildWebUnits(options, units, error);
        // BuildWebUnits reports failure by returning fewer units than the table holds, with error
        // set. That is a usage error (status 2), whereas a server that cannot listen gives status
        // 1.
        if (web_units.size() != units.Size()) {
            std::cerr << "vr6200-unitsim: " << error << "\n";
            return 2;
        }
        web =
            sim::WebSim::Start(sim::JoinedWebOptions(options, units), std::move(web_units), error);
        if (!web) {
            std::cerr << "vr6200-unitsim: " << error << "\n";
            return 1;
        }
    }

    // The responder is built even when UDP is off. Open is called only when UDP is enabled, so a
    // disabled responder never binds.
    scan::PollReactor reactor;
    sim::UdpResponder responder(reactor, units, options.udp);
    if (options.udp_enabled) {
        if (!responder.Open(error)) {
            std::cerr << "vr6200-unitsim: " << error << "\n";
            return 1;
        }
        // Port() gives the bound port, which differs from the option when port 0 lets the system
        // choose.
        std::cerr << "vr6200-unitsim: " << units.Size() << " unit(s) answering on "
                  << net::FormatIpv4(options.udp.listen_address) << ":" << responder.Port()
                  << "/udp\n";
    }
    if (web) {
        std::cerr << "vr6200-unitsim: " << units.Size() << " unit(s) serving HTTP on "
                  << web->address() << ":" << web->port() << "/tcp\n"
                  << "vr6200-unitsim: reach them with --connect-to " << web->ConnectToRule()
                  << " --loopback-only\n";
    }

    // Published before the handlers are installed, so the first signal already finds the reactor.
    running_reactor = &reactor;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    reactor.Run();
    running_reactor = nullptr;
    return 0;
}
