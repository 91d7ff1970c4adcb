/*
 * Replaces the files of one folder in a single visible step, and reads whole files up to a size
 * limit. Each FileOps method wraps one or a few POSIX calls and turns a failure into a
 * messages::Text that holds the path and the system's reason, so callers only test a bool.
 * ReplaceFolderFiles first undoes what an interrupted save left (RecoverFolder, then removal of
 * stale hidden folders). It then has StagingBuilder fill the hidden staging folder beside the
 * target, flushes it, and swaps it in with Exchange, or with two renames where Exchange is
 * unsupported. Changes go through the FileOps passed in, except the creation of a missing parent;
 * the existence and mode checks (Exists, IsFolder, ModeOf) call lstat directly.
 */
#include "files/safe_save.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace vr6200::files {

namespace fs = std::filesystem;

namespace {

using messages::MessageId;

// A failed call on `path`: the message `what` with the path and the
// system's reason.
messages::Text Describe(const fs::path& path, MessageId what, int error_number) {
    // The arguments are the path, then strerror's text for error_number, so the caller must pass
    // errno before any later call can overwrite it.
    return {what, {path.string(), std::strerror(error_number)}};
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // For example, ".Plant.saving" ends with ".saving". A text shorter than the suffix is rejected
    // by the size test before the subtraction could wrap and make substr throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Writes every byte or fails. Because write may accept fewer bytes than asked, the loop advances
// by what it took; a call interrupted by a signal (EINTR) is retried. On false, errno still holds
// the cause for the caller's Describe.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// A copy of the regular file `from` as the new file `to`, with its mode, on
// the disk before it returns.
bool CopyFile(const fs::path& from, const fs::path& to, messages::Text& error) {
    // O_NOFOLLOW makes a symbolic link at `from` fail to open instead of copying the file it
    // points to; O_CLOEXEC keeps the descriptor out of child processes.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        error = Describe(from, MessageId::kCannotReadFile, errno);
        return false;
    }
    struct stat info {};
    // Only a regular file is copied. fstat on the open descriptor checks the very file that will
    // be read, not whatever the name leads to later.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = {MessageId::kCannotCopyIrregular, {from.string()}};
        ::close(in);
        return false;
    }
    // O_EXCL refuses an existing `to`, so the copy never writes into a file already there. The
    // mode given here is still narrowed by the umask, which is why fchmod follows.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           info.st_mode & 07777);
    if (out < 0) {
        error = Describe(to, MessageId::kCannotCreate, errno);
        ::close(in);
        return false;
    }
    bool ok = true;
    // Reads 64 KiB at a time; WriteAll writes each chunk out in full before the next read.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = Describe(from, MessageId::kCannotReadFile, errno);
            ok = false;
            break;
        }
        // read returns 0 only at the end of the file, which ends the copy as a success.
        if (got == 0) {
            break;
        }
        if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(got)))) {
            error = Describe(to, MessageId::kCannotWrite, errno);
            ok = false;
            break;
        }
    }
    // fchmod sets the exact mode that the umask may have narrowed at creation, and fdatasync puts
    // the data on the disk before the copy stands in for a link. Both are skipped after an earlier
    // failure, so the first error is kept.
    if (ok && (::fchmod(out, info.st_mode & 07777) != 0 || ::fdatasync(out) != 0)) {
        error = Describe(to, MessageId::kCannotWrite, errno);
        ok = false;
    }
    ::close(in);
    // A failing close can report a delayed write error, so it counts as a failure. It replaces
    // `error` only when nothing failed before.
    if (::close(out) != 0 && ok) {
        error = Describe(to, MessageId::kCannotClose, errno);
        ok = false;
    }
    // The partial copy is unlinked so a failed Link leaves no `to` behind; with O_EXCL, a leftover
    // would make any later attempt at that name fail.
    if (!ok) {
        ::unlink(to.c_str());
    }
    return ok;
}

