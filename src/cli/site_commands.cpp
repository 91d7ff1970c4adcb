// The on-site commands: check, backups, restore, diff, report.
#include <CLI/CLI.hpp>

#include <sstream>

#include "cli/command.h"
#include "cli/http_setup.h"
#include "cli/output.h"
#include "cli/system_session.h"
#include "files/system_file.h"
#include "messages/messages.h"
#include "model/system.h"
#include "site/check.h"
#include "site/diff.h"
#include "site/snapshot.h"

namespace vr6200::cli {

namespace {

// Builds one finding's JSON object: the severity as its text, the unit number as it is, and the
// three unit texts converted to UTF-8. Unlike the text output, no EscapeControls step is applied
// here.
Json FindingJson(const site::Finding& finding) {
    Json entry = Json::object();
    entry["severity"] = site::SeverityText(finding.severity);
    entry["unit"] = finding.unit;
    entry["unit_name"] = UnitTextToUtf8(finding.unit_name);
    entry["subject"] = UnitTextToUtf8(finding.subject);
    entry["text"] = UnitTextToUtf8(finding.text);
    return entry;
}

// Opens the named system through a SystemSession and runs site::CheckSystem on it once. The same
// findings are reported either as a JSON object with system, findings and summary, or as one line
// per finding followed by the summary line.
class CheckCommand : public Command {
  public:
    CheckCommand() : Command("check", "Check a system for what would fail or change on upload") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
        app.add_flag("--strict", strict_, "Warnings fail the check too");
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        // Any status other than kExitOk from opening is returned as it is, so no check runs on a
        // system that was not opened.
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        const std::vector<site::Finding> findings = site::CheckSystem(session.GetSystem());
        if (context.Json()) {
            Json result = Json::object();
            result["system"] = UnitTextToUtf8(session.GetSystem().GetSystemName());
            Json list = Json::array();
            for (const site::Finding& finding : findings) {
                list.push_back(FindingJson(finding));
            }
            result["findings"] = list;
            result["summary"] = site::FindingSummary(findings);
            PrintJson(context.Out(), result);
        } else {
            for (const site::Finding& finding : findings) {
                // Each line is converted to UTF-8 and passed through EscapeControls before it is
                // written out.
                context.Out() << EscapeControls(UnitTextToUtf8(site::FindingLine(finding))) << "\n";
            }
            context.Out() << site::FindingSummary(findings) << "\n";
        }
        // Any error finding fails the check, and warnings fail it only with --strict; other
        // severities never change the status. Example: 0 errors and 2 warnings give kExitOk, or
        // kExitUnitFailed with --strict.
        const bool failed =
            site::CountSeverity(findings, site::Severity::kError) > 0 ||
            (strict_ && site::CountSeverity(findings, site::Severity::kWarning) > 0);
        return failed ? kExitUnitFailed : kExitOk;
    }

  private:
    std::string name_;
    bool strict_ = false;
};

// Lists the snapshots of the named system, located from the path of its opened document, as JSON
// entries or as a table.
class BackupsCommand : public Command {
  public:
    BackupsCommand()
        : Command("backups", "List the snapshots of a system, taken before its uploads") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
    }

    int Execute(Context& context) override {
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        const auto list = site::ListSnapshots(session.Document().GetPathName());
        if (context.Json()) {
            Json result = Json::array();
            for (const site::SnapshotInfo& info : list) {
                Json entry = Json::object();
                entry["name"] = info.name;
                entry["taken"] = info.taken;
                entry["units"] = info.units;
                entry["saved"] = info.saved;
                result.push_back(entry);
            }
            PrintJson(context.Out(), result);
            return kExitOk;
        }
        // The FILES column reads saved of units, so a snapshot with saved 5 and units 6 shows "5
        // of 6".
        TextTable table({"SNAPSHOT", "TAKEN", "FILES"});
        for (const site::SnapshotInfo& info : list) {
            table.AddRow({info.name, info.taken,
                          std::to_string(info.saved) + " of " + std::to_string(info.units)});
        }
        table.Print(context.Out());
        return kExitOk;
    }

  private:
    std::string name_;
};

