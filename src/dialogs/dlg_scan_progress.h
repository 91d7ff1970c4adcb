// The modal progress window of the unit scanning tool ("Scan Status",
// "Network Setting Change"): a text and a bar that fills in a given time and
// then stays full. It has no buttons and ignores Enter, Escape and the close
// button; only its owner ends it, when the search is over.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <chrono>

namespace vr6200::app {

class DlgScanProgress : public QDialog {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kStepInterval{250};

    // `title` is the whole window title. The bar takes fill_time / 250 ms
    // steps (at least one).
    DlgScanProgress(const QString& title, const QString& text, std::chrono::milliseconds fill_time,
                    QWidget* parent = nullptr);

    // Blocks input to every other window of the program without running an
    // event loop of its own, so socket and timer events keep flowing.
    void Open();
    // Closes the window for good; the owner's way to end it.
    void Finish();

    QString Text() const { return text_->text(); }
    // A line under the text: what the step waits for (empty hides it).
    void SetDetail(const QString& detail);
    QString Detail() const { return detail_->text(); }
    int Steps() const { return bar_->maximum(); }
    int Step() const { return bar_->value(); }
    // Advances the bar by one step (the timer's work; tests call it directly).
    void Advance();

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* text_;
    QLabel* detail_;
    QProgressBar* bar_;
    QTimer steps_;
    bool finishing_ = false;
};

}  // namespace vr6200::app
