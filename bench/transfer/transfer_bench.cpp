// UploadAll over a system of 80 exchanges against 80 simulated units that
// delay every reply by 300 ms. All units are contacted at once, so the run
// should take about as long as one unit: a unit needs several sequential
// requests (the check, the upload, and the authentication challenges before
// them), each waiting for a delayed reply. Prints the run's time, its ratio to
// 300 ms and its ratio to 300 ms times the delayed round trips of one unit.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "http/exchange_transfer.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "sim/web/web_sim.h"

using namespace vr6200;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kUnits = 80;
constexpr auto kDelay = std::chrono::milliseconds(300);
constexpr char kSystemName[] = "Office";
constexpr char kPlain[] = "bench-pw";

void BuildSystem(System& system, int count) {
    system.SetSystemName(kSystemName);
    system.SetPassword(EncodePassword(kSystemName, kPlain));
    for (int slot = 1; slot <= count; ++slot) {
        system.InsertUnit(slot, slot % 4 == 0 ? kModelVR6200MI : kModelVR6200EX);
        Exchange* exchange = system.GetExchange(slot);
        exchange->SetIpAddress(MakeIpv4(192, 168, 1, static_cast<std::uint8_t>(10 + slot)));
        exchange->SetExName("EX-" + std::to_string(slot));
    }
}

struct Result {
    double seconds = 0;
    double render_seconds = 0;  // writing the files, before any request
    size_t round_trips = 0;     // delayed replies one unit gave
    std::string failures;
};

Result Run(sim::WebAuth auth, int count) {
    VR6200System system;
    BuildSystem(system, count);
    sim::WebSimOptions sim_options;
    sim_options.auth = auth;
    std::vector<sim::WebUnit> units =
        sim::MakeWebUnits(count, "192.168.1.11", 80, kSystemName, kPlain);
    for (sim::WebUnit& unit : units)
        unit.faults.delay = kDelay;
    std::string error;
    auto sim = sim::WebSim::Start(sim_options, units, error);
    if (!sim) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return {0, 0, 0, "simulator did not start"};
    }
    http::TransferEnvironment environment;
    environment.http.connect_to.push_back(*http::ParseConnectToRule(sim->ConnectToRule()));
    environment.http.loopback_only = true;
    environment.http.sleep = [](std::chrono::milliseconds) {};

    Result result;
    const auto render_start = Clock::now();
    for (int slot = 1; slot <= count; ++slot)
        http::ExchangeTransfer(*system.GetExchange(slot), nullptr).RenderConfiguration();
    result.render_seconds = std::chrono::duration<double>(Clock::now() - render_start).count();
    const auto start = Clock::now();
    http::UploadAll(system, environment, result.failures);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.round_trips = sim->Unit(0).requests.size();
    return result;
}

}  // namespace

int main() {
    const double delay = std::chrono::duration<double>(kDelay).count();
    bool ok = true;
    for (sim::WebAuth auth : {sim::WebAuth::Digest, sim::WebAuth::Basic}) {
        const Result one = Run(auth, 1);
        const Result r = Run(auth, kUnits);
        const char* name = auth == sim::WebAuth::Digest ? "Digest" : "Basic";
        std::printf(
            "UploadAll, %d units, %s, replies delayed %lld ms: %.3f s; ratio to %lld ms: %.2f; "
            "delayed round trips per unit: %zu; ratio to %zu x %lld ms: %.2f; failures: %s\n",
            kUnits, name, static_cast<long long>(kDelay.count()), r.seconds,
            static_cast<long long>(kDelay.count()), r.seconds / delay, r.round_trips, r.round_trips,
            static_cast<long long>(kDelay.count()),
            r.round_trips ? r.seconds / (delay * static_cast<double>(r.round_trips)) : 0.0,
            r.failures.empty() ? "none" : r.failures.c_str());
        std::printf("  one unit alone: %.3f s; writing the %d files: %.3f s\n", one.seconds, kUnits,
                    r.render_seconds);
        ok = ok && r.failures.empty() && one.failures.empty();
    }
    return ok ? 0 : 1;
}
