/*
 * Tests the transfer commands (upload, download, clock, passwd and station-passwd) and show
 * against simulated units. A test first builds and saves a system with MakeSystem, using the
 * library's document classes. StartWebUnits then starts the simulated units, and Run runs the
 * program with the fixed password, no prompting, short timeouts and --connect-to rules that lead
 * site addresses to the simulator on loopback. Results are checked three ways: exit code and
 * messages, the files in the system folder, and what the units hold as seen by the test's own
 * client through Client, Accepts and HeldConfiguration. Each start of units sets connect_to_, so
 * tests that use two simulators save it and restore it.
 */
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
#include "terminal.h"

namespace vr6200::cli::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kSystem[] = "Plant";
constexpr char kPassword[] = "secret";

// Answers the save dialog with the fixed name and password, with no user involved. It still runs
// CheckSaveDialog, so a save that the dialog's checks would refuse gets no answer.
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

// Removes the first update= line, up to and including its newline. That line holds the time of
// writing, which differs between a saved file and the copy a unit sends back.
std::string WithoutUpdateLine(std::string text) {
    const std::size_t start = text.find("update=");
    if (start != std::string::npos) {
        text.erase(start, text.find('\n', start) + 1 - start);
    }
    return text;
}

std::string SiteAddress(int slot) {
    return "192.168.1." + std::to_string(10 + slot);
}

// A stored system whose exchanges sit at 192.168.1.11 onwards, and the
// simulator's units at the same site addresses with the system's
// credentials, reached through the simulator's connect-to rule.
class TransferCommandsTest : public CliTest {
  protected:
    // Creates a new system in workdir_ with one exchange per address, in slots numbered from 1 and
    // named EX-<slot>. It then saves the system through the fixed dialog under kSystem and
    // kPassword.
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
        // If the save fails, the document's last save error is shown.
        ASSERT_TRUE(document.DoSave({}, true, dialog)) << document.last_save().error;
    }

    // `count` units; `faults` such as {"2:unauthorized"}.
    void StartWebUnits(int count, const std::vector<std::string>& faults = {},
                       const std::string& first_address = SiteAddress(1)) {
        // The simulated units take kSystem and kPassword, the credentials of the saved system, so
        // transfers succeed unless a fault says otherwise.
        std::vector<std::string> args = {
            "--units", std::to_string(count), "--first-address", first_address, "--system-name",
            kSystem,   "--password",          kPassword};
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        ASSERT_TRUE(StartUnits(args));
    }

    // The program against the units: loopback only, no questions, short
    // waits, and the discovery options of a test as well.
    ProcessResult Run(const std::vector<std::string>& args,
                      std::vector<std::string> rules = {"default"}) {
        std::vector<std::string> full = ScanOptions();
        for (const char* option : {"--no-prompt", "--password", kPassword, "--connect-timeout-ms",
                                   "2000", "--stall-timeout-ms", "5000", "--pause-ms", "0"}) {
            full.push_back(option);
        }
        for (const std::string& rule : rules) {
            full.push_back("--connect-to");
            // The word default stands for connect_to_ as it is at the time of the call. A test can
            // pass its own rules, or none, to change where site addresses lead.
            full.push_back(rule == "default" ? connect_to_ : rule);
        }
        // The test's arguments come last, so all the global options above come before the command.
        full.insert(full.end(), args.begin(), args.end());
        return Cli(full);
    }

    // The test's own look at a unit, as a client of the simulator.
    http::UnitClient Client() const {
        http::HttpOptions options;
        // Reads the same connect-to rule as the program, at the time of the call. After a test
        // points connect_to_ at another simulator, the client reaches that simulator instead.
        options.connect_to.push_back(*http::ParseConnectToRule(connect_to_));
        options.loopback_only = true;
        options.connect_timeout = std::chrono::milliseconds(2000);
        options.stall_timeout = std::chrono::milliseconds(5000);
        // The sleep is a no-op, so the client never pauses between tries.
        options.sleep = [](std::chrono::milliseconds) {};
        return http::UnitClient(options, http::ModelPasswordCodec());
    }

    // Whether the unit at `slot`'s site address takes these credentials.
    bool Accepts(int slot, const std::string& name, const std::string& password) const {
        std::string tried_name = name;
        // The password is encoded for the given name before the check. A result of 1 is not enough
        // on its own: tried_name is passed by reference and must also come back unchanged.
        std::string stored = EncodePassword(name, password);
        return Client().CheckConnection({SiteAddress(slot), 80}, tried_name, stored) == 1 &&
               tried_name == name;
    }

    // The configuration the unit holds (empty before any upload).
    std::string HeldConfiguration(int slot, const std::string& name = kSystem,
                                  const std::string& password = kPassword) const {
        std::string reply;
        EXPECT_EQ(
            Client().Download({SiteAddress(slot), 80}, name, EncodePassword(name, password), reply),
            1);
        // The reply is cut at its first NUL byte, so a unit holding nothing compares equal to an
        // empty string.
        return reply.substr(0, reply.find('\0'));
    }

    // Nothing was sent to units 1 to `count`: no file and the old credentials.
    void ExpectUntouched(int count) {
        for (int slot = 1; slot <= count; ++slot) {
            EXPECT_TRUE(Accepts(slot, kSystem, kPassword)) << slot;
            EXPECT_EQ(HeldConfiguration(slot), "") << slot;
        }
    }
};

