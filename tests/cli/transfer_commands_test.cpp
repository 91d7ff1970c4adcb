#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "files/document.h"
#include "files/system_file.h"
#include "model/password.h"
#include "model/system.h"
#include "sim/web/web_sim.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kSystem[] = "Plant";
constexpr char kPassword[] = "secret";

class FixedSaveDialog : public files::SaveDialog {
  public:
    std::optional<Answer> Run(System& system) override {
        const auto check = files::CheckSaveDialog(system, kSystem, kPassword, kPassword);
        if (!check.close_with_ok) {
            return std::nullopt;
        }
        return Answer{kSystem, kPassword};
    }
};

std::string WithoutUpdateLine(std::string text) {
    const std::size_t start = text.find("update=");
    if (start != std::string::npos) {
        text.erase(start, text.find('\n', start) + 1 - start);
    }
    return text;
}

// A stored system whose exchanges sit at 192.168.1.11 onwards, and simulated
// units at the same site addresses, reached through the simulator's
// connect-to rule.
class TransferCommandsTest : public CliTest {
  protected:
    void MakeSystem(const std::vector<std::string>& addresses) {
        System& system = *GetSystem();
        files::R6200Doc document(system, workdir_);
        document.OnNewDocument();
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            system.InsertUnit(slot, system.GetExchangeModelName());
            Exchange* unit = system.GetExchange(slot);
            // As the equipment page edits it: the WAN address follows while
            // it equals the LAN address.
            ASSERT_EQ(unit->SetWanIpAddress(addresses[i]), 1);
            ASSERT_EQ(unit->SetIpAddress(addresses[i]), 1);
            ASSERT_EQ(unit->SetExName("EX-" + std::to_string(slot)), 1);
        }
        FixedSaveDialog dialog;
        ASSERT_TRUE(document.DoSave({}, true, dialog)) << document.last_save().error;
    }

    void StartWebUnits(int count) {
        sim::WebSimOptions options;
        options.decode_password = [](const std::string& name, const std::string& stored) {
            return DecodePassword(name, stored);
        };
        std::string error;
        web_ = sim::WebSim::Start(
            options, sim::MakeWebUnits(count, "192.168.1.11", 80, kSystem, kPassword), error);
        ASSERT_NE(web_, nullptr) << error;
    }

    ProcessResult Run(const std::vector<std::string>& args, bool with_rule = true) {
        std::vector<std::string> full = {"--loopback-only",      "--no-prompt",
                                         "--password",           kPassword,
                                         "--connect-timeout-ms", "2000",
                                         "--stall-timeout-ms",   "5000",
                                         "--pause-ms",           "0"};
        if (with_rule) {
            full.push_back("--connect-to");
            full.push_back(web_->ConnectToRule());
        }
        full.insert(full.end(), args.begin(), args.end());
        return Cli(full);
    }

    std::size_t RequestsSeen() const {
        std::size_t requests = 0;
        for (std::size_t i = 0; i < web_->unit_count(); ++i) {
            requests += web_->Unit(i).requests.size();
        }
        return requests;
    }

    std::unique_ptr<sim::WebSim> web_;
};

TEST_F(TransferCommandsTest, UploadSendsEveryUnitItsSavedFile) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);
    const ProcessResult result = Run({"upload", kSystem});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "Uploading settings file completed.\n");
    // The file as saved, but for the time it was written.
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string on_disk =
            WithoutUpdateLine(ReadFile(workdir_ / kSystem / files::ExchangeFileName(slot)));
        const std::string uploaded =
            WithoutUpdateLine(web_->Unit(static_cast<std::size_t>(slot - 1)).configuration);
        EXPECT_TRUE(uploaded.compare(0, on_disk.size(), on_disk) == 0) << "unit " << slot;
        EXPECT_THAT(uploaded, HasSubstr("ex_name=EX-" + std::to_string(slot) + "\r\n"));
    }
}

TEST_F(TransferCommandsTest, ShowListsUnitsAndNumberedStations) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);
    {
        // Number two stations of the first exchange and save again.
        System& system = *GetSystem();
        files::R6200Doc document(system, workdir_);
        ASSERT_TRUE(document.OnOpenDocument(files::SystemFilePath(kSystem, workdir_)));
        Exchange* unit = system.GetExchange(1);
        for (const auto& [line, number] : {std::pair{3, "23"}, std::pair{1, "21"}}) {
            Station* station = unit->ChangeStationModel(line, "VR-6200MS");
            ASSERT_NE(station, nullptr);
            ASSERT_EQ(station->SetStaNo(number), 1);
            ASSERT_EQ(station->SetStaName("ROOM" + std::string(number)), 1);
        }
        FixedSaveDialog unused;
        ASSERT_TRUE(document.DoSave(document.GetPathName(), true, unused));
    }
    const ProcessResult text = Run({"show", kSystem});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("Slot  Type  Model      Name  IP Address    Web Port  NAPT"));
    EXPECT_THAT(text.out, HasSubstr("2     EX    VR-6200EX  EX-2  192.168.1.12  80        OFF"));
    EXPECT_THAT(text.out, HasSubstr("Number  Slot  Line  Model      Name\n"
                                    "21      1     1     VR-6200MS  ROOM21\n"
                                    "23      1     3     VR-6200MS  ROOM23\n"));

    const ProcessResult json = Run({"--json", "show", kSystem});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["stations"][1], nlohmann::json::parse(R"({"number": "23", "slot": 1, "line": 3,
                                        "model": "VR-6200MS", "name": "ROOM23"})"));
    EXPECT_EQ(parsed["units"][1]["wan_ip_address"], "192.168.1.12");
    // No request went to any unit.
    EXPECT_EQ(RequestsSeen(), 0u);
}

