// Whole runs against simulated units: every unit checked at once, the
// operation's steps, the follow-up for units that needed other credentials,
// and one failure line per unreachable unit.
#include <gtest/gtest.h>

#include <algorithm>

#include "http/cgi.h"
#include "http/transfer_run.h"
#include "support/simulated_units.h"

#include <mutex>

namespace vr6200::http {
namespace {

// The failed units ordered by slot.
UnitFailures BySlot(UnitFailures failures) {
    // Workers finish in any order, so failures are sorted by slot before tests compare them by
    // position.
    std::stable_sort(failures.begin(), failures.end(),
                     [](const UnitFailure& a, const UnitFailure& b) { return a.slot < b.slot; });
    return failures;
}

using namespace std::string_literals;

// Stands in for password encoding: the stored form is the name, "|" and the plain password.
std::string FakeEncode(const std::string& name, const std::string& plain) {
    return name + "|" + plain;
}
std::string FakeDecode(const std::string& name, const std::string& stored) {
    // Gives back the plain password only when the stored text starts with this name and "|", so
    // FakeDecode("Office", "Office|pw") is "pw" and any other name gives "?".
    return stored.rfind(name + "|", 0) == 0 ? stored.substr(name.size() + 1) : "?";
}

// A unit as the model would present it.
class FakeUnit : public TransferUnit {
  public:
    // Starts with the system's credentials, Office and the stored form of "pw", matching what the
    // first simulated unit accepts.
    FakeUnit(int number, std::string address)
        : number_(number), address_(std::move(address)), stored_("Office|pw") {}
    int Number() const override { return number_; }
    std::string Name() const override { return "EX-" + std::to_string(number_); }
    UnitAddress ConnectAddress() const override { return {address_, 80}; }
    std::string SystemName() const override { return name_; }
    std::string StoredPassword() const override { return stored_; }
    void SetCredentials(const std::string& name, const std::string& stored) override {
        name_ = name;
        stored_ = stored;
    }
    // The file a unit is given: its header, the system name and stored password, then its own
    // name.
    std::string ConfigurationText() const override {
        return HeaderSection() + "[system]\r\nsystem_name=" + name_ + "\r\npasswd=" + stored_ +
               "\r\n[ex]\r\nname=" + Name() + "\r\n";
    }
    std::string HeaderSection() const override {
        return "[header]\r\nid=" + std::to_string(number_) + "\r\n";
    }

  private:
    int number_;
    std::string address_;
    std::string name_ = "Office";
    std::string stored_;
};

// Three units: the first takes the system's credentials, the second only the
// defaults, the third drops every connection.
class TransferRun : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::WebSimOptions options;
        // The simulator decodes the passwd field with the same fake codec the client encodes with.
        options.decode_password = FakeDecode;
        auto units = sim::MakeWebUnits(3, "192.168.1.11", 80, "Office", "pw");
        // The second unit accepts only the default credentials.
        units[1].system_name = "VR-6200";
        units[1].password = test::kDefaultPassword;
        // Every connection to the third unit is dropped, so it fails in each run.
        units[2].faults.drop_connection = true;
        sim_ = test::StartWebUnits(options, units);
        ASSERT_TRUE(sim_);
        context_.http = test::LoopbackHttpOptions(*sim_, log_);
        context_.codec = {FakeDecode, FakeEncode};
        // Counts how often the driver pumps the calling thread.
        context_.pump = [this] { ++pumps_; };
        context_.failures_mutex = &syng_ob_;
        for (int i = 0; i < 3; ++i)
            fakes_.push_back(std::make_unique<FakeUnit>(i + 1, units[i].address));
        for (auto& fake : fakes_)
            units_.push_back(fake.get());
    }
    void TearDown() override {
        // Also catches the stored form "Office|pw", which contains the plain password.
        EXPECT_EQ(log_->All().find("pw"), std::string::npos);
        EXPECT_EQ(log_->All().find(test::kDefaultPassword), std::string::npos);
    }

    // The failure line for the third unit; a dropped connection is reported as a broken reply.
    static constexpr const char* kUnreachable = "\nEX-3 (id=3 ,192.168.1.13): broke off its reply";

    std::unique_ptr<sim::WebSim> sim_;
    std::shared_ptr<test::DiagnosticLog> log_ = std::make_shared<test::DiagnosticLog>();
    TransferContext context_;
    std::mutex syng_ob_;
    std::vector<std::unique_ptr<FakeUnit>> fakes_;
    std::vector<TransferUnit*> units_;
    std::string failures_;
    int pumps_ = 0;
};

