/*
 * Builds the Help, About dialog: a bold title from kAppCaption, a version line from VR6200_VERSION
 * (defined by the build), the running Qt library's version, and an OK button that accepts.
 */
#include "dialogs/about_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/message_box.h"

#ifndef VR6200_VERSION
#error "VR6200_VERSION comes from the build (the CMake project version)"
#endif

namespace vr6200::app {

QString ProgramVersion() {
    return QStringLiteral(VR6200_VERSION);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About %1").arg(kAppCaption));
    // Kept in version_text_ so VersionText() returns exactly the text the version label shows.
    version_text_ = tr("Version %1").arg(ProgramVersion());
    auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(kAppCaption), this);
    auto* version = new QLabel(version_text_, this);
    auto* qt = new QLabel(tr("Built with Qt %1").arg(QString::fromLatin1(qVersion())), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(qt);
    layout->addWidget(buttons);
}

}  // namespace vr6200::app
