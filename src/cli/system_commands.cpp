// The commands on stored systems: systems, new, show.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/system_session.h"
#include "commands/systems.h"
#include "files/config_text.h"
#include "files/document.h"
#include "files/exchange_file.h"
#include "files/system_file.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "settings/unit_network.h"

namespace vr6200::cli {

namespace {

// printf format, filled with system.GetMaxExchange() when the requested unit counts exceed it.
constexpr const char* kTooManyUnits = "Up to %d equipments can be connected.";

// The predicates are tested in this order and the first nonzero one names the kind; a unit
// matching none gets an empty string.
std::string UnitKind(const Exchange& unit) {
    if (unit.IsExchangeUnit() != 0) {
        return "EX";
    }
    if (unit.IsMultiInterfaceUnit() != 0) {
        return "MI";
    }
    if (unit.IsIpStationUnit() != 0) {
        return "IP";
    }
    return "";
}

// The save dialog on the command line: the name comes from the command line,
// the password and its reentry from the options or the terminal, and its
// messages go to stderr. A name that would replace an existing system is
// refused.
std::optional<files::SaveDialog::Answer> AskNewName(Context& context, const std::string& name,
                                                    System& system) {
    // Gives the password and its reentry as a pair; when none comes back, the dialog ends with no
    // answer.
    const auto passwords = context.NewSystemPassword();
    if (!passwords) {
        return std::nullopt;
    }
    const files::SaveDialogCheck check =
        files::CheckSaveDialog(system, name, passwords->first, passwords->second);
    // Every message of the check is printed, whether or not the check lets the dialog close.
    for (const files::UserMessage& message : check.messages) {
        context.Message(messages::English(message.text));
    }
    if (!check.close_with_ok) {
        return std::nullopt;
    }
    // The existence test uses shown_system_name, the name the check returned, not the name typed.
    // It refuses an existing system file rather than overwriting it.
    if (std::filesystem::exists(
            files::SystemFilePath(check.shown_system_name, context.Options().workdir))) {
        context.Error("system " + check.shown_system_name + " already exists");
        return std::nullopt;
    }
    // The answer keeps the first password, not its reentry.
    return files::SaveDialog::Answer{check.shown_system_name, passwords->first};
}

// Lists every system found in the working folder, with its file path made relative to that folder.
// lexically_relative works only on the path text. An empty folder gives an empty list or table.
class SystemsCommand : public Command {
  public:
    SystemsCommand() : Command("systems", "List the systems of the working folder") {}

    void Configure(CLI::App& /*app*/) override {}

    int Execute(Context& context) override {
        const auto systems = files::ScanSystems(context.Options().workdir);
        if (context.Json()) {
            Json list = Json::array();
            for (const auto& [name, path] : systems) {
                Json entry = Json::object();
                entry["name"] = name;
                entry["path"] = path.lexically_relative(context.Options().workdir).string();
                list.push_back(entry);
            }
            Json result = Json::object();
            result["systems"] = list;
            PrintJson(context.Out(), result);
            return kExitOk;
        }
        TextTable table({"System", "System file"});
        for (const auto& [name, path] : systems) {
            table.AddRow({name, path.lexically_relative(context.Options().workdir).string()});
        }
        table.Print(context.Out());
        return kExitOk;
    }
};

class NewCommand : public Command {
  public:
    NewCommand() : Command("new", "Create a system with new units and save it") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name (up to 15 characters)")->required();
        // Each count alone is limited to 0 to 80; their sum is checked against the system's
        // maximum in Execute.
        app.add_option("--exchanges", exchanges_, "Number of exchanges")->check(CLI::Range(0, 80));
        app.add_option("--multi-interfaces", multi_interfaces_, "Number of multi-interface units")
            ->check(CLI::Range(0, 80));
        app.add_option("--ip-stations", ip_stations_, "Number of IP stations")
            ->check(CLI::Range(0, 80));
        app.add_option("--first-ip", first_ip_,
                       "Address of unit 1; the others get the following ones (LAN and WAN)");
    }

