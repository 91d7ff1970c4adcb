#include "http/transfer_run.h"

#include <strings.h>

namespace vr6200::http {

namespace {

void Trace(const TransferContext& context, const std::string& line) {
    if (context.http.diagnostic)
        context.http.diagnostic(line);
}

// The frame every worker shares: check the unit, then either do the
// operation's steps or add the unit's failure line.
class UnitWorker : public WorkerJob {
  public:
    using Steps =
        std::function<void(TransferUnit& unit, UnitClient& client, const std::string& name_before,
                           const std::string& stored_before, bool other_credentials)>;
    using OnFailure = std::function<void(TransferUnit& unit)>;

    UnitWorker(TransferUnit& unit, const TransferContext& context, std::string& failures,
               Steps steps, OnFailure on_failure, bool done_after_steps = true)
        : unit_(unit),
          context_(context),
          failures_(failures),
          steps_(std::move(steps)),
          on_failure_(std::move(on_failure)),
          done_after_steps_(done_after_steps) {}

    void Run() override {
        UnitClient client(context_.http, context_.codec);
        UnitAddress address = unit_.ConnectAddress();
        std::string name_before = unit_.SystemName();
        std::string stored_before = unit_.StoredPassword();
        std::string name = name_before;
        std::string stored = stored_before;
        if (client.CheckConnection(address, name, stored)) {
            unit_.SetCredentials(name, stored);
            steps_(unit_, client, name_before, stored_before,
                   OtherCredentials(name_before, stored_before, name, stored));
            if (done_after_steps_)
                Done();
            return;
        }
        if (on_failure_)
            on_failure_(unit_);
        AppendFailure(*context_.failures_mutex, failures_, unit_.Name(), unit_.Number(),
                      address.address, context_.http.diagnostic);
        Done();
    }

  private:
    void Done() {
        if (context_.unit_done)
            context_.unit_done();
    }

