#include "app/desktop_commands.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "app/files_document.h"
#include "app/r6200_app.h"
#include "app/site_hooks.h"
#include "app/tool_views.h"
#include "app/transfer_progress.h"
#include "commands/maintenance.h"
#include "commands/transfer.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification2.h"
#include "dialogs/dlg_change_passwd.h"
#include "dialogs/dlg_msg.h"
#include "dialogs/dlg_run_progress.h"
#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "dialogs/message_text.h"
#include "model/system.h"

namespace vr6200::app {
namespace {

// Asked when the window is closed while units are being worked on.
constexpr char kCloseDuringRun[] =
    "Units are being updated. Close the program when the running units are done?";

// The credential questions of the runs: the hand-over and its dialogs.
struct RunCredentials {
    http::CredentialHandOver& hand_over;
    QtCredentialPresenter& presenter;
};

// The progress window of a run, with the main frame disabled while it lasts.
// Disabling the frame disables its child windows as well, so the window (and
// any message shown meanwhile) stands on its own.
class BusyWindow {
  public:
    BusyWindow(QWidget* frame, const QString& text, bool on_top, int unit_count, System& system,
               commands::StopRequest& stop, QPointer<DlgRunProgress>& shown,
               RunCredentials credentials)
        : frame_(frame), feed_(system, stop), credentials_(credentials) {
        message_ = std::make_unique<DlgRunProgress>(text, nullptr);
        QObject::connect(message_.get(), &DlgRunProgress::StopClicked, &feed_,
                         [this] { feed_.RequestStop(); });
        feed_.Attach(message_.get(), message_.get(), unit_count);
        message_->adjustSize();
        if (frame_) {
            QRect rect(QPoint(0, 0), message_->size());
            rect.moveCenter(frame_->geometry().center());
            message_->move(rect.topLeft());
        }
        if (on_top) {
            message_->setWindowFlag(Qt::WindowStaysOnTopHint);
        }
        message_->show();
        message_->repaint();
        shown = message_.get();
        // The units' questions for credentials come above this window.
        credentials_.presenter.SetAbove(message_.get());
        credentials_.hand_over.BeginRun([this](const std::string& server, int port) {
            return feed_.Describe(server, port).toStdString();
        });
        if (frame_) {
            frame_->setEnabled(false);
        }
    }
    ~BusyWindow() {
        credentials_.hand_over.EndRun();
        credentials_.presenter.SetAbove(nullptr);
        feed_.Flush();
        if (frame_) {
            frame_->setEnabled(true);
        }
        message_->Finish();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    TransferProgressFeed& Feed() { return feed_; }

  private:
    QPointer<QWidget> frame_;
    TransferProgressFeed feed_;
    RunCredentials credentials_;
    std::unique_ptr<DlgRunProgress> message_;
};

// Shows the progress window while the units are worked on, and marks that
// time as a run (the window may not close then; the user's edits are not
// what changes the system meanwhile).
class BusyObserver : public commands::RunObserver {
  public:
    struct Window {
        QWidget* frame;
        bool on_top;
        System& system;
        commands::StopRequest& stop;
        QPointer<DlgRunProgress>& shown;
        RunCredentials credentials;
    };

    BusyObserver(Window window, bool& running, R6200App& app,
                 std::function<void()> before_run = nullptr)
        : window_(window), running_(running), app_(app), before_run_(std::move(before_run)) {}

    void RunStarted(messages::MessageId heading, int unit_count) override {
        if (before_run_) {
            before_run_();
        }
        running_ = true;
        app_.SuspendChangeMarks(true);
        window_.stop.Reset();
        busy_ = std::make_unique<BusyWindow>(window_.frame, MessageText(heading), window_.on_top,
                                             unit_count, window_.system, window_.stop,
                                             window_.shown, window_.credentials);
    }
    // From the worker threads: the feed only queues.
    void UnitStarted(int number, const std::string& /*name*/) override {
        busy_->Feed().PostStarted(number);
    }
    void UnitEnded(const commands::UnitResult& unit) override {
        busy_->Feed().PostEnded(unit.number);
    }
    void RunFinished() override {
        busy_.reset();
        app_.SuspendChangeMarks(false);
        running_ = false;
    }

