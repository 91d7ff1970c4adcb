// The configuration view's File menu: Print..., Print Preview... and Print
// Setup..., which print the open system's report (the site layer's content,
// laid out by the report renderer) through Qt's print support.
#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace vr6200 {
class System;
}

namespace vr6200::app {

// Adds the three actions to `file_menu` before its last separator (above
// Close); they work on the system `system` answers when chosen. Once only:
// a menu that has them already stays as it is.
void InstallPrintCommands(QMenu& file_menu, QWidget* parent, std::function<System&()> system);

}  // namespace vr6200::app
