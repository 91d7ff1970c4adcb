/*
 * Shows a run's progress from the RunProgress calls its owner makes: RunStarted resets the counts
 * and the clock, UnitStarted and UnitEnded add and remove units in a map keyed by unit number, and
 * each call redraws count, bar and list through ShowCounts. A one-second timer refreshes the
 * elapsed time apart from that. The stop button only sets a flag the run reads through
 * StopRequested and emits StopClicked. reject and closeEvent refuse to end the dialog until Finish
 * sets finishing_.
 */
#include "dialogs/dlg_run_progress.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "dialogs/message_box.h"

namespace vr6200::app {

// Truncates to whole seconds: 59999 ms gives "0:59" and 3600000 ms gives "1:00:00"; minutes below
// an hour aren't padded, so 600000 ms gives "10:00".
QString ElapsedTimeText(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    const QChar zero('0');
    if (seconds >= 3600) {
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, zero)
            .arg(seconds % 60, 2, 10, zero);
    }
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
}

DlgRunProgress::DlgRunProgress(const QString& heading, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(kAppCaption);
    heading_ = new QLabel(heading, this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setWordWrap(true);
    count_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    elapsed_ = new QLabel(this);
    detail_ = new QLabel(this);
    detail_->setVisible(false);
    running_label_ = new QLabel(tr("Units still running:"), this);
    running_list_ = new QListWidget(this);
    running_list_->setSelectionMode(QAbstractItemView::NoSelection);
    running_list_->setFocusPolicy(Qt::NoFocus);
    // About five lines; the list scrolls beyond.
    running_list_->setMinimumHeight(running_list_->fontMetrics().height() * 5 + 8);
    stop_ = new QPushButton(tr("Stop after running units"), this);
    stop_->setAutoDefault(false);
    // The flag is set before the signal so receivers already see StopRequested true; the disabled
    // button can't be clicked twice.
    connect(stop_, &QPushButton::clicked, this, [this] {
        stop_requested_ = true;
        stop_->setEnabled(false);
        ShowCounts();
        emit StopClicked();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stop_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(count_);
    layout->addWidget(bar_);
    layout->addWidget(elapsed_);
    layout->addWidget(detail_);
    layout->addWidget(running_label_);
    layout->addWidget(running_list_, 1);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    clock_.start();
    ticks_.setInterval(1000);
    connect(&ticks_, &QTimer::timeout, this, &DlgRunProgress::Tick);
    ticks_.start();
    ShowCounts();
    Tick();
}

void DlgRunProgress::RunStarted(int total) {
    total_ = total;
    done_ = 0;
    running_.clear();
    running_list_->clear();
    // The clock restarts so the elapsed time counts from the run's start; an earlier stop request
    // is kept.
    clock_.restart();
    ShowCounts();
    Tick();
}

void DlgRunProgress::UnitStarted(int unit, const QString& label) {
    // A repeated start of the same unit replaces its label; an empty label shows unit 7 as "Unit
    // 7".
    running_[unit] = label.isEmpty() ? tr("Unit %1").arg(unit) : label;
    ShowCounts();
}

void DlgRunProgress::UnitEnded(int unit) {
    // A running unit counts as done; an unknown one counts only while done_ is below total_, so
    // with total 3 and done 3 an unknown unit leaves done at 3.
    if (running_.erase(unit) > 0 || done_ < total_) {
        ++done_;
    }
    ShowCounts();
}

std::vector<int> DlgRunProgress::Running() const {
    std::vector<int> units;
    // The map yields units in ascending order.
    for (const auto& [unit, label] : running_) {
        units.push_back(unit);
    }
    return units;
}

void DlgRunProgress::SetDetail(const QString& text) {
    detail_->setText(text);
    detail_->setVisible(!text.isEmpty());
}

void DlgRunProgress::SetStoppable(bool stoppable) {
    stop_->setVisible(stoppable);
}

void DlgRunProgress::ShowCounts() {
    QString count = tr("%1 of %2 units done").arg(done_).arg(total_);
    if (stop_requested_) {
        count += QStringLiteral("\n") + tr("Stopping: units not started yet are left out.");
    }
    count_->setText(count);
    // A range of at least 0 to 1, because a zero total would give 0 to 0, which QProgressBar shows
    // as a busy indicator.
    bar_->setRange(0, std::max(total_, 1));
    bar_->setValue(std::min(done_, std::max(total_, 1)));
    running_list_->clear();
    for (const auto& [unit, label] : running_) {
        running_list_->addItem(label);
    }
}

void DlgRunProgress::Tick() {
    elapsed_->setText(tr("Elapsed time: %1").arg(ElapsedTimeText(clock_.elapsed())));
}

void DlgRunProgress::Finish() {
    ticks_.stop();
    // Set before done so that reject and closeEvent let the dialog end.
    finishing_ = true;
    done(QDialog::Accepted);
}

void DlgRunProgress::reject() {
    if (finishing_) {
        QDialog::reject();
    }
}

void DlgRunProgress::closeEvent(QCloseEvent* event) {
    if (!finishing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace vr6200::app
