// 80 simulated units, each delaying every reply by 300 ms, all uploaded to at
// once: the check of "/" and the upload of a configuration per unit, one
// worker thread per unit, as the upload run does. Prints the run's time and
// its ratio to the 300 ms delay and to one unit's time alone.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "http/transfer_driver.h"
#include "http/unit_client.h"
#include "sim/web/web_sim.h"

using namespace vr6200;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kUnits = 80;
constexpr auto kDelay = std::chrono::milliseconds(300);

std::string Identity(const std::string&, const std::string& text) {
    return text;
}

// One unit's share of the run: check, then upload.
bool UploadOne(http::UnitClient& client, const http::UnitAddress& unit,
               const std::string& configuration) {
    std::string name = "Office", stored = "pw";
    return client.CheckConnection(unit, name, stored) &&
           client.UploadWith(unit, name, stored, configuration);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    sim::WebSimOptions sim_options;
    sim_options.auth = sim::WebAuth::Digest;
    auto units = sim::MakeWebUnits(kUnits, "192.168.1.11", 80, "Office", "pw");
    for (auto& unit : units)
        unit.faults.delay = kDelay;
    std::string error;
    auto sim = sim::WebSim::Start(sim_options, units, error);
    if (!sim) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }

    http::HttpOptions options;
    options.connect_to.push_back(*http::ParseConnectToRule(sim->ConnectToRule()));
    options.loopback_only = true;
    options.sleep = [](std::chrono::milliseconds) {};
    options.diagnostic = [](const std::string& line) {
        std::fprintf(stderr, "diag: %s\n", line.c_str());
    };
    http::PasswordCodec codec{Identity, Identity};
    std::string configuration(20000, 'x');
    configuration =
        "[header]\r\n[system]\r\nsystem_name=Office\r\npasswd=pw\r\n[ex]\r\nname=" + configuration +
        "\r\n";

    // One unit alone, on a fresh scheme cache like the run's.
    auto start = Clock::now();
    http::UnitClient single(options, codec);
    bool single_ok = UploadOne(single, {units[0].address, units[0].port}, configuration);
    double single_time = Seconds(Clock::now() - start);

    http::HttpOptions run_options = options;
    run_options.auth_schemes = std::make_shared<http::AuthSchemeCache>();
    std::mutex failures_mutex;
    std::string failures;
    std::vector<std::unique_ptr<http::WorkerJob>> jobs;
    for (int i = 0; i < kUnits; ++i) {
        jobs.push_back(std::make_unique<http::FunctionJob>([&, i] {
            http::UnitClient client(run_options, codec);
            http::UnitAddress unit{units[i].address, units[i].port};
            if (!UploadOne(client, unit, configuration))
                http::AppendFailure(failures_mutex, failures, "EX-" + std::to_string(i + 1), i + 1,
                                    unit.address, nullptr);
        }));
    }
    int pumps = 0;
    start = Clock::now();
    http::RunWorkers(std::move(jobs), [&pumps] { ++pumps; });
    double run_time = Seconds(Clock::now() - start);

    std::printf("units: %d, reply delay: %lld ms, scheme: Digest\n", kUnits,
                static_cast<long long>(kDelay.count()));
    std::printf("one unit alone: %.3f s (%s)\n", single_time, single_ok ? "ok" : "FAILED");
    std::printf("upload run: %.3f s, ratio to %lld ms: %.2f, ratio to one unit: %.2f\n", run_time,
                static_cast<long long>(kDelay.count()), run_time / Seconds(kDelay),
                run_time / single_time);
    std::printf("pump calls: %d, failures: %s\n", pumps,
                failures.empty() ? "none" : failures.c_str());
    return failures.empty() && single_ok ? 0 : 1;
}
