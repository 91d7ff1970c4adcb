// The system-wide runs over the model's units against simulated units on
// loopback, reached through a --connect-to rule with the loopback guard on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "files/exchange_file.h"
#include "http/exchange_transfer.h"
#include "http/sim_fixture.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "sim/web/web_sim.h"
#include "support/full_system.h"

namespace vr6200::http {
namespace {

using test::DiagnosticLog;
using testing::ScriptedPrompt;

constexpr char kSystemName[] = "Plant";
constexpr char kPlain[] = "Secret-77";
constexpr std::chrono::milliseconds kStallTimeout{1000};

// 5 December 2026, 09:05.
std::tm ClockTime() {
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 5;
    return time;
}

// A loopback port that nothing listens on.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Paths of the requests a unit accepted, in order.
std::vector<std::string> AcceptedPaths(const sim::WebUnitState& state) {
    std::vector<std::string> paths;
    for (const auto& request : state.requests) {
        if (request.authorized)
            paths.push_back(request.path);
    }
    return paths;
}

const sim::WebRequestRecord* LastRequestTo(const sim::WebUnitState& state,
                                           const std::string& path) {
    const sim::WebRequestRecord* last = nullptr;
    for (const auto& request : state.requests) {
        if (request.path == path && request.authorized)
            last = &request;
    }
    return last;
}

class SystemTransfer : public ::testing::Test {
  protected:
    // `count` exchanges at 192.168.1.11 onwards, port 80, named EX-n, all
    // holding the system's credentials.
    void BuildSite(int count) {
        system_.SetSystemName(kSystemName);
        system_.SetPassword(EncodePassword(kSystemName, kPlain));
        for (int slot = 1; slot <= count; ++slot) {
            system_.InsertUnit(slot, kModelVR6200EX);
            Exchange* exchange = system_.GetExchange(slot);
            ASSERT_TRUE(
                exchange->SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 10 + slot)));
            ASSERT_TRUE(exchange->SetExName("EX-" + std::to_string(slot)));
            ASSERT_EQ(exchange->GetSystemName(), kSystemName);
        }
    }

    // One simulated unit per exchange of `system`, at its connect address,
    // accepting its credentials and holding the exchange's file.
    static std::vector<sim::WebUnit> UnitsOf(System& system) {
        std::vector<sim::WebUnit> units;
        for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
            ExchangeTransfer unit(*system.GetExchange(slot), nullptr);
            sim::WebUnit web;
            web.address = unit.ConnectAddress().address;
            web.port = unit.ConnectAddress().port;
            web.system_name = unit.SystemName();
            web.password = DecodePassword(unit.SystemName(), unit.StoredPassword());
            web.configuration = files::WriteExchangeFile(*system.GetExchange(slot), ClockTime());
            units.push_back(web);
        }
        return units;
    }

    void StartUnits(std::vector<sim::WebUnit> units, sim::WebAuth auth = sim::WebAuth::Digest) {
        sim_ = test::StartWebUnits(auth, std::move(units));
        ASSERT_TRUE(sim_);
        environment_.http = test::LoopbackHttpOptions(*sim_, log_);
        // Room for slow runs (ThreadSanitizer, a loaded machine); the stalled
        // unit below waits longer than this.
        environment_.http.stall_timeout = kStallTimeout;
        environment_.http.default_password = HttpOptions().default_password;
        environment_.pump = [this] { ++pumps_; };
        environment_.local_time = ClockTime;
    }

    // Sends unit `slot`'s address to a closed port, ahead of the rule to the
    // simulator.
    void MakeUnreachable(int slot) {
        ConnectToRule rule;
        rule.host = net::FormatIpv4(system_.GetExchange(slot)->GetIpAddress());
        rule.to_host = "127.0.0.1";
        rule.to_port = ClosedPort();
        environment_.http.connect_to.insert(environment_.http.connect_to.begin(), rule);
    }

    void ExpectNoPasswordInDiagnostics() {
        EXPECT_EQ(log_->All().find(kPlain), std::string::npos);
        EXPECT_EQ(log_->All().find(system_.GetPassword()), std::string::npos);
    }

    VR6200System system_;
    std::shared_ptr<DiagnosticLog> log_ = std::make_shared<DiagnosticLog>();
    std::unique_ptr<sim::WebSim> sim_;
    TransferEnvironment environment_;
    int pumps_ = 0;
    std::string failures_;
};

