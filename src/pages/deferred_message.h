// A message that waits until the focus change that caused it has settled.
//
// A field or a grid cell refuses a value while the focus is leaving it. A
// modal box shown right there moves the focus again, inside the first focus
// change, and Qt then closes editors and finishes fields a second time. The
// page therefore posts the message: it is shown on the next turn of the event
// loop, and what should follow it (focus back to the field, its text
// selected) runs after the box is answered.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "dialogs/message_box.h"

class QWidget;

namespace vr6200::pages {

class DeferredMessage {
  public:
    // Messages are shown with `owner` as their parent; a message still
    // waiting when the owner dies is dropped.
    explicit DeferredMessage(QWidget* owner);

    // Shows the message on the next turn of the event loop through the
    // program's message boxes (app::Messages()), then runs `then`. While one
    // message waits or is shown, further ones are dropped: one refusal, one
    // box.
    void Post(app::MessageRequest request, std::function<void()> then = {});
    // A warning titled "VR-6200 Software", the pages' usual message.
    void PostWarning(const QString& text, std::function<void()> then = {});

    bool Pending() const { return pending_; }

  private:
    QPointer<QWidget> owner_;
    bool pending_ = false;
};

}  // namespace vr6200::pages
