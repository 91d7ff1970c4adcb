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
#include "commands/maintenance.h"
#include "commands/transfer.h"
#include "files/system_file.h"
#include "http/credential_prompt.h"
#include "http/exchange_transfer.h"
#include "messages/messages.h"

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
    explicit TransferProgress(Context& context)
        : line_(context), waiting_thread_(std::this_thread::get_id()) {}

    void Start(const std::string& message, int unit_count) {
        std::lock_guard lock(mutex_);
        message_ = message;
        unit_count_ = unit_count;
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

    // Around a credential question, on the asking worker's thread.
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

    // The run's credential questions (set once, before the run).
    std::shared_ptr<http::CredentialHandOver> credentials;

  private:
    std::mutex mutex_;  // the line and its state; `done_` counts without it
    ProgressLine line_;
    int unit_count_ = 0;
    std::thread::id waiting_thread_;
    std::atomic<int> done_{0};
    std::string message_;
    bool running_ = false;
    int prompts_waiting_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_drawn_;
};

// Takes the progress line away while the question it wraps is shown.
class ProgressPausingPresenter : public http::CredentialPresenter {
  public:
    ProgressPausingPresenter(std::shared_ptr<http::CredentialPresenter> inner,
                             TransferProgress& progress)
        : inner_(std::move(inner)), progress_(progress) {}

    void Show(const http::CredentialQuestion& question, Answered answered) override {
        progress_.PausePrompt();
        inner_->Show(question, [this, answered](const http::CredentialReply& reply) {
            progress_.ResumePrompt();
            answered(reply);
        });
    }
    void SetWaiting(int waiting) override { inner_->SetWaiting(waiting); }

  private:
    std::shared_ptr<http::CredentialPresenter> inner_;
    TransferProgress& progress_;
};

// The run's progress line, told by the command layer.
class ProgressObserver : public commands::RunObserver {
  public:
    explicit ProgressObserver(TransferProgress& progress) : progress_(progress) {}

    // Each run of units answers its credential questions afresh.
    void RunStarted(messages::MessageId heading, int unit_count) override {
        if (progress_.credentials) {
            progress_.credentials->BeginRun(nullptr);
        }
        progress_.Start(messages::English({heading, {}}), unit_count);
    }
    void UnitStarted(int /*number*/, const std::string& /*name*/) override {}
    void UnitEnded(const commands::UnitResult& /*unit*/) override { progress_.UnitDone(); }
    void RunFinished() override {
        progress_.Stop();
        if (progress_.credentials) {
            progress_.credentials->EndRun();
        }
    }

  private:
    TransferProgress& progress_;
};

// The transfer options from the command line, with the progress line drawn
// on the waiting thread. Nothing (with a message) on bad HTTP options.
std::optional<http::TransferEnvironment> MakeEnvironment(Context& context,
                                                         TransferProgress& progress) {
    http::TransferEnvironment environment;
    if (!HttpSettings(context, environment.http)) {
        return std::nullopt;
    }
    std::shared_ptr<http::CredentialPresenter> terminal = TerminalCredentials(context);
    progress.credentials = std::make_shared<http::CredentialHandOver>(
        terminal ? std::make_shared<ProgressPausingPresenter>(terminal, progress) : nullptr);
    environment.http.prompt = progress.credentials;
    environment.pump = [&progress] { progress.Draw(); };
    return environment;
}

// The exit status a result gives: refused input is bad input; any unit that
// failed, for whatever reason, or a failed save fails the command.
int ExitCodeOf(const commands::RunResult& result) {
    switch (result.status) {
        case commands::RunStatus::kCompleted:
        case commands::RunStatus::kNothingToDo:
            return kExitOk;
        case commands::RunStatus::kRefused:
        case commands::RunStatus::kUnappliedFiles:
            return kExitBadInput;
        case commands::RunStatus::kUnitsFailed:
        case commands::RunStatus::kSnapshotIncomplete:
        case commands::RunStatus::kStopped:
        case commands::RunStatus::kSaveFailed:
        case commands::RunStatus::kCleanupFailed:
        case commands::RunStatus::kCancelled:
            break;
    }
    return kExitUnitFailed;
}