TEST_F(SystemTransfer, UploadSendsEveryUnitItsFileOnce) {
    BuildSite(3);
    StartUnits(UnitsOf(system_));
    UploadAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    for (int slot = 1; slot <= 3; ++slot) {
        const sim::WebUnitState state = sim_->Unit(static_cast<size_t>(slot - 1));
        EXPECT_EQ(state.configuration,
                  files::WriteExchangeFile(*system_.GetExchange(slot), ClockTime()))
            << slot;
        EXPECT_EQ(AcceptedPaths(state), (std::vector<std::string>{"/", "/file_upload.cgi"}));
        // A Digest probe goes first with an empty body; the file travels once.
        int uploads = 0;
        for (const auto& request : state.requests)
            uploads += request.path == "/file_upload.cgi" && !request.body.empty();
        EXPECT_EQ(uploads, 1);
        EXPECT_EQ(state.resets, 0);
    }
    ExpectNoPasswordInDiagnostics();
}

TEST_F(SystemTransfer, UnitAboveAGapInTheSlotsIsWorkedOnToo) {
    BuildSite(1);
    Exchange* third = system_.ChangeExchangeModel(3, kModelVR6200EX);
    ASSERT_TRUE(third);
    third->SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 13));
    third->SetExName("EX-3");
    third->SetSystemName(kSystemName);
    third->SetPassword(system_.GetPassword());
    std::vector<sim::WebUnit> units = UnitsOf(system_);
    units.push_back(units[0]);
    units[1].address = "192.168.1.13";
    StartUnits(units);
    UploadAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    EXPECT_EQ(sim_->Unit(1).configuration, files::WriteExchangeFile(*third, ClockTime()));
}

TEST_F(SystemTransfer, DownloadFillsTheModelFromTheUnitsFiles) {
    // The units hold the files of a full system whose zones 1 to 80 have no
    // stations; the model starts as the full system with them, so what the
    // download does not empty first would survive.
    VR6200System site;
    files::BuildFullSystem(site);
    for (int zone = 1; zone <= 80; ++zone)
        site.GetPagingZone(zone)->RemoveAllStations();
    std::vector<sim::WebUnit> units = UnitsOf(site);
    for (int slot = 1; slot <= site.GetUnitCount(); ++slot) {
        units[static_cast<size_t>(slot - 1)].configuration =
            files::WriteExchangeFile(*site.GetExchange(slot), ClockTime());
    }
    const std::string expected = files::DumpModel(site);

    files::BuildFullSystem(system_);
    system_.GetExchange(7)->SetExName("OTHER");
    ASSERT_NE(files::DumpModel(system_), expected);
    StartUnits(units);
    DownloadAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    EXPECT_EQ(files::DumpModel(system_), expected);
}

// Each file lists only its own unit's zone members: a unit that does not
// answer must not lose them when the others' files empty the zones.
TEST_F(SystemTransfer, DownloadKeepsTheGroupDataOfUnreachedUnits) {
    files::BuildFullSystem(system_);
    std::vector<sim::WebUnit> units = UnitsOf(system_);
    for (int slot = 1; slot <= system_.GetUnitCount(); ++slot) {
        units[static_cast<size_t>(slot - 1)].configuration =
            files::WriteExchangeFile(*system_.GetExchange(slot), ClockTime());
    }
    const std::string before = files::DumpModel(system_);
    StartUnits(units);
    MakeUnreachable(2);
    DownloadAll(system_, environment_, failures_);
    EXPECT_EQ(std::count(failures_.begin(), failures_.end(), '\n'), 1);
    EXPECT_EQ(files::DumpModel(system_), before);
}

