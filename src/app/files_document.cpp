#include "app/files_document.h"

#include <QApplication>
#include <QStringList>

#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "files/system_file.h"
#include "model/system.h"

namespace vr6200::app {

QString FileMessagesText(const std::vector<files::FileMessage>& messages) {
    QStringList lines;
    for (const files::FileMessage& message : messages) {
        QString line = QObject::tr(files::FileMessageTemplate(message.id));
        for (const std::string& argument : message.args) {
            line = line.arg(FromLatin1(argument));
        }
        lines << line;
    }
    return lines.join('\n');
}

FilesSystemDocument::FilesSystemDocument(System& system) : system_(system), document_(system) {
    // Another system's name: its files go only on the user's word (No is
    // the default answer).
    document_.confirm_replace = [this](const std::string& name) {
        MessageRequest request;
        request.text = QObject::tr("The system %1 already exists.\nDo you want to replace it?")
                           .arg(FromLatin1(name));
        request.icon = MsgIcon::Warning;
        request.buttons = MsgButtons::YesNo;
        request.default_no = true;
        return Messages().Show(dialog_parent_, request) == MsgAnswer::Yes;
    };
}

bool FilesSystemDocument::CheckSystemPassword(const std::string& name, const std::string& typed) {
    return files::CheckSystemPassword(name, typed);
}

bool FilesSystemDocument::NewSystem() {
    return document_.OnNewDocument();
}

bool FilesSystemDocument::OpenSystem(const std::string&, const std::string& sys_path) {
    const bool opened = document_.OnOpenDocument(sys_path);
    if (opened) {
        ReportOpenProblems(QApplication::activeWindow());
    }
    return opened;
}

void FilesSystemDocument::ReportOpenProblems(QWidget* parent) {
    const files::LoadOutcome& load = document_.last_load();
    QStringList parts;
    if (!load.not_applied.empty()) {
        parts << QObject::tr(files::kUnappliedHeader) + "\n" + FileMessagesText(load.not_applied);
    }
    if (!load.refused_values.empty()) {
        parts << FileMessagesText(load.refused_values);
    }
    if (!parts.empty()) {
        ShowMessage(parent, parts.join("\n\n"), MsgIcon::Warning);
    }
}

bool FilesSystemDocument::ConfirmForcedSave(QWidget* parent) {
    if (document_.unapplied().empty()) {
        return false;
    }
    MessageRequest request;
    request.text = QObject::tr(files::kUnappliedHeader) + "\n" +
                   FileMessagesText(document_.unapplied()) + "\n\n" +
                   QObject::tr(files::kUnappliedQuestion);
    request.icon = MsgIcon::Warning;
    request.buttons = MsgButtons::YesNo;
    request.default_no = true;
    if (Messages().Show(parent, request) != MsgAnswer::Yes) {
        return false;
    }
    document_.SetForceSave(true);
    return true;
}

bool FilesSystemDocument::SaveSystem(QWidget* parent, bool save_as) {
    QtSaveDialog dialog(parent);
    dialog_parent_ = parent;
    const std::filesystem::path path = save_as ? std::filesystem::path() : document_.GetPathName();
    bool saved = document_.DoSave(path, true, dialog);
    if (!saved && document_.last_save().status == files::SaveStatus::kUnappliedFiles &&
        ConfirmForcedSave(parent)) {
        saved = document_.DoSave(path, true, dialog);
    }
    document_.SetForceSave(false);
    dialog_parent_ = nullptr;
    if (saved) {
        return true;
    }
    if (document_.last_save().status != files::SaveStatus::kUnappliedFiles) {
        ReportSaveFailure(parent);
    }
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
