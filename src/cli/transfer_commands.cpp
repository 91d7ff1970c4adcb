// The commands that work on every unit of a stored system over HTTP:
// upload, download, clock, passwd, station-passwd.
#include <strings.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "cli/command.h"
#include "cli/http_setup.h"
#include "cli/output.h"
#include "cli/system_session.h"
#include "cli/transfer_units.h"
#include "files/exchange_file.h"
#include "files/safe_save.h"
#include "files/system_file.h"
#include "http/transfer_run.h"
#include "model/password.h"

namespace vr6200::cli {

namespace {

namespace text {
constexpr const char* kIpAddressDuplicated = "IP address duplicated.";
constexpr const char* kUploading = "Uploading settings file.";
constexpr const char* kUploadCompleted = "Uploading settings file completed.";
constexpr const char* kDownloading = "Downloading settings file.";
constexpr const char* kDownloadCompleted = "Downloading settings file completed.";
constexpr const char* kSettingClock = "Setting clock ...";
constexpr const char* kChangingPassword = "Changing password ...";
constexpr const char* kConnectionFailure = "Connection failure to the following units.";
constexpr const char* kInvalidPassword = "Invalid password.";
constexpr const char* kEnterDigits = "Enter %d digits number.";
}  // namespace text

constexpr std::chrono::milliseconds kRedrawInterval{200};

// A save that never asks: the commands save only systems that have a path.
class NoSaveDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System& /*system*/) override { return std::nullopt; }
};

using RunFunction = std::function<void(const std::vector<http::TransferUnit*>&,
                                       const http::TransferContext&, std::string&)>;

// One run over every unit of the system, with a progress line on a terminal.
// Answers the failure list; nothing (with a message) on bad HTTP options.
std::optional<std::string> RunOnAllUnits(Context& context, System& system,
                                         const std::string& message, const RunFunction& run) {
    http::TransferContext transfer;
    if (!HttpSettings(context, transfer.http)) {
        return std::nullopt;
    }
    transfer.http.default_password = DecodePassword(kDefaultSystemName, kDefaultStoredPassword);
    transfer.codec = ModelPasswordCodec();
    transfer.failures_mutex = &system.GetSyncObject();
    transfer.local_time = files::CurrentLocalTime;

    const auto units = MakeTransferUnits(system);
    ProgressLine line(context);
    const auto start = std::chrono::steady_clock::now();
    auto last_drawn = start - kRedrawInterval;
    transfer.pump = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_drawn < kRedrawInterval) {
            return;
        }
        last_drawn = now;
        line.Show(
            message + " " + std::to_string(units.size()) + " unit(s), " +
            FormatSeconds(std::chrono::duration_cast<std::chrono::milliseconds>(now - start)));
    };
    std::string failures;
    run(Pointers(units), transfer, failures);
    line.Clear();
    return failures;
}

struct FailedUnit {
    std::string name;
    int slot = 0;
    std::string address;
};

// The lines of a failure list: "\n", the name, " (id=N ,", the address, ")".
std::vector<FailedUnit> ParseFailures(const std::string& failures) {
    std::vector<FailedUnit> units;
    std::size_t position = 0;
    while (position < failures.size()) {
        std::size_t end = failures.find('\n', position + 1);
        end = end == std::string::npos ? failures.size() : end;
        std::string line = failures.substr(position, end - position);
        position = end;
        if (!line.empty() && line.front() == '\n') {
            line.erase(0, 1);
        }
        const std::size_t id = line.rfind(" (id=");
        const std::size_t comma = line.find(" ,", id == std::string::npos ? 0 : id);
        if (id == std::string::npos || comma == std::string::npos || line.back() != ')') {
            continue;
        }
        FailedUnit unit;
        unit.name = line.substr(0, id);
        unit.slot = std::atoi(line.substr(id + 5, comma - id - 5).c_str());
        unit.address = line.substr(comma + 2, line.size() - comma - 3);
        units.push_back(unit);
    }
    return units;
}

// Shows the outcome of a run as the tool words it and answers the exit
// status: the failure list after its header, or the completion message.
int Report(Context& context, System& system, const std::string& failures,
           const char* completed_message) {
    const bool failed = !failures.empty();
    if (failed) {
        context.Message(std::string(text::kConnectionFailure) + "\n" + failures);
    } else if (completed_message != nullptr) {
        context.Message(completed_message);
    }
    if (context.Json()) {
        Json result = Json::object();
        result["system"] = system.GetSystemName();
        result["units"] = system.GetUnitCount();
        Json failed_units = Json::array();
        for (const FailedUnit& unit : ParseFailures(failures)) {
            Json entry = Json::object();
            entry["slot"] = unit.slot;
            entry["name"] = unit.name;
            entry["address"] = unit.address;
            failed_units.push_back(entry);
        }
        result["failed"] = failed_units;
        PrintJson(context.Out(), result);
    }
    return failed ? kExitUnitFailed : kExitOk;
}