TEST_F(SystemTransfer, ClockCarriesTheInjectedTimeWithEnglishMonth) {
    BuildSite(2);
    StartUnits(UnitsOf(system_));
    SetClockAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    for (size_t i = 0; i < 2; ++i) {
        const sim::WebUnitState state = sim_->Unit(i);
        const sim::WebRequestRecord* clock = LastRequestTo(state, "/time.cgi");
        ASSERT_TRUE(clock);
        EXPECT_EQ(clock->body, std::string("t_yy=Dec%2F05%2F2026&t_hh=09&t_mm=05") + '\0');
        EXPECT_EQ(state.clock_date, "Dec/05/2026");
        EXPECT_EQ(state.resets, 0);
    }
}

TEST_F(SystemTransfer, SystemPasswordChangeReachesUnitsAndModelEvenWhenUnreachable) {
    BuildSite(3);
    StartUnits(UnitsOf(system_));
    MakeUnreachable(3);
    auto pauses = std::make_shared<std::atomic<int>>(0);
    environment_.http.sleep = [pauses](std::chrono::milliseconds pause) {
        if (pause == std::chrono::milliseconds(2000))
            ++*pauses;
    };
    const std::string stored = EncodePassword("Hall", "NewSecret");
    ChangeSystemPasswordAll(system_, "Hall", stored, environment_, failures_);
    EXPECT_EQ(failures_, "\nEX-3 (id=3 ,192.168.1.13): refused the connection");
    EXPECT_EQ(*pauses, 2) << "one pause before each reset";
    const std::string fragment =
        "\r\n[header]\r\nupdate=2026/12/05 09:05:00\r\nver=\r\n\r\n[system]\r\nsystem_name=Hall\r\n"
        "passwd=" +
        stored + "\r\n";
    for (size_t i = 0; i < 2; ++i) {
        const sim::WebUnitState state = sim_->Unit(i);
        EXPECT_EQ(state.system_name, "Hall");
        EXPECT_EQ(state.password, "NewSecret");
        EXPECT_EQ(state.resets, 1);
        const sim::WebRequestRecord* upload = LastRequestTo(state, "/file_upload.cgi");
        ASSERT_TRUE(upload);
        EXPECT_NE(upload->body.find("\r\n\r\n" + fragment + "\r\n--"), std::string::npos)
            << upload->body;
    }
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(system_.GetExchange(slot)->GetSystemName(), "Hall");
        EXPECT_EQ(system_.GetExchange(slot)->GetPassword(), stored);
    }
    ExpectNoPasswordInDiagnostics();
    EXPECT_EQ(log_->All().find("NewSecret"), std::string::npos);
}

TEST_F(SystemTransfer, StationPasswordChangeSendsOnlyTheStationPassword) {
    BuildSite(2);
    StartUnits(UnitsOf(system_));
    ChangeStationPasswordAll(system_, "4321", environment_, failures_);
    EXPECT_EQ(failures_, "");
    for (size_t i = 0; i < 2; ++i) {
        const sim::WebUnitState state = sim_->Unit(i);
        EXPECT_EQ(state.station_password, "4321");
        EXPECT_EQ(state.system_name, kSystemName);
        EXPECT_EQ(state.password, kPlain);
        EXPECT_EQ(state.resets, 1);
        const sim::WebRequestRecord* upload = LastRequestTo(state, "/file_upload.cgi");
        ASSERT_TRUE(upload);
        EXPECT_NE(upload->body.find("\r\n[system]\r\nsta_passwd=4321\r\n"), std::string::npos);
        EXPECT_EQ(upload->body.find("system_name="), std::string::npos);
        EXPECT_EQ(upload->body.find("\npasswd="), std::string::npos);
    }
}

