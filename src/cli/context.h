#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "scan/command_seq.h"

namespace vr6200::cli {

// The program's exit status.
enum ExitCode : int {
    kExitOk = 0,          // everything succeeded
    kExitUnitFailed = 1,  // some unit did not answer or refused
    kExitBadInput = 2,    // bad usage or bad input; nothing was changed
};

// The options every command takes, as given on the command line.
struct GlobalOptions {
    std::filesystem::path workdir = ".";
    std::string broadcast = "255.255.255.255";
    int udp_port = 15000;
    std::string bind;
    std::vector<std::string> connect_to;
    bool loopback_only = false;
    std::optional<std::string> password;
    bool no_prompt = false;
    // What the user types for a refusing unit serves the other units that
    // ask in the same run as well.
    bool same_credentials = false;
    bool json = false;
    // Saves go ahead although unit files of the system were not applied.
    bool force = false;

    // Time-outs and delays for tests (hidden options); negative keeps the
    // program's defaults.
    int scan_timeout_ms = -1;
    int ack_timeout_ms = -1;
    int rescan_delay_ms = -1;
    int connect_timeout_ms = -1;
    int stall_timeout_ms = -1;
    // Caps the pauses between requests to one unit (2000 ms before a reset).
    int pause_ms = -1;
};

// What the program needs of the terminal; tests replace it.
class Terminal {
  public:
    virtual ~Terminal() = default;
    virtual bool StdinIsTerminal() const;
    virtual bool StderrIsTerminal() const;
    // Reads one line from the terminal without echo after showing `prompt`
    // on it; nothing when there is no terminal or input ended.
    virtual std::optional<std::string> ReadSecret(const std::string& prompt);
    // The same with echo.
    virtual std::optional<std::string> ReadLine(const std::string& prompt);
};

// One run of one command: the options, the output streams and the terminal.
class Context {
  public:
    Context(GlobalOptions options, std::ostream& out, std::ostream& err, Terminal& terminal);

    const GlobalOptions& Options() const { return options_; }
    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    Terminal& Term() { return terminal_; }
    bool Json() const { return options_.json; }
    // The progress line is drawn only on a terminal.
    bool ShowProgress() const { return progress_; }

    // "vr6200-cli: <message>" on stderr.
    void Error(const std::string& message);
    // A message of the tool itself (the text a message box would show).
    void Message(const std::string& message);

    // Where the scan layer sends and how long it waits. False (with a
    // message) for a malformed address or port.
    bool ScanSettings(scan::ScanNetwork& network, scan::ScanTimings& timings);

    // The system password: --password, then VR6200_PASSWORD, then asked on
    // the terminal. Nothing (with a message) when it cannot be had.
    std::optional<std::string> SystemPassword(const std::string& prompt);
    // A new system password and its reentry: the given one twice, or both
    // asked on the terminal.
    std::optional<std::pair<std::string, std::string>> NewSystemPassword();
    // --password or VR6200_PASSWORD.
    std::optional<std::string> GivenPassword() const;
    // Whether questions may be asked on the terminal.
    bool CanPrompt() const;

    // A path below the working folder.
    std::filesystem::path InWorkdir(const std::filesystem::path& relative) const;

  private:
    GlobalOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    Terminal& terminal_;
    bool progress_ = false;
};

// One line on stderr, redrawn in place while something runs; silent unless
// the context allows progress.
class ProgressLine {
  public:
    explicit ProgressLine(Context& context) : context_(context) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(const std::string& text);
    void Clear();

  private:
    Context& context_;
    bool drawn_ = false;
};

std::string FormatSeconds(std::chrono::milliseconds duration);

}  // namespace vr6200::cli
