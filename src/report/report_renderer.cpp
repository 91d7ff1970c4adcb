/*
 * Turns report HTML into paged output by loading it into a QTextDocument and printing that onto a
 * paint device. WritePdf sets up an A4 landscape PDF writer with 12 mm margins and renders onto
 * it. When no GUI application exists, it creates one that lasts only for the call.
 */
#include "report/report_renderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <memory>

namespace vr6200::report {

void Render(const std::string& html, QPagedPaintDevice& device) {
    QTextDocument document;
    // The string is read as UTF-8, using its explicit length.
    document.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    document.print(&device);
}

bool WritePdf(const std::string& html, const std::string& path, const std::string& title,
              std::string& error) {
    // A program without a display of its own (the command line) lays the
    // text out on the offscreen platform.
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance()) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because Qt needs them to stay valid for as long as the
        // application object lives.
        static int argc = 1;
        static char name[] = "vr6200-cli";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    {
        // Opening the path first turns an unwritable file into an error message with the system's
        // reason, before any writer is made.
        QFile probe(QString::fromStdString(path));
        if (!probe.open(QIODevice::WriteOnly)) {
            error = "cannot write " + path + ": " + probe.errorString().toStdString();
            return false;
        }
    }
    QPdfWriter writer(QString::fromStdString(path));
    writer.setTitle(QString::fromStdString(title));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    Render(html, writer);
    return true;
}

}  // namespace vr6200::report
