/*
 * Connects the desktop program's document to the command layer. A files::R6200Doc over one System
 * does the work, and each method turns its results into booleans for the frame, showing message
 * boxes for questions and failures. Saves started here get a SaveQuestions bundle from Questions,
 * so the name dialog and the Yes/No prompts sit over the caller's window. Saves started elsewhere
 * reach the replace prompt through confirm_replace, which uses the active window instead.
 */
#include "app/files_document.h"

#include <QApplication>

#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "dialogs/message_text.h"
#include "files/system_file.h"
#include "model/system.h"

namespace vr6200::app {

namespace {

// Another system's name: its files go only on the user's word (No is the
// default answer).
bool AskReplace(QWidget* parent, const std::string& name) {
    MessageRequest request;
    request.text = QObject::tr("The system %1 already exists.\nDo you want to replace it?")
                       .arg(FromLatin1(name));
    request.icon = MsgIcon::Warning;
    request.buttons = MsgButtons::YesNo;
    request.default_no = true;
    return Messages().Show(parent, request) == MsgAnswer::Yes;
}

// Unit files that were not applied: saving over them only on the user's
// word (No is the default answer).
bool AskForce(QWidget* parent, const commands::Note& question) {
    MessageRequest request;
    request.text = MessageText(question.text);
    request.icon = IconOf(question.severity);
    request.buttons = MsgButtons::YesNo;
    request.default_no = true;
    return Messages().Show(parent, request) == MsgAnswer::Yes;
}

}  // namespace

FilesSystemDocument::FilesSystemDocument(System& system) : system_(system), document_(system) {
    // The saves of the runs (an upload of a new system) ask the same.
    document_.confirm_replace = [](const std::string& name) {
        // No parent is known here, so the prompt goes over whichever window is active when the
        // save asks.
        return AskReplace(QApplication::activeWindow(), name);
    };
}

// Each call builds fresh callbacks that capture `parent` by value, so the bundle is only usable
// while that window exists.
commands::SaveQuestions FilesSystemDocument::Questions(QWidget* parent) {
    commands::SaveQuestions questions;
    questions.name = [parent](System& system) { return QtSaveDialog(parent).Run(system); };
    questions.force = [parent](const commands::Note& question) {
        return AskForce(parent, question);
    };
    questions.replace = [parent](const std::string& name) { return AskReplace(parent, name); };
    return questions;
}

bool FilesSystemDocument::CheckSystemPassword(const std::string& name, const std::string& typed) {
    return files::CheckSystemPassword(name, typed);
}

bool FilesSystemDocument::NewSystem() {
    return commands::NewSystem(document_).status == commands::NewStatus::kCreated;
}

bool FilesSystemDocument::OpenSystem(const std::string& name, const std::string& password) {
    // The password reaches the command through a callback that captures it by reference, so the
    // callback is valid only while this call runs.
    const commands::OpenResult opened =
        commands::OpenSystem(document_, name, [&password] { return password; });
    // A system that opened with problems can still count as opened: the note is shown first, then
    // Opened() decides the result.
    if (opened.status == commands::OpenStatus::kOpenedWithProblems) {
        ShowNote(QApplication::activeWindow(), opened.problems);
    }
    return opened.Opened();
}

bool FilesSystemDocument::ConfirmForcedSave(QWidget* parent) {
    // Returns false when nothing is unapplied, so true always means the user answered Yes and the
    // force flag is now set.
    if (document_.unapplied().empty()) {
        return false;
    }
    if (!AskForce(parent, {commands::Severity::kWarning,
                           files::UnappliedQuestion(document_.unapplied())})) {
        return false;
    }
    // Reached only after Yes; No leaves the force flag as it was.
    document_.SetForceSave(true);
    return true;
}

bool FilesSystemDocument::SaveSystem(QWidget* parent, bool save_as) {
    const commands::SaveResult saved = commands::SaveSystem(document_, save_as, Questions(parent));
    switch (saved.status) {
        case commands::SaveStatus::kSaved:
            return true;
        case commands::SaveStatus::kFailed:
        // A failure and a bad name get the same warning, with the command's message text as its
        // argument.
        case commands::SaveStatus::kBadName:
            ShowMessage(parent,
                        MessageText({messages::MessageId::kSaveFailed, {}, {saved.message.text}}),
                        MsgIcon::Warning);
            return false;
        // These outcomes were already answered by the user, so no further box is shown.
        case commands::SaveStatus::kCancelled:
        case commands::SaveStatus::kUnappliedFiles:  // the user said No
        case commands::SaveStatus::kReplaceRefused:  // likewise
            break;
    }
    return false;
}

std::string FilesSystemDocument::Title() const {
    // An empty path means the system was never saved; callers then supply their own name, as
    // QueryClose does with New System.
    return document_.GetPathName().empty() ? std::string() : document_.GetTitle();
}

bool FilesSystemDocument::HasExchanges() const {
    return system_.GetUnitCount() > 0;
}

bool FilesSystemDocument::QueryClose(QWidget* parent) {
    if (!document_.IsModified()) {
        return true;
    }
    // Title() is empty for a never-saved system, hence the fallback name in the question.
    const QString title = Title().empty() ? QObject::tr("New System") : FromLatin1(Title());
    switch (ShowMessage(parent, QObject::tr("Save changes to %1?").arg(title), MsgIcon::Warning,
                        MsgButtons::YesNoCancel)) {
        case MsgAnswer::Yes:
            // Closing goes ahead only if the save succeeds; a failed or cancelled save keeps the
            // system open.
            return SaveSystem(parent, false);
        case MsgAnswer::No:
            return true;
        // Cancel, or any answer other than Yes or No, keeps the system open.
        default:
            return false;
    }
}

}  // namespace vr6200::app
