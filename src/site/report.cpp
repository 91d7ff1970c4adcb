/*
 * Renders the system as one self-contained HTML page: a heading with the system totals, then
 * tables of units, stations, paging zones, block groups, remote response groups and the
 * communication matrix. BuildReportHtml reads the model only and builds the page as one string.
 * Html escapes text taken from the model and Row wraps cells that are already formatted, so names
 * and station numbers pass through Html before reaching Row, while computed numbers and addresses
 * go in as they are.
 */
#include "site/report.h"

#include <cstring>
#include <string_view>

#include "model/block_group.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace vr6200::site {

namespace {

// Single-byte unit text (Windows-1252 as the model keeps it by default) as
// escaped HTML in UTF-8.
std::string Html(std::string_view text) {
    // Markup characters become entities, control bytes become spaces and ASCII passes through.
    // Each byte from 0x80 up becomes a decimal character reference of its value, e.g. 0xE9 becomes
    // &#233;, which is é in both Windows-1252 and Unicode. The output is therefore plain ASCII,
    // which is also valid UTF-8.
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += ' ';
                } else if (c < 0x80) {
                    out += static_cast<char>(c);
                } else {
                    out += "&#" + std::to_string(c) + ";";
                }
        }
    }
    return out;
}

// Cells are inserted as given, so callers must escape model text first; head turns every cell into
// a header cell.
std::string Row(std::initializer_list<std::string> cells, bool head = false) {
    std::string row = "<tr>";
    for (const std::string& cell : cells)
        row += (head ? "<th>" : "<td>") + cell + (head ? "</th>" : "</td>");
    return row + "</tr>\n";
}

// No null check here: each caller tests the pointer first. An unnumbered station reads unit:line,
// e.g. 3:7.
std::string StationRef(const Station* station) {
    if (station->HasNumber())
        return station->GetStaNo();
    return std::to_string(station->GetExNo()) + ":" + std::to_string(station->GetStaId());
}

}  // namespace

