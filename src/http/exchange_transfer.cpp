#include "http/exchange_transfer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "files/config_text.h"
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
    return {net::FormatIpv4(exchange_.GetAccessAddress()), exchange_.GetAccessWebPort()};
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
    context.failed_units = environment.failed_units;
    context.local_time = environment.local_time;
    context.unit_started = environment.unit_started;
    context.unit_ended = environment.unit_ended;
    context.stop = environment.stop;
    context.max_running = environment.max_running;
    return context;
}

}  // namespace

UnitFailures TransferUnits(System& system) {
    UnitFailures units;
    SystemUnits all(system, nullptr);
    for (const TransferUnit* unit : all.units)
        units.push_back(
            {unit->Number(), unit->Name(), unit->ConnectAddress().address, FailureReason::kNone});
    return units;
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

namespace {

// The text of `line` when it is a whole number in [low, high].
std::optional<int> StrictNumberIn(std::string_view text, int low, int high) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> DownloadedFileSlot(System& system, std::string_view file) {
    // The two lines of the file header, then a [header] section.
    std::string_view header(system.GetFileHeader());
    size_t position = 0;
    size_t header_position = 0;
    for (int line = 0; line < 2; ++line) {
        if (position >= file.size() || header_position >= header.size())
            return std::nullopt;
        const files::LineAt expected = files::NextLine(header, header_position);
        const files::LineAt got = files::NextLine(file, position);
        if (got.line != expected.line)
            return std::nullopt;
        position = got.next;
        header_position = expected.next;
    }
    if (files::FirstSectionText(file, "[header]").empty())
        return std::nullopt;
    // A whole file: it reaches the last section the layout has and ends with
    // a line end (a unit serving a file cut short answers with the right
    // length for what it has).
    if (file.back() != '\n' || files::FirstSectionText(file, "[ein_attribute]").empty())
        return std::nullopt;
    // A [system] section naming a slot of the system and a unit model.
    std::string_view section = files::FirstSectionText(file, "[system]");
    if (section.empty())
        return std::nullopt;
    std::optional<std::string_view> ex_id;
    std::optional<std::string_view> ex_type;
    bool first = true;
    files::ForEachLine(section, [&](std::string_view line) {
        if (first) {
            first = false;  // the section line
            return;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, equals);
        if (!ex_id && files::KeyIs(key, "ex_id"))
            ex_id = line.substr(equals + 1);
        else if (!ex_type && files::KeyIs(key, "ex_type"))
            ex_type = line.substr(equals + 1);
    });
    if (!ex_id || !ex_type)
        return std::nullopt;
    const std::optional<int> slot = StrictNumberIn(*ex_id, 1, system.GetMaxExchange());
    const std::string model(*ex_type);
    if (!slot || model == kModelNone || !system.GetExManager().IsRegistered(model))
        return std::nullopt;
    return slot;
}

int DownloadAll(System& system, const TransferEnvironment& environment, std::string& failures,
                UnitCredentials credentials) {
    TransferContext context = ContextFor(system, environment);
    SystemUnits all(system, environment.local_time);
    if (all.units.empty())
        return 0;
    // The credentials each unit holds before its check stores what worked.
    std::vector<std::pair<std::string, std::string>> before;
    before.reserve(all.units.size());
    for (TransferUnit* unit : all.units)
        before.emplace_back(unit->SystemName(), unit->StoredPassword());
    const std::string system_name = system.GetSystemName();
    const std::string system_stored = system.GetPassword();
    // A unit's reply counts only when it is a configuration file for that
    // very unit; workers only read the system here.
    std::vector<int> own_slot(all.slots.begin(), all.slots.end());
    FileCheck check = [&system](std::string_view file) { return DownloadedFileSlot(system, file); };
    DownloadedFiles got = DownloadAllUnits(all.units, check, credentials, system_name,
                                           system_stored, context, failures);
    for (size_t i = 0; i < got.files.size(); ++i) {
        // Anything but the unit's own file would overwrite another unit.
        if (!got.files[i].empty() && DownloadedFileSlot(system, got.files[i]) != own_slot[i]) {
            got.files[i].clear();
            AppendFailure(system.GetSyncObject(), failures, environment.failed_units,
                          {all.units[i]->Number(), all.units[i]->Name(),
                           all.units[i]->ConnectAddress().address, FailureReason::kNoValidFile},
                          environment.http.diagnostic);
        }
    }

    // A unit that failed keeps what it held.
    int arrived = 0;
    for (size_t i = 0; i < got.files.size(); ++i) {
        if (got.files[i].empty())
            all.units[i]->SetCredentials(before[i].first, before[i].second);
        else
            ++arrived;
    }
    // Nothing valid came: the model stays as it was.
    if (arrived > 0) {
        // The complete set: a unit that failed is read back from its file as
        // the model holds it, so that it keeps its part of the group data
        // emptied below (each file lists only its own unit's members). All
        // files together: the unit and station models every file names are
        // applied before any content, so references between units survive.
        std::vector<std::string> local(got.files.size());
        std::vector<std::string_view> texts;
        for (size_t i = 0; i < got.files.size(); ++i) {
            if (got.files[i].empty()) {
                all.owned[i]->RenderConfiguration();
                local[i] = all.owned[i]->ConfigurationText();
                texts.push_back(local[i]);
            } else {
                texts.push_back(got.files[i]);
            }
        }
        // Observers let go before the group data and units change, and hear
        // the system (itself as hint) once the files are read.
        system.NotifyDetaching();
        EmptyGroupData(system);
        files::ReadExchangeFiles(system, texts);
        system.NotifyRebuilt();
    }
    // Units that took only other credentials were given the system's; the
    // model's units take them too. Reading may have given a slot a new front
    // object: the slots are looked up again.
    for (size_t i = 0; i < all.slots.size(); ++i) {
        if (!got.other_credentials[i])
            continue;
        if (Exchange* exchange = system.GetExchange(all.slots[i])) {
            exchange->SetSystemName(system_name);
            exchange->SetPassword(system_stored);
        }
    }
    return arrived;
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
