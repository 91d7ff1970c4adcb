// The "IP Station" tab (DlgIPStationConfig): the IP station units with
// "(All Stations)", and five pages: the unit's network and function pages of
// the exchange dialogs, then the station's function, speed dialing and scan
// monitor pages. Under "(All Stations)" the unit pages reach every IP
// station unit and the station pages every station.
#pragma once

#include "pages/station_config_page.h"

namespace vr6200::pages {

class DlgIPStationConfig : public DlgStationSelect {
    Q_OBJECT
  public:
    explicit DlgIPStationConfig(QWidget* parent = nullptr);
};

}  // namespace vr6200::pages
