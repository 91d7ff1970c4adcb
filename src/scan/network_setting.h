#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "scan/reactor.h"
#include "scan/scan.h"

namespace vr6200::scan {

// The texts the scanning tool shows; the desktop program and the command line
// show the same ones. They are marked for lupdate: the scan view translates
// them (context "vr6200::app::ScanView"), the command line prints the English.
namespace text {
inline constexpr const char* kAppTitle = messages::kCaption;
inline constexpr const char* kScanningNow =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Scanning unit now.");
inline constexpr const char* kScanStatusTitle =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Scan Status - VR-6200 Software");
inline constexpr const char* kWritingNow =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Writing now.");
inline constexpr const char* kNetworkChangeTitle =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Network Setting Change - VR-6200 Software");
inline constexpr const char* kUnitsFound =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "%d unit(s) found.");
inline constexpr const char* kInvalidIpAddress =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Invalid IP address.");
inline constexpr const char* kInvalidSubnetMask =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Invalid subnet mask.");
inline constexpr const char* kInvalidGateway =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Invalid default gateway.");
inline constexpr const char* kEnterNumber =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Enter number. (%d-%d)");
inline constexpr const char* kEnterName =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Enter using up to 8 characters.");
inline constexpr const char* kEnterRangeCount =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Please enter an integer between %d and %d.");
inline constexpr const char* kNoAnswer =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Connection failure to the following units.");
inline constexpr const char* kSearchEndedEarly =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "The search ended early: %s");
inline constexpr const char* kSearchDidNotEnd =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "The search did not end in time.");
inline constexpr const char* kNotApplied = QT_TRANSLATE_NOOP(
    "vr6200::app::ScanView", "The following units do not show the settings written.");
inline constexpr const char* kNotApplyingLine =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "%s: %s is %s, written %s");
inline constexpr const char* kNotFoundLine =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "%s: did not answer the search");
// The save command.
inline constexpr const char* kCsvDefaultName = "scan.csv";
inline constexpr const char* kCsvFilter =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "CSV (Comma Separated Values) (*.csv)");
// The setting dialogs.
inline constexpr const char* kSubnetMaskTitle =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Subnet mask settings");
inline constexpr const char* kSubnetMaskPrompt = QT_TRANSLATE_NOOP(
    "vr6200::app::ScanView", "The following subnet mask is set for the selected unit.");
inline constexpr const char* kGatewayTitle =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Default gateway settings");
inline constexpr const char* kGatewayPrompt = QT_TRANSLATE_NOOP(
    "vr6200::app::ScanView", "The following default gateway is set for the selected unit.");
inline constexpr const char* kRangeTitle =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Assignment range settings");
inline constexpr const char* kRangePrompt =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "IP address used for assignment.");
inline constexpr const char* kRangeStartLabel =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Start address:");
inline constexpr const char* kRangeCountLabel =
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Numbers:");
}  // namespace text

// The columns of the list of found units.
enum class ScanColumn {
    kSelect,
    kMacAddress,
    kModel,
    kIpAddress,
    kSubnetMask,
    kGateway,
    kWebPort,
    kName
};
inline constexpr int kScanColumnCount = 8;
inline constexpr const char* kScanColumnHeaders[kScanColumnCount] = {
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Select"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "MAC Address"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Model"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "IP Address"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Subnet mask"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Default gateway"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Web Port"),
    QT_TRANSLATE_NOOP("vr6200::app::ScanView", "Name")};

// How the controller reaches the user: the scan view shows message boxes, a
// status line and a modal progress window; the command line prints.
class ScanUi {
  public:
    virtual ~ScanUi() = default;
    // A message box titled "VR-6200 Software" with the exclamation icon.
    virtual void ShowMessage(const std::string& message) = 0;
    virtual void SetStatus(const std::string& status) = 0;
    // A modal progress window without buttons whose bar fills in `fill_time`
    // and stays full; it closes only through EndProgress().
    virtual void BeginProgress(const std::string& title, const std::string& message,
                               std::chrono::milliseconds fill_time) = 0;
    virtual void EndProgress() = 0;
    // The list was rebuilt: read RowCount(), CellText() and IsTicked() anew.
    virtual void RowsChanged() = 0;
    // Cells of one row changed (an edit, a dialog, auto assignment).
    virtual void RowChanged(std::size_t row) { (void)row; }
    // Buttons and menu items may need enabling or disabling.
    virtual void CommandsChanged() {}
};