class UploadCommand : public Command {
  public:
    UploadCommand()
        : Command("upload", "Save a system and upload its configuration to every unit") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        if (HasDuplicateConnectAddress(system)) {
            context.Message(text::kIpAddressDuplicated);
            return kExitBadInput;
        }
        // The units get what is on disk.
        NoSaveDialog no_dialog;
        files::R6200Doc& document = session.Document();
        if (!document.DoSave(document.GetPathName(), true, no_dialog)) {
            context.Error("cannot save the system: " + document.last_save().error);
            return kExitUnitFailed;
        }
        const auto failures =
            RunOnAllUnits(context, system, text::kUploading, http::UploadAllUnits);
        if (!failures) {
            return kExitBadInput;
        }
        return Report(context, system, *failures, text::kUploadCompleted);
    }

  private:
    std::string name_;
};

class DownloadCommand : public Command {
  public:
    DownloadCommand()
        : Command("download", "Download every unit's configuration into a system and save it") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        if (HasDuplicateConnectAddress(system)) {
            context.Message(text::kIpAddressDuplicated);
            return kExitBadInput;
        }
        const int unit_count = system.GetUnitCount();
        std::vector<std::optional<std::string>> downloaded(static_cast<std::size_t>(unit_count));
        const auto failures = RunOnAllUnits(
            context, system, text::kDownloading,
            [&](const std::vector<http::TransferUnit*>& units,
                const http::TransferContext& transfer, std::string& list) {
                const http::DownloadCheck check =
                    http::CheckAllUnitsForDownload(units, transfer, list);
                http::DownloadCheckedUnits(
                    units.size(), [&units](std::size_t index) { return units[index]; }, check,
                    system.GetSystemName(), system.GetPassword(),
                    [&downloaded](std::size_t index, const std::string& file) {
                        // The reply comes with a terminating zero byte.
                        downloaded[index] = file.substr(0, file.find('\0'));
                    },
                    transfer);
            });
        if (!failures) {
            return kExitBadInput;
        }
        if (!ApplyDownloads(context, session, downloaded)) {
            return kExitUnitFailed;
        }
        return Report(context, system, *failures, text::kDownloadCompleted);
    }

  private:
    // Reads the system again from its system file and the units' files, the
    // downloaded ones in place of those on disk, so that everything the files
    // define system-wide (zones, groups) comes only from them; then saves it.
    // A unit that could not be reached keeps what was saved for it.
    static bool ApplyDownloads(Context& context, SystemSession& session,
                               const std::vector<std::optional<std::string>>& downloaded) {
        bool any = false;
        for (const auto& file : downloaded) {
            any = any || file.has_value();
        }
        if (!any) {
            return true;  // nothing came, nothing changes
        }
        files::R6200Doc& document = session.Document();
        const std::filesystem::path sys_path = document.GetPathName();
        const std::filesystem::path folder = sys_path.parent_path();
        std::string error;
        const std::optional<std::string> system_text = files::ReadWholeFile(sys_path, error);
        if (!system_text) {
            context.Error(error);
            return false;
        }
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < downloaded.size(); ++index) {
            if (downloaded[index]) {
                texts.push_back(*downloaded[index]);
            } else if (auto saved = files::ReadWholeFile(
                           folder / files::ExchangeFileName(static_cast<int>(index) + 1), error)) {
                texts.push_back(std::move(*saved));
            }
        }
        System& system = session.GetSystem();
        const int unit_count = system.GetUnitCount();
        system.Clear();
        system.Initialize();
        files::ReadSystemFile(system, *system_text);
        const int applied = files::ReadExchangeFiles(
            system, std::vector<std::string_view>(texts.begin(), texts.end()));
        // A reply that is no configuration file would cost its unit at the
        // save: keep the system on disk as it was instead.
        if (applied != static_cast<int>(texts.size()) || system.GetUnitCount() != unit_count) {
            context.Error("the downloaded files do not make up the system's " +
                          std::to_string(unit_count) + " unit(s); nothing was saved");
            return false;
        }
        NoSaveDialog no_dialog;
        if (!document.DoSave(sys_path, true, no_dialog)) {
            context.Error("cannot save the system: " + document.last_save().error);
            return false;
        }
        return true;
    }

    std::string name_;
};

class ClockCommand : public Command {
  public:
    ClockCommand()
        : Command("clock", "Set the clock of every unit of a system to this computer's time") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        const auto failures =
            RunOnAllUnits(context, system, text::kSettingClock, http::SetClockAllUnits);
        if (!failures) {
            return kExitBadInput;
        }
        // Success has no message of its own.
        return Report(context, system, *failures, nullptr);
    }

  private:
    std::string name_;
};