    TransferUnit& unit_;
    const TransferContext& context_;
    std::string& failures_;
    Steps steps_;
    OnFailure on_failure_;
    // False when the caller finishes the unit's work itself (the downloads).
    bool done_after_steps_;
};

void RunAll(const std::vector<TransferUnit*>& units, const TransferContext& context,
            std::string& failures, const UnitWorker::Steps& steps,
            const UnitWorker::OnFailure& on_failure, bool trace_failures) {
    if (units.empty())
        return;
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    jobs.reserve(units.size());
    for (TransferUnit* unit : units)
        jobs.push_back(std::make_unique<UnitWorker>(*unit, context, failures, steps, on_failure));
    RunWorkers(std::move(jobs), context.pump, std::chrono::milliseconds(5),
               context.http.diagnostic);
    if (trace_failures)
        Trace(context, "err: " + failures + "\n");
    Trace(context, "transfer threads ended\n");
}

}  // namespace

bool OtherCredentials(const std::string& name_before, const std::string& stored_before,
                      const std::string& name_after, const std::string& stored_after) {
    return strcasecmp(name_before.c_str(), name_after.c_str()) != 0 ||
           strcasecmp(stored_before.c_str(), stored_after.c_str()) != 0;
}

void UploadAllUnits(const std::vector<TransferUnit*>& units, const TransferContext& context,
                    std::string& failures) {
    auto steps = [&context](TransferUnit& unit, UnitClient& client, const std::string& name_before,
                            const std::string& stored_before, bool other) {
        std::string name = unit.SystemName();
        std::string stored = unit.StoredPassword();
        if (other) {
            // The file must carry the system's credentials, the request the
            // ones the unit still takes.
            unit.SetCredentials(name_before, stored_before);
        }
        client.UploadWith(unit.ConnectAddress(), name, stored, unit.ConfigurationText());
        Trace(context, "upload:ex " + std::to_string(unit.Number()) + "\n");
    };
    RunAll(units, context, failures, steps, nullptr, true);
}

void ChangeSystemPasswordAllUnits(const std::vector<TransferUnit*>& units,
                                  const std::string& new_name, const std::string& new_stored,
                                  const TransferContext& context, std::string& failures) {
    auto steps = [&](TransferUnit& unit, UnitClient& client, const std::string&, const std::string&,
                     bool) {
        std::string name = unit.SystemName();
        std::string stored = unit.StoredPassword();
        unit.SetCredentials(new_name, new_stored);
        client.ChangeSystemPassword(unit.ConnectAddress(), name, stored, unit.HeaderSection(),
                                    new_name, new_stored);
    };
    auto on_failure = [&](TransferUnit& unit) { unit.SetCredentials(new_name, new_stored); };
    RunAll(units, context, failures, steps, on_failure, true);
}

namespace {

// Gives a unit that needed other credentials the system's ones again.
void RestoreSystemCredentials(TransferUnit& unit, UnitClient& client,
                              const std::string& name_before, const std::string& stored_before) {
    std::string name = unit.SystemName();
    std::string stored = unit.StoredPassword();
    unit.SetCredentials(name_before, stored_before);
    client.ChangeSystemPassword(unit.ConnectAddress(), name, stored, unit.HeaderSection(),
                                name_before, stored_before);
}

}  // namespace

void ChangeStationPasswordAllUnits(const std::vector<TransferUnit*>& units,
                                   const std::string& new_station_password,
                                   const TransferContext& context, std::string& failures) {
    auto steps = [&](TransferUnit& unit, UnitClient& client, const std::string& name_before,
                     const std::string& stored_before, bool other) {
        client.ChangeStationPassword(unit.ConnectAddress(), unit.SystemName(),
                                     unit.StoredPassword(), unit.HeaderSection(),
                                     new_station_password);
        if (other)
            RestoreSystemCredentials(unit, client, name_before, stored_before);
    };
    RunAll(units, context, failures, steps, nullptr, true);
}

void SetClockAllUnits(const std::vector<TransferUnit*>& units, const TransferContext& context,
                      std::string& failures) {
    auto steps = [&](TransferUnit& unit, UnitClient& client, const std::string& name_before,
                     const std::string& stored_before, bool other) {
        std::tm now{};
        if (context.local_time) {
            now = context.local_time();
        } else {
            std::time_t seconds = std::time(nullptr);
            localtime_r(&seconds, &now);
        }
        client.SetClock(unit.ConnectAddress(), unit.SystemName(), unit.StoredPassword(), now);
        if (other)
            RestoreSystemCredentials(unit, client, name_before, stored_before);
    };
    RunAll(units, context, failures, steps, nullptr, true);
}

DownloadCheck CheckAllUnitsForDownload(const std::vector<TransferUnit*>& units,
                                       const TransferContext& context, std::string& failures) {
    DownloadCheck check;
    // One byte per unit rather than std::vector<bool>'s packed bits: workers
    // write their own entries at the same time.
    std::vector<char> reachable(units.size(), 0);
    std::vector<char> other_credentials(units.size(), 0);
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    for (size_t i = 0; i < units.size(); ++i) {
        auto steps = [&, i](TransferUnit& unit, UnitClient&, const std::string&, const std::string&,
                            bool other) {
            reachable[i] = 1;
            other_credentials[i] = other ? 1 : 0;
            Trace(context, "connect:ex " + std::to_string(unit.Number()) + "\n");
        };
        auto on_failure = [&context](TransferUnit& unit) {
            Trace(context, "connect:ex " + std::to_string(unit.Number()) + "\n");
        };
        jobs.push_back(std::make_unique<UnitWorker>(*units[i], context, failures, steps, on_failure,
                                                    /*done_after_steps=*/false));
    }
    RunWorkers(std::move(jobs), context.pump, std::chrono::milliseconds(5),
               context.http.diagnostic);
    check.reachable.assign(reachable.begin(), reachable.end());
    check.other_credentials.assign(other_credentials.begin(), other_credentials.end());
    return check;
}

}  // namespace vr6200::http

namespace vr6200::http {

void DownloadCheckedUnits(size_t count, const std::function<TransferUnit*(size_t index)>& unit_at,
                          const DownloadCheck& check, const std::string& system_name,
                          const std::string& system_stored,
                          const std::function<void(size_t index, const std::string& file)>& read,
                          const TransferContext& context) {
    UnitClient client(context.http, context.codec);
    for (size_t i = 0; i < count && i < check.reachable.size(); ++i) {
        if (!check.reachable[i])
            continue;
        TransferUnit* unit = unit_at(i);
        std::string file;
        if (client.Download(unit->ConnectAddress(), unit->SystemName(), unit->StoredPassword(),
                            file))
            read(i, file);
        if (check.other_credentials[i]) {
            unit = unit_at(i);
            std::string name = unit->SystemName();
            std::string stored = unit->StoredPassword();
            unit->SetCredentials(system_name, system_stored);
            client.ChangeSystemPassword(unit->ConnectAddress(), name, stored, unit->HeaderSection(),
                                        system_name, system_stored);
        }
        if (context.unit_done)
            context.unit_done();
    }
}

}  // namespace vr6200::http
