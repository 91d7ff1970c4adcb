/*
 * Tests R6200Doc's naming and save flow against a temporary folder. Saving with no path runs a
 * SaveDialog, stubbed here by ScriptedDialog, then writes the system into a folder named after it,
 * holding a .sys file and one numbered .cfg file per unit. Later saves to the document's own path
 * skip the dialog. CheckSaveDialog holds the name and password rules the dialog applies. Unit
 * files that could not be applied block saving unless it is forced, and saving under another
 * stored system's name first calls confirm_replace.
 */
#include "files/document.h"

#include <gtest/gtest.h>

#include <map>

#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "support/full_system.h"
#include "support/temp_folder.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

// GetTitle drops everything from the first .sys onward, provided something comes before it:
// a.sys.sys gives a and Hall.sysx gives Hall, but .sys on its own stays.
TEST(Document, TitleIsTheTextBeforeSys) {
    VR6200System system;
    R6200Doc document(system);
    const std::pair<const char*, const char*> cases[] = {
        {"Plant.sys", "Plant"}, {"Plant", "Plant"},    {".sys", ".sys"},
        {"a.sys.sys", "a"},     {"Hall.sysx", "Hall"}, {"", ""},
    };
    for (const auto& [title, shown] : cases) {
        document.SetTitle(title);
        EXPECT_EQ(document.GetTitle(), shown) << title;
    }
}

TEST(Document, SaveDialogChecks) {
    const std::string refused_name = "Enter using up to 15 characters. (except \\/:,;*?\"<>|)";
    const std::string kMessageNameTrimmed =
        "Leading and trailing white-spaces was removed from system name. ";
    const std::string kMessagePasswordsDiffer = "Enter the same password twice.";
    const std::string kMessageBadPassword = "Enter using up to 15 characters.";
    struct Case {
        const char* name;
        const char* password;
        const char* again;
        bool ok;
        const char* shown;
        std::vector<std::string> messages;
        const char* system_name_after;
    };
    // The name is trimmed even when the save is refused for another reason, so shown_system_name
    // is Office alongside the password message. The names . and .. and names longer than 15
    // characters are refused just like names with excluded characters, and the system changes only
    // in rows where ok is true.
    const Case cases[] = {
        {"Office", "pw", "pw", true, "Office", {}, "Office"},
        {"  Office\t", "pw", "pw", true, "Office", {kMessageNameTrimmed}, "Office"},
        {" Office ",
         "pw",
         "pW",
         false,
         "Office",
         {kMessageNameTrimmed, kMessagePasswordsDiffer},
         "VR-6200"},
        {"Off/ice", "pw", "pw", false, "Off/ice", {refused_name}, "VR-6200"},
        {"", "pw", "pw", false, "", {refused_name}, "VR-6200"},
        {"..", "pw", "pw", false, "..", {refused_name}, "VR-6200"},
        {".", "pw", "pw", false, ".", {refused_name}, "VR-6200"},
        {"SixteenLetters16", "pw", "pw", false, "SixteenLetters16", {refused_name}, "VR-6200"},
        {"Office", "", "", false, "Office", {kMessageBadPassword}, "VR-6200"},
        {"Office",
         "sixteen-letters!",
         "sixteen-letters!",
         false,
         "Office",
         {kMessageBadPassword},
         "VR-6200"},
    };
    for (const Case& c : cases) {
        VR6200System system;
        // When the checks pass, CheckSaveDialog renames the system and stores the encoded password
        // itself; the messages come in the order they would be shown.
        const SaveDialogCheck check = CheckSaveDialog(system, c.name, c.password, c.again);
        EXPECT_EQ(check.close_with_ok, c.ok) << c.name;
        EXPECT_EQ(check.shown_system_name, c.shown) << c.name;
        std::vector<std::string> texts;
        for (const UserMessage& message : check.messages) {
            // messages::English renders each message id as the text compared here.
            texts.push_back(messages::English(message.text));
        }
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(system.GetSystemName(), c.system_name_after) << c.name;
        if (c.ok) {
            // The password is encoded together with the trimmed name.
            EXPECT_EQ(system.GetPassword(), EncodePassword(c.shown, c.password));
        }
        if (!check.messages.empty()) {
            // Only the first message's icon is checked: Information for the trimming notice,
            // Warning otherwise.
            const bool trimmed =
                check.messages.front().text.id == messages::MessageId::kNameTrimmed;
            EXPECT_EQ(check.messages.front().icon,
                      trimmed ? UserMessage::Icon::kInformation : UserMessage::Icon::kWarning);
        }
    }
}

// SaveDialog stub that returns the preset answer, or nothing to act as Cancel, and counts how
// often it was run.
class ScriptedDialog : public SaveDialog {
  public:
    std::optional<Answer> answer;
    int runs = 0;
    std::optional<Answer> Run(System&) override {
        ++runs;
        return answer;
    }
};

