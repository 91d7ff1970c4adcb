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
#include "model/system.h"
#include "support/run_recorder.h"
#include "support/scripted_run.h"
#include "support/temp_folder.h"

namespace vr6200::commands {
namespace {

// A save dialog that always cancels; the fixture opens the document from a saved file, so it
// already has a path.
class NoDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System&) override { return std::nullopt; }
};

class ScriptedOperations : public ::testing::Test {
  protected:
    // Order matters: the scripted system must be on disk before the document opens it, and the
    // simulator must be running before its connect-to rule can be read.
    void SetUp() override {
        ASSERT_TRUE(test::SaveScriptedSystem(folder_.path()));
        ASSERT_TRUE(document_.OnOpenDocument(files::SystemFilePath("Plant", folder_.path())));
        std::string error;
        sim_ = test::StartScriptedUnits(error);
        ASSERT_NE(sim_, nullptr) << error;
        // Two rules: the closed-port rule first, then the rule that sends the units' addresses to
        // the simulator.
        environment_.http.connect_to = {*http::ParseConnectToRule(test::kClosedPortRule),
                                        *http::ParseConnectToRule(sim_->ConnectToRule())};
        environment_.http.loopback_only = true;
        environment_.http.stall_timeout = test::kScriptedStallTimeout;
        // A no-op in place of the transfer's waits, so delays between attempts cost no real time.
        environment_.http.sleep = [](std::chrono::milliseconds) {};
        environment_.http.prompt = nullptr;  // a refusing unit is not asked
    }

    test::TempFolder folder_;
    VR6200System system_;
    files::R6200Doc document_{system_, folder_.path()};
    std::unique_ptr<sim::WebSim> sim_;
    http::TransferEnvironment environment_;
    NoDialog no_dialog_;
};

TEST_F(ScriptedOperations, ObserverHearsEveryUnitAndAgreesWithTheResult) {
    test::RunRecorder observer;
    RunControl control;
    control.observer = &observer;
    const RunResult result = Upload(document_, no_dialog_, environment_, control);

    // The scripted run mixes outcomes, so the whole run ends as kUnitsFailed; each unit's status
    // must match the script.
    EXPECT_EQ(result.status, RunStatus::kUnitsFailed);
    EXPECT_EQ(test::StatusesOf(result), test::ScriptedStatuses());
    EXPECT_EQ(observer.Heading(), MessageId::kUploadingMessage);
    EXPECT_EQ(observer.UnitCount(), 3);
    // The run-level events only: one start carrying the heading text and one finish.
    EXPECT_EQ(observer.Events(),
              (std::vector<std::string>{"started: Uploading settings file.", "finished"}));
    EXPECT_EQ(observer.Started(), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(observer.Ended(), test::ScriptedStatuses());
}

TEST_F(ScriptedOperations, StopLetsRunningUnitsFinishAndStartsNoOther) {
    StopRequest stop;
    test::RunRecorder observer;
    // The stop is requested from inside the first unit-started callback, so at least one unit runs
    // and the stop lands while the run is underway.
    observer.on_unit_started = [&stop] { stop.Request(); };
    RunControl control;
    control.observer = &observer;
    control.stop = &stop;
    const RunResult result = Upload(document_, no_dialog_, environment_, control);

    // The units that began are exactly those not marked "not started"; they
    // ended as in a whole run, and the others were not sent anything.
    ASSERT_EQ(result.units.size(), 3u);
    EXPECT_FALSE(observer.Started().empty());
    const std::map<int, std::string> expected = test::ScriptedStatuses();
    for (const UnitResult& unit : result.units) {
        SCOPED_TRACE(unit.number);
        if (observer.Started().count(unit.number)) {
            EXPECT_EQ(StatusName(unit.status), expected.at(unit.number));
        } else {
            EXPECT_EQ(unit.status, UnitStatus::kNotStarted);
            EXPECT_EQ(result.status, RunStatus::kStopped);
            // Simulated units are indexed from zero, so unit 2 is checked as Unit(1).
            if (unit.number <= 2) {
                EXPECT_TRUE(sim_->Unit(unit.number - 1).requests.empty());
            }
        }
        // Every unit, started or not, reports an end to the observer, and it matches the result's
        // status.
        EXPECT_EQ(observer.Ended().at(unit.number), StatusName(unit.status));
    }
}

}  // namespace
}  // namespace vr6200::commands