// A unit that takes only the default credentials, or only what the user
// types, ends every run holding the system's credentials again.
TEST_F(SystemTransfer, UnitsOnOtherCredentialsAreHandedTheSystemsOnes) {
    struct Case {
        const char* what;
        std::function<void(System&, const TransferEnvironment&, std::string&)> run;
        std::vector<std::string> accepted;  // by the unit on other credentials
        int resets_of_other_unit;           // the unit on the system's credentials
    };
    const std::vector<Case> cases = {
        {"upload", UploadAll, {"/", "/file_upload.cgi", "/reset.cgi"}, 0},
        {"clock", SetClockAll, {"/", "/time.cgi", "/file_upload.cgi", "/reset.cgi"}, 0},
        {"station password",
         [](System& s, const TransferEnvironment& e, std::string& f) {
             ChangeStationPasswordAll(s, "4321", e, f);
         },
         {"/", "/file_upload.cgi", "/reset.cgi", "/file_upload.cgi", "/reset.cgi"},
         1},
        {"download",
         [](System& s, const TransferEnvironment& e, std::string& f) { DownloadAll(s, e, f); },
         {"/", "/file_download.cgi", "/file_upload.cgi", "/reset.cgi"},
         0},
    };
    for (const Case& c : cases) {
        for (bool prompted : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (prompted ? ", typed" : ", defaults"));
            system_.Load();
            BuildSite(2);
            std::vector<sim::WebUnit> units = UnitsOf(system_);
            auto prompt = std::make_shared<ScriptedPrompt>(std::vector<ScriptedPrompt::Reply>{
                {CredentialPrompt::Answer::Ok, "Other", "typed"}});
            if (prompted) {
                units[1].system_name = "Other";
                units[1].password = "typed";
            } else {
                units[1].system_name = kDefaultSystemName;
                units[1].password = kDefaultPlainPassword;
            }
            StartUnits(units);
            environment_.http.prompt = prompt;
            failures_.clear();
            c.run(system_, environment_, failures_);
            EXPECT_EQ(failures_, "");
            EXPECT_EQ(prompt->asked(), prompted ? 1u : 0u);
            const sim::WebUnitState state = sim_->Unit(1);
            EXPECT_EQ(AcceptedPaths(state), c.accepted);
            EXPECT_EQ(state.system_name, kSystemName);
            EXPECT_EQ(state.password, kPlain);
            EXPECT_EQ(system_.GetExchange(2)->GetSystemName(), kSystemName);
            EXPECT_EQ(system_.GetExchange(2)->GetPassword(), system_.GetPassword());
            EXPECT_EQ(sim_->Unit(0).resets, c.resets_of_other_unit);
            ExpectNoPasswordInDiagnostics();
            EXPECT_EQ(log_->All().find("typed"), std::string::npos);
        }
    }
}

