#include "pages/deferred_message.h"

#include <QMetaObject>
#include <QWidget>

namespace vr6200::pages {

DeferredMessage::DeferredMessage(QWidget* owner) : owner_(owner) {}

void DeferredMessage::Post(app::MessageRequest request, std::function<void()> then) {
    if (pending_ || owner_ == nullptr) {
        return;
    }
    pending_ = true;
    // The owner is the context object: the call is dropped when it dies, and
    // the message object lives in the owner, so `this` lives as long.
    QMetaObject::invokeMethod(
        owner_.data(),
        [this, request = std::move(request), then = std::move(then)] {
            app::Messages().Show(owner_, request);
            pending_ = false;
            if (then) {
                then();
            }
        },
        Qt::QueuedConnection);
}

void DeferredMessage::PostWarning(const QString& text, std::function<void()> then) {
    Post(app::MessageRequest{text, app::kAppCaption, app::MsgIcon::Warning, app::MsgButtons::Ok},
         std::move(then));
}

}  // namespace vr6200::pages
