// Every user-visible text of the toolkit-free core, by id. The English text
// of each is marked for Qt's lupdate (context "Messages"), so the desktop
// program translates it with QCoreApplication::translate("Messages", text);
// the command line shows the English. Texts take their arguments as %1, %2, ...
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Marks a text for lupdate without including Qt; the same definition as Qt's.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace vr6200::messages {

// The title of the program's message boxes.
inline constexpr char kCaption[] = "VR-6200 Software";
// The translation context of every text here.
inline constexpr char kContext[] = "Messages";

enum class MessageId {
    kNone = 0,  // nothing to show
    kPlain,     // "%1": a text made elsewhere (an operating system's error text)
    kCaption,
    kErrorCaption,
    // upload and download
    kUploadTitle,
    kUploadQuestion,
    kUploadingMessage,
    kUploadCompleted,
    kDownloadTitle,
    kDownloadQuestion,
    kDownloadingMessage,
    kDownloadCompleted,
    kAddressDuplicated,
    kConnectionFailureHeader,
    kDownloadIncomplete,  // %1: the system's unit count
    // password change and clock setting
    kSettingClockMessage,
    kChangingPasswordMessage,
    kInvalidPassword,
    kEnterDigits,    // %1: the number of digits
    kSystemExists,   // %1: the system name
    kNameNotFolder,  // %1: the system name
    kFolderKept,     // %1: the folder, %2: the names it holds, each after a line end
    // opening a stored system
    kUnknownSystem,  // %1: the system name
    kCannotRead,     // %1: the file
    // why a unit failed
    kReasonConnectionRefused,
    kReasonTimedOut,
    kReasonCredentialsRefused,
    kReasonAnsweredNg,
    kReasonNoValidFile,
    kReasonNotLoopback,
    kReasonBrokenReply,
    kReasonErrorStatus,
    kReasonUnreachable,
    kReasonNotStarted,
    // the safety around an upload
    kSnapshotTaking,
    kSnapshotSaved,        // %1: the snapshot's name, %2: its folder
    kSnapshotUnitsFailed,  // %1: one line per unit (each after a line end)
    kVerifying,
    kReasonMismatch,  // %1: the first differing line
    kCheckTitle,
    kCheckHeader,
    kCheckUploadAnyway,
    kCheckCancel,
    kSnapshotUploadAnyway,
    kSnapshotForceHint,
    kSnapshotOfOtherSystem,
    kNoSuchSnapshot,
    kRestoreCompleted,
    kRestoreFailed,
    kUnitsChanged,  // %1: one change per line (each after a line end)
    kUnitsChangedUploadAnyway,
    // the files layer: reading a system's files
    kFileUnreadable,               // %1: the file, %2: the system's reason
    kFileTooLarge,                 // %1: the file
    kFileEmpty,                    // %1: the file
    kFileBinary,                   // %1: the file
    kFileNoSystemSection,          // %1: the file
    kFileBadUnitNumber,            // %1: the file, %2: the ex_id value
    kFileUnknownUnitType,          // %1: the file, %2: the ex_type value
    kFileDuplicateUnit,            // %1: the file, %2: unit number, %3: the file applied to it
    kFileMulticastPortOutOfRange,  // %1: the start port, %2: the highest unit, %3: the port kept
    kUnappliedHeader,
    kUnappliedRefusal,
    kUnappliedQuestion,
    // the save dialog's checks
    kNameTrimmed,
    kPasswordsDiffer,
    kBadSystemName,  // %1: the characters a name cannot hold
    kBadPassword,
    // the file system (%1: the path, %2: the system's reason)
    kCannotCreate,
    kCannotWrite,
    kCannotClose,
    kCannotSetMode,
    kCannotFlush,
    kCannotCreateFolder,
    kCannotCarryOver,
    kCannotReplace,
    kCannotDelete,
    kCannotOpen,
    kCannotReadFile,
    kCannotList,
    kCannotSaveInto,
    kCannotCopyIrregular,  // %1: the path
    kCannotReadIrregular,  // %1: the path
    kCannotReadTooLarge,   // %1: the path
    kCannotSaveIntoFile,   // %1: the path
    // saving a system
    kFolderOfAnotherSystem,  // %1: the system name
    kSaveFailed,             // the file system's message follows as a line
    kCount                   // not a message
};

// The English text of a message, with its %N placeholders; "" for kNone.
const char* EnglishText(MessageId id);

// A message with its arguments: what the core hands to the front ends. A
// list (the files that were not applied, a question after them) follows as
// `lines`: each shown on a line of its own after the text, kNone as an
// empty line.
struct Text {
    MessageId id = MessageId::kNone;
    std::vector<std::string> args;
    std::vector<Text> lines = {};

    bool empty() const { return id == MessageId::kNone && lines.empty(); }
    bool operator==(const Text&) const = default;
};

// `pattern` with %1 ... %9 replaced by the arguments (a missing argument
// leaves its placeholder; "%%" is not special).
std::string Fill(const std::string& pattern, const std::vector<std::string>& args);

// The English text of `text` with its arguments filled in, and its lines.
std::string English(const Text& text);

// Prints the English text (test failures, diagnostics).
std::ostream& operator<<(std::ostream& out, const Text& text);

}  // namespace vr6200::messages