TEST_F(TransferRun, UploadGivesEveryReachableUnitTheSystemsFile) {
    UploadAllUnits(units_, context_, failures_);
    EXPECT_EQ(failures_, kUnreachable);
    EXPECT_GT(pumps_, 0);
    // The same failure line also reaches the diagnostics, prefixed by "err: ".
    EXPECT_NE(log_->All().find("err: "s + kUnreachable), std::string::npos);

    EXPECT_EQ(sim_->Unit(0).configuration, fakes_[0]->ConfigurationText());
    // The first unit already had the system's credentials, so it was not restarted.
    EXPECT_EQ(sim_->Unit(0).resets, 0);
    // The second unit took the upload with the defaults, then restarted with
    // the system's credentials that the file carries.
    EXPECT_EQ(fakes_[1]->SystemName(), "Office");
    EXPECT_EQ(fakes_[1]->StoredPassword(), "Office|pw");
    auto second = sim_->Unit(1);
    EXPECT_EQ(second.configuration, fakes_[1]->ConfigurationText());
    EXPECT_EQ(second.resets, 1);
    EXPECT_EQ(second.system_name, "Office");
    EXPECT_EQ(second.password, "pw");
}

TEST_F(TransferRun, SystemPasswordChangeReachesEveryUnitAndTheModelEvenWhenUnreachable) {
    // The model's units all take the new credentials, including the one that cannot be reached.
    ChangeSystemPasswordAllUnits(units_, "Lobby", "Lobby|new", context_, failures_);
    EXPECT_EQ(failures_, kUnreachable);
    for (auto& fake : fakes_) {
        EXPECT_EQ(fake->SystemName(), "Lobby");
        EXPECT_EQ(fake->StoredPassword(), "Lobby|new");
    }
    for (size_t i = 0; i < 2; ++i) {
        auto state = sim_->Unit(i);
        EXPECT_EQ(state.system_name, "Lobby") << i;
        // The simulated units decoded "Lobby|new" to "new", and each restarted once.
        EXPECT_EQ(state.password, "new") << i;
        EXPECT_EQ(state.resets, 1) << i;
    }
}

TEST_F(TransferRun, ClockRunSetsTheClockThenHandsOverTheSystemsCredentials) {
    context_.local_time = [] {
        std::tm time{};
        // tm_year counts from 1900 and tm_mon from 0, so this is December 5th 2026 at 09:05; the
        // unit receives "Dec/05/2026", "09" and "05", with hour and minute zero-padded.
        time.tm_year = 2026 - 1900;
        time.tm_mon = 11;
        time.tm_mday = 5;
        time.tm_hour = 9;
        time.tm_min = 5;
        return time;
    };
    SetClockAllUnits(units_, context_, failures_);
    EXPECT_EQ(failures_, kUnreachable);
    for (size_t i = 0; i < 2; ++i) {
        auto state = sim_->Unit(i);
        EXPECT_EQ(state.clock_date, "Dec/05/2026") << i;
        EXPECT_EQ(state.clock_hour, "09") << i;
        EXPECT_EQ(state.clock_minute, "05") << i;
    }
    // The first unit already had the system's credentials, so setting its clock did not restart
    // it.
    EXPECT_EQ(sim_->Unit(0).resets, 0);
    auto second = sim_->Unit(1);
    // The second unit restarted once, after taking the system's credentials.
    EXPECT_EQ(second.resets, 1);
    EXPECT_EQ(second.system_name, "Office");
    EXPECT_EQ(second.password, "pw");
    EXPECT_EQ(fakes_[1]->SystemName(), "Office");
    EXPECT_EQ(fakes_[1]->StoredPassword(), "Office|pw");
}

TEST_F(TransferRun, StationPasswordRunResetsAndHandsOverTheSystemsCredentials) {
    ChangeStationPasswordAllUnits(units_, "4321", context_, failures_);
    EXPECT_EQ(failures_, kUnreachable);
    EXPECT_EQ(sim_->Unit(0).station_password, "4321");
    EXPECT_EQ(sim_->Unit(0).resets, 1);
    auto second = sim_->Unit(1);
    EXPECT_EQ(second.station_password, "4321");
    // Two restarts on the second unit against one on the first; the extra one goes with handing
    // over the system's credentials.
    EXPECT_EQ(second.resets, 2);
    EXPECT_EQ(second.system_name, "Office");
}

