/*
 * Start-up dialog that lists the known systems after a "(New System)" entry at index 0. On OK it
 * either returns an empty name for a new system, or checks the typed password through the
 * PasswordCheck and keeps the dialog open when the check fails. Changing the selection enables the
 * password box only for a known system and clears any hint.
 */
#include "dialogs/dlg_certification.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/message_box.h"

namespace vr6200::app {

DlgCertification::DlgCertification(const std::vector<std::string>& systems,
                                   const std::string& current, PasswordCheck check, QWidget* parent)
    : QDialog(parent), check_(std::move(check)) {
    setWindowTitle(kAppCaption);
    auto* prompt = new QLabel(tr("Select system name and enter password.\n"
                                 "For a new system setting, select (New System) and press OK."),
                              this);
    list_ = new QComboBox(this);
    list_->addItem(tr("(New System)"));
    int selected = 0;
    for (const std::string& name : systems) {
        // Names go in as Latin-1, matching the toLatin1 conversion that accept applies on the way
        // back.
        list_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        // An empty current never matches, so it leaves "(New System)" selected; with duplicate
        // names the last match wins.
        if (name == current && !current.empty()) {
            selected = list_->count() - 1;
        }
    }
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(tr("System name:"), list_);
    form->addRow(tr("Password:"), password_);
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    hint_->setVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgCertification::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgCertification::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addWidget(hint_);
    layout->addWidget(buttons);

    list_->setCurrentIndex(selected);
    // Connected after the index is set, so the preselection does not fire the slot;
    // SelectionChanged is then called once directly to set the initial enabled state.
    connect(list_, &QComboBox::currentIndexChanged, this, &DlgCertification::SelectionChanged);
    SelectionChanged();
    if (selected > 0) {
        password_->setFocus();
    }
}

void DlgCertification::SelectionChanged() {
    password_->setEnabled(IsKnownSelected());
    hint_->clear();
    hint_->setVisible(false);
}

void DlgCertification::accept() {
    if (!IsKnownSelected()) {
        // An empty chosen_ tells the caller that a new system was picked.
        chosen_.clear();
        QDialog::accept();
        return;
    }
    const std::string name = list_->currentText().toLatin1().toStdString();
    // With no check installed, every known system is refused.
    if (!check_ || !check_(name, password_->text().toLatin1().toStdString())) {
        if (password_->text().isEmpty()) {
            // Typing in the list selects the system whose name starts so, and
            // Enter there comes here: no password was given yet, none refused.
            hint_->setText(tr("Enter the password of the system %1.").arg(list_->currentText()));
            hint_->setVisible(true);
            password_->setFocus();
            return;
        }
        // A wrong non-empty password gets a warning, and its text is selected so that typing
        // replaces it.
        ShowMessage(this, tr("Invalid password."), MsgIcon::Warning);
        password_->selectAll();
        password_->setFocus();
        return;
    }
    chosen_ = name;
    QDialog::accept();
}

}  // namespace vr6200::app