// Every fault of the second unit, in every run, ends in exactly its one line
// of the failure list, within the time-outs.
TEST_F(SystemTransfer, EachFaultEndsInOneFailureLine) {
    struct Fault {
        const char* what;
        std::function<void(sim::WebUnitFaults&)> set;
        bool unreachable;
        const char* reason;
    };
    const std::vector<Fault> faults = {
        {"drop", [](sim::WebUnitFaults& f) { f.drop_connection = true; }, false,
         "broke off its reply"},
        {"unauthorized", [](sim::WebUnitFaults& f) { f.always_unauthorized = true; }, false,
         "credentials refused"},
        {"cut body", [](sim::WebUnitFaults& f) { f.cut_body = true; }, false,
         "broke off its reply"},
        {"stalled", [](sim::WebUnitFaults& f) { f.delay = 2 * kStallTimeout; }, false, "timed out"},
        {"unreachable", [](sim::WebUnitFaults&) {}, true, "refused the connection"},
    };
    const std::vector<std::pair<const char*, std::function<void(System&, std::string&)>>> runs = {
        {"upload", [this](System& s, std::string& f) { UploadAll(s, environment_, f); }},
        {"download", [this](System& s, std::string& f) { DownloadAll(s, environment_, f); }},
        {"clock", [this](System& s, std::string& f) { SetClockAll(s, environment_, f); }},
        {"station",
         [this](System& s, std::string& f) {
             ChangeStationPasswordAll(s, "4321", environment_, f);
         }},
        {"system",
         [this](System& s, std::string& f) {
             ChangeSystemPasswordAll(s, kSystemName, s.GetPassword(), environment_, f);
         }},
    };
    BuildSite(2);
    for (const Fault& fault : faults) {
        for (const auto& [run_name, run] : runs) {
            SCOPED_TRACE(std::string(fault.what) + " / " + run_name);
            std::vector<sim::WebUnit> units = UnitsOf(system_);
            fault.set(units[1].faults);
            StartUnits(units);
            if (fault.unreachable)
                MakeUnreachable(2);
            failures_.clear();
            const auto start = std::chrono::steady_clock::now();
            run(system_, failures_);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            EXPECT_EQ(failures_, std::string("\nEX-2 (id=2 ,192.168.1.12): ") + fault.reason);
            EXPECT_NE(LastRequestTo(sim_->Unit(0), "/"), nullptr);
        }
    }
}