// The permission bits of an entry, when it exists.
std::optional<mode_t> ModeOf(const fs::path& path, bool& is_folder) {
    // lstat describes a symbolic link itself, not its target. `is_folder` is written only when the
    // entry exists, so callers must initialise it. The result keeps the low twelve bits:
    // permissions plus setuid, setgid and sticky.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    is_folder = S_ISDIR(info.st_mode);
    return info.st_mode & 07777;
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Like Exists, this uses lstat, so a symbolic link to a folder does not count as a folder.
bool IsFolder(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Names a hidden sibling: "sites/Plant" with ".saving" gives "sites/.Plant.saving", and a bare
// "Plant" gives ".Plant.saving" in the current folder. Staying in the same parent keeps both
// folders on one file system, which rename needs.
fs::path HiddenBeside(const fs::path& folder, std::string_view suffix) {
    fs::path plain = folder;
    while (!plain.empty() && !plain.has_filename()) {
        plain = plain.parent_path();  // "Plant/" names the folder Plant
    }
    std::string name = ".";
    name += plain.filename().string();
    name += suffix;
    return plain.parent_path() / name;
}

constexpr std::string_view kStagingSuffix = ".saving";
constexpr std::string_view kPreviousSuffix = ".previous";

}  // namespace

bool FileOps::WriteFile(const fs::path& path, std::string_view bytes, messages::Text& error) {
    // O_EXCL with O_NOFOLLOW fails on any entry already at `path`, whether a link or not. 0644 is
    // narrowed by the umask; WriteNew afterwards sets the old mode on a file that replaces
    // another.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe(path, MessageId::kCannotCreate, errno);
        return false;
    }
    // A file that fails to write stays partly written; in a save it disappears with the staging
    // folder.
    if (!WriteAll(fd, bytes)) {
        error = Describe(path, MessageId::kCannotWrite, errno);
        ::close(fd);
        return false;
    }
    // A close error can carry a delayed write failure, so it fails the call. The data is not
    // flushed here; FlushWritten does that for all files together.
    if (::close(fd) != 0) {
        error = Describe(path, MessageId::kCannotClose, errno);
        return false;
    }
    return true;
}

bool FileOps::SetMode(const fs::path& path, mode_t mode, messages::Text& error) {
    if (::chmod(path.c_str(), mode) != 0) {
        error = Describe(path, MessageId::kCannotSetMode, errno);
        return false;
    }
    return true;
}

bool FileOps::FlushWritten(const std::vector<fs::path>& paths, messages::Text& error) {
    std::vector<int> fds;
    bool flushed = true;
    for (const fs::path& path : paths) {
        // Read-only access is enough for sync_file_range and fdatasync. O_NOFOLLOW refuses a link
        // found at a written path.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            error = Describe(path, MessageId::kCannotFlush, errno);
            flushed = false;
            break;
        }
        fds.push_back(fd);
        // Only starts the write-back; a failure shows in the wait below.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // Waits on each file in turn. After the first failure the rest are only closed, so `error`
    // keeps the first cause and no descriptor stays open.
    for (size_t i = 0; i < fds.size(); ++i) {
        if (flushed && ::fdatasync(fds[i]) != 0) {
            error = Describe(paths[i], MessageId::kCannotFlush, errno);
            flushed = false;
        }
        ::close(fds[i]);
    }
    return flushed;
}

bool FileOps::MakeFolder(const fs::path& path, mode_t mode, messages::Text& error) {
    // mkdir fails on any existing entry, so a folder made here is always new and empty.
    if (::mkdir(path.c_str(), mode) != 0) {
        error = Describe(path, MessageId::kCannotCreateFolder, errno);
        return false;
    }
    // mkdir applies the umask; the folder keeps the mode it replaces.
    if (::chmod(path.c_str(), mode) != 0) {
        error = Describe(path, MessageId::kCannotSetMode, errno);
        return false;
    }
    return true;
}

bool FileOps::Link(const fs::path& from, const fs::path& to, messages::Text& error) {
    // linkat without AT_SYMLINK_FOLLOW links a symbolic link itself.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
        return true;
    }
    const int link_error = errno;
    // These errors mean hard links are refused where they are (for example EXDEV across file
    // systems, or EMLINK at the link limit). Any other error fails without a copy.
    if (link_error == EPERM || link_error == EXDEV || link_error == EMLINK ||
        link_error == EOPNOTSUPP || link_error == ENOSYS) {
        return CopyFile(from, to, error);  // a file system without hard links
    }
    error = Describe(from, MessageId::kCannotCarryOver, link_error);
    return false;
}

