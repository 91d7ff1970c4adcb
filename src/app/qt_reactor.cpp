#include "app/qt_reactor.h"

#include <QTimerEvent>

namespace vr6200::app {

QtReactor::QtReactor(QObject* parent) : QObject(parent) {}

QtReactor::~QtReactor() {
    for (const auto& [qt_id, timer] : timers_) {
        killTimer(qt_id);
    }
}

scan::Reactor::TimerId QtReactor::StartTimer(std::chrono::milliseconds delay,
                                             std::function<void()> callback) {
    const int qt_id = startTimer(std::max(delay, std::chrono::milliseconds(0)), Qt::PreciseTimer);
    if (qt_id == 0) {
        return 0;  // Qt refused (no event loop on this thread)
    }
    const TimerId id = next_id_++;
    timers_.emplace(qt_id, Timer{id, std::move(callback)});
    qt_timer_ids_.emplace(id, qt_id);
    return id;
}

void QtReactor::StopTimer(TimerId id) {
    const auto found = qt_timer_ids_.find(id);
    if (found == qt_timer_ids_.end()) {
        return;
    }
    killTimer(found->second);
    timers_.erase(found->second);
    qt_timer_ids_.erase(found);
}

void QtReactor::timerEvent(QTimerEvent* event) {
    const auto found = timers_.find(event->timerId());
    if (found == timers_.end()) {
        QObject::timerEvent(event);
        return;
    }
    // One-shot: forget the timer before the callback, which may start or
    // stop timers itself.
    killTimer(found->first);
    std::function<void()> callback = std::move(found->second.callback);
    qt_timer_ids_.erase(found->second.id);
    timers_.erase(found);
    if (callback) {
        callback();
    }
}

void QtReactor::WatchReadable(int fd, std::function<void()> callback) {
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    const auto found = watches_.find(fd);
    if (found != watches_.end()) {
        found->second.callback = std::move(shared);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] {
        const auto watch = watches_.find(fd);
        if (watch == watches_.end()) {
            return;
        }
        // Keeps the callback alive even if it unwatches or rewatches its fd.
        const std::shared_ptr<std::function<void()>> callback = watch->second.callback;
        if (*callback) {
            (*callback)();
        }
    });
    watches_.emplace(fd, Watch{notifier, std::move(shared)});
}

void QtReactor::UnwatchReadable(int fd) {
    const auto found = watches_.find(fd);
    if (found == watches_.end()) {
        return;
    }
    // The notifier may be the sender of the signal being handled right now.
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    watches_.erase(found);
}

}  // namespace vr6200::app
