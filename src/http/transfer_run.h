#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/http_options.h"
#include "http/transfer_driver.h"
#include "http/unit_client.h"

namespace vr6200::http {

// What a transfer run needs of one unit of the system. The model's exchange
// implements it; the tests use a plain record. A worker calls it only for its
// own unit, so implementations need no lock as long as they touch only that
// unit (and read what the main thread does not change while the run lasts).
class TransferUnit {
  public:
    virtual ~TransferUnit() = default;

    virtual int Number() const = 0;                  // the unit's slot, from 1
    virtual std::string Name() const = 0;            // shown in failure lines
    virtual UnitAddress ConnectAddress() const = 0;  // dotted address and port
    virtual std::string SystemName() const = 0;
    virtual std::string StoredPassword() const = 0;  // 40 digits
    virtual void SetCredentials(const std::string& system_name,
                                const std::string& stored_password) = 0;
    // The whole configuration file, and its [header] section alone.
    virtual std::string ConfigurationText() const = 0;
    virtual std::string HeaderSection() const = 0;
};

// Everything a run shares: the HTTP options (connect-to, loopback guard,
// time-outs, prompt, sleep, diagnostics), the password codec, the pump of the
// waiting thread and the lock of the failure list (the system's syngOb).
struct TransferContext {
    HttpOptions http;
    PasswordCodec codec;
    PumpCallback pump;
    std::mutex* failures_mutex = nullptr;  // required
    // Receives every failed unit with its reason, besides its line in the
    // failure list (may be null).
    UnitFailures* failed_units = nullptr;
    // The computer's local time, read once per clock setting.
    std::function<std::tm()> local_time;
    // Told when a unit's worker begins its work, and when that work has
    // ended with its outcome (reason kNone: it succeeded), a unit that was
    // not started included (may be null). From the worker threads, at the
    // same time: thread-safe and quick.
    std::function<void(const TransferUnit& unit)> unit_started;
    std::function<void(const UnitFailure& outcome)> unit_ended;
    // Once set, units whose work has not begun are not started: they fail
    // with kNotStarted and nothing is sent to them. Running ones finish.
    const std::atomic<bool>* stop = nullptr;
    // How many units are worked on at the same time; 0: all at once.
    int max_running = 0;
};

// Whether a unit's credentials after its check differ, without regard to
// case, from those held before it: the unit accepted only the defaults or
// what the user typed.
bool OtherCredentials(const std::string& name_before, const std::string& stored_before,
                      const std::string& name_after, const std::string& stored_after);

// The runs. Each checks every unit at once, one worker per unit; a unit whose
// check fails, or that then rejects the operation or sends nothing back, gets
// one line in `failures` (see AppendFailure) and is skipped from then on.
// They return when every worker has ended.

// Uploads each unit's configuration. A unit that needed other credentials
// gets the system's credentials back in the model (so that the file carries
// them) and is uploaded to with the credentials that worked.
void UploadAllUnits(const std::vector<TransferUnit*>& units, const TransferContext& context,
                    std::string& failures);

// Sends the new name and stored password to every unit; the model takes the
// new values also for units that could not be reached.
void ChangeSystemPasswordAllUnits(const std::vector<TransferUnit*>& units,
                                  const std::string& new_name, const std::string& new_stored,
                                  const TransferContext& context, std::string& failures);

// Sends the new station maintenance password; a unit that needed other
// credentials then gets the system's name and password as well.
void ChangeStationPasswordAllUnits(const std::vector<TransferUnit*>& units,
                                   const std::string& new_station_password,
                                   const TransferContext& context, std::string& failures);

// Sets every unit's clock; a unit that needed other credentials then gets the
// system's name and password as well.
void SetClockAllUnits(const std::vector<TransferUnit*>& units, const TransferContext& context,
                      std::string& failures);

// What a download run brought home, one entry per unit in the order given.
struct DownloadedFiles {
    std::vector<std::string> files;       // empty for a unit that failed
    std::vector<bool> other_credentials;  // the unit took only other credentials
};

// Judges a downloaded body (without the client's zero byte): the slot the
// file names when it is a configuration file, nothing when it is not.
using FileCheck = std::function<std::optional<int>(std::string_view file)>;

// What a download does to a unit that accepted only other credentials (the
// defaults, or what the user typed).
enum class UnitCredentials {
    // The unit is then sent the system's name and stored password: the
    // Download operation, after which the units hold the system's.
    kAdoptSystems,
    // Nothing is sent to the unit but the download: snapshots, read-backs
    // and comparisons only look, they never change a unit.
    kLeaveAsFound,
};

// Downloads every unit's file at once, one worker per unit. A body that
// `check` refuses, or that names the same slot as another unit's, fails its
// unit ("sent no valid file"). With kAdoptSystems a unit that took only
// other credentials is then sent the system's name and stored password
// (`system_name`, `system_stored`). The model is not read here: its units
// only take the credentials that worked.
DownloadedFiles DownloadAllUnits(const std::vector<TransferUnit*>& units, const FileCheck& check,
                                 UnitCredentials credentials, const std::string& system_name,
                                 const std::string& system_stored, const TransferContext& context,
                                 std::string& failures);

}  // namespace vr6200::http
