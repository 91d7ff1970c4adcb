// The on-site walk on the command line: check, upload with its snapshot and
// verify, backups, diff, restore; against the simulator on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "files/document.h"
#include "files/system_file.h"
#include "http/exchange_transfer.h"
#include "http/unit_client.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// StartWebUnits gives the simulator this same name and password, so the units accept the
// credentials the commands send.
constexpr char kSystem[] = "Plant";
constexpr char kPassword[] = "secret";

// Answers a save with kSystem and kPassword when CheckSaveDialog accepts them, and cancels the
// save with nullopt otherwise.
class FixedSaveDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System& system) override {
        if (!files::CheckSaveDialog(system, kSystem, kPassword, kPassword).close_with_ok) {
            return std::nullopt;
        }
        return Answer{kSystem, kPassword};
    }
};

std::string SiteAddress(int slot) {
    return "192.168.1." + std::to_string(10 + slot);
}

class SiteCommandsTest : public CliTest {
  protected:
    // A stored system of `count` exchanges at 192.168.1.11 onwards.
    void MakeSystem(int count) {
        System& system = *GetSystem();
        files::R6200Doc document(system, workdir_);
        document.OnNewDocument();
        for (int slot = 1; slot <= count; ++slot) {
            system.InsertUnit(slot, system.GetExchangeModelName());
            Exchange* unit = system.GetExchange(slot);
            // Each setter returns 1 when it takes the value; an ASSERT here returns only from
            // MakeSystem, and the test goes on.
            ASSERT_EQ(unit->SetWanIpAddress(SiteAddress(slot)), 1);
            ASSERT_EQ(unit->SetIpAddress(SiteAddress(slot)), 1);
            ASSERT_EQ(unit->SetExName("EX-" + std::to_string(slot)), 1);
        }
        FixedSaveDialog dialog;
        // DoSave uses the dialog above, and last_save().error explains a failed save.
        ASSERT_TRUE(document.DoSave({}, true, dialog)) << document.last_save().error;
    }

    // Changes the stored system as an edit and a save would.
    void EditSystem(const std::function<void(System&)>& edit) {
        // Loads the file MakeSystem saved, applies the edit and saves it in place, so the next
        // command sees the change.
        VR6200System system;
        const auto path = files::SystemFilePath(kSystem, workdir_);
        ASSERT_TRUE(files::LoadSystem(system, path).system_file_read);
        edit(system);
        ASSERT_TRUE(files::SaveSystem(system, path).ok);
    }

    void StartWebUnits(int count, const std::vector<std::string>& faults = {}) {
        std::vector<std::string> args = {
            "--units", std::to_string(count), "--first-address", SiteAddress(1), "--system-name",
            kSystem,   "--password",          kPassword};
        // Each fault becomes its own --fault option, as in 2:store-altered.
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        ASSERT_TRUE(StartUnits(args));
    }

    ProcessResult Run(const std::vector<std::string>& args) {
        // Every command gets the password, fixed connect and stall timeouts and no pause, and the
        // connect-to rule goes in only when the fixture has one.
        std::vector<std::string> full = ScanOptions();
        for (const char* option : {"--no-prompt", "--password", kPassword, "--connect-timeout-ms",
                                   "2000", "--stall-timeout-ms", "5000", "--pause-ms", "0"}) {
            full.push_back(option);
        }
        if (!connect_to_.empty()) {
            full.push_back("--connect-to");
            full.push_back(connect_to_);
        }
        full.insert(full.end(), args.begin(), args.end());
        return Cli(full);
    }

    std::string HeldConfiguration(int slot) const {
        // A client of its own, with the fixture's connect-to rule and a sleep that returns at
        // once, reads back what the unit at the slot's address holds.
        http::HttpOptions options;
        options.connect_to.push_back(*http::ParseConnectToRule(connect_to_));
        options.loopback_only = true;
        options.sleep = [](std::chrono::milliseconds) {};
        http::UnitClient client(options, http::ModelPasswordCodec());
        std::string reply;
        EXPECT_EQ(client.Download({SiteAddress(slot), 80}, kSystem,
                                  EncodePassword(kSystem, kPassword), reply),
                  1);
        // The reply is cut at its first NUL byte; without one, find gives npos and the whole reply
        // is kept.
        return reply.substr(0, reply.find('\0'));
    }
};

