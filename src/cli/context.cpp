/*
 * Provides the terminal access and the per-run Context every command uses. Terminal reads lines
 * from stdin, with or without echo, and writes its prompts straight to std::cerr. All other
 * messages go through the Context's err stream. Context turns the global options into scan
 * settings and gets the system password from --password, then VR6200_PASSWORD, then a prompt.
 * ProgressLine redraws one line on stderr in place, and only when stderr was a terminal when the
 * Context was built.
 */
#include "cli/context.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "net/ipv4.h"
#include "scan/address.h"
#include "scan/network_options.h"

namespace vr6200::cli {

namespace {

// Returns nothing at end of input or on a read error; a trailing CR is dropped, so a line ending
// in CRLF reads the same as one ending in LF.
std::optional<std::string> ReadStdinLine() {
    std::string line;
    if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace

bool Terminal::StdinIsTerminal() const {
    return isatty(STDIN_FILENO) == 1;
}

bool Terminal::StderrIsTerminal() const {
    return isatty(STDERR_FILENO) == 1;
}

std::optional<std::string> Terminal::ReadSecret(const std::string& prompt) {
    if (!StdinIsTerminal()) {
        return std::nullopt;
    }
    // Echo goes off before the prompt shows, so nothing typed after the
    // prompt can be echoed or flushed away.
    termios saved{};
    // If the terminal settings cannot be read, the secret is read with echo left on rather than
    // failing.
    const bool have_settings = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (have_settings) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // ECHONL still echoes the Enter key while hiding the characters, so whatever follows
        // starts on a new line.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH also discards input typed before the prompt, so it cannot become part of the
        // password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::cerr << prompt << std::flush;
    std::optional<std::string> line = ReadStdinLine();
    if (have_settings) {
        // The saved settings are restored even when reading failed, so echo never stays off after
        // the call.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    return line;
}

std::optional<std::string> Terminal::ReadLine(const std::string& prompt) {
    if (!StdinIsTerminal()) {
        return std::nullopt;
    }
    std::cerr << prompt << std::flush;
    return ReadStdinLine();
}

Context::Context(GlobalOptions options, std::ostream& out, std::ostream& err, Terminal& terminal)
    : options_(std::move(options)), out_(out), err_(err), terminal_(terminal) {
    // Fixed here once per run; ProgressLine asks ShowProgress on every draw.
    progress_ = terminal_.StderrIsTerminal();
}

void Context::Error(const std::string& message) {
    err_ << "vr6200-cli: " << message << "\n";
}

void Context::Message(const std::string& message) {
    err_ << message << "\n";
}

bool Context::ScanSettings(scan::ScanNetwork& network, scan::ScanTimings& timings) {
    // Passing true asks for the scan-time check, which also covers the broadcast address under
    // --loopback-only, unlike the startup check in CheckNetworkOptions.
    const std::string error = scan::CheckNetworkOptions(
        {options_.broadcast, options_.bind, options_.loopback_only}, true);
    if (!error.empty()) {
        Error(error);
        return false;
    }
    // The dereference relies on the check above having accepted the broadcast address.
    network.destination = *net::ParseIpv4(options_.broadcast);
    // Ports 0 and above 65535, for example 70000, are refused before the narrowing cast below.
    if (options_.udp_port < 1 || options_.udp_port > 65535) {
        Error("--udp-port: expected a port from 1 to 65535");
        return false;
    }
    network.port = static_cast<std::uint16_t>(options_.udp_port);
    network.loopback_only = options_.loopback_only;
    if (!options_.bind.empty()) {
        network.bind_address = *net::ParseIpv4(options_.bind);
        // Checked now, not when the first command goes out.
        std::string why;
        if (!scan::CanBindTo(*network.bind_address, why)) {
            Error("--bind: not an address of this host: " + why);
            return false;
        }
    }
    using std::chrono::milliseconds;
    // A negative value keeps the ScanTimings default; 0 is taken as a zero wait.
    if (options_.scan_timeout_ms >= 0) {
        timings.request = milliseconds(options_.scan_timeout_ms);
    }
    // One option sets both the write and the reset waits.
    if (options_.ack_timeout_ms >= 0) {
        timings.write = milliseconds(options_.ack_timeout_ms);
        timings.reset = milliseconds(options_.ack_timeout_ms);
    }
    if (options_.rescan_delay_ms >= 0) {
        timings.rescan_delay = milliseconds(options_.rescan_delay_ms);
    }
    return true;
}

std::optional<std::string> Context::GivenPassword() const {
    // An empty --password still counts as given, and so does a VR6200_PASSWORD that is set but
    // empty.
    if (options_.password) {
        return options_.password;
    }
    if (const char* from_environment = std::getenv("VR6200_PASSWORD")) {
        return std::string(from_environment);
    }
    return std::nullopt;
}

bool Context::CanPrompt() const {
    return !options_.no_prompt && terminal_.StdinIsTerminal();
}

std::optional<std::string> Context::SystemPassword(const std::string& prompt) {
    if (std::optional<std::string> given = GivenPassword()) {
        return given;
    }
    if (!CanPrompt()) {
        Error("a system password is needed: give --password or set VR6200_PASSWORD");
        return std::nullopt;
    }
    std::optional<std::string> typed = terminal_.ReadSecret(prompt);
    if (!typed) {
        Error("no password entered");
    }
    return typed;
}

// A given password is returned as both halves, so the pair always matches; typed entries are
// returned as typed, without comparing them here.
std::optional<std::pair<std::string, std::string>> Context::NewSystemPassword() {
    if (std::optional<std::string> given = GivenPassword()) {
        return std::make_pair(*given, *given);
    }
    // GivenPassword was already empty, so this goes straight to the prompt or fails with a
    // message.
    std::optional<std::string> typed = SystemPassword("Password: ");
    if (!typed) {
        return std::nullopt;
    }
    std::optional<std::string> again = terminal_.ReadSecret("Password (reentry): ");
    if (!again) {
        Error("no password entered");
        return std::nullopt;
    }
    return std::make_pair(*typed, *again);
}

std::filesystem::path Context::InWorkdir(const std::filesystem::path& relative) const {
    // By the std::filesystem rule, an absolute path passed here replaces the working folder
    // instead of being joined to it.
    return options_.workdir / relative;
}

void ProgressLine::Show(const std::string& text) {
    if (!context_.ShowProgress()) {
        return;
    }
    // A carriage return and the ANSI erase-to-end-of-line sequence let each text overwrite the
    // last; no newline is written.
    context_.Err() << "\r\033[K" << text << std::flush;
    drawn_ = true;
}

// Erases only what Show drew, so the destructor writes nothing when progress was off.
void ProgressLine::Clear() {
    if (drawn_) {
        context_.Err() << "\r\033[K" << std::flush;
        drawn_ = false;
    }
}

// Tenths of a second, for example 1500 ms gives "1.5 s" and 1234 ms gives "1.2 s".
std::string FormatSeconds(std::chrono::milliseconds duration) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(duration.count()) / 1000.0);
    return buffer;
}

}  // namespace vr6200::cli
