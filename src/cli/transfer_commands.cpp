// The commands that work on every unit of a stored system over HTTP:
// upload, download, clock, passwd, station-passwd. The runs, their checks
// and the save that follows are the core's; these commands give them options,
// a terminal progress line and messages on stderr.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "cli/command.h"
#include "cli/http_setup.h"
#include "cli/output.h"
#include "cli/site_hooks.h"
#include "cli/system_session.h"
#include "files/system_file.h"
#include "http/exchange_transfer.h"
#include "http/transfer_commands.h"
#include "maintenance/maintenance.h"

namespace vr6200::cli {

namespace {

constexpr std::chrono::milliseconds kRedrawInterval{200};

// A save that never asks: the commands save only systems that have a path.
class NoSaveDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System& /*system*/) override { return std::nullopt; }
};

// "<message> N of M unit(s) done, T s" on a terminal while a run lasts. The
// workers only count; the line is drawn on the waiting thread. While a
// credential prompt waits on the terminal the line is taken away and not
// drawn.
class TransferProgress {
  public:
    TransferProgress(Context& context, int unit_count)
        : line_(context), unit_count_(unit_count), waiting_thread_(std::this_thread::get_id()) {}

    void Start(const std::string& message) {
        std::lock_guard lock(mutex_);
        message_ = message;
        start_ = std::chrono::steady_clock::now();
        last_drawn_ = start_ - kRedrawInterval;
        running_ = true;
    }
    void Stop() {
        std::lock_guard lock(mutex_);
        running_ = false;
        line_.Clear();
    }

    // Called from the workers (and from the waiting thread for downloads).
    void UnitDone() {
        done_.fetch_add(1);
        if (std::this_thread::get_id() == waiting_thread_) {
            Draw();
        }
    }

    // On the waiting thread only.
    void Draw() {
        std::lock_guard lock(mutex_);
        if (!running_ || prompts_waiting_ > 0) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - last_drawn_ < kRedrawInterval) {
            return;
        }
        last_drawn_ = now;
        line_.Show(
            message_ + " " + std::to_string(done_.load()) + " of " + std::to_string(unit_count_) +
            " unit(s) done, " +
            FormatSeconds(std::chrono::duration_cast<std::chrono::milliseconds>(now - start_)));
    }

    // Around a credential prompt, on the asking worker's thread.
    void PausePrompt() {
        std::lock_guard lock(mutex_);
        ++prompts_waiting_;
        line_.Clear();
    }
    void ResumePrompt() {
        std::lock_guard lock(mutex_);
        --prompts_waiting_;
        last_drawn_ = std::chrono::steady_clock::now() - kRedrawInterval;
    }

  private:
    std::mutex mutex_;  // the line and its state; `done_` counts without it
    ProgressLine line_;
    int unit_count_;
    std::thread::id waiting_thread_;
    std::atomic<int> done_{0};
    std::string message_;
    bool running_ = false;
    int prompts_waiting_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_drawn_;
};

// Takes the progress line away while the prompt it wraps asks.
class ProgressPausingPrompt : public http::CredentialPrompt {
  public:
    ProgressPausingPrompt(std::shared_ptr<http::CredentialPrompt> inner, TransferProgress& progress)
        : inner_(std::move(inner)), progress_(progress) {}

    Answer Ask(const std::string& server, int port, std::string& user,
               std::string& password) override {
        if (!inner_) {
            return Answer::Cancel;
        }
        progress_.PausePrompt();
        const Answer answer = inner_->Ask(server, port, user, password);
        progress_.ResumePrompt();
        return answer;
    }

  private:
    std::shared_ptr<http::CredentialPrompt> inner_;
    TransferProgress& progress_;
};

// The busy window is the progress line; message boxes are lines on stderr.
class CliMaintenanceUi : public maintenance::MaintenanceUi {
  public:
    CliMaintenanceUi(Context& context, TransferProgress& progress)
        : context_(context), progress_(progress) {}

    void ShowBusy(const std::string& text) override { progress_.Start(text); }
    void HideBusy() override { progress_.Stop(); }
    void ShowMessage(const maintenance::Message& message) override {
        progress_.Stop();
        if (message.icon == maintenance::Message::Icon::kStop) {
            context_.Error(message.caption + ": " + message.text);
            error_shown_ = true;
        } else {
            context_.Message(message.text);
        }
    }

    bool ErrorShown() const { return error_shown_; }

  private:
    Context& context_;
    TransferProgress& progress_;
    bool error_shown_ = false;
};

