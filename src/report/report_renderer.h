// Lays a report's HTML out on pages: into a PDF file, or onto any paint
// device (a printer).
#pragma once

#include <string>

class QPagedPaintDevice;

namespace vr6200::report {

// Writes `html` as an A4 PDF to `path`; false with `error` when the file
// cannot be written. Without a QGuiApplication one is made for the call, on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.
bool WritePdf(const std::string& html, const std::string& path, const std::string& title,
              std::string& error);

// Prints `html` onto `device` (a QPrinter, a QPdfWriter), page by page.
void Render(const std::string& html, QPagedPaintDevice& device);

}  // namespace vr6200::report
