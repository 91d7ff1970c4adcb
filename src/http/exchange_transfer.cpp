#include "http/exchange_transfer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "files/config_writer.h"
#include "files/exchange_file.h"
#include "files/system_file.h"
#include "model/block_group.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/paging.h"
#include "model/password.h"
#include "model/remote_group.h"
#include "model/system.h"

namespace vr6200::http {

PasswordCodec ModelPasswordCodec() {
    return {[](const std::string& name, const std::string& stored) {
                return DecodePassword(name, stored);
            },
            [](const std::string& name, const std::string& plain) {
                return EncodePassword(name, plain);
            }};
}

// --- one unit of the model ---------------------------------------------------

ExchangeTransfer::ExchangeTransfer(Exchange& exchange, std::function<std::tm()> local_time)
    : exchange_(exchange), local_time_(std::move(local_time)) {}

std::tm ExchangeTransfer::Now() const {
    return local_time_ ? local_time_() : files::CurrentLocalTime();
}

void ExchangeTransfer::RenderConfiguration() {
    rendered_ = files::WriteExchangeFile(exchange_, Now());
}

int ExchangeTransfer::Number() const {
    return exchange_.GetExId();
}

std::string ExchangeTransfer::Name() const {
    return exchange_.GetExName();
}

UnitAddress ExchangeTransfer::ConnectAddress() const {
    return {FormatIpv4(exchange_.GetAccessAddress()), exchange_.GetAccessWebPort()};
}

std::string ExchangeTransfer::SystemName() const {
    return exchange_.GetSystemName();
}

std::string ExchangeTransfer::StoredPassword() const {
    return exchange_.GetPassword();
}

void ExchangeTransfer::SetCredentials(const std::string& system_name,
                                      const std::string& stored_password) {
    exchange_.SetSystemName(system_name);
    exchange_.SetPassword(stored_password);
}

std::string ExchangeTransfer::ConfigurationText() const {
    if (rendered_)
        return *rendered_;
    // Only on the thread that owns the model: writing normalises it.
    return files::WriteExchangeFile(exchange_, Now());
}

std::string ExchangeTransfer::HeaderSection() const {
    return files::WriteHeaderSection(Now());
}

// --- the operations of one exchange -----------------------------------------------

namespace {

// The reply of a download without the zero byte the client appends.
std::string_view FileOfReply(const std::string& reply) {
    std::string_view text(reply);
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

}  // namespace

ExchangeOperations::ExchangeOperations(Exchange& exchange, TransferEnvironment environment)
    : unit_(exchange, environment.local_time),
      environment_(std::move(environment)),
      client_(environment_.http, ModelPasswordCodec()) {}

int ExchangeOperations::CheckConnection() {
    std::string name = unit_.SystemName();
    std::string stored = unit_.StoredPassword();
    if (!client_.CheckConnection(unit_.ConnectAddress(), name, stored))
        return 0;
    unit_.SetCredentials(name, stored);
    return 1;
}

int ExchangeOperations::Upload() {
    return UploadWith(unit_.SystemName(), unit_.StoredPassword());
}

int ExchangeOperations::UploadWith(const std::string& system_name,
                                   const std::string& stored_password) {
    return client_.UploadWith(unit_.ConnectAddress(), system_name, stored_password,
                              unit_.ConfigurationText());
}

int ExchangeOperations::Download() {
    std::string reply;
    if (!client_.Download(unit_.ConnectAddress(), unit_.SystemName(), unit_.StoredPassword(),
                          reply))
        return 0;
    System* system = unit_.exchange().GetSystem();
    if (system)
        files::ReadExchangeFile(*system, FileOfReply(reply));
    return 1;
}

int ExchangeOperations::SetClock() {
    std::tm now = environment_.local_time ? environment_.local_time() : files::CurrentLocalTime();
    return client_.SetClock(unit_.ConnectAddress(), unit_.SystemName(), unit_.StoredPassword(),
                            now);
}

int ExchangeOperations::ChangeSystemPassword(const std::string& new_name,
                                             const std::string& new_stored) {
    std::string name = unit_.SystemName();
    std::string stored = unit_.StoredPassword();
    unit_.SetCredentials(new_name, new_stored);
    return client_.ChangeSystemPassword(unit_.ConnectAddress(), name, stored, unit_.HeaderSection(),
                                        new_name, new_stored);
}

int ExchangeOperations::ChangeStationPassword(const std::string& new_station_password) {
    return client_.ChangeStationPassword(unit_.ConnectAddress(), unit_.SystemName(),
                                         unit_.StoredPassword(), unit_.HeaderSection(),
                                         new_station_password);
}

int ExchangeOperations::Reset() {
    return ResetWith(unit_.SystemName(), unit_.StoredPassword());
}

int ExchangeOperations::ResetWith(const std::string& system_name,
                                  const std::string& stored_password) {
    return client_.ResetWith(unit_.ConnectAddress(), system_name, stored_password);
}

// --- the system-wide runs ---------------------------------------------------------

namespace {

// Every configured unit (a slot whose model is not "NONE"), in slot order:
// the units whose files a save writes.
bool IsConfigured(const Exchange* exchange) {
    return exchange && std::strcmp(exchange->GetModelName(), kModelNone) != 0;
}

struct SystemUnits {
    std::vector<std::unique_ptr<ExchangeTransfer>> owned;
    std::vector<TransferUnit*> units;
    std::vector<int> slots;

