// The CGI client against simulated units on loopback.
#include <gtest/gtest.h>

#include <chrono>

#include "model/password.h"
#include "sim_fixture.h"

namespace vr6200::http {
namespace {

using namespace std::string_literals;
using test::DiagnosticLog;
using testing::ScriptedPrompt;
using Answer = CredentialPrompt::Answer;

constexpr const char* kUnit = "192.168.1.11";
constexpr const char* kSecret = "s3cret-pw";

// Parameterised by the authentication scheme, so every test below runs once against Basic and once
// against Digest units (see the instantiation at the end of the file).
class CgiAgainstUnit : public ::testing::TestWithParam<sim::WebAuth> {
  protected:
    void SetUp() override {
        // Two units are made so that a test can also check that nothing reached the second one;
        // only unit 0 is driven.
        auto units = sim::MakeWebUnits(2, kUnit, 80, "Office", kSecret);
        // Unit 0's configuration is what a download of /file_download.cgi returns, so several
        // tests compare reply_ with this text followed by a zero byte.
        units[0].configuration = "[header]\r\nmodel=VR-6200EX\r\n";
        sim_ = test::StartWebUnits(GetParam(), units);
        ASSERT_TRUE(sim_);
        // Connections for kUnit are redirected to the simulator on loopback, and the client's
        // diagnostics go to log_, which TearDown inspects.
        options_ = test::LoopbackHttpOptions(*sim_, log_);
    }
    void TearDown() override {
        // Runs after every test, including the fallback and prompt cases, so no path through the
        // client may write the unit's secret or the default password into the diagnostics.
        EXPECT_EQ(log_->All().find(kSecret), std::string::npos) << log_->All();
        EXPECT_EQ(log_->All().find(test::kDefaultPassword), std::string::npos);
    }

    // The credentials are passed by reference because the client replaces them with the set that
    // was finally tried, and tests read them back afterwards; the result is 1 on success and 0 on
    // failure.
    int Get(const std::string& path, std::string& user, std::string& password) {
        // A Cgi is built from options_ as it stands at each call, so a test that changes options_
        // (prompt, limits, faults timing) sees the change on its next call.
        Cgi cgi(options_);
        return cgi.Get(reply_, kUnit, 80, user, password, path);
    }

    // The strings are taken by value, so the caller's credentials are never changed by the
    // fallback the client may perform.
    int PostUpload(const std::string& file, std::string user = "Office",
                   std::string password = kSecret) {
        Cgi cgi(options_);
        return cgi.Post(reply_, {{"access", "APP"}, {"file", file}}, kUnit, 80, user, password,
                        "/file_upload.cgi", PostEncoding::Multipart);
    }

    // Keeps unit 0's recorded requests for one path in their recorded order, so back() is the
    // latest one.
    std::vector<sim::WebRequestRecord> RequestsTo(const std::string& path) {
        std::vector<sim::WebRequestRecord> found;
        for (const auto& record : sim_->Unit(0).requests) {
            if (record.path == path)
                found.push_back(record);
        }
        return found;
    }

    std::unique_ptr<sim::WebSim> sim_;
    std::shared_ptr<DiagnosticLog> log_ = std::make_shared<DiagnosticLog>();
    HttpOptions options_;
    std::string reply_;
};

TEST_P(CgiAgainstUnit, GetWithGoodCredentialsSendsTheHeaderBlockAndReturnsTheBody) {
    std::string user = "Office", password = kSecret;
    ASSERT_EQ(Get("/file_download.cgi", user, password), 1) << log_->All();
    // The client hands back the body with a zero byte appended; the s literal keeps that embedded
    // zero in the expected string.
    EXPECT_EQ(reply_, "[header]\r\nmodel=VR-6200EX\r\n\0"s);
    // The unit accepted the caller's own credentials, so the client left them unchanged.
    EXPECT_EQ(user, "Office");

    auto requests = RequestsTo("/file_download.cgi");
    ASSERT_FALSE(requests.empty());
    const auto& last = requests.back();
    EXPECT_TRUE(last.authorized);
    // Unauthorised round trips may come before it, but exactly one request on this path may carry
    // credentials.
    EXPECT_EQ(
        std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.authorized; }),
        1);
    EXPECT_EQ(test::HeaderOf(last, "Accept"), "text/*");
    EXPECT_EQ(test::HeaderOf(last, "User-Agent"), "R-6200 software");
    // Connections go to the simulator, yet the Host header must still name the address the client
    // was given.
    EXPECT_EQ(test::HeaderOf(last, "Host"), kUnit);  // the unit's own address, not the mapping
    EXPECT_EQ(sim_->Unit(1).requests.size(), 0u);
}

