/*
 * Checks a finished scan against a stored system. It finds the system in the working folder, asks
 * for and checks its password, and loads it. Each scan result is turned into a site::FoundUnit,
 * and site::CompareFound matches them to the system's units. Only units not found as expected are
 * reported.
 */
#include "cli/site_scan.h"

#include "cli/output.h"
#include "cli/scan_session.h"
#include "files/system_file.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "site/expected.h"

namespace vr6200::cli {

int CompareScanAgainst(Context& context, ScanSession& session, const std::string& system_name) {
    const auto systems = files::ScanSystems(context.Options().workdir);
    const auto known = systems.find(system_name);
    if (known == systems.end()) {
        context.Error("unknown system: " + system_name);
        return kExitBadInput;
    }
    const auto password = context.SystemPassword("Password: ");
    if (!password) {
        return kExitBadInput;
    }
    if (!files::CheckSystemPassword(system_name, *password, context.Options().workdir)) {
        context.Message("Invalid password.");
        return kExitBadInput;
    }
    VR6200System system;
    if (!files::LoadSystem(system, known->second).system_file_read) {
        context.Error("cannot read " + known->second.string());
        return kExitBadInput;
    }
    std::vector<site::FoundUnit> found;
    // Each result keeps its key and the element's type, web port and name, with the IP address
    // formatted as text for the comparison.
    for (const auto& [key, element] : session.Engine().GetResults()) {
        found.push_back({key, element->type, net::FormatIpv4(element->ip_address),
                         element->web_port, element->name});
    }
    bool all_found = true;
    std::string lines;
    for (const site::UnitMatch& match : site::CompareFound(system, found)) {
        if (match.status != site::MatchStatus::kFound) {
            all_found = false;
            lines += EscapeControls(UnitTextToUtf8(site::MatchLine(match))) + "\n";
        }
    }
    // In text mode the header line always prints, with any mismatches after it. In JSON mode
    // nothing goes to Out, and any mismatch lines go to Err.
    if (!context.Json()) {
        context.Out() << "Against system " << system_name << ": "
                      << (all_found ? "every unit found where expected\n" : "\n") << lines;
    } else if (!all_found) {
        context.Err() << lines;
    }
    return all_found ? kExitOk : kExitUnitFailed;
}

}  // namespace vr6200::cli
