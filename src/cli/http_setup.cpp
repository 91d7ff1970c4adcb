#include "cli/http_setup.h"

#include <algorithm>
#include <memory>

#include "http/credential_prompt.h"
#include "scan/network_options.h"

namespace vr6200::cli {

namespace {

// Asks for the system name and password a refusing unit wants.
class TerminalPrompt : public http::CredentialPrompt {
  public:
    explicit TerminalPrompt(Terminal& terminal) : terminal_(terminal) {}

    Answer Ask(const std::string& server, int port, std::string& user,
               std::string& password) override {
        const std::string unit = server + ":" + std::to_string(port);
        std::optional<std::string> name =
            terminal_.ReadLine("Unit " + unit + " refused. System name [" + user + "]: ");
        if (!name) {
            return Answer::Cancel;
        }
        std::optional<std::string> secret = terminal_.ReadSecret("Password: ");
        if (!secret) {
            return Answer::Cancel;
        }
        if (!name->empty()) {
            user = *name;
        }
        password = *secret;
        return Answer::Ok;
    }

  private:
    Terminal& terminal_;
};

}  // namespace

bool CheckConnectToRules(Context& context) {
    for (const std::string& text : context.Options().connect_to) {
        if (!http::ParseConnectToRule(text)) {
            context.Error("--connect-to expects HOST:PORT:TO_HOST:TO_PORT, not \"" + text + "\"");
            return false;
        }
    }
    return true;
}

bool CheckNetworkOptions(Context& context) {
    const GlobalOptions& options = context.Options();
    const std::string error =
        scan::CheckNetworkOptions({options.broadcast, options.bind, options.loopback_only}, false);
    if (!error.empty()) {
        context.Error(error);
        return false;
    }
    return true;
}

bool HttpSettings(Context& context, http::HttpOptions& options) {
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
        const std::chrono::milliseconds cap(context.Options().pause_ms);
        options.sleep = [cap](std::chrono::milliseconds pause) {
            http::HttpOptions::DefaultSleep(std::min(pause, cap));
        };
    }
    if (context.CanPrompt()) {
        options.prompt = std::make_shared<http::SerializedPrompt>(
            std::make_shared<TerminalPrompt>(context.Term()));
    } else {
        options.prompt = std::make_shared<http::CancelPrompt>();
    }
    return true;
}

}  // namespace vr6200::cli