TEST_P(CgiAgainstUnit, PostSendsTheBodyOnceByteExactWithItsZeroByte) {
    // Runs the same upload twice: once as the first contact with the unit, once after a GET has
    // already reached it.
    for (bool after_get : {false, true}) {
        SCOPED_TRACE(after_get ? "after a GET" : "first contact");
        if (after_get) {
            std::string user = "Office", password = kSecret;
            ASSERT_EQ(Get("/", user, password), 1);
        }
        // Requests from the earlier pass are skipped by starting the count here.
        size_t before = RequestsTo("/file_upload.cgi").size();
        std::string file = "[header]\r\nmodel=VR-6200EX\r\n[ex]\r\nname=EX-1\r\n";
        ASSERT_EQ(PostUpload(file), 1) << log_->All();
        EXPECT_EQ(reply_, "OK\0"s);

        auto requests = RequestsTo("/file_upload.cgi");
        std::vector<sim::WebRequestRecord> with_body;
        // Requests without a body, such as a round trip that only collects a challenge, are
        // ignored; exactly one of the rest may carry the file.
        for (size_t i = before; i < requests.size(); ++i) {
            if (!requests[i].body.empty())
                with_body.push_back(requests[i]);
        }
        ASSERT_EQ(with_body.size(), 1u);
        const auto& sent = with_body[0];
        EXPECT_TRUE(sent.authorized);
        std::string type = test::HeaderOf(sent, "Content-Type");
        // rfind at position 0 is a prefix test: the header must start with the multipart type and
        // its boundary parameter.
        ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
        // 30 is the length of "multipart/form-data; boundary=", so what remains is the boundary
        // itself.
        std::string boundary = type.substr(30);
        EXPECT_EQ(boundary.size(), 25u);
        std::string unused;
        // Rebuilding the body with the boundary that was actually sent must give the same bytes,
        // which proves the file was sent unchanged; the last argument's output is not used.
        EXPECT_EQ(sent.body, Cgi::BuildBody({{"access", "APP"}, {"file", file}},
                                            PostEncoding::Multipart, boundary, unused));
        EXPECT_EQ(test::HeaderOf(sent, "Content-Length"), std::to_string(sent.body.size()));
        EXPECT_EQ(test::HeaderOf(sent, "Expect"), "<none>");
        // The unit stored the uploaded file, so the second pass overwrites what the first one
        // stored.
        EXPECT_EQ(sim_->Unit(0).configuration, file);
    }
}

TEST_P(CgiAgainstUnit, UrlEncodedPostCarriesTheClockFields) {
    std::string user = "Office", password = kSecret;
    Cgi cgi(options_);
    ASSERT_EQ(cgi.Post(reply_, {{"t_yy", "Dec/05/2026"}, {"t_hh", "09"}, {"t_mm", "05"}}, kUnit, 80,
                       user, password, "/time.cgi", PostEncoding::UrlEncoded),
              1);
    auto requests = RequestsTo("/time.cgi");
    ASSERT_FALSE(requests.empty());
    // The "/" in the date is escaped as %2F, the fields keep their given order joined by "&", and
    // the body ends in a zero byte.
    EXPECT_EQ(requests.back().body, "t_yy=Dec%2F05%2F2026&t_hh=09&t_mm=05\0"s);
    EXPECT_EQ(test::HeaderOf(requests.back(), "Content-Type"), "application/x-www-form-urlencoded");
    auto state = sim_->Unit(0);
    EXPECT_EQ(state.clock_date, "Dec/05/2026");
    EXPECT_EQ(state.clock_hour, "09");
    EXPECT_EQ(state.clock_minute, "05");
}

