// A fresh temporary folder per test, removed afterwards, and small file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <stdlib.h>

namespace vr6200::files {

class TestFolder {
  public:
    // mkdtemp replaces the XXXXXX in the pattern's buffer with a unique suffix and creates the
    // folder. data() gives a writable buffer since C++17.
    TestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vr6200-files-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copies are deleted so that only one object removes the folder.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::set<std::string> ListFolder(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Binary mode keeps CRLF bytes exactly as they are on disk.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vr6200::files
