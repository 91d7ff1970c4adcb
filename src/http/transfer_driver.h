#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "http/unit_failure.h"

namespace vr6200::http {

// Called on the waiting thread once per wait slice while workers run: the
// desktop program processes its pending events there, the command line
// updates its progress.
using PumpCallback = std::function<void()>;

// One line of a run's failure list: "\n", the unit's name, " (id=N ," and its
// dotted connect address, ")". EX-3 at 192.168.1.23 gives
// "\nEX-3 (id=3 ,192.168.1.23)".
std::string FailureLine(const std::string& unit_name, int unit_number,
                        const std::string& connect_address);

// Appends one failed unit: its failure line followed by ": " and the reason's
// text to `failures`, and the unit itself to `failed_units` (may be null),
// both under `failures_mutex` (the system's syngOb), the lock held for the
// append only. `diagnostic` (may be null) receives the traces
// "syngOb.Lock\n" and "syngOb.Unlock: <line>\n".
void AppendFailure(std::mutex& failures_mutex, std::string& failures, UnitFailures* failed_units,
                   const UnitFailure& failure,
                   const std::function<void(const std::string&)>& diagnostic);

// The work of one worker thread together with everything it needs (the
// transfer job of one unit). Created by the starter, released by the worker.
class WorkerJob {
  public:
    virtual ~WorkerJob() = default;
    // Must not throw.
    virtual void Run() = 0;
};

// Adapts a closure.
class FunctionJob : public WorkerJob {
  public:
    explicit FunctionJob(std::function<void()> work) : work_(std::move(work)) {}
    void Run() override { work_(); }

  private:
    std::function<void()> work_;
};

// Runs every job on its own std::thread, all started at once, and returns when
// all have ended. Each job is destroyed on its worker's thread right after it
// ran. Meanwhile the calling thread waits in slices of `slice` and calls `pump`
// (may be null) before each slice. A job whose thread cannot be started runs
// on the calling thread instead, so that no unit is skipped. With
// `max_running` above 0, at most that many jobs run at the same time, in the
// order given; the others wait on their threads for their turn.
void RunWorkers(std::vector<std::unique_ptr<WorkerJob>> jobs, const PumpCallback& pump,
                std::chrono::milliseconds slice = std::chrono::milliseconds(5),
                const std::function<void(const std::string&)>& diagnostic = nullptr,
                int max_running = 0);

}  // namespace vr6200::http