bool FileOps::Rename(const fs::path& from, const fs::path& to, messages::Text& error) {
    // The error names `to`, the entry being replaced, rather than `from`.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Describe(to, MessageId::kCannotReplace, errno);
        return false;
    }
    return true;
}

bool FileOps::Exchange(const fs::path& a, const fs::path& b, bool& unsupported,
                       messages::Text& error) {
    unsupported = false;
    // RENAME_EXCHANGE swaps both names in one step and needs both entries to exist. Only EINVAL,
    // ENOSYS and EOPNOTSUPP set `unsupported`, which sends ReplaceFolderFiles to the two-rename
    // path; any other error is a plain failure.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
        return true;
    }
    unsupported = errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    error = Describe(b, MessageId::kCannotReplace, errno);
    return false;
}

bool FileOps::Remove(const fs::path& path, messages::Text& error) {
    // A file that is already missing counts as removed, so deleting twice succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = Describe(path, MessageId::kCannotDelete, errno);
        return false;
    }
    return true;
}

bool FileOps::RemoveTree(const fs::path& path, messages::Text& error) {
    std::error_code ec;
    // remove_all deletes a symbolic link inside the tree without following it, and reports no
    // error for a path that does not exist.
    fs::remove_all(path, ec);
    if (ec) {
        error = {MessageId::kCannotDelete, {path.string(), ec.message()}};
        return false;
    }
    return true;
}

