#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>

#include "scan/reactor.h"

namespace vr6200::scan {

// The reactor of the command line, the simulator and the tests: one poll()
// loop on the calling thread. The clock is injectable so that tests can move
// time forward and fire timers without waiting.
class PollReactor : public Reactor {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Without a clock the reactor uses std::chrono::steady_clock.
    explicit PollReactor(Clock clock = {});
    ~PollReactor() override;
    PollReactor(const PollReactor&) = delete;
    PollReactor& operator=(const PollReactor&) = delete;

    TimerId StartTimer(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void StopTimer(TimerId id) override;
    void WatchReadable(int fd, std::function<void()> callback) override;
    void UnwatchReadable(int fd) override;

    // Waits up to `max_wait` (less when a timer falls due earlier) for a
    // watched fd, then runs every due timer and readable callback once.
    // Returns false when there is nothing left to wait for.
    bool RunOnce(std::chrono::milliseconds max_wait);
    // Runs until `done()` holds, Stop() is called or `limit` has passed on
    // the reactor's clock; answers done().
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Runs until Stop() is called.
    void Run();
    // Ends Run() or RunUntil(); the only operation that other threads may call.
    void Stop();

    std::size_t PendingTimers() const { return timers_.size(); }
    std::size_t WatchedFds() const { return watches_.size(); }

  private:
    struct Timer {
        std::chrono::steady_clock::time_point due;
        std::function<void()> callback;
    };

    std::chrono::steady_clock::time_point Now() const;
    void RunDueTimers();

    Clock clock_;
    std::map<TimerId, Timer> timers_;
    std::map<int, std::function<void()>> watches_;
    TimerId next_timer_id_ = 1;
    int wake_fd_ = -1;
    std::atomic<bool> stop_requested_{false};
};

}  // namespace vr6200::scan
