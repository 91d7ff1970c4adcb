/*
 * Converts the global options into HTTP options and checks the connect-to and network options
 * before a command runs. HttpSettings re-parses the connect-to rules and copies the loopback guard
 * and time-outs. It can wrap the sleep function to cap pauses, and it always installs a credential
 * hand-over. The hand-over is given a TerminalPresenter, or null when no prompt is possible. The
 * presenter asks on the terminal whenever a unit refuses the credentials.
 */
#include "cli/http_setup.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "http/credential_prompt.h"
#include "scan/network_options.h"

namespace vr6200::cli {

namespace {

// Shows a refusing unit's question on the terminal: the system name (with
// echo, empty keeps the preset), then the password without echo.
class TerminalPresenter : public http::CredentialPresenter {
  public:
    TerminalPresenter(Terminal& terminal, bool for_others)
        : terminal_(terminal), for_others_(for_others) {}

    // The password is asked only after a system name line was read; if either read gives nothing,
    // the reply keeps its default values. The answered callback is called in every case.
    void Show(const http::CredentialQuestion& question, Answered answered) override {
        http::CredentialReply reply;
        const std::string unit = question.server + ":" + std::to_string(question.port);
        const std::string who = question.unit.empty() ? "Unit " + unit : question.unit;
        // With a waiting count of 2, the prompt is preceded by "(2 more unit(s) waiting to ask)".
        const int waiting = waiting_.load();
        const std::string line =
            (waiting > 0 ? "(" + std::to_string(waiting) + " more unit(s) waiting to ask)\n" : "") +
            who + " refused. System name [" + question.user + "]: ";
        std::optional<std::string> name = terminal_.ReadLine(line);
        std::optional<std::string> secret;
        if (name)
            secret = terminal_.ReadSecret("Password: ");
        if (name && secret) {
            reply.answer = http::CredentialPrompt::Answer::Ok;
            // An empty name keeps the preset system name from the question.
            reply.user = name->empty() ? question.user : *name;
            reply.password = *secret;
            reply.for_others = for_others_;
        }
        answered(reply);
    }
    void SetWaiting(int waiting) override { waiting_.store(waiting); }

  private:
    Terminal& terminal_;
    const bool for_others_;
    // Atomic because SetWaiting stores the count separately from the reads in Show.
    std::atomic<int> waiting_{0};
};

}  // namespace

std::shared_ptr<http::CredentialPresenter> TerminalCredentials(Context& context) {
    // Null means no one is asked, so a refusing unit simply fails.
    if (!context.CanPrompt())
        return nullptr;
    return std::make_shared<TerminalPresenter>(context.Term(), context.Options().same_credentials);
}

bool CheckConnectToRules(Context& context) {
    for (const std::string& text : context.Options().connect_to) {
        // Stops at the first malformed rule and names it.
        if (!http::ParseConnectToRule(text)) {
            context.Error("--connect-to expects HOST:PORT:TO_HOST:TO_PORT, not \"" + text + "\"");
            return false;
        }
    }
    return true;
}

bool CheckNetworkOptions(Context& context) {
    const GlobalOptions& options = context.Options();
    // False asks for the startup variant of the check; the broadcast address under --loopback-only
    // is left for scan time.
    const std::string error =
        scan::CheckNetworkOptions({options.broadcast, options.bind, options.loopback_only}, false);
    if (!error.empty()) {
        context.Error(error);
        return false;
    }
    return true;
}

bool HttpSettings(Context& context, http::HttpOptions& options) {
    // Checking every rule first lets the loop below dereference each parse result.
    if (!CheckConnectToRules(context)) {
        return false;
    }
    for (const std::string& text : context.Options().connect_to) {
        options.connect_to.push_back(*http::ParseConnectToRule(text));
    }
    options.loopback_only = context.Options().loopback_only;
    if (context.Options().connect_timeout_ms >= 0) {
        options.connect_timeout = std::chrono::milliseconds(context.Options().connect_timeout_ms);
    }
    if (context.Options().stall_timeout_ms >= 0) {
        options.stall_timeout = std::chrono::milliseconds(context.Options().stall_timeout_ms);
    }
    if (context.Options().pause_ms >= 0) {
        // Only longer pauses shrink: with --pause-ms 100, a 2000 ms pause becomes 100 ms and a 50
        // ms pause stays 50 ms.
        const std::chrono::milliseconds cap(context.Options().pause_ms);
        options.sleep = [cap](std::chrono::milliseconds pause) {
            http::HttpOptions::DefaultSleep(std::min(pause, cap));
        };
    }
    // The hand-over is created even when the presenter is null.
    options.prompt = std::make_shared<http::CredentialHandOver>(TerminalCredentials(context));
    return true;
}

}  // namespace vr6200::cli
