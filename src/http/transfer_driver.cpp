/*
 * Collects per-unit failure lines under a caller's mutex and runs a transfer's per-unit jobs on
 * worker threads while the calling thread keeps pumping. AppendFailure formats a line with
 * FailureLine and appends it and the unit under that mutex. RunWorkers starts one thread per job,
 * optionally admits jobs in index order up to a limit, waits in slices until the running count
 * reaches zero, then joins.
 */
#include "http/transfer_driver.h"

#include <condition_variable>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>

namespace vr6200::http {

std::string FailureLine(const std::string& unit_name, int unit_number,
                        const std::string& connect_address) {
    return "\n" + unit_name + " (id=" + std::to_string(unit_number) + " ," + connect_address + ")";
}

void AppendFailure(std::mutex& failures_mutex, std::string& failures, UnitFailures* failed_units,
                   const UnitFailure& failure,
                   const std::function<void(const std::string&)>& diagnostic) {
    // The line keeps its leading line end, so each failure starts a new line of the list.
    std::string line = FailureLine(failure.name, failure.slot, failure.address) + ": " +
                       FailureReasonText(failure.reason);
    if (diagnostic)
        diagnostic("syngOb.Lock\n");
    {
        std::lock_guard lock(failures_mutex);
        failures += line;
        if (failed_units)
            failed_units->push_back(failure);
    }
    // The traces are sent outside the lock; substr(1) drops the leading line end.
    if (diagnostic)
        diagnostic("syngOb.Unlock: " + line.substr(1) + "\n");
}

void RunWorkers(std::vector<std::unique_ptr<WorkerJob>> jobs, const PumpCallback& pump,
                std::chrono::milliseconds slice,
                const std::function<void(const std::string&)>& diagnostic, int max_running) {
    if (jobs.empty())
        return;
    std::mutex mutex;
    std::condition_variable all_done;
    // Counts jobs not yet finished, guarded by mutex; it reaches zero only after every job,
    // threaded or inline, has run.
    size_t running = jobs.size();
    // With a limit: the jobs take their turns in order.
    const size_t limit =
        max_running > 0 ? static_cast<size_t>(max_running) : std::numeric_limits<size_t>::max();
    // With a limit at or above the job count no turn-taking is done. With max_running 2 and 5
    // jobs, jobs 0 and 1 start and job 2 waits until one ends.
    const bool limited = limit < jobs.size();
    std::condition_variable turn;
    size_t next_turn = 0;
    size_t active = 0;

    auto work = [&](std::unique_ptr<WorkerJob>& job, size_t index) {
        if (limited) {
            std::unique_lock lock(mutex);
            turn.wait(lock, [&] { return next_turn == index && active < limit; });
            ++next_turn;
            ++active;
            // Wakes the waiters so that the job with the next index can test its predicate.
            turn.notify_all();
        }
        job->Run();
        // Reset before the lock is taken, so no destructor runs while mutex is held.
        job.reset();  // the job dies on its worker's thread
        std::lock_guard lock(mutex);
        if (limited) {
            --active;
            turn.notify_all();
        }
        // Decrement and notify happen under the lock, so the waiting thread cannot miss the last
        // job.
        if (--running == 0)
            all_done.notify_all();
    };

    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    for (size_t index = 0; index < jobs.size(); ++index) {
        // Shared so that the job survives a thread that fails to start.
        auto slot = std::make_shared<std::unique_ptr<WorkerJob>>(std::move(jobs[index]));
        try {
            threads.emplace_back([slot, &work, index] { work(*slot, index); });
        } catch (const std::system_error& error) {
            if (diagnostic)
                diagnostic(std::string("thread start failed, running inline: ") + error.what() +
                           "\n");
            // An inline job blocks the starting loop until it ends, so the following jobs start
            // after it.
            work(*slot, index);
        }
    }

    std::unique_lock lock(mutex);
    while (running > 0) {
        if (pump) {
            // The lock is released during pump so that workers can finish and decrement running
            // meanwhile.
            lock.unlock();
            pump();
            lock.lock();
        }
        // Returns when running reaches zero or after one slice, so pump is called about once per
        // slice, 5 ms by default.
        all_done.wait_for(lock, slice, [&running] { return running == 0; });
    }
    lock.unlock();
    // Joining starts only after running is zero, when each thread has at most its lambda's return
    // left.
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace vr6200::http
