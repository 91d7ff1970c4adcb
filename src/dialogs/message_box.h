// Every message box of the desktop program goes through MessageBoxes, so the
// tests record and answer them instead of blocking on a modal window.
#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <vector>

#include "messages/messages.h"

class QWidget;

namespace vr6200::app {

inline const QString kAppCaption = QString::fromLatin1(messages::kCaption);

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// One unit that a run could not finish, as the failure list shows it.
struct FailureRow {
    int unit = 0;
    QString name;
    QString address;
    QString reason;
};

struct MessageRequest {
    QString text;
    QString caption = kAppCaption;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    // No (rather than Yes) is the button Enter presses: for questions whose
    // Yes gives up something.
    bool default_no = false;
    // A run's failed units: shown as a table under the text's first line
    // (DlgFailureList) instead of a box, sorted by unit.
    std::vector<FailureRow> failures = {};
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows the message and returns the button pressed; closing the box
    // answers Cancel (No for Yes/No boxes, Ok for Ok boxes).
    virtual MsgAnswer Show(QWidget* parent, const MessageRequest& request) = 0;
};

// The modal QMessageBox.
class QtMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget* parent, const MessageRequest& request) override;
};

// Records every request and answers from a queue filled in advance; when the
// queue is empty it answers what closing the box would.
class RecordingMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer Show(QWidget* parent, const MessageRequest& request) override;

    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    const std::vector<MessageRequest>& Shown() const { return shown_; }
    // Texts shown so far, in order.
    std::vector<QString> Texts() const;
    void Clear() { shown_.clear(); }
    size_t UnusedAnswers() const { return answers_.size(); }

  private:
    std::deque<MsgAnswer> answers_;
    std::vector<MessageRequest> shown_;
};

// What closing the box answers for the given buttons.
MsgAnswer EscapeAnswer(MsgButtons buttons);

// The program-wide implementation: QtMessageBoxes unless one was installed.
MessageBoxes& Messages();
// Installs `boxes` (not owned) until the returned guard ends; guards nest.
class ScopedMessageBoxes {
  public:
    explicit ScopedMessageBoxes(MessageBoxes& boxes);
    ~ScopedMessageBoxes();
    ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
    ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;

  private:
    MessageBoxes* previous_;
};

// Shorthands for the common cases, all titled "VR-6200 Software" unless a
// caption is given.
MsgAnswer ShowMessage(QWidget* parent, const QString& text, MsgIcon icon = MsgIcon::Information,
                      MsgButtons buttons = MsgButtons::Ok, const QString& caption = kAppCaption);

}  // namespace vr6200::app
