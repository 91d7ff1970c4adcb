// Snapshots, verify and restore against simulated units on loopback, reached
// through a --connect-to rule with the loopback guard on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/exchange_file.h"
#include "files/system_file.h"
#include "http/exchange_transfer.h"
#include "http/sim_fixture.h"
#include "site/snapshot.h"
#include "site_fixture.h"
#include "support/simulated_units.h"
#include "support/temp_folder.h"

namespace vr6200::site {
namespace {

namespace fs = std::filesystem;

// 5 December 2026, 09:05:07: every snapshot of a test has the same second.
std::tm ClockTime() {
    // The fields count years from 1900 and months from zero; the fixed time makes snapshot names
    // and the times written into files the same on every run.
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    return time;
}

// Binds a loopback socket to port 0 so the system picks a free port, reads that port back, then
// closes the socket, which leaves the port with no listener.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Each test gets a three-unit site saved into a temporary folder; StartUnits must run before any
// transfer, because it fills environment_.
class Snapshots : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::BuildSite(system_, 3);
        sys_path_ = files::SystemFilePath(testing::kSystemName, workdir_);
        files::SaveOptions options;
        // The saved file's time comes from the fixed clock, like every snapshot's.
        options.clock = ClockTime;
        ASSERT_TRUE(files::SaveSystem(system_, sys_path_, options).ok);
    }
    void TearDown() override { sim_.reset(); }

    // One simulated unit per unit of the system, holding the unit's file as
    // it was before the test's edits.
    void StartUnits(const std::vector<sim::WebUnitFaults>& faults = {}) {
        std::vector<sim::WebUnit> units;
        for (Exchange* exchange : system_.GetUnits()) {
            sim::WebUnit web;
            web.address = net::FormatIpv4(exchange->GetIpAddress());
            web.port = exchange->GetWebPort();
            web.system_name = testing::kSystemName;
            web.password = testing::kPlain;
            // Written now, before a test edits the model, so the units hold the files that a
            // snapshot should bring back.
            web.configuration = files::WriteExchangeFile(*exchange, ClockTime());
            // faults[i] goes to the i-th unit, and units beyond the list get no faults, so an
            // empty list starts every unit without faults.
            if (units.size() < faults.size())
                web.faults = faults[units.size()];
            units.push_back(web);
        }
        // The units ask for digest authentication with the system's name and plain password.
        sim_ = test::StartWebUnits(sim::WebAuth::Digest, std::move(units));
        ASSERT_TRUE(sim_);
        environment_.http = test::LoopbackHttpOptions(*sim_, log_);
        // A transfer that stalls fails after two seconds instead of holding up the test.
        environment_.http.stall_timeout = std::chrono::milliseconds(2000);
        environment_.local_time = ClockTime;
    }

    // Sends connections for that unit's address to a loopback port with no listener; the rule goes
    // in at the front so it comes before the simulator's rule for the same host.
    void MakeUnreachable(int slot) {
        http::ConnectToRule rule;
        rule.host = net::FormatIpv4(system_.GetExchange(slot)->GetIpAddress());
        rule.to_host = "127.0.0.1";
        rule.to_port = ClosedPort();
        environment_.http.connect_to.insert(environment_.http.connect_to.begin(), rule);
    }

    // Returns the file each simulated unit holds now, in unit order.
    std::vector<std::string> UnitFiles() const {
        std::vector<std::string> files;
        for (size_t i = 0; i < sim_->unit_count(); ++i)
            files.push_back(sim_->Unit(i).configuration);
        return files;
    }

    // Every file and folder of the system folder and its snapshots.
    test::FileTree FolderContent() const { return test::ReadTree(sys_path_.parent_path()); }

    test::TempFolder folder_;
    // Refers to folder_'s path; folder_ is declared first, so it is constructed before this
    // reference binds and before SetUp uses it.
    const fs::path& workdir_ = folder_.path();
    fs::path sys_path_;
    VR6200System system_;
    std::shared_ptr<test::DiagnosticLog> log_ = std::make_shared<test::DiagnosticLog>();
    std::unique_ptr<sim::WebSim> sim_;
    http::TransferEnvironment environment_;
};

