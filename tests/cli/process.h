/*
 * Starts the programs a test runs as child processes and gathers what they print. Spawn builds the
 * argument and environment arrays and wires the child's standard streams, and both RunProcess and
 * BackgroundProcess go through it. RunProcess pipes standard output and error, reads both until
 * they close or a time limit passes, then reaps the child for its exit code. BackgroundProcess
 * keeps a child running while the object lives, reads only its standard error until a ready
 * pattern matches, and stops the child with SIGTERM when destroyed.
 */
#pragma once

// Runs the built programs as child processes: the command line under test
// and the unit simulator it talks to.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// The test's own environment, which Spawn walks as the base for each child's.
extern char** environ;

namespace vr6200::cli::test {

// Filled by RunProcess; exit_code stays -1 when no pipe or child could be made, or when the child
// ended by a signal, including the kill after the time limit.
struct ProcessResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// argv[0] is the program path. `environment` entries replace or add to the
// test's own environment; an empty value removes the variable.
inline pid_t Spawn(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& environment, int out_fd, int err_fd,
                   int in_fd = -1) {
    // Keeps each inherited entry whose name the caller does not mention; for an entry without '=',
    // find gives npos and the whole text is taken as the name.
    std::vector<std::string> env_strings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (environment.count(name) == 0) {
            env_strings.push_back(text);
        }
    }
    // A non-empty value is added; an empty one adds nothing, and since the inherited copy was
    // dropped above, the variable ends up removed.
    for (const auto& [name, value] : environment) {
        if (!value.empty()) {
            env_strings.push_back(name + "=" + value);
        }
    }
    // The char pointers point into args and env_strings, so both must stay alive until posix_spawn
    // returns; the trailing nullptr ends each array as exec expects.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env_strings) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    // File actions run in the child in order: standard input comes from in_fd or from /dev/null so
    // the child never reads the test's input, then out_fd and err_fd become descriptors 1 and 2.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must be a path; any failure to start is
    // reported as -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end (killed after `limit`), collecting its output.
inline ProcessResult RunProcess(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& environment = {},
                                std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    ProcessResult result;
    int out_pipe[2];
    int err_pipe[2];
    // When a pipe cannot be made, the result comes back with exit_code -1 and empty output.
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        return result;
    }
    const pid_t pid = Spawn(args, environment, out_pipe[1], err_pipe[1]);
    // The parent's write ends are closed so reads see end of file once the child closes its
    // copies; otherwise the loop would wait out the whole limit.
    close(out_pipe[1]);
    close(err_pipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_pipes = 2;
    // Runs until both pipes reach end of file or the deadline passes; the 100 ms poll timeout lets
    // the deadline be checked while the child prints nothing, and a failed spawn (pid -1) skips
    // the loop.
    while (pid > 0 && open_pipes > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 100) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is read as well as POLLIN so a closed pipe is noticed: read then returns 0
            // and the pipe leaves the count. Draining both pipes in turn keeps a child that fills
            // one of them from blocking.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open_pipes;
                }
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    if (pid > 0) {
        // Pipes still open here mean the time limit ran out, so the child is killed; otherwise it
        // has closed its output and waitpid only reaps it.
        if (open_pipes > 0) {
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Only a normal exit gives a code; a child ended by a signal, such as the SIGKILL above,
        // reports -1.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

// A program running beside the test until the object goes; its standard
// error is read until a line matches, so the test knows it is ready.
class BackgroundProcess {
  public:
    // Standard output goes to /dev/null and standard error to a pipe, with the test's environment
    // unchanged. For up to 10 seconds the pattern is tried against all of err_ after each read, so
    // a line split across two reads still matches; end of file, a failed read or the deadline
    // leaves Ready() false.
    BackgroundProcess(const std::vector<std::string>& args, const std::string& ready_pattern) {
        int err_pipe[2];
        if (pipe(err_pipe) != 0) {
            return;
        }
        const int null_fd = open("/dev/null", O_WRONLY);
        pid_ = Spawn(args, {}, null_fd, err_pipe[1]);
        close(null_fd);
        close(err_pipe[1]);
        err_fd_ = err_pipe[0];
        const std::regex pattern(ready_pattern);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{err_fd_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) {
                continue;
            }
            char buffer[1024];
            const ssize_t n = read(err_fd_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            err_.append(buffer, static_cast<std::size_t>(n));
            std::smatch match;
            if (std::regex_search(err_, match, pattern)) {
                // match[0] is the whole matched text and later entries the capture groups, so
                // Group(1) is the first group; a group that took no part gives an empty string.
                for (const auto& group : match) {
                    groups_.push_back(group.str());
                }
                ready_ = true;
                break;
            }
        }
    }
    // Sends SIGTERM and then waits for the child to exit.
    ~BackgroundProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (err_fd_ >= 0) {
            close(err_fd_);
        }
    }
    // Copies are refused because each copy's destructor would signal and reap the same child and
    // close the same descriptor.
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool Ready() const { return ready_; }
    // A group of the ready line's pattern.
    std::string Group(std::size_t index) const {
        return index < groups_.size() ? groups_[index] : std::string();
    }
    // Holds only what was read while waiting for readiness; nothing is read afterwards.
    const std::string& Stderr() const { return err_; }

  private:
    // Stays -1 when the pipe or the spawn failed, and the destructor then has no child to stop.
    pid_t pid_ = -1;
    int err_fd_ = -1;
    bool ready_ = false;
    std::string err_;
    std::vector<std::string> groups_;
};

}  // namespace vr6200::cli::test
