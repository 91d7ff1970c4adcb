// A fresh working folder per test, removed with everything in it at the
// end, and the file helpers the tests share: list, read and write files, and
// compare a whole tree byte for byte, so that "nothing on disk was lost" is
// one check.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace vr6200::test {

class TempFolder {
  public:
    // A new empty folder below the system's temporary folder.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

  private:
    std::filesystem::path path_;
};

// The names of the entries directly in `folder`.
std::set<std::string> ListFolder(const std::filesystem::path& folder);

// A file's bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Writes `text` as the file's bytes, replacing what it held.
void WriteText(const std::filesystem::path& path, const std::string& text);

// Everything below a folder: each file by its path relative to the folder
// (with '/' between names) and its bytes; each folder by its path and a
// trailing '/', with no bytes.
using FileTree = std::map<std::string, std::string>;
FileTree ReadTree(const std::filesystem::path& root);

// Whether the folder holds exactly `expected` now; otherwise names the first
// file that was lost, added or changed.
::testing::AssertionResult TreeIs(const std::filesystem::path& root, const FileTree& expected);

}  // namespace vr6200::test