TEST_F(Snapshots, SnapshotUploadRestoreBringsTheUnitsBackByteForByte) {
    StartUnits();
    const std::vector<std::string> before = UnitFiles();

    const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
    ASSERT_TRUE(snapshot.Complete()) << snapshot.error;
    // The name is the fixed clock's date and time.
    EXPECT_EQ(snapshot.name, "20261205-090507");
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(test::ReadText(snapshot.folder / files::ExchangeFileName(slot)),
                  before[slot - 1]);

    // The edits go up; the check after the upload finds them on the units.
    ASSERT_TRUE(system_.GetExchange(1)->SetExName("HALL"));
    ASSERT_TRUE(system_.GetExchange(3)->SetTcpPort(5100));
    std::string failures;
    // failures collects text about the units whose upload failed, so an empty text means all three
    // took their file.
    http::UploadAll(system_, environment_, failures);
    ASSERT_EQ(failures, "");
    EXPECT_NE(UnitFiles(), before);
    // With an empty list of failed uploads, every unit is read back.
    for (const UnitResult& unit : VerifyUpload(system_, environment_, {}))
        EXPECT_TRUE(unit.ok) << UnitResultLine(unit);

    const auto folder_before = FolderContent();
    // An empty slot list restores every unit, hence three results.
    const RestoreResult restore =
        RestoreSnapshot(system_, sys_path_, snapshot.name, {}, environment_);
    ASSERT_TRUE(restore.started) << restore.error;
    ASSERT_EQ(restore.units.size(), 3u);
    for (const UnitResult& unit : restore.units)
        EXPECT_TRUE(unit.ok) << UnitResultLine(unit);
    EXPECT_EQ(UnitFiles(), before);
    // Neither the system's files nor the snapshot changed, nor the model.
    EXPECT_EQ(FolderContent(), folder_before);
    // The restore sends the snapshot's files to the units but leaves the loaded model with its
    // edits.
    EXPECT_EQ(system_.GetExchange(1)->GetExName(), "HALL");
}

TEST_F(Snapshots, RestoreOfChosenUnitsTouchesOnlyThem) {
    StartUnits();
    const std::vector<std::string> before = UnitFiles();
    const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
    ASSERT_TRUE(snapshot.Complete());
    ASSERT_TRUE(system_.GetExchange(1)->SetExName("HALL"));
    ASSERT_TRUE(system_.GetExchange(2)->SetExName("GATE"));
    std::string failures;
    http::UploadAll(system_, environment_, failures);
    const std::vector<std::string> uploaded = UnitFiles();

    // Only slot 2 is restored, so units 1 and 3 keep the files that were uploaded.
    const RestoreResult restore =
        RestoreSnapshot(system_, sys_path_, snapshot.name, {2}, environment_);
    ASSERT_TRUE(restore.started) << restore.error;
    ASSERT_EQ(restore.units.size(), 1u);
    EXPECT_TRUE(restore.units[0].ok);
    EXPECT_EQ(UnitFiles(), (std::vector<std::string>{uploaded[0], before[1], uploaded[2]}));
}

TEST_F(Snapshots, SnapshotsOfOneSecondGetNamesOfTheirOwnAndAreListedInOrder) {
    StartUnits();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
        ASSERT_TRUE(snapshot.Complete()) << snapshot.error;
        names.push_back(snapshot.name);
    }
    // Snapshots taken in the same second get -2 and then -3 added to the clock name.
    EXPECT_EQ(names, (std::vector<std::string>{"20261205-090507", "20261205-090507-2",
                                               "20261205-090507-3"}));
    std::vector<std::string> listed;
    // Snapshots are listed in the order taken, and saved counts the unit files each one holds.
    for (const SnapshotInfo& info : ListSnapshots(sys_path_)) {
        listed.push_back(info.name);
        EXPECT_EQ(info.system_name, testing::kSystemName);
        EXPECT_EQ(info.saved, 3);
        EXPECT_EQ(info.taken, "2026/12/05 09:05:07");
    }
    EXPECT_EQ(listed, names);
}

