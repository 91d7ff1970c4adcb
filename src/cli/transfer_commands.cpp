// The commands that work on every unit of a stored system over HTTP:
// upload, clock, station-passwd, passwd.
#include <CLI/CLI.hpp>
#include <chrono>
#include <functional>

#include "cli/command.h"
#include "cli/http_setup.h"
#include "cli/output.h"
#include "cli/system_session.h"
#include "cli/transfer_units.h"
#include "files/system_file.h"
#include "http/transfer_run.h"
#include "model/password.h"

namespace vr6200::cli {

namespace {

namespace text {
constexpr const char* kIpAddressDuplicated = "IP address duplicated.";
constexpr const char* kUploading = "Uploading settings file.";
constexpr const char* kUploadCompleted = "Uploading settings file completed.";
constexpr const char* kSettingClock = "Setting clock ...";
constexpr const char* kChangingPassword = "Changing password ...";
constexpr const char* kConnectionFailure = "Connection failure to the following units.";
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
        if (!CheckConnectToRules(context)) {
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

}  // namespace

std::unique_ptr<Command> MakeUploadCommand() {
    return std::make_unique<UploadCommand>();
}
std::unique_ptr<Command> MakeClockCommand() {
    return std::make_unique<ClockCommand>();
}

}  // namespace vr6200::cli