// The progress count: every unit once per run, reached or not, the workers
// counting at the same time.
TEST_F(SystemTransfer, EveryRunCountsEachUnitOnceWhenItsWorkEnds) {
    BuildSite(3);
    StartUnits(UnitsOf(system_));
    MakeUnreachable(2);
    std::atomic<int> done{0};
    environment_.unit_ended = [&done](const UnitFailure&) { done.fetch_add(1); };
    EXPECT_EQ(TransferUnits(system_).size(), 3u);
    const std::vector<std::pair<const char*, std::function<void()>>> runs = {
        {"upload", [this] { UploadAll(system_, environment_, failures_); }},
        {"download", [this] { DownloadAll(system_, environment_, failures_); }},
        {"clock", [this] { SetClockAll(system_, environment_, failures_); }},
        {"station", [this] { ChangeStationPasswordAll(system_, "4321", environment_, failures_); }},
        {"system",
         [this] {
             ChangeSystemPasswordAll(system_, kSystemName, system_.GetPassword(), environment_,
                                     failures_);
         }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        done = 0;
        failures_.clear();
        run();
        EXPECT_EQ(done.load(), 3);
        EXPECT_EQ(failures_, "\nEX-2 (id=2 ,192.168.1.12): refused the connection");
    }
}

// A stop request: units whose work has not begun are not started, get no
// request and are listed as not done; the running unit finishes. One unit at
// a time, the first unit's start asks to stop, so units 2 and 3 never begin.
TEST_F(SystemTransfer, StopLeavesUnitsNotStartedUntouchedAndListsThem) {
    BuildSite(3);
    const std::vector<std::pair<const char*, std::function<void()>>> runs = {
        {"upload", [this] { UploadAll(system_, environment_, failures_); }},
        {"download", [this] { DownloadAll(system_, environment_, failures_); }},
        {"clock", [this] { SetClockAll(system_, environment_, failures_); }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        StartUnits(UnitsOf(system_));
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::vector<std::pair<char, int>> events;
        environment_.stop = &stop;
        environment_.max_running = 1;
        environment_.unit_started = [&](const TransferUnit& unit) {
            stop.store(true);
            std::lock_guard lock(mutex);
            events.emplace_back('s', unit.Number());
        };
        environment_.unit_ended = [&](const UnitFailure& outcome) {
            std::lock_guard lock(mutex);
            events.emplace_back('e', outcome.slot);
        };
        failures_.clear();
        run();
        // Units not started are told ended too, never started.
        EXPECT_EQ(events,
                  (std::vector<std::pair<char, int>>{{'s', 1}, {'e', 1}, {'e', 2}, {'e', 3}}));
        EXPECT_FALSE(sim_->Unit(0).requests.empty());
        for (size_t unit : {1u, 2u})
            EXPECT_TRUE(sim_->Unit(unit).requests.empty()) << unit;
        EXPECT_EQ(failures_,
                  "\nEX-2 (id=2 ,192.168.1.12): not started"
                  "\nEX-3 (id=3 ,192.168.1.13): not started");
    }
}

// With a limit, the units still all get their turn, no more running at once.
TEST_F(SystemTransfer, LimitedRunWorksOnUnitsInTurnAndReachesEvery) {
    BuildSite(5);
    StartUnits(UnitsOf(system_));
    std::mutex mutex;
    std::vector<int> started;
    int running = 0;
    int most_running = 0;
    environment_.max_running = 2;
    environment_.unit_started = [&](const TransferUnit& unit) {
        std::lock_guard lock(mutex);
        started.push_back(unit.Number());
        most_running = std::max(most_running, ++running);
    };
    environment_.unit_ended = [&](const UnitFailure&) {
        std::lock_guard lock(mutex);
        --running;
    };
    UploadAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_LE(most_running, 2);
    for (size_t unit = 0; unit < 5; ++unit)
        EXPECT_NE(sim_->Unit(unit).configuration.find("[system]"), std::string::npos) << unit;
}

TEST_F(SystemTransfer, DownloadThatReachesNoUnitLeavesTheModelAsItWas) {
    files::BuildFullSystem(system_);
    const std::string before = files::DumpModel(system_);
    StartUnits({});  // no unit answers: every Host is unknown to the simulator
    DownloadAll(system_, environment_, failures_);
    EXPECT_EQ(std::count(failures_.begin(), failures_.end(), '\n'), system_.GetUnitCount());
    EXPECT_EQ(files::DumpModel(system_), before);
}

TEST_F(SystemTransfer, ReplyWithoutLengthIsReadToItsEnd) {
    BuildSite(1);
    std::vector<sim::WebUnit> units = UnitsOf(system_);
    units[0].faults.omit_content_length = true;
    units[0].configuration = files::WriteExchangeFile(*system_.GetExchange(1), ClockTime());
    system_.GetExchange(1)->SetExName("OTHER");
    StartUnits(units);
    DownloadAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    EXPECT_EQ(system_.GetExchange(1)->GetExName(), "EX-1");
}

TEST_F(SystemTransfer, NoUnitsReturnAtOnce) {
    StartUnits({});
    UploadAll(system_, environment_, failures_);
    DownloadAll(system_, environment_, failures_);
    EXPECT_EQ(failures_, "");
    EXPECT_EQ(pumps_, 0);
}

}  // namespace
}  // namespace vr6200::http

namespace vr6200::http {
namespace {

TEST_F(SystemTransfer, DownloadFromAUnitTakingOnlyTheDefaultsReadsItAndHandsItTheSystems) {
    BuildSite(1);
    std::vector<sim::WebUnit> units = UnitsOf(system_);
    units[0].system_name = kDefaultSystemName;
    units[0].password = kDefaultPlainPassword;
    units[0].configuration = files::WriteExchangeFile(*system_.GetExchange(1), ClockTime());
    StartUnits(units);
    system_.GetExchange(1)->SetExName("OTHER");

    EXPECT_EQ(DownloadAll(system_, environment_, failures_), 1);
    EXPECT_EQ(failures_, "");
    const Exchange& exchange = *system_.GetExchange(1);
    EXPECT_EQ(exchange.GetExName(), "EX-1");
    // The unit took only the defaults: it and the model now hold the system's.
    EXPECT_EQ(exchange.GetSystemName(), kSystemName);
    EXPECT_EQ(exchange.GetPassword(), system_.GetPassword());
    EXPECT_EQ(sim_->Unit(0).system_name, kSystemName);
    EXPECT_EQ(sim_->Unit(0).password, kPlain);
}

}  // namespace
}  // namespace vr6200::http