// The range that auto assignment takes addresses from. The system file keeps
// it ("[scan]": start_ipaddr, assign_no); the caller loads and saves it.
struct AssignmentRange {
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 80;
    net::Ipv4Address start = net::Ipv4Address::FromOctets(192, 168, 1, 1);
    int count = 1;
};

// The logic of the unit scanning tool without its window: the list of found
// units of known types, its check boxes, the checked cell edits, the subnet
// mask, gateway and range settings, auto assignment, and the configuration
// flow (write each ticked unit, reset it once the write is acknowledged,
// search again after the last reset, compare what the units now report with
// what was written). Every search and every configuration ends, at the
// latest shortly after its commands' time-outs. Registered with `scan` for
// its life.
class NetworkSettingController : private ScanListener {
  public:
    enum class State { kIdle, kSearching, kWriting, kWaitingForRescan };

    static constexpr std::chrono::milliseconds kScanProgressTime{5000};
    static constexpr std::chrono::milliseconds kWriteProgressTime{25000};
    // How long after a command's time-out the controller stops waiting for
    // the engine and ends the step itself.
    static constexpr std::chrono::milliseconds kWatchdogMargin{1000};

    // A value that a unit reports after the configuration, different from
    // the value written to it.
    struct Mismatch {
        std::string mac_key;
        ScanColumn column;
        std::string written;
        std::string found;
    };

    // `known_types` are the unit model names that are listed (the registered
    // models except "NONE"); other units stay in the engine's results only.
    // The rescan delay is taken from the engine's timings.
    NetworkSettingController(Scan& scan, Reactor& reactor, ScanUi& ui,
                             std::vector<std::string> known_types);
    ~NetworkSettingController() override;
    NetworkSettingController(const NetworkSettingController&) = delete;
    NetworkSettingController& operator=(const NetworkSettingController&) = delete;

    // Unit scan: empties the list, starts a search and shows the progress
    // window. Answers false when a search or a configuration is running.
    bool StartSearch();

    std::size_t RowCount() const { return rows_.size(); }
    ScanElement& RowElement(std::size_t row) { return *rows_.at(row).element; }
    const ScanElement& RowElement(std::size_t row) const { return *rows_.at(row).element; }
    std::string CellText(std::size_t row, ScanColumn column) const;
    // A cell's text for any element (the list's form of each value).
    static std::string ElementText(const ScanElement& element, ScanColumn column);
    bool IsTicked(std::size_t row) const { return rows_.at(row).ticked; }
    void SetTicked(std::size_t row, bool ticked);
    void SelectAll();
    int TickedCount() const { return ticked_count_; }

    static bool IsEditable(ScanColumn column);
    // Checks and applies a finished cell edit. A text equal to the cell's
    // (ignoring case) changes nothing. A refused text shows its message and
    // leaves the element as it was; the cell keeps its previous text.
    bool EditCell(std::size_t row, ScanColumn column, const std::string& typed);

    // The subnet mask and default gateway dialogs: a refused text shows its
    // message and changes nothing; an accepted one goes to every ticked row.
    bool ApplySubnetMask(const std::string& typed);
    bool ApplyGateway(const std::string& typed);
    static constexpr const char* kSubnetMaskPreset = "255.255.255.0";
    static constexpr const char* kGatewayPreset = "0.0.0.0";

    // The assignment range dialog's check: a valid start address, a count
    // from 1 to 80, and every address of the range a valid host address. On
    // success the range is stored here and the caller saves it in the system
    // file.
    bool SetAssignmentRange(const std::string& start_typed, int count);
    // Takes a range as stored in the system file, without the dialog's check.
    void LoadAssignmentRange(const AssignmentRange& range) { range_ = range; }
    const AssignmentRange& GetAssignmentRange() const { return range_; }

