#include "cli/system_session.h"

#include "files/system_file.h"

namespace vr6200::cli {

namespace {
constexpr const char* kInvalidPassword = "Invalid password.";
}

SystemSession::SystemSession(Context& context)
    : context_(context),
      system_(*vr6200::GetSystem()),
      document_(system_, context.Options().workdir) {}

int SystemSession::Open(const std::string& name) {
    const auto systems = files::ScanSystems(context_.Options().workdir);
    const auto known = systems.find(name);
    if (known == systems.end()) {
        context_.Error("unknown system: " + name);
        return kExitBadInput;
    }
    const std::optional<std::string> password = context_.SystemPassword("Password: ");
    if (!password) {
        return kExitBadInput;
    }
    if (!files::CheckSystemPassword(name, *password, context_.Options().workdir)) {
        context_.Message(kInvalidPassword);
        return kExitBadInput;
    }
    if (!document_.OnOpenDocument(known->second)) {
        context_.Error("cannot read " + known->second.string());
        return kExitBadInput;
    }
    for (const std::string& problem : document_.last_load().problems) {
        context_.Error(problem);
    }
    document_.SetForceSave(context_.Options().force);
    return kExitOk;
}

}  // namespace vr6200::cli
