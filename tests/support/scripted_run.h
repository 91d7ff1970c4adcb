// The scripted run the operations are tested with through every front end:
// a saved system "Plant" (password "pw") of three units EX1..EX3 at
// 192.168.1.11..13 port 80, simulated on loopback. EX1 refuses every name
// and password, EX2 answers too late for the short stall time-out, and EX3
// is reached at a closed loopback port. Whatever the path, each unit must
// end with the same status.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "commands/run.h"
#include "files/system_file.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "sim/web/web_sim.h"

namespace vr6200::test {

inline constexpr std::chrono::milliseconds kScriptedStallTimeout{300};
// Sends EX3 to a loopback port where nothing listens.
inline constexpr char kClosedPortRule[] = "192.168.1.13:80:127.0.0.1:1";

// Writes the system folder Plant into `workdir`.
inline bool SaveScriptedSystem(const std::filesystem::path& workdir) {
    VR6200System system;
    system.SetSystemName("Plant");
    system.SetPassword(EncodePassword("Plant", "pw"));
    for (int slot = 1; slot <= 3; ++slot) {
        system.InsertUnit(slot, kModelVR6200EX);
        Exchange* exchange = system.GetExchange(slot);
        exchange->SetExName("EX" + std::to_string(slot));
        exchange->SetIpAddress("192.168.1." + std::to_string(10 + slot));
        exchange->SetWanIpAddress("192.168.1." + std::to_string(10 + slot));
        exchange->SetWebPort(80);
        exchange->SetSystemName("Plant");
        exchange->SetPassword(EncodePassword("Plant", "pw"));
    }
    return files::SaveSystem(system, files::SystemFilePath("Plant", workdir)).ok;
}

// The simulated units with their faults; null when they did not start.
inline std::unique_ptr<sim::WebSim> StartScriptedUnits(std::string& error) {
    sim::WebSimOptions options;
    options.decode_password = [](const std::string& name, const std::string& stored) {
        return DecodePassword(name, stored);
    };
    auto sim =
        sim::WebSim::Start(options, sim::MakeWebUnits(3, "192.168.1.11", 80, "Plant", "pw"), error);
    if (!sim)
        return nullptr;
    sim::WebUnitFaults refusing;
    refusing.always_unauthorized = true;
    sim->SetFaults(0, refusing);
    sim::WebUnitFaults late;
    late.delay = kScriptedStallTimeout * 5;
    sim->SetFaults(1, late);
    return sim;
}

// What every path must give, by unit number.
inline std::map<int, std::string> ScriptedStatuses() {
    return {{1, "credentials_refused"}, {2, "timed_out"}, {3, "unreachable"}};
}

// The statuses of a result, by unit number.
inline std::map<int, std::string> StatusesOf(const commands::RunResult& result) {
    std::map<int, std::string> statuses;
    for (const commands::UnitResult& unit : result.units)
        statuses[unit.number] = commands::StatusName(unit.status);
    return statuses;
}

}  // namespace vr6200::test
