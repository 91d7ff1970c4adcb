/*
 * Runs one transfer operation, an upload, a system or station password change, a clock setting or
 * a download, against all units at once. Each operation wraps its per-unit steps in a UnitWorker
 * job and hands the jobs to RunWorkers. A worker checks the stop flag, then checks the connection,
 * stores the credentials the unit accepted and runs the steps, and reports any failure through
 * AppendFailure under the context's mutex. Steps receive the credentials from before the check and
 * whether they changed, so they can authenticate with the accepted pair and then restore the
 * earlier one. DownloadAllUnits also collects the files and, after every worker ends, drops files
 * that claim the same slot.
 */
#include "http/transfer_run.h"

#include <strings.h>

#include <map>

namespace vr6200::http {

namespace {

void Trace(const TransferContext& context, const std::string& line) {
    if (context.http.diagnostic)
        context.http.diagnostic(line);
}

void AddFailure(const TransferContext& context, std::string& failures, const TransferUnit& unit,
                const std::string& address, FailureReason reason) {
    AppendFailure(*context.failures_mutex, failures, context.failed_units,
                  {unit.Number(), unit.Name(), address, reason}, context.http.diagnostic);
}

// The frame every worker shares: check the unit, then either do the
// operation's steps or add the unit's failure line. Steps answer why they
// failed (kNone: they did not), and a failed step lists the unit as well.
class UnitWorker : public WorkerJob {
  public:
    using Steps = std::function<FailureReason(
        TransferUnit& unit, UnitClient& client, const std::string& name_before,
        const std::string& stored_before, bool other_credentials)>;
    using OnFailure = std::function<void(TransferUnit& unit)>;

    UnitWorker(TransferUnit& unit, const TransferContext& context, std::string& failures,
               Steps steps, OnFailure on_failure)
        : unit_(unit),
          context_(context),
          failures_(failures),
          steps_(std::move(steps)),
          on_failure_(std::move(on_failure)) {}

    // Address and credentials are read once, before anything is sent; name_before and
    // stored_before are what the steps may restore.
    void Run() override {
        UnitClient client(context_.http, context_.codec);
        UnitAddress address = unit_.ConnectAddress();
        const std::string name_before = unit_.SystemName();
        const std::string stored_before = unit_.StoredPassword();
        FailureReason reason = FailureReason::kNone;
        // When another thread sets stop, units that have not begun report kNotStarted without
        // contacting the unit.
        if (context_.stop && context_.stop->load()) {
            // Stopped before this unit's turn: nothing is sent.
            reason = FailureReason::kNotStarted;
            if (on_failure_)
                on_failure_(unit_);
        } else {
            if (context_.unit_started)
                context_.unit_started(unit_);
            reason = CheckAndDo(client, address, name_before, stored_before);
        }
        // Only failed units add a line, but unit_ended hears of every unit, kNone included.
        if (reason != FailureReason::kNone)
            AddFailure(context_, failures_, unit_, address.address, reason);
        if (context_.unit_ended)
            context_.unit_ended({unit_.Number(), unit_.Name(), address.address, reason});
    }

  private:
    FailureReason CheckAndDo(UnitClient& client, const UnitAddress& address,
                             const std::string& name_before, const std::string& stored_before) {
        // CheckConnection works on copies it may change; the pair it ends with is stored in the
        // unit before the steps run.
        std::string name = name_before;
        std::string stored = stored_before;
        if (client.CheckConnection(address, name, stored)) {
            unit_.SetCredentials(name, stored);
            return steps_(unit_, client, name_before, stored_before,
                          OtherCredentials(name_before, stored_before, name, stored));
        }
        if (on_failure_)
            on_failure_(unit_);
        // A client that recorded no reason still counts as kUnreachable, so a failed check never
        // yields kNone.
        return client.last_failure() == FailureReason::kNone ? FailureReason::kUnreachable
                                                             : client.last_failure();
    }

