/*
 * Tests ReplaceFolderFiles, which puts a new set of settings files in place of a folder's old set,
 * along with RecoverFolder and ReadWholeFile. ScriptedOps logs one letter per FileOps call and
 * then forwards it to the base class. It can fail a chosen write, flush, rename or exchange, or
 * end the process at a chosen step, so the tests can check the order of steps. They also check
 * that a failure or kill leaves the complete old set or the complete new set, with any other files
 * kept and no temporaries left beside the folder. Kills run in a forked child, and the parent then
 * recovers and inspects the folder.
 */
#include "files/safe_save.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <set>

#include "support/temp_folder.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

// Records every step of a save ('w' write, 'm' mode, 'f' flush, 'd' folder
// made, 'l' link, 'r' rename, 'x' exchange, 'u' removal, 't' tree removal,
// 's' folder sync) and fails or ends the process at a chosen one.
class ScriptedOps : public FileOps {
  public:
    int fail_write_at = -1;   // 0-based count of WriteFile calls
    int fail_rename_at = -1;  // 0-based count of Rename calls
    bool fail_flush = false;
    bool fail_exchange = false;
    bool no_exchange = false;  // a file system without atomic exchange
    // Compared with the number of steps logged so far before the new one is added, so 0 ends the
    // process before the first step, and a value equal to a full save's step count never fires.
    int crash_at = -1;         // 0-based count of all steps: the process ends there
    int writes = 0;
    int renames = 0;
    std::string steps;

    bool WriteFile(const fs::path& path, std::string_view bytes, messages::Text& error) override {
        Step('w');
        // The post-increment compares the count before this call, so 0 fails the first write; -1
        // never matches.
        if (writes++ == fail_write_at) {
            // A partly written temporary, as a full disk leaves it.
            std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
            error = {messages::MessageId::kPlain, {"No space left on device"}};
            return false;
        }
        return FileOps::WriteFile(path, bytes, error);
    }
    bool SetMode(const fs::path& path, mode_t mode, messages::Text& error) override {
        Step('m');
        return FileOps::SetMode(path, mode, error);
    }
    bool FlushWritten(const std::vector<fs::path>& paths, messages::Text& error) override {
        Step('f');
        if (fail_flush) {
            error = {messages::MessageId::kPlain, {"Input/output error"}};
            return false;
        }
        return FileOps::FlushWritten(paths, error);
    }
    bool MakeFolder(const fs::path& path, mode_t mode, messages::Text& error) override {
        Step('d');
        return FileOps::MakeFolder(path, mode, error);
    }
    bool Link(const fs::path& from, const fs::path& to, messages::Text& error) override {
        Step('l');
        return FileOps::Link(from, to, error);
    }
    bool Rename(const fs::path& from, const fs::path& to, messages::Text& error) override {
        Step('r');
        if (renames++ == fail_rename_at) {
            error = {messages::MessageId::kPlain, {"Permission denied"}};
            return false;
        }
        return FileOps::Rename(from, to, error);
    }
    bool Exchange(const fs::path& a, const fs::path& b, bool& unsupported,
                  messages::Text& error) override {
        Step('x');
        if (no_exchange || fail_exchange) {
            // Only no_exchange reports the call as unsupported; fail_exchange is a plain failure,
            // and the save must then fail rather than fall back to renames.
            unsupported = no_exchange;
            error = {messages::MessageId::kPlain, {"Invalid argument"}};
            return false;
        }
        return FileOps::Exchange(a, b, unsupported, error);
    }
    bool Remove(const fs::path& path, messages::Text& error) override {
        Step('u');
        return FileOps::Remove(path, error);
    }
    bool RemoveTree(const fs::path& path, messages::Text& error) override {
        Step('t');
        return FileOps::RemoveTree(path, error);
    }
    void SyncFolder(const fs::path& folder) override {
        Step('s');
        FileOps::SyncFolder(folder);
    }

