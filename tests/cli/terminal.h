// Runs the program with a pseudo terminal as its standard input and error.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "process.h"

namespace vr6200::cli::test {

// A pseudo terminal for the child's standard input and error; its standard
// output stays a pipe.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            return;
        }
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) {
            close(slave_);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    bool Ok() const { return slave_ >= 0; }
    int Slave() const { return slave_; }
    int Master() const { return master_; }

  private:
    int master_ = -1;
    int slave_ = -1;
};

struct TerminalRun {
    int exit_code = -1;
    std::string out;
    std::string terminal;  // everything the program wrote to the terminal
};

// Runs the program on the terminal; each answer is typed once its prompt
// shows, in order, after `think` (a user taking their time).
inline TerminalRun RunOnTerminal(const std::vector<std::string>& args,
                                 const std::vector<std::pair<std::string, std::string>>& dialogue,
                                 std::chrono::milliseconds think = std::chrono::milliseconds(0)) {
    TerminalRun run;
    PseudoTerminal terminal;
    int out_pipe[2];
    if (!terminal.Ok() || pipe(out_pipe) != 0) {
        ADD_FAILURE() << "no pseudo terminal";
        return run;
    }
    const pid_t pid =
        Spawn(args, {{"VR6200_PASSWORD", ""}}, out_pipe[1], terminal.Slave(), terminal.Slave());
    close(out_pipe[1]);
    std::size_t next = 0;
    std::size_t searched_from = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool out_open = true;
    bool prompt_seen = false;
    std::chrono::steady_clock::time_point prompt_seen_at = std::chrono::steady_clock::now();
    while (out_open && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {terminal.Master(), POLLIN, 0}};
        if (poll(fds, 2, prompt_seen ? 10 : 100) <= 0 && !prompt_seen) {
            continue;
        }
        char buffer[4096];
        if ((fds[1].revents & POLLIN) != 0) {
            const ssize_t n = read(terminal.Master(), buffer, sizeof buffer);
            if (n > 0) {
                run.terminal.append(buffer, static_cast<std::size_t>(n));
            }
        }
        const std::size_t found = next < dialogue.size()
                                      ? run.terminal.find(dialogue[next].first, searched_from)
                                      : std::string::npos;
        if (found != std::string::npos && !prompt_seen) {
            prompt_seen = true;
            prompt_seen_at = std::chrono::steady_clock::now();
        }
        if (found != std::string::npos &&
            std::chrono::steady_clock::now() >= prompt_seen_at + think) {
            prompt_seen = false;
            // The prompt turns echo off before it shows, so the answer is
            // typed only now.
            const std::string& answer = dialogue[next].second;
            if (write(terminal.Master(), answer.data(), answer.size()) !=
                static_cast<ssize_t>(answer.size())) {
                ADD_FAILURE() << "cannot type on the terminal";
            }
            searched_from = found + dialogue[next].first.size();
            ++next;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
            if (n > 0) {
                run.out.append(buffer, static_cast<std::size_t>(n));
            } else {
                out_open = false;
            }
        }
    }
    close(out_pipe[0]);
    if (out_open) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // What is left on the terminal.
    pollfd fd{terminal.Master(), POLLIN, 0};
    char buffer[4096];
    while (poll(&fd, 1, 50) > 0) {
        const ssize_t n = read(terminal.Master(), buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        run.terminal.append(buffer, static_cast<std::size_t>(n));
    }
    return run;
}

}  // namespace vr6200::cli::test
