/*
 * Builds the command line with CLI11, runs the one subcommand it names and returns the exit
 * status. The global options are bound straight into one GlobalOptions, and every Command from
 * MakeCommands becomes a subcommand that configures its own options. When parsing finishes, a
 * subcommand's final callback records which Command was picked. Only after a successful parse are
 * the connect-to rules and network options checked, and then the chosen command runs with a
 * Context built from the parsed options. Help and version return 0; a parse error, no command or a
 * failed check returns kExitBadInput.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "cli/command.h"
#include "cli/http_setup.h"

namespace vr6200::cli {

namespace {

constexpr const char* kProgram = "vr6200-cli";

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
    app.add_option("-C,--workdir", options.workdir,
                   "Folder that holds the system folders (default: the current folder)");
    app.add_option("--broadcast", options.broadcast,
                   "Address the unit search is sent to (default 255.255.255.255)");
    app.add_option("--udp-port", options.udp_port, "UDP port of the units (default 15000)");
    app.add_option("--bind", options.bind, "Local address to send the search from");
    app.add_option("--connect-to", options.connect_to,
                   "HOST:PORT:TO_HOST:TO_PORT: reach a unit's web server elsewhere (repeatable)");
    app.add_flag("--loopback-only", options.loopback_only,
                 "Refuse every destination outside 127.0.0.0/8");
    // Given more than once, the last --password wins rather than raising a parse error.
    app.add_option("--password", options.password,
                   "System password (else VR6200_PASSWORD, else asked on the terminal)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--no-prompt", options.no_prompt,
                 "Never ask on the terminal; a unit that refuses the credentials fails");
    app.add_flag("--same-credentials", options.same_credentials,
                 "The system name and password typed for a unit that refuses the credentials "
                 "serve the other units that refuse in the same run too (a unit that refuses "
                 "them is asked again)");
    app.add_flag("--json", options.json, "Print the result as JSON");
    app.add_flag("--force", options.force,
                 "Save (and upload) a system even though some of its unit files could not be "
                 "applied; they are moved into the folder unapplied/ of the system");
    // For tests: shorter waits than a real site needs.
    app.add_option("--scan-timeout-ms", options.scan_timeout_ms)->group("");
    app.add_option("--ack-timeout-ms", options.ack_timeout_ms)->group("");
    app.add_option("--rescan-delay-ms", options.rescan_delay_ms)->group("");
    app.add_option("--connect-timeout-ms", options.connect_timeout_ms)->group("");
    app.add_option("--stall-timeout-ms", options.stall_timeout_ms)->group("");
    app.add_option("--pause-ms", options.pause_ms)->group("");
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Terminal terminal;
    return RunCli(argc, argv, out, err, terminal);
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           Terminal& terminal) {
    GlobalOptions options;
    CLI::App app{"Engineering tool for VR-6200 IP intercom installations", kProgram};
    app.set_version_flag("--version", std::string(kProgram) + " " + VR6200_VERSION);
    // Zero subcommands is allowed, so that --help and --version parse on their own; a run without
    // a command is turned away after parsing instead.
    app.require_subcommand(0, 1);
    // With fallthrough, an option not known to a subcommand is passed up to this parent, so global
    // options may come after the command name.
    app.fallthrough();
    AddGlobalOptions(app, options);

    std::vector<std::unique_ptr<Command>> commands = MakeCommands();
    Command* chosen = nullptr;
    for (const std::unique_ptr<Command>& command : commands) {
        CLI::App* sub = app.add_subcommand(command->Name(), command->Description());
        sub->fallthrough();
        command->Configure(*sub);
        Command* raw = command.get();
        // The raw pointer stays valid because the commands vector lives until RunCli returns; the
        // callback fires only for the subcommand actually given.
        sub->final_callback([&chosen, raw] { chosen = raw; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version as a ParseError with exit code 0, and app.exit prints
        // the help or version text.
        if (error.get_exit_code() == 0) {
            // --help or --version.
            app.exit(error, out, err);
            return kExitOk;
        }
        err << kProgram << ": " << error.what() << "\n"
            << "Run '" << kProgram << " --help' for usage.\n";
        return kExitBadInput;
    }
    if (chosen == nullptr) {
        err << kProgram << ": no command given\n"
            << "Run '" << kProgram << " --help' for usage.\n";
        return kExitBadInput;
    }
    // The Context exists only once a command was chosen; the checks below run before the command,
    // so a malformed rule or address fails before any unit is contacted.
    Context context(options, out, err, terminal);
    if (!CheckConnectToRules(context)) {
        return kExitBadInput;
    }
    if (!CheckNetworkOptions(context)) {
        return kExitBadInput;
    }
    return chosen->Execute(context);
}

// The order of this vector is the order the subcommands are added in, and so the order the help
// lists them.
std::vector<std::unique_ptr<Command>> MakeCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(MakeSystemsCommand());
    commands.push_back(MakeNewCommand());
    commands.push_back(MakeShowCommand());
    commands.push_back(MakeUploadCommand());
    commands.push_back(MakeDownloadCommand());
    commands.push_back(MakeClockCommand());
    commands.push_back(MakeSystemPasswordCommand());
    commands.push_back(MakeStationPasswordCommand());
    commands.push_back(MakeScanCommand());
    commands.push_back(MakeNetsetCommand());
    commands.push_back(MakeAssignCommand());
    commands.push_back(MakeSetCommand());
    commands.push_back(MakeGetCommand());
    commands.push_back(MakeExportCommand());
    commands.push_back(MakeImportCommand());
    commands.push_back(MakeCheckCommand());
    commands.push_back(MakeBackupsCommand());
    commands.push_back(MakeRestoreCommand());
    commands.push_back(MakeDiffCommand());
    commands.push_back(MakeReportCommand());
    return commands;
}

}  // namespace vr6200::cli