  private:
    Window window_;
    bool& running_;
    R6200App& app_;
    std::function<void()> before_run_;
    std::unique_ptr<BusyWindow> busy_;
};

}  // namespace

bool MakeTransferEnvironment(const AppOptions& options, http::TransferEnvironment& environment,
                             std::string& error) {
    environment.http.connect_to.clear();
    for (const std::string& text : options.connect_to) {
        const auto rule = http::ParseConnectToRule(text);
        if (!rule) {
            error = "bad --connect-to rule: " + text;
            return false;
        }
        environment.http.connect_to.push_back(*rule);
    }
    environment.http.loopback_only = options.loopback_only;
    return true;
}

DesktopCommands::DesktopCommands(R6200App& app, FilesSystemDocument& document,
                                 http::TransferEnvironment environment)
    : app_(app), document_(document), environment_(std::move(environment)) {
    presenter_ = std::make_shared<QtCredentialPresenter>();
    hand_over_ = std::make_shared<http::CredentialHandOver>(presenter_);
    environment_.http.prompt = hand_over_;
    environment_.pump = [] { QApplication::processEvents(QEventLoop::AllEvents); };
    document_.Document().update_all_views = [this] { RefreshViews(); };
    connect(&app_, &R6200App::SystemReplaced, this, &DesktopCommands::RefreshViews);
}

DesktopCommands::~DesktopCommands() {
    document_.Document().update_all_views = nullptr;
}

void DesktopCommands::Install() {
    app_.SetTransferCommands([this](QWidget* frame) { Upload(frame); },
                             [this](QWidget* frame) { Download(frame); });
    app_.SetMaintenanceCommands([this](QWidget* frame) { PasswordChange(frame); },
                                [this](QWidget* frame) { ClockSetting(frame); });
    app_.SetRunGuard([this] { return AllowClose(); });
}

bool DesktopCommands::AllowClose() {
    if (!running_) {
        return true;
    }
    // The run cannot be cut short without losing what it is doing: the
    // window stays, and the program ends once the run is over.
    if (!close_after_run_ && ShowMessage(nullptr, tr(kCloseDuringRun), MsgIcon::Question,
                                         MsgButtons::YesNo) == MsgAnswer::Yes) {
        close_after_run_ = true;
    }
    return false;
}

void DesktopCommands::FinishRun() {
    if (!close_after_run_) {
        return;
    }
    close_after_run_ = false;
    // From the event loop, once the command has returned.
    QTimer::singleShot(0, this, [this] { app_.CloseProgram(); });
}

void DesktopCommands::FollowDocument() {
    app_.ScanSystems();
    app_.SetCurrentSystemName(document_.Title());
    RefreshViews();
}

void DesktopCommands::RefreshViews() {
    app_.RefreshTitle();
    if (app_.StartView()) {
        app_.StartView()->RefreshMaintenanceButtons();
    }
    if (app_.ConfigurationView()) {
        app_.ConfigurationView()->RefreshCommands();
    }
}

commands::RunControl DesktopCommands::Control(QWidget* frame, commands::RunObserver& observer) {
    commands::RunControl control;
    control.observer = &observer;
    control.stop = &stop_;
    // Only on the user's word, and then the files are moved aside.
    control.confirm_forced_save = [this, frame] { return document_.ConfirmForcedSave(frame); };
    return control;
}

void DesktopCommands::Upload(QWidget* frame) {
    presenter_->SetDialogParent(frame);
    if (ShowMessage(frame, MessageText(messages::MessageId::kUploadQuestion), MsgIcon::Question,
                    MsgButtons::YesNo,
                    MessageText(messages::MessageId::kUploadTitle)) != MsgAnswer::Yes ||
        !ConfirmUploadCheck(frame, document_.GetSystem())) {
        return;
    }
    QtSaveDialog save_dialog(frame);
    BusyObserver busy(
        BusyObserver::Window{
            frame, true, document_.GetSystem(), stop_, progress_, {*hand_over_, *presenter_}},
        running_, app_, [this] { FollowDocument(); });
    commands::RunControl control = Control(frame, busy);
    // What the units hold is kept first; what they took is read back.
    // The configuration menu's switch, read when the upload starts.
    const ConfigView* view = app_.ConfigurationView();
    const bool switched_on = !view || view->UploadSafetyAction()->isChecked();
    control.snapshot = snapshot_ && switched_on;
    control.verify = verify_ && switched_on;
    control.confirm_incomplete_snapshot = [frame](const site::SnapshotResult& snapshot) {
        return ConfirmSnapshot(frame, snapshot);
    };
    control.confirm_units_changed = [frame](const std::vector<std::string>& lines) {
        return ConfirmUnitsChanged(frame, lines);
    };
    const commands::RunResult result =
        commands::Upload(document_.Document(), save_dialog, environment_, control);
    last_result_ = result;
    if (result.status == commands::RunStatus::kSnapshotIncomplete) {
        FinishRun();  // the user chose not to upload past the units listed
        return;
    }
    if (!result.ran) {
        FollowDocument();
    }
    last_result_ = result;
    ShowResult(frame, result);
    FinishRun();
}

void DesktopCommands::Download(QWidget* frame) {
    presenter_->SetDialogParent(frame);
    if (ShowMessage(frame, MessageText(messages::MessageId::kDownloadQuestion), MsgIcon::Question,
                    MsgButtons::YesNo,
                    MessageText(messages::MessageId::kDownloadTitle)) != MsgAnswer::Yes) {
        return;
    }
    QtSaveDialog save_dialog(frame);
    BusyObserver busy(
        BusyObserver::Window{
            frame, true, document_.GetSystem(), stop_, progress_, {*hand_over_, *presenter_}},
        running_, app_, [this] {
            FollowDocument();
            emit SystemDetaching();
        });
    // What comes from the units is not saved: the user looks at it first.
    const commands::DownloadResult result = commands::Download(
        document_.Document(), save_dialog, environment_, false, Control(frame, busy));
    last_result_ = result;
    if (!result.ran) {
        FollowDocument();
        ShowResult(frame, result);
        FinishRun();
        return;
    }
    // What came from the units is not on disk yet; when nothing valid came,
    // the system is as it was.
    if (result.files_read > 0) {
        document_.Document().SetModifiedFlag(true);
    }
    // The download announced the system's new content to its observers itself.
    emit SystemReattached();
    RefreshViews();
    last_result_ = result;
    ShowResult(frame, result);
    FinishRun();
}

void DesktopCommands::PasswordChange(QWidget* frame) {
    presenter_->SetDialogParent(frame);
    System& system = document_.GetSystem();
    const commands::PasswordValues before = commands::CurrentPasswordValues(system);
    DlgChangePasswd dialog(system, frame);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    BusyObserver busy(
        BusyObserver::Window{
            frame, false, document_.GetSystem(), stop_, progress_, {*hand_over_, *presenter_}},
        running_, app_);
    const commands::PasswordChangeResult result =
        commands::ChangePasswords(document_.Document(), before, environment_, Control(frame, busy));
    last_result_ = result;
    ShowResult(frame, result);
    if (result.saved) {
        FollowDocument();
    }
    FinishRun();
}

void DesktopCommands::ClockSetting(QWidget* frame) {
    presenter_->SetDialogParent(frame);
    DlgTime dialog(frame);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    BusyObserver busy(
        BusyObserver::Window{
            frame, false, document_.GetSystem(), stop_, progress_, {*hand_over_, *presenter_}},
        running_, app_);
    const commands::RunResult result =
        commands::SetClocks(document_.GetSystem(), environment_, Control(frame, busy));
    last_result_ = result;
    ShowResult(frame, result);
    FinishRun();
}

}  // namespace vr6200::app
