#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_fixture.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;

class SettingsCommandsTest : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        const ProcessResult created =
            Cli({"--password", "secret", "new", "Plant", "--exchanges", "2", "--multi-interfaces",
                 "1", "--first-ip", "10.0.0.10"});
        ASSERT_EQ(created.exit_code, 0) << created.err;
    }

    // Prepends the password SetUp gave Plant; plain Cli is used where another password or none is
    // meant.
    ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--password", "secret"});
        return Cli(args);
    }

    // Every file and folder of the working folder, by relative path.
    vr6200::test::FileTree Disk() { return vr6200::test::ReadTree(workdir_); }
};

TEST_F(SettingsCommandsTest, NewGivesConsecutiveAddressesAndRefusesARangeOutOfTheSubnet) {
    const ProcessResult got = Run({"get", "Plant", "unit.3.ip_address"});
    ASSERT_EQ(got.exit_code, 0) << got.err;
    EXPECT_EQ(got.out, "unit.3.ip_address=10.0.0.12\n");
    EXPECT_EQ(Run({"get", "Plant", "unit.3.wan_ip_address"}).out,
              "unit.3.wan_ip_address=10.0.0.12\n");

    const auto before = Disk();
    const ProcessResult refused =
        Cli({"--password", "x", "new", "Other", "--exchanges", "3", "--first-ip", "192.168.5.253"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_THAT(refused.err, HasSubstr("run out of the subnet"));
    const ProcessResult bad = Cli({"--password", "x", "new", "Other", "--first-ip", "10.0.0"});
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_TRUE(vr6200::test::TreeIs(workdir_, before));
}

TEST_F(SettingsCommandsTest, SetSavesAllOrNothingAndGetReadsBack) {
    // Giving station 1:1 the number 10 lets later paths name it station.10, yet get reports it by
    // its 1:1 reference; a zone member given by number comes back as a reference, and
    // unit.2.web_port also sets the WAN web port.
    const ProcessResult set =
        Run({"set", "Plant", "station.1:1.model=VR-6200MS", "station.1:1.number=10",
             "station.1:1.name=Desk", "unit.2.web_port=8080", "zone.3.stations=10"});
    ASSERT_EQ(set.exit_code, 0) << set.err;
    EXPECT_EQ(Run({"get", "Plant", "station.10.name"}).out, "station.1:1.name=Desk\n");
    EXPECT_EQ(Run({"get", "Plant", "zone.3.stations"}).out, "zone.3.stations=1:1\n");
    EXPECT_EQ(Run({"get", "Plant", "unit.2.wan_web_port"}).out, "unit.2.wan_web_port=8080\n");

    const auto before = Disk();
    struct Case {
        std::vector<std::string> assignments;
        const char* message;
    };
    // Each batch puts a valid assignment before the refused one, so an unchanged tree shows
    // nothing of the batch was saved. 5007 is refused for being odd, unit 9 is beyond the three
    // units, and the system name changes only by export and import.
    const Case cases[] = {
        {{"unit.1.name=Ok", "unit.1.udp_port=5007"},
         "unit.1.udp_port: Enter even number. (1-65516; except 14981-15000)"},
        {{"station.10.name=Fine", "station.10.called=10"},
         "station.10.called: Invalid station number."},
        {{"unit.9.name=X"}, "unit.9.name: no unit 9"},
        {{"unit.1.colour=red"}, "unknown setting colour"},
        {{"unit.1.name"}, "expected PATH=VALUE"},
        {{"system.name=Other"}, "renamed by export and import"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"set", "Plant"};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        const ProcessResult refused = Run(args);
        EXPECT_EQ(refused.exit_code, 2) << c.message;
        EXPECT_THAT(refused.err, HasSubstr(c.message));
        EXPECT_TRUE(vr6200::test::TreeIs(workdir_, before)) << c.message;
    }
    const ProcessResult unknown = Run({"get", "Plant", "unit.1.colour"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_THAT(unknown.err, HasSubstr("unknown setting colour"));
}

TEST_F(SettingsCommandsTest, ExportImportMakesTheSameSystemUnderANewName) {
    UseProgram();  // end to end: the built program as a child process
    // Station 1:1 calls number 11, which is station 1:2; after the import that call reads back as
    // the reference 1:2.
    ASSERT_EQ(Run({"set", "Plant", "station.1:1.model=VR-6230MS", "station.1:1.number=10",
                   "station.1:2.number=11", "station.1:1.group_call=11", "unit.3.name=MI"})
                  .exit_code,
              0);
    const ProcessResult exported =
        Run({"export", "Plant", "--json", "-o", (workdir_ / "plant.json").string()});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    const std::string json = ReadFile(workdir_ / "plant.json");
    EXPECT_EQ(nlohmann::json::parse(json)["schema_version"], 1);
    // Export without -o prints the same JSON to stdout.
    EXPECT_EQ(Run({"export", "Plant"}).out, json);

    // Import runs without --password, yet the copy then opens with Plant's password.
    const ProcessResult imported = Cli({"import", (workdir_ / "plant.json").string(), "Copy"});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    // The copy opens with the same password and holds the same settings.
    const ProcessResult again = Run({"get", "Copy"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    const ProcessResult original = Run({"get", "Plant"});
    // Puts NAME in place of both system names and drops stored_password lines, so the two listings
    // can be compared line by line.
    auto without_names = [](std::string text) {
        for (const char* name : {"Plant", "Copy"}) {
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
                text.replace(at, std::string(name).size(), "NAME");
            }
        }
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("stored_password") == std::string::npos) {
                kept += line + "\n";
            }
        }
        return kept;
    };
    EXPECT_EQ(without_names(again.out), without_names(original.out));
    EXPECT_THAT(again.out, HasSubstr("station.1:1.group_call=1:2"));

    // An existing name is refused, and so is a bad document; nothing is written.
    const auto before = Disk();
    // A second import under the taken name Copy must exit with 2 and write nothing.
    EXPECT_EQ(Cli({"import", (workdir_ / "plant.json").string(), "Copy"}).exit_code, 2);
    EXPECT_TRUE(vr6200::test::TreeIs(workdir_, before));
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad_documents[] = {
        {R"({"schema_version": 1, "unit": {"1": {"model": "VR-6200EX", "tcp_port": 70000}}})",
         "bad.json: /unit/1/tcp_port: Enter number. (1-65532)"},
        {R"({"schema_version": 1, "unit": {"1": {"model": "VR-6200EX", "napt": 1}}})",
         "/unit/1/napt: expected true or false"},
        {R"({"schema_version": 1, "unit": {"1": {"model": "VR-6200EX", "colour": "red"}}})",
         "/unit/1/colour: unknown key"},
        {R"({"schema_version": 3, "system": {}})", "/schema_version: schema version 3"},
        {R"({"schema_version": 1, "system": {"name": "A")", "malformed JSON"},
    };
    // bad.json is written before the snapshot, so the check covers only what the import does, and
    // no Bad folder may appear. Each message names the file and the JSON path of the bad value:
    // 70000 is above 65532, 1 is no boolean, schema 3 is unknown, and the last text is cut short.
    for (const Bad& document : bad_documents) {
        std::ofstream(workdir_ / "bad.json", std::ios::trunc) << document.text;
        const auto with_bad = Disk();
        const ProcessResult bad = Cli({"import", (workdir_ / "bad.json").string(), "Bad"});
        EXPECT_EQ(bad.exit_code, 2) << document.text;
        EXPECT_THAT(bad.err, HasSubstr(document.message));
        EXPECT_TRUE(vr6200::test::TreeIs(workdir_, with_bad));
        EXPECT_FALSE(std::filesystem::exists(workdir_ / "Bad"));
    }

    // get --json: the same form as the export, for the settings asked for.
    const ProcessResult as_json = Run({"--json", "get", "Copy", "station.1:1.group_call"});
    ASSERT_EQ(as_json.exit_code, 0) << as_json.err;
    EXPECT_EQ(nlohmann::json::parse(as_json.out)["station"]["1:1"]["group_call"],
              nlohmann::json::array({"1:2"}));
}

TEST_F(SettingsCommandsTest, HelpListsThePaths) {
    // set --help lists setting paths with placeholders for the unit number, station reference and
    // zone.
    const ProcessResult help = Cli({"set", "--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_THAT(help.out, HasSubstr("unit.N.ip_address"));
    EXPECT_THAT(help.out, HasSubstr("station.REF.number"));
    EXPECT_THAT(help.out, HasSubstr("zone.Z.stations"));
}

}  // namespace
}  // namespace vr6200::cli::test
