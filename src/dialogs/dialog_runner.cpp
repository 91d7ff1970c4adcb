/*
 * Sends modal and modeless dialogs through one process-wide runner, which ScopedDialogRunner sets
 * and later restores, so queued steps can answer dialogs in place of exec().
 */
#include "dialogs/dialog_runner.h"

#include <QPointer>
#include <QTimer>

namespace vr6200::app {
namespace {
// Null means real exec(); nested scopes each restore the runner that was installed before them.
DialogRunner* installed = nullptr;
}  // namespace

int ScriptedDialogs::Run(QDialog& dialog) {
    ++runs_;
    if (steps_.empty()) {
        dialog.reject();
        return QDialog::Rejected;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step(dialog);
}

int RunDialog(QDialog& dialog) {
    return installed ? installed->Run(dialog) : dialog.exec();
}

void ShowDialog(QDialog& dialog) {
    dialog.show();
    if (!installed) {
        return;
    }
    QPointer<QDialog> shown(&dialog);
    // Deferred to the event loop; the QPointer and visibility checks skip a dialog that was
    // deleted or closed before the timer fired.
    QTimer::singleShot(0, &dialog, [shown] {
        if (shown && shown->isVisible() && installed) {
            installed->Run(*shown);
        }
    });
}

ScopedDialogRunner::ScopedDialogRunner(DialogRunner& runner) : previous_(installed) {
    installed = &runner;
}

ScopedDialogRunner::~ScopedDialogRunner() {
    installed = previous_;
}

}  // namespace vr6200::app