// "1,3,7" -> {1, 3, 7}; nothing for anything else.
std::optional<std::vector<int>> ParseSlots(const std::string& text) {
    // getline splits on commas, and a trailing comma ends the list without an empty item, so "1,"
    // gives {1}; ",1" or "1,,3" hit an empty item and fail. Duplicates are kept: "3,3" gives {3,
    // 3}.
    std::vector<int> slots;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // At most two characters, all digits, which also keeps std::stoi from throwing or
        // overflowing; "007", "+1" and " 1" are refused.
        if (item.empty() || item.size() > 2 ||
            item.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const int slot = std::stoi(item);
        // The range 1 to 80 is the one the restore error text names; "0" and "81" are refused.
        if (slot < 1 || slot > 80) {
            return std::nullopt;
        }
        slots.push_back(slot);
    }
    // An empty input yields no items and so fails rather than returning an empty list.
    if (slots.empty()) {
        return std::nullopt;
    }
    return slots;
}

// The optional --units list is parsed before the system is opened. The session, the HTTP settings
// and site::RestoreSnapshot follow in that order. Only failing units are reported, then one
// completed or failed message.
class RestoreCommand : public Command {
  public:
    RestoreCommand()
        : Command("restore",
                  "Upload a snapshot back to the units, with the system's current name and "
                  "password") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
        app.add_option("SNAPSHOT", snapshot_, "Snapshot name, as 'backups' lists it")->required();
        app.add_option("--units", units_, "Only these units, by number: 1,3,7");
    }

    int Execute(Context& context) override {
        std::vector<int> slots;
        if (!units_.empty()) {
            const auto parsed = ParseSlots(units_);
            if (!parsed) {
                context.Error("bad unit list \"" + units_ + "\": numbers 1 to 80, comma separated");
                return kExitBadInput;
            }
            slots = *parsed;
        }
        SystemSession session(context);
        if (const int status = session.Open(name_); status != kExitOk) {
            return status;
        }
        http::TransferEnvironment environment;
        // HttpSettings fills the transfer environment from the context; a false result ends the
        // command as bad input before RestoreSnapshot is called.
        if (!HttpSettings(context, environment.http)) {
            return kExitBadInput;
        }
        const site::RestoreResult result = site::RestoreSnapshot(
            session.GetSystem(), session.Document().GetPathName(), snapshot_, slots, environment);
        // When the restore reports it did not start, its error text is shown and the status is
        // kExitBadInput. Unit results are read only after a start.
        if (!result.started) {
            context.Error(result.error);
            return kExitBadInput;
        }
        bool all_ok = true;
        // Units that succeeded print nothing, and each failed one prints its result line. An empty
        // unit list leaves all_ok true and reports completion.
        for (const site::UnitResult& unit : result.units) {
            if (!unit.ok) {
                all_ok = false;
                context.Message(EscapeControls(UnitTextToUtf8(site::UnitResultLine(unit))));
            }
        }
        context.Message(messages::English(
            {all_ok ? messages::MessageId::kRestoreCompleted : messages::MessageId::kRestoreFailed,
             {}}));
        return all_ok ? kExitOk : kExitUnitFailed;
    }

  private:
    std::string name_;
    std::string snapshot_;
    std::string units_;
};

// One side of a diff: "NAME" (the stored system), "NAME@SNAPSHOT" (one of
// its snapshots) or "units:NAME" (what its units hold now, downloaded).
class DiffSide {
  public:
    // kExitOk, kExitBadInput (with a message), or kExitUnitFailed when some
    // unit of a download failed (the side then holds the stored data of it).
    int Load(Context& context, const std::string& operand) {
        // The "units:" prefix is tested before '@', so "units:A@B" names a system "A@B". Otherwise
        // the last '@' splits: "a@b@c" gives system "a@b" and snapshot "c". "site@" leaves an
        // empty snapshot and loads the stored system.
        std::string name = operand;
        std::string snapshot;
        bool units = false;
        if (name.rfind(kUnitsPrefix, 0) == 0) {
            units = true;
            name = name.substr(std::string(kUnitsPrefix).size());
        } else if (const size_t at = name.rfind('@'); at != std::string::npos) {
            snapshot = name.substr(at + 1);
            name = name.substr(0, at);
        }
        // The name is looked up among the systems scanned in the working folder; an unknown name
        // ends the load before any password prompt.
        const auto systems = files::ScanSystems(context.Options().workdir);
        const auto known = systems.find(name);
        if (known == systems.end()) {
            context.Error("unknown system: " + name);
            return kExitBadInput;
        }
        // The prompt carries the system name because a diff calls Load once per side and asks for
        // each side's password separately.
        const auto password = context.SystemPassword("Password of " + name + ": ");
        if (!password) {
            return kExitBadInput;
        }
        if (!files::CheckSystemPassword(name, *password, context.Options().workdir)) {
            context.Message("Invalid password.");
            return kExitBadInput;
        }
        // With a snapshot named, LoadSnapshot fills system_ from the system file path and the
        // snapshot name, and the load returns without reading the stored system.
        if (!snapshot.empty()) {
            std::string error;
            if (!site::LoadSnapshot(system_, known->second, snapshot, error)) {
                context.Error(error + " (" + operand + ")");
                return kExitBadInput;
            }
            return kExitOk;
        }
        // The stored system is read for both the plain and the units: forms. For units: it is what
        // the download starts from.
        if (!files::LoadSystem(system_, known->second).system_file_read) {
            context.Error("cannot read " + known->second.string());
            return kExitBadInput;
        }
        if (!units) {
            return kExitOk;
        }
        http::TransferEnvironment environment;
        if (!HttpSettings(context, environment.http)) {
            return kExitBadInput;
        }
        std::string failures;
        // Only looks: a unit that took other credentials keeps them.
        http::DownloadAll(system_, environment, failures, http::UnitCredentials::kLeaveAsFound);
        // A failed download is reported under the connection-failure header. It returns
        // kExitUnitFailed rather than kExitBadInput, so the diff still runs with what was loaded.
        if (!failures.empty()) {
            context.Message(messages::English({messages::MessageId::kConnectionFailureHeader, {}}) +
                            "\n" + failures);
            return kExitUnitFailed;
        }
        return kExitOk;
    }

