#include "dialogs/dlg_certification2.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <condition_variable>
#include <mutex>

#include "dialogs/dialog_runner.h"
#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"

namespace vr6200::app {

DlgCertification2::DlgCertification2(const QString& server, int port, const QString& user,
                                     const QString& password, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(kAppCaption);
    prompt_ = tr("The unit at %1 (port %2) refused the system name and password.\n"
                 "Enter system name and password.")
                  .arg(server)
                  .arg(port);
    auto* prompt = new QLabel(prompt_, this);
    name_ = new QLineEdit(user, this);
    password_ = new QLineEdit(password, this);
    password_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(tr("System name:"), name_);
    form->addRow(tr("Password:"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addWidget(buttons);
    password_->setFocus();
}

// One worker's question and, once the user has answered, the answer.
struct QtCredentialPrompt::Question {
    QString server;
    int port = 0;
    std::string user;
    std::string password;

    std::mutex mutex;
    std::condition_variable answered_signal;
    bool answered = false;
    Answer answer = Answer::Failed;

    void Answered(Answer result, const QString& new_user, const QString& new_password) {
        std::lock_guard lock(mutex);
        if (result == Answer::Ok) {
            user = ToLatin1(new_user);
            password = ToLatin1(new_password);
        }
        answer = result;
        answered = true;
        answered_signal.notify_all();
    }
};

QtCredentialPrompt::QtCredentialPrompt(QWidget* dialog_parent) : dialog_parent_(dialog_parent) {}

http::CredentialPrompt::Answer QtCredentialPrompt::Ask(const std::string& server, int port,
                                                       std::string& user, std::string& password) {
    auto question = std::make_shared<Question>();
    question->server = FromLatin1(server);
    question->port = port;
    question->user = user;
    question->password = password;

    if (QThread::currentThread() == thread()) {
        Show(question, true);  // answered before it returns
    } else {
        // A queued call runs when the waiting user-interface thread pumps its
        // events (the run's driver does every few milliseconds).
        if (!QMetaObject::invokeMethod(
                this, [this, question] { Show(question, false); }, Qt::QueuedConnection)) {
            return Answer::Failed;
        }
    }
    std::unique_lock lock(question->mutex);
    question->answered_signal.wait(lock, [&] { return question->answered; });
    if (question->answer == Answer::Ok) {
        user = question->user;
        password = question->password;
    }
    return question->answer;
}

void QtCredentialPrompt::Show(const std::shared_ptr<Question>& question, bool modal) {
    // The main frame is disabled during a run; these dialogs stand on their
    // own so that they stay usable.
    auto* dialog =
        new DlgCertification2(question->server, question->port, FromLatin1(question->user),
                              FromLatin1(question->password), nullptr);
    if (dialog_parent_) {
        QRect rect(QPoint(0, 0), dialog->sizeHint());
        rect.moveCenter(dialog_parent_->geometry().center());
        dialog->move(rect.topLeft());
    }
    ++open_dialogs_;
    const auto finish = [this, question, dialog](int result) {
        --open_dialogs_;
        question->Answered(result == QDialog::Accepted ? Answer::Ok : Answer::Cancel,
                           dialog->NameField()->text(), dialog->PasswordField()->text());
    };
    if (modal || DialogRunnerInstalled()) {
        // The tests answer every dialog through their runner.
        finish(RunDialog(*dialog));
        delete dialog;
        return;
    }
    // A worker's question: shown without blocking the loop, so that the
    // driver keeps pumping and other units may ask at the same time.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, finish);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace vr6200::app