    SystemUnits(System& system, const std::function<std::tm()>& local_time) {
        for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
            if (Exchange* exchange = system.GetExchange(slot); IsConfigured(exchange)) {
                owned.push_back(std::make_unique<ExchangeTransfer>(*exchange, local_time));
                units.push_back(owned.back().get());
                slots.push_back(slot);
            }
        }
    }
};

TransferContext ContextFor(System& system, const TransferEnvironment& environment) {
    TransferContext context;
    context.http = environment.http;
    context.codec = ModelPasswordCodec();
    context.pump = environment.pump;
    context.failures_mutex = &system.GetSyncObject();
    context.local_time = environment.local_time;
    context.unit_done = environment.unit_done;
    return context;
}

}  // namespace

int TransferUnitCount(const System& system) {
    int count = 0;
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        if (IsConfigured(system.GetExchange(slot)))
            ++count;
    }
    return count;
}

void UploadAll(System& system, const TransferEnvironment& environment, std::string& failures) {
    SystemUnits all(system, environment.local_time);
    // Rendered here, on the thread that owns the model: rendering normalises
    // the model, and the workers must only read it. The model's credentials
    // are still those held before the checks, which the files must carry.
    for (auto& unit : all.owned)
        unit->RenderConfiguration();
    UploadAllUnits(all.units, ContextFor(system, environment), failures);
}

void DownloadAll(System& system, const TransferEnvironment& environment, std::string& failures) {
    TransferContext context = ContextFor(system, environment);
    std::vector<int> slots;
    std::vector<std::string> files;
    DownloadCheck check;
    {
        SystemUnits all(system, environment.local_time);
        if (all.units.empty())
            return;
        check = CheckAllUnitsForDownload(all.units, context, failures);
        UnitClient client(context.http, context.codec);
        for (size_t i = 0; i < all.owned.size(); ++i) {
            slots.push_back(all.slots[i]);
            files.emplace_back();
            if (!check.reachable[i])
                continue;
            ExchangeTransfer& unit = *all.owned[i];
            std::string reply;
            if (client.Download(unit.ConnectAddress(), unit.SystemName(), unit.StoredPassword(),
                                reply))
                files.back() = std::string(FileOfReply(reply));
            if (environment.unit_done)
                environment.unit_done();
        }
        // A unit whose file did not come keeps its share of the group data
        // emptied below (each file lists only its own unit's members): its
        // file as the model holds it is read back with the others.
        const bool any_arrived = std::any_of(files.begin(), files.end(),
                                             [](const std::string& f) { return !f.empty(); });
        for (size_t i = 0; any_arrived && i < files.size(); ++i) {
            if (files[i].empty()) {
                all.owned[i]->RenderConfiguration();
                files[i] = all.owned[i]->ConfigurationText();
            }
        }
    }
    // All files together: the unit and station models every file names are
    // applied before any content, so references between units survive.
    // Reading may give a slot a new front object; the slots are looked up again.
    std::vector<std::string_view> texts;
    for (const std::string& file : files) {
        if (!file.empty())
            texts.push_back(file);
    }
    // The group data the files define again is emptied only when a file
    // arrived: a run that reached no unit leaves the model as it was.
    // Observers let go before the group data and units change, and hear the system
    // (itself as hint) once the files are read.
    if (!texts.empty()) {
        system.NotifyDetaching();
        EmptyGroupData(system);
        files::ReadExchangeFiles(system, texts);
        system.NotifyRebuilt();
    }

    UnitClient client(context.http, context.codec);
    for (size_t i = 0; i < slots.size() && i < check.other_credentials.size(); ++i) {
        if (!check.reachable[i] || !check.other_credentials[i])
            continue;
        Exchange* exchange = system.GetExchange(slots[i]);
        if (!exchange)
            continue;
        ExchangeTransfer unit(*exchange, environment.local_time);
        std::string name = unit.SystemName();
        std::string stored = unit.StoredPassword();
        unit.SetCredentials(system.GetSystemName(), system.GetPassword());
        client.ChangeSystemPassword(unit.ConnectAddress(), name, stored, unit.HeaderSection(),
                                    system.GetSystemName(), system.GetPassword());
    }
}

void ChangeSystemPasswordAll(System& system, const std::string& new_name,
                             const std::string& new_stored, const TransferEnvironment& environment,
                             std::string& failures) {
    SystemUnits all(system, environment.local_time);
    ChangeSystemPasswordAllUnits(all.units, new_name, new_stored, ContextFor(system, environment),
                                 failures);
}

void ChangeStationPasswordAll(System& system, const std::string& new_station_password,
                              const TransferEnvironment& environment, std::string& failures) {
    SystemUnits all(system, environment.local_time);
    ChangeStationPasswordAllUnits(all.units, new_station_password, ContextFor(system, environment),
                                  failures);
}

void SetClockAll(System& system, const TransferEnvironment& environment, std::string& failures) {
    SystemUnits all(system, environment.local_time);
    SetClockAllUnits(all.units, ContextFor(system, environment), failures);
}

void EmptyGroupData(System& system) {
    for (int number = 0; number <= system.GetMaxPagingZone(); ++number) {
        if (Paging* zone = system.GetPagingZone(number)) {
            zone->RemoveAllStations();
            zone->RemoveAllPaOutputs();
        }
    }
    for (int number = 0; number <= system.GetMaxBlockGroup(); ++number) {
        BlockGroup* group = system.GetBlockGroup(number);
        if (!group)
            continue;
        for (BlockGroup* blocked : std::vector<BlockGroup*>(group->GetBlockedGroups()))
            group->RemoveBlockedGroup(blocked);
        for (Paging* blocked : std::vector<Paging*>(group->GetBlockedZones()))
            group->RemoveBlockedZone(blocked);
    }
    for (RemoteAnsGroup* group : system.GetRemoteGroups())
        system.DeleteRemoteGroup(group);
}

}  // namespace vr6200::http
