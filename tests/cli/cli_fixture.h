#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace vr6200::cli::test {

// Runs vr6200-cli in a fresh working folder, with simulated units started on
// demand. Every address involved is a loopback one.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vr6200-cli-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workdir_ = pattern;
    }
    void TearDown() override {
        sims_.clear();
        std::error_code ignored;
        std::filesystem::remove_all(workdir_, ignored);
    }

    // Starts simulated units answering searches on a UDP port of their own
    // choosing and serving their web pages on a loopback port of their own;
    // answers false when they did not come up. Afterwards udp_port_ and
    // connect_to_ lead to them.
    bool StartUnits(const std::vector<std::string>& sim_args) {
        std::vector<std::string> args = {VR6200_UNITSIM_PATH, "--udp-port", "0"};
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

    ProcessResult Cli(const std::vector<std::string>& args,
                      std::map<std::string, std::string> environment = {}) {
        std::vector<std::string> full = {VR6200_CLI_PATH, "-C", workdir_.string()};
        full.insert(full.end(), args.begin(), args.end());
        // A password from the developer's shell must not leak into a test.
        environment.emplace("VR6200_PASSWORD", "");
        return RunProcess(full, environment);
    }

    ProcessResult CliScan(const std::vector<std::string>& args) {
        std::vector<std::string> full = ScanOptions();
        full.insert(full.end(), args.begin(), args.end());
        return Cli(full);
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path workdir_;
    std::string udp_port_ = "9";
    std::string connect_to_;  // the simulator's rule, such as "::127.0.0.1:PORT"

  private:
    std::vector<std::unique_ptr<BackgroundProcess>> sims_;
};

}  // namespace vr6200::cli::test
