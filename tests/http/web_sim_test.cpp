// The simulated units' web side, driven through the CGI client.
#include <gtest/gtest.h>

#include "http/cgi.h"
#include "model/password.h"
#include "support/simulated_units.h"

namespace vr6200::sim {
namespace {

using namespace std::string_literals;

TEST(WebSim, ListensOnLoopbackOnly) {
    // Wildcard, non-loopback, IPv6 loopback, host-name and empty listen addresses are all refused,
    // each with an error that mentions loopback.
    for (const char* address : {"0.0.0.0", "192.168.1.1", "::1", "localhost", ""}) {
        WebSimOptions options;
        options.listen_address = address;
        std::string error;
        EXPECT_FALSE(WebSim::Start(options, MakeWebUnits(1), error)) << address;
        EXPECT_NE(error.find("loopback"), std::string::npos) << error;
    }
    WebSimOptions options;
    options.listen_address = "127.0.0.2";
    std::string error;
    auto sim = WebSim::Start(options, MakeWebUnits(1), error);
    ASSERT_TRUE(sim) << error;
    // Any 127.x address counts as loopback. The rule has empty fields before the listener's
    // address and port, so requests for every unit reach the one listener.
    EXPECT_EQ(sim->ConnectToRule(), "::127.0.0.2:" + std::to_string(sim->port()));
}

TEST(WebSim, MakesUnitsAtConsecutiveSiteAddresses) {
    auto units = MakeWebUnits(3, "192.168.1.254", 8080, "Office", "pw");
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].address, "192.168.1.254");
    // Addresses count up across the octet boundary: two past a last octet of 254, the last octet
    // wraps to 0 and the third octet goes up by one.
    EXPECT_EQ(units[2].address, "192.168.2.0");
    EXPECT_EQ(units[2].port, 8080);
    EXPECT_EQ(units[1].system_name, "Office");
    // A first address that does not parse yields no units at all.
    EXPECT_TRUE(MakeWebUnits(2, "not an address").empty());
}

class WebSimUnits : public ::testing::Test {
  protected:
    void SetUp() override {
        auto units = MakeWebUnits(2, "192.168.1.11", 80, "Office", "pw1");
        // The second unit differs in port, password and kept configuration, so each test can tell
        // which unit answered.
        units[1].port = 8080;
        units[1].password = "pw2";
        units[1].configuration = "[header]\r\n[system]\r\nsystem_name=Office\r\npasswd=pw2\r\n";
        sim_ = test::StartWebUnits(WebAuth::Digest, units);
        ASSERT_TRUE(sim_);
        options_ = test::LoopbackHttpOptions(*sim_, log_);
    }

    int Upload(const std::string& address, int port, std::string user, std::string password,
               const std::string& file) {
        http::Cgi cgi(options_);
        // Uploads post the access field and the file as multipart form data. The unit answers
        // ERROR when access is missing.
        return cgi.Post(reply_, {{"access", "APP"}, {"file", file}}, address, port, user, password,
                        "/file_upload.cgi", http::PostEncoding::Multipart);
    }
    int Get(const std::string& address, int port, std::string user, std::string password,
            const std::string& path) {
        http::Cgi cgi(options_);
        return cgi.Get(reply_, address, port, user, password, path);
    }

    std::unique_ptr<WebSim> sim_;
    std::shared_ptr<test::DiagnosticLog> log_ = std::make_shared<test::DiagnosticLog>();
    http::HttpOptions options_;
    std::string reply_;
};

TEST_F(WebSimUnits, TellsUnitsApartByHostHeader) {
    // All units share one listener, so the unit is chosen by the address and port in the request.
    // The second unit returns its kept file followed by a NUL.
    EXPECT_EQ(Get("192.168.1.12", 8080, "Office", "pw2", "/file_download.cgi"), 1);
    EXPECT_EQ(reply_, "[header]\r\n[system]\r\nsystem_name=Office\r\npasswd=pw2\r\n\0"s);
    EXPECT_EQ(Get("192.168.1.12", 80, "Office", "pw2", "/"), 0);  // no unit there
    EXPECT_EQ(Get("192.168.1.11", 80, "Office", "pw2", "/"), 0);  // wrong password
    EXPECT_EQ(Get("192.168.1.11", 80, "Office", "pw1", "/nothing.cgi"), 0);
    // Requests that did not match the second unit's address and port leave its last record as the
    // authorized download.
    EXPECT_TRUE(sim_->Unit(1).requests.back().authorized);
}

