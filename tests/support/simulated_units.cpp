/*
 * Helpers for tests that talk to simulated units. StartWebUnits wraps WebSim::Start and records a
 * failure as a non-fatal expectation. DiagnosticLog collects client diagnostic lines under a lock.
 * LoopbackHttpOptions builds client options that reroute every request to the simulator with short
 * time-outs and no sleeping. SimulatedUnits::Start parses simulator arguments, builds the unit
 * table, and starts the web side and then the UDP responder on its own reactor thread, which the
 * destructor stops and joins.
 */
#include "support/simulated_units.h"

#include <gtest/gtest.h>
#include <strings.h>

#include "http/cgi.h"

namespace vr6200::test {

std::unique_ptr<sim::WebSim> StartWebUnits(sim::WebSimOptions options,
                                           std::vector<sim::WebUnit> units) {
    std::string error;
    auto sim = sim::WebSim::Start(std::move(options), std::move(units), error);
    // The failure is reported but the test keeps running; callers receive null and must check it.
    EXPECT_TRUE(sim) << error;
    return sim;
}

std::unique_ptr<sim::WebSim> StartWebUnits(sim::WebAuth auth, std::vector<sim::WebUnit> units) {
    sim::WebSimOptions options;
    options.auth = auth;
    return StartWebUnits(std::move(options), std::move(units));
}

void DiagnosticLog::Add(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::string DiagnosticLog::All() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const std::string& line : lines_)
        all += line + "\n";
    return all;
}

http::HttpOptions LoopbackHttpOptions(const sim::WebSim& sim, std::shared_ptr<DiagnosticLog> log) {
    http::HttpOptions options;
    // Every request goes to the simulator's address through its connect-to rule. loopback_only
    // keeps the client off any real network.
    options.connect_to.push_back(*http::ParseConnectToRule(sim.ConnectToRule()));
    options.loopback_only = true;
    options.connect_timeout = std::chrono::milliseconds(1000);
    options.stall_timeout = std::chrono::milliseconds(400);
    options.default_password = kDefaultPassword;
    options.diagnostic = [log](const std::string& line) { log->Add(line); };
    // The no-op sleep makes retries happen at once, so tests do not wait out back-off delays.
    options.sleep = [](std::chrono::milliseconds) {};
    return options;
}

std::string HeaderOf(const sim::WebRequestRecord& record, const std::string& name) {
    for (const auto& [key, value] : record.headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return "<none>";
}

std::unique_ptr<SimulatedUnits> SimulatedUnits::Start(const std::vector<std::string>& args,
                                                      std::string& error) {
    // A program name goes first so the parser sees the arguments in argv order. The pointers
    // borrow from `args`, which must outlive the parse.
    std::vector<const char*> argv = {"vr6200-unitsim"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::unique_ptr<SimulatedUnits> units(new SimulatedUnits);
    if (!sim::ParseSimOptions(static_cast<int>(argv.size()), argv.data(), units->options_, error))
        return nullptr;
    sim::BuildUnitTable(units->options_, units->table_);
    // The web side first: it refuses a bad fault before anything answers.
    if (units->options_.web_enabled) {
        std::vector<sim::WebUnit> web_units =
            sim::BuildWebUnits(units->options_, units->table_, error);
        // Any count other than the table size counts as failure, and nothing is started.
        if (web_units.size() != units->table_.Size())
            return nullptr;
        units->web_ = sim::WebSim::Start(sim::JoinedWebOptions(units->options_, units->table_),
                                         std::move(web_units), error);
        if (!units->web_)
            return nullptr;
    }
    if (units->options_.udp_enabled) {
        units->responder_ = std::make_unique<sim::UdpResponder>(units->reactor_, units->table_,
                                                                units->options_.udp);
        if (!units->responder_->Open(error))
            return nullptr;
        units->udp_port_ = units->responder_->Port();
        // The thread keeps a raw pointer to the object, which stays valid because the destructor
        // joins it first.
        units->thread_ = std::thread([raw = units.get()] { raw->reactor_.Run(); });
    }
    return units;
}

SimulatedUnits::~SimulatedUnits() {
    // The reactor is stopped and joined before the responder is released, so the thread never
    // touches a destroyed responder.
    if (thread_.joinable()) {
        reactor_.Stop();
        thread_.join();
    }
    responder_.reset();
    web_.reset();
}

}  // namespace vr6200::test
