/*
 * Shows a modal progress window whose bar fills on a timer rather than from real progress, one
 * step each kStepInterval until full after about fill_time. Only Finish can close it: Escape,
 * Enter, Return and close requests are swallowed until then.
 */
#include "dialogs/dlg_scan_progress.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace vr6200::app {

DlgScanProgress::DlgScanProgress(const QString& title, const QString& text,
                                 std::chrono::milliseconds fill_time, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(title);
    text_ = new QLabel(text, this);
    detail_ = new QLabel(this);
    detail_->setVisible(false);
    bar_ = new QProgressBar(this);
    // At least one step: a fill time shorter than one interval still gives a range of 0 to 1, and
    // ten intervals give 0 to 10.
    bar_->setRange(0, std::max<int>(1, static_cast<int>(fill_time / kStepInterval)));
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(detail_);
    layout->addWidget(bar_);
    setMinimumWidth(320);
    steps_.setInterval(kStepInterval);
    connect(&steps_, &QTimer::timeout, this, &DlgScanProgress::Advance);
}

void DlgScanProgress::SetDetail(const QString& detail) {
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
}

void DlgScanProgress::Open() {
    // Opened without blocking: the caller keeps running while the timer advances the bar.
    setWindowModality(Qt::ApplicationModal);
    steps_.start();
    show();
}

void DlgScanProgress::Advance() {
    if (bar_->value() < bar_->maximum()) {
        bar_->setValue(bar_->value() + 1);
    }
    if (bar_->value() >= bar_->maximum()) {
        steps_.stop();  // full, and stays so
    }
}

void DlgScanProgress::Finish() {
    steps_.stop();
    finishing_ = true;
    done(QDialog::Accepted);
}

void DlgScanProgress::reject() {
    if (finishing_) {
        QDialog::reject();
    }
}

void DlgScanProgress::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // Enter and Return are swallowed too, so no default button fires.
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void DlgScanProgress::closeEvent(QCloseEvent* event) {
    if (!finishing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace vr6200::app
