/*
 * Shows the credential question raised when a unit refuses during a transfer run, and turns the
 * filled-in dialog into a CredentialReply. QtCredentialPresenter runs the dialog modally when
 * asked on its own thread. A worker's question is instead pushed into handed_over_ under a mutex,
 * and a queued TakeHandedOver call shows it without blocking; the answered callback gets the reply
 * when the dialog finishes. shown_ and open_dialogs_ track the open dialog so that queued waiting
 * counts reach it.
 */
#include "dialogs/dlg_certification2.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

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
    // Passing the count with %n picks the plural form; zero or less clears and hides the line.
    waiting_->setText(waiting > 0 ? tr("%n more unit(s) waiting to ask.", nullptr, waiting)
                                  : QString());
    waiting_->setVisible(waiting > 0);
}

QtCredentialPresenter::QtCredentialPresenter(QWidget* dialog_parent)
    : dialog_parent_(dialog_parent) {}

bool QtCredentialPresenter::KeepsTurning() const {
    // True only when called on the presenter's own thread, the one whose events Turn's
    // processEvents pumps.
    return QThread::currentThread() == thread();
}

void QtCredentialPresenter::Turn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtCredentialPresenter::SetWaiting(int waiting) {
    // Stored atomically because workers call this from other threads; the dialog itself is touched
    // only in ShowWaiting, on the presenter's thread.
    waiting_.store(waiting);
    // Shown from the events, so that the dialog takes the latest count.
    QMetaObject::invokeMethod(this, "ShowWaiting", Qt::QueuedConnection);
}

void QtCredentialPresenter::ShowWaiting() {
    if (shown_) {
        shown_->SetWaiting(waiting_.load());
    }
}

http::CredentialReply QtCredentialPresenter::ReplyOf(const DlgCertification2& dialog, bool ok) {
    http::CredentialReply reply;
    reply.answer = ok ? http::CredentialPrompt::Answer::Ok : http::CredentialPrompt::Answer::Cancel;
    reply.user = ToLatin1(dialog.NameField()->text());
    reply.password = ToLatin1(dialog.PasswordField()->text());
    // The checkbox counts only with OK, so a cancelled reply never has for_others set; user and
    // password are filled in even on Cancel.
    reply.for_others = ok && dialog.UseForOthersBox()->isChecked();
    return reply;
}

DlgCertification2* QtCredentialPresenter::MakeDialog(const http::CredentialQuestion& question,
                                                     QWidget* parent) {
    auto* dialog =
        new DlgCertification2(FromLatin1(question.server), question.port, FromLatin1(question.user),
                              FromLatin1(question.password), parent);
    dialog->SetUnit(QString::fromStdString(question.unit));
    dialog->SetWaiting(waiting_.load());
    // With no run window given, the dialog is centred on dialog_parent_'s geometry without
    // becoming its child.
    if (!parent && dialog_parent_) {
        QRect rect(QPoint(0, 0), dialog->sizeHint());
        rect.moveCenter(dialog_parent_->geometry().center());
        dialog->move(rect.topLeft());
    }
    return dialog;
}

void QtCredentialPresenter::Show(const http::CredentialQuestion& question, Answered answered) {
    if (QThread::currentThread() == thread()) {
        // The main frame is disabled during a run; the dialog stands on its own.
        std::unique_ptr<DlgCertification2> dialog(MakeDialog(question, above_));
        ++open_dialogs_;
        shown_ = dialog.get();
        // open_dialogs_ and shown_ cover exactly the modal run, so ShowWaiting reaches this dialog
        // while it is open.
        const int result = RunDialog(*dialog);
        shown_ = nullptr;
        --open_dialogs_;
        // The reply is built before the unique_ptr deletes the dialog on return.
        answered(ReplyOf(*dialog, result == QDialog::Accepted));
        return;
    }
    // A queued call runs when the waiting user-interface thread pumps its
    // events (the run's driver does every few milliseconds).
    {
        std::lock_guard lock(handed_over_mutex_);
        handed_over_.push_back({question, answered});
    }
    // If the queued call cannot be posted, the question just pushed is taken back and answered
    // Failed at once, so the caller still gets an answer.
    if (!QMetaObject::invokeMethod(this, "TakeHandedOver", Qt::QueuedConnection)) {
        {
            std::lock_guard lock(handed_over_mutex_);
            handed_over_.pop_back();
        }
        http::CredentialReply failed;
        failed.answer = http::CredentialPrompt::Answer::Failed;
        answered(failed);
    }
}

void QtCredentialPresenter::TakeHandedOver() {
    std::deque<Question> taken;
    {
        std::lock_guard lock(handed_over_mutex_);
        // Swapping under the lock takes all queued questions at once and releases the lock before
        // any dialog is created.
        taken.swap(handed_over_);
    }
    for (Question& question : taken) {
        // Above the run's window, which stays on top; one at a time, as the
        // hand-over asks.
        DlgCertification2* dialog = MakeDialog(question.question, above_);
        // Nothing else owns the dialog, so it frees itself when closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (above_) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        }
        ++open_dialogs_;
        shown_ = dialog;
        connect(dialog, &QDialog::finished, this,
                [this, dialog, answered = std::move(question.answered)](int result) {
                    --open_dialogs_;
                    // shown_ may already point at a later dialog from the same batch, which must
                    // stay tracked.
                    if (shown_ == dialog) {
                        shown_ = nullptr;
                    }
                    answered(ReplyOf(*dialog, result == QDialog::Accepted));
                });
        // Returns at once; with a test runner installed, the runner answers the dialog from the
        // event loop.
        ShowDialog(*dialog);
        dialog->raise();
        dialog->activateWindow();
    }
}

}  // namespace vr6200::app
