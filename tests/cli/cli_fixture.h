#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "model/system.h"
#include "process.h"
#include "support/simulated_units.h"
#include "support/temp_folder.h"

namespace vr6200::cli::test {

// No terminal: nothing is asked and no progress line is drawn, as when the
// program's input and error are no terminal.
class NoTerminal : public Terminal {
  public:
    bool StdinIsTerminal() const override { return false; }
    bool StderrIsTerminal() const override { return false; }
    std::optional<std::string> ReadSecret(const std::string&) override { return std::nullopt; }
    std::optional<std::string> ReadLine(const std::string&) override { return std::nullopt; }
};

// Environment variables set for one call and put back afterwards; an empty
// value removes the variable.
class ScopedEnvironment {
  public:
    explicit ScopedEnvironment(const std::map<std::string, std::string>& environment) {
        for (const auto& [name, value] : environment) {
            const char* before = std::getenv(name.c_str());
            saved_[name] = before ? std::optional<std::string>(before) : std::nullopt;
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Runs the command line in a fresh working folder against simulated units on
// loopback, started on demand. The commands run in the test's own process
// through the program's entry point, and the units in a thread of it; a test
// that calls UseProgram() first runs the built programs as child processes
// instead, end to end. Every address involved is a loopback one.
class CliTest : public ::testing::Test {
  protected:
    // Every run starts from the program's first state, as a fresh process
    // would: the process-wide system is made anew.
    void SetUp() override { DestroySystem(); }
    void TearDown() override {
        sims_.clear();
        programs_.clear();
        DestroySystem();
    }

    // From here on, the built vr6200-cli and vr6200-unitsim as child processes.
    void UseProgram() { use_program_ = true; }

    // Starts simulated units answering searches on a UDP port of their own
    // choosing and serving their web pages on a loopback port of their own;
    // answers false when they did not come up. Afterwards udp_port_ and
    // connect_to_ lead to them.
    bool StartUnits(const std::vector<std::string>& sim_args) {
        std::vector<std::string> args = {"--udp-port", "0"};
        args.insert(args.end(), sim_args.begin(), sim_args.end());
        if (use_program_)
            return StartUnitsProgram(args);
        std::string error;
        auto sim = vr6200::test::SimulatedUnits::Start(args, error);
        if (!sim) {
            ADD_FAILURE() << "simulator did not start: " << error;
            return false;
        }
        udp_port_ = std::to_string(sim->UdpPort());
        connect_to_ = sim->ConnectToRule();
        sims_.push_back(std::move(sim));
        return true;
    }

    // The options that keep the search on loopback, with short waits.
    std::vector<std::string> ScanOptions() const {
        return {"--broadcast",
                "127.255.255.255",
                "--udp-port",
                udp_port_,
                "--bind",
                "127.0.0.1",
                "--loopback-only",
                "--scan-timeout-ms",
                "400",
                "--ack-timeout-ms",
                "1000",
                "--rescan-delay-ms",
                "50"};
    }

    // The program with `-C` the working folder and these arguments; a
    // password from the developer's shell never reaches it.
    ProcessResult Cli(const std::vector<std::string>& args,
                      std::map<std::string, std::string> environment = {}) {
        std::vector<std::string> full = {VR6200_CLI_PATH, "-C", workdir_.string()};
        full.insert(full.end(), args.begin(), args.end());
        environment.emplace("VR6200_PASSWORD", "");
        if (use_program_)
            return RunProcess(full, environment);
        const ScopedEnvironment scoped(environment);
        std::vector<const char*> argv;
        for (const std::string& arg : full)
            argv.push_back(arg.c_str());
        std::ostringstream out;
        std::ostringstream err;
        NoTerminal terminal;
        ProcessResult result;
        result.exit_code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    ProcessResult CliScan(const std::vector<std::string>& args) {
        std::vector<std::string> full = ScanOptions();
        full.insert(full.end(), args.begin(), args.end());
        return Cli(full);
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        return vr6200::test::ReadText(path);
    }

    vr6200::test::TempFolder folder_;
    const std::filesystem::path& workdir_ = folder_.path();
    std::string udp_port_ = "9";
    std::string connect_to_;  // the simulator's rule, such as "::127.0.0.1:PORT"

  private:
    bool StartUnitsProgram(const std::vector<std::string>& sim_args) {
        std::vector<std::string> args = {VR6200_UNITSIM_PATH};
        args.insert(args.end(), sim_args.begin(), sim_args.end());
        auto sim = std::make_unique<BackgroundProcess>(
            args, R"(answering on 127\.255\.255\.255:([0-9]+)/udp[\s\S]*)"
                  R"(reach them with --connect-to (\S+) --loopback-only)");
        if (!sim->Ready()) {
            ADD_FAILURE() << "simulator did not start: " << sim->Stderr();
            return false;
        }
        udp_port_ = sim->Group(1);
        connect_to_ = sim->Group(2);
        programs_.push_back(std::move(sim));
        return true;
    }

    bool use_program_ = false;
    std::vector<std::unique_ptr<vr6200::test::SimulatedUnits>> sims_;
    std::vector<std::unique_ptr<BackgroundProcess>> programs_;
};

}  // namespace vr6200::cli::test
