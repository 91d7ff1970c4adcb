// The question a unit's refusal raises during a transfer run: the system name
// and password to try next on that unit.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <atomic>
#include <deque>
#include <mutex>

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

// Presents the credentials hand-over's questions as DlgCertification2. A
// question from a worker thread is handed to the user-interface thread and
// shown there without a modal loop, so that the run's pump keeps turning
// while the worker waits; each dialog says which unit asks and how many
// wait. A question asked on the user-interface thread itself runs modally.
// Must be created on the user-interface thread; it may be destroyed only
// when no question is open.
class QtCredentialPresenter : public QObject, public http::CredentialPresenter {
    Q_OBJECT
  public:
    explicit QtCredentialPresenter(QWidget* dialog_parent = nullptr);

    void Show(const http::CredentialQuestion& question, Answered answered) override;
    void SetWaiting(int waiting) override;
    bool KeepsTurning() const override;
    void Turn() override;

    // The window the dialogs are centred on when no run window is given
    // (they are not its children: it is disabled while a run lasts).
    void SetDialogParent(QWidget* parent) { dialog_parent_ = parent; }
    // The run's progress window, which the dialogs stand above while the
    // run lasts (null between runs).
    void SetAbove(QWidget* above) { above_ = above; }

    // How many dialogs are open now (at most one).
    int OpenDialogs() const { return open_dialogs_; }

  private:
    struct Question {
        http::CredentialQuestion question;
        Answered answered;
    };
    // Takes the question a worker handed over (on this object's thread).
    Q_INVOKABLE void TakeHandedOver();
    Q_INVOKABLE void ShowWaiting();
    DlgCertification2* MakeDialog(const http::CredentialQuestion& question, QWidget* parent);
    static http::CredentialReply ReplyOf(const DlgCertification2& dialog, bool ok);

    QPointer<QWidget> dialog_parent_;
    QPointer<QWidget> above_;
    // The question from a worker, handed over under our own lock (one the
    // thread checkers see) rather than inside a queued call's captures.
    std::mutex handed_over_mutex_;
    std::deque<Question> handed_over_;
    std::atomic<int> waiting_{0};
    QPointer<DlgCertification2> shown_;
    int open_dialogs_ = 0;
};

}  // namespace vr6200::app
