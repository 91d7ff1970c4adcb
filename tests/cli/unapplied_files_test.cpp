// A system whose folder holds a unit file that cannot be applied: the
// command line lists it, refuses to save or upload without --force, and with
// it moves the file aside instead of dropping it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "cli_fixture.h"
#include "files/document.h"
#include "files/system_file.h"
#include "model/system.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;

// The snapshot keys below spell "Plant" out in full, so they must match this name.
constexpr char kSystem[] = "Plant";
constexpr char kPassword[] = "secret";

// Answers the save dialog by running the same check the real dialog uses, on this name and with
// the password typed twice. It returns nullopt when that check does not close with OK.
class NamingDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System& system) override {
        if (!files::CheckSaveDialog(system, kSystem, kPassword, kPassword).close_with_ok) {
            return std::nullopt;
        }
        return Answer{kSystem, kPassword};
    }
};

class UnappliedFilesTest : public CliTest {
  protected:
    // Units 1 and 2 at 192.168.1.11 and .12 (reached through the simulator),
    // and a file 003.cfg of a unit type no model has.
    void MakeDamagedSystem() {
        // Slot 1 gets the address ending 11 and slot 2 the one ending 12, from 10 + slot. These
        // match --units 2 and --first-address given to StartUnits below. Each setter is expected
        // to return 1.
        System& system = *GetSystem();
        files::R6200Doc document(system, workdir_);
        document.OnNewDocument();
        for (int slot = 1; slot <= 2; ++slot) {
            system.InsertUnit(slot, system.GetExchangeModelName());
            const std::string address = "192.168.1." + std::to_string(10 + slot);
            ASSERT_EQ(system.GetExchange(slot)->SetWanIpAddress(address), 1);
            ASSERT_EQ(system.GetExchange(slot)->SetIpAddress(address), 1);
        }
        NamingDialog dialog;
        // On failure, the save's own error text is printed.
        ASSERT_TRUE(document.DoSave({}, true, dialog)) << document.last_save().error;
        // This file is written after the save, so it is on disk but was never in the model, and
        // its unit type matches no model. Binary mode keeps the \r\n line ends exactly as written.
        std::ofstream(workdir_ / kSystem / "003.cfg", std::ios::binary)
            << "[system]\r\nex_id=3\r\nex_type=VR-9999\r\n";
    }

    vr6200::test::FileTree Snapshot() { return vr6200::test::ReadTree(workdir_); }

    // The full command line is the scan options, then the fixed options (no prompts, the shared
    // password, short timeouts, no pause), then --connect-to for the simulator. The test's own
    // arguments come last, so --force given by a test lands before the command.
    ProcessResult Run(std::vector<std::string> args) {
        std::vector<std::string> full = ScanOptions();
        for (const char* option : {"--no-prompt", "--password", kPassword, "--connect-timeout-ms",
                                   "2000", "--stall-timeout-ms", "5000", "--pause-ms", "0"}) {
            full.push_back(option);
        }
        full.push_back("--connect-to");
        full.push_back(connect_to_);
        full.insert(full.end(), args.begin(), args.end());
        return Cli(full);
    }
};

TEST_F(UnappliedFilesTest, ListedRefusedUnlessForcedThenMovedAside) {
    MakeDamagedSystem();
    ASSERT_TRUE(StartUnits({"--units", "2", "--first-address", "192.168.1.11", "--system-name",
                            kSystem, "--password", kPassword}));
    // The line that show and the refused commands are expected to print for the damaged file.
    const std::string not_applied = "003.cfg: not applied: unknown unit type \"VR-9999\"";

    const ProcessResult shown = Run({"show", kSystem});
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_THAT(shown.err, HasSubstr(not_applied + "\n"));

    // This is taken before the refused commands run, so TreeIs can prove that neither upload nor
    // download wrote anything.
    const auto before = Snapshot();
    for (const char* command : {"upload", "download"}) {
        const ProcessResult refused = Run({command, kSystem});
        EXPECT_EQ(refused.exit_code, 2) << command << ": " << refused.err;
        EXPECT_THAT(refused.err,
                    HasSubstr(messages::EnglishText(messages::MessageId::kUnappliedRefusal)))
            << command;
        EXPECT_THAT(refused.err, HasSubstr("--force")) << command;
        // The absence of "completed" shows that the transfer never started.
        EXPECT_THAT(refused.err, ::testing::Not(HasSubstr("completed"))) << command;
        EXPECT_TRUE(vr6200::test::TreeIs(workdir_, before))
            << command << ": nothing on disk changed";
    }

    const ProcessResult forced = Run({"--force", "upload", kSystem});
    ASSERT_EQ(forced.exit_code, 0) << forced.err;
    const auto after = Snapshot();
    EXPECT_EQ(after.count("Plant/003.cfg"), 0u);
    // The file lands in unapplied/ byte for byte, while both unit files that were applied stay in
    // place.
    EXPECT_EQ(after.at("Plant/unapplied/003.cfg"), before.at("Plant/003.cfg"));
    EXPECT_EQ(after.count("Plant/001.cfg") + after.count("Plant/002.cfg"), 2u);

    // With the file moved aside, a plain upload no longer lists it or needs --force.
    const ProcessResult clean = Run({"upload", kSystem});
    EXPECT_EQ(clean.exit_code, 0) << clean.err;
    EXPECT_THAT(clean.err, ::testing::Not(HasSubstr("not applied")));
}

}  // namespace
}  // namespace vr6200::cli::test
