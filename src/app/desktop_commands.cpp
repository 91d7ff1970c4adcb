#include "app/desktop_commands.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "app/files_document.h"
#include "app/r6200_app.h"
#include "app/site_hooks.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification2.h"
#include "dialogs/dlg_change_passwd.h"
#include "dialogs/dlg_msg.h"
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

// The message window of a run, with the main frame disabled while it lasts.
// Disabling the frame disables its child windows as well, so the message
// window (and any message shown meanwhile) stands on its own.
class BusyWindow {
  public:
    BusyWindow(QWidget* frame, const QString& text, bool on_top) : frame_(frame) {
        message_ = std::make_unique<DlgMsg>(text, nullptr);
        if (frame_) {
            QRect rect(QPoint(0, 0), message_->size());
            rect.moveCenter(frame_->geometry().center());
            message_->move(rect.topLeft());
        }
        if (on_top) {
            message_->setWindowFlag(Qt::WindowStaysOnTopHint);
            message_->show();
            message_->repaint();
        }
        if (frame_) {
            frame_->setEnabled(false);
        }
    }
    ~BusyWindow() {
        if (frame_) {
            frame_->setEnabled(true);
        }
        message_->hide();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

  private:
    QPointer<QWidget> frame_;
    std::unique_ptr<DlgMsg> message_;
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

class GuiMaintenanceUi : public maintenance::MaintenanceUi {
  public:
    explicit GuiMaintenanceUi(QWidget* frame) : frame_(frame) {}

    void ShowBusy(const std::string& text) override {
        busy_ = std::make_unique<BusyWindow>(frame_, QObject::tr(text.c_str()), false);
    }
    void HideBusy() override { busy_.reset(); }
    void ShowMessage(const maintenance::Message& message) override {
        const std::string header = http::kConnectionFailureHeader;
        const QString text = message.text.compare(0, header.size(), header) == 0
                                 ? FailureText(message.text.substr(header.size() + 1))
                                 : QObject::tr(message.text.c_str());
        app::ShowMessage(busy_ ? nullptr : frame_, text, IconOf(message.icon), MsgButtons::Ok,
                         FromLatin1(message.caption));
    }

  private:
    QWidget* frame_;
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
}

DesktopCommands::RunScope::~RunScope() {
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
                    title) != MsgAnswer::Yes ||
        !ConfirmUploadCheck(frame, document_.GetSystem())) {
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
    site::SnapshotResult snapshot;
    {
        RunScope run(*this);
        BusyWindow busy(frame, tr(site::kSnapshotTaking), true);
        snapshot = site::TakeSnapshot(document_.GetSystem(), document_.Document().GetPathName(),
                                      environment_);
    }
    if (!ConfirmSnapshot(frame, snapshot)) {
        FinishRun();
        return;
    }
    std::string failures;
    QString verify;
    {
        RunScope run(*this);
        BusyWindow busy(frame, tr(http::kUploadingMessage), true);
        http::UploadAll(document_.GetSystem(), environment_, failures);
        verify = VerifyText(document_.GetSystem(), environment_, failures);
    }
    if (failures.empty() && verify.isEmpty()) {
        ShowMessage(frame, tr(http::kUploadCompleted));
    } else {
        ShowMessage(frame,
                    failures.empty()
                        ? verify
                        : FailureText(failures) + (verify.isEmpty() ? "" : "\n\n") + verify,
                    MsgIcon::Warning);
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
    int arrived = 0;
    emit SystemDetaching();
    {
        RunScope run(*this);
        BusyWindow busy(frame, tr(http::kDownloadingMessage), true);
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
        ShowMessage(frame, FailureText(failures), MsgIcon::Warning);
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
    GuiMaintenanceUi ui(frame);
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
    GuiMaintenanceUi ui(frame);
    {
        RunScope run(*this);
        maintenance::RunClockSetting(document_.GetSystem(), environment_, ui);
    }
    FinishRun();
}

}  // namespace vr6200::app
