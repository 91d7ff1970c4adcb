// The per-unit requests (check, upload, download, clock, passwords, reset)
// against simulated units, with a stand-in password codec.
#include <gtest/gtest.h>

#include "http/cgi.h"
#include "http/unit_client.h"
#include "support/simulated_units.h"

namespace vr6200::http {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

// A stand-in for the model's codec: keyed by the system name like the real one.
std::string FakeEncode(const std::string& name, const std::string& plain) {
    // Prefixing the name means a password stored under one system name decodes only under that
    // same name.
    return name + "|" + plain;
}
std::string FakeDecode(const std::string& name, const std::string& stored) {
    // rfind at position 0 is a prefix test. A stored value without the name prefix decodes to "?",
    // so a decode under the wrong name can never match a real password.
    return stored.rfind(name + "|", 0) == 0 ? stored.substr(name.size() + 1) : "?";
}
const PasswordCodec kCodec{FakeDecode, FakeEncode};

// A header fragment with no [system] section, passed to the password-change calls, which add their
// own section after it.
constexpr const char* kHeader = "[header]\r\nmodel=VR-6200EX\r\nid=1";

// Parameterised on the simulator's authentication scheme, so every test below runs once with Basic
// and once with Digest.
class UnitClientTest : public ::testing::TestWithParam<sim::WebAuth> {
  protected:
    void SetUp() override {
        sim::WebSimOptions options;
        options.auth = GetParam();
        options.decode_password = FakeDecode;
        std::string error;
        sim_ = sim::WebSim::Start(options, sim::MakeWebUnits(1, "192.168.1.11", 80, "Office", "pw"),
                                  error);
        ASSERT_TRUE(sim_) << error;
        HttpOptions http = test::LoopbackHttpOptions(*sim_, log_);
        // Pauses are recorded instead of slept, which keeps the tests fast and lets them assert
        // the exact wait before a reset.
        http.sleep = [this](std::chrono::milliseconds d) { pauses_.push_back(d); };
        client_ = std::make_unique<UnitClient>(http, kCodec);
    }
    // Runs after every test: no logged line may contain the plain password.
    void TearDown() override { EXPECT_EQ(log_->All().find("pw"), std::string::npos); }

    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        // Unauthorized attempts are skipped, so the list holds only the requests the unit
        // accepted, whichever scheme is in use.
        for (const auto& record : sim_->Unit(0).requests) {
            if (record.authorized)
                paths.push_back(record.path);
        }
        return paths;
    }
    std::string LastBody(const std::string& path) {
        std::string body;
        for (const auto& record : sim_->Unit(0).requests) {
            if (record.authorized && record.path == path)
                body = record.body;
        }
        return body;
    }

    const UnitAddress unit_{"192.168.1.11", 80};
    std::unique_ptr<sim::WebSim> sim_;
    std::shared_ptr<test::DiagnosticLog> log_ = std::make_shared<test::DiagnosticLog>();
    std::vector<std::chrono::milliseconds> pauses_;
    std::unique_ptr<UnitClient> client_;
};

TEST_P(UnitClientTest, CheckConnectionHandsBackTheCredentialsThatWorked) {
    std::string name = "Office", stored = FakeEncode("Office", "pw");
    // The given credentials work, so the result is 1 and name and stored are left as they were.
    EXPECT_EQ(client_->CheckConnection(unit_, name, stored), 1);
    EXPECT_EQ(name, "Office");
    EXPECT_EQ(stored, FakeEncode("Office", "pw"));

    // Once the unit switches to the default name and password, the check falls back to them. It
    // writes the pair that worked back into name and stored, with the password encoded under the
    // new name.
    sim_->SetCredentials(0, "VR-6200", test::kDefaultPassword);
    EXPECT_EQ(client_->CheckConnection(unit_, name, stored), 1);
    EXPECT_EQ(name, "VR-6200");
    EXPECT_EQ(stored, FakeEncode("VR-6200", test::kDefaultPassword));

    sim_->SetCredentials(0, "Other", "x");
    std::string kept_name = name, kept_stored = stored;
    // When no credentials work the result is 0 and the caller's pair is left untouched.
    EXPECT_EQ(client_->CheckConnection(unit_, name, stored), 0);
    EXPECT_EQ(name, kept_name);
    EXPECT_EQ(stored, kept_stored);
}

