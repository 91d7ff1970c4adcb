// The transfer operations of the model's units and the system-wide runs over
// them. They live here rather than in the model so that the model needs no
// HTTP: each takes the System or Exchange it works on.
#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "http/http_options.h"
#include "http/transfer_driver.h"
#include "http/transfer_run.h"
#include "http/unit_client.h"

namespace vr6200 {
class Exchange;
class System;
}  // namespace vr6200

namespace vr6200::http {

// The model's EncodePassword and DecodePassword.
PasswordCodec ModelPasswordCodec();

// What the runs need besides the model.
struct TransferEnvironment {
    HttpOptions http;
    // Called on the waiting thread every 5 ms while workers run (may be null).
    PumpCallback pump;
    // The computer's local time: the clock setting and the `update` line of the
    // files sent. Null: the real clock.
    std::function<std::tm()> local_time;
    // Receives every failed unit with its reason (may be null).
    UnitFailures* failed_units = nullptr;
    // Told from the worker threads when a unit's work begins and when it has
    // ended (see TransferContext; may be null).
    std::function<void(const TransferUnit& unit)> unit_started;
    std::function<void(const UnitFailure& outcome)> unit_ended;
    // Set to stop the run: units not yet started are not started (may be null).
    const std::atomic<bool>* stop = nullptr;
    // How many units are worked on at the same time; 0: all at once.
    int max_running = 0;
};

// One unit of the model as a transfer run sees it. The configuration file can
// be rendered ahead (on the thread that owns the model) so that workers only
// read it: writing a file normalises the model.
class ExchangeTransfer : public TransferUnit {
  public:
    ExchangeTransfer(Exchange& exchange, std::function<std::tm()> local_time);

    // Renders the whole configuration file now; ConfigurationText returns it.
    void RenderConfiguration();

    int Number() const override;
    std::string Name() const override;
    UnitAddress ConnectAddress() const override;
    std::string SystemName() const override;
    std::string StoredPassword() const override;
    void SetCredentials(const std::string& system_name,
                        const std::string& stored_password) override;
    std::string ConfigurationText() const override;
    std::string HeaderSection() const override;

    Exchange& exchange() { return exchange_; }

  private:
    std::tm Now() const;

    Exchange& exchange_;
    std::function<std::tm()> local_time_;
    std::optional<std::string> rendered_;
};

// The runs over every configured unit of the system (each slot whose model is
// not "NONE"), one worker thread per unit, returning when all have ended. A unit that cannot
// be reached, or refuses every credential, adds one line to `failures` (see
// FailureLine), appended under the system's syngOb.

// The units the runs work on, in slot order, as a run lists them: number,
// name and dotted connect address (reason kNone).
UnitFailures TransferUnits(System& system);

// Uploads every unit's configuration file. Units that accepted only other
// credentials are uploaded to with those; the file carries the system's.
void UploadAll(System& system, const TransferEnvironment& environment, std::string& failures);

// Downloads every unit's file at once and checks each (DownloadedFileSlot,
// naming the unit's own slot); a unit that sends no valid file fails. Only
// then, when at least one valid file came, empties the zone, group-blocking
// and remote-group data and reads the complete set into the model on this
// thread, in slot order: the valid files, and for each unit that failed its
// file as the model held it, so that it keeps its part of that data. Units
// that accepted only other credentials are given the system's name and
// password, unless `credentials` leaves them as found (a download that only
// looks). Returns how many valid files were read.
int DownloadAll(System& system, const TransferEnvironment& environment, std::string& failures,
                UnitCredentials credentials = UnitCredentials::kAdoptSystems);

// The slot a downloaded body names when it is a configuration file: it starts
// with the two lines of the file header, has a [header] section and a
// [system] section whose ex_id is a slot of the system and whose ex_type is a
// registered unit model, and it is whole: it reaches the last section line of
// the layout ("[ein_attribute]") and ends with a line end. Nothing otherwise.
std::optional<int> DownloadedFileSlot(System& system, std::string_view file);

// Sends the new system name and stored password to every unit. Every unit of
// the model takes the new values, reached or not.
void ChangeSystemPasswordAll(System& system, const std::string& new_name,
                             const std::string& new_stored, const TransferEnvironment& environment,
                             std::string& failures);

// Sends the new station maintenance password to every unit.
void ChangeStationPasswordAll(System& system, const std::string& new_station_password,
                              const TransferEnvironment& environment, std::string& failures);

// Sets every unit's clock to the computer's local time.
void SetClockAll(System& system, const TransferEnvironment& environment, std::string& failures);

// Empties what the downloaded files define again across units: the members and
// outputs of every paging zone, what every block group blocks, and every
// remote response group.
void EmptyGroupData(System& system);

}  // namespace vr6200::http
