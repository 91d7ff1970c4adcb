#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/context.h"

namespace CLI {
class App;
}

namespace vr6200::cli {

// One subcommand of the program: its own options and its work.
class Command {
  public:
    Command(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description)) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }

    // Adds the command's own arguments and options to its subcommand.
    virtual void Configure(CLI::App& app) = 0;
    // Runs the command after parsing; answers the exit status.
    virtual int Execute(Context& context) = 0;

  private:
    std::string name_;
    std::string description_;
};

// Every command, in the order the help lists them.
std::vector<std::unique_ptr<Command>> MakeCommands();

// The commands on stored systems (system_commands.cpp).
std::unique_ptr<Command> MakeSystemsCommand();
std::unique_ptr<Command> MakeNewCommand();
std::unique_ptr<Command> MakeShowCommand();

// The commands over HTTP (transfer_commands.cpp).
std::unique_ptr<Command> MakeUploadCommand();
std::unique_ptr<Command> MakeDownloadCommand();
std::unique_ptr<Command> MakeClockCommand();
std::unique_ptr<Command> MakeSystemPasswordCommand();
std::unique_ptr<Command> MakeStationPasswordCommand();

// The scan commands (scan_commands.cpp).
std::unique_ptr<Command> MakeScanCommand();
std::unique_ptr<Command> MakeNetsetCommand();
std::unique_ptr<Command> MakeAssignCommand();

// The commands that edit stored systems by setting (settings_commands.cpp).
std::unique_ptr<Command> MakeSetCommand();
std::unique_ptr<Command> MakeGetCommand();
std::unique_ptr<Command> MakeExportCommand();
std::unique_ptr<Command> MakeImportCommand();
// The on-site commands (site_commands.cpp).
std::unique_ptr<Command> MakeCheckCommand();
std::unique_ptr<Command> MakeBackupsCommand();
std::unique_ptr<Command> MakeRestoreCommand();
std::unique_ptr<Command> MakeDiffCommand();
std::unique_ptr<Command> MakeReportCommand();

}  // namespace vr6200::cli
