// The document operations every front end shares: open (known, then the
// password, then the files), new, and save with its questions. A save that
// does not happen leaves every file on disk as it was and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/systems.h"
#include "files/document.h"
#include "files/system_file.h"
#include "model/password.h"
#include "model/system.h"
#include "support/scripted_run.h"
#include "support/temp_folder.h"

namespace vr6200::commands {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteText;

// An INI-style unit file with CRLF endings for exchange 4 of a type the model does not know; as
// 004.cfg it is found but cannot be applied.
constexpr char kUnknownUnit[] = "[system]\r\nex_id=4\r\nex_type=VR-9999\r\n";
// The expected report for that file, reused as the start of the problems, question and refusal
// texts below.
constexpr char kNotApplied[] =
    "The following unit files of the system could not be applied:\n"
    "004.cfg: not applied: unknown unit type \"VR-9999\"";

TEST(OpenSystemTest, KnownThenPasswordThenFiles) {
    TempFolder folder;
    ASSERT_TRUE(test::SaveScriptedSystem(folder.path()));
    // Hall: a unit file of an unknown type and one that cannot be read.
    ASSERT_TRUE(test::SaveScriptedSystem(folder.path() / "h"));
    // Hall is built from a second copy of the scripted system, whose Plant folder is moved to the
    // name Hall.
    fs::rename(folder.path() / "h" / "Plant", folder.path() / "Hall");
    {
        // The copy is opened, renamed to Hall with its own password and saved as Hall.sys, and
        // Plant.sys is removed, so the folder Hall holds only the Hall system.
        VR6200System hall;
        files::R6200Doc document(hall, folder.path());
        ASSERT_TRUE(document.OnOpenDocument(folder.path() / "Hall" / "Plant.sys"));
        hall.SetSystemName("Hall");
        hall.SetPassword(EncodePassword("Hall", "pw"));
        ASSERT_TRUE(document.OnSaveDocument(folder.path() / "Hall" / "Hall.sys"));
        fs::remove(folder.path() / "Hall" / "Plant.sys");
    }
    WriteText(folder.path() / "Hall" / "004.cfg", kUnknownUnit);
    // A directory named like a unit file gives the "cannot be read: not a regular file" finding.
    fs::create_directory(folder.path() / "Hall" / "005.cfg");
    // Snapshot of every file, so the end of the test can prove that no open, failed or not, writes
    // to disk.
    const auto before = test::ReadTree(folder.path());

    // asked records whether the password callback was called; units is the expected unit count,
    // where zero means nothing was opened.
    struct Case {
        std::string name;
        std::optional<std::string> password;
        OpenStatus status;
        std::string message;
        bool asked;
        int units;
        std::string problems = {};
        std::vector<std::string> findings = {};
    };
    // Nowhere fails before any password is asked for, while every Plant or Hall case asks. Hall
    // still opens all 3 units, with one finding per bad file and the two findings joined by a
    // newline in problems.
    const std::vector<Case> cases = {
        {"Nowhere", "pw", OpenStatus::kUnknownSystem, "unknown system: Nowhere", false, 0},
        {"Plant", std::nullopt, OpenStatus::kNoPassword, "", true, 0},
        {"Plant", "wrong", OpenStatus::kWrongPassword, "Invalid password.", true, 0},
        {"Plant", "pw", OpenStatus::kOpened, "", true, 3},
        {"Hall",
         "pw",
         OpenStatus::kOpenedWithProblems,
         "",
         true,
         3,
         std::string(kNotApplied) + "\n005.cfg: cannot be read: not a regular file",
         {"004.cfg: not applied: unknown unit type \"VR-9999\"",
          "005.cfg: cannot be read: not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.password.value_or("(none)"));
        VR6200System system;
        files::R6200Doc document(system, folder.path());
        bool asked = false;
        // The callback notes that it was asked and returns the case's password; nullopt stands for
        // no password given.
        const OpenResult result = OpenSystem(document, c.name, [&] {
            asked = true;
            return c.password;
        });
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.Opened(), c.units > 0);
        EXPECT_EQ(messages::English(result.message.text), c.message);
        EXPECT_EQ(messages::English(result.problems.text), c.problems);
        std::vector<std::string> findings;
        for (const messages::Text& finding : result.findings) {
            findings.push_back(messages::English(finding));
        }
        EXPECT_EQ(findings, c.findings);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(system.GetUnitCount(), c.units);
        // The title becomes the system name only when the open succeeds; otherwise the document
        // keeps "New System".
        EXPECT_EQ(document.GetTitle(), c.units > 0 ? c.name : "New System");
    }
    EXPECT_TRUE(test::TreeIs(folder.path(), before)) << "opening changes nothing on disk";
}

TEST(NewSystemTest, ReplacesAnOpenedSystemWithAnUnnamedDefaultOne) {
    TempFolder folder;
    ASSERT_TRUE(test::SaveScriptedSystem(folder.path()));
    VR6200System system;
    files::R6200Doc document(system, folder.path());
    ASSERT_TRUE(OpenSystem(document, "Plant", [] { return "pw"; }).Opened());
    // Marking the document modified first shows that NewSystem clears the flag.
    document.SetModifiedFlag(true);

    const NewResult result = NewSystem(document);
    EXPECT_EQ(result.status, NewStatus::kCreated);
    EXPECT_TRUE(result.message.text.empty());
    EXPECT_EQ(system.GetUnitCount(), 0);
    // The new system has the default name "VR-6200", no units and no path.
    EXPECT_EQ(system.GetSystemName(), "VR-6200");
    EXPECT_TRUE(document.GetPathName().empty());
    EXPECT_FALSE(document.IsModified());
}

// Fails the second file write of a save, as a full disk does.
class FullDisk : public files::FileOps {
  public:
    // writes_ is never reset, so one FullDisk object fails exactly one write in its lifetime: the
    // second call returns false with kCannotWrite carrying the path and strerror(ENOSPC), while
    // every other call goes to the base FileOps.
    bool WriteFile(const fs::path& path, std::string_view bytes, messages::Text& error) override {
        if (++writes_ == 2) {
            error = {messages::MessageId::kCannotWrite, {path.string(), std::strerror(ENOSPC)}};
            return false;
        }
        return FileOps::WriteFile(path, bytes, error);
    }

  private:
    int writes_ = 0;
};

class SaveSystemTest : public ::testing::Test {
  protected:
    // Two systems on disk: Plant, and Hall made from a second copy whose folder and .sys file are
    // both renamed to Hall.
    void SetUp() override {
        ASSERT_TRUE(test::SaveScriptedSystem(folder_.path()));
        ASSERT_TRUE(test::SaveScriptedSystem(folder_.path() / "other"));
        fs::rename(folder_.path() / "other" / "Plant", folder_.path() / "Hall");
        fs::rename(folder_.path() / "Hall" / "Plant.sys", folder_.path() / "Hall" / "Hall.sys");
        fs::remove(folder_.path() / "other");
    }

    // Opens Plant, with a unit file that cannot be applied when `damaged`.
    void Open(bool damaged) {
        // A damaged open adds 004.cfg before loading, so that file is left unapplied.
        if (damaged) {
            WriteText(folder_.path() / "Plant" / "004.cfg", kUnknownUnit);
        }
        ASSERT_TRUE(OpenSystem(document_, "Plant", [] { return "pw"; }).Opened());
        // An edit to exchange 1, so a save has something to write and a reread can show it.
        system_.GetExchange(1)->SetExName("Lobby");
    }

    // Answers the name question with `name` and `password`, checked as the
    // save dialog checks them.
    static std::function<std::optional<files::SaveDialog::Answer>(System&)> Naming(
        std::string name, std::string password, bool check = true) {
        // With check false, the name and password go back unchecked, which lets a name like ".."
        // reach SaveSystem. Otherwise CheckSaveDialog decides: an empty name does not close with
        // OK and gives nullopt (a cancel), and " Office " comes back as the shown name "Office".
        return [=](System& system) -> std::optional<files::SaveDialog::Answer> {
            if (!check) {
                return files::SaveDialog::Answer{name, password};
            }
            const files::SaveDialogCheck checked =
                files::CheckSaveDialog(system, name, password, password);
            if (!checked.close_with_ok) {
                return std::nullopt;
            }
            return files::SaveDialog::Answer{checked.shown_system_name, password};
        };
    }

    TempFolder folder_;
    VR6200System system_;
    files::R6200Doc document_{system_, folder_.path()};
};

// Every way a save can end without saving: the status, the message, and
// not one byte changed on disk.
TEST_F(SaveSystemTest, ASaveThatDoesNotHappenSaysWhyAndChangesNothing) {
    FullDisk full_disk;
    struct Case {
        std::string what;
        bool damaged;
        bool save_as;
        SaveQuestions questions;
        files::FileOps* ops;
        SaveStatus status;
        std::string message;
        std::vector<std::string> asked;
    };
    std::vector<std::string> asked;
    // refuse records the English question and answers No; keep_other records "replace <name>" and
    // declines to overwrite.
    const auto refuse = [&](const Note& question) {
        asked.push_back(messages::English(question.text));
        return false;
    };
    const auto keep_other = [&](const std::string& name) {
        asked.push_back("replace " + name);
        return false;
    };
    const std::string question = std::string(kNotApplied) +
                                 "\n\nSave anyway? The files are moved into the folder "
                                 "\"unapplied\" of the system.";
    const std::string refusal = std::string(kNotApplied) +
                                "\nSaving now would drop these units from the system. Nothing "
                                "was saved.";
    // The full-disk case expects its failure in .Plant.saving/002.cfg, so the failed write lands
    // in a folder beside Plant and Plant itself stays untouched.
    const std::vector<Case> cases = {
        {"the disk is full",
         false,
         false,
         {},
         &full_disk,
         SaveStatus::kFailed,
         "Cannot write " + (folder_.path() / ".Plant.saving" / "002.cfg").string() +
             ": No space left on device",
         {}},
        {"unapplied files, no one to ask",
         true,
         false,
         {},
         nullptr,
         SaveStatus::kUnappliedFiles,
         refusal,
         {}},
        {"unapplied files, the user says No",
         true,
         false,
         {nullptr, refuse, nullptr},
         nullptr,
         SaveStatus::kUnappliedFiles,
         refusal,
         {question}},
        {"the name dialog is cancelled",
         false,
         true,
         {Naming("", "pw"), nullptr, nullptr},
         nullptr,
         SaveStatus::kCancelled,
         "",
         {}},
        {"another system's name, kept",
         false,
         true,
         {Naming("Hall", "pw"), nullptr, keep_other},
         nullptr,
         SaveStatus::kReplaceRefused,
         "the folder Hall holds the files of another system",
         {"replace Hall"}},
        {"a name that is no folder",
         false,
         true,
         {Naming("..", "pw", false), nullptr, nullptr},
         nullptr,
         SaveStatus::kBadName,
         "The system name cannot be a folder name: ..",
         {}},
    };
    // Each case first removes any 004.cfg a damaged case left, reopens Plant and snapshots the
    // tree. It installs its FileOps for this save only and resets it to nullptr afterwards, so
    // later cases write normally.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder_.path() / "Plant" / "004.cfg");
        Open(c.damaged);
        const auto before = test::ReadTree(folder_.path());
        asked.clear();
        document_.save_options.file_ops = c.ops;
        const SaveResult result = SaveSystem(document_, c.save_as, c.questions);
        document_.save_options.file_ops = nullptr;
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(messages::English(result.message.text), c.message);
        EXPECT_EQ(asked, c.asked);
        // No refused or failed save leaves the document set to force the next save.
        EXPECT_FALSE(result.forced);
        EXPECT_FALSE(document_.ForceSave());
        EXPECT_TRUE(test::TreeIs(folder_.path(), before)) << "nothing on disk changed";
        EXPECT_EQ(system_.GetSystemName(), "Plant");
        EXPECT_EQ(document_.GetTitle(), "Plant");
    }
}

TEST_F(SaveSystemTest, SavesUnderItsOwnNameAskingNothing) {
    Open(false);
    const SaveResult result = SaveSystem(document_, false, {});
    EXPECT_EQ(result.status, SaveStatus::kSaved);
    EXPECT_TRUE(result.message.text.empty());
    EXPECT_EQ(result.path, files::SystemFilePath("Plant", folder_.path()));
    VR6200System reread;
    // Loading the saved file into a fresh system proves that the edit to exchange 1 reached disk.
    files::LoadSystem(reread, result.path);
    EXPECT_EQ(reread.GetExchange(1)->GetExName(), "Lobby");
}

// Unit files that were not applied go aside on the user's word, and only
// for that save.
TEST_F(SaveSystemTest, ForcedSaveMovesTheUnappliedFilesAsideOnTheUsersWord) {
    Open(true);
    std::vector<std::string> asked;
    SaveQuestions questions;
    // Answers Yes to the question about unapplied files and records it, so the test can count how
    // often it was asked.
    questions.force = [&](const Note& question) {
        asked.push_back(messages::English(question.text));
        return true;
    };
    const SaveResult result = SaveSystem(document_, false, questions);
    EXPECT_EQ(result.status, SaveStatus::kSaved);
    EXPECT_TRUE(result.forced);
    EXPECT_EQ(asked.size(), 1u);
    // The force applies only to the save it was given for; the document does not keep it.
    EXPECT_FALSE(document_.ForceSave());
    const auto after = test::ReadTree(folder_.path());
    EXPECT_EQ(after.count("Plant/004.cfg"), 0u);
    // The unapplied file is moved into the unapplied subfolder unchanged, byte for byte.
    EXPECT_EQ(after.at("Plant/unapplied/004.cfg"), kUnknownUnit);
    EXPECT_TRUE(document_.unapplied().empty());
    // The next save asks nothing.
    EXPECT_EQ(SaveSystem(document_, false, questions).status, SaveStatus::kSaved);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SaveSystemTest, SaveAsNamesTheSystemAndReplacesAnotherOnlyOnTheUsersWord) {
    Open(false);
    SaveQuestions questions;
    // The surrounding spaces are trimmed by the dialog check, so the system is saved as Office
    // with the new password.
    questions.name = Naming(" Office ", "new");
    SaveResult result = SaveSystem(document_, true, questions);
    EXPECT_EQ(result.status, SaveStatus::kSaved);
    EXPECT_EQ(result.path, files::SystemFilePath("Office", folder_.path()));
    EXPECT_EQ(document_.GetTitle(), "Office");
    EXPECT_TRUE(files::CheckSystemPassword("Office", "new", folder_.path()));
    EXPECT_EQ(system_.GetExchange(3)->GetSystemName(), "Office");
    // Save-as writes the new folder and leaves the old system's files where they were.
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "Plant.sys")) << "the old one stays";

    questions.name = Naming("Hall", "hall2");
    // Hall already exists, so this save goes through only because replace answers Yes; the new
    // password shows that Hall was overwritten.
    questions.replace = [](const std::string&) { return true; };
    result = SaveSystem(document_, true, questions);
    EXPECT_EQ(result.status, SaveStatus::kSaved);
    EXPECT_TRUE(files::CheckSystemPassword("Hall", "hall2", folder_.path()));
}

}  // namespace
}  // namespace vr6200::commands