// The transfer options from the command line, with the progress count and
// the list of failed units. Nothing (with a message) on bad HTTP options.
std::optional<http::TransferEnvironment> MakeEnvironment(Context& context,
                                                         TransferProgress& progress,
                                                         http::UnitFailures& failed_units) {
    http::TransferEnvironment environment;
    if (!HttpSettings(context, environment.http)) {
        return std::nullopt;
    }
    environment.http.prompt =
        std::make_shared<ProgressPausingPrompt>(environment.http.prompt, progress);
    environment.pump = [&progress] { progress.Draw(); };
    environment.unit_done = [&progress] { progress.UnitDone(); };
    environment.failed_units = &failed_units;
    return environment;
}

// With --json, the outcome of a run on stdout; answers the exit status: any
// unit that failed, for whatever reason, fails the command.
int Report(Context& context, System& system, const std::string& failures,
           const http::UnitFailures& failed_units) {
    if (context.Json()) {
        Json result = Json::object();
        result["system"] = system.GetSystemName();
        result["units"] = system.GetUnitCount();
        Json failed = Json::array();
        for (const http::UnitFailure& unit : http::BySlot(failed_units)) {
            Json entry = Json::object();
            entry["slot"] = unit.slot;
            entry["name"] = unit.name;
            entry["address"] = unit.address;
            entry["reason"] = http::FailureReasonText(unit.reason);
            failed.push_back(entry);
        }
        result["failed"] = failed;
        PrintJson(context.Out(), result);
    }
    return failures.empty() && failed_units.empty() ? kExitOk : kExitUnitFailed;
}

// Shows why a command stopped after its checks: a duplicate connect address
// is bad input, a failed save is not.
int Refused(Context& context, const http::CommandCheck& check) {
    if (check.save_status == files::SaveStatus::kUnappliedFiles) {
        context.Message(check.message + "\nUse --force to save all the same.");
        return kExitBadInput;
    }
    if (check.message == http::kAddressDuplicated) {
        context.Message(check.message);
        return kExitBadInput;
    }
    if (!check.message.empty()) {
        context.Error("cannot save the system: " + check.message);
    }
    return kExitUnitFailed;
}

bool Save(Context& context, files::R6200Doc& document) {
    NoSaveDialog no_dialog;
    if (!document.DoSave(document.GetPathName(), true, no_dialog)) {
        context.Error("cannot save the system: " + document.last_save().error);
        return false;
    }
    return true;
}

// Every command names the system it works on.
class SystemCommand : public Command {
  public:
    using Command::Command;

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
    }

  protected:
    std::string name_;
};

class UploadCommand : public SystemCommand {
  public:
    UploadCommand()
        : SystemCommand("upload", "Save a system and upload its configuration to every unit") {}

    void Configure(CLI::App& app) override {
        SystemCommand::Configure(app);
        AddUploadSafetyOptions(app, safety_);
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        TransferProgress progress(context, http::TransferUnitCount(system));
        http::UnitFailures failed_units;
        const auto environment = MakeEnvironment(context, progress, failed_units);
        if (!environment) {
            return kExitBadInput;
        }
        // The units get what is on disk.
        NoSaveDialog no_dialog;
        const http::CommandCheck check = http::PrepareUpload(session.Document(), no_dialog);
        if (!check.proceed) {
            return Refused(context, check);
        }
        if (!safety_.no_snapshot &&
            !SnapshotBeforeUpload(context, system, session.Document().GetPathName(),
                                  *environment)) {
            return kExitUnitFailed;
        }
        std::string failures;
        progress.Start(http::kUploadingMessage);
        http::UploadAll(system, *environment, failures);
        progress.Stop();
        context.Message(http::TransferResultMessage(http::kUploadCompleted, failures));
        const bool verified =
            safety_.no_verify || VerifyAfterUpload(context, system, *environment, failed_units);
        const int status = Report(context, system, failures, failed_units);
        return verified ? status : kExitUnitFailed;
    }

  private:
    UploadSafety safety_;
};

class DownloadCommand : public SystemCommand {
  public:
    DownloadCommand()
        : SystemCommand("download",
                        "Download every unit's configuration into a system and save it") {}

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        const int configured = http::TransferUnitCount(system);
        TransferProgress progress(context, configured);
        http::UnitFailures failed_units;
        const auto environment = MakeEnvironment(context, progress, failed_units);
        if (!environment) {
            return kExitBadInput;
        }
        NoSaveDialog no_dialog;
        const http::CommandCheck check = http::PrepareDownload(session.Document(), no_dialog);
        if (!check.proceed) {
            return Refused(context, check);
        }
        const int unit_count = system.GetUnitCount();
        std::string failures;
        progress.Start(http::kDownloadingMessage);
        const int arrived = http::DownloadAll(system, *environment, failures);
        progress.Stop();
        // The files checked and read make up the same units; should they not,
        // the system on disk stays as it was.
        if (system.GetUnitCount() != unit_count) {
            context.Error("the downloaded files do not make up the system's " +
                          std::to_string(unit_count) + " unit(s); nothing was saved");
            return kExitUnitFailed;
        }
        // When no valid file came, the model is as it was: nothing to save.
        if (arrived > 0 && !Save(context, session.Document())) {
            return kExitUnitFailed;
        }
        context.Message(http::TransferResultMessage(http::kDownloadCompleted, failures));
        return Report(context, system, failures, failed_units);
    }
};