// OnNewDocument titles the document New System. The save names the folder and the .sys file after
// the chosen name and writes one .cfg file per unit slot, each carrying the system name and the
// encoded password.
TEST(Document, SavingANewSystemNamesItAndItsUnits) {
    test::TempFolder dir;
    VR6200System system;
    R6200Doc document(system, dir.path());
    // The save takes its time from this fixed clock instead of the real one.
    document.save_options.clock = [] { return FixedTime(); };
    int view_updates = 0;
    document.update_all_views = [&] { ++view_updates; };
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.GetTitle(), "New System");
    system.ChangeExchangeModel(1, kModelVR6200EX);
    system.ChangeExchangeModel(2, kModelVR6200MI);

    ScriptedDialog cancel;
    // An empty path with no answer from the dialog cancels the save, and nothing is written under
    // the default name's folder.
    EXPECT_FALSE(document.DoSave({}, true, cancel));
    EXPECT_EQ(cancel.runs, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "VR-6200"));

    ScriptedDialog dialog;
    dialog.answer = SaveDialog::Answer{"Office", "pw"};
    ASSERT_TRUE(document.DoSave({}, true, dialog)) << document.last_save().error;
    const fs::path path = dir.path() / "Office" / "Office.sys";
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_EQ(document.GetTitle(), "Office");
    EXPECT_EQ(view_updates, 1);
    EXPECT_EQ(test::ListFolder(dir.path() / "Office"),
              (std::set<std::string>{"001.cfg", "002.cfg", "Office.sys"}));
    const std::string stored = EncodePassword("Office", "pw");
    EXPECT_EQ(system.GetExchange(80)->GetSystemName(), "Office");
    EXPECT_EQ(system.GetExchange(80)->GetPassword(), stored);
    // The unit file holds the name and the encoded password on consecutive CRLF lines.
    EXPECT_NE(test::ReadText(dir.path() / "Office" / "002.cfg")
                  .find("system_name=Office\r\npasswd=" + stored),
              std::string::npos);
    // Confirms the typed password against what was saved under dir.
    EXPECT_TRUE(CheckSystemPassword("Office", "pw", dir.path()));

    // A later save goes to the document's path without asking.
    ScriptedDialog not_asked;
    EXPECT_TRUE(document.DoSave(document.GetPathName(), true, not_asked));
    EXPECT_EQ(not_asked.runs, 0);

    VR6200System reopened_system;
    R6200Doc reopened(reopened_system, dir.path());
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.GetTitle(), "Office");
    EXPECT_STREQ(reopened_system.GetExchange(2)->GetModelName(), kModelVR6200MI);
    // An empty path resets to a new, empty system; a missing file fails, clears the path name and
    // records load problems.
    EXPECT_TRUE(reopened.OnOpenDocument({}));
    EXPECT_EQ(reopened_system.GetUnitCount(), 0) << "an empty path opens a new system";
    EXPECT_FALSE(reopened.OnOpenDocument(dir.path() / "Gone" / "Gone.sys"));
    EXPECT_TRUE(reopened.GetPathName().empty());
    EXPECT_FALSE(reopened.last_load().problems.empty());
}

