// The scan layer's reactor over the Qt event loop: timers and socket
// readiness arrive on the GUI thread like every other event.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <unordered_map>

#include "scan/reactor.h"

namespace vr6200::app {

// Must be created, used and destroyed on the thread that runs its event loop.
class QtReactor : public QObject, public scan::Reactor {
    Q_OBJECT
  public:
    explicit QtReactor(QObject* parent = nullptr);
    ~QtReactor() override;

    TimerId StartTimer(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void StopTimer(TimerId id) override;
    void WatchReadable(int fd, std::function<void()> callback) override;
    void UnwatchReadable(int fd) override;

    size_t PendingTimers() const { return timers_.size(); }

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    struct Timer {
        TimerId id;
        std::function<void()> callback;
    };
    struct Watch {
        QSocketNotifier* notifier;  // child of this object
        std::shared_ptr<std::function<void()>> callback;
    };

    TimerId next_id_ = 1;
    std::unordered_map<int, Timer> timers_;          // by Qt's timer id
    std::unordered_map<TimerId, int> qt_timer_ids_;  // our id -> Qt's
    std::unordered_map<int, Watch> watches_;         // by fd
};

}  // namespace vr6200::app
