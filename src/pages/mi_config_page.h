// The "Multi Interface" tab (DlgMiConfig): the multi-interface unit selector
// with "(All Multi Interfaces)", and the network, sampling frequency
// correction, function, audio and contact pages.
#pragma once

#include "pages/ex_config_page.h"

namespace vr6200::pages {

class DlgMiConfig : public DlgUnitConfig {
    Q_OBJECT
  public:
    explicit DlgMiConfig(QWidget* parent = nullptr);
};

}  // namespace vr6200::pages
