#pragma once

#include <string>

#include "cli/context.h"
#include "files/document.h"
#include "model/system.h"

namespace vr6200::cli {

// A stored system opened for one command: known in the working folder, its
// password checked before anything is read; the command layer's open and
// save with the command line's answers.
class SystemSession {
  public:
    explicit SystemSession(Context& context);

    // kExitOk, or kExitBadInput (with a message) for an unknown system, a
    // wrong password or a system file that cannot be read.
    int Open(const std::string& name);
    // Saves the system under its name: kExitOk; kExitBadInput (with the
    // message) when it is refused (unit files not applied and no --force),
    // kExitUnitFailed when the file system failed (the old files stay).
    int Save();

    System& GetSystem() { return system_; }
    files::R6200Doc& Document() { return document_; }

  private:
    Context& context_;
    System& system_;
    files::R6200Doc document_;
};

}  // namespace vr6200::cli
