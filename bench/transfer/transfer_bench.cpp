// 80 simulated units, each delaying every reply by 300 ms, uploaded to in one
// run (every unit checked and uploaded at once, one worker per unit). Prints
// the run's time, its ratio to the 300 ms delay and its ratio to the time one
// unit alone takes (the run should take about as long as its slowest unit).
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "http/transfer_run.h"
#include "sim/web/web_sim.h"

using namespace vr6200;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kUnits = 80;
constexpr auto kDelay = std::chrono::milliseconds(300);

std::string Identity(const std::string&, const std::string& text) {
    return text;
}

// A unit as the model presents it, with a configuration of realistic size.
class BenchUnit : public http::TransferUnit {
  public:
    BenchUnit(int number, std::string address) : number_(number), address_(std::move(address)) {}
    int Number() const override { return number_; }
    std::string Name() const override { return "EX-" + std::to_string(number_); }
    http::UnitAddress ConnectAddress() const override { return {address_, 80}; }
    std::string SystemName() const override { return name_; }
    std::string StoredPassword() const override { return stored_; }
    void SetCredentials(const std::string& name, const std::string& stored) override {
        name_ = name;
        stored_ = stored;
    }
    std::string ConfigurationText() const override {
        std::string text =
            HeaderSection() + "[system]\r\nsystem_name=" + name_ + "\r\npasswd=" + stored_ + "\r\n";
        for (int line = 1; line <= 16; ++line)
            text += "[station" + std::to_string(line) + "]\r\n" + std::string(1000, 'x') + "\r\n";
        return text;
    }
    std::string HeaderSection() const override { return "[header]\r\nmodel=VR-6200EX\r\n"; }

  private:
    int number_;
    std::string address_;
    std::string name_ = "Office";
    std::string stored_ = "pw";
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Run {
    double seconds;
    std::string failures;
    int pumps;
};

Run UploadRun(const std::vector<http::TransferUnit*>& units, const sim::WebSim& sim) {
    std::mutex syng_ob;
    int pumps = 0;
    http::TransferContext context;
    context.http.connect_to.push_back(*http::ParseConnectToRule(sim.ConnectToRule()));
    context.http.loopback_only = true;
    context.http.sleep = [](std::chrono::milliseconds) {};
    context.codec = {Identity, Identity};
    context.pump = [&pumps] { ++pumps; };
    context.failures_mutex = &syng_ob;
    std::string failures;
    auto start = Clock::now();
    http::UploadAllUnits(units, context, failures);
    return {Seconds(Clock::now() - start), failures, pumps};
}

}  // namespace

int main() {
    sim::WebSimOptions sim_options;
    sim_options.auth = sim::WebAuth::Digest;
    auto site = sim::MakeWebUnits(kUnits, "192.168.1.11", 80, "Office", "pw");
    for (auto& unit : site)
        unit.faults.delay = kDelay;
    std::string error;
    auto sim = sim::WebSim::Start(sim_options, site, error);
    if (!sim) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<BenchUnit>> owned;
    std::vector<http::TransferUnit*> units;
    for (int i = 0; i < kUnits; ++i) {
        owned.push_back(std::make_unique<BenchUnit>(i + 1, site[static_cast<size_t>(i)].address));
        units.push_back(owned.back().get());
    }

    Run single = UploadRun({units[0]}, *sim);
    Run all = UploadRun(units, *sim);

    std::printf("units: %d, reply delay: %lld ms, Digest, each unit: check + upload\n", kUnits,
                static_cast<long long>(kDelay.count()));
    std::printf("one unit alone: %.3f s\n", single.seconds);
    std::printf(
        "UploadAll over %d units: %.3f s, ratio to %lld ms: %.2f, ratio to one unit: %.2f\n",
        kUnits, all.seconds, static_cast<long long>(kDelay.count()), all.seconds / Seconds(kDelay),
        all.seconds / single.seconds);
    std::printf("pump calls: %d, failure list: %s\n", all.pumps,
                all.failures.empty() && single.failures.empty() ? "empty" : all.failures.c_str());
    return all.failures.empty() && single.failures.empty() ? 0 : 1;
}
