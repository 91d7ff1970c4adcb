// The question a unit's refusal raises during a transfer run: the system name
// and password to try next on that unit.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "http/credential_prompt.h"

namespace vr6200::app {

class DlgCertification2 : public QDialog {
    Q_OBJECT
  public:
    // The fields start with what was tried last.
    DlgCertification2(const QString& server, int port, const QString& user, const QString& password,
                      QWidget* parent = nullptr);

    QString Prompt() const { return prompt_; }
    QLineEdit* NameField() const { return name_; }
    QLineEdit* PasswordField() const { return password_; }
    // Which unit asks ("Unit 3 of 80, 192.168.1.13"); empty hides the line.
    void SetUnit(const QString& unit);
    QString Unit() const { return unit_->text(); }
    // How many more units wait to ask after this one.
    void SetWaiting(int waiting);
    QString WaitingText() const { return waiting_->text(); }
    // "Use these credentials for the other units that ask in this run".
    QCheckBox* UseForOthersBox() const { return use_for_others_; }

  private:
    QString prompt_;
    QLabel* unit_;
    QLabel* waiting_;
    QLineEdit* name_;
    QLineEdit* password_;
    QCheckBox* use_for_others_;
};

// Shows DlgCertification2 on the user-interface thread for a worker thread
// that asks, and waits for the answer. The dialogs are not modal, so that the
// run's driver keeps pumping, but they come one at a time: units that ask
// meanwhile wait in a queue, and each dialog says which unit asks and how
// many wait. The user may answer once for all the units that ask after in
// the same run. Asked on the user-interface thread itself, the dialog runs
// modally. Must be created on the user-interface thread; it may be destroyed
// only when no worker waits on it.
class QtCredentialPrompt : public QObject, public http::CredentialPrompt {
    Q_OBJECT
  public:
    // Names the unit at an address and port for the dialog.
    using UnitNamer = std::function<QString(const std::string& server, int port)>;

    explicit QtCredentialPrompt(QWidget* dialog_parent = nullptr);

    Answer Ask(const std::string& server, int port, std::string& user,
               std::string& password) override;

    // The window the dialogs are centred on when no run window is given
    // (they are not its children: it is disabled while a run lasts).
    void SetDialogParent(QWidget* parent) { dialog_parent_ = parent; }

    // A run begins: the dialogs stand above `above` (its progress window,
    // may be null) and name their unit through `namer` (may be null).
    // Credentials kept for the other units are forgotten at both ends.
    void BeginRun(UnitNamer namer, QWidget* above);
    void EndRun();

    // How many dialogs are open now (at most one) and how many questions
    // wait behind it.
    int OpenDialogs() const { return open_dialogs_; }
    int Waiting() const { return static_cast<int>(queue_.size()); }

  private:
    struct Question;
    // On the user-interface thread: queues the question, shows the next.
    void Enqueue(const std::shared_ptr<Question>& question);
    // Takes the questions the workers handed over (on this object's thread).
    Q_INVOKABLE void TakeHandedOver();
    void ShowNext();
    DlgCertification2* MakeDialog(const Question& question, QWidget* parent);
    void ShowModal(const std::shared_ptr<Question>& question);

    QPointer<QWidget> dialog_parent_;
    QPointer<QWidget> above_;
    UnitNamer namer_;
    std::deque<std::shared_ptr<Question>> queue_;
    // Questions from the workers, handed over under our own lock (one the
    // thread checkers see) rather than inside a queued call's captures.
    std::mutex handed_over_mutex_;
    std::deque<std::shared_ptr<Question>> handed_over_;
    QPointer<DlgCertification2> shown_;
    int open_dialogs_ = 0;
    // What the user gave for the other units of this run, and the units that
    // were answered with it (asked again, they get the dialog).
    std::optional<std::pair<std::string, std::string>> for_others_;
    std::set<std::pair<std::string, int>> answered_for_others_;
};

}  // namespace vr6200::app