// Traced cases: own credentials refused, then the defaults, then typed sets; for example "four
// refusals" tries Office, the defaults, A and B, is refused four times, asks the prompt only twice
// and leaves B/b as the last set tried.
TEST_P(CgiAgainstUnit, RefusedCredentialsFallBackToTheDefaultsThenThePrompt) {
    struct Case {
        const char* name;
        std::string unit_user, unit_password;
        std::vector<ScriptedPrompt::Reply> prompt;
        int result;
        std::string user_after, password_after;
        size_t asked;
    };
    const Case cases[] = {
        {"defaults",
         "VR-6200",
         test::kDefaultPassword,
         {},
         1,
         "VR-6200",
         test::kDefaultPassword,
         0},
        {"second prompt",
         "Other",
         "typed",
         {{Answer::Ok, "Wrong", "x"}, {Answer::Ok, "Other", "typed"}},
         1,
         "Other",
         "typed",
         2},
        {"cancel",
         "Other",
         "typed",
         {{Answer::Cancel, "", ""}},
         0,
         "VR-6200",
         test::kDefaultPassword,
         1},
        {"prompt fails",
         "Other",
         "typed",
         {{Answer::Failed, "", ""}},
         0,
         "VR-6200",
         test::kDefaultPassword,
         1},
        {"four refusals",
         "Other",
         "typed",
         {{Answer::Ok, "A", "a"}, {Answer::Ok, "B", "b"}, {Answer::Ok, "C", "c"}},
         0,
         "B",
         "b",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes what unit 0 accepts for this case only; the next case sets it again.
        sim_->SetCredentials(0, c.unit_user, c.unit_password);
        auto prompt = std::make_shared<ScriptedPrompt>(c.prompt);
        // A new scripted prompt per case, so asked() counts only this case's questions.
        options_.prompt = prompt;
        // Reset each time because the previous case's Get rewrote these variables.
        std::string user = "Office", password = kSecret;
        EXPECT_EQ(Get("/", user, password), c.result);
        EXPECT_EQ(user, c.user_after);
        EXPECT_EQ(password, c.password_after);
        EXPECT_EQ(prompt->asked(), c.asked);
    }
}

TEST_P(CgiAgainstUnit, PostFallsBackToo) {
    sim_->SetCredentials(0, "VR-6200", test::kDefaultPassword);
    // The file carries the default credentials in encoded form, so the unit keeps accepting them
    // after the upload.
    std::string file = "[header]\r\n[system]\r\nsystem_name=VR-6200\r\npasswd=" +
                       EncodePassword("VR-6200", test::kDefaultPassword) + "\r\n";
    Cgi cgi(options_);
    std::string user = "Office", password = kSecret;
    ASSERT_EQ(cgi.Post(reply_, {{"access", "APP"}, {"file", file}}, kUnit, 80, user, password,
                       "/file_upload.cgi", PostEncoding::Multipart),
              1);
    // The upload succeeded only after the client fell back to the defaults, and the caller's user
    // now shows that.
    EXPECT_EQ(user, "VR-6200");
    EXPECT_EQ(reply_, "OK\0"s);
}

TEST_P(CgiAgainstUnit, AlwaysRefusedEndsAfterFourAttempts) {
    sim::WebUnitFaults faults;
    faults.always_unauthorized = true;
    // Every attempt is refused regardless of the credentials sent.
    sim_->SetFaults(0, faults);
    auto prompt = std::make_shared<ScriptedPrompt>(
        std::vector<ScriptedPrompt::Reply>{{Answer::Ok, "A", "a"}, {Answer::Ok, "B", "b"}});
    options_.prompt = prompt;
    std::string user = "Office", password = kSecret;
    EXPECT_EQ(PostUpload("[header]\r\n", user, password), 0);
    EXPECT_EQ(prompt->asked(), 2u);
    // Own credentials, defaults, two typed sets: the body once per attempt.
    auto requests = sim_->Unit(0).requests;
    // One body per attempt: own credentials, defaults and the two typed sets give four, so the
    // client stops after the fourth refusal even with answers still scripted.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const auto& r) { return !r.body.empty(); }),
              4);
}

