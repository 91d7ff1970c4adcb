// Crash-safe replacement of the files of one folder. Every new file is first
// written under a temporary name in the same folder, all of them are flushed
// to disk, then renamed into place; files that no longer belong are deleted only after all
// new files are in place. A failure before the renames leaves the folder as it
// was; a crash at any point leaves every file either old or new, never torn.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vr6200::files {

// The file-system calls a save makes. Tests derive from it to inject failures
// (a full disk, a read-only file) at any step.
class FileOps {
  public:
    virtual ~FileOps() = default;
    // Creates or truncates `path`, writes all bytes and closes the file. On
    // failure fills `error` and returns false.
    virtual bool WriteFile(const std::filesystem::path& path, std::string_view bytes,
                           std::string& error);
    // Flushes the written files to the disk. Write-back of all of them is
    // started before waiting for any, so a save of 80 units waits about as
    // long as for its largest file, not for 80 disk round trips in a row.
    virtual bool FlushWritten(const std::vector<std::filesystem::path>& paths, std::string& error);
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error);
    virtual bool Remove(const std::filesystem::path& path, std::string& error);
    // Makes renames and deletions in the folder durable (best effort).
    virtual void SyncFolder(const std::filesystem::path& folder);
};

// The real file system.
FileOps& SystemFileOps();

struct FileToWrite {
    std::string name;  // file name inside the folder
    std::string bytes;
};

struct SaveOutcome {
    bool ok = true;
    std::string error;  // for the user when !ok
};

// Puts `files` into `folder` (created when missing) as described above, then
// deletes every other file of the folder whose name ends with `stale_suffix`.
SaveOutcome ReplaceFolderFiles(const std::filesystem::path& folder,
                               const std::vector<FileToWrite>& files, std::string_view stale_suffix,
                               FileOps& ops);

// The same with files made one at a time: render(i, buffer) fills the cleared
// buffer with the bytes of file i (names[i]). One buffer serves all files, so
// a large set costs no more memory than its largest file.
using RenderFile = std::function<void(size_t index, std::string& buffer)>;
// Files named in `spare` are never deleted as stale.
SaveOutcome ReplaceFolderFiles(const std::filesystem::path& folder,
                               const std::vector<std::string>& names, const RenderFile& render,
                               std::string_view stale_suffix, FileOps& ops,
                               const std::set<std::string>& spare = {});

// The temporary name a file is written under before it is renamed into place.
// It never ends with a settings file's extension, so a left-over one is not
// loaded.
std::string TemporaryName(std::string_view name);

// Reads a whole file; nothing when it cannot be opened or read, or when it is
// larger than `max_bytes` (no settings file comes near that size).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error,
                                         size_t max_bytes = 64u << 20);

}  // namespace vr6200::files
