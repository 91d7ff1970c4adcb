/*
 * Creates a unique folder under the system temporary directory and removes it, with everything in
 * it, when the object goes. ReadTree walks a folder recursively into a map of relative paths to
 * bytes, and TreeIs compares such a map with the folder as it is now.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace vr6200::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the created
    // folder's path.
    std::string pattern = (fs::temp_directory_path() / "vr6200-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        // path_ stays empty on failure, which the destructor takes as nothing to remove.
        ADD_FAILURE() << "no temporary folder: " << pattern;
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::set<std::string> ListFolder(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

FileTree ReadTree(const fs::path& root) {
    FileTree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // generic_string uses '/' on every platform, so root/a/b.txt becomes "a/b.txt".
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        if (entry.is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = ReadText(entry.path());
    }
    return tree;
}

::testing::AssertionResult TreeIs(const fs::path& root, const FileTree& expected) {
    const FileTree now = ReadTree(root);
    for (const auto& [name, bytes] : expected) {
        const auto found = now.find(name);
        if (found == now.end())
            return ::testing::AssertionFailure() << name << " was lost";
        if (found->second != bytes)
            return ::testing::AssertionFailure() << name << " changed";
    }
    // A lost or changed entry is reported before an added one, since this check runs after the
    // first loop.
    for (const auto& [name, bytes] : now) {
        if (expected.count(name) == 0)
            return ::testing::AssertionFailure() << name << " was added";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vr6200::test
