/*
 * Runs operations over all the units of a system and turns their outcome into RunResults for the
 * front ends. Prepare refuses a duplicate connect address and unapplied unit files unless the save
 * is forced, and saves first when the operation needs it. RunOnUnits wraps the transfer
 * environment to collect failures, the stop flag and the observer, then builds one UnitResult per
 * unit in slot order, the last failure of a slot counting. Upload may keep a snapshot and ask
 * about it before sending, then may read the units back. Download saves only when the same number
 * of units came back.
 */
#include "commands/transfer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "files/document.h"
#include "files/file_report.h"
#include "http/connect_address.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"
#include "site/diff.h"
#include "site/snapshot.h"

namespace vr6200::commands {

// Only slots 1 to GetMaxExchange that hold an exchange with a model other than kModelNone count.
// Each key is its LAN address and port, its WAN address and port and its network id; the
// comparison itself is http::HasDuplicateConnectAddress.
bool HasDuplicateConnectAddress(const System& system) {
    std::vector<http::ConnectKeys> keys;
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        const Exchange* exchange = system.GetExchange(slot);
        if (!exchange || std::strcmp(exchange->GetModelName(), kModelNone) == 0)
            continue;
        keys.push_back({exchange->GetIpAddress(), exchange->GetWebPort(),
                        exchange->GetWanIpAddress(), exchange->GetWanWebPort(),
                        exchange->GetNetworkId()});
    }
    return http::HasDuplicateConnectAddress(keys);
}

// Refused connections, broken replies and unreachable units break out of the switch and end as
// kUnreachable, as does a reason value outside the enum.
UnitStatus StatusOf(http::FailureReason reason) {
    using http::FailureReason;
    switch (reason) {
        case FailureReason::kNone:
            return UnitStatus::kOk;
        case FailureReason::kTimedOut:
            return UnitStatus::kTimedOut;
        case FailureReason::kCredentialsRefused:
            return UnitStatus::kCredentialsRefused;
        case FailureReason::kAnsweredNg:
        case FailureReason::kErrorStatus:
            return UnitStatus::kRejected;
        case FailureReason::kNoValidFile:
            return UnitStatus::kBadFile;
        case FailureReason::kNotLoopback:
            return UnitStatus::kBlocked;
        case FailureReason::kNotStarted:
            return UnitStatus::kNotStarted;
        case FailureReason::kConnectionRefused:
        case FailureReason::kBrokenReply:
        case FailureReason::kUnreachable:
            break;
    }
    return UnitStatus::kUnreachable;
}

// The return after the switch covers only a value outside the enum.
const char* StatusName(UnitStatus status) {
    switch (status) {
        case UnitStatus::kOk:
            return "ok";
        case UnitStatus::kUnreachable:
            return "unreachable";
        case UnitStatus::kCredentialsRefused:
            return "credentials_refused";
        case UnitStatus::kTimedOut:
            return "timed_out";
        case UnitStatus::kBadFile:
            return "bad_file";
        case UnitStatus::kRejected:
            return "rejected";
        case UnitStatus::kBlocked:
            return "blocked";
        case UnitStatus::kNotStarted:
            return "not_started";
        case UnitStatus::kMismatch:
            return "mismatch";
    }
    return "unreachable";
}