    System& system() { return system_; }

  private:
    static constexpr char kUnitsPrefix[] = "units:";
    VR6200System system_;
};

// Loads side A, then side B, and diffs A as earlier against B as later. Only kExitBadInput from
// either side stops the command; a side that returned kExitUnitFailed is still compared. Example:
// A loads, B's download fails for one unit, the changes are printed and kExitUnitFailed is
// returned.
class DiffCommand : public Command {
  public:
    DiffCommand()
        : Command("diff",
                  "What changed between two systems: NAME, NAME@SNAPSHOT or units:NAME (what "
                  "the units hold now)") {}

    void Configure(CLI::App& app) override {
        app.add_option("A", a_, "The earlier side")->required();
        app.add_option("B", b_, "The later side")->required();
    }

    int Execute(Context& context) override {
        DiffSide a;
        DiffSide b;
        const int status_a = a.Load(context, a_);
        if (status_a == kExitBadInput) {
            return status_a;
        }
        const int status_b = b.Load(context, b_);
        if (status_b == kExitBadInput) {
            return status_b;
        }
        const std::vector<site::Change> changes = site::DiffSystems(a.system(), b.system());
        if (context.Json()) {
            Json list = Json::array();
            for (const site::Change& change : changes) {
                Json entry = Json::object();
                entry["where"] = UnitTextToUtf8(change.where);
                entry["what"] = change.what;
                entry["before"] = UnitTextToUtf8(change.before);
                entry["after"] = UnitTextToUtf8(change.after);
                // Any kind other than kAdded or kRemoved is written as "changed".
                entry["kind"] = change.kind == site::Change::Kind::kAdded     ? "added"
                                : change.kind == site::Change::Kind::kRemoved ? "removed"
                                                                              : "changed";
                list.push_back(entry);
            }
            PrintJson(context.Out(), list);
        } else {
            // The unit's texts in UTF-8; the line's own arrow is UTF-8 already.
            for (site::Change change : changes) {
                change.where = EscapeControls(UnitTextToUtf8(change.where));
                change.before = EscapeControls(UnitTextToUtf8(change.before));
                change.after = EscapeControls(UnitTextToUtf8(change.after));
                context.Out() << site::ChangeLine(change) << "\n";
            }
        }
        // A's failure status takes precedence over B's; with both at kExitOk the result is
        // kExitOk.
        return status_a != kExitOk ? status_a : status_b;
    }

  private:
    std::string a_;
    std::string b_;
};

}  // namespace

// The command classes live in an anonymous namespace, so these factories are how other files
// create them; each call returns a new instance.
std::unique_ptr<Command> MakeDiffCommand() {
    return std::make_unique<DiffCommand>();
}

std::unique_ptr<Command> MakeBackupsCommand() {
    return std::make_unique<BackupsCommand>();
}

std::unique_ptr<Command> MakeRestoreCommand() {
    return std::make_unique<RestoreCommand>();
}

std::unique_ptr<Command> MakeCheckCommand() {
    return std::make_unique<CheckCommand>();
}

}  // namespace vr6200::cli
