#include "app/desktop_commands.h"

#include <QApplication>
#include <QPointer>

#include "app/files_document.h"
#include "app/r6200_app.h"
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
                    title) != MsgAnswer::Yes) {
        return;
    }
    QtSaveDialog save_dialog(frame);
    const http::CommandCheck check = http::PrepareUpload(document_.Document(), save_dialog);
    FollowDocument();
    if (!check.proceed) {
        if (!check.message.empty()) {
            ShowMessage(frame, tr(check.message.c_str()), MsgIcon::Warning, MsgButtons::Ok, title);
        }
        return;
    }
    std::string failures;
    {
        BusyWindow busy(frame, tr(http::kUploadingMessage), true);
        http::UploadAll(document_.GetSystem(), environment_, failures);
    }
    if (failures.empty()) {
        ShowMessage(frame, tr(http::kUploadCompleted));
    } else {
        ShowMessage(frame, FailureText(failures), MsgIcon::Warning);
    }
}

void DesktopCommands::Download(QWidget* frame) {
    prompt_->SetDialogParent(frame);
    const QString title = tr(http::kDownloadTitle);
    if (ShowMessage(frame, tr(http::kDownloadQuestion), MsgIcon::Question, MsgButtons::YesNo,
                    title) != MsgAnswer::Yes) {
        return;
    }
    QtSaveDialog save_dialog(frame);
    const http::CommandCheck check = http::PrepareDownload(document_.Document(), save_dialog);
    FollowDocument();
    if (!check.proceed) {
        if (!check.message.empty()) {
            ShowMessage(frame, tr(check.message.c_str()), MsgIcon::Warning, MsgButtons::Ok, title);
        }
        return;
    }
    std::string failures;
    emit SystemDetaching();
    {
        BusyWindow busy(frame, tr(http::kDownloadingMessage), true);
        http::DownloadAll(document_.GetSystem(), environment_, failures);
    }
    // What came from the units is not on disk yet. The download announced the
    // system's new content to its observers itself.
    document_.Document().SetModifiedFlag(true);
    emit SystemReattached();
    RefreshViews();
    if (failures.empty()) {
        ShowMessage(frame, tr(http::kDownloadCompleted));
    } else {
        ShowMessage(frame, FailureText(failures), MsgIcon::Warning);
    }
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
    const maintenance::PasswordChangeOutcome outcome =
        maintenance::RunPasswordChange(document_.Document(), before, environment_, ui);
    if (outcome.saved) {
        FollowDocument();
    }
}

void DesktopCommands::ClockSetting(QWidget* frame) {
    prompt_->SetDialogParent(frame);
    DlgTime dialog(frame);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    GuiMaintenanceUi ui(frame);
    maintenance::RunClockSetting(document_.GetSystem(), environment_, ui);
}

}  // namespace vr6200::app