std::string BuildReportHtml(System& system) {
    // The unit list is fetched once and drives the units, stations and matrix tables, so all three
    // list the same units in the same order.
    const std::vector<Exchange*> units = system.GetUnits();
    std::string html =
        "<html><head><meta charset=\"utf-8\"><style>"
        "body{font-size:8pt} table{border-collapse:collapse}"
        " th,td{border:1px solid #888;padding:2px 4px;white-space:nowrap}"
        " th{background:#ddd}</style></head><body>\n";
    html += "<h1>" + std::string(kReportTitle) + ": " + Html(system.GetSystemName()) + "</h1>\n";
    html += "<p>" + std::to_string(units.size()) + " unit(s); multicast " +
            net::FormatIpv4(system.GetMulticastAddress()) + ", ports from " +
            std::to_string(system.GetMulticastStartPort()) + "; station numbers of " +
            std::to_string(system.GetStaNoDigits()) + " digits.</p>\n";

    html += "<h2>Units</h2>\n<table>\n";
    html += Row({"Unit", "Name", "Model", "Address", "Subnet mask", "Gateway", "Web", "TCP", "UDP",
                 "WAN address", "WAN web", "Network"},
                true);
    for (const Exchange* unit : units) {
        html += Row({std::to_string(unit->GetExId()), Html(unit->GetExName()),
                     Html(unit->GetModelName()), net::FormatIpv4(unit->GetIpAddress()),
                     net::FormatIpv4(unit->GetSubnetMask()), net::FormatIpv4(unit->GetGateway()),
                     std::to_string(unit->GetWebPort()), std::to_string(unit->GetTcpPort()),
                     std::to_string(unit->GetUdpPort()), net::FormatIpv4(unit->GetWanIpAddress()),
                     std::to_string(unit->GetWanWebPort()), std::to_string(unit->GetNetworkId())});
    }
    html += "</table>\n";

    html += "<h2>Stations</h2>\n<table>\n";
    html += Row({"Unit", "Line", "Number", "Name", "Model", "Block group", "Remote group"}, true);
    for (const Exchange* unit : units) {
        // Only lines up to the unit's station count are listed, and lines with no station or with
        // model kModelNone are skipped.
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            const Station* station = unit->GetStation(line);
            if (!station || std::strcmp(station->GetModelName(), kModelNone) == 0)
                continue;
            const RemoteAnsGroup* remote = station->GetRemoteGroup();
            html += Row({std::to_string(unit->GetExId()) + " " + Html(unit->GetExName()),
                         std::to_string(line), Html(station->GetStaNo()),
                         Html(station->GetStaName()), Html(station->GetModelName()),
                         station->GetBlockGroup()
                             ? std::to_string(station->GetBlockGroup()->GetNumber())
                             : "",
                         remote && remote->GetRepresentative()
                             ? Html(StationRef(remote->GetRepresentative()))
                             : ""});
        }
    }
    html += "</table>\n";

    html += "<h2>Paging zones</h2>\n<table>\n";
    html += Row({"Zone", "Name", "Stations", "PA outputs"}, true);
    for (int number = 1; number <= system.GetMaxPagingZone(); ++number) {
        const Paging* zone = system.GetPagingZone(number);
        // Zones with neither stations nor outputs are left out, so the table lists only zones in
        // use.
        if (!zone || (zone->GetStations().empty() && zone->GetPaOutputs().empty()))
            continue;
        std::string stations;
        for (const Station* station : zone->GetStations())
            if (station)
                stations += (stations.empty() ? "" : ", ") + Html(StationRef(station));
        std::string outputs;
        for (AudioOut* output : zone->GetPaOutputs())
            if (output)
                outputs += (outputs.empty() ? "" : ", ") + std::to_string(output->GetExNo()) + ":" +
                           std::to_string(output->GetId());
        html += Row({std::to_string(number), Html(zone->GetName()), stations, outputs});
    }
    html += "</table>\n";

    html += "<h2>Block groups</h2>\n<table>\n";
    html += Row({"Group", "Blocks groups", "Blocks zones"}, true);
    for (int number = 1; number <= system.GetMaxBlockGroup(); ++number) {
        const BlockGroup* group = system.GetBlockGroup(number);
        if (!group)
            continue;
        // Group 0 and zone 0 stand for none.
        std::string groups;
        for (const BlockGroup* blocked : group->GetBlockedGroups())
            if (blocked && blocked->GetNumber() > 0)
                groups += (groups.empty() ? "" : ", ") + std::to_string(blocked->GetNumber());
        std::string zones;
        for (const Paging* zone : group->GetBlockedZones())
            if (zone && zone->GetNumber() > 0)
                zones += (zones.empty() ? "" : ", ") + std::to_string(zone->GetNumber());
        // A group whose lists hold only none entries gets no row.
        if (groups.empty() && zones.empty())
            continue;
        html += Row({std::to_string(number), groups, zones});
    }
    html += "</table>\n";

    html += "<h2>Remote response groups</h2>\n<table>\n";
    html += Row({"Representative", "Members"}, true);
    // Groups without a representative have no name to show and are skipped.
    for (const RemoteAnsGroup* group : system.GetRemoteGroups()) {
        if (!group || !group->GetRepresentative())
            continue;
        std::string members;
        for (const Station* member : group->GetMembers())
            if (member)
                members += (members.empty() ? "" : ", ") + Html(StationRef(member));
        html += Row({Html(StationRef(group->GetRepresentative())), members});
    }
    html += "</table>\n";

    html += "<h2>Communication matrix</h2>\n<table>\n";
    html += Row({"Unit", "Talks to", "Receives multicast from"}, true);
    for (const Exchange* unit : units) {
        int talks = 0;
        int receives = 0;
        std::string not_talking;
        for (const Exchange* other : units) {
            if (other == unit)
                continue;
            // Counts cover only the other units returned by GetUnits; each unit that cannot be
            // reached is listed by number.
            if (unit->GetConnectable(other->GetExId()))
                ++talks;
            else
                not_talking += (not_talking.empty() ? "" : ", ") + std::to_string(other->GetExId());
            // Multicast reception is counted on its own, whatever the talk setting for that unit.
            if (unit->GetReceiveMulticast(other->GetExId()))
                ++receives;
        }
        // others excludes the unit itself: with four units, where unit 1 talks to units 2 and 4
        // but not 3, the cell reads "2 of 3 (not 3)".
        const int others = static_cast<int>(units.size()) - 1;
        html += Row({std::to_string(unit->GetExId()) + " " + Html(unit->GetExName()),
                     std::to_string(talks) + " of " + std::to_string(others) +
                         (not_talking.empty() ? "" : " (not " + not_talking + ")"),
                     std::to_string(receives) + " of " + std::to_string(others)});
    }
    html += "</table>\n</body></html>\n";
    return html;
}

}  // namespace vr6200::site
