// The question a unit's refusal raises during a transfer run: the system name
// and password to try next on that unit.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <memory>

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

  private:
    QString prompt_;
    QLineEdit* name_;
    QLineEdit* password_;
};

// Shows DlgCertification2 on the user-interface thread for a worker thread
// that asks, and waits for the answer. The dialogs are not modal: while the
// run's driver pumps events, several units may ask at once and each gets its
// own window. Asked on the user-interface thread itself (a download runs
// there), the dialog runs modally. Must be created on the user-interface
// thread; it may be destroyed only when no worker waits on it.
class QtCredentialPrompt : public QObject, public http::CredentialPrompt {
    Q_OBJECT
  public:
    explicit QtCredentialPrompt(QWidget* dialog_parent = nullptr);

    Answer Ask(const std::string& server, int port, std::string& user,
               std::string& password) override;

    // The window the dialogs are centred on (they are not its children: it is
    // disabled while a run lasts).
    void SetDialogParent(QWidget* parent) { dialog_parent_ = parent; }

    // How many dialogs are open now.
    int OpenDialogs() const { return open_dialogs_; }

  private:
    struct Question;
    // On the user-interface thread: shows the dialog for `question`, modally
    // or not.
    void Show(const std::shared_ptr<Question>& question, bool modal);

    QPointer<QWidget> dialog_parent_;
    int open_dialogs_ = 0;
};

}  // namespace vr6200::app
