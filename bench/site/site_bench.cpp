// The site checks on full systems: the check of an 80-unit system (goal at
// most 50 ms), the diff of two full systems (at most 100 ms), each beside
// writing the same system's files as a baseline; and an upload followed by
// its check of 80 units whose replies are delayed 300 ms against the upload
// alone (goal: ratio at most 2.2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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
#include "site/check.h"
#include "site/diff.h"
#include "site/snapshot.h"
#include "support/full_system.h"

using namespace vr6200;
using Clock = std::chrono::steady_clock;

namespace {

// The median of 15 timings is the eighth smallest, at index 7.
constexpr int kRuns = 15;
constexpr int kUnits = 80;
constexpr auto kDelay = std::chrono::milliseconds(300);
constexpr char kSystemName[] = "Office";
// The system stores the password encoded with the system name. The simulated units get the same
// name and plain text, so authentication against them can succeed.
constexpr char kPlain[] = "bench-pw";

// Median of `runs` timings of `work`, in seconds.
double Median(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BuildSite(System& system) {
    system.SetSystemName(kSystemName);
    system.SetPassword(EncodePassword(kSystemName, kPlain));
    for (int slot = 1; slot <= kUnits; ++slot) {
        // Every fourth slot holds an MI unit and the rest hold EX units.
        system.InsertUnit(slot, slot % 4 == 0 ? kModelVR6200MI : kModelVR6200EX);
        Exchange* exchange = system.GetExchange(slot);
        exchange->SetIpAddress(
            net::Ipv4Address::FromOctets(192, 168, 1, static_cast<std::uint8_t>(10 + slot)));
        exchange->SetExName("EX-" + std::to_string(slot));
    }
}

// Seconds of an upload of 80 delayed units, with or without its check.
double Upload(bool verify, std::string& failed) {
    VR6200System system;
    BuildSite(system);
    std::vector<sim::WebUnit> units =
        sim::MakeWebUnits(kUnits, "192.168.1.11", 80, kSystemName, kPlain);
    for (auto& unit : units)
        unit.faults.delay = kDelay;
    std::string error;
    auto sim = sim::WebSim::Start({}, units, error);
    if (!sim) {
        failed = "simulator: " + error;
        return 0;
    }
    http::TransferEnvironment environment;
    // The simulator's rule sends the units' addresses to it on loopback.
    environment.http.connect_to.push_back(*http::ParseConnectToRule(sim->ConnectToRule()));
    environment.http.loopback_only = true;
    // Waits requested through sleep return at once, so only the simulator's reply delays add time.
    environment.http.sleep = [](std::chrono::milliseconds) {};
    // The clock starts after the simulator is up, so its startup is not timed.
    const auto start = Clock::now();
    std::string failures;
    http::UploadAll(system, environment, failures);
    if (verify) {
        for (const site::UnitResult& unit : site::VerifyUpload(system, environment, {}))
            if (!unit.ok)
                failures += "\n" + site::UnitResultLine(unit);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // failed is written only when this run had failures, so a later call can replace an earlier
    // call's text.
    if (!failures.empty())
        failed = failures;
    // Returns 0 only when the simulator did not start; a run with failures still returns its time.
    return seconds;
}

}  // namespace

int main() {
    std::string missed;
    auto miss = [&missed](const std::string& what) {
        missed += (missed.empty() ? "" : ", ") + what;
    };

    VR6200System full;
    files::BuildFullSystem(full);
    VR6200System other;
    files::BuildFullSystem(other);
    const std::tm now = files::FixedTime();
    std::string buffer;
    // Writing normalises a model: both systems are written alike, so that
    // they stay equal.
    const double write =
        Median(
            kRuns,
            [&] {
                // Writes one file per unit for both systems. Halving the median gives the cost of
                // writing one system, which is the check's baseline.
                for (System* system : {static_cast<System*>(&full), static_cast<System*>(&other)})
                    for (Exchange* unit : system->GetUnits()) {
                        // Cleared before each file, so the timing doesn't include the buffer
                        // growing across units.
                        buffer.clear();
                        files::AppendExchangeFile(*unit, now, buffer);
                    }
            }) /
        2;
    size_t findings = 0;
    const double check = Median(kRuns, [&] { findings = site::CheckSystem(full).size(); });
    std::printf(
        "check of a full %d-unit system: %.1f ms (%zu findings); baseline, writing its %d "
        "files: %.1f ms; ratio %.2f (goal <= 50 ms)\n",
        kUnits, check * 1e3, findings, kUnits, write * 1e3, check / write);
    // 0.050 s is the 50 ms goal.
    if (check > 0.050)
        miss("check " + std::to_string(check * 1e3) + " ms");

    size_t changes = 0;
    const double diff = Median(kRuns, [&] { changes = site::DiffSystems(full, other).size(); });
    std::printf(
        "diff of two full systems: %.1f ms (%zu changes); baseline, writing both systems' files: "
        "%.1f ms; ratio %.2f (goal <= 100 ms)\n",
        diff * 1e3, changes, 2 * write * 1e3, diff / (2 * write));
    if (diff > 0.100)
        miss("diff " + std::to_string(diff * 1e3) + " ms");

    std::string failed;
    const double alone = Upload(false, failed);
    const double verified = Upload(true, failed);
    // If the upload alone failed to start, the ratio is 0, and the goal test below counts it as
    // missed through alone <= 0.
    const double ratio = alone > 0 ? verified / alone : 0;
    std::printf(
        "upload and its check of %d units, replies delayed %lld ms: %.3f s; baseline, the "
        "upload alone: %.3f s; ratio %.2f (goal <= 2.20)%s%s\n",
        kUnits, static_cast<long long>(kDelay.count()), verified, alone, ratio,
        failed.empty() ? "" : "; failures: ", failed.c_str());
    if (ratio > 2.2 || alone <= 0)
        miss("upload and check " + std::to_string(ratio) + " x upload");
    if (!failed.empty())
        miss("a run failed");

    if (missed.empty())
        std::printf("goals met\n");
    else
        std::printf("goals missed: %s\n", missed.c_str());
    // Exits 1 when any goal was missed or any run failed.
    return missed.empty() ? 0 : 1;
}
