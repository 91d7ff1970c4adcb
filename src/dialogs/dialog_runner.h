// Every modal dialog of the desktop program runs through DialogRunner, so the
// tests fill in and close dialogs instead of blocking in exec().
#pragma once

#include <QDialog>
#include <deque>
#include <functional>

namespace vr6200::app {

class DialogRunner {
  public:
    virtual ~DialogRunner() = default;
    // Runs the dialog modally and returns its result (QDialog::Accepted or
    // QDialog::Rejected).
    virtual int Run(QDialog& dialog) = 0;
};

// Answers dialogs with steps queued in advance; each step gets the dialog,
// may fill it in and accept or reject it, and returns dialog.result().
// Without a queued step a dialog is rejected.
class ScriptedDialogs : public DialogRunner {
  public:
    using Step = std::function<int(QDialog& dialog)>;
    int Run(QDialog& dialog) override;
    void Then(Step step) { steps_.push_back(std::move(step)); }
    int Runs() const { return runs_; }
    size_t UnusedSteps() const { return steps_.size(); }

  private:
    std::deque<Step> steps_;
    int runs_ = 0;
};

// exec(), unless a runner was installed.
int RunDialog(QDialog& dialog);

// Shows a dialog without blocking (show()). With a runner installed, the
// runner answers it from the event loop once it is shown, as the user's
// click would: the dialog takes the same road in the tests as in use.
void ShowDialog(QDialog& dialog);

class ScopedDialogRunner {
  public:
    explicit ScopedDialogRunner(DialogRunner& runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

  private:
    DialogRunner* previous_;
};

}  // namespace vr6200::app