TEST_F(TransferCommandsTest, UploadSendsEveryUnitItsSavedFile) {
    UseProgram();  // end to end: the built program as a child process
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2);
    const ProcessResult result = Run({"upload", kSystem});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "Uploading settings file completed.\n");
    // The file as saved, but for the time it was written.
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string on_disk =
            WithoutUpdateLine(ReadFile(workdir_ / kSystem / files::ExchangeFileName(slot)));
        const std::string uploaded = WithoutUpdateLine(HeldConfiguration(slot));
        // The unit's copy only has to begin with the saved file, compared over the saved file's
        // length, so anything after that does not fail the check.
        EXPECT_TRUE(uploaded.compare(0, on_disk.size(), on_disk) == 0) << "unit " << slot;
        EXPECT_THAT(uploaded, HasSubstr("ex_name=EX-" + std::to_string(slot) + "\r\n"));
    }
}

TEST_F(TransferCommandsTest, ShowListsUnitsAndNumberedStations) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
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
    // Index 1 is ROOM23, so the JSON stations follow the same order as the text table.
    EXPECT_EQ(parsed["stations"][1], nlohmann::json::parse(R"({"number": "23", "slot": 1, "line": 3,
                                        "model": "VR-6200MS", "name": "ROOM23"})"));
    // The WAN address followed the LAN address set in MakeSystem.
    EXPECT_EQ(parsed["units"][1]["wan_ip_address"], "192.168.1.12");
    // show only reads the saved files; neither unit received a file or new credentials.
    ExpectUntouched(2);
}

TEST_F(TransferCommandsTest, DownloadTakesWhatTheUnitsHoldAndKeepsUnreachedUnits) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2);
    // Saved before the second simulator starts, because starting it changes connect_to_.
    const std::string all_units = connect_to_;
    ASSERT_EQ(Run({"upload", kSystem}).exit_code, 0);
    // A second simulator holds a unit at the second address that refuses
    // every credential; a rule for that address alone leads to it.
    StartWebUnits(1, {"1:unauthorized"}, SiteAddress(2));
    const std::string refusing_second =
        SiteAddress(2) + ":80:127.0.0.1:" + connect_to_.substr(connect_to_.rfind(':') + 1);
    connect_to_ = all_units;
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
    // Reads the unit names from a fresh show, that is, from what is saved on disk.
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
    const ProcessResult partial =
        Run({"--json", "download", kSystem}, {refusing_second, all_units});
    EXPECT_EQ(partial.exit_code, 1);
    EXPECT_EQ(partial.err,
              "Connection failure to the following units.\n\nLOCAL2 (id=2 ,192.168.1.12): "
              "credentials refused\n");
    EXPECT_EQ(nlohmann::json::parse(partial.out)["failed"][0]["slot"], 2);
    // Unit 1's download replaced the local LOCAL1 with EX-1. Unit 2 failed and kept LOCAL2, which
    // is also the name the failure message gives.
    EXPECT_EQ(names(), (std::vector<std::string>{"EX-1", "LOCAL2"}));

    // With only the default rule both units answer, and both files are replaced.
    const ProcessResult full = Run({"download", kSystem});
    EXPECT_EQ(full.exit_code, 0) << full.err;
    EXPECT_EQ(full.err, "Downloading settings file completed.\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"EX-1", "EX-2"}));
}

