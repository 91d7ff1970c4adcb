/*
 * Drives the program's system commands (new, show and systems) through the CliTest fixture and
 * checks their exit codes, their output and the files they leave in the working folder. Each test
 * calls Cli with arguments and, where needed, environment variables, then reads exit_code, out and
 * err from the ProcessResult. FolderContents compares what ended up on disk. The refusal test
 * records the saved system file first and compares it at the end, so every refused command must
 * leave both folders and the file's bytes as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;

class SystemCommandsTest : public CliTest {
  protected:
    // Lists the bare file names in a folder under workdir_. The names are sorted so the comparison
    // does not depend on directory iteration order. An empty folder argument lists workdir_
    // itself, as the refusal test relies on.
    std::vector<std::string> FolderContents(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(workdir_ / folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SystemCommandsTest, NewSavesUnitsKindByKindAndShowListsThem) {
    UseProgram();  // end to end: the built program as a child process
    // Here the password comes from the environment variable instead of --password. Two exchanges,
    // one multi-interface and one IP station give four unit files, numbered 001 to 004.
    const ProcessResult created =
        Cli({"new", "Plant", "--exchanges", "2", "--multi-interfaces", "1", "--ip-stations", "1"},
            {{"VR6200_PASSWORD", "secret"}});
    ASSERT_EQ(created.exit_code, 0) << created.err;
    EXPECT_EQ(created.out, "System Plant saved as Plant/Plant.sys with 4 unit(s).\n");
    EXPECT_EQ(FolderContents("Plant"),
              (std::vector<std::string>{"001.cfg", "002.cfg", "003.cfg", "004.cfg", "Plant.sys"}));

    const ProcessResult shown = Cli({"--password", "secret", "--json", "show", "Plant"});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const nlohmann::json json = nlohmann::json::parse(shown.out);
    EXPECT_EQ(json["system"]["system_name"], "Plant");
    ASSERT_EQ(json["units"].size(), 4u);
    std::vector<std::string> kinds;
    for (const auto& unit : json["units"]) {
        kinds.push_back(unit["type"].get<std::string>() + "/" + unit["model"].get<std::string>());
    }
    // Units come out in slot order, exchanges first, so the IP station is at index 3 and has slot
    // 4.
    EXPECT_EQ(kinds, (std::vector<std::string>{"EX/VR-6200EX", "EX/VR-6200EX", "MI/VR-6200MI",
                                               "IP/VR-6700MS"}));
    EXPECT_EQ(json["units"][3]["slot"], 4);
    // Every setting travels with the unit, the file's framing aside.
    EXPECT_TRUE(json["units"][0]["configuration"].contains("[system]"));
    EXPECT_FALSE(json["units"][0]["configuration"].contains("[header]"));

    const ProcessResult text = Cli({"--password", "secret", "show", "Plant"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("System Plant: 4 unit(s)"));
    // Slot 3 is the multi-interface. The column spacing of the text table is part of the check.
    EXPECT_THAT(text.out, HasSubstr("3     MI    VR-6200MI"));

    const ProcessResult listed = Cli({"--json", "systems"});
    ASSERT_EQ(listed.exit_code, 0);
    // The listing runs without --password and gives each system's path relative to the working
    // folder.
    EXPECT_EQ(nlohmann::json::parse(listed.out),
              nlohmann::json::parse(R"({"systems":[{"name":"Plant","path":"Plant/Plant.sys"}]})"));
}

TEST_F(SystemCommandsTest, NewTrimsTheNameWithTheSaveDialogsNotice) {
    // Leading and trailing spaces are removed from the name and a notice goes to standard error,
    // yet the command still succeeds. With no unit options the folder holds only the system file.
    const ProcessResult created = Cli({"--password", "pw", "new", " Hall "});
    ASSERT_EQ(created.exit_code, 0) << created.err;
    EXPECT_THAT(created.err,
                HasSubstr("Leading and trailing white-spaces was removed from system name."));
    EXPECT_EQ(FolderContents("Hall"), (std::vector<std::string>{"Hall.sys"}));
}

TEST_F(SystemCommandsTest, BadInputIsRefusedAndChangesNothing) {
    ASSERT_EQ(Cli({"--password", "secret", "new", "Plant", "--exchanges", "1"}).exit_code, 0);
    // Kept so the end of the test can check that no refused command rewrote the existing system.
    const std::string before = ReadFile(workdir_ / "Plant" / "Plant.sys");
    // Unit files of a system whose system file is gone: still not a free name.
    std::filesystem::create_directory(workdir_ / "Loose");
    std::ofstream(workdir_ / "Loose" / "001.cfg") << "[system]\r\nex_id=1\r\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must exit 2, print nothing on standard output and name its reason on standard
    // error. For example, 79 exchanges plus 2 IP stations make 81 units, one more than the limit
    // of 80 that the message names.
    const std::vector<Case> cases = {
        {{"--password", "x", "new", "Plant"}, "system Plant already exists"},
        {{"--password", "x", "new", "Loose"}, "the folder Loose holds the files of another system"},
        {{"--password", "x", "new", "a/b"}, "Enter using up to 15 characters. (except "},
        {{"--password", "x", "new", "SixteenCharsName"}, "Enter using up to 15 characters."},
        {{"--password", "1234567890123456", "new", "Pw"}, "Enter using up to 15 characters."},
        {{"--password", "x", "new", "Big", "--exchanges", "79", "--ip-stations", "2"},
         "Up to 80 equipments can be connected."},
        {{"--password", "x", "new", "Neg", "--exchanges", "-1"}, "--exchanges"},
        // No password and no terminal to ask on.
        {{"new", "Quiet"}, "a system password is needed"},
        {{"--password", "wrong", "show", "Plant"}, "Invalid password."},
        {{"--password", "secret", "show", "Nowhere"}, "unknown system: Nowhere"},
        {{"--no-prompt", "show", "Plant"}, "a system password is needed"},
    };
    for (const Case& test : cases) {
        const ProcessResult result = Cli(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message));
        EXPECT_EQ(result.out, "");
    }
    // No folder was made for any refused name, and Loose gained no system file.
    EXPECT_EQ(FolderContents(""), (std::vector<std::string>{"Loose", "Plant"}));
    EXPECT_EQ(FolderContents("Loose"), (std::vector<std::string>{"001.cfg"}));
    EXPECT_EQ(ReadFile(workdir_ / "Plant" / "Plant.sys"), before);
}

}  // namespace
}  // namespace vr6200::cli::test