// The second unit takes only the defaults. The Download operation then gives
// it the system's credentials; a download that only looks (a snapshot, a
// read-back) leaves it as it was found.
TEST_F(TransferRun, DownloadFetchesEveryUnitAtOnceAndHandsOverCredentialsOnlyWhenAsked) {
    for (size_t i = 0; i < 2; ++i) {
        std::string name = i == 0 ? "Office" : "VR-6200";
        std::string pw = i == 0 ? "pw" : test::kDefaultPassword;
        // Each unit is first given known content with the credentials it accepts, so the download
        // has something to compare against.
        UnitClient client(context_.http, context_.codec);
        ASSERT_EQ(client.UploadWith({"192.168.1.1" + std::to_string(i + 1), 80}, name,
                                    FakeEncode(name, pw), "[ex]\r\nname=unit" + std::to_string(i)),
                  1);
    }
    const struct {
        UnitCredentials credentials;
        const char* name_after;
        int resets_after;
    } cases[] = {
        {UnitCredentials::kLeaveAsFound, "VR-6200", 0},
        {UnitCredentials::kAdoptSystems, "Office", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_after);
        failures_.clear();
        // Restores the model's credentials for the second unit before each case.
        fakes_[1]->SetCredentials("Office", "Office|pw");
        const size_t requests_before = sim_->Unit(1).requests.size();
        std::vector<std::string> checked;
        std::mutex checked_mutex;
        // Called from several workers at once, hence the lock; it records each file and returns a
        // rising count as its slot, so the two files get distinct slots 1 and 2.
        FileCheck check = [&](std::string_view file) -> std::optional<int> {
            std::lock_guard lock(checked_mutex);
            checked.emplace_back(file);
            return static_cast<int>(checked.size());
        };
        DownloadedFiles got = DownloadAllUnits(units_, check, c.credentials, "Office", "Office|pw",
                                               context_, failures_);
        EXPECT_EQ(failures_, kUnreachable);
        // Files are listed by unit order; the unreachable unit gives an empty string.
        EXPECT_EQ(got.files,
                  (std::vector<std::string>{"[ex]\r\nname=unit0", "[ex]\r\nname=unit1", ""}));
        // Only the second unit answered to credentials other than the system's.
        EXPECT_EQ(got.other_credentials, (std::vector<bool>{false, true, false}));
        // The check is called only for the two bodies that arrived.
        EXPECT_EQ(checked.size(), 2u);
        auto second = sim_->Unit(1);
        EXPECT_EQ(second.system_name, c.name_after);
        EXPECT_EQ(second.resets, c.resets_after);
        if (c.credentials == UnitCredentials::kLeaveAsFound) {
            EXPECT_EQ(second.password, test::kDefaultPassword);
            // Nothing but reading: no write of any kind reached the unit.
            for (size_t r = requests_before; r < second.requests.size(); ++r)
                EXPECT_NE(second.requests[r].path, "/file_upload.cgi");
        }
    }
}

TEST_F(TransferRun, DownloadRefusesBodiesTheCheckRefusesAndSlotsNamedTwice) {
    for (size_t i = 0; i < 2; ++i) {
        std::string name = i == 0 ? "Office" : "VR-6200";
        std::string pw = i == 0 ? "pw" : test::kDefaultPassword;
        UnitClient client(context_.http, context_.codec);
        ASSERT_EQ(client.UploadWith({"192.168.1.1" + std::to_string(i + 1), 80}, name,
                                    FakeEncode(name, pw), "[ex]\r\nname=same"),
                  1);
    }
    UnitFailures failed;
    // The driver fills this list with one entry per failed unit.
    context_.failed_units = &failed;
    // Both files name slot 5: neither counts.
    DownloadedFiles twice = DownloadAllUnits(
        units_, [](std::string_view) { return std::optional<int>(5); },
        UnitCredentials::kAdoptSystems, "Office", "Office|pw", context_, failures_);
    EXPECT_EQ(twice.files, (std::vector<std::string>{"", "", ""}));
    ASSERT_EQ(failed.size(), 3u);
    // Sorted by slot so the three reasons can be checked by position.
    failed = BySlot(failed);
    EXPECT_EQ(failed[0].reason, FailureReason::kNoValidFile);
    EXPECT_EQ(failed[1].reason, FailureReason::kNoValidFile);
    // The third unit fails by its dropped connection, not by the check.
    EXPECT_EQ(failed[2].reason, FailureReason::kBrokenReply);

    failed.clear();
    failures_.clear();
    // A check that returns no slot refuses every file it is given.
    DownloadedFiles refused = DownloadAllUnits(
        units_, [](std::string_view) { return std::nullopt; }, UnitCredentials::kAdoptSystems,
        "Office", "Office|pw", context_, failures_);
    EXPECT_EQ(refused.files, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(BySlot(failed)[0].reason, FailureReason::kNoValidFile);
    EXPECT_NE(failures_.find("\nEX-1 (id=1 ,192.168.1.11): sent no valid file"), std::string::npos);
}

TEST_F(TransferRun, NoUnitsReturnsAtOnce) {
    // An empty unit list ends without a failure line and without pumping.
    UploadAllUnits({}, context_, failures_);
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(pumps_, 0);
}

TEST(OtherCredentials, ComparedWithoutRegardToCase) {
    // Names are compared without regard to case, so "Office" and "OFFICE" with the same password
    // are the same credentials.
    EXPECT_FALSE(OtherCredentials("Office", "0012", "OFFICE", "0012"));
    EXPECT_TRUE(OtherCredentials("Office", "0012", "VR-6200", "0012"));
    // Passwords are compared exactly: "0012" and "0013" differ.
    EXPECT_TRUE(OtherCredentials("Office", "0012", "Office", "0013"));
}

}  // namespace
}  // namespace vr6200::http
