/*
 * Routes save-file questions through a replaceable implementation. Files() returns whichever
 * FileDialogs the most recent ScopedFileDialogs guard installed, or else a function-static
 * QtFileDialogs. Each guard remembers the implementation it replaced and restores it when it ends,
 * so guards must end in the reverse order of their creation.
 */
#include "dialogs/file_dialogs.h"

#include <QFileDialog>

#include "dialogs/dialog_runner.h"

namespace vr6200::app {
namespace {

// Not owned. Null means no implementation is installed and Files() falls back to Qt.
FileDialogs* installed = nullptr;

}  // namespace

std::optional<QString> QtFileDialogs::AskSaveFile(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent, request.caption, request.start_folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.default_suffix);
    dialog.selectFile(request.default_name);
    // An accepted dialog that reports no selected file is treated as a cancel too.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> ScriptedFileDialogs::AskSaveFile(QWidget* /*parent*/,
                                                        const SaveFileRequest& request) {
    // The request is recorded even when no answer is queued, so a test can inspect a question it
    // did not script.
    requests_.push_back(request);
    if (answers_.empty()) {
        return std::nullopt;
    }
    const QString answer = answers_.front();
    answers_.pop_front();
    // Only a null string cancels. An empty but non-null string is returned as a path.
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

FileDialogs& Files() {
    static QtFileDialogs qt_dialogs;
    return installed ? *installed : qt_dialogs;
}

// The replaced pointer is kept so the destructor can restore it, which is what lets guards nest.
ScopedFileDialogs::ScopedFileDialogs(FileDialogs& dialogs) : previous_(installed) {
    installed = &dialogs;
}

ScopedFileDialogs::~ScopedFileDialogs() {
    installed = previous_;
}

}  // namespace vr6200::app
