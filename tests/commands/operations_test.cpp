// The operations on the scripted run: what the observer hears agrees with
// the result, and a stop lets running units finish and starts no other.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "commands/transfer.h"
#include "files/document.h"
#include "files/system_file.h"
#include "files/test_folder.h"
#include "http/credential_prompt.h"
#include "model/system.h"
#include "support/scripted_run.h"

namespace vr6200::commands {
namespace {

// Records what it hears, from any thread.
class RecordingObserver : public RunObserver {
  public:
    void RunStarted(MessageId heading, int unit_count) override {
        std::lock_guard lock(mutex_);
        heading_ = heading;
        count_ = unit_count;
        events_.push_back("started");
    }
    void UnitStarted(int number, const std::string&) override {
        std::lock_guard lock(mutex_);
        started_.insert(number);
        if (on_unit_started)
            on_unit_started();
    }
    void UnitEnded(const UnitResult& unit) override {
        std::lock_guard lock(mutex_);
        ended_[unit.number] = StatusName(unit.status);
    }
    void RunFinished() override {
        std::lock_guard lock(mutex_);
        events_.push_back("finished");
    }

    std::function<void()> on_unit_started;  // under the lock
    MessageId heading_ = MessageId::kNone;
    int count_ = -1;
    std::vector<std::string> events_;
    std::set<int> started_;
    std::map<int, std::string> ended_;

  private:
    std::mutex mutex_;
};

class NoDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System&) override { return std::nullopt; }
};

class ScriptedOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::SaveScriptedSystem(folder_.path()));
        ASSERT_TRUE(document_.OnOpenDocument(files::SystemFilePath("Plant", folder_.path())));
        std::string error;
        sim_ = test::StartScriptedUnits(error);
        ASSERT_NE(sim_, nullptr) << error;
        environment_.http.connect_to = {*http::ParseConnectToRule(test::kClosedPortRule),
                                        *http::ParseConnectToRule(sim_->ConnectToRule())};
        environment_.http.loopback_only = true;
        environment_.http.stall_timeout = test::kScriptedStallTimeout;
        environment_.http.sleep = [](std::chrono::milliseconds) {};
        environment_.http.prompt = std::make_shared<http::CancelPrompt>();
    }

    files::TestFolder folder_;
    VR6200System system_;
    files::R6200Doc document_{system_, folder_.path()};
    std::unique_ptr<sim::WebSim> sim_;
    http::TransferEnvironment environment_;
    NoDialog no_dialog_;
};

TEST_F(ScriptedOperations, ObserverHearsEveryUnitAndAgreesWithTheResult) {
    RecordingObserver observer;
    RunControl control;
    control.observer = &observer;
    const RunResult result = Upload(document_, no_dialog_, environment_, control);

    EXPECT_EQ(result.status, RunStatus::kUnitsFailed);
    EXPECT_EQ(test::StatusesOf(result), test::ScriptedStatuses());
    EXPECT_EQ(observer.heading_, MessageId::kUploadingMessage);
    EXPECT_EQ(observer.count_, 3);
    EXPECT_EQ(observer.events_, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(observer.started_, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(observer.ended_, test::ScriptedStatuses());
}

TEST_F(ScriptedOperations, StopLetsRunningUnitsFinishAndStartsNoOther) {
    StopRequest stop;
    RecordingObserver observer;
    observer.on_unit_started = [&stop] { stop.Request(); };
    RunControl control;
    control.observer = &observer;
    control.stop = &stop;
    const RunResult result = Upload(document_, no_dialog_, environment_, control);

    // The units that began are exactly those not marked "not started"; they
    // ended as in a whole run, and the others were not sent anything.
    ASSERT_EQ(result.units.size(), 3u);
    EXPECT_FALSE(observer.started_.empty());
    const std::map<int, std::string> expected = test::ScriptedStatuses();
    for (const UnitResult& unit : result.units) {
        SCOPED_TRACE(unit.number);
        if (observer.started_.count(unit.number)) {
            EXPECT_EQ(StatusName(unit.status), expected.at(unit.number));
        } else {
            EXPECT_EQ(unit.status, UnitStatus::kNotStarted);
            EXPECT_EQ(result.status, RunStatus::kStopped);
            if (unit.number <= 2) {
                EXPECT_TRUE(sim_->Unit(unit.number - 1).requests.empty());
            }
        }
        EXPECT_EQ(observer.ended_.at(unit.number), StatusName(unit.status));
    }
}

}  // namespace
}  // namespace vr6200::commands
