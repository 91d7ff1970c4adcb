#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace vr6200::scan {

// Delivers timer expiries and socket readiness to objects that are not
// windows (the command sequencer, the scan engine). Every callback runs on the
// thread that owns the reactor, never concurrently with another callback.
// The desktop program implements it over its event loop; the command line
// and the tests use the poll() implementation.
class Reactor {
  public:
    using TimerId = std::uint64_t;

    virtual ~Reactor() = default;

    // Arms a one-shot timer; the callback runs once after `delay` unless the
    // timer is stopped first. Ids are never 0 and never reused.
    virtual TimerId StartTimer(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
    // Stopping an unknown or expired timer does nothing.
    virtual void StopTimer(TimerId id) = 0;

    // Calls `callback` whenever `fd` has data to read, until unwatched.
    // Watching an fd again replaces its callback.
    virtual void WatchReadable(int fd, std::function<void()> callback) = 0;
    // Safe to call from inside the fd's own callback.
    virtual void UnwatchReadable(int fd) = 0;
};

}  // namespace vr6200::scan