TEST_F(TransferCommandsTest, DownloadThatReachesNoUnitSavesNothing) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    // One unit refuses the credentials and the other drops its reply, so no unit file may be
    // rewritten.
    StartWebUnits(2, {"1:unauthorized", "2:drop"});
    const std::string before = ReadFile(workdir_ / kSystem / "002.cfg");
    const ProcessResult result = Run({"download", kSystem});
    EXPECT_EQ(result.exit_code, 1);
    // The units fail at the same time, in either order.
    EXPECT_THAT(result.err, HasSubstr("\nEX-1 (id=1 ,192.168.1.11): credentials refused\n"));
    EXPECT_THAT(result.err, HasSubstr("\nEX-2 (id=2 ,192.168.1.12): broke off its reply\n"));
    EXPECT_EQ(ReadFile(workdir_ / kSystem / "002.cfg"), before);
}

TEST_F(TransferCommandsTest, ReplyThatIsNoConfigurationLeavesItsUnitAsItWas) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2);
    ASSERT_EQ(Run({"upload", kSystem}).exit_code, 0);
    // Puts a file of the wrong form straight onto unit 2, bypassing the program, so the next
    // download gets a reply that is not a configuration.
    ASSERT_EQ(Client().UploadWith({SiteAddress(2), 80}, kSystem, EncodePassword(kSystem, kPassword),
                                  "[garbage]\r\nx=1\r\n"),
              1);
    const std::string before = ReadFile(workdir_ / kSystem / "002.cfg");
    const ProcessResult result = Run({"download", kSystem});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_EQ(result.err,
              "Connection failure to the following units.\n\nEX-2 (id=2 "
              ",192.168.1.12): sent no valid file\n");
    // Compared without the update line, so only that line may differ.
    EXPECT_EQ(WithoutUpdateLine(ReadFile(workdir_ / kSystem / "002.cfg")),
              WithoutUpdateLine(before));
}