  private:
    void Step(char step) {
        if (static_cast<int>(steps.size()) == crash_at) {
            ::_exit(0);  // as a kill would: no clean-up of any kind
        }
        steps += step;
    }
};

// Holds 003.cfg, which NewSet lacks: a save of NewSet over it must drop that file as stale under
// the ".cfg" suffix.
std::vector<FileToWrite> OldSet() {
    return {{"S.sys", "old sys\r\n"},
            {"001.cfg", "old 1\r\n"},
            {"002.cfg", "old 2\r\n"},
            {"003.cfg", "old 3\r\n"}};
}
std::vector<FileToWrite> NewSet() {
    return {{"S.sys", "new sys\r\n"}, {"001.cfg", "new 1\r\n"}, {"002.cfg", "new 2\r\n"}};
}

// The settings files of a folder (.sys and .cfg directly in it) with their text.
std::map<std::string, std::string> SettingsFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Only direct entries are read, so .cfg files inside subfolders such as the unapplied one are
    // not counted.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cfg" || extension == ".sys")) {
            files[entry.path().filename().string()] = test::ReadText(entry.path());
        }
    }
    return files;
}

std::map<std::string, std::string> AsMap(const std::vector<FileToWrite>& set) {
    std::map<std::string, std::string> files;
    for (const FileToWrite& file : set) {
        files[file.name] = file.bytes;
    }
    return files;
}

TEST(SafeSave, ReplacesFilesCarriesTheRestAndDropsStaleOnes) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / "S";
    // The first call creates the folder; scan.csv, the nested snapshot file and the link added
    // below are not part of any set and must be carried over as they are.
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
    test::WriteText(folder / "scan.csv", "kept");
    fs::create_directories(folder / "snapshots" / "2026");
    test::WriteText(folder / "snapshots" / "2026" / "001.cfg", "snapshot");
    fs::create_symlink("scan.csv", folder / "latest");
    const SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", SystemFileOps());
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(test::ListFolder(folder), (std::set<std::string>{"001.cfg", "002.cfg", "S.sys",
                                                               "scan.csv", "snapshots", "latest"}));
    EXPECT_EQ(SettingsFiles(folder), AsMap(NewSet()));
    EXPECT_EQ(test::ReadText(folder / "scan.csv"), "kept");
    EXPECT_EQ(test::ReadText(folder / "snapshots" / "2026" / "001.cfg"), "snapshot");
    EXPECT_EQ(fs::read_symlink(folder / "latest"), "scan.csv");
    // Staging or backup folders would sit beside S in its parent, so an exact listing of the
    // parent shows that none is left.
    EXPECT_EQ(test::ListFolder(dir.path()), (std::set<std::string>{"S"})) << "nothing hidden left";
}

TEST(SafeSave, FailureBeforeTheChangeLeavesThePreviousFolderUntouched) {
    struct Case {
        const char* what;
        int fail_write_at;
        bool fail_flush;
        bool fail_exchange;
        const char* error;
    };
    // Each case fails at a different point before the folder is swapped, and every one must report
    // kFailed with the system's reason in the message.
    const Case cases[] = {
        {"first write", 0, false, false, "No space"},
        {"last write", 2, false, false, "No space"},
        {"flush", -1, true, false, "Input/output"},
        {"exchange", -1, false, true, "Invalid argument"},
    };
    for (const Case& c : cases) {
        test::TempFolder dir;
        const fs::path folder = dir.path() / "S";
        ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
        test::WriteText(folder / "scan.csv", "kept");
        ScriptedOps ops;
        ops.fail_write_at = c.fail_write_at;
        ops.fail_flush = c.fail_flush;
        ops.fail_exchange = c.fail_exchange;
        const SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", ops);
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_EQ(outcome.status, SaveStatus::kFailed) << c.what;
        EXPECT_NE(messages::English(outcome.error).find(c.error), std::string::npos)
            << c.what << ": " << outcome.error;
        EXPECT_EQ(SettingsFiles(folder), AsMap(OldSet())) << c.what;
        EXPECT_EQ(test::ReadText(folder / "scan.csv"), "kept") << c.what;
        // Covers the partial temporary that ScriptedOps writes when a write fails.
        EXPECT_EQ(test::ListFolder(dir.path()), (std::set<std::string>{"S"}))
            << "no temporary may be left behind (" << c.what << ")";
    }
}

