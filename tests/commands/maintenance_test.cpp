/*
 * Tests for the maintenance commands, in two parts: the password dialog checks run alone on a
 * fresh VR6200System, and ChangePasswords and SetClocks run against simulated web units over
 * loopback HTTP. The fixture saves a two-unit system "Plant" into a temporary folder and starts
 * two simulated units that carry the same name and password, so digest authentication succeeds.
 * Each password test follows the same order: take CurrentPasswordValues, then let a Check...Tab
 * call change the system, then pass those earlier values to ChangePasswords. The checks then look
 * at the outcome, the recorded observer events, the simulated units' state and the folder tree.
 */
#include "commands/maintenance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/document.h"
#include "files/system_file.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "sim/web/web_sim.h"
#include "support/run_recorder.h"
#include "support/simulated_units.h"
#include "support/temp_folder.h"

namespace vr6200::commands {
namespace {

namespace fs = std::filesystem;

using test::Shown;

// Flattens the dialog's messages through Shown, so each case can be compared with literal strings.
std::vector<std::string> Texts(const DialogCheck& check) {
    return Shown(check.messages);
}

// Each case starts from a system named "Plant". A rejected case must leave that name as it was.
// The one accepted case trims the spaces, reports the trim, and stores the name "Hall". The
// rejected cases are: a repeat that does not match, a forbidden character, a 16-character password
// against the 15-character limit, and "..".
TEST(PasswordDialog, SystemTabChecks) {
    struct Case {
        std::string name, password, again;
        bool ok;
        std::vector<std::string> messages;
        std::string system_name_after;
    };
    const std::string trimmed = "Leading and trailing white-spaces was removed from system name. ";
    const std::vector<Case> cases = {
        {" Hall ", "pw", "pw", true, {trimmed}, "Hall"},
        {"Hall", "pw", "pX", false, {"Enter the same password twice."}, "Plant"},
        {"Ha/ll",
         "pw",
         "pw",
         false,
         {"Enter using up to 15 characters. (except \\/:,;*?\"<>|)"},
         "Plant"},
        {"Hall",
         "0123456789abcdef",
         "0123456789abcdef",
         false,
         {"Enter using up to 15 characters."},
         "Plant"},
        {"..",
         "pw",
         "pw",
         false,
         {"Enter using up to 15 characters. (except \\/:,;*?\"<>|)"},
         "Plant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.password);
        VR6200System system;
        system.SetSystemName("Plant");
        const DialogCheck check = CheckSystemPasswordTab(system, c.name, c.password, c.again);
        EXPECT_EQ(check.close_with_ok, c.ok);
        EXPECT_EQ(Texts(check), c.messages);
        EXPECT_EQ(system.GetSystemName(), c.system_name_after);
        if (c.ok) {
            // The stored password is decoded with "Hall", the trimmed name, so this passes only if
            // the check encoded the password with the new name.
            EXPECT_EQ(DecodePassword("Hall", system.GetPassword()), c.password);
        }
    }
}

// The station password always starts as "0000". A wrong old password, a repeat that does not match
// and a non-digit entry are each rejected and leave it at "0000". Only the last case changes it.
TEST(PasswordDialog, StationTabChecks) {
    struct Case {
        std::string old_password, fresh, again;
        std::vector<std::string> messages;
        std::string station_after;
    };
    const std::vector<Case> cases = {
        {"1111", "2345", "2345", {"Invalid password."}, "0000"},
        {"0000", "2345", "2346", {"Enter the same password twice."}, "0000"},
        {"0000", "69g0", "69g0", {"Enter 4 digits number."}, "0000"},
        {"0000", "2345", "2345", {}, "2345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_password + "/" + c.fresh);
        VR6200System system;
        ASSERT_EQ(system.GetStationPassword(), "0000");
        const DialogCheck check = CheckStationPasswordTab(system, c.old_password, c.fresh, c.again);
        // The dialog is expected to close with OK exactly when the case lists no message.
        EXPECT_EQ(check.close_with_ok, c.messages.empty());
        EXPECT_EQ(Texts(check), c.messages);
        EXPECT_EQ(system.GetStationPassword(), c.station_after);
    }
}

// A saved system "Plant" of two units and its simulated units.
class MaintenanceCommand : public ::testing::Test {
  protected:
    // The stored password is encoded with the system name, as the real dialog does. The save
    // writes the files under Plant, and SetPathName then tells the document where they are. The
    // rename tests depend on that path to find the old folder.
    void SetUp() override {
        system_.SetSystemName("Plant");
        system_.SetPassword(EncodePassword("Plant", "Secret-77"));
        for (int slot = 1; slot <= 2; ++slot) {
            system_.InsertUnit(slot, kModelVR6200EX);
            Exchange* exchange = system_.GetExchange(slot);
            exchange->SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 10 + slot));
            exchange->SetExName("EX-" + std::to_string(slot));
        }
        document_.save_options.clock = files::CurrentLocalTime;
        ASSERT_TRUE(document_.OnSaveDocument(files::SystemFilePath("Plant", folder_.path())));
        document_.SetPathName(files::SystemFilePath("Plant", folder_.path()));

        // Two units start at slot 1's address and share the saved name and password, so the first
        // requests authenticate without any change.
        sim_ = test::StartWebUnits(sim::WebAuth::Digest,
                                   sim::MakeWebUnits(2, "192.168.1.11", 80, "Plant", "Secret-77"));
        ASSERT_TRUE(sim_);
        environment_.http = test::LoopbackHttpOptions(*sim_, log_);
        environment_.http.stall_timeout = std::chrono::milliseconds(2000);  // slow runs
    }

    // Index 1 is the second unit, because the simulator counts from zero. That is why the failure
    // messages name EX-2 with id=2.
    void MakeSecondUnitDrop() {
        sim::WebUnitFaults faults;
        faults.drop_connection = true;
        sim_->SetFaults(1, faults);
    }

    test::TempFolder folder_;
    VR6200System system_;
    // This member is declared after folder_ and system_ because it binds to both of them, and
    // members are built in the order they are declared.
    files::R6200Doc document_{system_, folder_.path()};
    std::shared_ptr<test::DiagnosticLog> log_ = std::make_shared<test::DiagnosticLog>();
    std::unique_ptr<sim::WebSim> sim_;
    http::TransferEnvironment environment_;
    test::RunRecorder observer_;
    // MakeControl points the run's observer at observer_, which is declared above and so already
    // built. Every run then records its started and finished events there.
    RunControl control_ = MakeControl();
    RunControl MakeControl() {
        RunControl control;
        control.observer = &observer_;
        return control;
    }
};

// The path for a full rename: the system password is sent, every unit is updated and reset once,
// the files are saved under Hall, the document's path follows them, and the Plant folder is
// removed.
TEST_F(MaintenanceCommand, RenameSendsTheNewCredentialsSavesAndRemovesTheOldFolder) {
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    // The folder already exists from the save in SetUp, so this call only makes sure of it.
    fs::create_directories(folder_.path() / "Plant");
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);

