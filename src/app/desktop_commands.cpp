#include "app/desktop_commands.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "app/files_document.h"
#include "app/r6200_app.h"
#include "app/transfer_progress.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification2.h"
#include "dialogs/dlg_change_passwd.h"
#include "dialogs/dlg_msg.h"
#include "dialogs/dlg_run_progress.h"
#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "http/transfer_commands.h"
#include "maintenance/maintenance.h"
#include "model/system.h"

namespace vr6200::app {
namespace {

// Asked when the window is closed while units are being worked on.
constexpr char kCloseDuringRun[] =
    "Units are being updated. Close the program when the running units are done?";

// The progress window of a run, with the main frame disabled while it lasts.
// Disabling the frame disables its child windows as well, so the window (and
// any message shown meanwhile) stands on its own.
class BusyWindow {
  public:
    BusyWindow(QWidget* frame, const QString& text, bool on_top,
               http::TransferEnvironment& environment, System& system,
               QPointer<DlgRunProgress>& shown, QtCredentialPrompt& prompt)
        : frame_(frame), feed_(environment, system), prompt_(prompt) {
        message_ = std::make_unique<DlgRunProgress>(text, nullptr);
        QObject::connect(message_.get(), &DlgRunProgress::StopClicked, &feed_,
                         [this] { feed_.RequestStop(); });
        feed_.Attach(message_.get(), message_.get());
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
        prompt_.BeginRun(
            [this](const std::string& server, int port) { return feed_.Describe(server, port); },
            message_.get());
        if (frame_) {
            frame_->setEnabled(false);
        }
    }
    ~BusyWindow() {
        prompt_.EndRun();
        feed_.Flush();
        if (frame_) {
            frame_->setEnabled(true);
        }
        message_->Finish();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

  private:
    QPointer<QWidget> frame_;
    TransferProgressFeed feed_;
    QtCredentialPrompt& prompt_;
    std::unique_ptr<DlgRunProgress> message_;
};

MsgIcon IconOf(maintenance::Message::Icon icon) {
    switch (icon) {
        case maintenance::Message::Icon::kInformation:
            return MsgIcon::Information;
        case maintenance::Message::Icon::kStop:
            return MsgIcon::Error;
        case maintenance::Message::Icon::kWarning:
            break;
    }
    return MsgIcon::Warning;
}

// The failure list under its translated header line.
QString FailureText(const std::string& failures) {
    return QObject::tr(http::kConnectionFailureHeader) + "\n" + FromLatin1(failures);
}

// Collects the failed units of the runs made while it lives.
class FailedUnits {
  public:
    explicit FailedUnits(http::TransferEnvironment& environment)
        : environment_(environment), saved_(environment.failed_units) {
        environment_.failed_units = &failed_;
    }
    ~FailedUnits() { environment_.failed_units = saved_; }
    FailedUnits(const FailedUnits&) = delete;
    FailedUnits& operator=(const FailedUnits&) = delete;

    // The failure list: `text` above the table of the failed units.
    MessageRequest Report(const QString& text) const {
        MessageRequest request{text, kAppCaption, MsgIcon::Warning, MsgButtons::Ok};
        for (const http::UnitFailure& failure : http::BySlot(failed_)) {
            request.failures.push_back({failure.slot, FromLatin1(failure.name),
                                        FromLatin1(failure.address),
                                        FromLatin1(http::FailureReasonText(failure.reason))});
        }
        return request;
    }

  private:
    http::TransferEnvironment& environment_;
    http::UnitFailures* saved_;
    http::UnitFailures failed_;
};

class GuiMaintenanceUi : public maintenance::MaintenanceUi {
  public:
    GuiMaintenanceUi(QWidget* frame, http::TransferEnvironment& environment, System& system,
                     QPointer<DlgRunProgress>& shown, QtCredentialPrompt& prompt)
        : frame_(frame),
          environment_(environment),
          system_(system),
          shown_(shown),
          prompt_(prompt),
          failed_(environment) {}

    void ShowBusy(const std::string& text) override {
        busy_.reset();
        busy_ = std::make_unique<BusyWindow>(frame_, QObject::tr(text.c_str()), false, environment_,
                                             system_, shown_, prompt_);
    }
    void HideBusy() override { busy_.reset(); }
    void ShowMessage(const maintenance::Message& message) override {
        const std::string header = http::kConnectionFailureHeader;
        const bool failure_list = message.text.compare(0, header.size(), header) == 0;
        MessageRequest request{failure_list ? FailureText(message.text.substr(header.size() + 1))
                                            : QObject::tr(message.text.c_str()),
                               FromLatin1(message.caption), IconOf(message.icon), MsgButtons::Ok};
        if (failure_list) {
            request.failures = failed_.Report(request.text).failures;
        }
        Messages().Show(busy_ ? nullptr : frame_, request);
    }