// Every new file is written and on the disk before the folder changes, and
// the change is one step.
TEST(SafeSave, TheFolderChangesInOneStepAfterEveryFileIsOnDisk) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / "S";
    ScriptedOps first;
    ASSERT_TRUE(ReplaceFolderFiles(folder, NewSet(), ".cfg", first).ok);
    // Traced: d makes the staging folder, www writes the three files, f flushes them, s syncs, r
    // renames the staging folder to S because no folder exists yet, and a final s syncs.
    EXPECT_EQ(first.steps, "dwwwfsrs") << "a new folder is renamed into place";
    ScriptedOps second;
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", second).ok);
    // Traced: four writes for OldSet, each of the three names already in S (S.sys, 001.cfg,
    // 002.cfg) followed by m to copy its mode, none after the new 003.cfg. Then flush, sync, x
    // swapping staging and S, sync, and t removing the old folder now under the staging name.
    EXPECT_EQ(second.steps, "dwmwmwmwfsxst");
    EXPECT_EQ(SettingsFiles(folder), AsMap(OldSet()));
}

TEST(SafeSave, WithoutAtomicExchangeTwoRenamesDoTheChange) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / "S";
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
    test::WriteText(folder / "scan.csv", "kept");
    ScriptedOps ops;
    ops.no_exchange = true;
    // The exchange is attempted, reports unsupported, and the save goes on with renames.
    SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", ops);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(SettingsFiles(folder), AsMap(NewSet()));
    EXPECT_EQ(test::ReadText(folder / "scan.csv"), "kept");
    EXPECT_EQ(test::ListFolder(dir.path()), (std::set<std::string>{"S"}));

    // The second rename fails: the old folder goes back under its name.
    ScriptedOps failing;
    failing.no_exchange = true;
    // Fails the second Rename call; S must still hold the NewSet written by the previous save.
    failing.fail_rename_at = 1;
    outcome = ReplaceFolderFiles(folder, OldSet(), ".cfg", failing);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(SettingsFiles(folder), AsMap(NewSet()));
    EXPECT_EQ(test::ReadText(folder / "scan.csv"), "kept");
    EXPECT_EQ(test::ListFolder(dir.path()), (std::set<std::string>{"S"}));
}