    EXPECT_EQ(outcome.sent, PasswordChangeResult::Sent::kSystemPassword);
    EXPECT_EQ(outcome.status, RunStatus::kCompleted);
    EXPECT_TRUE(Shown(outcome).empty());
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.old_folder_removed);
    EXPECT_EQ(observer_.Events(),
              (std::vector<std::string>{"started: Changing password ...", "finished"}));
    EXPECT_TRUE(fs::exists(folder_.path() / "Hall" / "Hall.sys"));
    EXPECT_TRUE(fs::exists(folder_.path() / "Hall" / "001.cfg"));
    EXPECT_FALSE(fs::exists(folder_.path() / "Plant"));
    EXPECT_EQ(document_.GetPathName(), folder_.path() / "Hall" / "Hall.sys");
    EXPECT_TRUE(files::CheckSystemPassword("Hall", "NewSecret", folder_.path()));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sim_->Unit(i).system_name, "Hall");
        EXPECT_EQ(sim_->Unit(i).password, "NewSecret");
        EXPECT_EQ(sim_->Unit(i).resets, 1);
    }
}

TEST_F(MaintenanceCommand, RenameInCaseAloneLeavesNoStaleFolderBehind) {
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "plant", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);

    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(files::CheckSystemPassword("plant", "NewSecret", folder_.path()));
    // The old folder still held the old password; where case counts it must go.
    if (!fs::equivalent(folder_.path() / "plant", folder_.path() / "Plant")) {
        // This branch runs only where "plant" and "Plant" are two different folders. Where case is
        // ignored they are the same folder, which must remain.
        EXPECT_TRUE(outcome.old_folder_removed);
        EXPECT_FALSE(fs::exists(folder_.path() / "Plant"));
    }
}

