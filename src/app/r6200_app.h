// Start-up, the choice of system, the settings file and the wiring of the
// frame with its three views.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/main_frame.h"
#include "app/r6200_view.h"
#include "app/scan_view.h"
#include "app/startup_files.h"
#include "app/system_document.h"
#include "app/tool_views.h"

namespace vr6200::pages {
class DlgSystemConfig;
class DlgPaging;
class DlgGroup;
class DlgExConfig;
class DlgMiConfig;
class DlgIPStationConfig;
class DlgStationConfig;
}  // namespace vr6200::pages

namespace vr6200::app {

class R6200App : public QObject {
    Q_OBJECT
  public:
    R6200App(AppOptions options, SystemDocument& document);
    ~R6200App() override;

    // Enters the working folder, reads "VR6200.ini", lists the systems, asks
    // for the system and its password, opens or creates it and shows the
    // frame on the start view. False when the user cancels or the system
    // cannot be opened: the program ends.
    bool InitInstance();
    // Writes "VR6200.ini" with the current system, or empty when that is not
    // a known system. Does nothing when start-up never reached the working
    // folder.
    void ExitInstance();

    void ScanSystems();
    const SystemMap& Systems() const { return systems_; }
    bool IsKnownSystem(const std::string& name) const { return systems_.count(name) > 0; }
    const std::string& CurrentSystemName() const { return current_name_; }
    void SetCurrentSystemName(const std::string& name) { current_name_ = name; }

    // File, Open: the system question again, then open or start anew.
    // False when the user cancelled; otherwise SystemReplaced was emitted.
    bool OpenSystem();

    // The configuration view's file commands, each with its question first.
    void SaveCommand(bool save_as);
    // Open (or New when `open` is false): offers to save, then replaces the
    // system. Emits SystemReplaced when the document changed.
    void OpenOrNewCommand(bool open);
    void ShowAbout();

    // Runs the maintenance commands of the start view's two buttons.
    void SetMaintenanceCommands(std::function<void(QWidget*)> password_change,
                                std::function<void(QWidget*)> clock_setting);

    // Runs the configuration view's Upload and Download.
    void SetTransferCommands(std::function<void(QWidget*)> upload,
                             std::function<void(QWidget*)> download);

    // Asked first when the main window is to close (see CMainFrame::SetRunGuard).
    void SetRunGuard(std::function<bool()> guard);
    // Ends the program as a close from the start view does (the modified
    // system is offered for saving first).
    void CloseProgram();

    // The window title (system name and change marker) and the status bar
    // after the document changed.
    void RefreshTitle();
    // While a run lasts, the model's notifications (the files rendered for
    // the units, what the units send back) are no change of the user's.
    void SuspendChangeMarks(bool suspend) { change_marks_suspended_ += suspend ? 1 : -1; }
    bool ChangeMarksSuspended() const { return change_marks_suspended_ > 0; }

    // The command line, for wiring the scan and transfer layers.
    const AppOptions& Options() const { return options_; }

    // The error of a start-up that ended early, for the command line.
    const std::string& Error() const { return error_; }

    CMainFrame* Frame() const { return frame_.get(); }
    R6200View* StartView() const { return start_view_; }
    ConfigView* ConfigurationView() const { return config_view_; }
    ScanView* UnitScanView() const { return scan_view_; }
    // The configuration view's "General" tab.
    pages::DlgSystemConfig* GeneralPage() const { return general_page_; }
    // The "Paging" tab.
    pages::DlgPaging* PagingPage() const { return paging_page_; }
    // The "Group" tab.
    pages::DlgGroup* GroupPage() const { return group_page_; }
    pages::DlgExConfig* ExchangePage() const { return ex_page_; }
    pages::DlgMiConfig* MultiInterfacePage() const { return mi_page_; }
    pages::DlgIPStationConfig* IpStationPage() const { return ip_station_page_; }
    pages::DlgStationConfig* StationPage() const { return station_page_; }

  signals:
    // The document now holds another system (after New or Open): the pages
    // attach to it and show page 0.
    void SystemReplaced();

  private:
    // Shows DlgCertification; false on Cancel. `name` gets the chosen system,
    // password_ the password it accepted for it.
    bool AskSystem(std::string& name);
    // Opens the known system with that password or starts a new one;
    // updates the current name.
    bool LoadSystem(const std::string& name);
    void CreateFrame();

    AppOptions options_;
    SystemDocument& document_;
    SystemMap systems_;
    std::string current_name_;
    std::string password_;  // accepted by the system question, until the open
    std::string error_;
    bool in_workdir_ = false;
    int change_marks_suspended_ = 0;
    std::unique_ptr<CMainFrame> frame_;
    R6200View* start_view_ = nullptr;
    ConfigView* config_view_ = nullptr;
    ScanView* scan_view_ = nullptr;
    pages::DlgSystemConfig* general_page_ = nullptr;
    pages::DlgPaging* paging_page_ = nullptr;
    pages::DlgGroup* group_page_ = nullptr;
    pages::DlgExConfig* ex_page_ = nullptr;
    pages::DlgMiConfig* mi_page_ = nullptr;
    pages::DlgIPStationConfig* ip_station_page_ = nullptr;
    pages::DlgStationConfig* station_page_ = nullptr;
    std::function<void(QWidget*)> password_change_;
    std::function<void(QWidget*)> clock_setting_;
    std::function<bool()> run_guard_;
    std::function<void(QWidget*)> upload_;
    std::function<void(QWidget*)> download_;
};

}  // namespace vr6200::app
