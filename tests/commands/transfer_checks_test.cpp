#include "commands/transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "files/document.h"
#include "files/system_file.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"
#include "support/temp_folder.h"

namespace vr6200::commands {
namespace {

namespace fs = std::filesystem;

// Answers the save dialog with a fixed name, or cancels.
class FixedDialog : public files::SaveDialog {
  public:
    // shown counts dialog runs, so a test can tell whether a command asked for a name.
    explicit FixedDialog(std::optional<Answer> answer) : answer_(std::move(answer)) {}
    std::optional<Answer> Run(System&) override {
        ++shown;
        return answer_;
    }
    int shown = 0;

  private:
    std::optional<Answer> answer_;
};

class CommandChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        // As the network page does without NAPT, the WAN side follows the LAN side.
        for (int slot = 1; slot <= 2; ++slot) {
            // Slot N gets 192.168.1.(10+N): slot 1 is .11 and slot 2 is .12, and the WAN side
            // copies the LAN side.
            system_.InsertUnit(slot, kModelVR6200EX);
            Exchange& exchange = *system_.GetExchange(slot);
            exchange.SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 10 + slot));
            exchange.SetWanIpAddress(exchange.GetIpAddress());
        }
    }
    // Nothing here reaches a unit: the run is stopped before it begins, and
    // only loopback destinations would be allowed.
    RunControl Stopped() {
        // The stop is requested before the control is returned, so the run stops before its first
        // unit.
        stop_.Request();
        RunControl control;
        control.stop = &stop_;
        return control;
    }
    http::TransferEnvironment Environment() {
        http::TransferEnvironment environment;
        environment.http.loopback_only = true;
        return environment;
    }

    test::TempFolder folder_;
    VR6200System system_;
    files::R6200Doc document_{system_, folder_.path()};
    FixedDialog name_it_{files::SaveDialog::Answer{"Plant", "pw"}};
    StopRequest stop_;
};

TEST_F(CommandChecks, DuplicateConnectAddressStopsBeforeAnythingIsSaved) {
    // Unit 2 now has .11 on both sides, the same connect address as unit 1.
    Exchange& second = *system_.GetExchange(2);
    second.SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 11));
    second.SetWanIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 11));
    const RunResult result = Upload(document_, name_it_, Environment(), Stopped());
    EXPECT_EQ(result.status, RunStatus::kRefused);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.message.caption, MessageId::kUploadTitle);
    EXPECT_EQ(EnglishMessage(result), "IP address duplicated.");
    // The refusal comes before the save dialog and before any write, so the folder stays empty.
    EXPECT_EQ(name_it_.shown, 0);
    EXPECT_TRUE(fs::is_empty(folder_.path()));

    // Another web port is another connect address, on both sides.
    second.SetWebPort(8080);
    second.SetWanWebPort(8080);
    EXPECT_FALSE(HasDuplicateConnectAddress(system_));
}

TEST_F(CommandChecks, UploadSavesFirstAndDownloadOnlyWithoutPath) {
    // Units whose WAN side equals their LAN side are no clash with themselves.
    RunResult result = Download(document_, name_it_, Environment(), false, Stopped());
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(name_it_.shown, 1);
    const fs::path sys = folder_.path() / "Plant" / "Plant.sys";
    ASSERT_TRUE(fs::exists(sys));
    // Removing the file shows whether the next commands write it again.
    fs::remove(sys);

    result = Download(document_, name_it_, Environment(), false, Stopped());  // has a path: no save
    EXPECT_TRUE(result.ran);
    EXPECT_FALSE(fs::exists(sys));
    // Upload saves even when the document has a path, and it does so without showing the dialog
    // again.
    result = Upload(document_, name_it_, Environment(), Stopped());
    EXPECT_TRUE(result.ran);
    EXPECT_TRUE(fs::exists(sys));
    EXPECT_EQ(name_it_.shown, 1);
}

TEST_F(CommandChecks, StoppedBeforeTheRunStartsNoUnit) {
    const RunResult result = Upload(document_, name_it_, Environment(), Stopped());
    EXPECT_EQ(result.status, RunStatus::kStopped);
    ASSERT_EQ(result.units.size(), 2u);
    for (const UnitResult& unit : result.units) {
        EXPECT_EQ(unit.status, UnitStatus::kNotStarted);
        EXPECT_EQ(unit.message.id, MessageId::kReasonNotStarted);
    }
    // Units are reported in slot order, with the addresses set in SetUp.
    EXPECT_EQ(result.units[1].number, 2);
    EXPECT_EQ(result.units[1].address, "192.168.1.12");
    // The header, a blank line, then one "model (id=N ,address): reason" line per unit.
    EXPECT_EQ(
        EnglishMessage(result),
        "Connection failure to the following units.\n"
        "\nVR6200EX (id=1 ,192.168.1.11): not started\nVR6200EX (id=2 ,192.168.1.12): not started");
}

TEST_F(CommandChecks, CancelledSaveEndsTheCommandSilently) {
    FixedDialog cancel{std::nullopt};
    const RunResult result = Upload(document_, cancel, Environment(), Stopped());
    EXPECT_EQ(result.status, RunStatus::kCancelled);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(EnglishMessage(result), "");
}

TEST(CommandTexts, ResultMessages) {
    RunResult done;
    done.message = {Severity::kInformation, {MessageId::kUploadCompleted, {}}};
    EXPECT_EQ(EnglishMessage(done), "Uploading settings file completed.");
    RunResult failed;
    failed.status = RunStatus::kUnitsFailed;
    failed.message = {Severity::kWarning, {MessageId::kConnectionFailureHeader, {}}};
    failed.units = {
        {3, "EX-3", "192.168.1.23", UnitStatus::kTimedOut, {MessageId::kReasonTimedOut, {}}},
        {4, "EX-4", "192.168.1.24", UnitStatus::kOk, {}}};
    EXPECT_EQ(EnglishMessage(failed),
              "Connection failure to the following units.\n\nEX-3 (id=3 ,192.168.1.23): timed out");
    // Fill replaces %1 and %2 from the two arguments and leaves %3 as written when no third
    // argument is given.
    EXPECT_EQ(messages::Fill("%1 of %2, %3", {"a", "b"}), "a of b, %3");
}

}  // namespace
}  // namespace vr6200::commands