namespace {

UnitResult ResultOf(const http::UnitFailure& outcome) {
    UnitResult unit;
    unit.number = outcome.slot;
    unit.name = outcome.name;
    unit.address = outcome.address;
    unit.status = StatusOf(outcome.reason);
    // The unit's message is the reason's message alone, with no arguments.
    unit.message = {http::ReasonMessage(outcome.reason), {}};
    return unit;
}

Note Warning(messages::Text text) {
    return {Severity::kWarning, std::move(text)};
}

// The checks and the save before an upload or download; nothing (go on) or
// the result that ends the operation.
std::optional<RunResult> Prepare(files::R6200Doc& document, files::SaveDialog& dialog,
                                 const RunControl& control, MessageId title, bool save_always) {
    RunResult stopped;
    // Set first so that every early result carries the operation's title, also kCancelled, whose
    // text is left as it is.
    stopped.message.caption = title;
    if (HasDuplicateConnectAddress(document.system())) {
        stopped.status = RunStatus::kRefused;
        stopped.message = {Severity::kWarning, {MessageId::kAddressDuplicated, {}}, title};
        return stopped;
    }
    // Forced only when files are unapplied, the document does not force yet, and a confirm
    // callback exists and answers yes.
    const bool forced = !document.unapplied().empty() && !document.ForceSave() &&
                        control.confirm_forced_save && control.confirm_forced_save();
    struct ForceScope {
        files::R6200Doc& document;
        bool forced;
        // Turns the flag off only when this call turned it on; a document that was already forcing
        // keeps forcing.
        ~ForceScope() {
            if (forced)
                document.SetForceSave(false);
        }
    } force_scope{document, forced};
    if (forced)
        document.SetForceSave(true);
    // Still blocked here means the user answered No (kCancelled, nothing to show) or there was no
    // one to ask (kUnappliedFiles with the refusal).
    if (!document.unapplied().empty() && !document.ForceSave()) {
        // The units would get (or the save after a download would store) a
        // system without the units of those files.
        stopped.status =
            control.confirm_forced_save ? RunStatus::kCancelled : RunStatus::kUnappliedFiles;
        if (!control.confirm_forced_save) {
            stopped.message = {Severity::kWarning, files::UnappliedRefusal(document.unapplied()),
                               title};
        }
        return stopped;
    }
    // Upload passes save_always, so the units get what is on disk. Download saves only a system
    // never saved, so that its later save has a path.
    if (save_always || document.GetPathName().empty()) {
        if (!document.DoSave(document.GetPathName(), true, dialog)) {
            // A cancelled name dialog leaves no error; a failed save says why.
            if (document.last_save().ok) {
                stopped.status = RunStatus::kCancelled;
            } else if (document.last_save().status == files::SaveStatus::kUnappliedFiles) {
                stopped.status = RunStatus::kUnappliedFiles;
                stopped.message = {Severity::kWarning, document.last_save().error, title};
            } else {
                stopped.status = RunStatus::kSaveFailed;
                stopped.message = {Severity::kWarning, document.last_save().error, title};
            }
            return stopped;
        }
    }
    return std::nullopt;
}

}  // namespace

// Copies every unit that did not end kOk, keeping slot order.
std::vector<UnitResult> RunResult::Failed() const {
    std::vector<UnitResult> failed;
    for (const UnitResult& unit : units) {
        if (unit.status != UnitStatus::kOk)
            failed.push_back(unit);
    }
    return failed;
}

bool RunResult::AnyUnitFailed() const {
    for (const UnitResult& unit : units) {
        if (unit.status != UnitStatus::kOk)
            return true;
    }
    return false;
}

std::string FailureLine(const UnitResult& unit, const std::string& reason) {
    return http::FailureLine(unit.name, unit.number, unit.address) + ": " + reason;
}

std::string EnglishMessage(const RunResult& result) {
    std::string text = messages::English(result.message.text);
    // Example: the failure header and two failed units give the header, a line end, then each
    // FailureLine, which begins with its own line end, so each unit gets a line.
    if (result.message.text.id == MessageId::kConnectionFailureHeader) {
        text += "\n";
        for (const UnitResult& unit : result.Failed())
            text += FailureLine(unit, messages::English(unit.message));
    }
    return text;
}

RunResult RunOnUnits(System& system, const http::TransferEnvironment& environment,
                     const RunControl& control, MessageId heading, MessageId completed,
                     const std::function<void(const http::TransferEnvironment&)>& run) {
    RunResult result;
    result.ran = true;
    http::UnitFailures failed;
    // A copy, so the caller's environment is left as it was; failures go to the local list first.
    http::TransferEnvironment run_environment = environment;
    run_environment.failed_units = &failed;
    if (control.stop)
        run_environment.stop = control.stop->Flag();
    if (RunObserver* observer = control.observer) {
        run_environment.unit_started =
            [observer, chained = environment.unit_started](const http::TransferUnit& unit) {
                if (chained)
                    chained(unit);
                observer->UnitStarted(unit.Number(), unit.Name());
            };
        run_environment.unit_ended =
            [observer, chained = environment.unit_ended](const http::UnitFailure& outcome) {
                if (chained)
                    chained(outcome);
                observer->UnitEnded(ResultOf(outcome));
            };
    }
    // The full unit list, taken before the run: it gives the count for RunStarted and one entry
    // per unit even when the transfer reports only failures.
    const http::UnitFailures units = http::TransferUnits(system);
    if (control.observer)
        control.observer->RunStarted(heading, static_cast<int>(units.size()));
    run(run_environment);
    if (control.observer)
        control.observer->RunFinished();
    // The caller still gets every raw failure, appended in the order they were recorded.
    if (environment.failed_units)
        environment.failed_units->insert(environment.failed_units->end(), failed.begin(),
                                         failed.end());

    // A unit's last failure counts (a download judges files after the run).
    std::map<int, const http::UnitFailure*> failure_of;
    // Later entries overwrite earlier ones for a slot; the pointers stay valid because `failed` is
    // not changed after this.
    for (const http::UnitFailure& failure : failed)
        failure_of[failure.slot] = &failure;
    bool stopped = false;
    for (const http::UnitFailure& unit : units) {
        const auto failure = failure_of.find(unit.slot);
        UnitResult entry = ResultOf(unit);
        if (failure != failure_of.end()) {
            entry.status = StatusOf(failure->second->reason);
            entry.message = {http::ReasonMessage(failure->second->reason), {}};
        }
        // A single kNotStarted unit marks the whole run as stopped.
        stopped = stopped || entry.status == UnitStatus::kNotStarted;
        result.units.push_back(std::move(entry));
    }
    // Example: three units with one kNotStarted give kStopped; one kTimedOut and two kOk give
    // kUnitsFailed; all kOk give kCompleted with the `completed` message (kNone for SetClocks).
    if (result.AnyUnitFailed()) {
        result.status = stopped ? RunStatus::kStopped : RunStatus::kUnitsFailed;
        result.message = Warning({MessageId::kConnectionFailureHeader, {}});
    } else {
        result.status = RunStatus::kCompleted;
        result.message = {Severity::kInformation, {completed, {}}};
    }
    return result;
}

