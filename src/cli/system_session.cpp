/*
 * Opens one stored system by name for a command-line command and saves it back, turning the
 * command layer's results into messages and exit statuses. The document is bound to the system
 * from vr6200::GetSystem() and to the working folder from the options. Open must succeed before
 * Save, because Open also carries --force into the document.
 */
#include "cli/system_session.h"

#include "commands/systems.h"

namespace vr6200::cli {

SystemSession::SystemSession(Context& context)
    : context_(context),
      system_(*vr6200::GetSystem()),
      document_(system_, context.Options().workdir) {}

int SystemSession::Open(const std::string& name) {
    const commands::OpenResult opened = commands::OpenSystem(
        document_, name, [this] { return context_.SystemPassword("Password: "); });
    if (!opened.Opened()) {
        const std::string text = messages::English(opened.message.text);
        // A failed open with error severity goes to the error stream, any other non-empty text
        // becomes an ordinary message, and empty text shows nothing.
        if (opened.message.severity == commands::Severity::kError) {
            context_.Error(text);
        } else if (!text.empty()) {
            context_.Message(text);
        }
        return kExitBadInput;
    }
    for (const messages::Text& finding : opened.findings) {
        context_.Error(messages::English(finding));
    }
    document_.SetForceSave(context_.Options().force);
    return kExitOk;
}

int SystemSession::Save() {
    const commands::SaveResult saved = commands::SaveSystem(document_, false, {});
    if (saved.status == commands::SaveStatus::kSaved) {
        return kExitOk;
    }
    context_.Error(messages::English(saved.message.text));
    return saved.status == commands::SaveStatus::kFailed ? kExitUnitFailed : kExitBadInput;
}

}  // namespace vr6200::cli
