// The commands of the unit scanning tool: scan, netset, assign.
#include <CLI/CLI.hpp>
#include <set>

#include "cli/command.h"
#include "cli/scan_session.h"
#include "cli/site_scan.h"
#include "net/ipv4.h"

namespace vr6200::cli {

namespace {

using scan::ScanColumn;

// The listed row of every given MAC address, in the order given; nothing
// (with a message) when one is malformed or was not found.
std::optional<std::vector<std::size_t>> RowsOf(Context& context, ScanSession& session,
                                               const std::vector<std::string>& macs) {
    std::vector<std::size_t> rows;
    for (const std::string& text : macs) {
        const std::optional<std::string> key = NormalizeMacKey(text);
        if (!key) {
            context.Error("not a MAC address: " + text);
            return std::nullopt;
        }
        const std::optional<std::size_t> row = session.FindRow(*key);
        if (!row) {
            context.Error("unit " + *key + " was not found");
            return std::nullopt;
        }
        rows.push_back(*row);
    }
    return rows;
}

bool AllMacsWellFormed(Context& context, const std::vector<std::string>& macs) {
    for (const std::string& text : macs) {
        if (!NormalizeMacKey(text)) {
            context.Error("not a MAC address: " + text);
            return false;
        }
    }
    return true;
}

// The key of a compared value in the JSON output, as in a unit's object.
const char* JsonKey(ScanColumn column) {
    switch (column) {
        case ScanColumn::kIpAddress:
            return "ip_address";
        case ScanColumn::kSubnetMask:
            return "subnet_mask";
        case ScanColumn::kGateway:
            return "gateway";
        case ScanColumn::kWebPort:
            return "web_port";
        case ScanColumn::kName:
            return "name";
        default:
            return "";
    }
}

// Writes the ticked units, waits for the re-scan and prints the given units
// as they now answer. Exit 1 when a unit did not acknowledge, did not answer
// the re-scan, or reports other values than were written, or when the
// re-scan was incomplete.
int WriteAndReport(Context& context, ScanSession& session, const std::vector<std::string>& keys) {
    const bool ended = session.ConfigureAndWait();
    const scan::NetworkSettingController& controller = session.Controller();
    const std::vector<std::string>& unanswered = controller.Unanswered();
    std::vector<std::size_t> rows;
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        // Until the re-scan has ended the list holds the values meant to be
        // written, not the units' own: nothing of it is shown.
        std::optional<std::size_t> row = ended ? session.FindRow(key) : std::nullopt;
        if (row) {
            rows.push_back(*row);
        } else {
            missing.push_back(key);
        }
    }
    if (context.Json()) {
        Json result = Json::object();
        Json units = Json::array();
        for (std::size_t row : rows) {
            units.push_back(session.RowJson(row));
        }
        Json mismatches = Json::array();
        for (const auto& mismatch : controller.Mismatches()) {
            Json entry = Json::object();
            entry["mac"] = mismatch.mac_key;
            entry["field"] = JsonKey(mismatch.column);
            entry["written"] = UnitTextToUtf8(mismatch.written);
            entry["found"] = UnitTextToUtf8(mismatch.found);
            mismatches.push_back(entry);
        }
        result["units"] = units;
        result["unanswered"] = unanswered;
        result["missing"] = missing;
        result["not_applied"] = mismatches;
        PrintJson(context.Out(), result);
    } else {
        session.PrintRows(rows);
    }
    const bool all_applied = controller.Mismatches().empty() && missing.empty();
    return ended && session.SearchComplete() && unanswered.empty() && all_applied ? kExitOk
                                                                                  : kExitUnitFailed;
}

// The given MAC keys without repeats, in the order given.
std::vector<std::string> UniqueKeys(const std::vector<std::string>& macs) {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    for (const std::string& text : macs) {
        const std::string key = *NormalizeMacKey(text);
        if (seen.insert(key).second) {
            keys.push_back(key);
        }
    }
    return keys;
}

class ScanCommand : public Command {
  public:
    ScanCommand()
        : Command("scan", "Search the network for units and list those of known models") {}

    void Configure(CLI::App& app) override {
        app.add_option("--csv", csv_, "Also export every answering unit to this CSV file");
        app.add_option("--against", against_,
                       "Compare the units found with this system's: missing, unexpected, moved");
    }

    int Execute(Context& context) override {
        ScanSession session(context);
        if (!session.Open()) {
            return kExitBadInput;
        }
        if (!session.Search()) {
            return kExitUnitFailed;
        }
        // What an incomplete search found is still shown, and exported.
        if (context.Json()) {
            Json units = Json::array();
            for (std::size_t row : session.AllRows()) {
                units.push_back(session.RowJson(row));
            }
            Json result = Json::object();
            result["units"] = units;
            PrintJson(context.Out(), result);
        } else {
            session.PrintRows(session.AllRows());
        }
        if (!csv_.empty() && !session.Engine().ExportCsv(csv_)) {
            context.Error("cannot write " + csv_);
            return kExitBadInput;
        }
        if (!against_.empty()) {
            const int status = CompareScanAgainst(context, session, against_);
            if (status != kExitOk) {
                return status;
            }
        }
        return session.SearchComplete() ? kExitOk : kExitUnitFailed;
    }

