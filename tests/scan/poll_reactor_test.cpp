/*
 * Tests PollReactor's timers against an injected fake clock, its readable-descriptor callbacks on
 * a real pipe, and how RunUntil, Run and Stop end the loop. The fixture gives the reactor a lambda
 * that returns now_, so time moves only when a test adds to now_ and then calls RunOnce.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "scan/poll_reactor.h"

namespace vr6200::scan {
namespace {

using namespace std::chrono_literals;

class FakeClockReactor : public ::testing::Test {
  protected:
    std::chrono::steady_clock::time_point now_{};
    // now_ is declared before reactor_, so it is already initialized by the time the reactor can
    // call the clock lambda.
    PollReactor reactor_{[this] { return now_; }};
};

TEST_F(FakeClockReactor, TimersFireOnceInDueOrderAndOnlyWhenDue) {
    std::vector<std::string> fired;
    reactor_.StartTimer(200ms, [&] { fired.push_back("late"); });
    reactor_.StartTimer(100ms, [&] { fired.push_back("early"); });
    const auto stopped = reactor_.StartTimer(150ms, [&] { fired.push_back("stopped"); });
    reactor_.StopTimer(stopped);
    reactor_.StopTimer(stopped);  // stopping twice does nothing

    // The clock has not moved yet, so no timer is due and a zero-wait pass fires nothing.
    reactor_.RunOnce(0ms);
    EXPECT_TRUE(fired.empty());
    now_ += 250ms;
    reactor_.RunOnce(0ms);
    // The stopped 150ms timer never runs, and the other two fire in due order rather than the
    // order they were started.
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
    EXPECT_FALSE(reactor_.RunOnce(0ms)) << "nothing left to wait for";
}

TEST_F(FakeClockReactor, TimerCallbackMayStopAnotherDueTimerOrArmANewOne) {
    int second_fired = 0;
    int rearmed_fired = 0;
    Reactor::TimerId second = 0;
    reactor_.StartTimer(10ms, [&] {
        reactor_.StopTimer(second);
        reactor_.StartTimer(0ms, [&] { ++rearmed_fired; });
    });
    second = reactor_.StartTimer(20ms, [&] { ++second_fired; });
    now_ += 30ms;
    // At 30ms both timers are due, but the first callback stops the second before it can run.
    reactor_.RunOnce(0ms);
    EXPECT_EQ(second_fired, 0);
    // The 0ms timer armed inside the first callback has run by the end of this second pass.
    reactor_.RunOnce(0ms);
    EXPECT_EQ(rearmed_fired, 1);
    EXPECT_NE(second, 0u);
}

TEST(PollReactor, ReadableCallbackRunsUntilUnwatchedFromInside) {
    PollReactor reactor;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int calls = 0;
    reactor.WatchReadable(fds[0], [&] {
        ++calls;
        char byte;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
        reactor.UnwatchReadable(fds[0]);
    });
    // Two bytes are written but the callback reads one and unwatches, so the second pass must not
    // call it even though a byte is still waiting.
    ASSERT_EQ(write(fds[1], "xy", 2), 2);
    reactor.RunOnce(100ms);
    reactor.RunOnce(0ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reactor.WatchedFds(), 0u);
    close(fds[0]);
    close(fds[1]);
}

TEST(PollReactor, RunUntilEndsAtItsLimitAndStopEndsRun) {
    PollReactor reactor;
    reactor.StartTimer(10s, [] {});
    const auto start = std::chrono::steady_clock::now();
    // The predicate is never true, so RunUntil returns false at its 30ms limit instead of waiting
    // for the 10s timer.
    EXPECT_FALSE(reactor.RunUntil([] { return false; }, 30ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    reactor.StartTimer(5ms, [&] { reactor.Stop(); });
    reactor.Run();  // returns because the timer stops it
}

}  // namespace
}  // namespace vr6200::scan
