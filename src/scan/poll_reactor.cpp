/*
 * Runs a single-threaded event loop over poll(). Timers live in an id-keyed map with absolute due
 * times, readable-fd callbacks in an fd-keyed map, and an eventfd lets Stop() wake a blocked poll
 * from another thread. RunOnce takes its wait from the nearest due timer, polls the watched fds
 * plus the wake fd, then fires due timers in due-time order before the readable callbacks.
 * RunUntil and Run repeat RunOnce until a condition, a limit or the stop flag ends them, and each
 * clears the flag on exit. Callbacks may start or stop timers and watch or unwatch fds while they
 * run, so each entry is looked up again before it fires.
 */
#include "scan/poll_reactor.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

namespace vr6200::scan {

PollReactor::PollReactor(Clock clock) : clock_(std::move(clock)) {
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PollReactor::~PollReactor() {
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

std::chrono::steady_clock::time_point PollReactor::Now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

Reactor::TimerId PollReactor::StartTimer(std::chrono::milliseconds delay,
                                         std::function<void()> callback) {
    const TimerId id = next_timer_id_++;
    // A negative delay is clamped to zero, so that timer fires on the next pass through
    // RunDueTimers.
    timers_[id] = Timer{Now() + std::max(delay, std::chrono::milliseconds(0)), std::move(callback)};
    return id;
}

void PollReactor::StopTimer(TimerId id) {
    timers_.erase(id);
}

void PollReactor::WatchReadable(int fd, std::function<void()> callback) {
    watches_[fd] = std::move(callback);
}

void PollReactor::UnwatchReadable(int fd) {
    watches_.erase(fd);
}

void PollReactor::RunDueTimers() {
    const auto now = Now();
    // Due timers are collected first, then run in due-time order with ties broken by id. A timer
    // started by one of these callbacks is not in the list, so even with zero delay it waits for
    // the next pass.
    std::vector<std::pair<std::chrono::steady_clock::time_point, TimerId>> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= now) {
            due.emplace_back(timer.due, id);
        }
    }
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        auto found = timers_.find(entry.second);
        if (found == timers_.end()) {
            continue;  // stopped by an earlier callback
        }
        std::function<void()> callback = std::move(found->second.callback);
        timers_.erase(found);
        if (callback) {
            callback();
        }
    }
}

bool PollReactor::RunOnce(std::chrono::milliseconds max_wait) {
    if (timers_.empty() && watches_.empty()) {
        return false;
    }
    auto wait = std::max(max_wait, std::chrono::milliseconds(0));
    const auto now = Now();
    for (const auto& [id, timer] : timers_) {
        const auto until_due =
            std::chrono::ceil<std::chrono::milliseconds>(std::max(timer.due - now, now - now));
        wait = std::min(wait, until_due);
    }

    std::vector<pollfd> fds;
    fds.reserve(watches_.size() + 1);
    for (const auto& entry : watches_) {
        fds.push_back(pollfd{entry.first, POLLIN, 0});
    }
    if (wake_fd_ >= 0) {
        fds.push_back(pollfd{wake_fd_, POLLIN, 0});
    }
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    // EINTR is treated like a timeout, so due timers still run. Any other poll error ends the pass
    // with false.
    if (ready < 0 && errno != EINTR) {
        return false;
    }

    RunDueTimers();
    if (ready > 0) {
        for (const pollfd& entry : fds) {
            if (entry.revents == 0) {
                continue;
            }
            if (entry.fd == wake_fd_) {
                std::uint64_t count = 0;
                // The read resets the eventfd counter, however many Stop() calls added to it, so
                // the next poll does not return at once.
                [[maybe_unused]] ssize_t drained = read(wake_fd_, &count, sizeof count);
                continue;
            }
            auto found = watches_.find(entry.fd);
            if (found == watches_.end()) {
                continue;  // unwatched by an earlier callback
            }
            // A copy: the callback may unwatch its own fd.
            std::function<void()> callback = found->second;
            callback();
        }
    }
    return true;
}

bool PollReactor::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Now() + limit;
    while (!done() && !stop_requested_) {
        const auto now = Now();
        if (now >= end) {
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        // Slices of at most 100 ms let done() and the stop flag be checked between waits. A 250 ms
        // limit polls for up to 100, 100 and 50 ms.
        if (!RunOnce(std::min(left, std::chrono::milliseconds(100)))) {
            break;
        }
    }
    stop_requested_ = false;
    return done();
}

void PollReactor::Run() {
    while (!stop_requested_) {
        // RunOnce answers false when nothing is watched or poll failed. The 100 ms poll on the
        // wake fd keeps this loop from spinning while it waits for Stop().
        if (!RunOnce(std::chrono::milliseconds(1000)) && !stop_requested_) {
            // Nothing to wait for: sleep on the wake fd alone until stopped.
            pollfd wake{wake_fd_, POLLIN, 0};
            poll(&wake, 1, 100);
        }
    }
    stop_requested_ = false;
}

void PollReactor::Stop() {
    stop_requested_ = true;
    if (wake_fd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(wake_fd_, &one, sizeof one);
    }
}

}  // namespace vr6200::scan