    // Gives the ticked rows, top to bottom, consecutive addresses from the
    // range's start, at most the range's count of them. When one of those
    // addresses is not a valid host address of its unit's subnet (a network
    // or broadcast address, multicast, loopback) nothing changes: the
    // message names each such address and the answer is false.
    bool AutoAssign();

    // Writes every ticked unit. Answers false when nothing is ticked or the
    // tool is busy.
    bool Configure();

    State GetState() const { return state_; }
    // While a configuration runs: the units written to, and those of them
    // whose write or reset is still unanswered.
    std::size_t UnitsWritten() const { return written_.size(); }
    std::size_t UnitsAwaited() const { return awaiting_write_.size() + awaiting_reset_.size(); }
    // While waiting for the restarted units: how long until the new search
    // (zero once it is due).
    std::chrono::milliseconds TimeToRescan() const;
    int PendingWrites() const { return static_cast<int>(awaiting_write_.size()); }
    int PendingResets() const { return static_cast<int>(awaiting_reset_.size()); }
    // Units of the last configuration that did not acknowledge their write or
    // reset, as MAC keys.
    const std::vector<std::string>& Unanswered() const { return unanswered_; }
    // After the search that follows a configuration: every written value
    // that a unit does not report, and the written units that did not answer
    // that search (as MAC keys).
    const std::vector<Mismatch>& Mismatches() const { return mismatches_; }
    const std::vector<std::string>& NotFoundAfterWrite() const { return not_found_; }
    // Why the last search may be incomplete (receiving failed, or it did not
    // end in time); empty when it ran normally.
    const std::string& SearchError() const { return search_error_; }

    // Command availability.
    bool CanScan() const { return state_ == State::kIdle; }
    bool CanConfigure() const { return state_ == State::kIdle && ticked_count_ > 0; }
    bool CanSelectAllOrSave() const { return !rows_.empty(); }
    bool CanChangeTicked() const { return ticked_count_ > 0; }

  private:
    struct Row {
        ScanElement* element = nullptr;
        bool ticked = false;
    };

    void OnScanFinished() override;
    void OnWriteAck(std::uint8_t result, const MacAddress& mac) override;
    void OnResetAck(std::uint8_t result, const MacAddress& mac) override;
    void OnWriteFailed(const MacAddress& mac) override;
    void OnResetFailed(const MacAddress& mac) override;

    void ClearRows();
    void BeginSearch();
    // Ends the running search: rebuilds the list and reports.
    void FinishSearch();
    void CompareWritten();
    void ArmWatchdog(std::chrono::milliseconds delay, std::function<void()> action);
    void StopWatchdog();
    // Once no write or reset is outstanding: tell the user who did not
    // answer, then search again (after the rescan delay when a unit restarts).
    void FinishWritingIfDone();
    void StopRescanTimer();

    Scan& scan_;
    Reactor& reactor_;
    ScanUi& ui_;
    std::set<std::string> known_types_;
    std::vector<Row> rows_;
    int ticked_count_ = 0;
    AssignmentRange range_;
    State state_ = State::kIdle;
    bool progress_open_ = false;
    std::set<std::string> awaiting_write_;
    std::set<std::string> awaiting_reset_;
    std::vector<std::string> unanswered_;
    int resets_acknowledged_ = 0;
    Reactor::TimerId rescan_timer_ = 0;
    std::chrono::steady_clock::time_point rescan_at_;
    Reactor::TimerId watchdog_ = 0;
    std::string search_error_;
    // What the running configuration wrote, by MAC key; compared with the
    // units' answers to the search that follows it.
    std::map<std::string, ScanElement> written_;
    bool compare_after_search_ = false;
    std::vector<Mismatch> mismatches_;
    std::vector<std::string> not_found_;
};

}  // namespace vr6200::scan
