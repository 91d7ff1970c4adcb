/*
 * Builds the password change dialog, whose two tab pages each hold three line edits in a titled
 * group, and the clock dialog. OK in DlgChangePasswd checks only the tab on show, through that
 * tab's check in the commands layer and the shared System. It shows the check's messages in order
 * and keeps the dialog open with the page focused when the check refuses; otherwise it refills the
 * other tab's fields from the System before closing. DlgTime reads an injectable clock and
 * rewrites its label once a second until the dialog is done.
 */
#include "dialogs/dlg_change_passwd.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/maintenance.h"
#include "dialogs/dlg_save.h"
#include "dialogs/message_box.h"
#include "dialogs/message_text.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::app {
namespace {

// Makes a masked line edit owned by parent; a max_length of zero or less keeps Qt's default length
// limit.
QLineEdit* PasswordEdit(QWidget* parent, int max_length = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    if (max_length > 0) {
        edit->setMaxLength(max_length);
    }
    return edit;
}

// A group box with a line of text above its fields.
QFormLayout* AddGroup(QWidget* page, const QString& title, const QString& text) {
    auto* group = new QGroupBox(title, page);
    auto* group_layout = new QVBoxLayout(group);
    auto* label = new QLabel(text, group);
    label->setWordWrap(true);
    group_layout->addWidget(label);
    auto* form = new QFormLayout;
    group_layout->addLayout(form);
    // Installs the page's one top-level layout, so AddGroup is called once per page; the stretch
    // keeps the group at the top when the page grows, and the caller fills the returned form.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return form;
}

// Shows each note in the order the check produced them; an empty list shows nothing.
void ShowMessages(QWidget* parent, const std::vector<commands::Note>& messages) {
    for (const commands::Note& message : messages) {
        ShowNote(parent, message);
    }
}

}  // namespace

DlgPasswd::DlgPasswd(QWidget* parent) : QWidget(parent) {
    QFormLayout* form =
        AddGroup(this, tr("System name, Password"), tr("Enter the new system name and password."));
    name_ = new QLineEdit(this);
    password_ = PasswordEdit(this);
    password_again_ = PasswordEdit(this);
    form->addRow(tr("System name:"), name_);
    form->addRow(tr("Password:"), password_);
    form->addRow(tr("Password (reentry):"), password_again_);
}

DlgStnPasswd::DlgStnPasswd(QWidget* parent) : QWidget(parent) {
    QFormLayout* form = AddGroup(this, tr("Station maintenance password"),
                                 tr("Change password to be used when activating the maintenance "
                                    "function from the master station."));
    old_ = PasswordEdit(this, commands::kStationPasswordDigits);
    new_ = PasswordEdit(this, commands::kStationPasswordDigits);
    new_again_ = PasswordEdit(this, commands::kStationPasswordDigits);
    form->addRow(tr("Old password:"), old_);
    form->addRow(tr("New password:"), new_);
    form->addRow(tr("New password(reentry):"), new_again_);
}

DlgChangePasswd::DlgChangePasswd(System& system, QWidget* parent)
    : QDialog(parent), system_(system) {
    setWindowTitle(tr("Password change"));
    tabs_ = new QTabWidget(this);
    // The pages are made without a parent; addTab reparents them into the tab widget, which then
    // owns them.
    system_page_ = new DlgPasswd;
    station_page_ = new DlgStnPasswd;
    tabs_->addTab(system_page_, tr("System password"));
    tabs_->addTab(station_page_, tr("Station maintenance password"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgChangePasswd::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DlgChangePasswd::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void DlgChangePasswd::accept() {
    // Only the tab on show is checked; the other tab's typed text is replaced below by the
    // System's values.
    if (tabs_->currentIndex() == kSystemTab) {
        const commands::DialogCheck check =
            commands::CheckSystemPasswordTab(system_, ToLatin1(system_page_->NameField()->text()),
                                             ToLatin1(system_page_->PasswordField()->text()),
                                             ToLatin1(system_page_->PasswordAgainField()->text()));
        // The name field takes the check's version of the name whether or not the check passes.
        system_page_->NameField()->setText(FromLatin1(check.shown_system_name));
        ShowMessages(this, check.messages);
        // On a refused check the dialog stays open with focus on the page so the user can correct
        // the entry.
        if (!check.close_with_ok) {
            system_page_->setFocus();
            return;
        }
        // The command reads the station password as unchanged.
        station_page_->NewField()->setText(FromLatin1(system_.GetStationPassword()));
    } else {
        const commands::DialogCheck check =
            commands::CheckStationPasswordTab(system_, ToLatin1(station_page_->OldField()->text()),
                                              ToLatin1(station_page_->NewField()->text()),
                                              ToLatin1(station_page_->NewAgainField()->text()));
        ShowMessages(this, check.messages);
        if (!check.close_with_ok) {
            station_page_->setFocus();
            return;
        }
        // The command reads the system name and password as unchanged.
        system_page_->NameField()->setText(FromLatin1(system_.GetSystemName()));
        // The password field gets the stored password decoded with the system name, so it holds
        // plain text rather than the encoded form.
        system_page_->PasswordField()->setText(
            FromLatin1(DecodePassword(system_.GetSystemName(), system_.GetPassword())));
    }
    QDialog::accept();
}

DlgTime::DlgTime(QWidget* parent, Clock clock)
    : QDialog(parent),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
    setWindowTitle(tr("System clock settings"));
    time_ = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Current time:"), time_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Filled once now so the label isn't empty during the first second before the timer fires.
    Refresh();
    connect(&timer_, &QTimer::timeout, this, &DlgTime::Refresh);
    timer_.start(1000);
}

QString DlgTime::FormatTime(const QDateTime& time) {
    // The C locale keeps month abbreviations in English whatever the system's language; MMM is the
    // three-letter month and HH the 24-hour clock.
    return QLocale::c().toString(time, QStringLiteral("MMM/dd/yyyy HH:mm:ss"));
}

void DlgTime::Refresh() {
    time_->setText(FormatTime(clock_()));
}

// OK, Cancel and Escape all end in done, so stopping the timer here ends the refreshes for every
// way of closing.
void DlgTime::done(int result) {
    timer_.stop();
    QDialog::done(result);
}

}  // namespace vr6200::app