TEST_F(TransferCommandsTest, DownloadTakesWhatTheUnitsHoldAndKeepsUnreachedUnits) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);
    ASSERT_EQ(Run({"upload", kSystem}).exit_code, 0);
    {
        // Local edits that the download replaces.
        System& system = *GetSystem();
        files::R6200Doc document(system, workdir_);
        ASSERT_TRUE(document.OnOpenDocument(files::SystemFilePath(kSystem, workdir_)));
        ASSERT_EQ(system.GetExchange(1)->SetExName("LOCAL1"), 1);
        ASSERT_EQ(system.GetExchange(2)->SetExName("LOCAL2"), 1);
        FixedSaveDialog unused;
        ASSERT_TRUE(document.DoSave(document.GetPathName(), true, unused));
    }
    auto names = [this] {
        const ProcessResult shown = Run({"--json", "show", kSystem});
        EXPECT_EQ(shown.exit_code, 0) << shown.err;
        std::vector<std::string> result;
        const nlohmann::json parsed = nlohmann::json::parse(shown.out);
        for (const auto& unit : parsed["units"]) {
            result.push_back(unit["name"].get<std::string>());
        }
        return result;
    };
    sim::WebUnitFaults refusing;
    refusing.always_unauthorized = true;
    web_->SetFaults(1, refusing);
    const ProcessResult partial = Run({"download", kSystem});
    EXPECT_EQ(partial.exit_code, 1);
    EXPECT_EQ(partial.err,
              "Connection failure to the following units.\n\nLOCAL2 (id=2 ,192.168.1.12)\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"EX-1", "LOCAL2"}));

    web_->SetFaults(1, sim::WebUnitFaults{});
    const ProcessResult full = Run({"download", kSystem});
    EXPECT_EQ(full.exit_code, 0) << full.err;
    EXPECT_EQ(full.err, "Downloading settings file completed.\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"EX-1", "EX-2"}));
}

TEST_F(TransferCommandsTest, DownloadOfSomethingElseThanAConfigurationSavesNothing) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);  // never uploaded to: they serve no configuration
    const std::string before = ReadFile(workdir_ / kSystem / "002.cfg");
    const ProcessResult result = Run({"download", kSystem});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("nothing was saved"));
    EXPECT_EQ(ReadFile(workdir_ / kSystem / "002.cfg"), before);
    EXPECT_EQ(Run({"show", kSystem}).exit_code, 0);
}

TEST_F(TransferCommandsTest, UnitRefusingTheCredentialsIsListedAndTheOthersStillRun) {
    MakeSystem({"192.168.1.11", "192.168.1.12", "192.168.1.13"});
    StartWebUnits(3);
    sim::WebUnitFaults refusing;
    refusing.always_unauthorized = true;
    web_->SetFaults(1, refusing);

    for (const char* command : {"upload", "clock"}) {
        const ProcessResult result = Run({"--json", command, kSystem});
        EXPECT_EQ(result.exit_code, 1) << command << result.err;
        EXPECT_EQ(result.err,
                  "Connection failure to the following units.\n\nEX-2 (id=2 "
                  ",192.168.1.12)\n")
            << command;
        const nlohmann::json json = nlohmann::json::parse(result.out);
        EXPECT_EQ(json["units"], 3);
        EXPECT_EQ(
            json["failed"],
            nlohmann::json::parse(R"([{"slot": 2, "name": "EX-2", "address": "192.168.1.12"}])"));
    }
    EXPECT_FALSE(web_->Unit(0).clock_date.empty());
    EXPECT_TRUE(web_->Unit(1).clock_date.empty());
    EXPECT_FALSE(web_->Unit(2).clock_date.empty());
}

TEST_F(TransferCommandsTest, ClockOnAnsweringUnitsSaysNothing) {
    MakeSystem({"192.168.1.11"});
    StartWebUnits(1);
    const ProcessResult result = Run({"clock", kSystem});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(web_->Unit(0).clock_date.empty());
}

TEST_F(TransferCommandsTest, RefusedBeforeAnythingIsSavedOrSent) {
    MakeSystem({"192.168.1.11", "192.168.1.11"});
    StartWebUnits(1);
    const std::string before = ReadFile(workdir_ / kSystem / "001.cfg");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"upload", kSystem}, "IP address duplicated."},
        {{"download", kSystem}, "IP address duplicated."},
        {{"upload", "Elsewhere"}, "unknown system: Elsewhere"},
        {{"--password", "wrong", "upload", kSystem}, "Invalid password."},
        {{"--password", "wrong", "clock", kSystem}, "Invalid password."},
    };
    for (const Case& test : cases) {
        const ProcessResult result = Run(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message));
    }
    EXPECT_EQ(RequestsSeen(), 0u);
    EXPECT_EQ(ReadFile(workdir_ / kSystem / "001.cfg"), before);
}