class ClockCommand : public SystemCommand {
  public:
    ClockCommand()
        : SystemCommand("clock",
                        "Set the clock of every unit of a system to this computer's time") {}

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        TransferProgress progress(context, http::TransferUnitCount(system));
        http::UnitFailures failed_units;
        const auto environment = MakeEnvironment(context, progress, failed_units);
        if (!environment) {
            return kExitBadInput;
        }
        CliMaintenanceUi ui(context, progress);
        // Success has no message of its own.
        const std::string failures = maintenance::RunClockSetting(system, *environment, ui);
        return Report(context, system, failures, failed_units);
    }
};

// After the password dialog's checks: the change on every unit, the save and
// the old folder's removal, all the core's.
int RunPasswordChange(Context& context, SystemSession& session,
                      const maintenance::PasswordValues& before, TransferProgress& progress,
                      const http::TransferEnvironment& environment) {
    CliMaintenanceUi ui(context, progress);
    const maintenance::PasswordChangeOutcome outcome =
        maintenance::RunPasswordChange(session.Document(), before, environment, ui);
    const int status =
        Report(context, session.GetSystem(), outcome.failures,
               environment.failed_units ? *environment.failed_units : http::UnitFailures{});
    const bool not_saved =
        outcome.sent != maintenance::PasswordChangeOutcome::Sent::kNothing && !outcome.saved;
    return not_saved || ui.ErrorShown() ? kExitUnitFailed : status;
}

// Shows a dialog check's messages; true when the dialog would close with OK.
bool Accepted(Context& context, const maintenance::DialogCheck& check) {
    for (const maintenance::Message& message : check.messages) {
        context.Message(message.text);
    }
    return check.close_with_ok;
}

class StationPasswordCommand : public SystemCommand {
  public:
    StationPasswordCommand()
        : SystemCommand("station-passwd", "Change the station maintenance password on every unit") {
    }

    void Configure(CLI::App& app) override {
        SystemCommand::Configure(app);
        app.add_option("--old", old_, "Present station maintenance password")->required();
        app.add_option("--new", new_, "New station maintenance password (4 digits)")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        TransferProgress progress(context, http::TransferUnitCount(system));
        http::UnitFailures failed_units;
        const auto environment = MakeEnvironment(context, progress, failed_units);
        if (!environment) {
            return kExitBadInput;
        }
        const maintenance::PasswordValues before = maintenance::CurrentPasswordValues(system);
        if (!Accepted(context, maintenance::CheckStationPasswordTab(system, old_, new_, new_))) {
            return kExitBadInput;
        }
        return RunPasswordChange(context, session, before, progress, *environment);
    }

  private:
    std::string old_;
    std::string new_;
};

class SystemPasswordCommand : public SystemCommand {
  public:
    SystemPasswordCommand()
        : SystemCommand("passwd", "Change the system name and password on every unit") {}

    void Configure(CLI::App& app) override {
        SystemCommand::Configure(app);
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
        TransferProgress progress(context, http::TransferUnitCount(system));
        http::UnitFailures failed_units;
        const auto environment = MakeEnvironment(context, progress, failed_units);
        if (!environment) {
            return kExitBadInput;
        }
        const maintenance::PasswordValues before = maintenance::CurrentPasswordValues(system);
        // The command line gives the password once; it counts as typed twice.
        if (!Accepted(context, maintenance::CheckSystemPasswordTab(system, new_name_, new_password_,
                                                                   new_password_))) {
            return kExitBadInput;
        }
        // Saving under the new name must not overwrite another system.
        const std::string name = system.GetSystemName();
        if (name != before.system_name &&
            std::filesystem::exists(files::SystemFilePath(name, context.Options().workdir))) {
            context.Error("system " + name + " already exists");
            return kExitBadInput;
        }
        return RunPasswordChange(context, session, before, progress, *environment);
    }

  private:
    std::string new_name_;
    std::string new_password_;
};

}  // namespace

std::unique_ptr<Command> MakeUploadCommand() {
    return std::make_unique<UploadCommand>();
}
std::unique_ptr<Command> MakeDownloadCommand() {
    return std::make_unique<DownloadCommand>();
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

}  // namespace vr6200::cli
