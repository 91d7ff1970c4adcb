#include "files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace vr6200::files {

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& path, std::string_view what, int error_number) {
    std::string text(what);
    text += ' ';
    text += path.string();
    text += ": ";
    text += std::strerror(error_number);
    return text;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool FileOps::WriteFile(const fs::path& path, std::string_view bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe(path, "Cannot create", errno);
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Describe(path, "Cannot write", errno);
            ::close(fd);
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::close(fd) != 0) {
        error = Describe(path, "Cannot close", errno);
        return false;
    }
    return true;
}

bool FileOps::FlushWritten(const std::vector<fs::path>& paths, std::string& error) {
    std::vector<int> fds;
    bool flushed = true;
    for (const fs::path& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Describe(path, "Cannot flush", errno);
            flushed = false;
            break;
        }
        fds.push_back(fd);
        // Only starts the write-back; a failure shows in the wait below.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        if (flushed && ::fdatasync(fds[i]) != 0) {
            error = Describe(paths[i], "Cannot flush", errno);
            flushed = false;
        }
        ::close(fds[i]);
    }
    return flushed;
}

bool FileOps::Rename(const fs::path& from, const fs::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Describe(to, "Cannot replace", errno);
        return false;
    }
    return true;
}

bool FileOps::Remove(const fs::path& path, std::string& error) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = Describe(path, "Cannot delete", errno);
        return false;
    }
    return true;
}

void FileOps::SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

FileOps& SystemFileOps() {
    static FileOps ops;
    return ops;
}

std::string TemporaryName(std::string_view name) {
    std::string temp = ".";
    temp += name;
    temp += ".saving";
    return temp;
}

SaveOutcome ReplaceFolderFiles(const fs::path& folder, const std::vector<FileToWrite>& files,
                               std::string_view stale_suffix, FileOps& ops) {
    std::vector<std::string> names;
    for (const FileToWrite& file : files) {
        names.push_back(file.name);
    }
    return ReplaceFolderFiles(
        folder, names, [&](size_t index, std::string& buffer) { buffer = files[index].bytes; },
        stale_suffix, ops);
}

SaveOutcome ReplaceFolderFiles(const fs::path& folder, const std::vector<std::string>& names,
                               const RenderFile& render, std::string_view stale_suffix,
                               FileOps& ops, const std::set<std::string>& spare) {
    SaveOutcome outcome;
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            outcome.ok = false;
            outcome.error = "Cannot create the folder " + folder.string() + ": " + ec.message();
            return outcome;
        }
    }

    // 1. Every new file under its temporary name, then all of them flushed.
    //    Nothing in place has changed yet, so a failure here only needs the
    //    temporaries gone.
    std::vector<fs::path> temporaries;
    const auto drop_temporaries = [&] {
        for (const fs::path& written : temporaries) {
            std::string ignored;
            ops.Remove(written, ignored);
        }
    };
    std::string buffer;
    for (size_t i = 0; i < names.size(); ++i) {
        fs::path temp = folder / TemporaryName(names[i]);
        temporaries.push_back(temp);
        buffer.clear();
        render(i, buffer);
        std::string error;
        if (!ops.WriteFile(temp, buffer, error)) {
            drop_temporaries();
            outcome.ok = false;
            outcome.error = error;
            return outcome;
        }
    }
    if (std::string error; !ops.FlushWritten(temporaries, error)) {
        drop_temporaries();
        outcome.ok = false;
        outcome.error = error;
        return outcome;
    }

    // 2. Rename into place. Each rename replaces one file atomically.
    for (size_t i = 0; i < names.size(); ++i) {
        std::string error;
        if (!ops.Rename(temporaries[i], folder / names[i], error)) {
            for (size_t j = i; j < names.size(); ++j) {
                std::string ignored;
                ops.Remove(temporaries[j], ignored);
            }
            ops.SyncFolder(folder);
            outcome.ok = false;
            outcome.error = error;
            return outcome;
        }
    }
    ops.SyncFolder(folder);

    // 3. Only now drop the files that no longer belong.
    const std::set<std::string> keep(names.begin(), names.end());
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EndsWith(name, stale_suffix) && !keep.count(name) && !spare.count(name) &&
            it->is_regular_file(ec)) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& path : stale) {
        std::string error;
        if (!ops.Remove(path, error)) {
            // The new system is complete; a left-over file is reported.
            outcome.ok = false;
            outcome.error = error;
        }
    }
    if (!stale.empty()) {
        ops.SyncFolder(folder);
    }
    return outcome;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& error,
                                         size_t max_bytes) {
    // Not blocking: opening a pipe would otherwise wait for a writer before
    // the check below could refuse it. Reads of a regular file never block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Describe(path, "Cannot open", errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "Cannot read " + path.string() + ": not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(info.st_size) > max_bytes) {
        error = "Cannot read " + path.string() + ": file too large";
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // One byte more than the file holds, so that the end shows without regrowing.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > max_bytes) {
                error = "Cannot read " + path.string() + ": file too large";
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
            error = Describe(path, "Cannot read", errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

}  // namespace vr6200::files
