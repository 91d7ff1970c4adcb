// The parallel driver: all workers at once, jobs released by their workers,
// the caller pumping in slices, failure lines appended under the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

#include "http/transfer_driver.h"

namespace vr6200::http {
namespace {

using namespace std::chrono_literals;

// Blocks each arriving worker until `count` have arrived (or a generous
// time-out passes): only workers that all run at once get through in time.
class Rendezvous {
  public:
    explicit Rendezvous(size_t count) : count_(count) {}
    bool Arrive() {
        std::unique_lock lock(mutex_);
        // The last worker to arrive wakes all the others.
        if (++arrived_ == count_)
            all_.notify_all();
        // Returns false when the count is not reached within 10 s, so a driver that runs fewer
        // than count workers at once leaves met short.
        return all_.wait_for(lock, 10s, [this] { return arrived_ >= count_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable all_;
    size_t count_;
    size_t arrived_ = 0;
};

class RecordingJob : public WorkerJob {
  public:
    RecordingJob(Rendezvous& rendezvous, std::atomic<int>& met,
                 std::atomic<int>& released_on_worker, std::thread::id caller)
        : rendezvous_(rendezvous), met_(met), released_(released_on_worker), caller_(caller) {}
    // Counts releases made on any thread other than the caller's, showing that each job is
    // destroyed on its worker.
    ~RecordingJob() override {
        if (std::this_thread::get_id() != caller_)
            ++released_;
    }
    void Run() override {
        if (rendezvous_.Arrive())
            ++met_;
    }

  private:
    Rendezvous& rendezvous_;
    std::atomic<int>& met_;
    std::atomic<int>& released_;
    std::thread::id caller_;
};

TEST(RunWorkers, StartsEveryWorkerAtOnceAndEachReleasesItsJob) {
    constexpr int kUnits = 80;
    Rendezvous rendezvous(kUnits);
    std::atomic<int> met{0}, released{0};
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    for (int i = 0; i < kUnits; ++i)
        jobs.push_back(
            std::make_unique<RecordingJob>(rendezvous, met, released, std::this_thread::get_id()));
    // With no pump, the call simply waits for all workers to end.
    RunWorkers(std::move(jobs), nullptr);
    // All 80 got through the rendezvous, so all 80 ran at the same time.
    EXPECT_EQ(met.load(), kUnits);
    EXPECT_EQ(released.load(), kUnits);
}

TEST(RunWorkers, PumpsOnTheCallingThreadInSlicesUntilAllEnded) {
    std::atomic<bool> finished{false};
    int pumps = 0;
    bool pumped_elsewhere = false;
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    jobs.push_back(std::make_unique<FunctionJob>([&finished] {
        std::this_thread::sleep_for(60ms);
        finished = true;
    }));
    std::thread::id caller = std::this_thread::get_id();
    RunWorkers(std::move(jobs), [&] {
        ++pumps;
        // Records whether any pump call happened off the calling thread.
        pumped_elsewhere = pumped_elsewhere || std::this_thread::get_id() != caller;
    });
    EXPECT_TRUE(finished);
    EXPECT_GE(pumps, 4);  // 60 ms of work in 5 ms slices
    EXPECT_FALSE(pumped_elsewhere);

    int empty_pumps = 0;
    // With no jobs, the driver returns without pumping even once.
    RunWorkers({}, [&] { ++empty_pumps; });
    EXPECT_EQ(empty_pumps, 0);
}

TEST(FailureList, LinesHaveTheirFixedForm) {
    // The form is a leading newline, then name, then " (id=", the slot, " ," and the address in
    // parentheses.
    EXPECT_EQ(FailureLine("EX-3", 3, "192.168.1.23"), "\nEX-3 (id=3 ,192.168.1.23)");
    std::mutex mutex;
    std::string failures;
    std::vector<std::string> traces;
    UnitFailures failed;
    // AppendFailure adds the reason text after the line, records the failure with its slot in
    // failed, and reports the lock and unlock through the trace callback.
    AppendFailure(mutex, failures, &failed,
                  {3, "EX-3", "192.168.1.23", FailureReason::kUnreachable},
                  [&traces](const std::string& line) { traces.push_back(line); });
    EXPECT_EQ(failures, "\nEX-3 (id=3 ,192.168.1.23): could not be reached");
    EXPECT_EQ(traces, (std::vector<std::string>{
                          "syngOb.Lock\n",
                          "syngOb.Unlock: EX-3 (id=3 ,192.168.1.23): could not be reached\n"}));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].slot, 3);
}

TEST(FailureList, ConcurrentWorkersEachAddOneWholeLine) {
    constexpr int kUnits = 80;
    std::mutex syng_ob;
    std::string failures;
    std::vector<std::unique_ptr<WorkerJob>> jobs;
    for (int i = 1; i <= kUnits; ++i) {
        jobs.push_back(std::make_unique<FunctionJob>([i, &syng_ob, &failures] {
            // Neither a failure list nor a trace callback is given; both may be null.
            AppendFailure(syng_ob, failures, nullptr,
                          {i, "EX-" + std::to_string(i), "192.168.1." + std::to_string(10 + i),
                           FailureReason::kTimedOut},
                          nullptr);
        }));
    }
    RunWorkers(std::move(jobs), nullptr);
    // 80 newlines for 80 workers, and each full line found below shows no line was torn by another
    // worker.
    EXPECT_EQ(std::count(failures.begin(), failures.end(), '\n'), kUnits);
    for (int i = 1; i <= kUnits; ++i) {
        std::string line =
            FailureLine("EX-" + std::to_string(i), i, "192.168.1." + std::to_string(10 + i));
        EXPECT_NE(failures.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vr6200::http