namespace vr6200::http {
namespace {

// What counts as a downloaded configuration file: a whole file of the unit
// model's layout naming a slot; anything else names none.
TEST_F(SystemTransfer, DownloadedBodyCountsOnlyAsAWholeConfigurationFile) {
    BuildSite(3);
    const std::string file = files::WriteExchangeFile(*system_.GetExchange(3), ClockTime());
    ASSERT_EQ(DownloadedFileSlot(system_, file), 3);
    // The first `from` from the [system] section on (for the header lines:
    // from the start).
    auto replaced = [&file](const std::string& from, const std::string& to) {
        std::string text = file;
        const size_t system_at = text.find("\r\n[system]\r\n");
        const size_t at = text.find(from, from.find("ex_") == 0 ? system_at : 0);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"empty", ""},
        {"html page", "<html><body>Internal Error</body></html>"},
        {"random bytes", std::string("\x89\x00\xff\x13[system]\r\nex_id=3\r\n", 24)},
        {"first half", file.substr(0, file.size() / 2)},
        {"without its last line end", file.substr(0, file.size() - 2)},
        {"first header line", replaced("IP Intercom Configuration File", "Configuration")},
        {"second header line", replaced("VORLANE CO.,LTD.\r\n", "\r\n")},
        {"no [header]", replaced("[header]", "[heading]")},
        {"no [system]", replaced("[system]", "[systems]")},
        {"slot 0", replaced("ex_id=3\r\n", "ex_id=0\r\n")},
        {"slot 81", replaced("ex_id=3\r\n", "ex_id=81\r\n")},
        {"slot not a number", replaced("ex_id=3\r\n", "ex_id=3x\r\n")},
        {"unknown model", replaced("ex_type=VR-6200EX", "ex_type=VR-9999XX")},
        {"model NONE", replaced("ex_type=VR-6200EX", "ex_type=NONE")},
    };
    for (const auto& [what, text] : refused)
        EXPECT_EQ(DownloadedFileSlot(system_, text), std::nullopt) << what;
}

// A unit whose scheme is known gets its credentials with the first request:
// after the run's first probe, every request of the unit is accepted as sent.
TEST_F(SystemTransfer, OnlyTheFirstRequestOfAUnitGoesWithoutCredentials) {
    for (sim::WebAuth auth : {sim::WebAuth::Basic, sim::WebAuth::Digest}) {
        SCOPED_TRACE(auth == sim::WebAuth::Basic ? "basic" : "digest");
        system_.Load();
        BuildSite(2);
        StartUnits(UnitsOf(system_), auth);
        failures_.clear();
        // "/", the station password fragment and the reset.
        ChangeStationPasswordAll(system_, "4321", environment_, failures_);
        // Then a whole download: "/" and the file.
        DownloadAll(system_, environment_, failures_);
        EXPECT_EQ(failures_, "");
        for (size_t i = 0; i < 2; ++i) {
            const sim::WebUnitState state = sim_->Unit(i);
            int refused = 0;
            for (const auto& request : state.requests)
                refused += request.authorized ? 0 : 1;
            EXPECT_EQ(AcceptedPaths(state),
                      (std::vector<std::string>{"/", "/file_upload.cgi", "/reset.cgi", "/",
                                                "/file_download.cgi"}));
            // Basic: the scheme is learnt once for the whole program; Digest:
            // each run's first request of a unit fetches a challenge.
            EXPECT_EQ(refused, auth == sim::WebAuth::Basic ? 1 : 2);
        }
    }
}

}  // namespace
}  // namespace vr6200::http
