/*
 * Builds the subnet mask, default gateway and assignment range dialogs and overrides their accept
 * so that OK first runs the caller's check. Each constructor lays out a prompt, line edits and an
 * OK/Cancel box. OK reaches the overridden accept below. A refusal returns without calling
 * QDialog::accept, so the dialog stays open with the refused field focused and fully selected.
 */
#include "dialogs/dlg_scan_settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vr6200::app {
namespace {

// Cancel goes to reject. Because accept is virtual, OK lands in the dialogs' own accept overrides
// rather than QDialog's.
QDialogButtonBox* AddOkCancel(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// Selecting the whole text lets the user retype the refused value at once instead of editing
// around it.
void Refocus(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

}  // namespace

DlgScanAddress::DlgScanAddress(const QString& title, const QString& prompt, const QString& preset,
                               Check check, QWidget* parent)
    : QDialog(parent), prompt_(prompt), previous_(preset), check_(std::move(check)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    address_ = new QLineEdit(preset, this);
    // Fifteen characters is the length of the longest dotted IPv4 address, such as
    // 255.255.255.255.
    address_->setMaxLength(15);
    layout->addWidget(address_);
    AddOkCancel(this, layout);
}

void DlgScanAddress::accept() {
    // Without a check every text is accepted. The typed text is trimmed before it is checked. A
    // refusal puts back the preset given to the constructor, not whatever was typed last.
    if (check_ && !check_(address_->text().trimmed().toStdString())) {
        address_->setText(previous_);
        Refocus(address_);
        return;
    }
    QDialog::accept();
}

DlgScanRange::DlgScanRange(const QString& start, int count, Check check, QWidget* parent)
    : QDialog(parent), previous_start_(start), check_(std::move(check)) {
    setWindowTitle(tr("Assignment range settings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("IP address used for assignment."), this));
    auto* fields = new QFormLayout;
    start_ = new QLineEdit(start, this);
    start_->setMaxLength(15);
    count_ = new QLineEdit(QString::number(count), this);
    // Two characters allow counts up to 99.
    count_->setMaxLength(2);
    fields->addRow(tr("Start address:"), start_);
    fields->addRow(tr("Numbers:"), count_);
    layout->addLayout(fields);
    AddOkCancel(this, layout);
}

void DlgScanRange::accept() {
    bool is_number = false;
    // Anything that is not a number, an empty field included, goes to the check as 0, so the
    // caller alone decides how to refuse it.
    int count = count_->text().trimmed().toInt(&is_number);
    if (!is_number) {
        count = 0;
    }
    // Without a check the switch takes kNothing and the dialog closes. A refused start address is
    // reset to its preset. A refused count keeps the typed text so the user can correct it.
    switch (check_ ? check_(start_->text().trimmed().toStdString(), count) : Refused::kNothing) {
        case Refused::kStartAddress:
            start_->setText(previous_start_);
            Refocus(start_);
            return;
        case Refused::kCount:
            Refocus(count_);
            return;
        case Refused::kNothing:
            break;
    }
    QDialog::accept();
}

}  // namespace vr6200::app
