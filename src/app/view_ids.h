#pragma once

namespace vr6200::app {

// The three views the main frame switches between.
enum ViewId : int {
    kScanViewId = 202,    // Unit Scanning Tool
    kStartViewId = 259,   // start view with the big buttons
    kConfigViewId = 407,  // Vodove Zevared Edav
};

}  // namespace vr6200::app
