// The Unit Scanning Tool: the list of found units and the commands that
// search, change and write their network settings. The rules live in the
// scan layer's NetworkSettingController; this view shows what it says and
// passes the user's actions on.
#pragma once

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/frame_view.h"
#include "app/view_ids.h"
#include "dialogs/dlg_scan_progress.h"
#include "dialogs/grid_widget.h"
#include "dialogs/message_box.h"
#include "net/ipv4.h"
#include "scan/network_setting.h"
#include "scan/scan.h"
#include "site/expected.h"

namespace vr6200 {
class System;
}

namespace vr6200::app {

class QtReactor;

// Where and how the view's engine talks to the units.
struct ScanViewSetup {
    scan::ScanNetwork network;
    scan::ScanTimings timings;
    // The address that goes into the check codes; found from the host when
    // not given.
    std::optional<net::Ipv4Address> local_address;
};

// The broadcast address, port, bind address and loopback guard of the
// command line.
scan::ScanNetwork ScanNetworkFromOptions(const AppOptions& options);

// What the view needs of the system it works for.
class ScanSystemLink {
  public:
    virtual ~ScanSystemLink() = default;
    // The unit models the list shows: the registered models but "NONE".
    virtual std::vector<std::string> KnownTypes() const = 0;
    // The folder the scan result is saved to starts here.
    virtual std::string SystemName() const = 0;
    virtual scan::AssignmentRange AssignmentRange() const = 0;
    // Stores the range in the system and saves the system file at once.
    // False when the file was not saved (failure or cancelled save dialog).
    virtual bool StoreAssignmentRange(const scan::AssignmentRange& range, QWidget* parent) = 0;
    // The found units against the system's units (site::CompareFound); none
    // without a system to compare with.
    virtual std::optional<std::vector<site::UnitMatch>> CompareFound(
        const std::vector<site::FoundUnit>& found) const {
        (void)found;
        return std::nullopt;
    }
};

// The link to the program's System; saving goes through the document, which
// saves under the system's own name or asks for one for a new system.
class SystemScanLink : public ScanSystemLink {
  public:
    using SaveSystemFile = std::function<bool(QWidget* parent)>;
    SystemScanLink(System& system, SaveSystemFile save);

    std::vector<std::string> KnownTypes() const override;
    std::string SystemName() const override;
    scan::AssignmentRange AssignmentRange() const override;
    bool StoreAssignmentRange(const scan::AssignmentRange& range, QWidget* parent) override;
    // None while the system has no units.
    std::optional<std::vector<site::UnitMatch>> CompareFound(
        const std::vector<site::FoundUnit>& found) const override;

  private:
    System& system_;
    SaveSystemFile save_;
};

class ScanView : public FrameView, private scan::ScanUi {
    Q_OBJECT
  public:
    ScanView(ScanViewSetup setup, std::unique_ptr<ScanSystemLink> system,
             QWidget* parent = nullptr);
    ~ScanView() override;

    int ViewId() const override { return kScanViewId; }
    QString Title() const override;
    QList<QMenu*> Menus() const override { return {file_menu_, scan_menu_, help_menu_}; }
    QSize InitialFrameSize() const override { return {760, 480}; }

    GridWidget* List() const { return list_; }
    QPushButton* ScanButton() const { return scan_button_; }
    QPushButton* ConfigButton() const { return config_button_; }
    QString StatusText() const { return status_->text(); }
    // The column saying how each found unit matches the system's units, and
    // the line under the list naming the system's units not found.
    static constexpr int kExpectedColumn = scan::kScanColumnCount;
    QString MissingText() const { return missing_->text(); }
    // The progress window while one is open.
    DlgScanProgress* Progress() const { return progress_; }

    QAction* SaveAction() const { return save_; }
    QAction* CloseAction() const { return close_; }
    QAction* UnitScanAction() const { return unit_scan_; }
    QAction* ConfigurationAction() const { return configuration_; }
    QAction* AutoAssignAction() const { return auto_assign_; }
    QAction* RangeAction() const { return range_; }
    QAction* SubnetMaskAction() const { return subnet_mask_; }
    QAction* GatewayAction() const { return gateway_; }
    QAction* SelectAllAction() const { return select_all_; }
    QAction* HelpAction() const { return help_; }

    scan::Scan& Engine() { return *scan_; }
    scan::NetworkSettingController& Controller() { return *controller_; }

    // Refreshes the progress window's line on the units (its timer's work).
    void RefreshProgress() { UpdateProgressDetail(); }

  public slots:
    void UnitScan();
    void Configuration();
    void AutoAssignment();
    void AssignmentRangeSettings();
    void SubnetMaskSetting();
    void DefaultGatewaySetting();
    void SelectAll();
    void SaveResult();

  signals:
    void AboutRequested();

  private:
    // scan::ScanUi
    void ShowMessage(const std::string& message) override;
    void SetStatus(const std::string& status) override;
    void BeginProgress(const std::string& title, const std::string& message,
                       std::chrono::milliseconds fill_time) override;
    void EndProgress() override;
    void RowsChanged() override;
    void RowChanged(std::size_t row) override;
    void CommandsChanged() override;

    void BuildMenus();
    void ShowMessageNow(const QString& message, MsgIcon icon = MsgIcon::Warning);
    void ShowHelp();
    // The progress window's line on the units: answered of written, the
    // seconds left before the new search.
    void UpdateProgressDetail();
    void ShowDeferredMessages();
    void FillRow(std::size_t row);
    // Compares the listed units with the system's units once the list is
    // rebuilt; edits in the list do not change what was found.
    void CompareWithSystem();
    void OnValidateEdit(int row, int col, const QString& text, bool* cancel);
    void OnAfterEdit(int row, int col);
    void OnCellChanged(int row, int col);

    std::unique_ptr<ScanSystemLink> system_;
    QtReactor* reactor_;  // child; outlives the engine and the controller
    std::unique_ptr<scan::Scan> scan_;
    std::unique_ptr<scan::NetworkSettingController> controller_;

    GridWidget* list_;
    QPushButton* scan_button_;
    QPushButton* config_button_;
    QLabel* status_;
    QLabel* missing_;
    std::vector<QString> expected_;  // per row
    QPointer<DlgScanProgress> progress_;
    QTimer* progress_ticks_;
    QMenu* file_menu_;
    QMenu* scan_menu_;
    QMenu* help_menu_;
    QAction *save_, *close_, *unit_scan_, *configuration_, *auto_assign_, *range_, *subnet_mask_,
        *gateway_, *select_all_, *help_;

    // Messages raised while the grid commits an edit wait for the commit to
    // end: a modal box there would take the focus from the editor, which
    // commits again.
    bool in_cell_check_ = false;
    std::vector<QString> deferred_messages_;
};

}  // namespace vr6200::app
