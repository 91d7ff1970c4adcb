// The operations that work on every unit of a system over HTTP: upload,
// download and the clock setting, each with the checks and the save that go
// with it. The desktop program and the command line call these and only
// present: they ask first, follow the run through a RunObserver and render
// the RunResult.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/run.h"
#include "files/safe_save.h"
#include "http/exchange_transfer.h"
#include "site/snapshot.h"

namespace vr6200 {
class System;
}
namespace vr6200::files {
class R6200Doc;
class SaveDialog;
}  // namespace vr6200::files

namespace vr6200::commands {

// How a caller follows and steers a run (all may be null).
struct RunControl {
    RunObserver* observer = nullptr;
    const StopRequest* stop = nullptr;
    // Asked when unit files of the system were not applied and the save
    // would drop those units: true (after asking the user) saves all the
    // same, the files moved aside. Null: the operation is refused.
    std::function<bool()> confirm_forced_save;
    // Upload only. `snapshot`: what the units hold is kept first (a snapshot
    // in the system's backup folder); `verify`: every file the units took is
    // read back and compared afterwards (a unit holding something else fails
    // with kMismatch).
    bool snapshot = false;
    bool verify = false;
    // Asked when the snapshot could not keep every unit's file: true uploads
    // all the same. Null: the upload stops (kSnapshotIncomplete).
    std::function<bool(const site::SnapshotResult&)> confirm_incomplete_snapshot;
    // Asked after a complete snapshot when what the units hold differs from
    // what is about to be sent, with the semantic difference (one line per
    // change, "unit 3 (EX-3) name: A → B"): the upload overwrites these,
    // among them any change made on the units since the system was last
    // uploaded. True goes on; false stops the upload (kCancelled, nothing
    // sent, the snapshot kept). Null: go on without asking.
    std::function<bool(const std::vector<std::string>& lines)> confirm_units_changed;
};

// True when two configured units of the system (slots whose model is not
// "NONE") share a connect address: same web port, address and network_id on
// the LAN or the WAN side. A unit whose WAN side equals its LAN side is no
// clash.
bool HasDuplicateConnectAddress(const System& system);

// Upload: the duplicate check ("IP address duplicated.", kRefused), the
// document saved under its path (asking `dialog` for a name when it has none;
// kCancelled, kSaveFailed, kUnappliedFiles), then every unit's configuration
// file sent. Message: "Uploading settings file completed." or the failure
// header. With `control.snapshot` the units' files are kept first (when some
// could not be, `confirm_incomplete_snapshot` decides; else
// kSnapshotIncomplete and nothing is sent); with `control.verify` the files
// the units took are read back and compared afterwards.
RunResult Upload(files::R6200Doc& document, files::SaveDialog& dialog,
                 const http::TransferEnvironment& environment, const RunControl& control = {});

struct DownloadResult : RunResult {
    int files_read = 0;  // valid files read into the model
};

// Download: the duplicate check, the document saved first only when it has
// no path yet, then every unit's file read into the model (see
// http::DownloadAll). With `save_after` the system is saved afterwards when a
// valid file came, but only when the files make up the system's units as
// before (else kSaveFailed with kDownloadIncomplete and nothing is written);
// without it the model stays unsaved, for the user to look at first.
DownloadResult Download(files::R6200Doc& document, files::SaveDialog& dialog,
                        const http::TransferEnvironment& environment, bool save_after,
                        const RunControl& control = {});

// Sets every unit's clock to the computer's local time. On success there is
// nothing to show; otherwise the failure header.
RunResult SetClocks(System& system, const http::TransferEnvironment& environment,
                    const RunControl& control = {});

// --- for the operations of this layer ----------------------------------------

// The status a unit's failure reason gives.
UnitStatus StatusOf(http::FailureReason reason);

// Runs `run` over the system's units under `environment` with the observer
// and stop request of `control`, and collects every unit's outcome. The
// result's message is `completed` (kNone: nothing) when every unit
// succeeded, else the failure header.
RunResult RunOnUnits(System& system, const http::TransferEnvironment& environment,
                     const RunControl& control, MessageId heading, MessageId completed,
                     const std::function<void(const http::TransferEnvironment&)>& run);

}  // namespace vr6200::commands