    TransferUnit& unit_;
    const TransferContext& context_;
    std::string& failures_;
    Steps steps_;
    OnFailure on_failure_;
};

// Why a step whose result was 0 failed.
FailureReason Failed(int result, const UnitClient& client) {
    // Any non-zero result succeeds; a result of 0 while last_failure is kNone gives kUnreachable.
    if (result)
        return FailureReason::kNone;
    return client.last_failure() == FailureReason::kNone ? FailureReason::kUnreachable
                                                         : client.last_failure();
}

void RunAll(const std::vector<TransferUnit*>& units, const TransferContext& context,
            std::string& failures, const UnitWorker::Steps& steps,
            const UnitWorker::OnFailure& on_failure, bool trace_failures) {
    if (units.empty())
        return;
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    jobs.reserve(units.size());
    // Each worker gets its own copy of steps but shares context and failures; failures is written
    // only through AppendFailure under the context's mutex.
    for (TransferUnit* unit : units)
        jobs.push_back(std::make_unique<UnitWorker>(*unit, context, failures, steps, on_failure));
    RunWorkers(std::move(jobs), context.pump, std::chrono::milliseconds(5), context.http.diagnostic,
               context.max_running);
    if (trace_failures)
        Trace(context, "err: " + failures + "\n");
    Trace(context, "transfer threads ended\n");
}

}  // namespace

// Case is ignored in both fields, so "Admin" against "ADMIN" with equal passwords gives false.
bool OtherCredentials(const std::string& name_before, const std::string& stored_before,
                      const std::string& name_after, const std::string& stored_after) {
    return strcasecmp(name_before.c_str(), name_after.c_str()) != 0 ||
           strcasecmp(stored_before.c_str(), stored_after.c_str()) != 0;
}

void UploadAllUnits(const std::vector<TransferUnit*>& units, const TransferContext& context,
                    std::string& failures) {
    auto steps = [&context](TransferUnit& unit, UnitClient& client, const std::string& name_before,
                            const std::string& stored_before, bool other) {
        // These are the pair the unit accepted in the check; they authenticate the request even
        // after the reset below.
        std::string name = unit.SystemName();
        std::string stored = unit.StoredPassword();
        if (other) {
            // The file must carry the system's credentials, the request the
            // ones the unit still takes.
            unit.SetCredentials(name_before, stored_before);
        }
        int result =
            client.UploadWith(unit.ConnectAddress(), name, stored, unit.ConfigurationText());
        Trace(context, "upload:ex " + std::to_string(unit.Number()) + "\n");
        return Failed(result, client);
    };
    // Without on_failure, a unit whose check fails keeps the credentials it had.
    RunAll(units, context, failures, steps, nullptr, true);
}

void ChangeSystemPasswordAllUnits(const std::vector<TransferUnit*>& units,
                                  const std::string& new_name, const std::string& new_stored,
                                  const TransferContext& context, std::string& failures) {
    auto steps = [&](TransferUnit& unit, UnitClient& client, const std::string&, const std::string&,
                     bool) {
        std::string name = unit.SystemName();
        std::string stored = unit.StoredPassword();
        // The unit takes the new pair before the request, whatever the request's result.
        unit.SetCredentials(new_name, new_stored);
        return Failed(client.ChangeSystemPassword(unit.ConnectAddress(), name, stored,
                                                  unit.HeaderSection(), new_name, new_stored),
                      client);
    };
    // Units that failed the check or were stopped are also given the new pair.
    auto on_failure = [&](TransferUnit& unit) { unit.SetCredentials(new_name, new_stored); };
    RunAll(units, context, failures, steps, on_failure, true);
}

namespace {

// Gives a unit that needed other credentials the system's ones again.
FailureReason RestoreSystemCredentials(TransferUnit& unit, UnitClient& client,
                                       const std::string& name_before,
                                       const std::string& stored_before) {
    std::string name = unit.SystemName();
    std::string stored = unit.StoredPassword();
    // The unit is set back to the earlier pair, and then the unit itself is asked, using the
    // accepted pair, to take it too.
    unit.SetCredentials(name_before, stored_before);
    return Failed(client.ChangeSystemPassword(unit.ConnectAddress(), name, stored,
                                              unit.HeaderSection(), name_before, stored_before),
                  client);
}

}  // namespace

void ChangeStationPasswordAllUnits(const std::vector<TransferUnit*>& units,
                                   const std::string& new_station_password,
                                   const TransferContext& context, std::string& failures) {
    auto steps = [&](TransferUnit& unit, UnitClient& client, const std::string& name_before,
                     const std::string& stored_before, bool other) {
        FailureReason reason =
            Failed(client.ChangeStationPassword(unit.ConnectAddress(), unit.SystemName(),
                                                unit.StoredPassword(), unit.HeaderSection(),
                                                new_station_password),
                   client);
        if (other) {
            FailureReason restored =
                RestoreSystemCredentials(unit, client, name_before, stored_before);
            // The operation's own failure wins; a failed restore is reported only when the
            // operation succeeded.
            if (reason == FailureReason::kNone)
                reason = restored;
        }
        return reason;
    };
    RunAll(units, context, failures, steps, nullptr, true);
}

void SetClockAllUnits(const std::vector<TransferUnit*>& units, const TransferContext& context,
                      std::string& failures) {
    auto steps = [&](TransferUnit& unit, UnitClient& client, const std::string& name_before,
                     const std::string& stored_before, bool other) {
        std::tm now{};
        if (context.local_time) {
            // The time is taken per unit when its steps run; local_time from the context replaces
            // the system clock when it is set.
            now = context.local_time();
        } else {
            std::time_t seconds = std::time(nullptr);
            localtime_r(&seconds, &now);
        }
        FailureReason reason = Failed(
            client.SetClock(unit.ConnectAddress(), unit.SystemName(), unit.StoredPassword(), now),
            client);
        if (other) {
            FailureReason restored =
                RestoreSystemCredentials(unit, client, name_before, stored_before);
            if (reason == FailureReason::kNone)
                reason = restored;
        }
        return reason;
    };
    RunAll(units, context, failures, steps, nullptr, true);
}

DownloadedFiles DownloadAllUnits(const std::vector<TransferUnit*>& units, const FileCheck& check,
                                 UnitCredentials credentials, const std::string& system_name,
                                 const std::string& system_stored, const TransferContext& context,
                                 std::string& failures) {
    DownloadedFiles result;
    // Both vectors have one entry per unit even when no units are given, so callers can index by
    // unit position.
    result.files.resize(units.size());
    result.other_credentials.assign(units.size(), false);
    if (units.empty())
        return result;
    // One entry per unit, each written by its own worker only.
    std::vector<char> other_credentials(units.size(), 0);
    std::vector<int> named_slot(units.size(), 0);
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    jobs.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        auto steps = [&, i](TransferUnit& unit, UnitClient& client, const std::string&,
                            const std::string&, bool other) {
            Trace(context, "connect:ex " + std::to_string(unit.Number()) + "\n");
            // Recorded before the download, so the flag also holds for a unit whose download
            // fails.
            other_credentials[i] = other ? 1 : 0;
            std::string reply;
            FailureReason reason = Failed(client.Download(unit.ConnectAddress(), unit.SystemName(),
                                                          unit.StoredPassword(), reply),
                                          client);
            if (reason == FailureReason::kNone) {
                std::string_view file(reply);
                // One trailing NUL is dropped before the file is checked and stored.
                if (!file.empty() && file.back() == '\0')
                    file.remove_suffix(1);
                // Without a check, each file passes with slot 0; with one, nullopt marks the reply
                // as no valid file.
                std::optional<int> slot = check ? check(file) : std::optional<int>(0);
                if (slot) {
                    named_slot[i] = *slot;
                    result.files[i] = std::string(file);
                } else {
                    reason = FailureReason::kNoValidFile;
                }
            }
            // Runs only with kAdoptSystems, whether or not the download succeeded.
            if (other && credentials == UnitCredentials::kAdoptSystems) {
                // The unit adopts the system's credentials; the model's unit
                // takes them after its file has been read.
                std::string name = unit.SystemName();
                std::string stored = unit.StoredPassword();
                client.ChangeSystemPassword(unit.ConnectAddress(), name, stored,
                                            unit.HeaderSection(), system_name, system_stored);
            }
            return reason;
        };
        // A unit whose check failed or that was stopped still leaves the connect trace.
        auto on_failure = [&context](TransferUnit& unit) {
            Trace(context, "connect:ex " + std::to_string(unit.Number()) + "\n");
        };
        jobs.push_back(
            std::make_unique<UnitWorker>(*units[i], context, failures, steps, on_failure));
    }
    // All workers have ended when this returns, so the per-unit vectors are read below without the
    // lock.
    RunWorkers(std::move(jobs), context.pump, std::chrono::milliseconds(5), context.http.diagnostic,
               context.max_running);

    // Two files for one slot: neither can be trusted to be that slot's.
    std::map<int, int> per_slot;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!result.files[i].empty())
            ++per_slot[named_slot[i]];
    }
    for (size_t i = 0; i < units.size(); ++i) {
        // Only applied with a check. If units 0 and 2 both name slot 4, per_slot[4] is 2, so both
        // files are cleared and both units are listed as kNoValidFile.
        if (check && !result.files[i].empty() && per_slot[named_slot[i]] > 1) {
            result.files[i].clear();
            AddFailure(context, failures, *units[i], units[i]->ConnectAddress().address,
                       FailureReason::kNoValidFile);
        }
        result.other_credentials[i] = other_credentials[i] != 0;
    }
    // Unlike RunAll, this function traces the failure list on every call.
    Trace(context, "err: " + failures + "\n");
    Trace(context, "transfer threads ended\n");
    return result;
}

}  // namespace vr6200::http