// A unit that answers a download 200 with something that is not its file
// fails; the system on disk keeps that unit's file and its share of the
// zones and groups, and the other units' files are taken.
TEST_F(TransferCommandsTest, DownloadOfABadBodyChangesNothingOfItsUnit) {
    // Three faults of the second simulator, each run on a system built afresh.
    const std::vector<std::string> faults = {"download-html", "download-garbage", "download-half"};
    for (const std::string& fault : faults) {
        SCOPED_TRACE(fault);
        // Removes the previous round's folder so that MakeSystem can create the system again.
        std::filesystem::remove_all(workdir_ / kSystem);
        MakeSystem({SiteAddress(1), SiteAddress(2)});
        {
            // Unit 2 has a station in paging zone 1, which the zone data of
            // the whole system lists.
            System& system = *GetSystem();
            files::R6200Doc document(system, workdir_);
            ASSERT_TRUE(document.OnOpenDocument(files::SystemFilePath(kSystem, workdir_)));
            Station* station = system.GetExchange(2)->ChangeStationModel(1, "VR-6200MS");
            ASSERT_NE(station, nullptr);
            ASSERT_EQ(station->SetStaNo("21"), 1);
            ASSERT_NE(system.GetPagingZone(1), nullptr);
            system.GetPagingZone(1)->AddStation(station);
            FixedSaveDialog unused;
            ASSERT_TRUE(document.DoSave(document.GetPathName(), true, unused));
        }
        StartWebUnits(2);
        const std::string all_units = connect_to_;
        ASSERT_EQ(Run({"upload", kSystem}).exit_code, 0);
        // Unit 1 is renamed on the unit; unit 2's web server turns bad.
        ASSERT_EQ(
            Client().UploadWith({SiteAddress(1), 80}, kSystem, EncodePassword(kSystem, kPassword),
                                [&] {
                                    std::string file = HeldConfiguration(1);
                                    const size_t at = file.find("ex_name=EX-1");
                                    file.replace(at, 12, "ex_name=ON-UNIT");
                                    return file;
                                }()),
            1);
        StartWebUnits(1, {"1:" + fault}, SiteAddress(2));
        const std::string bad_second =
            SiteAddress(2) + ":80:127.0.0.1:" + connect_to_.substr(connect_to_.rfind(':') + 1);
        connect_to_ = all_units;
        // The bad unit serves its real file, cut in half.
        if (fault == "download-half") {
            // The real file is read from the first simulator. It is then uploaded to the faulty
            // one by pointing connect_to_ at it just for that call, and connect_to_ is restored
            // right after.
            const std::string held = HeldConfiguration(2);
            connect_to_ = bad_second;
            ASSERT_EQ(Client().UploadWith({SiteAddress(2), 80}, kSystem,
                                          EncodePassword(kSystem, kPassword), held),
                      1);
            connect_to_ = all_units;
        }
        const std::string second_before = ReadFile(workdir_ / kSystem / "002.cfg");
        const ProcessResult result = Run({"--json", "download", kSystem}, {bad_second, all_units});
        EXPECT_EQ(result.exit_code, 1) << result.err;
        EXPECT_EQ(result.err,
                  "Connection failure to the following units.\n\nEX-2 (id=2 "
                  ",192.168.1.12): sent no valid file\n");
        EXPECT_EQ(nlohmann::json::parse(result.out)["failed"],
                  nlohmann::json::parse(R"([{"slot": 2, "name": "EX-2", "address":
                      "192.168.1.12", "reason": "sent no valid file", "status": "bad_file"}])"));
        EXPECT_EQ(WithoutUpdateLine(ReadFile(workdir_ / kSystem / "002.cfg")),
                  WithoutUpdateLine(second_before));
        // Unit 1's good download was still saved, even though unit 2 failed.
        EXPECT_THAT(ReadFile(workdir_ / kSystem / "001.cfg"), HasSubstr("ex_name=ON-UNIT\r\n"));
        const ProcessResult shown = Run({"--json", "show", kSystem});
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        // Unit 2's numbered station is still there, so its share of the system data survived the
        // failed download.
        EXPECT_EQ(nlohmann::json::parse(shown.out)["stations"][0]["number"], "21");
    }
}

// An upload answered "NG" is a failure of that unit, not a success.
TEST_F(TransferCommandsTest, UploadAnsweredNgIsListed) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2, {"2:ng"});
    const ProcessResult result = Run({"--json", "upload", kSystem});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_EQ(result.err,
              "Connection failure to the following units.\n\nEX-2 (id=2 "
              ",192.168.1.12): answered NG\n");
    EXPECT_EQ(nlohmann::json::parse(result.out)["failed"][0]["reason"], "answered NG");
    EXPECT_THAT(HeldConfiguration(1), HasSubstr("ex_name=EX-1\r\n"));
    // Unit 1 took its file; unit 2, which answered NG, holds nothing.
    EXPECT_EQ(HeldConfiguration(2), "");
}

