// Many simulated units answer one search request at the same moment; how many
// of them does the scanning tool list? Everything stays on loopback.
//
//   bench_scan [--units N] [--rounds R] [--wait-ms MS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "scan/network_setting.h"
#include "scan/poll_reactor.h"
#include "scan/scan.h"
#include "sim/sim_units.h"
#include "sim/udp_responder.h"

namespace {

using namespace vr6200;

// Every callback does nothing. The controller then runs headless, and the results are read only
// through RowCount.
class QuietUi : public scan::ScanUi {
  public:
    void ShowMessage(const std::string&) override {}
    void SetStatus(const std::string&) override {}
    void BeginProgress(const std::string&, const std::string&, std::chrono::milliseconds) override {
    }
    void EndProgress() override {}
    void RowsChanged() override {}
};

}  // namespace

int main(int argc, char** argv) {
    int unit_count = 500;
    int rounds = 5;
    int wait_ms = 1000;
    // Arguments are read in flag/value pairs. A trailing flag without a value is ignored, an
    // unknown flag is skipped along with its value, and a non-numeric value becomes 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--units") == 0) {
            unit_count = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--wait-ms") == 0) {
            wait_ms = std::atoi(argv[i + 1]);
        }
    }

    // The simulated units answer from their own thread, as units on the
    // network would, while the tool's thread reads.
    sim::SimUnitTable table;
    for (int i = 0; i < unit_count; ++i) {
        table.Add(sim::MakeGeneratedUnit(i));
    }
    scan::PollReactor sim_reactor;
    sim::UdpResponderOptions sim_options;
    // The responder listens on the loopback broadcast address. Port 0 lets the system pick a port,
    // which is read back through Port() for the search.
    sim_options.listen_address = net::Ipv4Address::FromOctets(127, 255, 255, 255);
    sim_options.port = 0;
    sim::UdpResponder responder(sim_reactor, table, sim_options);
    std::string error;
    if (!responder.Open(error)) {
        std::fprintf(stderr, "bench_scan: %s\n", error.c_str());
        return 1;
    }
    // Runs until Stop. The join below ends the thread before the responder's counters are read, so
    // they are never read while it still writes them.
    std::thread sim_thread([&sim_reactor] { sim_reactor.Run(); });

    scan::PollReactor reactor;
    scan::ScanNetwork network;
    network.destination = net::Ipv4Address::FromOctets(127, 255, 255, 255);
    network.port = responder.Port();
    network.bind_address = net::Ipv4Address::FromOctets(127, 0, 0, 1);
    network.loopback_only = true;
    scan::ScanTimings timings;
    timings.request = std::chrono::milliseconds(wait_ms);
    scan::Scan engine(reactor, network, timings);
    QuietUi ui;
    scan::NetworkSettingController controller(engine, reactor, ui,
                                              {"VR-6200EX", "VR-6200MI", "VR-6700MS", "VR-6760DS"});

    long listed_total = 0;
    long answered_total = 0;
    for (int round = 1; round <= rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        controller.StartSearch();
        // Waits for the controller to return to idle, but at most four times the request wait:
        // 1000 ms gives a 4 s cap.
        reactor.RunUntil(
            [&] { return controller.GetState() == scan::NetworkSettingController::State::kIdle; },
            std::chrono::milliseconds(wait_ms * 4));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The rows after this round's search, added to the total across all rounds.
        const long listed = static_cast<long>(controller.RowCount());
        listed_total += listed;
        std::printf("round %d: %ld / %d units listed (search %.2f s)\n", round, listed, unit_count,
                    seconds);
    }

    sim_reactor.Stop();
    sim_thread.join();
    // Every request the simulator heard was answered by every unit.
    answered_total = static_cast<long>(responder.GetCounters().requests) * unit_count;
    std::printf("units listed / units that answered: %ld / %ld = %.3f (%d simulator requests)\n",
                listed_total, answered_total,
                answered_total
                    ? static_cast<double>(listed_total) / static_cast<double>(answered_total)
                    : 0.0,
                responder.GetCounters().requests);
    // Exits 0 only when every answer was listed.
    return listed_total == answered_total ? 0 : 1;
}