// A unit file that could not be applied (or not even read) is never dropped:
// the save is refused with the list, and a forced save moves it aside and
// keeps the other units in their slots.
TEST(Document, UnitFilesNotAppliedStopTheSaveUnlessForced) {
    test::TempFolder dir;
    VR6200System system;
    R6200Doc document(system, dir.path());
    ASSERT_TRUE(document.OnNewDocument());
    for (int slot = 1; slot <= 4; ++slot) {
        system.ChangeExchangeModel(slot, kModelVR6200EX);
    }
    ScriptedDialog dialog;
    dialog.answer = SaveDialog::Answer{"Office", "pw"};
    ASSERT_TRUE(document.DoSave({}, true, dialog)) << document.last_save().error;
    const fs::path folder = dir.path() / "Office";
    // Slot 3's file is replaced with one naming an unknown unit type, so it is read but cannot be
    // applied.
    test::WriteText(folder / "003.cfg", "[system]\r\nex_id=3\r\nex_type=VR-9999\r\n");
    // Larger than any unit file may be, so it is not read. A sparse file
    // takes no room on the disk.
    test::WriteText(folder / "005.cfg", "");
    fs::resize_file(folder / "005.cfg", (64u << 20) + 1);

    VR6200System reopened_system;
    R6200Doc reopened(reopened_system, dir.path());
    ASSERT_TRUE(reopened.OnOpenDocument(folder / "Office.sys"));
    // Both files are listed here, 003 first and then 005, each with its own reason.
    ASSERT_EQ(reopened.unapplied().size(), 2u);
    EXPECT_EQ(reopened.unapplied()[0].id, messages::MessageId::kFileUnknownUnitType);
    EXPECT_EQ(reopened.unapplied()[1].id, messages::MessageId::kFileTooLarge);
    // ReadTree captures file contents, so the refused save can be shown to leave the folder
    // untouched.
    const auto before = test::ReadTree(folder);

    ScriptedDialog not_asked;
    // The refused save returns false, sets kUnappliedFiles and builds an error listing each file
    // with its reason.
    EXPECT_FALSE(reopened.DoSave(reopened.GetPathName(), true, not_asked));
    EXPECT_EQ(reopened.last_save().status, SaveStatus::kUnappliedFiles);
    EXPECT_EQ(messages::English(reopened.last_save().error),
              "The following unit files of the system could not be applied:"
              "\n003.cfg: not applied: unknown unit type \"VR-9999\""
              "\n005.cfg: not applied: larger than any unit file"
              "\nSaving now would drop these units from the system. Nothing was saved.");
    EXPECT_TRUE(test::TreeIs(folder, before)) << "nothing on disk changed";

    // Forcing the save moves the unapplied files into kUnappliedFolder, and the remaining units
    // keep their numbers, leaving 003 missing between 002 and 004.
    reopened.SetForceSave(true);
    ASSERT_TRUE(reopened.DoSave(reopened.GetPathName(), true, not_asked))
        << reopened.last_save().error;
    EXPECT_EQ(test::ListFolder(folder), (std::set<std::string>{"001.cfg", "002.cfg", "004.cfg",
                                                               "Office.sys", kUnappliedFolder}))
        << "no slot is renumbered";
    EXPECT_EQ(test::ReadText(folder / kUnappliedFolder / "003.cfg"), before.at("003.cfg"));
    EXPECT_EQ(fs::file_size(folder / kUnappliedFolder / "005.cfg"), (64u << 20) + 1);
    // Once moved aside, the files no longer count as unapplied, so an ordinary save succeeds.
    EXPECT_TRUE(reopened.unapplied().empty());
    reopened.SetForceSave(false);
    EXPECT_TRUE(reopened.DoSave(reopened.GetPathName(), true, not_asked))
        << "the files are aside: saves go on";
}

// Save As (or the first save of a new system) under the name of another
// stored system replaces it only when the user says so.
TEST(Document, SavingUnderAnotherSystemsNameAsksFirst) {
    // A second document saves a three-unit system as Hall, and an unrelated file is then added to
    // its folder.
    test::TempFolder dir;
    VR6200System other;
    R6200Doc other_document(other, dir.path());
    ASSERT_TRUE(other_document.OnNewDocument());
    for (int slot = 1; slot <= 3; ++slot) {
        other.ChangeExchangeModel(slot, kModelVR6200EX);
    }
    ScriptedDialog name_hall;
    name_hall.answer = SaveDialog::Answer{"Hall", "pw"};
    ASSERT_TRUE(other_document.DoSave({}, true, name_hall));
    const fs::path hall = dir.path() / "Hall";
    test::WriteText(hall / "scan.csv", "scan");
    const auto before = test::ReadTree(hall);

    VR6200System system;
    R6200Doc document(system, dir.path());
    ASSERT_TRUE(document.OnNewDocument());
    system.ChangeExchangeModel(1, kModelVR6200MI);
    std::vector<std::string> asked;
    // The first pass refuses and the second accepts. A refusal returns false with status
    // kReplaceRefused, an empty error, an unchanged folder and no path. Accepting replaces Hall's
    // units with this one-unit system, so 002 and 003 are gone while the unrelated scan.csv stays.
    for (const bool replace : {false, true}) {
        document.confirm_replace = [&](const std::string& name) {
            asked.push_back(name);
            return replace;
        };
        ScriptedDialog dialog;
        dialog.answer = SaveDialog::Answer{"Hall", "new"};
        EXPECT_EQ(document.DoSave({}, true, dialog), replace);
        if (!replace) {
            EXPECT_EQ(document.last_save().status, SaveStatus::kReplaceRefused);
            EXPECT_TRUE(document.last_save().error.empty());
            EXPECT_TRUE(test::TreeIs(hall, before)) << "nothing on disk changed";
            EXPECT_TRUE(document.GetPathName().empty());
        }
    }
    // confirm_replace received the requested name on both passes.
    EXPECT_EQ(asked, (std::vector<std::string>{"Hall", "Hall"}));
    EXPECT_EQ(test::ListFolder(hall), (std::set<std::string>{"001.cfg", "Hall.sys", "scan.csv"}));
    EXPECT_TRUE(CheckSystemPassword("Hall", "new", dir.path()));

    // Saving again under its own name asks nothing.
    document.confirm_replace = nullptr;
    ScriptedDialog not_asked;
    EXPECT_TRUE(document.DoSave(document.GetPathName(), true, not_asked));
}

}  // namespace
}  // namespace vr6200::files
