// What opening or saving a system has to tell the user about single files,
// as data: a message id and its arguments. The command line and the desktop
// program each render them (FileMessageText gives the English text; the
// template with %1, %2 is what a translation replaces).
#pragma once

#include <string>
#include <vector>

#include "messages/messages.h"

namespace vr6200::files {

enum class FileMessageId {
    kUnreadable,               // %1 file, %2 the system's reason
    kTooLarge,                 // %1 file
    kEmpty,                    // %1 file
    kBinary,                   // %1 file
    kNoSystemSection,          // %1 file
    kBadUnitNumber,            // %1 file, %2 the ex_id value
    kUnknownUnitType,          // %1 file, %2 the ex_type value
    kDuplicateUnit,            // %1 file, %2 unit number, %3 the file applied to it
    kMulticastPortOutOfRange,  // %1 the start port, %2 the highest unit number, %3 the port kept
};

struct FileMessage {
    FileMessageId id;
    std::vector<std::string> args;

    bool operator==(const FileMessage&) const = default;
};

// "%1: not applied: ..." and so on, with %n for the arguments.
const char* FileMessageTemplate(FileMessageId id);
// The template with its arguments filled in.
std::string FileMessageText(const FileMessage& message);

// The header line before a list of files that were not applied, and the
// question or refusal that follows it.
inline constexpr char kUnappliedHeader[] =
    QT_TRANSLATE_NOOP("QObject", "The following unit files of the system could not be applied:");
inline constexpr char kUnappliedRefusal[] = QT_TRANSLATE_NOOP(
    "QObject", "Saving now would drop these units from the system. Nothing was saved.");
inline constexpr char kUnappliedQuestion[] = QT_TRANSLATE_NOOP(
    "QObject", "Save anyway? The files are moved into the folder \"unapplied\" of the system.");

// The header and one line per message.
std::string FileMessageList(const std::vector<FileMessage>& messages);

}  // namespace vr6200::files
