#include "commands/systems.h"

#include "files/document.h"
#include "files/system_file.h"

namespace vr6200::commands {

OpenResult OpenSystem(files::R6200Doc& document, const std::string& name,
                      const std::function<std::optional<std::string>()>& password) {
    OpenResult result;
    const auto systems = files::ScanSystems(document.working_dir());
    const auto known = systems.find(name);
    if (known == systems.end()) {
        result.status = OpenStatus::kUnknownSystem;
        result.message = {Severity::kError, {MessageId::kUnknownSystem, {name}}, MessageId::kNone};
        return result;
    }
    const std::optional<std::string> typed = password ? password() : std::nullopt;
    if (!typed) {
        result.status = OpenStatus::kNoPassword;
        return result;
    }
    if (!files::CheckSystemPassword(name, *typed, document.working_dir())) {
        result.status = OpenStatus::kWrongPassword;
        result.message = {Severity::kWarning, {MessageId::kInvalidPassword, {}}};
        return result;
    }
    if (!document.OnOpenDocument(known->second)) {
        result.status = OpenStatus::kUnreadable;
        result.message = {
            Severity::kError, {MessageId::kCannotRead, {known->second.string()}}, MessageId::kNone};
        return result;
    }
    return result;
}

}  // namespace vr6200::commands