TEST_F(Snapshots, UnitsWhoseFileDoesNotComeAreNamedWithTheirReason) {
    sim::WebUnitFaults half;
    half.download_half = true;
    // Unit 2 sends half its file and unit 3 is unreachable, while unit 1 answers normally.
    StartUnits({{}, half, {}});
    MakeUnreachable(3);
    const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
    // A snapshot that got at least one file is saved even though it is incomplete, and Failed
    // lists the other units in slot order.
    ASSERT_TRUE(snapshot.saved) << snapshot.error;
    EXPECT_FALSE(snapshot.Complete());
    const std::vector<UnitResult> failed = snapshot.Failed();
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].slot, 2);
    EXPECT_EQ(failed[0].problem, "sent no valid file");
    EXPECT_EQ(failed[1].slot, 3);
    EXPECT_FALSE(failed[1].problem.empty());
    // Only a file that came whole is written; nothing takes the place of the failed units' files.
    EXPECT_TRUE(fs::exists(snapshot.folder / "001.cfg"));
    EXPECT_FALSE(fs::exists(snapshot.folder / "002.cfg"));
    EXPECT_FALSE(fs::exists(snapshot.folder / "003.cfg"));

    // No file at all: no snapshot is kept.
    MakeUnreachable(1);
    MakeUnreachable(2);
    // With every unit unreachable nothing is saved, and the list still holds only the earlier
    // snapshot.
    const SnapshotResult none = TakeSnapshot(system_, sys_path_, environment_);
    EXPECT_FALSE(none.saved);
    EXPECT_EQ(ListSnapshots(sys_path_).size(), 1u);
}

TEST_F(Snapshots, VerifyFindsAUnitThatKeptSomethingElse) {
    sim::WebUnitFaults altered;
    altered.store_altered = true;
    // Unit 2 acknowledges the upload but keeps an altered file.
    StartUnits({{}, altered, {}});
    std::string failures;
    http::UploadAll(system_, environment_, failures);
    ASSERT_EQ(failures, "");  // the unit answered "OK"
    const std::vector<UnitResult> results = VerifyUpload(system_, environment_, {});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok);
    // The problem text quotes the first differing line both as sent and as found.
    EXPECT_NE(results[1].problem.find("sent \"ip_address=192.168.1.12\""), std::string::npos)
        << results[1].problem;
    EXPECT_NE(results[1].problem.find("found \"ip_address=10.0.0.99\""), std::string::npos)
        << results[1].problem;
    EXPECT_TRUE(results[2].ok);

    // A unit whose upload failed is not read back.
    const std::vector<UnitResult> skipping =
        VerifyUpload(system_, environment_, {{2, "EX-2", "192.168.1.12"}});
    // Passing unit 2 as a failed upload leaves it out, so two results remain and the second one is
    // unit 3.
    ASSERT_EQ(skipping.size(), 2u);
    EXPECT_EQ(skipping[1].slot, 3);
}

TEST_F(Snapshots, RestoreRefusesWhatItCannotDoAndSendsNothing) {
    StartUnits();
    const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
    ASSERT_TRUE(snapshot.Complete());
    // A copy that names another system.
    const fs::path other = snapshot.folder.parent_path() / "other";
    // A copy of the snapshot whose manifest names another system.
    fs::copy(snapshot.folder, other);
    std::string manifest = test::ReadText(other / kSnapshotManifest);
    // 17 is the length of the replaced text, so only the system name in the manifest changes.
    manifest.replace(manifest.find("system_name=Plant"), 17, "system_name=Yard");
    std::ofstream(other / kSnapshotManifest, std::ios::binary) << manifest;

    struct Refusal {
        std::string name;
        std::vector<int> slots;
        std::string error;
    };
    // A path that leads out of the snapshots is refused like an unknown name, and a slot with no
    // file in the snapshot refuses the whole restore.
    const Refusal refusals[] = {
        {"other", {}, "The snapshot belongs to another system."},
        {"missing", {}, "No such snapshot."},
        {"../Plant", {}, "No such snapshot."},
        {snapshot.name, {7}, "the snapshot holds no file of unit 7"},
    };
    const auto folder_before = FolderContent();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const RestoreResult result =
            RestoreSnapshot(system_, sys_path_, refusal.name, refusal.slots, environment_);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.error, refusal.error);
    }
    // No refusal may have sent an upload to any unit or changed any file.
    for (size_t i = 0; i < sim_->unit_count(); ++i)
        for (const auto& request : sim_->Unit(i).requests)
            EXPECT_NE(request.path, "/file_upload.cgi");
    EXPECT_EQ(FolderContent(), folder_before);
}