    int Execute(Context& context) override {
        System& system = *GetSystem();
        // The total is checked before the document is created or any unit added. Example: with a
        // maximum of 80, 40 exchanges and 50 IP stations make 90 and are refused, with the maximum
        // in the message.
        const int total = exchanges_ + multi_interfaces_ + ip_stations_;
        if (total > system.GetMaxExchange()) {
            char message[128];
            std::snprintf(message, sizeof message, kTooManyUnits, system.GetMaxExchange());
            context.Message(message);
            return kExitBadInput;
        }
        files::R6200Doc document(system, context.Options().workdir);
        // NewSystem runs on the document before any unit is inserted.
        commands::NewSystem(document);
        // As the count fields of the equipment page add them: behind the last
        // unit, one kind after the other.
        const std::pair<int, const char*> kinds[] = {
            {exchanges_, system.GetExchangeModelName()},
            {multi_interfaces_, system.GetMultiInterfaceModelName()},
            {ip_stations_, system.GetIpStationModelName()}};
        for (const auto& [count, model] : kinds) {
            for (int i = 0; i < count; ++i) {
                // Inserting at GetUnitCount() + 1 appends, so slots fill kind by kind. Example: 2
                // exchanges and 1 IP station put the exchanges in slots 1 and 2 and the IP station
                // in slot 3.
                system.InsertUnit(system.GetUnitCount() + 1, model);
            }
        }
        // Addresses are assigned only after every unit exists. An unparsable address and a refusal
        // from AssignConsecutiveAddresses both end the command as bad input with the reason.
        if (!first_ip_.empty()) {
            const std::optional<net::Ipv4Address> first = net::ParseIpv4(first_ip_);
            const std::optional<std::string> refused =
                first ? settings::AssignConsecutiveAddresses(system, *first)
                      : std::optional<std::string>("Invalid IP address.");
            if (refused) {
                context.Error("--first-ip " + first_ip_ + ": " + *refused);
                return kExitBadInput;
            }
        }
        commands::SaveQuestions questions;
        // SaveSystem calls this with the system to name. The lambda captures context and name_ by
        // reference, which stay valid for the duration of this call.
        questions.name = [&](System& named) { return AskNewName(context, name_, named); };
        const commands::SaveResult saved = commands::SaveSystem(document, true, questions);
        if (saved.status != commands::SaveStatus::kSaved) {
            if (!saved.message.text.empty()) {
                context.Error(messages::English(saved.message.text));
            }
            // A kFailed save maps to kExitUnitFailed and any other unsaved status to
            // kExitBadInput; the message is printed only when it has text.
            return saved.status == commands::SaveStatus::kFailed ? kExitUnitFailed : kExitBadInput;
        }
        const std::string path =
            document.GetPathName().lexically_relative(context.Options().workdir).string();
        if (context.Json()) {
            Json result = Json::object();
            result["system"] = system.GetSystemName();
            result["path"] = path;
            result["units"] = system.GetUnitCount();
            PrintJson(context.Out(), result);
        } else {
            context.Out() << "System " << system.GetSystemName() << " saved as " << path << " with "
                          << system.GetUnitCount() << " unit(s).\n";
        }
        return kExitOk;
    }