TEST_F(SiteCommandsTest, CheckUploadDiffRestore) {
    // Step by step: a clean check, a first upload that keeps no snapshot because the units hold
    // nothing, an edit and a second upload that keeps one, the snapshot listed with saved 3, a
    // diff showing only unit 2's name, and a restore of unit 2 alone that brings back the first
    // upload's configuration.
    UseProgram();  // end to end: the built program as a child process
    MakeSystem(3);
    StartWebUnits(3);
    ProcessResult result = Run({"check", kSystem});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "0 error(s), 0 warning(s), 0 note(s)\n");

    // Fresh units hold nothing: nothing to keep.
    result = Run({"upload", kSystem});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(result.err, Not(HasSubstr("Snapshot")));
    const std::string first = HeldConfiguration(2);
    ASSERT_THAT(first, HasSubstr("ex_name=EX-2\r\n"));

    EditSystem([](System& system) { ASSERT_TRUE(system.GetExchange(2)->SetExName("GATE")); });
    result = Run({"upload", kSystem});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Snapshot "));
    EXPECT_THAT(HeldConfiguration(2), HasSubstr("ex_name=GATE\r\n"));

    result = Run({"--json", "backups", kSystem});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const nlohmann::json backups = nlohmann::json::parse(result.out);
    ASSERT_EQ(backups.size(), 1u);
    const std::string snapshot = backups[0]["name"];
    EXPECT_EQ(backups[0]["saved"], 3);

    result = Run({"diff", std::string(kSystem) + "@" + snapshot, std::string("units:") + kSystem});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "unit 2 (GATE) name: EX-2 \u2192 GATE\n");

    result = Run({"restore", kSystem, snapshot, "--units", "2"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(HeldConfiguration(2), first);

    // An unknown snapshot, a unit list with a non-number and an unknown system are each refused
    // with 2.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"restore", kSystem, "20000101-000000"},
          std::vector<std::string>{"restore", kSystem, snapshot, "--units", "2,x"},
          std::vector<std::string>{"diff", kSystem, "Nowhere"}}) {
        result = Run(refused);
        EXPECT_EQ(result.exit_code, 2) << refused.back() << result.err;
    }
}

// Comparing with what the units hold only looks: a unit that takes only the
// default credentials still takes only those afterwards.
TEST_F(SiteCommandsTest, DiffWithTheUnitsLeavesTheirCredentialsAsFound) {
    MakeSystem(1);
    // These units start without the system's name and password, so they accept only the default
    // credentials.
    ASSERT_TRUE(StartUnits({"--units", "1", "--first-address", SiteAddress(1)}));
    const ProcessResult result = Run({"diff", kSystem, std::string("units:") + kSystem});
    // Any result but 2 passes; what is checked is the units' credentials afterwards.
    EXPECT_NE(result.exit_code, 2) << result.err;
    http::HttpOptions options;
    options.connect_to.push_back(*http::ParseConnectToRule(connect_to_));
    options.loopback_only = true;
    options.sleep = [](std::chrono::milliseconds) {};
    http::UnitClient client(options, http::ModelPasswordCodec());
    std::string name = kSystem;
    std::string stored = EncodePassword(kSystem, kPassword);
    // CheckConnection takes the name in and out; finding the default user there means the system's
    // credentials were still refused after the diff.
    ASSERT_EQ(client.CheckConnection({SiteAddress(1), 80}, name, stored), 1);
    EXPECT_EQ(name, options.default_user);  // the system's were refused
}