TEST_F(WebSimUnits, NewCredentialsAskForAResetAndTakeEffectThere) {
    // Passwords travel in stored form; the unit decodes them under the name.
    std::string fragment =
        "[header]\r\n[system]\r\nsystem_name=Lobby\r\npasswd=" + EncodePassword("Lobby", "new") +
        "\r\n";
    ASSERT_EQ(Upload("192.168.1.12", 8080, "Office", "pw2", fragment), 1);
    // A changed name or password is not applied at once. The unit replies RESET, marks a reset
    // pending and keeps the old name until reset.cgi is requested.
    EXPECT_EQ(reply_, "RESET\0"s);
    WebUnitState state = sim_->Unit(1);
    EXPECT_TRUE(state.reset_pending);
    EXPECT_EQ(state.system_name, "Office");
    // The fragment is merged into the kept configuration.
    EXPECT_EQ(state.configuration, fragment);

    // The reset applies the pending name and password, so the old credentials stop working and the
    // new ones are accepted.
    EXPECT_EQ(Get("192.168.1.12", 8080, "Office", "pw2", "/reset.cgi"), 1);
    state = sim_->Unit(1);
    EXPECT_EQ(state.resets, 1);
    EXPECT_EQ(state.system_name, "Lobby");
    EXPECT_EQ(state.password, "new");
    EXPECT_EQ(Get("192.168.1.12", 8080, "Office", "pw2", "/"), 0);
    EXPECT_EQ(Get("192.168.1.12", 8080, "Lobby", "new", "/"), 1);

    // The same credentials again: nothing to restart for.
    ASSERT_EQ(Upload("192.168.1.12", 8080, "Lobby", "new", fragment), 1);
    EXPECT_EQ(reply_, "OK\0"s);
}

TEST_F(WebSimUnits, KeepsFullUploadsAndStationPasswords) {
    const std::string stored = EncodePassword("Office", "pw1");
    std::string full =
        "[header]\r\nmodel=VR-6200EX\r\n[system]\r\nsystem_name=Office\r\npasswd=" + stored +
        "\r\n[ex]\r\nname=EX-1\r\n";
    ASSERT_EQ(Upload("192.168.1.11", 80, "Office", "pw1", full), 1);
    EXPECT_EQ(reply_, "OK\0"s);
    ASSERT_EQ(Get("192.168.1.11", 80, "Office", "pw1", "/file_download.cgi"), 1);
    // A full upload replaces the kept file, which downloads back with a trailing NUL. No
    // credential changed, so the reply is OK.
    EXPECT_EQ(reply_, full + '\0');

    ASSERT_EQ(Upload("192.168.1.11", 80, "Office", "pw1",
                     "[header]\r\nmodel=VR-6200EX\r\n[system]\r\nsta_passwd=4321\r\n"),
              1);
    EXPECT_EQ(reply_, "OK\0"s);
    WebUnitState state = sim_->Unit(0);
    EXPECT_EQ(state.station_password, "4321");
    // A station-password fragment is merged into the kept file rather than replacing it.
    // sta_passwd lands right after passwd inside [system], and the [ex] section stays.
    EXPECT_NE(state.configuration.find("passwd=" + stored + "\r\nsta_passwd=4321\r\n[ex]"),
              std::string::npos)
        << state.configuration;
}

TEST_F(WebSimUnits, RefusesUploadsWithoutTheAccessField) {
    http::Cgi cgi(options_);
    std::string user = "Office", password = "pw1";
    ASSERT_EQ(cgi.Post(reply_, {{"file", "[header]\r\n"}}, "192.168.1.11", 80, user, password,
                       "/file_upload.cgi", http::PostEncoding::Multipart),
              1);
    // Without the access field the request is still authorized, so Post returns 1, but the unit's
    // body is ERROR.
    EXPECT_EQ(reply_, "ERROR\0"s);
}

TEST(WebSimCodec, DecodesUploadedPasswordsThroughTheInjectedCodec) {
    WebSimOptions options;
    options.auth = WebAuth::Basic;
    options.decode_password = [](const std::string& name, const std::string& stored) {
        // Joins name and stored with a slash so the test can see exactly which pair the unit
        // decoded.
        return name + "/" + stored;
    };
    std::string error;
    auto sim = WebSim::Start(options, MakeWebUnits(1, "192.168.1.11", 80, "A", "a"), error);
    ASSERT_TRUE(sim) << error;
    auto log = std::make_shared<test::DiagnosticLog>();
    http::Cgi cgi(test::LoopbackHttpOptions(*sim, log));
    std::string reply, user = "A", password = "a";
    ASSERT_EQ(
        cgi.Post(
            reply, {{"access", "APP"}, {"file", "[system]\r\nsystem_name=B\r\npasswd=0042\r\n"}},
            "192.168.1.11", 80, user, password, "/file_upload.cgi", http::PostEncoding::Multipart),
        1);
    EXPECT_EQ(reply, "RESET\0"s);
    // The pending password is decoded under the system name from the fragment, B, not under the
    // unit's current name.
    EXPECT_EQ(sim->Unit(0).pending_password, "B/0042");
}

}  // namespace
}  // namespace vr6200::sim
