#include "dialogs/dlg_certification2.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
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
    unit_ = new QLabel(this);
    QFont bold = unit_->font();
    bold.setBold(true);
    unit_->setFont(bold);
    unit_->setVisible(false);
    auto* prompt = new QLabel(prompt_, this);
    name_ = new QLineEdit(user, this);
    password_ = new QLineEdit(password, this);
    password_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(tr("System name:"), name_);
    form->addRow(tr("Password:"), password_);
    use_for_others_ =
        new QCheckBox(tr("Use these credentials for the other units that ask in this run"), this);
    waiting_ = new QLabel(this);
    waiting_->setVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unit_);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addWidget(use_for_others_);
    layout->addWidget(waiting_);
    layout->addWidget(buttons);
    password_->setFocus();
}

void DlgCertification2::SetUnit(const QString& unit) {
    unit_->setText(unit);
    unit_->setVisible(!unit.isEmpty());
}

void DlgCertification2::SetWaiting(int waiting) {
    waiting_->setText(waiting > 0 ? tr("%n more unit(s) waiting to ask.", nullptr, waiting)
                                  : QString());
    waiting_->setVisible(waiting > 0);
}

// One worker's question and, once the user has answered, the answer.
struct QtCredentialPrompt::Question {
    std::string server;
    int port = 0;
    std::string user;
    std::string password;

    std::mutex mutex;
    std::condition_variable answered_signal;
    bool answered = false;
    Answer answer = Answer::Failed;

    void Answered(Answer result, const std::string& new_user, const std::string& new_password) {
        std::lock_guard lock(mutex);
        if (result == Answer::Ok) {
            user = new_user;
            password = new_password;
        }
        answer = result;
        answered = true;
        answered_signal.notify_all();
    }
};

QtCredentialPrompt::QtCredentialPrompt(QWidget* dialog_parent) : dialog_parent_(dialog_parent) {}

void QtCredentialPrompt::BeginRun(UnitNamer namer, QWidget* above) {
    namer_ = std::move(namer);
    above_ = above;
    for_others_.reset();
    answered_for_others_.clear();
}

void QtCredentialPrompt::EndRun() {
    namer_ = nullptr;
    above_ = nullptr;
    for_others_.reset();
    answered_for_others_.clear();
}

http::CredentialPrompt::Answer QtCredentialPrompt::Ask(const std::string& server, int port,
                                                       std::string& user, std::string& password) {
    auto question = std::make_shared<Question>();
    question->server = server;
    question->port = port;
    question->user = user;
    question->password = password;

    if (QThread::currentThread() == thread()) {
        ShowModal(question);  // answered before it returns
    } else {
        // A queued call runs when the waiting user-interface thread pumps its
        // events (the run's driver does every few milliseconds).
        {
            std::lock_guard lock(handed_over_mutex_);
            handed_over_.push_back(question);
        }
        if (!QMetaObject::invokeMethod(this, "TakeHandedOver", Qt::QueuedConnection)) {
            std::lock_guard lock(handed_over_mutex_);
            handed_over_.erase(std::find(handed_over_.begin(), handed_over_.end(), question));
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

void QtCredentialPrompt::TakeHandedOver() {
    std::deque<std::shared_ptr<Question>> taken;
    {
        std::lock_guard lock(handed_over_mutex_);
        taken.swap(handed_over_);
    }
    for (const std::shared_ptr<Question>& question : taken) {
        Enqueue(question);
    }
}

DlgCertification2* QtCredentialPrompt::MakeDialog(const Question& question, QWidget* parent) {
    auto* dialog =
        new DlgCertification2(FromLatin1(question.server), question.port, FromLatin1(question.user),
                              FromLatin1(question.password), parent);
    if (namer_) {
        dialog->SetUnit(namer_(question.server, question.port));
    }
    if (!parent && dialog_parent_) {
        QRect rect(QPoint(0, 0), dialog->sizeHint());
        rect.moveCenter(dialog_parent_->geometry().center());
        dialog->move(rect.topLeft());
    }
    return dialog;
}

void QtCredentialPrompt::ShowModal(const std::shared_ptr<Question>& question) {
    // The main frame is disabled during a run; the dialog stands on its own.
    std::unique_ptr<DlgCertification2> dialog(MakeDialog(*question, above_));
    ++open_dialogs_;
    const int result = RunDialog(*dialog);
    --open_dialogs_;
    question->Answered(result == QDialog::Accepted ? Answer::Ok : Answer::Cancel,
                       ToLatin1(dialog->NameField()->text()),
                       ToLatin1(dialog->PasswordField()->text()));
}

void QtCredentialPrompt::Enqueue(const std::shared_ptr<Question>& question) {
    queue_.push_back(question);
    if (shown_) {
        shown_->SetWaiting(Waiting());
        return;
    }
    ShowNext();
}

void QtCredentialPrompt::ShowNext() {
    while (!queue_.empty()) {
        std::shared_ptr<Question> question = queue_.front();
        queue_.pop_front();
        const std::pair<std::string, int> unit(question->server, question->port);
        if (for_others_ && answered_for_others_.insert(unit).second) {
            // Answered once for the other units; asked again, the unit gets
            // the dialog (those credentials did not do for it).
            question->Answered(Answer::Ok, for_others_->first, for_others_->second);
            continue;
        }
        // Above the run's window, which stays on top, and one at a time.
        DlgCertification2* dialog = MakeDialog(*question, above_);
        dialog->SetWaiting(Waiting());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (above_) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        }
        ++open_dialogs_;
        shown_ = dialog;
        connect(dialog, &QDialog::finished, this, [this, question, dialog, unit](int result) {
            --open_dialogs_;
            shown_ = nullptr;
            const std::string user = ToLatin1(dialog->NameField()->text());
            const std::string password = ToLatin1(dialog->PasswordField()->text());
            const bool ok = result == QDialog::Accepted;
            if (ok && dialog->UseForOthersBox()->isChecked()) {
                for_others_.emplace(user, password);
                answered_for_others_.insert(unit);
            }
            question->Answered(ok ? Answer::Ok : Answer::Cancel, user, password);
            ShowNext();
        });
        ShowDialog(*dialog);
        dialog->raise();
        dialog->activateWindow();
        return;
    }
}

}  // namespace vr6200::app