void FileOps::SyncFolder(const fs::path& folder) {
    // An empty path, as parent_path gives for a bare name, means the current folder. Failures to
    // open or fsync are dropped without a trace.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

FileOps& SystemFileOps() {
    // One shared instance, built on the first call; FileOps holds no data.
    static FileOps ops;
    return ops;
}

fs::path StagingFolder(const fs::path& folder) {
    return HiddenBeside(folder, kStagingSuffix);
}

fs::path PreviousFolder(const fs::path& folder) {
    return HiddenBeside(folder, kPreviousSuffix);
}

bool IsTemporaryName(std::string_view name) {
    // ".Plant.saving" and ".Plant.previous" match. "Plant.saving" does not, because the hidden
    // names always begin with a dot.
    return name.size() > 1 && name.front() == '.' &&
           (EndsWith(name, kStagingSuffix) || EndsWith(name, kPreviousSuffix));
}

void RecoverFolder(const fs::path& folder, FileOps& ops) {
    const fs::path previous = PreviousFolder(folder);
    // Acts only in the state between the two renames: the folder is missing and a previous folder
    // remains. Any other state, including a normal one, returns at once.
    if (Exists(folder) || !IsFolder(previous)) {
        return;
    }
    // The previous folder exists only from the moment the new one was
    // complete: the new one wins when it is still there.
    const fs::path staging = StagingFolder(folder);
    messages::Text ignored;
    // Tries the staging folder first; if it is absent or cannot be renamed, the old folder returns
    // from previous. Rename errors are ignored because there is no caller to report them to, and
    // whichever hidden folder is left is removed by the next save.
    if (!(IsFolder(staging) && ops.Rename(staging, folder, ignored))) {
        ops.Rename(previous, folder, ignored);
    }
    // The renames change entries of the parent, so syncing the parent makes the restored name
    // durable.
    ops.SyncFolder(folder.parent_path());
}

void RecoverFolders(const fs::path& parent, FileOps& ops) {
    std::error_code ec;
    std::vector<fs::path> missing;
    // A listing error simply ends the loop. The names are collected first and recovered afterwards
    // so that no entry is renamed while the folder is being iterated.
    for (fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ".Plant.previous" (15 characters) gives "Plant": the leading dot and the 9-character
        // suffix are cut off. A name of only ".previous" is too short and is skipped.
        if (name.size() > 1 + kPreviousSuffix.size() && name.front() == '.' &&
            EndsWith(name, kPreviousSuffix)) {
            missing.push_back(parent / name.substr(1, name.size() - 1 - kPreviousSuffix.size()));
        }
    }
    for (const fs::path& folder : missing) {
        RecoverFolder(folder, ops);
    }
}

SaveOutcome ReplaceFolderFiles(const fs::path& folder, const std::vector<FileToWrite>& files,
                               std::string_view stale_suffix, FileOps& ops) {
    // Adapter: copies the names, and the render callback copies each prepared byte string into the
    // buffer. `spare` and `aside` stay empty, so only stale_suffix affects which old entries are
    // kept.
    std::vector<std::string> names;
    for (const FileToWrite& file : files) {
        names.push_back(file.name);
    }
    FolderRules rules;
    rules.stale_suffix = stale_suffix;
    return ReplaceFolderFiles(
        folder, names, [&](size_t index, std::string& buffer) { buffer = files[index].bytes; },
        rules, ops);
}

namespace {

// Builds the staging folder: the new files, then what else the old folder
// holds. Everything created is listed in `written` (files to flush) and
// `folders` (to sync).
class StagingBuilder {
  public:
    // Holds references to `ops` and `rules`, so both must outlive the builder. `written`,
    // `folders` and `error` are public so ReplaceFolderFiles can read them afterwards.
    StagingBuilder(FileOps& ops, const FolderRules& rules) : ops_(ops), rules_(rules) {}

    // Names are not deduplicated: a repeated name makes the second WriteFile fail on its O_EXCL.
    bool WriteNew(const fs::path& staging, const fs::path& folder,
                  const std::vector<std::string>& names, const RenderFile& render) {
        std::string buffer;
        for (size_t i = 0; i < names.size(); ++i) {
            const fs::path path = staging / names[i];
            buffer.clear();
            render(i, buffer);
            if (!ops_.WriteFile(path, buffer, error)) {
                return false;
            }
            written.push_back(path);
            // A file that is replaced keeps its mode.
            bool is_folder = false;
            // The mode comes from the old file at folder / names[i]. A new name, or an old folder
            // of that name, leaves WriteFile's mode unchanged.
            if (const auto mode = ModeOf(folder / names[i], is_folder);
                mode && !is_folder && !ops_.SetMode(path, *mode, error)) {
                return false;
            }
        }
        return true;
    }

    // Carries every entry of `from` into `to` that the save does not write
    // or drop; `top` is true for the system folder itself.
    bool CarryOver(const fs::path& from, const fs::path& to, const std::set<std::string>& new_names,
                   bool top) {
        std::error_code ec;
        std::vector<std::string> aside;
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (top) {
                // Filtering applies only at the top: new names and temporaries are skipped, aside
                // names are saved for later, and stale files are dropped. Nested folders are
                // copied whole.
                if (new_names.count(name) || IsTemporaryName(name)) {
                    continue;  // written anew, or a left-over temporary of this tool
                }
                if (rules_.aside.count(name)) {
                    aside.push_back(name);
                    continue;
                }
                bool is_folder = false;
                ModeOf(it->path(), is_folder);
                // For example, with stale_suffix ".x", a file "a.x" that is neither written anew
                // nor in `spare` is left out. Folders and all other files are carried over.
                if (!is_folder && !rules_.stale_suffix.empty() &&
                    EndsWith(name, rules_.stale_suffix) && !rules_.spare.count(name)) {
                    continue;  // the file of a unit that is gone
                }
            }
            if (!Carry(it->path(), to / name)) {
                return false;
            }
        }
        // A listing error ended the loop above through `ec`. It is reported here so that a partly
        // listed folder never counts as carried over.
        if (ec) {
            error = {MessageId::kCannotList, {from.string(), ec.message()}};
            return false;
        }
        // Aside entries are linked only after the loop, so an "unapplied" folder already in the
        // old folder has been carried over first. MoveAside then adds to it instead of failing to
        // create it.
        for (const std::string& name : aside) {
            if (!MoveAside(from / name, to / kUnappliedFolder, name)) {
                return false;
            }
        }
        return true;
    }

    std::vector<fs::path> written;
    std::vector<fs::path> folders;
    messages::Text error;

  private:
    // Anything that is not a folder (a file, or a symbolic link itself) becomes a hard link or a
    // copy. A folder is made anew with its own mode and filled recursively, without the top-level
    // filters.
    bool Carry(const fs::path& from, const fs::path& to) {
        bool is_folder = false;
        const auto mode = ModeOf(from, is_folder);
        if (!is_folder) {
            return ops_.Link(from, to, error);
        }
        if (!ops_.MakeFolder(to, mode.value_or(0755), error)) {
            return false;
        }
        // Each created folder is recorded so ReplaceFolderFiles can sync its entries before the
        // swap.
        folders.push_back(to);
        return CarryOver(from, to, {}, false);
    }

    // Into the unapplied folder under its own name, or with a number added
    // when an earlier file of that name is there.
    bool MoveAside(const fs::path& from, const fs::path& aside_folder, const std::string& name) {
        // The folder is created at most once per save. When it is created here, it is recorded for
        // syncing like a carried-over folder.
        if (!IsFolder(aside_folder)) {
            if (!ops_.MakeFolder(aside_folder, 0755, error)) {
                return false;
            }
            folders.push_back(aside_folder);
        }
        fs::path to = aside_folder / name;
        // Finds a free name: if "log" is taken, "log.2" is tried, then "log.3", and so on.
        for (int number = 2; Exists(to); ++number) {
            to = aside_folder / (name + "." + std::to_string(number));
        }
        return ops_.Link(from, to, error);
    }

    FileOps& ops_;
    const FolderRules& rules_;
};

}  // namespace