TEST_P(UnitClientTest, UploadResetsTheUnitOnlyWhenItAsks) {
    std::string same = "[header]\r\n[system]\r\nsystem_name=Office\r\npasswd=Office|pw\r\n[ex]\r\n";
    // The file carries the unit's current name and password, so the unit answers OK and there is
    // neither a pause nor a reset.
    EXPECT_EQ(client_->UploadWith(unit_, "Office", "Office|pw", same), 1);
    EXPECT_TRUE(pauses_.empty());
    EXPECT_EQ(sim_->Unit(0).resets, 0);

    std::string renamed =
        "[header]\r\n[system]\r\nsystem_name=Lobby\r\npasswd=Lobby|new\r\n[ex]\r\n";
    // A new system name makes the unit ask for a reset. The client waits 2000 ms once and then
    // requests reset.cgi, which becomes the last accepted path.
    EXPECT_EQ(client_->UploadWith(unit_, "Office", "Office|pw", renamed), 1);
    EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>{2000ms});
    auto state = sim_->Unit(0);
    EXPECT_EQ(state.resets, 1);
    EXPECT_EQ(state.system_name, "Lobby");
    EXPECT_EQ(Paths().back(), "/reset.cgi");
}

TEST_P(UnitClientTest, DownloadReturnsTheKeptFile) {
    std::string file = "[header]\r\n[ex]\r\nname=EX-1\r\n";
    ASSERT_EQ(client_->UploadWith(unit_, "Office", "Office|pw", file), 1);
    std::string configuration;
    ASSERT_EQ(client_->Download(unit_, "Office", "Office|pw", configuration), 1);
    // The downloaded text keeps its terminating NUL byte, so the expectation appends one.
    EXPECT_EQ(configuration, file + '\0');
}

TEST_P(UnitClientTest, SetClockSendsTheExactBody) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    // tm_mon is zero-based, so 11 is December. The date is form-encoded with slashes as %2F, hour
    // and minute are padded to two digits, and the body ends in a NUL.
    time.tm_mon = 11;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 59;
    ASSERT_EQ(client_->SetClock(unit_, "Office", "Office|pw", time), 1);
    EXPECT_EQ(LastBody("/time.cgi"), "t_yy=Dec%2F05%2F2026&t_hh=09&t_mm=05\0"s);
}

TEST_P(UnitClientTest, SystemPasswordChangeUploadsTheFragmentAndResets) {
    ASSERT_EQ(
        client_->ChangeSystemPassword(unit_, "Office", "Office|pw", kHeader, "Lobby", "Lobby|new"),
        1);
    std::string body = LastBody("/file_upload.cgi");
    // The fragment follows the blank line after the multipart part headers. It holds the given
    // header, then a [system] section with the new name and stored password, then the boundary.
    EXPECT_NE(body.find("\r\n\r\n[header]\r\nmodel=VR-6200EX\r\nid=1\r\n[system]\r\n"
                        "system_name=Lobby\r\npasswd=Lobby|new\r\n\r\n--"),
              std::string::npos)
        << body;
    EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>{2000ms});
    auto state = sim_->Unit(0);
    EXPECT_EQ(state.resets, 1);
    EXPECT_EQ(state.system_name, "Lobby");
    EXPECT_EQ(state.password, "new");

    // Changing to the current values still uploads and resets.
    ASSERT_EQ(
        client_->ChangeSystemPassword(unit_, "Lobby", "Lobby|new", kHeader, "Lobby", "Lobby|new"),
        1);
    // The client does not compare against the current values, so a second identical change still
    // resets and the count reaches 2.
    EXPECT_EQ(sim_->Unit(0).resets, 2);
}