TEST_F(SiteCommandsTest, CheckExitsByWhatItFinds) {
    MakeSystem(2);
    // A gateway outside the unit's subnet is a warning, which exits with 0, or with 1 under
    // --strict.
    EditSystem([](System& system) {
        ASSERT_TRUE(system.GetExchange(2)->SetGateway(std::string("10.0.0.1")));
    });
    ProcessResult result = Run({"check", kSystem});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    result = Run({"check", kSystem, "--strict"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.out, HasSubstr("warning: unit 2 (EX-2) gateway: 10.0.0.1 lies outside"));
    // Giving unit 2 unit 1's address makes an error, which exits with 1 without --strict.
    EditSystem(
        [](System& system) { ASSERT_TRUE(system.GetExchange(2)->SetIpAddress(SiteAddress(1))); });
    result = Run({"--json", "check", kSystem});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(nlohmann::json::parse(result.out)["findings"][0]["severity"], "error");
    EXPECT_EQ(Run({"check", "Nowhere"}).exit_code, 2);
}

TEST_F(SiteCommandsTest, UploadNamesAUnitThatKeptSomethingElse) {
    MakeSystem(2);
    // With the store-altered fault, unit 2 keeps a line other than the one sent; verify names the
    // unit and the line found, while --no-verify and --no-snapshot skip the read-back and the
    // upload succeeds.
    StartWebUnits(2, {"2:store-altered"});
    ProcessResult result = Run({"upload", kSystem});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("Connection failure to the following units.\n\nEX-2 (id=2 "
                                      ",192.168.1.12): holds something else than was sent: line "));
    EXPECT_THAT(result.err, HasSubstr("found \"ip_address=10.0.0.99\""));
    EXPECT_EQ(Run({"upload", "--no-verify", "--no-snapshot", kSystem}).exit_code, 0);
}

TEST_F(SiteCommandsTest, ScanAgainstASystemNamesMissingAndUnexpectedUnits) {
    MakeSystem(3);  // 192.168.1.11 to .13
    ASSERT_TRUE(StartUnits({"--units", "3", "--first-address", SiteAddress(2)}));  // .12 to .14
    // Unit 1 is missing and .14 is unexpected, so the scan exits with 1; units 2 and 3 match and
    // are not listed.
    const ProcessResult result = Run({"scan", "--against", kSystem});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Against system Plant: \nunit 1 (EX-1) missing: expected "
                                      "192.168.1.11:80 VR-6200EX\n"));
    EXPECT_THAT(result.out, HasSubstr("\nunexpected: 192.168.1.14:80 "));
    EXPECT_THAT(result.out, Not(HasSubstr("unit 2 (EX-2)")));
    EXPECT_EQ(Run({"scan", "--against", "Nowhere"}).exit_code, 2);
}

// The PDF report holds every unit's name and address (read back with
// pdftotext from poppler-utils).
TEST_F(SiteCommandsTest, ReportAsPdfNamesTheUnitsAndTheirAddresses) {
    MakeSystem(3);
    EditSystem([](System& system) { ASSERT_TRUE(system.GetExchange(3)->SetExName("GATE")); });
    const std::string pdf = (workdir_ / "Plant.pdf").string();
    ProcessResult result = Run({"report", kSystem, "--pdf", pdf});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string text_path = (workdir_ / "Plant.txt").string();
    // pdftotext turns the PDF into text so names and addresses can be searched; the renamed unit 3
    // must show as GATE.
    ASSERT_EQ(RunProcess({"/usr/bin/pdftotext", "-layout", pdf, text_path}, {}).exit_code, 0)
        << "pdftotext (poppler-utils) is needed";
    const std::string text = ReadFile(text_path);
    EXPECT_THAT(text, HasSubstr("Plant"));
    for (const char* expected :
         {"EX-1", "EX-2", "GATE", "192.168.1.11", "192.168.1.12", "192.168.1.13"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    // A file that cannot be written is an error, and nothing else changes.
    result = Run({"report", kSystem, "--pdf", (workdir_ / "no" / "such" / "x.pdf").string()});
    // Unlike the scan's CSV export, where an unwritable path is bad input (2), the report exits
    // with 1.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("cannot write"));
}

}  // namespace
}  // namespace vr6200::cli::test