namespace {

// The heading of a step of the upload that reads the units (the snapshot,
// the read-back) while the observer shows it.
template <typename Step>
auto ObservedStep(const RunControl& control, MessageId heading, int unit_count, Step step) {
    // Brackets the step with RunStarted and RunFinished so an observer shows the step's heading
    // and unit count.
    if (control.observer)
        control.observer->RunStarted(heading, unit_count);
    auto outcome = step();
    if (control.observer)
        control.observer->RunFinished();
    return outcome;
}

// Reads back every unit that took the file; a unit holding something else
// fails, with the first differing line.
void VerifyUploaded(System& system, const http::TransferEnvironment& environment,
                    const RunControl& control, RunResult& result) {
    http::UnitFailures upload_failed;
    // Units that did not take the file are handed over as the ones to skip in the read-back.
    for (const UnitResult& unit : result.units)
        if (unit.status != UnitStatus::kOk)
            upload_failed.push_back({unit.number, unit.name, unit.address});
    // The units that took the file; the subtraction cannot underflow, since the skipped units come
    // from result.units.
    const int unit_count = static_cast<int>(result.units.size() - upload_failed.size());
    // When no unit took the file, nothing is read back and the result stays as the upload left it.
    if (unit_count == 0)
        return;
    const std::vector<site::UnitResult> checked =
        ObservedStep(control, MessageId::kVerifying, unit_count,
                     [&] { return site::VerifyUpload(system, environment, upload_failed); });
    for (const site::UnitResult& found : checked) {
        if (found.ok)
            continue;
        for (UnitResult& unit : result.units) {
            // Matched by slot number; the unit's message carries the problem the read-back found.
            if (unit.number == found.slot) {
                unit.status = UnitStatus::kMismatch;
                unit.message = {MessageId::kReasonMismatch, {found.problem}};
            }
        }
        // Any mismatch makes the whole result kUnitsFailed with the failure header, even when the
        // upload itself completed.
        result.status = RunStatus::kUnitsFailed;
        result.message = Warning({MessageId::kConnectionFailureHeader, {}});
    }
}

// What the units hold (the snapshot just taken) against what the system
// sends them, one line per change. A unit that held no configuration yet has
// nothing to lose and is left out. A snapshot that cannot be read gives none:
// it was written just now, and the upload's own checks follow.
std::vector<std::string> HeldAgainstSent(System& system, const std::filesystem::path& sys_path,
                                         const site::SnapshotResult& snapshot) {
    std::vector<std::string> lines;
    // Without a snapshot name there is nothing to compare, so no lines and no question.
    if (snapshot.name.empty())
        return lines;
    VR6200System held;
    std::string error;
    if (!site::LoadSnapshot(held, sys_path, snapshot.name, error))
        return lines;
    std::vector<std::string> empty_units;
    for (const site::UnitResult& unit : snapshot.units)
        if (unit.problem == site::kHeldNoFile)
            empty_units.push_back("unit " + std::to_string(unit.slot) + " (");
    for (const site::Change& change : site::DiffSystems(held, system)) {
        const bool of_empty_unit = std::any_of(
            empty_units.begin(), empty_units.end(),
            [&](const std::string& prefix) { return change.where.starts_with(prefix); });
        if (!of_empty_unit)
            lines.push_back(site::ChangeLine(change));
    }
    return lines;
}

}  // namespace

