/*
 * Converts between the model's single-byte texts and Qt strings, and runs the save dialog that
 * names a system. DlgSave's OK hands the three fields to the files layer's check, rewrites the
 * name field with the name the check returns, shows its messages and closes only when the check
 * allows; QtSaveDialog runs it modally and reads the answer from the fields afterwards.
 */
#include "dialogs/dlg_save.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/message_text.h"

namespace vr6200::app {

QString FromLatin1(const std::string& text) {
    // The explicit length keeps bytes after an embedded NUL.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Latin-1 covers only code points up to U+00FF, so only such text converts exactly.
std::string ToLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}

DlgSave::DlgSave(System& system, QWidget* parent) : QDialog(parent), system_(system) {
    setWindowTitle(kAppCaption);
    name_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_again_ = new QLineEdit(this);
    password_again_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(tr("System name:"), name_);
    form->addRow(tr("Password:"), password_);
    form->addRow(tr("Password (reentry):"), password_again_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgSave::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgSave::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    name_->setFocus();
}

std::string DlgSave::SystemName() const {
    return ToLatin1(name_->text());
}

std::string DlgSave::Password() const {
    return ToLatin1(password_->text());
}

void DlgSave::accept() {
    const files::SaveDialogCheck check =
        files::CheckSaveDialog(system_, ToLatin1(name_->text()), ToLatin1(password_->text()),
                               ToLatin1(password_again_->text()));
    name_->setText(FromLatin1(check.shown_system_name));
    for (const files::UserMessage& message : check.messages) {
        ShowMessage(this, MessageText(message.text),
                    message.icon == files::UserMessage::Icon::kInformation ? MsgIcon::Information
                                                                           : MsgIcon::Warning);
    }
    if (check.close_with_ok) {
        QDialog::accept();
    } else {
        name_->setFocus();
    }
}

std::optional<files::SaveDialog::Answer> QtSaveDialog::Run(System& system) {
    DlgSave dialog(system, parent_);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // The dialog is still in scope, so the fields hold what OK accepted, with the name as the
    // check rewrote it.
    return Answer{dialog.SystemName(), dialog.Password()};
}

}  // namespace vr6200::app
