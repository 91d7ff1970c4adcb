#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/context.h"
#include "cli/output.h"
#include "scan/network_setting.h"
#include "scan/poll_reactor.h"
#include "scan/scan.h"

namespace vr6200::cli {

// The scanning tool's window on the command line: messages go to stderr,
// the progress window becomes a progress line (only on a terminal).
class CliScanUi : public scan::ScanUi {
  public:
    CliScanUi(Context& context, scan::Reactor& reactor, std::chrono::milliseconds search_time);
    ~CliScanUi() override;

    void ShowMessage(const std::string& message) override;
    void SetStatus(const std::string& status) override;
    void BeginProgress(const std::string& title, const std::string& message,
                       std::chrono::milliseconds fill_time) override;
    void EndProgress() override;
    void RowsChanged() override {}

  private:
    void Redraw();
    void ArmTick();

    Context& context_;
    scan::Reactor& reactor_;
    std::chrono::milliseconds search_time_;
    ProgressLine line_;
    std::string status_;
    bool open_ = false;
    std::chrono::steady_clock::time_point phase_start_;
    scan::Reactor::TimerId tick_ = 0;
};

// One run of the scanning tool: the reactor, the engine and the network
// setting controller, driven to the end of each step.
class ScanSession {
  public:
    explicit ScanSession(Context& context);
    ~ScanSession();

    // Checks the network options and sets everything up; false (with a
    // message) on bad options.
    bool Open();
    // Searches and waits for the end of the search. False when the search
    // could not be sent (with a message).
    bool Search();
    // False when the last search ended early or did not end in time, so
    // that units may be missing (the message has been shown).
    bool SearchComplete() const;
    // Writes the ticked units and waits until the re-scan that follows has
    // ended. False when the run did not end in time.
    bool ConfigureAndWait();

    scan::NetworkSettingController& Controller() { return *controller_; }
    scan::Scan& Engine() { return *scan_; }
    std::optional<std::size_t> FindRow(const std::string& mac_key) const;

    // The listed rows as a table or as JSON objects.
    void PrintRows(const std::vector<std::size_t>& rows);
    Json RowJson(std::size_t row) const;
    std::vector<std::size_t> AllRows() const;

  private:
    Context& context_;
    scan::ScanNetwork network_;
    scan::ScanTimings timings_;
    std::unique_ptr<scan::PollReactor> reactor_;
    std::unique_ptr<scan::Scan> scan_;
    std::unique_ptr<CliScanUi> ui_;
    std::unique_ptr<scan::NetworkSettingController> controller_;
};

// "00:1b:62:00:00:01" or "00-1B-62-00-00-01" as the scan list's key
// "00-1B-62-00-00-01"; nothing when the text is not a MAC address.
std::optional<std::string> NormalizeMacKey(const std::string& text);

}  // namespace vr6200::cli
