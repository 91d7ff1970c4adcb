// The program on a terminal: the password prompt without echo and the
// progress line, both only when there is a terminal.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "cli_fixture.h"
#include "terminal.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(CliTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
    ASSERT_EQ(Cli({"--password", "s3cret", "new", "Plant", "--exchanges", "1"}).exit_code, 0);
    // The built program is run directly, not through Cli, so that its standard input and error can
    // be the pseudo terminal. -C points it at the test's working folder.
    const std::vector<std::string> show = {VR6200_CLI_PATH, "-C", workdir_.string(), "show",
                                           "Plant"};
    // The answer is typed only once "Password: " shows. The answer never appearing in the terminal
    // output shows that echo was off.
    const TerminalRun right = RunOnTerminal(show, {{"Password: ", "s3cret\n"}});
    EXPECT_EQ(right.exit_code, 0) << right.terminal;
    EXPECT_THAT(right.out, HasSubstr("System Plant: 1 unit(s)"));
    EXPECT_THAT(right.terminal, Not(HasSubstr("s3cret")));

    const TerminalRun wrong = RunOnTerminal(show, {{"Password: ", "guess\n"}});
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_THAT(wrong.terminal, HasSubstr("Invalid password."));
    EXPECT_THAT(wrong.terminal, Not(HasSubstr("guess")));

    // --no-prompt never asks, even on a terminal.
    std::vector<std::string> quiet = show;
    // Inserted right after the program path, so it comes before the command as a global option.
    quiet.insert(quiet.begin() + 1, "--no-prompt");
    const TerminalRun refused = RunOnTerminal(quiet, {});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_THAT(refused.terminal, Not(HasSubstr("Password: ")));
    EXPECT_THAT(refused.terminal, HasSubstr("a system password is needed"));
}

TEST_F(CliTest, NewSystemAsksForThePasswordTwice) {
    const std::vector<std::string> create = {VR6200_CLI_PATH, "-C", workdir_.string(), "new",
                                             "Hall"};
    const TerminalRun mismatch =
        RunOnTerminal(create, {{"Password: ", "one\n"}, {"Password (reentry): ", "two\n"}});
    EXPECT_EQ(mismatch.exit_code, 2);
    EXPECT_THAT(mismatch.terminal, HasSubstr("Enter the same password twice."));
    // A mismatched reentry refuses the command before any folder is created.
    EXPECT_FALSE(std::filesystem::exists(workdir_ / "Hall"));

    const TerminalRun match =
        RunOnTerminal(create, {{"Password: ", "same\n"}, {"Password (reentry): ", "same\n"}});
    EXPECT_EQ(match.exit_code, 0) << match.terminal;
    EXPECT_THAT(match.terminal, Not(HasSubstr("same")));
    // The matching answer is the password that was stored, so a later show using it succeeds.
    EXPECT_EQ(Cli({"--password", "same", "show", "Hall"}).exit_code, 0);
}

TEST_F(CliTest, SearchDrawsAProgressLineOnATerminalOnly) {
    // Two simulated units; ScanOptions supplies the discovery options that reach them.
    ASSERT_TRUE(StartUnits({"--units", "2"}));
    std::vector<std::string> args = {VR6200_CLI_PATH};
    for (const std::string& option : ScanOptions()) {
        args.push_back(option);
    }
    args.push_back("scan");
    const TerminalRun run = RunOnTerminal(args, {});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.terminal, HasSubstr("Scanning unit now. 0."));
    // The timing text and the erase-to-end-of-line code show the progress line being redrawn in
    // place on the terminal. Standard output is still a pipe and gets no escape codes.
    EXPECT_THAT(run.terminal, HasSubstr(" of 0.4 s"));
    EXPECT_THAT(run.terminal, HasSubstr("\033[K"));
    EXPECT_THAT(run.terminal, HasSubstr("2 unit(s) found."));
    EXPECT_THAT(run.out, Not(HasSubstr("\033")));
    // Without a terminal (the other tests) nothing of it appears.
    EXPECT_THAT(CliScan({"scan"}).err, Not(HasSubstr("\033")));
}

}  // namespace
}  // namespace vr6200::cli::test