TEST_P(UnitClientTest, StationPasswordChangeCarriesNoSystemCredentials) {
    ASSERT_EQ(client_->ChangeStationPassword(unit_, "Office", "Office|pw", kHeader, "4321"), 1);
    std::string body = LastBody("/file_upload.cgi");
    // Only sta_passwd is sent, with no system name or password, so the unit keeps its credentials
    // and still resets once.
    EXPECT_NE(body.find("[system]\r\nsta_passwd=4321\r\n\r\n--"), std::string::npos) << body;
    EXPECT_EQ(body.find("passwd=Office"), std::string::npos);
    EXPECT_EQ(body.find("system_name"), std::string::npos);
    auto state = sim_->Unit(0);
    EXPECT_EQ(state.station_password, "4321");
    EXPECT_EQ(state.resets, 1);
}

TEST_P(UnitClientTest, UnreachableUnitFailsEveryOperationWithoutPausing) {
    sim::WebUnitFaults drop;
    drop.drop_connection = true;
    sim_->SetFaults(0, drop);
    std::string name = "Office", stored = "Office|pw", configuration;
    std::tm time{};
    // With the connection dropped, every call returns 0 and none gets as far as the reset wait, so
    // no pause is recorded.
    EXPECT_EQ(client_->CheckConnection(unit_, name, stored), 0);
    EXPECT_EQ(client_->UploadWith(unit_, name, stored, "[header]\r\n"), 0);
    EXPECT_EQ(client_->Download(unit_, name, stored, configuration), 0);
    EXPECT_EQ(client_->SetClock(unit_, name, stored, time), 0);
    EXPECT_EQ(client_->ChangeSystemPassword(unit_, name, stored, kHeader, "A", "A|a"), 0);
    EXPECT_EQ(client_->ChangeStationPassword(unit_, name, stored, kHeader, "1"), 0);
    EXPECT_EQ(client_->ResetWith(unit_, name, stored), 0);
    EXPECT_TRUE(pauses_.empty());
}

INSTANTIATE_TEST_SUITE_P(Auth, UnitClientTest,
                         ::testing::Values(sim::WebAuth::Basic, sim::WebAuth::Digest),
                         [](const auto& info) {
                             // Names each instance after its scheme so that failures read as Basic
                             // or Digest.
                             return info.param == sim::WebAuth::Basic ? "Basic" : "Digest";
                         });

TEST(UnitClientReplies, WholeBodyComparedWithoutRegardToCase) {
    struct Case {
        std::string reply;
        const char* word;
        bool is;
    };
    // The reply is compared up to its first NUL without regard to case, and the whole text before
    // the NUL must equal the word. A trailing CRLF or extra letters fail, bytes after the NUL are
    // ignored, and an empty reply never matches.
    const Case cases[] = {
        {"OK\0"s, "OK", true},      {"reset\0"s, "RESET", true}, {"ReSeT\0"s, "RESET", true},
        {"OK\r\n\0"s, "OK", false}, {"OK\0junk"s, "OK", true},   {"\0"s, "OK", false},
        {"OKAY\0"s, "OK", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitClient::ReplyIs(c.reply, c.word), c.is) << c.reply;
}

TEST(UnitClientClock, MonthsAreEnglishAndFieldsPadded) {
    std::tm time{};
    time.tm_year = 2027 - 1900;
    // tm_mon 0 gives Jan, the date field reads month/day/year, and a minute of 0 is padded to 00.
    time.tm_mon = 0;
    time.tm_mday = 31;
    time.tm_hour = 23;
    time.tm_min = 0;
    auto fields = UnitClient::ClockFields(time);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "t_yy");
    EXPECT_EQ(fields[0].data, "Jan/31/2027");
    EXPECT_EQ(fields[1].data, "23");
    EXPECT_EQ(fields[2].data, "00");
}

}  // namespace
}  // namespace vr6200::http