TEST_F(Snapshots, RestoreSendsTheSystemsCurrentCredentials) {
    StartUnits();
    const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
    ASSERT_TRUE(snapshot.Complete());
    // The snapshot's file of unit 1 carries other credentials than the system
    // holds now (as after a password change).
    const fs::path file = snapshot.folder / "001.cfg";
    const std::string old_stored = EncodePassword(testing::kSystemName, "old-password");
    // Unit 1's snapshot file is rewritten to carry a password the system no longer holds.
    const std::string edited =
        WithCredentials(test::ReadText(file), testing::kSystemName, old_stored);
    ASSERT_NE(edited, test::ReadText(file));
    std::ofstream(file, std::ios::binary) << edited;

    const RestoreResult restore =
        RestoreSnapshot(system_, sys_path_, snapshot.name, {1}, environment_);
    ASSERT_TRUE(restore.started) << restore.error;
    ASSERT_EQ(restore.units.size(), 1u);
    EXPECT_TRUE(restore.units[0].ok) << UnitResultLine(restore.units[0]);
    const sim::WebUnitState unit = sim_->Unit(0);
    // The unit ends with the system's current plain password and no pending reset, and its stored
    // file carries the system's encoded password rather than the old one.
    EXPECT_EQ(unit.password, testing::kPlain);
    EXPECT_FALSE(unit.reset_pending);
    EXPECT_NE(unit.configuration.find("passwd=" + system_.GetPassword() + "\r\n"),
              std::string::npos);
    EXPECT_EQ(unit.configuration.find(old_stored), std::string::npos);
}

// A snapshot and a read-back only look: a unit that takes only other
// credentials than the system's (the defaults, or what the user typed) keeps
// them, and nothing but downloads reaches it.
TEST_F(Snapshots, SnapshotAndReadBackLeaveAUnitsOtherCredentialsAlone) {
    using Reply = http::testing::ScriptedPrompt::Reply;
    using Answer = http::CredentialPrompt::Answer;
    // Unit 1 accepts only other credentials; in the typed case the prompt holds one answer for
    // each of the two times it is asked.
    const struct {
        const char* what;
        const char* name;
        const char* password;
        std::vector<Reply> typed;
    } cases[] = {
        {"the defaults", "VR-6200", test::kDefaultPassword, {}},
        {"typed",
         "Other",
         "typed",
         {{Answer::Ok, "Other", "typed"}, {Answer::Ok, "Other", "typed"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The units restart for each case, so the credentials set on unit 0 do not carry over.
        StartUnits();
        sim_->SetCredentials(0, c.name, c.password);
        auto prompt = std::make_shared<http::testing::ScriptedPrompt>(c.typed);
        environment_.http.prompt = prompt;

        const SnapshotResult snapshot = TakeSnapshot(system_, sys_path_, environment_);
        EXPECT_TRUE(snapshot.Complete());
        const std::vector<UnitResult> verified = VerifyUpload(system_, environment_, {});
        ASSERT_EQ(verified.size(), 3u);
        EXPECT_TRUE(verified[0].ok) << UnitResultLine(verified[0]);

        const sim::WebUnitState unit = sim_->Unit(0);
        EXPECT_EQ(unit.system_name, c.name);
        EXPECT_EQ(unit.password, c.password);
        EXPECT_EQ(unit.resets, 0);
        // No request path starts with the upload path, so only downloads reached the unit.
        for (const auto& request : unit.requests)
            EXPECT_EQ(request.path.rfind("/file_upload.cgi", 0), std::string::npos);
        // The model's unit still holds the system's credentials.
        EXPECT_EQ(system_.GetExchange(1)->GetSystemName(), testing::kSystemName);
        EXPECT_EQ(system_.GetExchange(1)->GetPassword(), system_.GetPassword());
        if (!c.typed.empty()) {
            EXPECT_EQ(prompt->asked(), 2u);  // once for the snapshot, once for the read-back
        }
    }
}

TEST(FirstDifference, SkipsOnlyTheWriteTimeOfTheHeader) {
    const std::string a = "X\r\nY\r\n\r\n[header]\r\nupdate=2026/01/01 00:00:00\r\nver=\r\n";
    const std::string b = "X\r\nY\r\n\r\n[header]\r\nupdate=2026/12/31 23:59:59\r\nver=\r\n";
    EXPECT_EQ(FirstDifference(a, b), std::nullopt);
    EXPECT_EQ(FirstDifference(a, a + "[x]\r\n"), "line 7: sent nothing, found \"[x]\"");
    EXPECT_EQ(FirstDifference(a + "[s]\r\nupdate=1\r\n", a + "[s]\r\nupdate=2\r\n"),
              "line 8: sent \"update=1\", found \"update=2\"");
}

}  // namespace
}  // namespace vr6200::site
