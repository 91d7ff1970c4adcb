/*
 * Tests the command line's unit commands (scan, netset, assign) and its option checks against a
 * unit simulator started for each test. ScanCommandsTest starts the four units of kUnits before
 * each test, while the CliTest tests start units with the fault options they need. Each command is
 * judged by its exit code (0 for success, 1 when units failed to answer or apply, 2 for refused
 * input), by what it prints, and by a later scan showing whether the units changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Three units of known models given out of MAC order, and one of a model the
// tool does not know.
const std::vector<std::string> kUnits = {
    "--units", "0",
    "--unit",  "00-1B-62-00-00-03,192.168.0.13,255.255.255.0,192.168.0.1,EX3,80,VR-6200EX",
    "--unit",  "00-1B-62-00-00-01,192.168.0.11,255.255.255.0,192.168.0.1,MI1,8080,VR-6200MI",
    "--unit",  "00-1B-62-00-00-02,192.168.0.12,255.255.255.0,192.168.0.1,DS2,80,VR-6760DS",
    "--unit",  "00-1B-62-00-00-09,192.168.0.19,255.255.255.0,192.168.0.1,OTHER,80,KT-999"};

// Lists the mac field of each unit in the order the JSON array gives, so comparing with a sorted
// list checks the command's ordering.
std::vector<std::string> Macs(const nlohmann::json& units) {
    std::vector<std::string> macs;
    for (const auto& unit : units) {
        macs.push_back(unit["mac"].get<std::string>());
    }
    return macs;
}

class ScanCommandsTest : public CliTest {
  protected:
    // ASSERT_TRUE in SetUp ends the test before its body when the units did not start.
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_TRUE(StartUnits(kUnits));
    }

    nlohmann::json ScanJson() {
        // EXPECT rather than ASSERT so the output is still parsed; text that is not JSON makes
        // parse throw, which fails the test.
        const ProcessResult result = CliScan({"--json", "scan"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return nlohmann::json::parse(result.out);
    }
};

TEST_F(ScanCommandsTest, ScanListsKnownUnitsByMacAndExportsAll) {
    UseProgram();  // end to end: the built program as a child process
    // The CSV path lies under workdir_ so the export can be read back below.
    const ProcessResult text = CliScan({"scan", "--csv", (workdir_ / "scan.csv").string()});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    // Four units answer, but the unknown KT-999 one is not counted among those found.
    EXPECT_THAT(text.err, HasSubstr("3 unit(s) found."));
    // No progress line when stderr is not a terminal.
    EXPECT_THAT(text.err, Not(HasSubstr("\r")));
    // Rows come sorted by MAC although kUnits gives 00-1B-62-00-00-03 first, and the unit on port
    // 8080 checks that the port column comes from the right field.
    const std::string expected_table =
        "MAC Address        Model      IP Address    Subnet mask    Default gateway  Web Port  "
        "Name\n"
        "00-1B-62-00-00-01  VR-6200MI  192.168.0.11  255.255.255.0  192.168.0.1      8080      "
        "MI1\n"
        "00-1B-62-00-00-02  VR-6760DS  192.168.0.12  255.255.255.0  192.168.0.1      80        "
        "DS2\n"
        "00-1B-62-00-00-03  VR-6200EX  192.168.0.13  255.255.255.0  192.168.0.1      80        "
        "EX3\n";
    EXPECT_EQ(text.out, expected_table);

    // The export holds every answering unit, the unknown model included.
    const std::string csv = ReadFile(workdir_ / "scan.csv");
    // CSV rows end in CR LF, and the header spells the port column as Webs port.
    EXPECT_THAT(csv, HasSubstr("MAC Address,Type,IP Address,Subnet mask,Default gateway,Webs "
                               "port,Name\r\n"));
    EXPECT_THAT(csv, HasSubstr("00-1B-62-00-00-09,KT-999,192.168.0.19,255.255.255.0,"
                               "192.168.0.1,80,OTHER\r\n"));
    // ASSERT_FALSE guards csv.back(), which needs a non-empty string; the export must end with a
    // NUL byte after its last row.
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.back(), '\0');

    // The JSON form gives the same three units in MAC order, with web_port as a number rather than
    // text.
    const nlohmann::json json = ScanJson();
    ASSERT_EQ(json["units"].size(), 3u);
    EXPECT_EQ(
        Macs(json["units"]),
        (std::vector<std::string>{"00-1B-62-00-00-01", "00-1B-62-00-00-02", "00-1B-62-00-00-03"}));
    const nlohmann::json& first = json["units"][0];
    EXPECT_EQ(first["model"], "VR-6200MI");
    EXPECT_EQ(first["ip_address"], "192.168.0.11");
    EXPECT_EQ(first["subnet_mask"], "255.255.255.0");
    EXPECT_EQ(first["gateway"], "192.168.0.1");
    EXPECT_EQ(first["web_port"], 8080);
    EXPECT_EQ(first["name"], "MI1");
}

// The folder missing does not exist, so the file cannot be created; a bad export path counts as
// bad input (2), not as a unit failure.
TEST_F(ScanCommandsTest, ScanToUnwritableFileIsBadInput) {
    const ProcessResult result =
        CliScan({"scan", "--csv", (workdir_ / "missing" / "scan.csv").string()});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.err, HasSubstr("cannot write"));
}

TEST_F(ScanCommandsTest, NetsetWritesRestartsAndShowsTheUnitAsItAnswers) {
    // The MAC is given with colons in lower case and comes back in the dashed upper-case form,
    // with the values the unit reports after the write.
    const ProcessResult result =
        CliScan({"--json", "netset", "00:1b:62:00:00:01", "--ip", "10.1.2.3", "--mask", "255.0.0.0",
                 "--gateway", "10.0.0.1", "--web-port", "81", "--name", "NEWNAME"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["units"].size(), 1u);
    const nlohmann::json& unit = json["units"][0];
    EXPECT_EQ(unit["mac"], "00-1B-62-00-00-01");
    EXPECT_EQ(unit["ip_address"], "10.1.2.3");
    EXPECT_EQ(unit["subnet_mask"], "255.0.0.0");
    EXPECT_EQ(unit["gateway"], "10.0.0.1");
    EXPECT_EQ(unit["web_port"], 81);
    EXPECT_EQ(unit["name"], "NEWNAME");
    EXPECT_TRUE(json["unanswered"].empty());

    // Only that unit changed.
    const nlohmann::json after = ScanJson();
    EXPECT_EQ(after["units"][1]["ip_address"], "192.168.0.12");
    EXPECT_EQ(after["units"][2]["name"], "EX3");
}

// Every case must be refused with 2, a message on stderr and nothing on stdout, and the scan
// before and after must match, so no refused command wrote to any unit.
TEST_F(ScanCommandsTest, BadInputChangesNothingAndExitsWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string mac = "00-1B-62-00-00-02";
    const std::vector<Case> cases = {
        {{"netset", mac, "--ip", "192.168.0.255"}, "Invalid IP address."},
        {{"netset", mac, "--ip", "not.an.address"}, "Invalid IP address."},
        {{"netset", mac, "--ip", "127.0.0.1"}, "Invalid IP address."},
        {{"netset", mac, "--mask", "255.255.255.255"}, "Invalid subnet mask."},
        {{"netset", mac, "--gateway", "192.168.0.0"}, "Invalid default gateway."},
        // Text that is no address at all gets the same refusal as a bad address.
        {{"netset", mac, "--ip", "10.1.2", "--mask", "255.0.0.0"}, "Invalid IP address."},
        {{"netset", mac, "--ip", "192.168.0.40", "--mask", "255.0.0"}, "Invalid subnet mask."},
        {{"netset", mac, "--gateway", "none"}, "Invalid default gateway."},
        {{"assign", "--start", "10.0.0", "--count", "2", mac}, "Invalid IP address."},
        {{"netset", mac, "--web-port", "0"}, "Enter number. (1-65535)"},
        {{"netset", mac, "--web-port", "8o"}, "Enter number. (1-65535)"},
        {{"netset", mac, "--name", "NINECHARS"}, "Enter using up to 8 characters."},
        // A valid change before a refused one is not written either.
        {{"netset", mac, "--name", "OK", "--web-port", "65536"}, "Enter number. (1-65535)"},
        {{"netset", "00-1B-62-00-00-07", "--name", "X"}, "unit 00-1B-62-00-00-07 was not found"},
        // Units of unknown models are not listed, so they cannot be changed.
        {{"netset", "00-1B-62-00-00-09", "--name", "X"}, "was not found"},
        {{"netset", "00-1B-62-00-00", "--name", "X"}, "not a MAC address"},
        {{"assign", "--start", "0.0.0.0", "--count", "2", mac}, "Invalid IP address."},
        {{"assign", "--start", "10.0.0.1", "--count", "81", mac},
         "Please enter an integer between 1 and 80."},
        {{"assign", "--start", "10.0.0.1", "--count", "2", mac, "00-1B-62-00-00-08"},
         "was not found"},
        // Addresses that are no host of the units' /24 subnet, or of any.
        {{"assign", "--start", "192.168.0.254", "--count", "2", "00-1B-62-00-00-01", mac},
         "Invalid IP address.\n192.168.0.255 (00-1B-62-00-00-02, 255.255.255.0)"},
        {{"assign", "--start", "192.168.0.0", "--count", "1", mac}, "Invalid IP address."},
        {{"assign", "--start", "223.255.255.255", "--count", "2", mac},
         "Invalid IP address.\n224.0.0.0"},
        {{"netset"}, "MAC is required"},
        {{"netset", mac, "--colour", "red"}, "--colour"},
    };
    // The plain table is the baseline, since any change a refused command made would show in a
    // later scan.
    const std::string before = CliScan({"scan"}).out;
    for (const Case& test : cases) {
        const ProcessResult result = CliScan(test.args);
        EXPECT_EQ(result.exit_code, 2) << test.args[1] << " " << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message)) << test.args[1];
        EXPECT_EQ(result.out, "") << test.args[1];
    }
    EXPECT_EQ(CliScan({"scan"}).out, before);
}

// The MACs are given as 03, 01, 02, but addresses follow MAC order: with start .253 and count 2,
// 00-1B-62-00-00-01 gets .253 and 00-1B-62-00-00-02 gets .254.
TEST_F(ScanCommandsTest, AssignGivesConsecutiveAddressesInListOrder) {
    const ProcessResult result =
        CliScan({"--json", "assign", "--start", "192.168.0.253", "--count", "2",
                 "00-1B-62-00-00-03", "00-1B-62-00-00-01", "00-1B-62-00-00-02"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["units"].size(), 3u);
    EXPECT_EQ(
        Macs(json["units"]),
        (std::vector<std::string>{"00-1B-62-00-00-01", "00-1B-62-00-00-02", "00-1B-62-00-00-03"}));
    EXPECT_EQ(json["units"][0]["ip_address"], "192.168.0.253");
    EXPECT_EQ(json["units"][1]["ip_address"], "192.168.0.254");
    // Beyond the range's count a unit keeps its address.
    EXPECT_EQ(json["units"][2]["ip_address"], "192.168.0.13");
}

TEST_F(CliTest, UnitThatNeverAcknowledgesFailsWithOne) {
    // With --units 2 the test expects the fault number 2 to mean 00-1B-62-00-00-01, the unit that
    // stays silent.
    ASSERT_TRUE(StartUnits({"--units", "2", "--never-ack=2"}));
    const ProcessResult result = CliScan({"--json", "assign", "--start", "192.168.0.100", "--count",
                                          "2", "00-1B-62-00-00-00", "00-1B-62-00-00-01"});
    // Exit 1 marks a unit failure, yet the JSON is still printed: the silent unit is listed under
    // unanswered, and the unit that answered shows its new address.
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_THAT(result.err,
                HasSubstr("Connection failure to the following units.\n00-1B-62-00-00-01"));
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["unanswered"], nlohmann::json::array({"00-1B-62-00-00-01"}));
    ASSERT_EQ(json["units"].size(), 2u);
    EXPECT_EQ(json["units"][0]["ip_address"], "192.168.0.100");
}

TEST_F(CliTest, EmptyDatagramsAndStrayAcknowledgementsDoNotCutTheSearchShort) {
    // The simulator sends empty datagrams and acknowledgements nobody asked for; the scan must
    // still collect all three answers, and the CSV must hold the middle unit.
    ASSERT_TRUE(StartUnits({"--units", "3", "--empty-datagrams", "--stray-acks"}));
    const std::string csv = (workdir_ / "scan.csv").string();
    const ProcessResult result = CliScan({"--json", "scan", "--csv", csv});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["units"].size(), 3u);
    EXPECT_THAT(ReadFile(csv), HasSubstr("00-1B-62-00-00-02,"));
}

TEST_F(CliTest, WritesThatWereNotAppliedFailWithOne) {
    // Unit 1 acknowledges and keeps its settings; unit 2 applies them but
    // answers with a reset acknowledgement.
    ASSERT_TRUE(StartUnits({"--units", "2", "--ack-without-apply=1", "--wrong-ack=2"}));
    const ProcessResult kept =
        CliScan({"--json", "netset", "00-1B-62-00-00-00", "--ip", "192.168.1.50"});
    EXPECT_EQ(kept.exit_code, 1) << kept.err;
    EXPECT_THAT(kept.err, HasSubstr("The following units do not show the settings written.\n"
                                    "00-1B-62-00-00-00: IP Address is 192.168.1.11, written "
                                    "192.168.1.50"));
    nlohmann::json json = nlohmann::json::parse(kept.out);
    // What the unit reports, never what was meant.
    EXPECT_EQ(json["units"][0]["ip_address"], "192.168.1.11");
    EXPECT_EQ(json["not_applied"],
              nlohmann::json::parse(R"([{"mac": "00-1B-62-00-00-00", "field": "ip_address",
                                         "written": "192.168.1.50", "found": "192.168.1.11"}])"));

    // A reset acknowledgement counts as no answer even though the unit applied port 81; since the
    // read-back matches, nothing is listed under not_applied.
    const ProcessResult wrong =
        CliScan({"--json", "netset", "00-1B-62-00-00-01", "--web-port", "81"});
    EXPECT_EQ(wrong.exit_code, 1) << wrong.err;
    EXPECT_THAT(wrong.err,
                HasSubstr("Connection failure to the following units.\n00-1B-62-00-00-01"));
    json = nlohmann::json::parse(wrong.out);
    EXPECT_EQ(json["unanswered"], nlohmann::json::array({"00-1B-62-00-00-01"}));
    EXPECT_EQ(json["units"][0]["web_port"], 81);
    EXPECT_TRUE(json["not_applied"].empty());
}

TEST_F(CliTest, UnitNamesCannotSteerTheTerminal) {
    // Escape sequences, a tab, a line break and a Windows-1252 letter (0xDC).
    const std::string name = "\x1B]0;x\x07\x1B[2J\tA\nB\xDC";
    // The unit also keeps its name when told a new one.
    ASSERT_TRUE(StartUnits(
        {"--units", "0", "--ack-without-apply", "--unit",
         "00-1B-62-00-00-01,192.168.0.11,255.255.255.0,192.168.0.1," + name + ",80,VR-6200EX"}));
    // The table escapes each control byte as \xNN, so the name cannot move the cursor or start a
    // line, and the 0xDC byte comes out as the UTF-8 form of the same letter. Two newlines mean
    // the header and one row, with the embedded line break escaped.
    const ProcessResult text = CliScan({"scan"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_EQ(text.out.find('\x1B'), std::string::npos);
    EXPECT_EQ(text.out.find('\t'), std::string::npos);
    EXPECT_THAT(text.out, HasSubstr("  \\x1B]0;x\\x07\\x1B[2J\\x09A\\x0AB\xC3\x9C\n"));
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 2);

    // In JSON the name's characters survive in the string value the parser gives back, yet no raw
    // escape byte reaches stdout.
    const ProcessResult json = CliScan({"--json", "scan"});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out.find('\x1B'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(json.out)["units"][0]["name"],
              "\x1B]0;x\x07\x1B[2J\tA\nB\xC3\x9C");

    // Messages that quote a unit's name escape it too.
    const ProcessResult kept = CliScan({"netset", "00-1B-62-00-00-01", "--name", "NEW"});
    // The unit keeps its old name, so netset fails with 1, and the message quotes that name
    // escaped.
    EXPECT_EQ(kept.exit_code, 1) << kept.err;
    EXPECT_EQ(kept.err.find('\x1B'), std::string::npos);
    EXPECT_THAT(kept.err, HasSubstr("00-1B-62-00-00-01: Name is \\x1B]0;x\\x07\\x1B[2J\\x09A"
                                    "\\x0AB\xC3\x9C, written NEW"));
}

TEST_F(CliTest, AddressOptionsAreCheckedAtStart) {
    ASSERT_TRUE(StartUnits({"--units", "1", "--ignore-bad-check"}));
    // Without --bind the check code fits the address the search leaves
    // from, here a loopback one, or these units would not answer.
    const ProcessResult unbound =
        Cli({"--json", "--broadcast", "127.255.255.255", "--udp-port", udp_port_, "--loopback-only",
             "--scan-timeout-ms", "400", "scan"});
    ASSERT_EQ(unbound.exit_code, 0) << unbound.err;
    EXPECT_EQ(nlohmann::json::parse(unbound.out)["units"].size(), 1u);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--bind", "192.0.2.1", "--loopback-only"}, "--loopback-only: the bind address 192.0.2.1"},
        {{"--bind", "192.0.2.1"}, "--bind: not an address of this host: 192.0.2.1"},
    };
    // Each case adds its options to a loopback broadcast and the simulator's port, so only the
    // option under test can cause the refusal, and a refusal prints nothing on stdout.
    for (const Case& test : cases) {
        std::vector<std::string> args = {"--broadcast", "127.255.255.255", "--udp-port", udp_port_};
        args.insert(args.end(), test.args.begin(), test.args.end());
        args.push_back("scan");
        const ProcessResult result = Cli(args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message));
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CliTest, UsageAndOptionErrors) {
    // --help names all three unit commands but leaves out --scan-timeout-ms, and --version exits
    // with 0 and names the program.
    const ProcessResult help = Cli({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* command : {"scan", "netset", "assign"}) {
        EXPECT_THAT(help.out, HasSubstr(command));
    }
    EXPECT_THAT(help.out, Not(HasSubstr("--scan-timeout-ms")));
    const ProcessResult version = Cli({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_THAT(version.out, HasSubstr("vr6200-cli "));

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "frobnicate"},
        {{"--broadcast", "127.255.255", "scan"}, "--broadcast"},
        {{"--bind", "localhost", "scan"}, "--bind"},
        {{"--udp-port", "0", "scan"}, "--udp-port"},
        // The guard refuses the site broadcast before anything is sent.
        {{"--loopback-only", "scan"}, "outside 127.0.0.0/8"},
        {{"--connect-to", "192.168.1.10:80", "systems"}, "--connect-to expects"},
        // The desktop program's checks hold for every command, not only scans.
        {{"--bind", "localhost", "systems"}, "--bind: not an IPv4 address: localhost"},
        {{"--loopback-only", "--bind", "10.0.0.1", "systems"}, "the bind address 10.0.0.1"},
    };
    for (const Case& test : cases) {
        const ProcessResult result = Cli(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message));
    }
}

}  // namespace
}  // namespace vr6200::cli::test
