#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "scan/address.h"
#include "scan/command_seq.h"
#include "scan/commands.h"
#include "scan/reactor.h"

namespace vr6200::scan {

// One found unit: the single copy of its settings, changed in place by the
// network setting edits before they are written.
struct ScanElement {
    MacAddress mac{};
    net::Ipv4Address ip_address;
    net::Ipv4Address subnet_mask;
    net::Ipv4Address gateway;
    std::uint16_t web_port = 0;
    std::string name;
    std::string type;

    std::string MacKey() const { return FormatMacKey(mac); }
    UnitSettings Settings() const;
};

class ScanListener {
  public:
    virtual ~ScanListener() = default;
    // A search has ended; the results are complete.
    virtual void OnScanFinished() = 0;
    virtual void OnWriteAck(std::uint8_t result, const MacAddress& mac) = 0;
    virtual void OnResetAck(std::uint8_t result, const MacAddress& mac) = 0;
    // The unit `mac` did not acknowledge a write or a reset in time (or the
    // command could not be sent).
    virtual void OnWriteFailed(const MacAddress& mac) { (void)mac; }
    virtual void OnResetFailed(const MacAddress& mac) { (void)mac; }
};

// Searches for units, keeps one element per answering unit keyed by its MAC
// address, writes and resets single units and exports the results. Every
// operation and notification runs on the reactor's thread.
class Scan : public CommandSeqOwner {
  public:
    // The type of a unit whose report leaves the type empty.
    static constexpr const char* kDefaultType = "KT-420";
    using Results = std::map<std::string, std::unique_ptr<ScanElement>>;

    // The local address that goes into every check code is found once, here
    // (see FindLocalAddress), unless `local_address` is given.
    Scan(Reactor& reactor, const ScanNetwork& network = {}, const ScanTimings& timings = {},
         std::optional<net::Ipv4Address> local_address = std::nullopt);
    ~Scan() override;
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

    void AddListener(ScanListener* listener);
    void RemoveListener(ScanListener* listener);

    // Forgets all results and broadcasts one request; the search ends after
    // the request time-out with OnScanFinished. Answers false when the
    // request could not be sent (LastError() says why); the search still ends
    // with OnScanFinished, then with no results.
    bool StartScan();
    // Sends one write built from the element, or one reset for its MAC
    // address. A false answer is followed by OnWriteFailed / OnResetFailed
    // at the command's time-out.
    bool WriteSettings(const ScanElement& element);
    bool ResetUnit(const ScanElement& element);

    // The results in MAC key order.
    const Results& GetResults() const { return results_; }
    ScanElement* FindElement(const std::string& mac_key);

    // Writes the results as comma separated text with CR LF line ends and
    // one zero byte at the end. Answers false when the file cannot be written.
    bool ExportCsv(const std::filesystem::path& path) const;
    void WriteCsv(std::ostream& out) const;

    net::Ipv4Address LocalAddress() const { return local_address_; }
    const ScanTimings& Timings() const { return timings_; }
    const std::string& LastError() const { return last_error_; }
    // Why the last search ended before its time-out (receiving failed), so
    // that its results may be incomplete; empty when it ran its full time.
    const std::string& SearchError() const { return search_error_; }
    // The time stamp written into write commands; injectable for tests.
    void SetWallClock(std::function<std::time_t()> clock) { wall_clock_ = std::move(clock); }

    // Called by the sequencers.
    void OnReport(const CmdReport& report) override;
    void OnWriteAck(CommandSeq& sequencer, const CmdWriteAck& ack) override;
    void OnResetAck(CommandSeq& sequencer, const CmdResetAck& ack) override;
    void OnRequestTimeout(CommandSeq& sequencer) override;
    void OnNoAck(CommandSeq& sequencer, std::uint8_t command_code, const MacAddress& mac) override;

  private:
    bool SendCommand(const Command& command);

    // Listeners are copied before each notification, so one may remove
    // itself (or another) while being told.
    std::vector<ScanListener*> ListenersNow() const;
    void MakeIdle(CommandSeq& sequencer);

    Reactor& reactor_;
    ScanNetwork network_;
    ScanTimings timings_;
    net::Ipv4Address local_address_;
    std::function<std::time_t()> wall_clock_;
    std::set<ScanListener*> listeners_;
    std::vector<std::unique_ptr<CommandSeq>> sequencers_;
    std::vector<CommandSeq*> idle_;
    // What each running write or reset was sent to, so that a missing or
    // mismatched acknowledgement can be reported for the right unit.
    std::map<const CommandSeq*, MacAddress> addressed_;
    Results results_;
    std::string last_error_;
    std::string search_error_;
};

}  // namespace vr6200::scan