// Each way a unit fails gives its own reason, and the command exit 1.
TEST_F(TransferCommandsTest, EachFailureNamesItsReason) {
    MakeSystem({SiteAddress(1)});
    struct Case {
        std::vector<std::string> faults;
        std::vector<std::string> rules;
        std::string reason;
    };
    // Three ways unit 1 fails: the simulator refuses the credentials; a rule leads to loopback
    // port 1, where the connection is refused; a rule leads to a non-loopback address, which the
    // loopback-only guard blocks.
    const std::vector<Case> cases = {
        {{"1:unauthorized"}, {"default"}, "credentials refused"},
        {{}, {"192.168.1.11:80:127.0.0.1:1"}, "refused the connection"},
        {{}, {"192.168.1.11:80:192.168.1.99:80"}, "blocked: not a loopback address"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        // Each case starts its own simulator, which also sets connect_to_ for the default rule.
        StartWebUnits(1, test.faults);
        const ProcessResult result = Run({"clock", kSystem}, test.rules);
        EXPECT_EQ(result.exit_code, 1) << result.err;
        EXPECT_EQ(result.err,
                  "Connection failure to the following units.\n\nEX-1 (id=1 "
                  ",192.168.1.11): " +
                      test.reason + "\n");
    }
}

TEST_F(TransferCommandsTest, UnitRefusingTheCredentialsIsListedAndTheOthersStillRun) {
    MakeSystem({SiteAddress(1), SiteAddress(2), SiteAddress(3)});
    StartWebUnits(3, {"2:unauthorized"});
    // The upload goes ahead without a snapshot of unit 2 only when told to.
    const ProcessResult refused = Run({"upload", kSystem});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "What these units hold could not be saved before the upload:\n"
              "unit 2 (EX-2, 192.168.1.12): credentials refused\n"
              "Use --force to upload all the same.\n");
    EXPECT_EQ(HeldConfiguration(1), "");
    // upload with --force and clock both run on all units, list unit 2 in the same failure form
    // and exit 1. Only upload also repeats the snapshot notice first.
    for (const char* command : {"upload", "clock"}) {
        const bool upload = std::string(command) == "upload";
        const ProcessResult result = upload ? Run({"--json", "--force", command, kSystem})
                                            : Run({"--json", command, kSystem});
        EXPECT_EQ(result.exit_code, 1) << command << result.err;
        EXPECT_EQ(result.err,
                  std::string(upload ? "What these units hold could not be saved before the "
                                       "upload:\nunit 2 (EX-2, 192.168.1.12): credentials "
                                       "refused\n"
                                     : "") +
                      "Connection failure to the following units.\n\nEX-2 (id=2 "
                      ",192.168.1.12): credentials refused\n")
            << command;
        const nlohmann::json json = nlohmann::json::parse(result.out);
        EXPECT_EQ(json["system"], kSystem);
        // units counts every unit tried, three here, including the one that failed.
        EXPECT_EQ(json["units"], 3);
        EXPECT_EQ(json["failed"],
                  nlohmann::json::parse(R"([{"slot": 2, "name": "EX-2", "address": "192.168.1.12",
                                       "reason": "credentials refused",
                                       "status": "credentials_refused"}])"));
    }
    EXPECT_THAT(HeldConfiguration(1), HasSubstr("ex_name=EX-1\r\n"));
    EXPECT_THAT(HeldConfiguration(3), HasSubstr("ex_name=EX-3\r\n"));
}

TEST_F(TransferCommandsTest, ClockOnAnsweringUnitsSaysNothing) {
    MakeSystem({SiteAddress(1)});
    StartWebUnits(1);
    const ProcessResult result = Run({"--json", "clock", kSystem});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(nlohmann::json::parse(result.out),
              nlohmann::json::parse(R"({"system": "Plant", "units": 1, "failed": []})"));
}