// Only the station password changes, and the second unit drops its connection. The first unit
// takes the new station password. The second is reported unreachable in the shown message, and the
// run ends as kUnitsFailed. The save still happens, and the folder stays because the name did not
// change.
TEST_F(MaintenanceCommand, StationPasswordAloneKeepsTheFolderAndSendsNoSystemFragment) {
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckStationPasswordTab(system_, "0000", "4321", "4321").close_with_ok);
    MakeSecondUnitDrop();
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);

    EXPECT_EQ(outcome.sent, PasswordChangeResult::Sent::kStationPassword);
    EXPECT_EQ(outcome.status, RunStatus::kUnitsFailed);
    ASSERT_EQ(outcome.units.size(), 2u);
    EXPECT_EQ(outcome.units[0].status, UnitStatus::kOk);
    EXPECT_EQ(outcome.units[1].status, UnitStatus::kUnreachable);
    EXPECT_TRUE(outcome.saved);
    EXPECT_FALSE(outcome.old_folder_removed);
    EXPECT_EQ(observer_.Events(),
              (std::vector<std::string>{"started: Changing password ...", "finished"}));
    EXPECT_EQ(Shown(outcome),
              (std::vector<std::string>{"Connection failure to the following units.\n\nEX-2 (id=2 "
                                        ",192.168.1.12): broke off its reply"}));
    EXPECT_EQ(sim_->Unit(0).station_password, "4321");
    EXPECT_EQ(sim_->Unit(0).system_name, "Plant");
    // No request to unit 0 may carry system_name=, since only the station part was to be sent.
    for (const auto& request : sim_->Unit(0).requests)
        EXPECT_EQ(request.body.find("system_name="), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "Plant.sys"));
}

// With no dialog change, the before values match the system, so nothing is sent, nothing is saved
// and no request reaches a unit.
TEST_F(MaintenanceCommand, NothingChangedSendsNothing) {
    const PasswordValues before = CurrentPasswordValues(system_);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);
    EXPECT_EQ(outcome.sent, PasswordChangeResult::Sent::kNothing);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(sim_->Unit(0).requests.empty());
}

// Both folders hold a "keep", so moving the old folder's extras collides. The save under Hall
// succeeds and Plant.sys is gone, but Plant/keep remains. The run then ends as kCleanupFailed with
// one error note.
TEST_F(MaintenanceCommand, OldFolderThatCannotBeRemovedIsReported) {
    const PasswordValues before = CurrentPasswordValues(system_);
    fs::create_directories(folder_.path() / "Plant" / "keep");
    // The new folder has a "keep" of its own: the old one cannot move there.
    fs::create_directories(folder_.path() / "Hall" / "keep");
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);
    EXPECT_TRUE(outcome.saved);
    EXPECT_FALSE(outcome.old_folder_removed);
    EXPECT_EQ(outcome.status, RunStatus::kCleanupFailed);
    ASSERT_EQ(outcome.notes.size(), 1u);
    EXPECT_EQ(outcome.notes[0].caption, MessageId::kErrorCaption);
    EXPECT_EQ(outcome.notes[0].severity, Severity::kError);
    EXPECT_TRUE(fs::exists(folder_.path() / "Hall" / "Hall.sys"));
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "keep"));
    EXPECT_FALSE(fs::exists(folder_.path() / "Plant" / "Plant.sys"));
}

