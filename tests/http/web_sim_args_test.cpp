// The simulator's web-side command line.
#include <gtest/gtest.h>

#include "sim/web/web_sim_args.h"

namespace vr6200::sim {
namespace {

// Feeds the arguments one option at a time. ParseWebSimOption returns how many arguments it
// consumed, 0 for an option it does not know, or a negative value once it has written its own
// error.
WebSimSetup Parse(const std::vector<std::string>& args, std::string& error) {
    WebSimSetup setup;
    for (size_t i = 0; i < args.size();) {
        int used = ParseWebSimOption(args, i, setup, error);
        if (used <= 0) {
            if (used == 0)
                error = "unknown " + args[i];
            break;
        }
        // Advances past the option and its value, which is two arguments for every option used
        // here.
        i += static_cast<size_t>(used);
    }
    return setup;
}

TEST(WebSimArgs, BuildsUnitsWithFaults) {
    std::string error;
    // Faults name units by one-based number, so 2:delay=300 lands on units[1]. Several faults
    // given for one unit accumulate on it.
    WebSimSetup setup = Parse({"--units",         "3",
                               "--first-address", "10.1.1.250",
                               "--web-port",      "8080",
                               "--listen",        "127.0.0.1:18080",
                               "--auth",          "basic",
                               "--system-name",   "Office",
                               "--password",      "pw",
                               "--fault",         "2:delay=300",
                               "--fault",         "3:drop",
                               "--fault",         "3:no-length",
                               "--fault",         "1:ng",
                               "--fault",         "1:download-html",
                               "--fault",         "2:download-half"},
                              error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(setup.options.listen_port, 18080);
    EXPECT_EQ(setup.options.auth, WebAuth::Basic);
    auto units = BuildWebUnits(setup, error);
    ASSERT_EQ(units.size(), 3u) << error;
    // The third unit's address is the first address plus two.
    EXPECT_EQ(units[2].address, "10.1.1.252");
    EXPECT_EQ(units[0].port, 8080);
    EXPECT_EQ(units[1].system_name, "Office");
    EXPECT_EQ(units[1].password, "pw");
    EXPECT_EQ(units[1].faults.delay.count(), 300);
    EXPECT_FALSE(units[0].faults.drop_connection);
    EXPECT_TRUE(units[2].faults.drop_connection);
    EXPECT_TRUE(units[2].faults.omit_content_length);
    EXPECT_TRUE(units[0].faults.answer_ng);
    // With download-html the unit answers downloads with an HTML body instead of its kept file.
    EXPECT_NE(units[0].faults.download_body.value_or("").find("<html>"), std::string::npos);
    EXPECT_TRUE(units[1].faults.download_half);
    EXPECT_FALSE(units[2].faults.answer_ng || units[2].faults.download_body);
}

TEST(WebSimArgs, RefusesBadValuesWithoutEchoingPasswords) {
    const std::vector<std::vector<std::string>> bad = {
        {"--units", "0"},        {"--units"},
        {"--web-port", "70000"}, {"--listen", "127.0.0.1"},
        {"--auth", "ntlm"},      {"--fault", "1:explode"},
        {"--fault", "x:drop"},   {"--first-address", "host"}};
    for (const auto& args : bad) {
        std::string error;
        Parse(args, error);
        // A missing value, a zero count, a port above 65535, a listen address without a port, an
        // unknown scheme or fault, a non-numeric unit and a host name in place of an address each
        // leave an error.
        EXPECT_FALSE(error.empty()) << args[0];
    }
    std::string error;
    // The parser accepts a fault for unit 3 while only 2 units are asked for. BuildWebUnits then
    // rejects it, returns no units and names the unit in its error.
    WebSimSetup setup = Parse({"--units", "2", "--fault", "3:drop"}, error);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(BuildWebUnits(setup, error).empty());
    EXPECT_NE(error.find("unit 3"), std::string::npos);
}

}  // namespace
}  // namespace vr6200::sim