TEST_P(CgiAgainstUnit, FaultsEndInFailureWithoutHanging) {
    struct Case {
        const char* name;
        sim::WebUnitFaults faults;
        int result;
    };
    sim::WebUnitFaults drop, cut, no_length, slow, late;
    drop.drop_connection = true;
    cut.cut_body = true;
    no_length.omit_content_length = true;
    // Set before the cases so it separates "slow" (50 ms, still within the time-out) from
    // "stalled" (500 ms, beyond it).
    options_.stall_timeout = std::chrono::milliseconds(200);
    slow.delay = std::chrono::milliseconds(50);  // within the stall time-out
    late.delay = std::chrono::milliseconds(500);
    const Case cases[] = {
        {"drop", drop, 0}, {"cut body", cut, 0}, {"no content length", no_length, 1},
        {"slow", slow, 1}, {"stalled", late, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the previous case's faults.
        sim_->SetFaults(0, c.faults);
        auto start = std::chrono::steady_clock::now();
        std::string user = "Office", password = kSecret;
        EXPECT_EQ(Get("/file_download.cgi", user, password), c.result) << log_->All();
        if (c.result == 1) {
            EXPECT_EQ(reply_, "[header]\r\nmodel=VR-6200EX\r\n\0"s);
        }
        // Failing cases must end within the connect and stall time-outs rather than waiting on the
        // unit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        // The upload is expected to end the same way as the download under each fault.
        EXPECT_EQ(PostUpload("[header]\r\nmodel=VR-6200EX\r\n[ex]\r\n"), c.result) << log_->All();
    }
}

// A reply that outgrows the limit ends the attempt instead of filling the
// memory; one that fits it exactly still arrives.
TEST_P(CgiAgainstUnit, ReplyLongerThanTheLimitFails) {
    // 27 bytes (10 for the header line, 17 for the model line); a limit of 27 still lets the reply
    // through with its appended zero byte, so that byte is not counted against the limit.
    const std::string file = "[header]\r\nmodel=VR-6200EX\r\n";
    sim::WebUnitFaults no_length;
    no_length.omit_content_length = true;
    // Checked both with a Content-Length and without, when the client must stop reading on its
    // own.
    for (const sim::WebUnitFaults& faults : {sim::WebUnitFaults{}, no_length}) {
        SCOPED_TRACE(faults.omit_content_length ? "no content length" : "content length");
        sim_->SetFaults(0, faults);
        std::string user = "Office", password = kSecret;
        options_.max_reply_bytes = file.size();
        EXPECT_EQ(Get("/file_download.cgi", user, password), 1) << log_->All();
        EXPECT_EQ(reply_, file + "\0"s);
        // One byte under the file's size: the attempt must fail.
        options_.max_reply_bytes = file.size() - 1;
        // Cleared so the next check shows the failed call left no partial reply behind.
        reply_.clear();
        EXPECT_EQ(Get("/file_download.cgi", user, password), 0);
        EXPECT_EQ(reply_, "");
        EXPECT_NE(log_->All().find("reply longer than"), std::string::npos) << log_->All();
    }
}

// Names the two instances Basic and Digest in test output.
INSTANTIATE_TEST_SUITE_P(Auth, CgiAgainstUnit,
                         ::testing::Values(sim::WebAuth::Basic, sim::WebAuth::Digest),
                         [](const auto& info) {
                             return info.param == sim::WebAuth::Basic ? "Basic" : "Digest";
                         });

TEST(CgiEndpoints, UnreachableUnitFailsWithinTheConnectTimeOut) {
    auto sim = test::StartWebUnits(sim::WebAuth::Basic, sim::MakeWebUnits(1));
    ASSERT_TRUE(sim);
    auto log = std::make_shared<DiagnosticLog>();
    HttpOptions options = test::LoopbackHttpOptions(*sim, log);
    // A loopback port nobody listens on: the simulator's own, after it stopped.
    int closed_port = sim->port();
    sim.reset();
    // Empty host and port fields make the rule apply to every destination, so the client connects
    // to the closed loopback port.
    options.connect_to = {*ParseConnectToRule("::127.0.0.1:" + std::to_string(closed_port))};
    Cgi cgi(options);
    std::string reply, user = "VR-6200", password = "pw";
    EXPECT_EQ(cgi.Get(reply, "192.168.1.11", 80, user, password, "/"), 0);
    EXPECT_NE(log->All().find("Error occur"), std::string::npos);
}

TEST(CgiEndpoints, LoopbackOnlyRefusesEveryOtherDestinationBeforeConnecting) {
    auto sim = test::StartWebUnits(sim::WebAuth::Basic, sim::MakeWebUnits(1, "192.168.1.11"));
    ASSERT_TRUE(sim);
    std::string port = std::to_string(sim->port());
    // Destinations that would still reach this host if the guard let them
    // through, so that a broken guard shows as a request at the simulator.
    const std::vector<std::string> rules = {"::0.0.0.0:" + port, "::[::1]:" + port,
                                            "::localhost:" + port, ":81:127.0.0.1:" + port};
    for (const std::string& rule : rules) {
        SCOPED_TRACE(rule);
        auto log = std::make_shared<DiagnosticLog>();
        HttpOptions options = test::LoopbackHttpOptions(*sim, log);
        options.connect_to = {*ParseConnectToRule(rule)};
        // The last rule does not match port 80: the unit's own address stays.
        Cgi cgi(options);
        std::string reply, user = "VR-6200", password = "pw";
        EXPECT_EQ(cgi.Get(reply, "192.168.1.11", 80, user, password, "/"), 0);
        EXPECT_EQ(cgi.Post(reply, {{"a", "b"}}, "192.168.1.11", 80, user, password, "/time.cgi",
                           PostEncoding::UrlEncoded),
                  0);
        EXPECT_NE(log->All().find("refused"), std::string::npos) << log->All();
    }
    // Checked once after all rules: no rule let a single request reach the simulator.
    EXPECT_TRUE(sim->Unit(0).requests.empty());
}

}  // namespace
}  // namespace vr6200::http