TEST_F(TransferCommandsTest, RefusedBeforeAnythingIsSavedOrSent) {
    MakeSystem({SiteAddress(1), SiteAddress(1)});
    StartWebUnits(1);
    const std::string before = ReadFile(workdir_ / kSystem / "001.cfg");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Every case must exit 2 at the checking stage. This includes a malformed --connect-to rule
    // and a missing system name.
    const std::vector<Case> cases = {
        {{"upload", kSystem}, "IP address duplicated."},
        {{"download", kSystem}, "IP address duplicated."},
        {{"upload", "Elsewhere"}, "unknown system: Elsewhere"},
        {{"clock", "Elsewhere"}, "unknown system: Elsewhere"},
        {{"--password", "wrong", "upload", kSystem}, "Invalid password."},
        {{"--password", "wrong", "download", kSystem}, "Invalid password."},
        {{"--password", "wrong", "clock", kSystem}, "Invalid password."},
        {{"--password", "wrong", "passwd", kSystem, "--new-name", "A", "--new-password", "b"},
         "Invalid password."},
        {{"--password", "wrong", "station-passwd", kSystem, "--old", "0000", "--new", "1234"},
         "Invalid password."},
        {{"--connect-to", "nonsense", "clock", kSystem}, "--connect-to expects"},
        {{"upload"}, "NAME is required"},
    };
    for (const Case& test : cases) {
        const ProcessResult result = Run(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(test.message));
    }
    // No case sent a file or changed credentials, and the unit file kept its bytes.
    ExpectUntouched(1);
    EXPECT_EQ(ReadFile(workdir_ / kSystem / "001.cfg"), before);
}

TEST_F(TransferCommandsTest, LoopbackGuardRefusesSiteAddressesWithoutARule) {
    MakeSystem({SiteAddress(1)});
    StartWebUnits(1);
    // With no rule the site address is not loopback, so the guard blocks it. The unit is listed as
    // failed, with exit 1 rather than 2.
    const ProcessResult result = Run({"clock", kSystem}, /*rules=*/{});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("EX-1 (id=1 ,192.168.1.11)"));
}

TEST_F(TransferCommandsTest, StationPasswordGoesToEveryUnitAndIsSaved) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2);
    ASSERT_EQ(Run({"upload", kSystem}).exit_code, 0);
    // 0000 is the station password that the newly made system starts with, since the first change
    // succeeds with it as --old.
    const ProcessResult first = Run({"station-passwd", kSystem, "--old", "0000", "--new", "1234"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    for (int slot = 1; slot <= 2; ++slot) {
        EXPECT_THAT(HeldConfiguration(slot), HasSubstr("sta_passwd=1234\r\n")) << slot;
        // The name and password stay as they were.
        EXPECT_TRUE(Accepts(slot, kSystem, kPassword));
    }
    EXPECT_TRUE(std::filesystem::exists(workdir_ / kSystem / "Plant.sys"));

    // The saved system knows the new one.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // After the change 0000 no longer matches. New passwords must be exactly four digits, so 69g0
    // and 12345 are refused. Each refusal prints only its message and exits 2.
    const std::vector<Case> refused = {
        {{"station-passwd", kSystem, "--old", "0000", "--new", "5678"}, "Invalid password."},
        {{"station-passwd", kSystem, "--old", "1234", "--new", "69g0"}, "Enter 4 digits number."},
        {{"station-passwd", kSystem, "--old", "1234", "--new", "12345"}, "Enter 4 digits number."},
    };
    for (const Case& test : refused) {
        const ProcessResult result = Run(test.args);
        EXPECT_EQ(result.exit_code, 2) << result.err;
        EXPECT_EQ(result.err, test.message + "\n");
    }
    // The refused attempts sent nothing; a valid change from 1234 then reaches the units.
    EXPECT_THAT(HeldConfiguration(2), HasSubstr("sta_passwd=1234\r\n"));
    EXPECT_EQ(Run({"station-passwd", kSystem, "--old", "1234", "--new", "5678"}).exit_code, 0);
    EXPECT_THAT(HeldConfiguration(2), HasSubstr("sta_passwd=5678\r\n"));
}

TEST_F(TransferCommandsTest, StationPasswordChangeListsTheRefusingUnit) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2, {"1:unauthorized"});
    const ProcessResult result =
        Run({"--json", "station-passwd", kSystem, "--old", "0000", "--new", "1234"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "Connection failure to the following units.\n\nEX-1 (id=1 "
              ",192.168.1.11): credentials refused\n");
    // The failure names slot 1, yet the change was still saved, as the next line shows.
    EXPECT_EQ(nlohmann::json::parse(result.out)["failed"][0]["slot"], 1);
    // Saved all the same: the old password no longer holds.
    EXPECT_EQ(Run({"station-passwd", kSystem, "--old", "0000", "--new", "4321"}).exit_code, 2);
}