  private:
    std::string csv_;
    std::string against_;
};

class NetsetCommand : public Command {
  public:
    NetsetCommand()
        : Command("netset",
                  "Give one unit new network settings, restart it and show it as it answers") {}

    void Configure(CLI::App& app) override {
        app.add_option("MAC", mac_, "MAC address of the unit, such as 00-1B-62-00-00-01")
            ->required();
        app.add_option("--ip", ip_, "New IP address");
        app.add_option("--mask", mask_, "New subnet mask");
        app.add_option("--gateway", gateway_, "New default gateway (0.0.0.0 for none)");
        app.add_option("--web-port", web_port_, "New web port (1-65535)");
        app.add_option("--name", name_, "New unit name (up to 8 characters)");
    }

    int Execute(Context& context) override {
        if (!AllMacsWellFormed(context, {mac_})) {
            return kExitBadInput;
        }
        ScanSession session(context);
        if (!session.Open()) {
            return kExitBadInput;
        }
        // Nothing is written on the strength of an incomplete search.
        if (!session.Search() || !session.SearchComplete()) {
            return kExitUnitFailed;
        }
        const std::optional<std::vector<std::size_t>> rows = RowsOf(context, session, {mac_});
        if (!rows) {
            return kExitBadInput;
        }
        const std::size_t row = rows->front();
        scan::NetworkSettingController& controller = session.Controller();
        controller.SetTicked(row, true);
        if (!ApplyEdits(controller, row)) {
            return kExitBadInput;
        }
        return WriteAndReport(context, session, UniqueKeys({mac_}));
    }

  private:
    // The list's cell rules, one option after the other. The address is
    // checked against the unit's mask and the mask against its address, so
    // when both change the one that fits the unit's present values goes
    // first.
    bool ApplyEdits(scan::NetworkSettingController& controller, std::size_t row) {
        std::vector<std::pair<ScanColumn, const std::optional<std::string>*>> edits;
        const scan::ScanElement& element = controller.RowElement(row);
        // A malformed address goes second: the mask's refusal comes first.
        const std::optional<net::Ipv4Address> typed_ip = ip_ ? net::ParseIpv4(*ip_) : std::nullopt;
        const bool address_first =
            !mask_ || !ip_ || (typed_ip && net::IsHostWithinMask(*typed_ip, element.subnet_mask));
        if (address_first) {
            edits = {{ScanColumn::kIpAddress, &ip_}, {ScanColumn::kSubnetMask, &mask_}};
        } else {
            edits = {{ScanColumn::kSubnetMask, &mask_}, {ScanColumn::kIpAddress, &ip_}};
        }
        edits.push_back({ScanColumn::kGateway, &gateway_});
        edits.push_back({ScanColumn::kWebPort, &web_port_});
        edits.push_back({ScanColumn::kName, &name_});
        for (const auto& [column, value] : edits) {
            if (*value && !controller.EditCell(row, column, **value)) {
                return false;
            }
        }
        return true;
    }

    std::string mac_;
    std::optional<std::string> ip_;
    std::optional<std::string> mask_;
    std::optional<std::string> gateway_;
    std::optional<std::string> web_port_;
    std::optional<std::string> name_;
};

class AssignCommand : public Command {
  public:
    AssignCommand()
        : Command("assign",
                  "Give the units consecutive IP addresses from a range, restart them and show "
                  "them as they answer") {}

    void Configure(CLI::App& app) override {
        app.add_option("--start", start_, "First address of the range")->required();
        app.add_option("--count", count_, "Number of addresses in the range (1-80)")->required();
        app.add_option("MAC", macs_, "MAC addresses of the units")->required();
    }

    int Execute(Context& context) override {
        if (!AllMacsWellFormed(context, macs_)) {
            return kExitBadInput;
        }
        ScanSession session(context);
        if (!session.Open()) {
            return kExitBadInput;
        }
        scan::NetworkSettingController& controller = session.Controller();
        // The range is checked before anything goes out on the network; its
        // fit with each unit's subnet once the units have answered.
        if (!controller.SetAssignmentRange(start_, count_)) {
            return kExitBadInput;
        }
        if (!session.Search() || !session.SearchComplete()) {
            return kExitUnitFailed;
        }
        const std::optional<std::vector<std::size_t>> rows = RowsOf(context, session, macs_);
        if (!rows) {
            return kExitBadInput;
        }
        for (std::size_t row : *rows) {
            controller.SetTicked(row, true);
        }
        // A range that would give a unit its subnet's network or broadcast
        // address (or any other address no unit can have) writes nothing.
        if (!controller.AutoAssign()) {
            return kExitBadInput;
        }
        // Report in the list's order, which is the order addresses were given.
        std::vector<std::string> keys = UniqueKeys(macs_);
        std::sort(keys.begin(), keys.end());
        return WriteAndReport(context, session, keys);
    }

  private:
    std::string start_;
    int count_ = 0;
    std::vector<std::string> macs_;
};

}  // namespace

std::unique_ptr<Command> MakeScanCommand() {
    return std::make_unique<ScanCommand>();
}
std::unique_ptr<Command> MakeNetsetCommand() {
    return std::make_unique<NetsetCommand>();
}
std::unique_ptr<Command> MakeAssignCommand() {
    return std::make_unique<AssignCommand>();
}

}  // namespace vr6200::cli
