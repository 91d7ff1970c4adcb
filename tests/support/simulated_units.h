// Simulated units for the tests: on loopback only, at realistic site
// addresses, reached through --connect-to rules, started and stopped with
// the object that holds them.
//
// - StartWebUnits: the units' web side alone (HTTP on 127.0.0.1).
// - SimulatedUnits: everything vr6200-unitsim runs (discovery over UDP on
//   127.255.255.255 and the web side), in the test's own process, from the
//   same arguments as the program.
// - LoopbackHttpOptions: the options of a client that reaches web units
//   only through their rule, with short waits.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http/http_options.h"
#include "scan/poll_reactor.h"
#include "sim/sim_options.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"
#include "sim/web/web_sim.h"

namespace vr6200::test {

// Web units started with these options and units; a failed start fails the
// test and answers null.
std::unique_ptr<sim::WebSim> StartWebUnits(sim::WebSimOptions options,
                                           std::vector<sim::WebUnit> units);
std::unique_ptr<sim::WebSim> StartWebUnits(sim::WebAuth auth, std::vector<sim::WebUnit> units);

// Collects a client's diagnostic lines from any thread.
class DiagnosticLog {
  public:
    void Add(const std::string& line);
    std::string All() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The password a client tries when the system has none.
inline constexpr const char* kDefaultPassword = "default-pw";

// Loopback-only options whose one rule sends every unit address to `sim`,
// with short time-outs so that faults end quickly and no pauses.
http::HttpOptions LoopbackHttpOptions(const sim::WebSim& sim, std::shared_ptr<DiagnosticLog> log);

// A header of a request the simulator took; "<none>" when it was not sent.
std::string HeaderOf(const sim::WebRequestRecord& record, const std::string& name);

// What vr6200-unitsim runs, inside the test: the units answer the discovery
// protocol on 127.255.255.255 from a thread of their own and serve their web
// pages on 127.0.0.1; a network-setting write moves a unit's web server along.
// Stopped when the object goes.
class SimulatedUnits {
  public:
    // `args` as vr6200-unitsim takes them (without the program's name); null
    // with `error` set when they are bad or the units cannot start.
    static std::unique_ptr<SimulatedUnits> Start(const std::vector<std::string>& args,
                                                 std::string& error);
    ~SimulatedUnits();
    SimulatedUnits(const SimulatedUnits&) = delete;
    SimulatedUnits& operator=(const SimulatedUnits&) = delete;

    // Where the discovery side answers (0 when it was switched off).
    std::uint16_t UdpPort() const { return udp_port_; }
    // The web side's rule, such as "::127.0.0.1:PORT" (empty when it was
    // switched off).
    std::string ConnectToRule() const { return web_ ? web_->ConnectToRule() : std::string(); }
    sim::WebSim* Web() { return web_.get(); }
    sim::SimUnitTable& Table() { return table_; }

  private:
    SimulatedUnits() = default;

    sim::SimOptions options_;
    sim::SimUnitTable table_;
    std::unique_ptr<sim::WebSim> web_;
    scan::PollReactor reactor_;
    std::unique_ptr<sim::UdpResponder> responder_;
    std::uint16_t udp_port_ = 0;
    std::thread thread_;
};

}  // namespace vr6200::test
