// Crash-safe replacement of the files of one folder, all at once. The new
// folder is built beside the old one under a hidden name: every new file
// written and flushed, every other entry of the old folder carried over (hard
// links, so nothing is copied and the old folder stays as it was). Then the
// two folders change places in one atomic step and the old one is removed. A
// failure or a crash at any point leaves either the whole old set of files or
// the whole new one, never a mix; anything else the folder held is in both.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "messages/messages.h"

namespace vr6200::files {

// The file-system calls a save makes. Tests derive from it to inject failures
// (a full disk, a read-only file, a file system without atomic exchange) or a
// crash at any step.
class FileOps {
  public:
    virtual ~FileOps() = default;
    // Creates `path`, which must not exist yet (a link planted there is never
    // followed), writes all bytes and closes the file. On failure fills
    // `error` and returns false.
    virtual bool WriteFile(const std::filesystem::path& path, std::string_view bytes,
                           messages::Text& error);
    // Gives the file at `path` the permission bits `mode`.
    virtual bool SetMode(const std::filesystem::path& path, mode_t mode, messages::Text& error);
    // Flushes the written files to the disk. Write-back of all of them is
    // started before waiting for any, so a save of 80 units waits about as
    // long as for its largest file, not for 80 disk round trips in a row.
    virtual bool FlushWritten(const std::vector<std::filesystem::path>& paths,
                              messages::Text& error);
    // Creates the folder `path`, which must not exist yet.
    virtual bool MakeFolder(const std::filesystem::path& path, mode_t mode, messages::Text& error);
    // Makes `to` (not existing yet) another name of the entry `from` (not a
    // folder): a hard link; where the file system has none, a flushed copy.
    virtual bool Link(const std::filesystem::path& from, const std::filesystem::path& to,
                      messages::Text& error);
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        messages::Text& error);
    // Swaps two folders in one atomic step. When the file system cannot,
    // returns false with `unsupported` set and nothing changed.
    virtual bool Exchange(const std::filesystem::path& a, const std::filesystem::path& b,
                          bool& unsupported, messages::Text& error);
    // Deletes a file.
    virtual bool Remove(const std::filesystem::path& path, messages::Text& error);
    // Deletes a folder with everything in it (links inside are not followed).
    virtual bool RemoveTree(const std::filesystem::path& path, messages::Text& error);
    // Makes renames and deletions in the folder durable (best effort).
    virtual void SyncFolder(const std::filesystem::path& folder);
};

// The real file system.
FileOps& SystemFileOps();

struct FileToWrite {
    std::string name;  // file name inside the folder
    std::string bytes;
};

// Why a save did not happen or did not complete.
enum class SaveStatus {
    kSaved,
    kFailed,          // a file-system call failed; `error` says which
    kUnappliedFiles,  // refused: files of the system were not applied when it was opened
    kReplaceRefused,  // refused: the name belongs to another system and no replace was given
    kBadName,         // refused: the name given can be no folder of the working folder
};

struct SaveOutcome {
    bool ok = true;
    messages::Text error;  // for the user when !ok (the system's reasons as arguments)
    SaveStatus status = SaveStatus::kSaved;
};

// The sub-folder that takes files moved aside by a save.
inline constexpr char kUnappliedFolder[] = "unapplied";

// What a save does with the entries of the folder it does not write.
struct FolderRules {
    // Files ending so (the unit files) that are not written are dropped...
    std::string_view stale_suffix;
    // ...except these, which stay where they are...
    std::set<std::string> spare;
    // ...and these, which are moved into kUnappliedFolder (never dropped).
    std::set<std::string> aside;
};

// Puts `files` into `folder` (created when missing) as described above.
SaveOutcome ReplaceFolderFiles(const std::filesystem::path& folder,
                               const std::vector<FileToWrite>& files, std::string_view stale_suffix,
                               FileOps& ops);

// The same with files made one at a time: render(i, buffer) fills the cleared
// buffer with the bytes of file i (names[i]). One buffer serves all files, so
// a large set costs no more memory than its largest file.
using RenderFile = std::function<void(size_t index, std::string& buffer)>;
SaveOutcome ReplaceFolderFiles(const std::filesystem::path& folder,
                               const std::vector<std::string>& names, const RenderFile& render,
                               const FolderRules& rules, FileOps& ops);

// The hidden folders beside `folder` that a save builds the new folder in and
// that, where the file system cannot exchange folders, holds the old one
// for a moment.
std::filesystem::path StagingFolder(const std::filesystem::path& folder);
std::filesystem::path PreviousFolder(const std::filesystem::path& folder);

// After a crash between the two renames of a save on a file system without
// atomic exchange, `folder` is missing: puts the complete new folder (or, if
// there is none, the old one) back under its name. Does nothing otherwise.
void RecoverFolder(const std::filesystem::path& folder, FileOps& ops);
// The same for every folder of `parent` that a save left so.
void RecoverFolders(const std::filesystem::path& parent, FileOps& ops);

// Whether a name is a temporary of this tool (a per-file temporary of earlier
// versions, or a hidden staging or previous folder).
bool IsTemporaryName(std::string_view name);

// Reads a whole file; nothing when it cannot be opened or read, or when it is
// larger than `max_bytes` (no settings file comes near that size).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, messages::Text& error,
                                         size_t max_bytes = 64u << 20);
// The same with the error in English.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error,
                                         size_t max_bytes = 64u << 20);

}  // namespace vr6200::files
