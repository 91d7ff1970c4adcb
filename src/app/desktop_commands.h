// The commands of the desktop program that talk to the units: the
// configuration view's Upload and Download, and the start view's Password
// Change and Clock Setting. Each asks first, runs on every unit at once while
// the main frame is disabled under a message window, and reports the units
// that could not be reached.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "commands/transfer.h"
#include "dialogs/dlg_run_progress.h"
#include "http/credential_prompt.h"
#include "http/exchange_transfer.h"

class QWidget;

namespace vr6200::app {

class FilesSystemDocument;
class QtCredentialPresenter;
class R6200App;

// The HTTP side of the command line: --connect-to rules and --loopback-only.
// False with `error` set when a rule cannot be read.
bool MakeTransferEnvironment(const AppOptions& options, http::TransferEnvironment& environment,
                             std::string& error);

class DesktopCommands : public QObject {
    Q_OBJECT
  public:
    // The prompt for refused credentials (DlgCertification2) and the pump,
    // which processes the program's events, are added to `environment`.
    DesktopCommands(R6200App& app, FilesSystemDocument& document,
                    http::TransferEnvironment environment);
    ~DesktopCommands() override;

    // Hands the four commands to the application's views.
    void Install();

    void Upload(QWidget* frame);
    void Download(QWidget* frame);
    void PasswordChange(QWidget* frame);
    void ClockSetting(QWidget* frame);

    // What the runs use; tests shorten time-outs or watch the pump here.
    http::TransferEnvironment& Environment() { return environment_; }
    // The questions for credentials that units refuse, and their dialogs.
    http::CredentialHandOver& Credentials() { return *hand_over_; }
    QtCredentialPresenter& Prompt() { return *presenter_; }
    // What the last command that worked on the units gave.
    const commands::RunResult& LastResult() const { return last_result_; }
    // Whether an upload keeps what the units hold first (a snapshot) and
    // reads what they took back afterwards; both on unless switched off.
    void SetUploadSafety(bool snapshot, bool verify) {
        snapshot_ = snapshot;
        verify_ = verify;
    }
    // The progress window of the run under way (null between runs).
    DlgRunProgress* Progress() const { return progress_; }

  signals:
    // Around a download, which rewrites the model: pages let go of the
    // system's objects before and take them up again after.
    void SystemDetaching();
    void SystemReattached();

  private:
    // After a save that may have named the system: the known systems and the
    // current name follow the document.
    void FollowDocument();
    void RefreshViews();

    // Whether the main window may close now. During a run it may not: the
    // user is asked whether the program should end once the run is over.
    bool AllowClose();
    // After a command: ends the program when that was asked for meanwhile.
    void FinishRun();

    // The observer, and the forced save asked of the user, for one command.
    commands::RunControl Control(QWidget* frame, commands::RunObserver& observer);

    R6200App& app_;
    FilesSystemDocument& document_;
    http::TransferEnvironment environment_;
    std::shared_ptr<QtCredentialPresenter> presenter_;
    std::shared_ptr<http::CredentialHandOver> hand_over_;
    commands::RunResult last_result_;
    QPointer<DlgRunProgress> progress_;
    bool snapshot_ = true;
    bool verify_ = true;
    // Set by a run's progress window; read by the transfer workers.
    commands::StopRequest stop_;
    bool running_ = false;
    bool close_after_run_ = false;
};

}  // namespace vr6200::app