TEST_F(TransferCommandsTest, RenamingASystemMovesItsFolderAndTheUnitsTakeTheNewCredentials) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2);
    const ProcessResult result =
        Run({"passwd", kSystem, "--new-name", "Hall", "--new-password", "newpw"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The folder moves, so the old one is gone and the unit files are now in the new one.
    EXPECT_FALSE(std::filesystem::exists(workdir_ / kSystem));
    EXPECT_TRUE(std::filesystem::exists(workdir_ / "Hall" / "Hall.sys"));
    EXPECT_TRUE(std::filesystem::exists(workdir_ / "Hall" / "002.cfg"));
    for (int slot = 1; slot <= 2; ++slot) {
        EXPECT_TRUE(Accepts(slot, "Hall", "newpw")) << slot;
        EXPECT_FALSE(Accepts(slot, kSystem, kPassword)) << slot;
    }
    // The renamed system opens with its new password, and its units answer it.
    EXPECT_EQ(Run({"--password", "newpw", "clock", "Hall"}).exit_code, 0);
    // The old password no longer opens the renamed system, so the command is refused with exit 2.
    EXPECT_EQ(Run({"--password", kPassword, "clock", "Hall"}).exit_code, 2);
}

TEST_F(TransferCommandsTest, PasswordChangeListsUnreachedUnitsAndStillSaves) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    StartWebUnits(2, {"1:unauthorized"});
    const ProcessResult result =
        Run({"passwd", kSystem, "--new-name", kSystem, "--new-password", "other"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "Connection failure to the following units.\n\nEX-1 (id=1 "
              ",192.168.1.11): credentials refused\n");
    // Unit 2 took the new password while unit 1, which refused, was listed as failed.
    EXPECT_TRUE(Accepts(2, kSystem, "other"));
    // The system file carries the new password all the same.
    EXPECT_EQ(Run({"--password", "other", "--json", "show", kSystem}).exit_code, 0);
}

TEST_F(TransferCommandsTest, PasswordChangeRefusesBadNamesAndPasswords) {
    MakeSystem({SiteAddress(1)});
    StartWebUnits(1);
    // A second system, so that renaming to Other clashes with an existing name.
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
        {{"passwd", kSystem, "--new-name", "ANameTooLongForIt", "--new-password", "pw"},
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
    // No unit got a file or new credentials, and the system neither moved nor appeared under Hall.
    ExpectUntouched(1);
    EXPECT_TRUE(std::filesystem::exists(workdir_ / kSystem / "Plant.sys"));
    EXPECT_FALSE(std::filesystem::exists(workdir_ / "Hall"));
}

// On a terminal the run counts its units; the slow first unit keeps the line
// up while the second is done.
TEST_F(TransferCommandsTest, TransferDrawsUnitsDoneOnATerminalOnly) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    // Unit 1 answers 250 ms late, so the line with 1 of 2 done is drawn before the run ends.
    StartWebUnits(2, {"1:delay=250"});
    // Through pipes, a successful run writes nothing to standard error.
    const ProcessResult plain = Run({"clock", kSystem});
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(plain.err, "");

    // The built program runs on the terminal without Run's prompt and timeout options;
    // --loopback-only keeps the guard on.
    std::vector<std::string> args = {
        VR6200_CLI_PATH,   "-C",           workdir_.string(), "--password", kPassword,
        "--loopback-only", "--connect-to", connect_to_,       "clock",      kSystem};
    const TerminalRun run = RunOnTerminal(args, {});
    EXPECT_EQ(run.exit_code, 0) << run.terminal;
    EXPECT_THAT(run.terminal, HasSubstr("Setting clock ... 0 of 2 unit(s) done, 0."));
    EXPECT_THAT(run.terminal, HasSubstr("Setting clock ... 1 of 2 unit(s) done, "));
    EXPECT_THAT(run.terminal, HasSubstr("\033[K"));
    EXPECT_THAT(run.out, Not(HasSubstr("\033")));
}

}  // namespace
}  // namespace vr6200::cli::test

