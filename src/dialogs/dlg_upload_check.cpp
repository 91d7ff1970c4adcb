/*
 * Builds the findings dialog and the helper that shows it only when there is something to show.
 * The findings are joined one per line into a read-only, unwrapped text box above an Upload anyway
 * button, which accepts, and a Cancel button, which rejects.
 */
#include "dialogs/dlg_upload_check.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_runner.h"

namespace vr6200::app {

DlgUploadCheck::DlgUploadCheck(const Texts& texts, const QStringList& findings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(texts.header, this));
    list_ = new QPlainTextEdit(this);
    list_->setReadOnly(true);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    list_->setPlainText(findings.join('\n'));
    list_->setMinimumSize(560, 200);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    upload_anyway_ = buttons->addButton(texts.upload_anyway, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
    // Making Cancel the default means pressing Enter declines the upload.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString DlgUploadCheck::Findings() const {
    return list_->toPlainText();
}

bool ConfirmUploadFindings(QWidget* parent, const DlgUploadCheck::Texts& texts,
                           const QStringList& findings) {
    // An empty list skips the dialog entirely and counts as consent.
    if (findings.isEmpty())
        return true;
    DlgUploadCheck dialog(texts, findings, parent);
    // The dialog lives on the stack and ends with this call. Any result other than Accepted, such
    // as Cancel or closing the window, reads as a refusal.
    return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace vr6200::app
