#include "files/safe_save.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>

#include "files/test_folder.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

// Fails the chosen call of one kind, like a full disk or a read-only file.
class FailingOps : public FileOps {
  public:
    int fail_write_at = -1;   // 0-based count of WriteFile calls
    int fail_rename_at = -1;  // 0-based count of Rename calls
    bool fail_remove = false;
    bool fail_flush = false;
    int writes = 0;
    int renames = 0;
    std::string steps;  // 'w' write, 'f' flush, 'r' rename, in call order

    bool FlushWritten(const std::vector<fs::path>& paths, std::string& error) override {
        steps += 'f';
        if (fail_flush) {
            error = "Input/output error";
            return false;
        }
        return FileOps::FlushWritten(paths, error);
    }

    bool WriteFile(const fs::path& path, std::string_view bytes, std::string& error) override {
        steps += 'w';
        if (writes++ == fail_write_at) {
            // A partly written temporary, as a full disk leaves it.
            std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
            error = "No space left on device";
            return false;
        }
        return FileOps::WriteFile(path, bytes, error);
    }
    bool Rename(const fs::path& from, const fs::path& to, std::string& error) override {
        steps += 'r';
        if (renames++ == fail_rename_at) {
            error = "Permission denied";
            return false;
        }
        return FileOps::Rename(from, to, error);
    }
    bool Remove(const fs::path& path, std::string& error) override {
        if (fail_remove && path.extension() == ".cfg") {
            error = "Permission denied";
            return false;
        }
        return FileOps::Remove(path, error);
    }
};

std::vector<FileToWrite> OldSet() {
    return {{"S.sys", "old sys\r\n"},
            {"001.cfg", "old 1\r\n"},
            {"002.cfg", "old 2\r\n"},
            {"003.cfg", "old 3\r\n"}};
}
std::vector<FileToWrite> NewSet() {
    return {{"S.sys", "new sys\r\n"}, {"001.cfg", "new 1\r\n"}, {"002.cfg", "new 2\r\n"}};
}

TEST(SafeSave, ReplacesFilesAndDropsStaleOnes) {
    TestFolder dir;
    const fs::path folder = dir.path() / "S";
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
    std::ofstream(folder / "notes.txt") << "kept";
    const SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", SystemFileOps());
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(ListFolder(folder),
              (std::set<std::string>{"001.cfg", "002.cfg", "S.sys", "notes.txt"}));
    EXPECT_EQ(ReadText(folder / "002.cfg"), "new 2\r\n");
}

TEST(SafeSave, FailedWriteLeavesThePreviousFilesUntouched) {
    for (int failing_write = 0; failing_write < 3; ++failing_write) {
        TestFolder dir;
        const fs::path folder = dir.path() / "S";
        ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
        FailingOps ops;
        ops.fail_write_at = failing_write;
        const SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", ops);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.error.find("No space"), std::string::npos);
        EXPECT_EQ(ListFolder(folder),
                  (std::set<std::string>{"001.cfg", "002.cfg", "003.cfg", "S.sys"}))
            << "no temporary may be left behind (write " << failing_write << ")";
        EXPECT_EQ(ReadText(folder / "001.cfg"), "old 1\r\n");
        EXPECT_EQ(ReadText(folder / "S.sys"), "old sys\r\n");
    }
}

TEST(SafeSave, EveryFileIsOnDiskBeforeAnyIsRenamedIntoPlace) {
    TestFolder dir;
    const fs::path folder = dir.path() / "S";
    FailingOps ops;
    ASSERT_TRUE(ReplaceFolderFiles(folder, NewSet(), ".cfg", ops).ok);
    EXPECT_EQ(ops.steps, "wwwfrrr");

    FailingOps failing_flush;
    failing_flush.fail_flush = true;
    const SaveOutcome outcome = ReplaceFolderFiles(folder, OldSet(), ".cfg", failing_flush);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("Input/output"), std::string::npos);
    EXPECT_EQ(ListFolder(folder), (std::set<std::string>{"001.cfg", "002.cfg", "S.sys"}));
    EXPECT_EQ(ReadText(folder / "S.sys"), "new sys\r\n");
}

TEST(SafeSave, FailedRenameOrDeleteIsReportedAndLeavesWholeFiles) {
    TestFolder dir;
    const fs::path folder = dir.path() / "S";
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
    FailingOps ops;
    ops.fail_rename_at = 1;
    EXPECT_FALSE(ReplaceFolderFiles(folder, NewSet(), ".cfg", ops).ok);
    EXPECT_EQ(ListFolder(folder),
              (std::set<std::string>{"001.cfg", "002.cfg", "003.cfg", "S.sys"}));
    EXPECT_EQ(ReadText(folder / "S.sys"), "new sys\r\n");
    EXPECT_EQ(ReadText(folder / "001.cfg"), "old 1\r\n");

    FailingOps no_delete;
    no_delete.fail_remove = true;
    const SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", no_delete);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(ReadText(folder / "002.cfg"), "new 2\r\n");
}

TEST(SafeSave, ReadWholeFileReportsWhatItCannotRead) {
    TestFolder dir;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir.path() / "missing.cfg", error).has_value());
    EXPECT_NE(error.find("missing.cfg"), std::string::npos);
    EXPECT_FALSE(ReadWholeFile(dir.path(), error).has_value());
    std::ofstream(dir.path() / "big.cfg") << std::string(100, 'x');
    EXPECT_FALSE(ReadWholeFile(dir.path() / "big.cfg", error, 99).has_value());
    EXPECT_EQ(ReadWholeFile(dir.path() / "big.cfg", error, 100)->size(), 100u);
}

// A pipe among a system's files (anything may sit in the working folder) is
// refused at once: opening it to read would wait for a writer for ever.
TEST(SafeSave, ReadWholeFileDoesNotWaitOnAPipe) {
    TestFolder dir;
    const std::filesystem::path pipe = dir.path() / "001.cfg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [&pipe] {
        std::string error;
        return ReadWholeFile(pipe, error).has_value();
    });
    const bool returned = reading.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "ReadWholeFile waits on a pipe";
    if (!returned) {
        // Let the waiting open go on, so that the test can end.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    EXPECT_FALSE(reading.get());
}

}  // namespace
}  // namespace vr6200::files