// Shows a result: its message (with the failure list), a refusal as the
// reason the command stopped, its further notes; with --json the outcome on
// stdout. Answers the exit status.
int Report(Context& context, System& system, const commands::RunResult& result) {
    const std::string text = commands::EnglishMessage(result);
    if (!result.snapshot.empty()) {
        context.Message(messages::English(
            {messages::MessageId::kSnapshotSaved, {result.snapshot, result.snapshot_folder}}));
    }
    switch (result.status) {
        case commands::RunStatus::kUnappliedFiles:
            context.Message(text + "\nUse --force to save all the same.");
            break;
        case commands::RunStatus::kSnapshotIncomplete:
            context.Message(text + "\n" +
                            messages::English({messages::MessageId::kSnapshotForceHint, {}}));
            break;
        case commands::RunStatus::kSaveFailed:
            if (!result.ran) {
                context.Error("cannot save the system: " + text);
                break;
            }
            [[fallthrough]];
        default:
            if (!text.empty()) {
                context.Message(text);
            }
    }
    for (const commands::Note& note : result.notes) {
        const std::string note_text = messages::English(note.text);
        if (note.severity != commands::Severity::kError) {
            context.Message(note_text);
        } else if (note.caption != messages::MessageId::kNone) {
            context.Error(messages::English({note.caption, {}}) + ": " + note_text);
        } else if (note.text.id != messages::MessageId::kDownloadIncomplete &&
                   result.status == commands::RunStatus::kSaveFailed) {
            context.Error("cannot save the system: " + note_text);
        } else {
            context.Error(note_text);
        }
    }
    if (context.Json() && result.ran) {
        Json json = Json::object();
        json["system"] = system.GetSystemName();
        json["units"] = system.GetUnitCount();
        Json failed = Json::array();
        for (const commands::UnitResult& unit : result.Failed()) {
            Json entry = Json::object();
            entry["slot"] = unit.number;
            entry["name"] = unit.name;
            entry["address"] = unit.address;
            entry["reason"] = messages::English(unit.message);
            entry["status"] = commands::StatusName(unit.status);
            failed.push_back(entry);
        }
        json["failed"] = failed;
        PrintJson(context.Out(), json);
    }
    return ExitCodeOf(result);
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
        TransferProgress progress(context);
        const auto environment = MakeEnvironment(context, progress);
        if (!environment) {
            return kExitBadInput;
        }
        // The units get what is on disk.
        NoSaveDialog no_dialog;
        ProgressObserver observer(progress);
        commands::RunControl control;
        control.observer = &observer;
        ApplyUploadSafety(context, safety_, control);
        const commands::RunResult result =
            commands::Upload(session.Document(), no_dialog, *environment, control);
        return Report(context, session.GetSystem(), result);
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
        TransferProgress progress(context);
        const auto environment = MakeEnvironment(context, progress);
        if (!environment) {
            return kExitBadInput;
        }
        NoSaveDialog no_dialog;
        ProgressObserver observer(progress);
        commands::RunControl control;
        control.observer = &observer;
        // Saved afterwards: the command line has no user to look first.
        const commands::RunResult result =
            commands::Download(session.Document(), no_dialog, *environment, true, control);
        return Report(context, session.GetSystem(), result);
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
        TransferProgress progress(context);
        const auto environment = MakeEnvironment(context, progress);
        if (!environment) {
            return kExitBadInput;
        }
        ProgressObserver observer(progress);
        commands::RunControl control;
        control.observer = &observer;
        // Success has no message of its own.
        const commands::RunResult result =
            commands::SetClocks(session.GetSystem(), *environment, control);
        return Report(context, session.GetSystem(), result);
    }
};

// After the password dialog's checks: the change on every unit, the save and
// the old folder's removal, all the core's.
int RunPasswordChange(Context& context, SystemSession& session,
                      const commands::PasswordValues& before, TransferProgress& progress,
                      const http::TransferEnvironment& environment) {
    ProgressObserver observer(progress);
    commands::RunControl control;
    control.observer = &observer;
    const commands::PasswordChangeResult result =
        commands::ChangePasswords(session.Document(), before, environment, control);
    return Report(context, session.GetSystem(), result);
}

// Shows a dialog check's messages; true when the dialog would close with OK.
bool Accepted(Context& context, const commands::DialogCheck& check) {
    for (const commands::Note& message : check.messages) {
        context.Message(messages::English(message.text));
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
        TransferProgress progress(context);
        const auto environment = MakeEnvironment(context, progress);
        if (!environment) {
            return kExitBadInput;
        }
        const commands::PasswordValues before = commands::CurrentPasswordValues(system);
        if (!Accepted(context, commands::CheckStationPasswordTab(system, old_, new_, new_))) {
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
        TransferProgress progress(context);
        const auto environment = MakeEnvironment(context, progress);
        if (!environment) {
            return kExitBadInput;
        }
        const commands::PasswordValues before = commands::CurrentPasswordValues(system);
        // The command line gives the password once; it counts as typed twice.
        if (!Accepted(context, commands::CheckSystemPasswordTab(system, new_name_, new_password_,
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