namespace vr6200::cli::test {
namespace {

// While the credential prompt waits for the user, the progress line stays
// away: the prompt is shown whole and nothing is drawn over it.
TEST_F(TransferCommandsTest, ProgressLineWaitsWhileACredentialPromptAsks) {
    MakeSystem({SiteAddress(1)});
    // The unit takes only credentials that the user has to type.
    ASSERT_TRUE(StartUnits({"--units", "1", "--first-address", SiteAddress(1), "--system-name",
                            "Other", "--password", "typed"}));
    const std::vector<std::string> args = {
        VR6200_CLI_PATH,   "-C",           workdir_.string(), "--password", kPassword,
        "--loopback-only", "--connect-to", connect_to_,       "clock",      kSystem};
    const std::string prompt = "Unit 192.168.1.11:80 refused. System name [VR-6200]: ";
    // Each answer waits 800 ms after its prompt, which gives a progress line time to appear over
    // the prompt if it were drawn.
    const TerminalRun run = RunOnTerminal(args, {{prompt, "Other\n"}, {"Password: ", "typed\n"}},
                                          std::chrono::milliseconds(800));
    EXPECT_EQ(run.exit_code, 0) << run.terminal;
    const std::size_t asked = run.terminal.find(prompt);
    ASSERT_NE(asked, std::string::npos) << run.terminal;
    const std::size_t answered = run.terminal.find("Password: ", asked);
    ASSERT_NE(answered, std::string::npos) << run.terminal;
    // Between the question and the last answer nothing else was drawn.
    const std::string during = run.terminal.substr(asked, answered - asked);
    EXPECT_THAT(during, Not(HasSubstr("unit(s) done"))) << run.terminal;
    EXPECT_THAT(during, Not(HasSubstr("\033[K"))) << run.terminal;
    // The unit now holds the system's credentials.
    EXPECT_TRUE(Accepts(1, kSystem, kPassword));
}

// Two units take only what the user types. Each asks in turn; with
// --same-credentials the first answer serves the other unit too. Either way
// the dialogue is the name and the password, so a script answers it.
TEST_F(TransferCommandsTest, SameCredentialsLetsTheFirstAnswerServeTheOtherRefusingUnits) {
    MakeSystem({SiteAddress(1), SiteAddress(2)});
    // The ending shared by both units' questions; the address before it differs per unit.
    const std::string question = " refused. System name [VR-6200]: ";
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same);
        ASSERT_TRUE(StartUnits({"--units", "2", "--first-address", SiteAddress(1), "--system-name",
                                "Other", "--password", "typed"}));
        std::vector<std::string> args = {VR6200_CLI_PATH, "-C",       workdir_.string(),
                                         "--password",    kPassword,  "--loopback-only",
                                         "--connect-to",  connect_to_};
        if (same) {
            args.push_back("--same-credentials");
        }
        args.insert(args.end(), {"clock", kSystem});
        std::vector<std::pair<std::string, std::string>> dialogue;
        // Without --same-credentials both units ask for a name and a password; with it, only one
        // pair of answers is scripted.
        for (int asked = 0; asked < (same ? 1 : 2); ++asked) {
            dialogue.emplace_back(question, "Other\n");
            dialogue.emplace_back("Password: ", "typed\n");
        }
        const TerminalRun run = RunOnTerminal(args, dialogue);
        EXPECT_EQ(run.exit_code, 0) << run.terminal;
        std::size_t questions = 0;
        // Counts the questions by searching again from one character past each match.
        for (std::size_t at = run.terminal.find(question); at != std::string::npos;
             at = run.terminal.find(question, at + 1)) {
            ++questions;
        }
        EXPECT_EQ(questions, same ? 1u : 2u) << run.terminal;
        // Both units now hold the system's credentials.
        EXPECT_TRUE(Accepts(1, kSystem, kPassword));
        EXPECT_TRUE(Accepts(2, kSystem, kPassword));
    }
}

}  // namespace
}  // namespace vr6200::cli::test
