// The document operations on a stored system, the same for every front end:
// open (known in the working folder, its password checked before anything is
// read, then its files read), new, and save (under its own name, or under a
// name asked for). Each returns a status and the message to show; what they
// need to know from the user they ask through the callbacks the front end
// supplies.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/run.h"
#include "files/document.h"

namespace vr6200::commands {

// --- open ---------------------------------------------------------------------------

enum class OpenStatus {
    kOpened,              // the document holds the system
    kOpenedWithProblems,  // it does, but files were not applied or values refused
    kUnknownSystem,       // no folder of the working folder holds it
    kNoPassword,          // no password could be had (nothing to show: the asker said why)
    kWrongPassword,       // "Invalid password."
    kUnreadable,          // its system file cannot be read; the document holds a new system
};

struct OpenResult {
    OpenStatus status = OpenStatus::kOpened;
    // Why it was not opened (kNone: nothing to show).
    Note message;
    // kOpenedWithProblems: the one message that tells what the load did not
    // apply (the files under their header) and what it refused.
    Note problems;
    // Every finding of the load on its own, one line each: files that could
    // not be read or applied, refused values.
    std::vector<messages::Text> findings;

    bool Opened() const {
        return status == OpenStatus::kOpened || status == OpenStatus::kOpenedWithProblems;
    }
};

// Opens the system `name` of the document's working folder. `password` is
// asked only once the system is known (nothing: no password to be had).
OpenResult OpenSystem(files::R6200Doc& document, const std::string& name,
                      const std::function<std::optional<std::string>()>& password);

// --- new ----------------------------------------------------------------------------

enum class NewStatus {
    kCreated,  // the document holds a new default system, not saved yet
};

struct NewResult {
    NewStatus status = NewStatus::kCreated;
    Note message;  // kNone: nothing to show
};

NewResult NewSystem(files::R6200Doc& document);

// --- save ---------------------------------------------------------------------------

enum class SaveStatus {
    kSaved,
    kCancelled,       // the name was not given (cancelled or refused by its dialog)
    kUnappliedFiles,  // unit files of the opened system were not applied and the
                      // save was not forced (message: the files and the refusal)
    kReplaceRefused,  // the name belongs to another stored system and no replace was given
    kBadName,         // the name can be no folder of the working folder
    kFailed,          // the file system failed (message: what and why); the files on
                      // disk are as they were before
};

// What a save may have to ask. An absent question is answered No.
struct SaveQuestions {
    // The name and plain password of a system that has none yet, or of Save
    // As: the save dialog, which checks them (files::CheckSaveDialog) and sets
    // them on the system. Nothing: cancelled.
    std::function<std::optional<files::SaveDialog::Answer>(System& system)> name;
    // Unit files of the opened system were not applied: save all the same,
    // moving them into the folder's "unapplied" folder? Gets the question to
    // show (the files, then the question).
    std::function<bool(const Note& question)> force;
    // The name given belongs to another stored system: replace its files?
    std::function<bool(const std::string& system_name)> replace;
};

struct SaveResult {
    SaveStatus status = SaveStatus::kSaved;
    // Why it was not saved (kNone for kSaved and kCancelled).
    Note message;
    // The system file written (kSaved).
    std::filesystem::path path;
    // Unit files not applied were moved aside on the user's word.
    bool forced = false;
};

// Saves the document's system: under its own name, or, for a system never
// saved or with `save_as`, under the name `questions.name` gives.
SaveResult SaveSystem(files::R6200Doc& document, bool save_as, const SaveQuestions& questions);

}  // namespace vr6200::commands