// Every file write fails with "disk full". The new credentials have already gone to the units by
// then, so the run ends as kSaveFailed. The shown message carries that reason, and the old
// Plant.sys is left on disk.
TEST_F(MaintenanceCommand, FailedSaveKeepsTheOldFolderAndSaysWhy) {
    class FullDisk : public files::FileOps {
      public:
        bool WriteFile(const fs::path&, std::string_view, messages::Text& error) override {
            error = {messages::MessageId::kPlain, {"disk full"}};
            return false;
        }
    } full_disk;
    document_.save_options.file_ops = &full_disk;
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.old_folder_removed);
    EXPECT_EQ(outcome.status, RunStatus::kSaveFailed);
    ASSERT_EQ(Shown(outcome).size(), 1u);
    EXPECT_NE(Shown(outcome)[0].find("disk full"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "Plant.sys"));
    EXPECT_EQ(sim_->Unit(0).system_name, "Hall");  // the units were told all the same
}

// A new system that was never saved still carries its old name; the folder
// of that name holds another system, which the rename must leave alone.
TEST_F(MaintenanceCommand, RenameOfANeverSavedSystemKeepsTheFolderOfItsOldName) {
    // A document that has never been saved has an empty path. ChangePasswords then has no old
    // folder of its own, so it saves under Hall and leaves Plant, the other system's folder,
    // untouched.
    files::R6200Doc unsaved(system_, folder_.path());
    ASSERT_TRUE(unsaved.GetPathName().empty());
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(unsaved, before, environment_, control_);
    EXPECT_TRUE(outcome.saved);
    EXPECT_FALSE(outcome.old_folder_removed);
    EXPECT_TRUE(fs::exists(folder_.path() / "Hall" / "Hall.sys"));
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "Plant.sys"));
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "001.cfg"));
}

// Renaming onto the name of another stored system would replace its files.
TEST_F(MaintenanceCommand, RenameOntoAnotherSystemSendsNothingAndKeepsBoth) {
    // "other" has no units, so the Hall folder gets a system file but no 001.cfg. Later checks use
    // that difference to show that Plant's files were never written over it.
    VR6200System other;
    other.SetSystemName("Hall");
    ASSERT_TRUE(files::SaveSystem(other, files::SystemFilePath("Hall", folder_.path())).ok);
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);
    EXPECT_EQ(outcome.sent, PasswordChangeResult::Sent::kNothing);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.old_folder_removed);
    // A refusal happens before anything is sent. The observer gets no events, and the system's
    // name and password go back to their earlier values.
    EXPECT_EQ(outcome.status, RunStatus::kRefused);
    EXPECT_TRUE(observer_.Events().empty());
    EXPECT_EQ(Shown(outcome), (std::vector<std::string>{"The system Hall already exists."}));
    EXPECT_TRUE(sim_->Unit(0).requests.empty());
    EXPECT_EQ(system_.GetSystemName(), "Plant");
    EXPECT_EQ(system_.GetPassword(), EncodePassword("Plant", "Secret-77"));
    EXPECT_TRUE(fs::exists(folder_.path() / "Plant" / "001.cfg"));
    EXPECT_FALSE(fs::exists(folder_.path() / "Hall" / "001.cfg"));
}

// The model takes "." and ".." as names; as folder names they would put the
// system into or beside the working folder, and the old folder would be
// deleted. The working folder here is one level down, so that a faulty save
// stays inside the test's folder.
TEST_F(MaintenanceCommand, NameThatIsNoFolderIsNeitherSavedNorRemovesTheOldFolder) {
    // The layout is <name>/<name>.sys. For ".." it gives folder_/"...sys", one level above site.
    // For "." it gives site/"..sys". The checks below look for exactly those two paths.
    const fs::path site = folder_.path() / "site";
    files::R6200Doc document(system_, site);
    ASSERT_TRUE(document.OnSaveDocument(files::SystemFilePath("Plant", site)));
    for (const std::string name : {"..", "."}) {
        SCOPED_TRACE(name);
        const PasswordValues before = CurrentPasswordValues(system_);
        ASSERT_TRUE(system_.SetSystemName(name));
        ASSERT_TRUE(system_.SetPassword(EncodePassword(name, "NewSecret")));
        const PasswordChangeResult outcome =
            ChangePasswords(document, before, environment_, control_);
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.old_folder_removed);
        EXPECT_TRUE(fs::exists(site / "Plant" / "Plant.sys"));
        EXPECT_TRUE(fs::exists(site / "Plant" / "001.cfg"));
        EXPECT_FALSE(fs::exists(folder_.path() / "...sys"));
        EXPECT_FALSE(fs::exists(site / "..sys"));
        // The name and password are put back to Plant's so that the next case starts from the same
        // state.
        ASSERT_TRUE(system_.SetSystemName("Plant"));
        ASSERT_TRUE(system_.SetPassword(EncodePassword("Plant", "Secret-77")));
    }
}

