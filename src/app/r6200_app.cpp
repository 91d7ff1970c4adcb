/*
 * Drives start-up and shutdown. InitInstance enters the working folder, reads the startup file,
 * scans the systems, asks for a system and its password, and opens or creates that system. Only
 * then does CreateFrame build the frame, its three views and the configuration pages. From then
 * on, a global notification hook marks the document modified on user changes. After New or Open,
 * SystemReplaced makes every page reattach to the document's shown system and refreshes the title.
 * ExitInstance writes the current system name back to the startup file.
 */
#include "app/r6200_app.h"

#include <QThread>
#include <filesystem>
#include <system_error>

#include "app/print_commands.h"
#include "app/qt_reactor.h"
#include "dialogs/about_dlg.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_certification.h"
#include "dialogs/dlg_msg.h"
#include "dialogs/message_box.h"
#include "model/hints.h"
#include "model/observable.h"
#include "model/system.h"
#include "pages/ex_config_page.h"
#include "pages/group_page.h"
#include "pages/import_dialog.h"
#include "pages/ip_station_page.h"
#include "pages/mi_config_page.h"
#include "pages/paging_page.h"
#include "pages/station_config_page.h"
#include "pages/system_config_page.h"

namespace vr6200::app {

namespace {

// The shell whose document the model's changes mark (one at a time).
R6200App* marking_app = nullptr;
// File-scope pointers because the notification hook is a plain function; CreateFrame sets them and
// the destructor of that same shell clears them.
SystemDocument* marked_document = nullptr;

// Every change the user makes to the model goes through a notification on
// the user-interface thread; the announcements of a whole system (opened,
// read back, let go of) are no change of the user's, nor is the workers'
// bookkeeping during a run.
void MarkDocumentChanged(Observable* source, Hint hint) {
    // Ignored: notifications before the frame exists, from other threads, during suspended runs,
    // with the detaching hint, and with a hint equal to its source.
    if (!marking_app || !marked_document || QThread::currentThread() != marking_app->thread() ||
        marking_app->ChangeMarksSuspended() || hint == kHintDetaching || hint == source) {
        return;
    }
    const bool was_modified = marked_document->IsModified();
    marked_document->MarkModified();
    // The title is refreshed only on the change from unmodified to modified, since later edits do
    // not change the "*".
    if (!was_modified) {
        marking_app->RefreshTitle();
    }
}

}  // namespace

R6200App::R6200App(AppOptions options, SystemDocument& document)
    : options_(std::move(options)), document_(document) {}

R6200App::~R6200App() {
    // Only the instance that installed the hook removes it, so another shell's hook is left in
    // place.
    if (marking_app == this) {
        Observable::SetNotificationHook(nullptr);
        marking_app = nullptr;
        marked_document = nullptr;
    }
}

void R6200App::RefreshTitle() {
    if (!frame_) {
        return;
    }
    const std::string title = document_.Title();
    // A system without a title is shown as "New System"; a modified one gets "*", e.g. "Plant*".
    QString name = title.empty() ? tr("New System") : QString::fromLatin1(title.c_str());
    if (document_.IsModified()) {
        name += QLatin1Char('*');
    }
    frame_->SetDocumentName(name);
    const System* system = document_.ShownSystem();
    std::error_code error;
    // If the current folder cannot be read, the error is swallowed and the status shows an empty
    // folder.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    frame_->SetStatus(system ? system->GetUnitCount() : 0, QString::fromStdString(folder.string()));
}

void R6200App::SetMaintenanceCommands(std::function<void(QWidget*)> password_change,
                                      std::function<void(QWidget*)> clock_setting) {
    password_change_ = std::move(password_change);
    clock_setting_ = std::move(clock_setting);
}

void R6200App::SetTransferCommands(std::function<void(QWidget*)> upload,
                                   std::function<void(QWidget*)> download) {
    upload_ = std::move(upload);
    download_ = std::move(download);
}

void R6200App::ScanSystems() {
    systems_ = app::ScanSystems(std::filesystem::current_path());
}

bool R6200App::InitInstance() {
    // An empty workdir option keeps the folder the program was started in.
    if (!options_.workdir.empty()) {
        std::error_code error;
        std::filesystem::current_path(options_.workdir, error);
        if (error) {
            error_ = "cannot enter the working folder " + options_.workdir + ": " + error.message();
            return false;
        }
    }
    // Set even when no folder was entered, so ExitInstance writes the startup file for every start
    // that got this far.
    in_workdir_ = true;
    // The name from the startup file is the question's default.
    current_name_ = ReadStartupIni(kStartupIniName);
    ScanSystems();

    std::string name;
    // A cancel returns false with error_ left empty, which main treats as exit 0.
    if (!AskSystem(name)) {
        return false;
    }
    if (!LoadSystem(name)) {
        error_ = "the system could not be opened";
        return false;
    }
    // The frame is built after the system is loaded, so every page attaches to it at once.
    CreateFrame();
    frame_->SwitchView(kStartViewId);
    RefreshTitle();
    frame_->show();
    return true;
}

bool R6200App::AskSystem(std::string& name) {
    std::vector<std::string> names;
    for (const auto& [system_name, path] : systems_) {
        names.push_back(system_name);
    }
    DlgCertification dialog(
        names, current_name_,
        [this](const std::string& system, const std::string& typed) {
            // Each typed password is checked against the chosen system; the accepted one is kept
            // for LoadSystem.
            const bool right = document_.CheckSystemPassword(system, typed);
            if (right) {
                password_ = typed;
            }
            return right;
        },
        frame_ ? frame_.get() : nullptr);
    // Cleared before the dialog, so no earlier password outlives a cancelled question.
    password_.clear();
    if (RunDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    name = dialog.ChosenName();
    return true;
}

bool R6200App::LoadSystem(const std::string& name) {
    const auto known = systems_.find(name);
    // A name not among the scanned systems starts a new system and clears the current name.
    if (known == systems_.end()) {
        current_name_.clear();
        return document_.NewSystem();
    }
    bool opened = false;
    {
        // The loading message exists only for the duration of the open.
        DlgMsg loading(tr("Loading File..."), frame_ ? frame_.get() : nullptr);
        opened = document_.OpenSystem(name, password_);
    }
    // The password is dropped after the attempt, whether it succeeded or not.
    password_.clear();
    current_name_ = opened ? name : std::string();
    return opened;
}

bool R6200App::OpenSystem() {
    ScanSystems();
    std::string name;
    if (!AskSystem(name)) {
        return false;
    }
    // A failed open is reported but does not return early: the name is taken from the document's
    // title and SystemReplaced is still emitted, so the pages reattach to whatever system the
    // document now shows.
    if (!LoadSystem(name)) {
        ShowMessage(frame_.get(), tr("The system could not be opened."), MsgIcon::Error);
    }
    current_name_ = document_.Title();
    emit SystemReplaced();
    return true;
}

void R6200App::SaveCommand(bool save_as) {
    // Any answer but Yes leaves the system unsaved.
    if (ShowMessage(frame_.get(), tr("Save settings file. OK?"), MsgIcon::Question,
                    MsgButtons::YesNo, tr("Saving setting file")) != MsgAnswer::Yes) {
        return;
    }
    if (document_.SaveSystem(frame_.get(), save_as)) {
        current_name_ = document_.Title();
    }
    // The list is rebuilt in any case: a failed save may have left a folder.
    ScanSystems();
    RefreshTitle();
}

void R6200App::OpenOrNewCommand(bool open) {
    const MsgAnswer answer = ShowMessage(frame_.get(), tr("Save settings file?"), MsgIcon::Question,
                                         MsgButtons::YesNoCancel, tr("Saving setting file"));
    // Cancel aborts, No replaces the system without saving, and Yes saves first.
    if (answer == MsgAnswer::Cancel) {
        return;
    }
    if (answer == MsgAnswer::Yes) {
        if (!document_.SaveSystem(frame_.get(), false)) {
            return;  // keep the unsaved system rather than lose it
        }
        // The rescan lets a just-saved system appear in the Open question.
        ScanSystems();
    }
    if (open) {
        OpenSystem();
    } else {
        // New passes an empty name to LoadSystem, which takes the new-system branch when no
        // scanned system has that name.
        LoadSystem(std::string());
        current_name_ = document_.Title();
        emit SystemReplaced();
    }
}

void R6200App::ShowAbout() {
    CAboutDlg about(frame_.get());
    RunDialog(about);
}

void R6200App::CreateFrame() {
    frame_ = std::make_unique<CMainFrame>();
    marking_app = this;
    marked_document = &document_;
    // The hook is installed only here, so opening the first system at start-up does not mark it
    // modified.
    Observable::SetNotificationHook(&MarkDocumentChanged);
    // This is connected before the pages' handlers, so on SystemReplaced the title is refreshed
    // first.
    connect(this, &R6200App::SystemReplaced, this, &R6200App::RefreshTitle);
    start_view_ = new R6200View;
    config_view_ = new ConfigView;
    // The report's system is fetched from the document each time a print command runs.
    InstallPrintCommands(*config_view_->FileMenu(), config_view_,
                         [this]() -> System& { return *document_.ShownSystem(); });
    // The "General" tab; the page follows the system through its
    // notifications and is handed it again after New and Open.
    general_page_ = new pages::DlgSystemConfig;
    general_page_->SetSystem(document_.ShownSystem());
    // The numbers given to SetPage are tab positions: 0 General, 1 Exchange, 2 Multi Interface, 3
    // IP Station, 4 Station, 5 Paging and 6 Group.
    config_view_->SetPage(0, general_page_);
    connect(this, &R6200App::SystemReplaced, general_page_,
            [this, page = general_page_] { page->SetSystem(document_.ShownSystem()); });
    // The "Paging" tab, handed the system the same way.
    paging_page_ = new pages::DlgPaging;
    paging_page_->SetSystem(document_.ShownSystem());
    config_view_->SetPage(5, paging_page_);
    connect(this, &R6200App::SystemReplaced, paging_page_,
            [this, page = paging_page_] { page->SetSystem(document_.ShownSystem()); });
    // The "Group" tab with its three group pages.
    group_page_ = new pages::DlgGroup;
    group_page_->SetSystem(document_.ShownSystem());
    config_view_->SetPage(6, group_page_);
    connect(this, &R6200App::SystemReplaced, group_page_,
            [this, page = group_page_] { page->SetSystem(document_.ShownSystem()); });
    // Each import dialog gets its own QtReactor from this factory.
    pages::DlgSystemList::SetImportDialogFactory(pages::MakeImportDialogFactory(
        {ScanNetworkFromOptions(options_), {}, {}}, [] { return std::make_unique<QtReactor>(); }));
    // The "Exchange" and "Multi Interface" tabs, likewise.
    ex_page_ = new pages::DlgExConfig;
    ex_page_->Attach(document_.ShownSystem());
    config_view_->SetPage(1, ex_page_);
    connect(this, &R6200App::SystemReplaced, ex_page_,
            [this, page = ex_page_] { page->Attach(document_.ShownSystem()); });
    mi_page_ = new pages::DlgMiConfig;
    mi_page_->Attach(document_.ShownSystem());
    config_view_->SetPage(2, mi_page_);
    connect(this, &R6200App::SystemReplaced, mi_page_,
            [this, page = mi_page_] { page->Attach(document_.ShownSystem()); });
    // The "IP Station" and "Station" tabs, likewise.
    ip_station_page_ = new pages::DlgIPStationConfig;
    ip_station_page_->Attach(document_.ShownSystem());
    config_view_->SetPage(3, ip_station_page_);
    connect(this, &R6200App::SystemReplaced, ip_station_page_,
            [this, page = ip_station_page_] { page->Attach(document_.ShownSystem()); });
    station_page_ = new pages::DlgStationConfig;
    station_page_->Attach(document_.ShownSystem());
    config_view_->SetPage(4, station_page_);
    connect(this, &R6200App::SystemReplaced, station_page_,
            [this, page = station_page_] { page->Attach(document_.ShownSystem()); });
    // The scan view works for the one system; its assignment range is saved
    // at once, as Save does but without asking (a new system gets its name).
    scan_view_ = new ScanView(
        ScanViewSetup{ScanNetworkFromOptions(options_), {}, {}},
        std::make_unique<SystemScanLink>(*document_.ShownSystem(), [this](QWidget* parent) {
            // Saving from the scan view skips the Yes/No question; the list and the title are
            // updated whether or not the save succeeded.
            const bool saved = document_.SaveSystem(parent, false);
            if (saved) {
                current_name_ = document_.Title();
            }
            ScanSystems();
            RefreshTitle();
            return saved;
        }));
    // The frame takes ownership of the three views.
    frame_->AddView(start_view_);
    frame_->AddView(config_view_);
    frame_->AddView(scan_view_);
    frame_->SetCloseGuard([this] { return document_.QueryClose(frame_.get()); });
    // With no run guard set, the close is allowed.
    frame_->SetRunGuard([this] { return !run_guard_ || run_guard_(); });

    const auto has_exchanges = [this] { return document_.HasExchanges(); };
    start_view_->SetHasExchanges(has_exchanges);
    config_view_->SetHasExchanges(has_exchanges);

    CMainFrame* frame = frame_.get();
    connect(start_view_, &R6200View::ScanRequested, frame,
            [frame] { frame->SwitchView(kScanViewId); });
    connect(start_view_, &R6200View::SettingsRequested, frame, [this, frame] {
        // The document opens its views before the configuration view is shown.
        document_.OpenViews();
        frame->SwitchView(kConfigViewId);
    });
    // Closing the configuration view lets its pages go of the system.
    connect(config_view_, &FrameView::CloseRequested, this, [this] { document_.CloseViews(); });
    connect(start_view_, &R6200View::PasswordChangeRequested, this, [this] {
        if (password_change_) {
            password_change_(frame_.get());
        }
    });
    connect(start_view_, &R6200View::ClockSettingRequested, this, [this] {
        if (clock_setting_) {
            clock_setting_(frame_.get());
        }
    });
    // End posts the close request, as the close button would.
    connect(start_view_, &R6200View::EndRequested, frame,
            [frame] { QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection); });
    connect(config_view_, &ConfigView::AboutRequested, this, &R6200App::ShowAbout);
    connect(config_view_, &ConfigView::SaveRequested, this, [this] { SaveCommand(false); });
    connect(config_view_, &ConfigView::SaveAsRequested, this, [this] { SaveCommand(true); });
    connect(config_view_, &ConfigView::OpenRequested, this, [this] { OpenOrNewCommand(true); });
    connect(config_view_, &ConfigView::NewRequested, this, [this] { OpenOrNewCommand(false); });
    connect(config_view_, &ConfigView::UploadRequested, this, [this] {
        if (upload_) {
            upload_(frame_.get());
        }
    });
    connect(config_view_, &ConfigView::DownloadRequested, this, [this] {
        if (download_) {
            download_(frame_.get());
        }
    });
    connect(scan_view_, &ScanView::AboutRequested, this, &R6200App::ShowAbout);
}

void R6200App::SetRunGuard(std::function<bool()> guard) {
    run_guard_ = std::move(guard);
}

// Switching to the start view first makes close() end the program instead of only leaving a tool
// view; the close guard still offers to save.
void R6200App::CloseProgram() {
    if (!frame_) {
        return;
    }
    frame_->SwitchView(kStartViewId);
    frame_->close();
}

void R6200App::ExitInstance() {
    if (!in_workdir_) {
        return;
    }
    // A name that matches no scanned system, such as a new system never saved, is written as
    // empty.
    if (!IsKnownSystem(current_name_)) {
        current_name_.clear();
    }
    WriteStartupIni(kStartupIniName, current_name_);
}

}  // namespace vr6200::app
