// "Import from scan result": searches the network with its own scan engine and
// copies the names, models and network settings of found units onto the
// system's units, one pair of rows at a time. Nothing reaches the system
// before OK.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pages/system_list_page.h"
#include "scan/command_seq.h"
#include "scan/reactor.h"
#include "scan/scan.h"

namespace vr6200 {
class Exchange;
class System;
}  // namespace vr6200

namespace vr6200::app {
class GridWidget;
class DlgScanProgress;
}  // namespace vr6200::app

namespace vr6200::pages {

using app::DlgScanProgress;
using app::GridWidget;

// What one upper-list row holds after an import: the found unit's values as
// text, the way the list shows them.
struct ImportedUnit {
    std::string name;
    std::string model;
    std::string ip_address;
    std::string subnet_mask;
    std::string gateway;
    std::string web_port;
};

// Changes the model of a unit the way the equipment registration page does
// (the page's rows and counts follow). Does nothing for a unit the page does
// not list.
using UnitModelChanger = std::function<void(Exchange* unit, const std::string& model)>;

// The "Type" text of a found unit's model: "IP" for the IP stations (models
// beginning with "VR-67", any case), else the model's last two characters.
std::string ImportTypeText(const std::string& model);
// The hidden sort key of the found units' list: the address's four octets
// read with the first octet lowest, so units go by their last octet first.
std::uint32_t ImportSortKey(net::Ipv4Address address);

// Applies one imported row to the system's unit numbered `unit_number`:
// first the model (through `change_model`; a unit of a new model takes a
// default name, so the name comes after it), then the name, the IP address
// and subnet mask as one pair (so that a valid pair is never refused by the
// old mask or the old address), the gateway and the web port. The WAN address
// and web port follow the new LAN values only when they followed them before
// (address translation off); a unit with its own WAN setup keeps it. Values
// the unit refuses are dropped. The unit then notifies "ex_name".
void ApplyImportedUnit(System& system, int unit_number, const ImportedUnit& values,
                       const UnitModelChanger& change_model);

// Where and how the dialog's engine searches.
struct ImportScanSetup {
    scan::ScanNetwork network;
    scan::ScanTimings timings;
    // The address that goes into the check codes; found from the host when
    // not given.
    std::optional<net::Ipv4Address> local_address;
};

class DlgImport : public QDialog, private scan::ScanListener {
    Q_OBJECT
  public:
    // Upper list columns.
    enum UpperColumn { kUpType, kUpNumber, kUpName, kUpModel, kUpIp, kUpMask, kUpGateway, kUpPort };
    // Lower list columns.
    enum LowerColumn { kLoName, kLoModel, kLoIp, kLoMask, kLoGateway, kLoPort, kLoSortKey };

    // `reactor` carries the engine's sockets and timers and must outlive the
    // dialog. `change_model` is the equipment page's model change.
    DlgImport(System& system, UnitModelChanger change_model, scan::Reactor& reactor,
              const ImportScanSetup& setup, QWidget* parent = nullptr);
    // The same with a reactor of its own.
    DlgImport(System& system, UnitModelChanger change_model, std::unique_ptr<scan::Reactor> reactor,
              const ImportScanSetup& setup, QWidget* parent = nullptr);
    ~DlgImport() override;

    GridWidget* UpperList() const { return upper_; }
    GridWidget* LowerList() const { return lower_; }
    QPushButton* ScanButton() const { return scan_button_; }
    QPushButton* ImportButton() const { return import_button_; }
    QPushButton* OkButton() const { return ok_button_; }
    QPushButton* CancelButton() const { return cancel_button_; }
    // The progress window while a search runs.
    DlgScanProgress* Progress() const;
    scan::Scan& Engine() { return *scan_; }
    // Upper-list rows that received imported values, first imported first.
    const std::vector<int>& PendingRows() const { return pending_; }

  public slots:
    void StartScan();
    void ImportSelected();
    void accept() override;

  private:
    // scan::ScanListener
    void OnScanFinished() override;
    void OnWriteAck(std::uint8_t, const scan::MacAddress&) override {}
    void OnResetAck(std::uint8_t, const scan::MacAddress&) override {}

    void FillUpperList();
    void SetUpLowerList();
    void EndProgress();
    void Warn(const QString& text);

    System& system_;
    UnitModelChanger change_model_;
    std::unique_ptr<scan::Reactor> own_reactor_;  // outlives the engine
    std::unique_ptr<scan::Scan> scan_;
    std::set<std::string> known_types_;
    std::vector<int> pending_;

    GridWidget* upper_;
    GridWidget* lower_;
    QPushButton* scan_button_;
    QPushButton* import_button_;
    QPushButton* ok_button_;
    QPushButton* cancel_button_;
    QPointer<DlgScanProgress> progress_;
};

// The equipment page's model change for a unit it lists (by its row); the
// changer does nothing once the page is gone.
UnitModelChanger PageModelChanger(DlgSystemList& page);

// What the equipment page's "Import from scan result" button opens: the
// dialog over the page's system, changing models through the page, its
// engine on a reactor from `make_reactor` and searching as `setup` says.
DlgSystemList::ImportDialogFactory MakeImportDialogFactory(
    ImportScanSetup setup, std::function<std::unique_ptr<scan::Reactor>()> make_reactor);

}  // namespace vr6200::pages