// The system name case-insensitively equal, as the password change compares.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Saves the opened system as NAME/NAME.sys; false with a message on failure.
bool SaveAs(Context& context, files::R6200Doc& document, const std::string& name) {
    NoSaveDialog no_dialog;
    const std::filesystem::path path = files::SystemFilePath(name, context.Options().workdir);
    if (!document.DoSave(path, true, no_dialog)) {
        context.Error("cannot save the system: " + document.last_save().error);
        return false;
    }
    return true;
}

// The old folder of a renamed system goes: its files, then the folder.
bool RemoveSystemFolder(Context& context, const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_directory()) {
            std::filesystem::remove(entry.path(), error);
        }
    }
    if (!std::filesystem::remove(folder, error) || error) {
        context.Error("error message: " + folder.string() + ": " +
                      (error ? error.message() : std::string("not removed")));
        return false;
    }
    return true;
}

class StationPasswordCommand : public Command {
  public:
    StationPasswordCommand()
        : Command("station-passwd", "Change the station maintenance password on every unit") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
        app.add_option("--old", old_, "Present station maintenance password")->required();
        app.add_option("--new", new_, "New station maintenance password (4 digits)")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        const std::string before = system.GetStationPassword();
        if (old_ != before) {
            context.Message(text::kInvalidPassword);
            return kExitBadInput;
        }
        if (system.SetStationPassword(new_) == 0) {
            char message[64];
            std::snprintf(message, sizeof message, text::kEnterDigits, 4);
            context.Message(message);
            return kExitBadInput;
        }
        if (SameNoCase(before, new_)) {
            // Nothing changed, nothing is sent.
            return Report(context, system, std::string(), nullptr);
        }
        const auto failures =
            RunOnAllUnits(context, system, text::kChangingPassword,
                          [this](const std::vector<http::TransferUnit*>& units,
                                 const http::TransferContext& transfer, std::string& list) {
                              http::ChangeStationPasswordAllUnits(units, new_, transfer, list);
                          });
        if (!failures) {
            return kExitBadInput;
        }
        const int status = Report(context, system, *failures, nullptr);
        if (!SaveAs(context, session.Document(), system.GetSystemName())) {
            return kExitUnitFailed;
        }
        return status;
    }

  private:
    std::string name_;
    std::string old_;
    std::string new_;
};

class SystemPasswordCommand : public Command {
  public:
    SystemPasswordCommand()
        : Command("passwd", "Change the system name and password on every unit") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
        app.add_option("--new-name", new_name_, "New system name (up to 15 characters)")
            ->required();
        app.add_option("--new-password", new_password_, "New system password (up to 15 characters)")
            ->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        const std::string old_name = system.GetSystemName();
        const std::string old_stored = system.GetPassword();
        // The password page's OK: the same rules, with the same messages, as
        // the save dialog's.
        const files::SaveDialogCheck check =
            files::CheckSaveDialog(system, new_name_, new_password_, new_password_);
        for (const files::UserMessage& message : check.messages) {
            context.Message(message.text);
        }
        if (!check.close_with_ok) {
            return kExitBadInput;
        }
        const std::string name = check.shown_system_name;
        const std::string stored = EncodePassword(name, new_password_);
        const bool renamed = !SameNoCase(name, old_name);
        // Saving under the new name must not overwrite another system.
        if (name != old_name &&
            std::filesystem::exists(files::SystemFilePath(name, context.Options().workdir))) {
            context.Error("system " + name + " already exists");
            return kExitBadInput;
        }
        if (!renamed && SameNoCase(stored, old_stored)) {
            return Report(context, system, std::string(), nullptr);
        }
        const auto failures = RunOnAllUnits(
            context, system, text::kChangingPassword,
            [&name, &stored](const std::vector<http::TransferUnit*>& units,
                             const http::TransferContext& transfer, std::string& list) {
                http::ChangeSystemPasswordAllUnits(units, name, stored, transfer, list);
            });
        if (!failures) {
            return kExitBadInput;
        }
        const int status = Report(context, system, *failures, nullptr);
        if (!SaveAs(context, session.Document(), name)) {
            return kExitUnitFailed;
        }
        if (name != old_name &&
            !RemoveSystemFolder(
                context,
                files::SystemFilePath(old_name, context.Options().workdir).parent_path())) {
            return kExitUnitFailed;
        }
        return status;
    }

  private:
    std::string name_;
    std::string new_name_;
    std::string new_password_;
};

}  // namespace

std::unique_ptr<Command> MakeUploadCommand() {
    return std::make_unique<UploadCommand>();
}
std::unique_ptr<Command> MakeClockCommand() {
    return std::make_unique<ClockCommand>();
}

std::unique_ptr<Command> MakeStationPasswordCommand() {
    return std::make_unique<StationPasswordCommand>();
}
std::unique_ptr<Command> MakeSystemPasswordCommand() {
    return std::make_unique<SystemPasswordCommand>();
}

std::unique_ptr<Command> MakeDownloadCommand() {
    return std::make_unique<DownloadCommand>();
}

}  // namespace vr6200::cli