// The process is killed at every step of a save in turn. Afterwards (and
// after what the next open does) the folder holds the complete old set or
// the complete new set, never a mix, and nothing else of it is lost; the
// next save works and leaves nothing hidden behind.
TEST(SafeSave, KilledAtAnyStepLeavesTheOldOrTheNewSetWhole) {
    // Runs the kill sweep once with the exchange and once without it, since the two paths take
    // different steps.
    for (const bool no_exchange : {false, true}) {
        const auto prepare = [](const fs::path& folder) {
            ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
            test::WriteText(folder / "scan.csv", "scan");
            fs::create_directories(folder / "unapplied");
            test::WriteText(folder / "unapplied" / "009.cfg", "aside");
        };
        // A full save on a fresh copy counts the steps, which gives the range of kill points.
        int steps = 0;
        {
            test::TempFolder dir;
            prepare(dir.path() / "S");
            ScriptedOps counting;
            counting.no_exchange = no_exchange;
            ASSERT_TRUE(ReplaceFolderFiles(dir.path() / "S", NewSet(), ".cfg", counting).ok);
            steps = static_cast<int>(counting.steps.size());
        }
        // The bound is inclusive, so the last run is a complete save with no kill.
        for (int crash_at = 0; crash_at <= steps; ++crash_at) {
            SCOPED_TRACE("exchange " + std::string(no_exchange ? "missing" : "present") +
                         ", killed at step " + std::to_string(crash_at));
            test::TempFolder dir;
            const fs::path folder = dir.path() / "S";
            prepare(folder);
            // The kill must end only a child, not the test process; the child never returns into
            // the test loop.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ScriptedOps ops;
                ops.no_exchange = no_exchange;
                ops.crash_at = crash_at;
                // The child ends right after the save, so it runs no further assertions and no
                // exit handlers of the test process.
                ReplaceFolderFiles(folder, NewSet(), ".cfg", ops);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // Whatever the kill left half done is settled here before anything is checked.
            RecoverFolder(folder, SystemFileOps());  // as opening the system does
            ASSERT_TRUE(fs::is_directory(folder));
            const auto files = SettingsFiles(folder);
            EXPECT_TRUE(files == AsMap(OldSet()) || files == AsMap(NewSet()));
            EXPECT_EQ(test::ReadText(folder / "scan.csv"), "scan");
            EXPECT_EQ(test::ReadText(folder / "unapplied" / "009.cfg"), "aside");

            // After recovery a normal save must still succeed and leave nothing beside S, so no
            // left-over of the killed run may block it.
            ASSERT_TRUE(ReplaceFolderFiles(folder, NewSet(), ".cfg", SystemFileOps()).ok);
            EXPECT_EQ(SettingsFiles(folder), AsMap(NewSet()));
            EXPECT_EQ(test::ReadText(folder / "unapplied" / "009.cfg"), "aside");
            EXPECT_EQ(test::ListFolder(dir.path()), (std::set<std::string>{"S"}));
        }
    }
}

// Left-overs of earlier saves are cleaned up, links planted where a
// temporary goes are never written through, and replaced files keep their
// permission bits.
TEST(SafeSave, TemporariesAreOwnLinksAreNotFollowedModesAreKept) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / "S";
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
    const fs::path victim = dir.path() / "victim";
    fs::create_directories(victim);
    test::WriteText(victim / "secret", "untouched");
    // Stale names of the form ".<name>.saving" are planted; one is a plain file, another a link to
    // a file outside the folder, and the staging folder name links to another folder.
    test::WriteText(folder / ".004.cfg.saving", "stale temporary");
    fs::create_symlink(victim / "secret", folder / ".001.cfg.saving");
    fs::create_symlink(victim, StagingFolder(folder));
    ASSERT_EQ(::chmod((folder / "001.cfg").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((folder / "S.sys").c_str(), 0640), 0);
    // Modes that differ from what a fresh file or folder would get, so keeping them is observable
    // afterwards.
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);

    const SaveOutcome outcome = ReplaceFolderFiles(folder, NewSet(), ".cfg", SystemFileOps());
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(test::ListFolder(folder), (std::set<std::string>{"001.cfg", "002.cfg", "S.sys"}));
    // The staging link itself is removed while the folder it pointed to stays, and nothing was
    // written into that folder.
    EXPECT_EQ(test::ListFolder(dir.path()), (std::set<std::string>{"S", "victim"}));
    EXPECT_EQ(test::ListFolder(victim), (std::set<std::string>{"secret"}));
    EXPECT_EQ(test::ReadText(victim / "secret"), "untouched");
    const auto mode = [](const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(folder / "001.cfg"), 0600u);
    EXPECT_EQ(mode(folder / "S.sys"), 0640u);
    // The folder's own mode is kept even though S is now the new staging folder swapped in.
    EXPECT_EQ(mode(folder), 0750u);

    // The write itself creates only a new file, never through a link.
    messages::Text error;
    fs::create_symlink(victim / "secret", dir.path() / "planted");
    // WriteFile only creates a new file: an existing link is refused, and so is an existing
    // regular file.
    EXPECT_FALSE(SystemFileOps().WriteFile(dir.path() / "planted", "over", error));
    EXPECT_FALSE(SystemFileOps().WriteFile(folder / "001.cfg", "over", error));
    // The message names the file; the system's reason is its argument.
    EXPECT_EQ(error, (messages::Text{messages::MessageId::kCannotCreate,
                                     {(folder / "001.cfg").string(), std::strerror(EEXIST)}}));
    // The English text is "Cannot create <path>: <reason>", with the reason filled in from
    // strerror.
    EXPECT_EQ(messages::English(error),
              "Cannot create " + (folder / "001.cfg").string() + ": File exists");
    EXPECT_EQ(test::ReadText(victim / "secret"), "untouched");
    // The failed attempts changed neither the link target nor the existing file.
    EXPECT_EQ(test::ReadText(folder / "001.cfg"), "new 1\r\n");
}