  private:
    std::string name_;
    int exchanges_ = 0;
    int multi_interfaces_ = 0;
    int ip_stations_ = 0;
    std::string first_ip_;
};

// Every entry of the unit's configuration file, by section; a key that an
// entry holds more than once gets an array of its values.
Json ConfigurationJson(Exchange& unit) {
    // A zeroed std::tm gives the writer a fixed time; the header section that would carry it is
    // skipped below.
    const std::tm fixed_time{};
    const std::string text = files::WriteExchangeFile(unit, fixed_time);
    // The written text is cut back into sections and key-value pairs, so the JSON mirrors what the
    // unit's file would contain.
    const files::ParsedConfig parsed = files::ParsedConfig::Cut(text);
    Json sections = Json::object();
    for (const auto& item : parsed.items()) {
        const std::string section(item.section);
        if (section == "[header]") {
            continue;  // the file's framing, with the time it was written
        }
        Json entry = Json::object();
        for (const files::KeyValue& pair : item.entry.pairs()) {
            const std::string key(pair.key);
            const std::string value(pair.value);
            // The first value of a key is stored as a string; a second turns it into an array of
            // both, and later ones are appended. Example: k=1, k=2, k=3 gives ["1","2","3"].
            if (!entry.contains(key)) {
                entry[key] = value;
            } else if (entry[key].is_array()) {
                entry[key].push_back(value);
            } else {
                entry[key] = Json::array({entry[key], value});
            }
        }
        // Each section name maps to an array with one object per occurrence, even when the section
        // appears once.
        if (!sections.contains(section)) {
            sections[section] = Json::array();
        }
        sections[section].push_back(entry);
    }
    return sections;
}

// Opens the named system and prints it either as one JSON document or as a units table followed by
// a table of numbered stations.
class ShowCommand : public Command {
  public:
    ShowCommand() : Command("show", "Show the units and numbered stations of a system") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        System& system = session.GetSystem();
        if (context.Json()) {
            PrintJson(context.Out(), SystemJson(system));
            return kExitOk;
        }
        context.Out() << "System " << system.GetSystemName() << ": " << system.GetUnitCount()
                      << " unit(s)\n\n";
        TextTable units({"Slot", "Type", "Model", "Name", "IP Address", "Web Port", "NAPT",
                         "WAN IP address", "WAN Web port"});
        // The Slot column shows the unit's GetExId(), not the loop index used to fetch the unit.
        for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
            Exchange& unit = *system.GetExchange(slot);
            // The WAN columns stay blank when NAPT is off; the JSON output always carries them.
            const bool napt = unit.IsNapt() != 0;
            units.AddRow({std::to_string(unit.GetExId()), UnitKind(unit), unit.GetModelName(),
                          unit.GetExName(), net::FormatIpv4(unit.GetIpAddress()),
                          std::to_string(unit.GetWebPort()), napt ? "ON" : "OFF",
                          napt ? net::FormatIpv4(unit.GetWanIpAddress()) : "",
                          napt ? std::to_string(unit.GetWanWebPort()) : ""});
        }
        units.Print(context.Out());
        context.Out() << "\n";
        TextTable stations({"Number", "Slot", "Line", "Model", "Name"});
        ForEachNumberedStation(system, [&stations](int slot, int line, Station& station) {
            stations.AddRow({station.GetStaNo(), std::to_string(slot), std::to_string(line),
                             station.GetModelName(), station.GetStaName()});
        });
        stations.Print(context.Out());
        return kExitOk;
    }

  private:
    // Visits stations slot by slot and line by line, skipping null stations and those whose number
    // is empty or "NONE". The table and the JSON both use it, so they list the same stations.
    static void ForEachNumberedStation(System& system,
                                       const std::function<void(int, int, Station&)>& visit) {
        for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
            Exchange& unit = *system.GetExchange(slot);
            for (int line = 1; line <= unit.GetStationCount(); ++line) {
                Station* station = unit.GetStation(line);
                if (station == nullptr) {
                    continue;
                }
                const std::string number = station->GetStaNo();
                if (number.empty() || number == "NONE") {
                    continue;
                }
                visit(slot, line, *station);
            }
        }
    }

    // Builds the JSON form: the system settings, every unit with its addresses and its parsed
    // configuration, and the numbered stations.
    static Json SystemJson(System& system) {
        Json result = Json::object();
        Json settings = Json::object();
        settings["system_name"] = system.GetSystemName();
        settings["unit_count"] = system.GetUnitCount();
        settings["sta_no_digits"] = system.GetStaNoDigits();
        settings["pag_no_digits"] = system.GetPagNoDigits();
        settings["ctrl_no_digits"] = system.GetCtrlNoDigits();
        settings["multicast_address"] = net::FormatIpv4(system.GetMulticastAddress());
        settings["multicast_start_port"] = system.GetMulticastStartPort();
        settings["start_ipaddr"] = net::FormatIpv4(system.GetStartAddress());
        settings["assign_no"] = system.GetAssignCount();
        result["system"] = settings;
        Json units = Json::array();
        for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
            Exchange& unit = *system.GetExchange(slot);
            const bool napt = unit.IsNapt() != 0;
            Json entry = Json::object();
            entry["slot"] = unit.GetExId();
            entry["type"] = UnitKind(unit);
            entry["model"] = unit.GetModelName();
            entry["name"] = unit.GetExName();
            entry["ip_address"] = net::FormatIpv4(unit.GetIpAddress());
            entry["subnet_mask"] = net::FormatIpv4(unit.GetSubnetMask());
            entry["gateway"] = net::FormatIpv4(unit.GetGateway());
            entry["web_port"] = unit.GetWebPort();
            entry["napt"] = napt;
            entry["wan_ip_address"] = net::FormatIpv4(unit.GetWanIpAddress());
            entry["wan_web_port"] = unit.GetWanWebPort();
            entry["configuration"] = ConfigurationJson(unit);
            units.push_back(entry);
        }
        result["units"] = units;
        Json stations = Json::array();
        ForEachNumberedStation(system, [&stations](int slot, int line, Station& station) {
            Json entry = Json::object();
            entry["number"] = station.GetStaNo();
            entry["slot"] = slot;
            entry["line"] = line;
            entry["model"] = station.GetModelName();
            entry["name"] = station.GetStaName();
            stations.push_back(entry);
        });
        result["stations"] = stations;
        return result;
    }

    std::string name_;
};

}  // namespace

// Each factory returns a new instance of a command class that is otherwise hidden in the anonymous
// namespace.
std::unique_ptr<Command> MakeSystemsCommand() {
    return std::make_unique<SystemsCommand>();
}
std::unique_ptr<Command> MakeNewCommand() {
    return std::make_unique<NewCommand>();
}
std::unique_ptr<Command> MakeShowCommand() {
    return std::make_unique<ShowCommand>();
}

}  // namespace vr6200::cli
