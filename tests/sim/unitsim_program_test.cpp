// The vr6200-unitsim program as a user runs it: it prints the --connect-to
// rule that reaches its units, and the units answer through it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "http/cgi.h"
#include "model/password.h"

extern char** environ;

namespace vr6200::sim {
namespace {

// Runs the program with its standard error on a pipe; stopped on destruction.
class Program {
  public:
    explicit Program(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        stderr_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0)
            close(stderr_);
    }
    // Standard error up to the first line that matches, or empty.
    std::string ReadUntil(const std::regex& pattern, std::smatch& match) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[256];
        while (std::chrono::steady_clock::now() < deadline) {
            ssize_t n = read(stderr_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text_.append(buffer, static_cast<size_t>(n));
            if (std::regex_search(text_, match, pattern))
                return text_;
        }
        return "";
    }

  private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    std::string text_;
};

TEST(UnitSimProgram, PrintsTheRuleThatReachesItsUnits) {
    Program program({VR6200_UNITSIM_PATH, "--units", "3", "--udp-port", "0", "--auth", "basic"});
    std::smatch rule;
    const std::string out = program.ReadUntil(
        std::regex("--connect-to (::127\\.0\\.0\\.1:[0-9]+) --loopback-only"), rule);
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.find("3 unit(s) answering on 127.255.255.255:"), std::string::npos);

    http::HttpOptions options;
    options.connect_to.push_back(*http::ParseConnectToRule(rule[1].str()));
    options.loopback_only = true;
    // Generated units: 192.168.1.11 onwards, port 80, a new system's credentials.
    std::string reply;
    std::string user = "Wrong", password = "wrong";
    EXPECT_EQ(http::Cgi(options).Get(reply, "192.168.1.13", 80, user, password, "/"), 1);
    EXPECT_EQ(user, kDefaultSystemName);
    EXPECT_EQ(password, kDefaultPlainPassword);
}

}  // namespace
}  // namespace vr6200::sim