// Uses the overload that takes the names, a callback that fills a buffer for each index, and
// FolderRules. Names listed in aside are moved into kUnappliedFolder rather than being dropped as
// stale.
TEST(SafeSave, FilesSetAsideGoIntoTheUnappliedFolderUnderFreeNames) {
    test::TempFolder dir;
    const fs::path folder = dir.path() / "S";
    ASSERT_TRUE(ReplaceFolderFiles(folder, OldSet(), ".cfg", SystemFileOps()).ok);
    fs::create_directories(folder / kUnappliedFolder);
    test::WriteText(folder / kUnappliedFolder / "003.cfg", "earlier");
    std::vector<std::string> names;
    for (const FileToWrite& file : NewSet()) {
        names.push_back(file.name);
    }
    FolderRules rules;
    rules.stale_suffix = ".cfg";
    rules.aside = {"003.cfg"};
    const auto render = [](size_t index, std::string& buffer) { buffer = NewSet()[index].bytes; };
    ASSERT_TRUE(ReplaceFolderFiles(folder, names, render, rules, SystemFileOps()).ok);
    EXPECT_EQ(SettingsFiles(folder), AsMap(NewSet()));
    EXPECT_EQ(test::ReadText(folder / kUnappliedFolder / "003.cfg"), "earlier");
    // 003.cfg is already taken in the unapplied folder, so the old 003.cfg is moved there under
    // the free name 003.cfg.2 and the earlier file stays.
    EXPECT_EQ(test::ReadText(folder / kUnappliedFolder / "003.cfg.2"), "old 3\r\n");
}

TEST(SafeSave, ReadWholeFileReportsWhatItCannotRead) {
    test::TempFolder dir;
    std::string error;
    // Returns no value on failure and puts a message naming the file into error.
    EXPECT_FALSE(ReadWholeFile(dir.path() / "missing.cfg", error).has_value());
    EXPECT_NE(error.find("missing.cfg"), std::string::npos);
    // A folder is refused as well.
    EXPECT_FALSE(ReadWholeFile(dir.path(), error).has_value());
    std::ofstream(dir.path() / "big.cfg") << std::string(100, 'x');
    // The third argument is a size limit that includes its own value: 100 bytes fail with 99 and
    // pass with 100.
    EXPECT_FALSE(ReadWholeFile(dir.path() / "big.cfg", error, 99).has_value());
    EXPECT_EQ(ReadWholeFile(dir.path() / "big.cfg", error, 100)->size(), 100u);
}

// A pipe among a system's files (anything may sit in the working folder) is
// refused at once: opening it to read would wait for a writer for ever.
TEST(SafeSave, ReadWholeFileDoesNotWaitOnAPipe) {
    test::TempFolder dir;
    const std::filesystem::path pipe = dir.path() / "001.cfg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The read runs on its own thread so that a blocking open cannot hang the test itself.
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
    // Whether the read returned or was released, it must not report that it read the pipe.
    EXPECT_FALSE(reading.get());
}

}  // namespace
}  // namespace vr6200::files
