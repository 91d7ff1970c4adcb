/*
 * Adds Print, Print Preview and Print Setup to a File menu. All three share one landscape QPrinter
 * through a shared pointer, so setup choices carry over to later prints and previews. Each action
 * asks the `system` callback for the system at the moment it is triggered and builds the site
 * report's HTML, which the report renderer lays out on the printer. A marker object name keeps a
 * second call from adding the actions again.
 */
#include "app/print_commands.h"

#include <QAction>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

#include "dialogs/dialog_runner.h"
#include "report/report_renderer.h"
#include "site/report.h"

namespace vr6200::app {

void InstallPrintCommands(QMenu& file_menu, QWidget* parent, std::function<System&()> system) {
    constexpr char kPrintName[] = "print_report";
    // The object name of the Print action marks a menu as done, which makes repeated calls
    // harmless.
    for (QAction* action : file_menu.actions())
        if (action->objectName() == kPrintName)
            return;  // installed already
    // One printer for the whole run: Print Setup's choices stay for Print.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Landscape);
    QAction* before = nullptr;
    // `before` ends as the last separator; with none it stays null, and the insertions then append
    // at the end of the menu.
    for (QAction* action : file_menu.actions())
        if (action->isSeparator())
            before = action;

    auto* print = new QAction(QObject::tr("&Print..."), &file_menu);
    print->setObjectName(kPrintName);
    print->setShortcut(QKeySequence::Print);
    // The system is fetched when the action fires, so after New or Open the report covers the
    // system shown at that time.
    QObject::connect(print, &QAction::triggered, parent, [printer, parent, system] {
        QPrintDialog dialog(printer.get(), parent);
        if (RunDialog(dialog) == QDialog::Accepted)
            report::Render(site::BuildReportHtml(system()), *printer);
    });
    auto* preview = new QAction(QObject::tr("Print Pre&view..."), &file_menu);
    QObject::connect(preview, &QAction::triggered, parent, [printer, parent, system] {
        QPrintPreviewDialog dialog(printer.get(), parent);
        // The HTML is built once per preview; each repaint of the preview reuses it through a
        // reference that stays valid because the dialog runs inside this lambda.
        const std::string html = site::BuildReportHtml(system());
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [&html](QPrinter* target) { report::Render(html, *target); });
        RunDialog(dialog);
    });
    auto* setup = new QAction(QObject::tr("P&rint Setup..."), &file_menu);
    QObject::connect(setup, &QAction::triggered, parent, [printer, parent] {
        QPageSetupDialog dialog(printer.get(), parent);
        RunDialog(dialog);
    });
    // The three actions go in just above the separator, followed by a separator of their own.
    file_menu.insertActions(before, {print, preview, setup});
    file_menu.insertSeparator(before);
}

}  // namespace vr6200::app