  private:
    QWidget* frame_;
    http::TransferEnvironment& environment_;
    System& system_;
    QPointer<DlgRunProgress>& shown_;
    QtCredentialPrompt& prompt_;
    FailedUnits failed_;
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
    prompt_ = std::make_shared<QtCredentialPrompt>();
    environment_.http.prompt = prompt_;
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

DesktopCommands::RunScope::RunScope(DesktopCommands& commands) : commands_(commands) {
    commands_.running_ = true;
    commands_.app_.SuspendChangeMarks(true);
}

DesktopCommands::RunScope::~RunScope() {
    commands_.app_.SuspendChangeMarks(false);
    commands_.running_ = false;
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

void DesktopCommands::Upload(QWidget* frame) {
    prompt_->SetDialogParent(frame);
    const QString title = tr(http::kUploadTitle);
    if (ShowMessage(frame, tr(http::kUploadQuestion), MsgIcon::Question, MsgButtons::YesNo,
                    title) != MsgAnswer::Yes) {
        return;
    }
    QtSaveDialog save_dialog(frame);
    http::CommandCheck check = http::PrepareUpload(document_.Document(), save_dialog);
    if (check.save_status == files::SaveStatus::kUnappliedFiles) {
        // Only on the user's word, and then the files are moved aside.
        if (document_.ConfirmForcedSave(frame)) {
            check = http::PrepareUpload(document_.Document(), save_dialog);
            document_.Document().SetForceSave(false);
        } else {
            check.message.clear();
        }
    }
    FollowDocument();
    if (!check.proceed) {
        if (!check.message.empty()) {
            ShowMessage(frame, tr(check.message.c_str()), MsgIcon::Warning, MsgButtons::Ok, title);
        }
        return;
    }
    std::string failures;
    FailedUnits failed(environment_);
    {
        RunScope run(*this);
        BusyWindow busy(frame, tr(http::kUploadingMessage), true, environment_,
                        document_.GetSystem(), progress_, *prompt_);
        http::UploadAll(document_.GetSystem(), environment_, failures);
    }
    if (failures.empty()) {
        ShowMessage(frame, tr(http::kUploadCompleted));
    } else {
        Messages().Show(frame, failed.Report(FailureText(failures)));
    }
    FinishRun();
}

void DesktopCommands::Download(QWidget* frame) {
    prompt_->SetDialogParent(frame);
    const QString title = tr(http::kDownloadTitle);
    if (ShowMessage(frame, tr(http::kDownloadQuestion), MsgIcon::Question, MsgButtons::YesNo,
                    title) != MsgAnswer::Yes) {
        return;
    }
    QtSaveDialog save_dialog(frame);
    http::CommandCheck check = http::PrepareDownload(document_.Document(), save_dialog);
    if (check.save_status == files::SaveStatus::kUnappliedFiles) {
        // Only on the user's word, and then the files are moved aside.
        if (document_.ConfirmForcedSave(frame)) {
            check = http::PrepareDownload(document_.Document(), save_dialog);
            document_.Document().SetForceSave(false);
        } else {
            check.message.clear();
        }
    }
    FollowDocument();
    if (!check.proceed) {
        if (!check.message.empty()) {
            ShowMessage(frame, tr(check.message.c_str()), MsgIcon::Warning, MsgButtons::Ok, title);
        }
        return;
    }
    std::string failures;
    FailedUnits failed(environment_);
    int arrived = 0;
    emit SystemDetaching();
    {
        RunScope run(*this);
        BusyWindow busy(frame, tr(http::kDownloadingMessage), true, environment_,
                        document_.GetSystem(), progress_, *prompt_);
        arrived = http::DownloadAll(document_.GetSystem(), environment_, failures);
    }
    // What came from the units is not on disk yet; when nothing valid came,
    // the system is as it was.
    if (arrived > 0) {
        document_.Document().SetModifiedFlag(true);
    }
    // The download announced the system's new content to its observers itself.
    emit SystemReattached();
    RefreshViews();
    if (failures.empty()) {
        ShowMessage(frame, tr(http::kDownloadCompleted));
    } else {
        Messages().Show(frame, failed.Report(FailureText(failures)));
    }
    FinishRun();
}

void DesktopCommands::PasswordChange(QWidget* frame) {
    prompt_->SetDialogParent(frame);
    System& system = document_.GetSystem();
    const maintenance::PasswordValues before = maintenance::CurrentPasswordValues(system);
    DlgChangePasswd dialog(system, frame);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    GuiMaintenanceUi ui(frame, environment_, document_.GetSystem(), progress_, *prompt_);
    maintenance::PasswordChangeOutcome outcome;
    {
        RunScope run(*this);
        outcome = maintenance::RunPasswordChange(document_.Document(), before, environment_, ui);
    }
    if (outcome.saved) {
        FollowDocument();
    }
    FinishRun();
}

void DesktopCommands::ClockSetting(QWidget* frame) {
    prompt_->SetDialogParent(frame);
    DlgTime dialog(frame);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    GuiMaintenanceUi ui(frame, environment_, document_.GetSystem(), progress_, *prompt_);
    {
        RunScope run(*this);
        maintenance::RunClockSetting(document_.GetSystem(), environment_, ui);
    }
    FinishRun();
}

}  // namespace vr6200::app