SaveOutcome ReplaceFolderFiles(const fs::path& folder, const std::vector<std::string>& names,
                               const RenderFile& render, const FolderRules& rules, FileOps& ops) {
    SaveOutcome outcome;
    // Every failure returns through this lambda: ok becomes false, the status kFailed, and the
    // message is moved in.
    const auto fail = [&outcome](messages::Text error) {
        outcome.ok = false;
        outcome.status = SaveStatus::kFailed;
        outcome.error = std::move(error);
        return outcome;
    };
    // An empty path means the current folder.
    fs::path target = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    // The hidden folders are then made beside the resolved target, not beside the link, and the
    // link itself is left untouched.
    if (fs::is_symlink(target, ec)) {
        // A system folder kept elsewhere: the folder it leads to changes.
        target = fs::canonical(target, ec);
        if (ec) {
            return fail({MessageId::kCannotSaveInto, {folder.string(), ec.message()}});
        }
    }
    const fs::path staging = StagingFolder(target);
    const fs::path previous = PreviousFolder(target);
    const fs::path parent = staging.parent_path();
    // A missing parent is created with std::filesystem directly, not through `ops`.
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            return fail({MessageId::kCannotCreateFolder, {parent.string(), ec.message()}});
        }
    }

    // 0. What an interrupted save left: the folder back under its name, the
    //    hidden folders gone.
    RecoverFolder(target, ops);
    messages::Text error;
    // After RecoverFolder, any staging or previous folder that still exists is stale. It must go,
    // because MakeFolder and the renames below expect those names to be free.
    for (const fs::path& stale : {staging, previous}) {
        if (Exists(stale) && !ops.RemoveTree(stale, error)) {
            return fail(error);
        }
    }
    bool target_is_folder = false;
    // `replacing` is false when the target does not exist yet; the final rename then creates it.
    // An existing non-folder is refused rather than replaced.
    const std::optional<mode_t> folder_mode = ModeOf(target, target_is_folder);
    const bool replacing = folder_mode.has_value();
    if (replacing && !target_is_folder) {
        return fail({MessageId::kCannotSaveIntoFile, {target.string()}});
    }

    // 1. The new folder, complete and on the disk. Nothing in place has
    //    changed yet, so a failure here only needs the staging folder gone.
    const auto drop_staging = [&] {
        messages::Text ignored;
        ops.RemoveTree(staging, ignored);
    };
    // The staging folder takes the old folder's mode, so the folder swapped in keeps its
    // permissions. A folder created for the first time gets 0755.
    if (!ops.MakeFolder(staging, folder_mode.value_or(0755), error)) {
        return fail(error);
    }
    StagingBuilder builder(ops, rules);
    const std::set<std::string> new_names(names.begin(), names.end());
    // Old entries are carried over only when an old folder exists. Nothing in place has changed
    // yet, so a failure in either step needs only the staging folder removed.
    if (!builder.WriteNew(staging, target, names, render) ||
        (replacing && !builder.CarryOver(target, staging, new_names, true))) {
        drop_staging();
        return fail(builder.error);
    }
    // Data first, then folder entries: the written files are flushed, then each created subfolder
    // and finally the staging folder are synced, so everything is on the disk before the swap
    // makes it visible.
    if (!ops.FlushWritten(builder.written, error)) {
        drop_staging();
        return fail(error);
    }
    for (const fs::path& created : builder.folders) {
        ops.SyncFolder(created);
    }
    ops.SyncFolder(staging);

    // 2. The new folder takes the place of the old one in one step.
    if (!replacing) {
        // With nothing in place to replace, a single rename is enough.
        if (!ops.Rename(staging, target, error)) {
            drop_staging();
            return fail(error);
        }
        ops.SyncFolder(parent);
        return outcome;
    }
    bool unsupported = false;
    // After the exchange, the staging name holds the old folder. Syncing the parent makes the swap
    // durable before the old folder is deleted.
    if (ops.Exchange(staging, target, unsupported, error)) {
        ops.SyncFolder(parent);
        // 3. The old files are gone with the old folder. Should that fail, the
        //    next save removes what is left.
        ops.RemoveTree(staging, error);
        return outcome;
    }
    // Any other exchange failure leaves both folders as they were, so only the staging folder has
    // to go.
    if (!unsupported) {
        drop_staging();
        return fail(error);
    }
    // A file system without atomic exchange: two renames. Between them the
    // folder is missing; RecoverFolder completes the change after a crash.
    if (!ops.Rename(target, previous, error)) {
        drop_staging();
        return fail(error);
    }
    // If the second rename fails, the old folder is renamed back and that rename's error is
    // ignored. If the rename back fails too, the folder stays missing with previous present, which
    // RecoverFolder repairs on the next save.
    if (!ops.Rename(staging, target, error)) {
        messages::Text ignored;
        ops.Rename(previous, target, ignored);
        drop_staging();
        ops.SyncFolder(parent);
        return fail(error);
    }
    ops.SyncFolder(parent);
    // The old folder goes last; a failure here still counts as saved.
    ops.RemoveTree(previous, error);
    return outcome;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, messages::Text& error,
                                         size_t max_bytes) {
    // Not blocking: opening a pipe would otherwise wait for a writer before
    // the check below could refuse it. Reads of a regular file never block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Describe(path, MessageId::kCannotOpen, errno);
        return std::nullopt;
    }
    struct stat info {};
    // fstat on the opened descriptor checks the file actually read; pipes, devices and folders are
    // refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = {MessageId::kCannotReadIrregular, {path.string()}};
        ::close(fd);
        return std::nullopt;
    }
    // The reported size is checked first, so an oversized file is refused before any memory is
    // reserved.
    if (static_cast<unsigned long long>(info.st_size) > max_bytes) {
        error = {MessageId::kCannotReadTooLarge, {path.string()}};
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // One byte more than the file holds, so that the end shows without regrowing.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        // For example, with max_bytes 10 and a 10-byte file, the buffer holds 11 bytes; the first
        // read fills 10, the next returns 0, and 10 bytes result. If the file grew to 11, the
        // buffer fills, and 11 > 10 refuses it. Below the limit, the buffer grows by 64 KiB and
        // reading goes on.
        if (filled == bytes.size()) {
            if (bytes.size() > max_bytes) {
                error = {MessageId::kCannotReadTooLarge, {path.string()}};
                ::close(fd);
                return std::nullopt;
            }
            bytes.resize(bytes.size() + 65536);  // the file grew meanwhile
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Describe(path, MessageId::kCannotReadFile, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    // Drops the spare byte and any unused growth.
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& error,
                                         size_t max_bytes) {
    // `error` is converted with messages::English only on failure; on success it is left
    // untouched.
    messages::Text text;
    std::optional<std::string> bytes = ReadWholeFile(path, text, max_bytes);
    if (!bytes) {
        error = messages::English(text);
    }
    return bytes;
}

}  // namespace vr6200::files
