// UploadAll and DownloadAll over a system of 80 exchanges against 80
// simulated units that delay every reply by 300 ms. All units are contacted
// at once, so a run should take about as long as one unit: a unit needs
// several sequential requests (the check, the transfer, and the
// authentication challenge before them), each waiting for a delayed reply.
// Prints each run's time, its ratio to 300 ms and its ratio to 300 ms times
// the delayed round trips of one unit, and the same run with one unit alone.
// Goal: a download of 80 units takes at most 1.3 times one unit's download.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "files/exchange_file.h"
#include "files/system_file.h"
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
        exchange->SetIpAddress(
            net::Ipv4Address::FromOctets(192, 168, 1, static_cast<std::uint8_t>(10 + slot)));
        exchange->SetExName("EX-" + std::to_string(slot));
    }
}

struct Result {
    double seconds = 0;
    double render_seconds = 0;  // writing the files, before any request
    size_t round_trips = 0;     // delayed replies one unit gave
    std::string failures;
};

enum class Operation { kUpload, kDownload };

Result Run(sim::WebAuth auth, int count, Operation operation) {
    VR6200System system;
    BuildSystem(system, count);
    sim::WebSimOptions sim_options;
    sim_options.auth = auth;
    std::vector<sim::WebUnit> units =
        sim::MakeWebUnits(count, "192.168.1.11", 80, kSystemName, kPlain);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i].faults.delay = kDelay;
        units[i].configuration = files::WriteExchangeFile(
            *system.GetExchange(static_cast<int>(i) + 1), files::CurrentLocalTime());
    }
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
    if (operation == Operation::kUpload)
        http::UploadAll(system, environment, result.failures);
    else
        http::DownloadAll(system, environment, result.failures);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.round_trips = sim->Unit(0).requests.size();
    return result;
}

}  // namespace

int main() {
    const double delay = std::chrono::duration<double>(kDelay).count();
    bool ok = true;
    std::string missed;
    for (Operation operation : {Operation::kUpload, Operation::kDownload}) {
        const char* run_name = operation == Operation::kUpload ? "UploadAll" : "DownloadAll";
        for (sim::WebAuth auth : {sim::WebAuth::Digest, sim::WebAuth::Basic}) {
            const Result one = Run(auth, 1, operation);
            const Result r = Run(auth, kUnits, operation);
            const char* name = auth == sim::WebAuth::Digest ? "Digest" : "Basic";
            std::printf(
                "%s, %d units, %s, replies delayed %lld ms: %.3f s; ratio to %lld ms: %.2f; "
                "delayed round trips per unit: %zu; ratio to %zu x %lld ms: %.2f; failures: %s\n",
                run_name, kUnits, name, static_cast<long long>(kDelay.count()), r.seconds,
                static_cast<long long>(kDelay.count()), r.seconds / delay, r.round_trips,
                r.round_trips, static_cast<long long>(kDelay.count()),
                r.round_trips ? r.seconds / (delay * static_cast<double>(r.round_trips)) : 0.0,
                r.failures.empty() ? "none" : r.failures.c_str());
            const double ratio = one.seconds > 0 ? r.seconds / one.seconds : 0.0;
            std::printf(
                "  one unit alone (baseline): %.3f s; %d units / one unit: %.2f%s; "
                "writing the %d files: %.3f s\n",
                one.seconds, kUnits, ratio,
                operation == Operation::kDownload ? " (goal <= 1.30)" : "", kUnits,
                r.render_seconds);
            ok = ok && r.failures.empty() && one.failures.empty();
            if (operation == Operation::kDownload && ratio > 1.3) {
                char text[96];
                std::snprintf(text, sizeof text, "%sDownloadAll %s %.2f x one unit",
                              missed.empty() ? "" : ", ", name, ratio);
                missed += text;
            }
        }
    }
    if (!ok)
        missed += missed.empty() ? "a run failed" : ", a run failed";
    if (missed.empty())
        std::printf("goals met\n");
    else
        std::printf("goals missed: %s\n", missed.c_str());
    return missed.empty() ? 0 : 1;
}
