#include "app/files_document.h"

#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "files/system_file.h"
#include "model/system.h"

namespace vr6200::app {

FilesSystemDocument::FilesSystemDocument(System& system) : system_(system), document_(system) {}

bool FilesSystemDocument::CheckSystemPassword(const std::string& name, const std::string& typed) {
    return files::CheckSystemPassword(name, typed);
}

bool FilesSystemDocument::NewSystem() {
    return document_.OnNewDocument();
}

bool FilesSystemDocument::OpenSystem(const std::string&, const std::string& sys_path) {
    return document_.OnOpenDocument(sys_path);
}

bool FilesSystemDocument::SaveSystem(QWidget* parent, bool save_as) {
    QtSaveDialog dialog(parent);
    const std::filesystem::path path = save_as ? std::filesystem::path() : document_.GetPathName();
    if (document_.DoSave(path, true, dialog)) {
        return true;
    }
    ReportSaveFailure(parent);
    return false;
}

void FilesSystemDocument::ReportSaveFailure(QWidget* parent) {
    // A cancelled name dialog leaves no error behind.
    if (!document_.last_save().ok && !document_.last_save().error.empty()) {
        ShowMessage(parent,
                    QObject::tr("The settings file could not be saved.\n%1")
                        .arg(QString::fromLocal8Bit(document_.last_save().error)),
                    MsgIcon::Warning);
    }
}

std::string FilesSystemDocument::Title() const {
    return document_.GetPathName().empty() ? std::string() : document_.GetTitle();
}

bool FilesSystemDocument::HasExchanges() const {
    return system_.GetUnitCount() > 0;
}

bool FilesSystemDocument::QueryClose(QWidget* parent) {
    if (!document_.IsModified()) {
        return true;
    }
    const QString title = Title().empty() ? QObject::tr("New System") : FromLatin1(Title());
    switch (ShowMessage(parent, QObject::tr("Save changes to %1?").arg(title), MsgIcon::Warning,
                        MsgButtons::YesNoCancel)) {
        case MsgAnswer::Yes:
            return SaveSystem(parent, false);
        case MsgAnswer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace vr6200::app