TEST_F(TransferCommandsTest, LoopbackGuardRefusesSiteAddressesWithoutARule) {
    MakeSystem({"192.168.1.11"});
    StartWebUnits(1);
    const ProcessResult result = Run({"clock", kSystem}, /*with_rule=*/false);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("EX-1 (id=1 ,192.168.1.11)"));
    EXPECT_EQ(RequestsSeen(), 0u);
}

TEST_F(TransferCommandsTest, StationPasswordGoesToEveryUnitAndIsSaved) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);
    const ProcessResult first = Run({"station-passwd", kSystem, "--old", "0000", "--new", "1234"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(web_->Unit(0).station_password, "1234");
    EXPECT_EQ(web_->Unit(1).station_password, "1234");
    // The name and password stay as they were.
    EXPECT_EQ(web_->Unit(0).system_name, kSystem);
    EXPECT_TRUE(std::filesystem::exists(workdir_ / kSystem / "Plant.sys"));

    // The saved system knows the new one.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> refused = {
        {{"station-passwd", kSystem, "--old", "0000", "--new", "5678"}, "Invalid password."},
        {{"station-passwd", kSystem, "--old", "1234", "--new", "69g0"}, "Enter 4 digits number."},
        {{"station-passwd", kSystem, "--old", "1234", "--new", "12345"}, "Enter 4 digits number."},
    };
    const std::size_t requests = RequestsSeen();
    for (const Case& test : refused) {
        const ProcessResult result = Run(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_EQ(result.err, test.message + "\n");
    }
    EXPECT_EQ(RequestsSeen(), requests);
    EXPECT_EQ(Run({"station-passwd", kSystem, "--old", "1234", "--new", "5678"}).exit_code, 0);
    EXPECT_EQ(web_->Unit(1).station_password, "5678");
}

TEST_F(TransferCommandsTest, RenamingASystemMovesItsFolderAndTheUnitsTakeTheNewCredentials) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);
    const ProcessResult result =
        Run({"passwd", kSystem, "--new-name", "Hall", "--new-password", "newpw"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(workdir_ / kSystem));
    EXPECT_TRUE(std::filesystem::exists(workdir_ / "Hall" / "Hall.sys"));
    EXPECT_TRUE(std::filesystem::exists(workdir_ / "Hall" / "002.cfg"));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(web_->Unit(i).system_name, "Hall");
        EXPECT_EQ(web_->Unit(i).password, "newpw");
    }
    // The renamed system opens with its new password, and its units answer it.
    EXPECT_EQ(Run({"--password", "newpw", "clock", "Hall"}).exit_code, 0);
    EXPECT_EQ(Run({"--password", kPassword, "clock", "Hall"}).exit_code, 2);
}

TEST_F(TransferCommandsTest, PasswordChangeListsUnreachedUnitsAndStillSaves) {
    MakeSystem({"192.168.1.11", "192.168.1.12"});
    StartWebUnits(2);
    sim::WebUnitFaults refusing;
    refusing.always_unauthorized = true;
    web_->SetFaults(0, refusing);
    const ProcessResult result =
        Run({"passwd", kSystem, "--new-name", kSystem, "--new-password", "other"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "Connection failure to the following units.\n\nEX-1 (id=1 ,192.168.1.11)\n");
    EXPECT_EQ(web_->Unit(1).password, "other");
    // The system file carries the new password all the same.
    EXPECT_EQ(Run({"--password", "other", "--json", "show", kSystem}).exit_code, 0);
}

TEST_F(TransferCommandsTest, PasswordChangeRefusesBadNamesAndPasswords) {
    MakeSystem({"192.168.1.11"});
    StartWebUnits(1);
    ASSERT_EQ(Cli({"--password", "x", "new", "Other"}).exit_code, 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"passwd", kSystem, "--new-name", "a/b", "--new-password", "pw"},
         "Enter using up to 15 characters. (except \\/:,;*?\"<>|)"},
        {{"passwd", kSystem, "--new-name", "Hall", "--new-password", "1234567890123456"},
         "Enter using up to 15 characters."},
        {{"passwd", kSystem, "--new-name", "Other", "--new-password", "pw"},
         "system Other already exists"},
        {{"passwd", kSystem, "--new-name", "Hall"}, "--new-password is required"},
    };
    for (const Case& test : cases) {
        const ProcessResult result = Run(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message));
    }
    EXPECT_EQ(RequestsSeen(), 0u);
    EXPECT_TRUE(std::filesystem::exists(workdir_ / kSystem / "Plant.sys"));
    EXPECT_FALSE(std::filesystem::exists(workdir_ / "Hall"));
}

}  // namespace
}  // namespace vr6200::cli::test
