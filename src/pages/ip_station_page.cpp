/*
 * Builds the IP station tab over the IP-station scope. It adds two unit pages, the exchange
 * dialogs' network and function pages for the IP station kind, then three station pages, in tab
 * order.
 */
#include "pages/ip_station_page.h"

#include "pages/ex_function_page.h"
#include "pages/ex_network_page.h"
#include "pages/station_pages.h"

namespace vr6200::pages {

DlgIPStationConfig::DlgIPStationConfig(QWidget* parent)
    : DlgStationSelect(Scope::kIpStations, parent) {
    setObjectName(QStringLiteral("ip_station_config"));
    AddUnitPage(new DlgExNetwork(UnitKind::kIpStation), tr("Network Settings"));
    AddUnitPage(new DlgExFunction(UnitKind::kIpStation), tr("Function Settings") + "1");
    AddStationPage(new DlgStnFunction, tr("Function Settings") + "2");
    AddStationPage(new DlgStnSpeedDial, tr("Speed Dialing"));
    AddStationPage(new DlgStnScanMonitor, tr("Scan Monitor"));
}

}  // namespace vr6200::pages