RunResult Upload(files::R6200Doc& document, files::SaveDialog& dialog,
                 const http::TransferEnvironment& environment, const RunControl& control) {
    // save_always: the units get the system as saved on disk.
    if (auto stopped = Prepare(document, dialog, control, MessageId::kUploadTitle, true))
        return *stopped;
    System& system = document.system();
    // Before the units are sent to: the system on disk is what they get, and
    // what they hold now is kept.
    std::string snapshot_name;
    std::string snapshot_folder;
    // The snapshot is taken only when the front end asked for one.
    if (control.snapshot) {
        const site::SnapshotResult snapshot = ObservedStep(
            control, MessageId::kSnapshotTaking, system.GetUnitCount(),
            [&] { return site::TakeSnapshot(system, document.GetPathName(), environment); });
        // Name and folder are kept only for a snapshot that was saved, and are handed back even
        // when the upload stops here.
        if (snapshot.saved && !snapshot.name.empty()) {
            snapshot_name = snapshot.name;
            snapshot_folder = snapshot.folder.string();
        }
        // An incomplete snapshot stops the upload unless the callback accepts it; the message
        // lists each problem on its own line.
        if (!snapshot.Complete() && !(control.confirm_incomplete_snapshot &&
                                      control.confirm_incomplete_snapshot(snapshot))) {
            RunResult stopped;
            stopped.status = RunStatus::kSnapshotIncomplete;
            std::string lines;
            for (const std::string& problem : snapshot.Problems())
                lines += "\n" + problem;
            stopped.message = {Severity::kWarning,
                               {MessageId::kSnapshotUnitsFailed, {lines}},
                               MessageId::kUploadTitle};
            stopped.snapshot = snapshot_name;
            stopped.snapshot_folder = snapshot_folder;
            return stopped;
        }
        // The changes are shown only for a complete snapshot, so an accepted incomplete one skips
        // this question.
        if (control.confirm_units_changed && snapshot.Complete()) {
            const std::vector<std::string> changes =
                HeldAgainstSent(system, document.GetPathName(), snapshot);
            if (!changes.empty() && !control.confirm_units_changed(changes)) {
                RunResult stopped;
                stopped.status = RunStatus::kCancelled;
                stopped.snapshot = snapshot_name;
                stopped.snapshot_folder = snapshot_folder;
                return stopped;
            }
        }
    }
    RunResult result = RunOnUnits(system, environment, control, MessageId::kUploadingMessage,
                                  MessageId::kUploadCompleted,
                                  [&system](const http::TransferEnvironment& run_environment) {
                                      std::string failures;
                                      http::UploadAll(system, run_environment, failures);
                                  });
    // After they were sent to: `result` says which units took the file.
    result.saved = true;
    // The read-back gets the caller's environment, not the run's wrapped one.
    if (control.verify)
        VerifyUploaded(system, environment, control, result);
    result.snapshot = snapshot_name;
    result.snapshot_folder = snapshot_folder;
    return result;
}

DownloadResult Download(files::R6200Doc& document, files::SaveDialog& dialog,
                        const http::TransferEnvironment& environment, bool save_after,
                        const RunControl& control) {
    DownloadResult result;
    if (auto stopped = Prepare(document, dialog, control, MessageId::kDownloadTitle, false)) {
        // Only the RunResult part is copied, so the download's own fields keep their defaults.
        static_cast<RunResult&>(result) = *stopped;
        return result;
    }
    System& system = document.system();
    const int unit_count = system.GetUnitCount();
    int files_read = 0;
    static_cast<RunResult&>(result) = RunOnUnits(
        system, environment, control, MessageId::kDownloadingMessage, MessageId::kDownloadCompleted,
        [&](const http::TransferEnvironment& run_environment) {
            std::string failures;
            files_read = http::DownloadAll(system, run_environment, failures);
        });
    result.files_read = files_read;
    // Without a save asked for, or with no valid file read, nothing is saved.
    if (!save_after || files_read == 0)
        return result;  // nothing valid came: the model is as it was
    // The files checked and read make up the same units; should they not,
    // the system on disk stays as it was.
    if (system.GetUnitCount() != unit_count) {
        result.status = RunStatus::kSaveFailed;
        result.notes.push_back({Severity::kError,
                                {MessageId::kDownloadIncomplete, {std::to_string(unit_count)}},
                                MessageId::kNone});
        return result;
    }
    // Answers any name question with cancel: the save after a download never asks for a name.
    class NoDialog : public files::SaveDialog {
      public:
        std::optional<Answer> Run(System&) override { return std::nullopt; }
    } no_dialog;
    if (!document.DoSave(document.GetPathName(), true, no_dialog)) {
        result.status = RunStatus::kSaveFailed;
        result.notes.push_back({Severity::kError, document.last_save().error});
        result.notes.back().caption = MessageId::kNone;
        return result;
    }
    result.saved = true;
    return result;
}

// Only runs the units: no checks, no save, and kNone as the completion message.
RunResult SetClocks(System& system, const http::TransferEnvironment& environment,
                    const RunControl& control) {
    // Success has no message of its own.
    return RunOnUnits(system, environment, control, MessageId::kSettingClockMessage,
                      MessageId::kNone,
                      [&system](const http::TransferEnvironment& run_environment) {
                          std::string failures;
                          http::SetClockAll(system, run_environment, failures);
                      });
}

}  // namespace vr6200::commands
