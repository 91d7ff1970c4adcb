// The printed report of a system, shared by the desktop program's printing
// and the command line's PDF: unit list with addresses and ports, station
// table, zone and group memberships, and a summary of the communication
// matrix. Built here as HTML (the subset Qt's rich text takes); a small
// renderer lays it out for a printer or a PDF file.
#pragma once

#include <string>

namespace vr6200 {
class System;
}

namespace vr6200::site {

inline constexpr char kReportTitle[] = "System report";

// The whole report as one HTML document, UTF-8. Unit texts are read in the
// model's code page.
std::string BuildReportHtml(System& system);

}  // namespace vr6200::site