// The first run succeeds and shows nothing, and the second unit's clock date is set. After the
// second unit drops, the run reports only that unit's failure. Both runs produce the same two
// observer events.
TEST_F(MaintenanceCommand, ClockSettingShowsOnlyFailures) {
    RunResult result = SetClocks(system_, environment_, control_);
    EXPECT_EQ(result.status, RunStatus::kCompleted);
    EXPECT_TRUE(Shown(result).empty());
    EXPECT_EQ(observer_.Events(),
              (std::vector<std::string>{"started: Setting clock ...", "finished"}));
    EXPECT_FALSE(sim_->Unit(1).clock_date.empty());

    // Clearing the recorder lets the second run's events be compared on their own.
    observer_.Clear();
    MakeSecondUnitDrop();
    result = SetClocks(system_, environment_, control_);
    EXPECT_EQ(result.status, RunStatus::kUnitsFailed);
    EXPECT_EQ(observer_.Events(),
              (std::vector<std::string>{"started: Setting clock ...", "finished"}));
    EXPECT_EQ(Shown(result),
              (std::vector<std::string>{"Connection failure to the following units.\n\nEX-2 (id=2 "
                                        ",192.168.1.12): broke off its reply"}));
}

// The extra files in the old folder, both loose and in the unapplied subfolder, must reach the new
// folder unchanged before the old folder is removed.
TEST_F(MaintenanceCommand, RenameCarriesTheFolderExtrasOverToTheNewFolder) {
    const fs::path old_folder = folder_.path() / "Plant";
    test::WriteText(old_folder / "scan.csv", "scan");
    fs::create_directories(old_folder / "unapplied");
    test::WriteText(old_folder / "unapplied" / "009.cfg", "set aside");
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);

    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.old_folder_removed);
    EXPECT_FALSE(fs::exists(old_folder));
    EXPECT_EQ(test::ReadText(folder_.path() / "Hall" / "scan.csv"), "scan");
    EXPECT_EQ(test::ReadText(folder_.path() / "Hall" / "unapplied" / "009.cfg"), "set aside");
}

// The damaged 003.cfg is written after the save, and the document is then reopened so that it
// lists the file as unapplied. The rename is then refused as kUnappliedFiles. Name and stored
// password go back, the message names the file, and no unit receives a change or a reset. The
// damaged file stays as written, and no Hall folder appears.
TEST_F(MaintenanceCommand, UnitFileNotAppliedSendsNothingAndKeepsThePasswords) {
    const fs::path damaged = folder_.path() / "Plant" / "003.cfg";
    test::WriteText(damaged, "not a unit file");
    ASSERT_TRUE(document_.OnOpenDocument(files::SystemFilePath("Plant", folder_.path())));
    ASSERT_FALSE(document_.unapplied().empty());
    const PasswordValues before = CurrentPasswordValues(system_);
    ASSERT_TRUE(CheckSystemPasswordTab(system_, "Hall", "NewSecret", "NewSecret").close_with_ok);
    const PasswordChangeResult outcome = ChangePasswords(document_, before, environment_, control_);

    EXPECT_EQ(outcome.sent, PasswordChangeResult::Sent::kNothing);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(system_.GetSystemName(), "Plant");
    EXPECT_EQ(system_.GetPassword(), before.stored_password);
    EXPECT_EQ(outcome.status, RunStatus::kUnappliedFiles);
    ASSERT_EQ(Shown(outcome).size(), 1u);
    EXPECT_NE(Shown(outcome)[0].find("003.cfg"), std::string::npos);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sim_->Unit(i).password, "Secret-77");
        EXPECT_EQ(sim_->Unit(i).resets, 0);
    }
    EXPECT_EQ(test::ReadText(damaged), "not a unit file");
    EXPECT_FALSE(fs::exists(folder_.path() / "Hall"));
}

}  // namespace
}  // namespace vr6200::commands
