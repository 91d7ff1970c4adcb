// The window of a long run over the units: the run's message as heading,
// units done of the total, the elapsed time, the units still being worked on,
// an optional line of detail (a wait's seconds left) and a "Stop after
// running units" button. It has no close button and ignores Escape; its owner
// ends it when the run is over.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <map>

#include "dialogs/run_progress.h"

namespace vr6200::app {

class DlgRunProgress : public QDialog, public RunProgress {
    Q_OBJECT
  public:
    explicit DlgRunProgress(const QString& heading, QWidget* parent = nullptr);

    // RunProgress
    void RunStarted(int total) override;
    void UnitStarted(int unit, const QString& label) override;
    void UnitEnded(int unit) override;
    bool StopRequested() const override { return stop_requested_; }

    // A line under the counts (empty hides it): what the run waits for.
    void SetDetail(const QString& text);
    // Without a way to stop the run, the button is not shown.
    void SetStoppable(bool stoppable);
    // Closes the window for good.
    void Finish();

    QString Heading() const { return heading_->text(); }
    int Total() const { return total_; }
    int Done() const { return done_; }
    // The units being worked on now, by number.
    std::vector<int> Running() const;
    QString CountText() const { return count_->text(); }
    QString ElapsedText() const { return elapsed_->text(); }
    QString DetailText() const { return detail_->text(); }
    QListWidget* RunningList() const { return running_list_; }
    QPushButton* StopButton() const { return stop_; }
    // Refreshes the elapsed time (the timer's work; tests call it directly).
    void Tick();

  signals:
    // The user asked to stop: units not started yet are not started.
    void StopClicked();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowCounts();

    QLabel* heading_;
    QLabel* count_;
    QProgressBar* bar_;
    QLabel* elapsed_;
    QLabel* detail_;
    QLabel* running_label_;
    QListWidget* running_list_;
    QPushButton* stop_;
    QTimer ticks_;
    QElapsedTimer clock_;
    std::map<int, QString> running_;
    int total_ = 0;
    int done_ = 0;
    bool stop_requested_ = false;
    bool finishing_ = false;
};

// Minutes and seconds, "1:05"; hours when it takes that long, "1:02:05".
QString ElapsedTimeText(qint64 milliseconds);

}  // namespace vr6200::app
