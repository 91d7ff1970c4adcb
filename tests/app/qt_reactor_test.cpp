/*
 * Tests QtReactor's timers and readable-descriptor callbacks, both driven by the Qt event loop of
 * the shared test application. Each test gets a fresh pipe: Send writes to its write end and
 * Receive reads up to 64 bytes from its read end. A test runs the loop with ProcessUntil until the
 * expected callbacks have arrived, then often keeps it running for a fixed time to show that
 * nothing further fires.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/gui_test.h"
#include "app/qt_reactor.h"

namespace vr6200::app {
namespace {

using namespace std::chrono_literals;
using test::ProcessUntil;

class QtReactorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::GuiApp();
        ASSERT_EQ(pipe(fds_), 0);
    }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    // ASSERT in a void helper ends only the helper, not the test that called it.
    void Send(const char* bytes) { ASSERT_GT(write(fds_[1], bytes, strlen(bytes)), 0); }
    std::string Receive() {
        char buffer[64];
        const ssize_t n = read(fds_[0], buffer, sizeof buffer);
        // End of file or a read error yields an empty string.
        return n > 0 ? std::string(buffer, n) : std::string();
    }

    int fds_[2] = {-1, -1};
    QtReactor reactor;
};

TEST_F(QtReactorTest, TimersFireOnceInDelayOrderUnlessStopped) {
    std::vector<std::string> fired;
    const auto late = reactor.StartTimer(30ms, [&] { fired.push_back("late"); });
    const auto stopped = reactor.StartTimer(5ms, [&] { fired.push_back("stopped"); });
    const auto early = reactor.StartTimer(1ms, [&] {
        fired.push_back("early");
        // A callback may arm further timers.
        reactor.StartTimer(0ms, [&] { fired.push_back("nested"); });
    });
    EXPECT_NE(late, 0u);
    EXPECT_NE(late, stopped);
    EXPECT_NE(stopped, early);
    // Stopped before the loop ever runs, so its 5 ms callback never fires.
    reactor.StopTimer(stopped);
    reactor.StopTimer(stopped);  // twice, and unknown ids, do nothing
    reactor.StopTimer(9999);

    // Three entries are expected: early, nested and late.
    ASSERT_TRUE(ProcessUntil([&] { return fired.size() >= 3; }));
    // Waiting 40 ms after the 30 ms timer has fired leaves time for the stopped timer, or any
    // repeat, to show up if it wrongly fired.
    ProcessUntil([] { return false; }, 40);  // nothing more may arrive
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "nested", "late"}));
    // Zero pending timers means fired and stopped timers alike were removed.
    EXPECT_EQ(reactor.PendingTimers(), 0u);
    // Ids are never reused, even after expiry.
    EXPECT_GT(reactor.StartTimer(1h, [] {}), late);
}

TEST_F(QtReactorTest, TimerStoppedByAnEarlierCallbackNeverRuns) {
    int runs = 0;
    scan::Reactor::TimerId second = 0;
    // The first timer fires after about 1 ms, well before the second's 15 ms, and second is
    // assigned before the loop runs, so the lambda stops the real id.
    reactor.StartTimer(1ms, [&] { reactor.StopTimer(second); });
    second = reactor.StartTimer(15ms, [&] { ++runs; });
    ProcessUntil([] { return false; }, 40);
    EXPECT_EQ(runs, 0);
}

TEST_F(QtReactorTest, ReadableCallbacksFollowWatchAndUnwatch) {
    std::vector<std::string> got;
    reactor.WatchReadable(fds_[0], [&] { got.push_back("first:" + Receive()); });
    Send("a");
    // The callback's Receive drains the byte, so the descriptor is no longer readable afterwards.
    ASSERT_TRUE(ProcessUntil([&] { return got.size() == 1; }));

    // Watching again replaces the callback.
    reactor.WatchReadable(fds_[0], [&] { got.push_back("second:" + Receive()); });
    Send("b");
    ASSERT_TRUE(ProcessUntil([&] { return got.size() == 2; }));

    // Unwatching from inside the callback: no further calls even though data waits.
    reactor.WatchReadable(fds_[0], [&] {
        got.push_back("last");
        reactor.UnwatchReadable(fds_[0]);
    });
    Send("c");
    ASSERT_TRUE(ProcessUntil([&] { return got.size() == 3; }));
    // This byte stays unread in the pipe because the callback has unwatched the descriptor.
    Send("d");
    ProcessUntil([] { return false; }, 30);
    EXPECT_EQ(got, (std::vector<std::string>{"first:a", "second:b", "last"}));

    // And the fd can be watched again afterwards.
    reactor.WatchReadable(fds_[0], [&] { got.push_back("again:" + Receive()); });
    ASSERT_TRUE(ProcessUntil([&] { return got.size() == 4; }));
    // The "last" callback never read its byte, so "c" and "d" both wait in the pipe and one
    // Receive returns "cd".
    EXPECT_EQ(got.back(), "again:cd");
}

}  // namespace
}  // namespace vr6200::app
