// The on-site commands: check, backups, restore, diff, report.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/system_session.h"
#include "model/system.h"
#include "site/check.h"

namespace vr6200::cli {

namespace {

Json FindingJson(const site::Finding& finding) {
    Json entry = Json::object();
    entry["severity"] = site::SeverityText(finding.severity);
    entry["unit"] = finding.unit;
    entry["unit_name"] = UnitTextToUtf8(finding.unit_name);
    entry["subject"] = UnitTextToUtf8(finding.subject);
    entry["text"] = UnitTextToUtf8(finding.text);
    return entry;
}

class CheckCommand : public Command {
  public:
    CheckCommand() : Command("check", "Check a system for what would fail or change on upload") {}

    void Configure(CLI::App& app) override {
        app.add_option("NAME", name_, "System name")->required();
        app.add_flag("--strict", strict_, "Warnings fail the check too");
    }

    int Execute(Context& context) override {
        SystemSession session(context);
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
                context.Out() << EscapeControls(UnitTextToUtf8(site::FindingLine(finding))) << "\n";
            }
            context.Out() << site::FindingSummary(findings) << "\n";
        }
        const bool failed =
            site::CountSeverity(findings, site::Severity::kError) > 0 ||
            (strict_ && site::CountSeverity(findings, site::Severity::kWarning) > 0);
        return failed ? kExitUnitFailed : kExitOk;
    }

  private:
    std::string name_;
    bool strict_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() {
    return std::make_unique<CheckCommand>();
}

}  // namespace vr6200::cli
