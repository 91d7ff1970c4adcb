// Opening a stored system of the working folder, the same way for every
// front end: known there, its password checked before anything is read,
// then its files read.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/run.h"

namespace vr6200::files {
class R6200Doc;
}

namespace vr6200::commands {

enum class OpenStatus {
    kOpened,         // the document holds the system; see document.last_load()
    kUnknownSystem,  // no folder of the working folder holds it
    kNoPassword,     // no password could be had (nothing to show: the asker said why)
    kWrongPassword,  // "Invalid password."
    kUnreadable,     // its system file cannot be read
};

struct OpenResult {
    OpenStatus status = OpenStatus::kOpened;
    Note message;  // why it was not opened (kNone: nothing to show)
};

// Opens the system `name` of the document's working folder. `password` is
// asked only once the system is known (nothing: no password to be had). On
// kOpened the problems of the load (unit files not applied, values refused)
// are in the document's last_load().
OpenResult OpenSystem(files::R6200Doc& document, const std::string& name,
                      const std::function<std::optional<std::string>()>& password);

}  // namespace vr6200::commands
