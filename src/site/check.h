// The check before an upload: what save or upload would silently change, and
// what makes units fail, as findings for the user to read.
#pragma once

#include <string>
#include <vector>

namespace vr6200 {
class System;
}

namespace vr6200::site {

// The texts the desktop program shows with the findings before an upload.

enum class Severity { kError, kWarning, kNote };

// "error", "warning", "note".
const char* SeverityText(Severity severity);

// The kinds of finding, one per rule of the check.
enum class FindingKind {
    kDuplicateConnectAddress,    // two units share address, web port and network
    kAddressNotHost,             // the address is no host of the unit's own subnet
    kBadSubnetMask,              // the subnet mask is not a valid mask
    kGatewayOutsideSubnet,       // the gateway lies outside the unit's subnet
    kDuplicateStationNumber,     // two stations share a number
    kDoorStationTransferTarget,  // a door station as a transfer target: dropped
    kDoorStationGroupMember,     // a door station as a group call member: dropped
    kPaOutputNotInPaMode,        // a zone's output not in mode PA_PAG: pruned
    kZoneStationPruned,          // a zone's station without number or unit: pruned
    kRemoteGroupDissolved,       // a remote group without a qualifying member
    kRemoteGroupMemberPruned,    // a remote group's member that does not qualify
    kPortBlockOverlap,           // two units on one address with overlapping ports
    kPortBlockBeyondRange,       // a unit's port block passes 65535
    kMulticastPortsBeyondRange,  // the multicast ports of the units pass 65535
};

struct Finding {
    Severity severity = Severity::kError;
    FindingKind kind = FindingKind::kDuplicateConnectAddress;
    int unit = 0;           // slot of the unit concerned, 0 for the system
    std::string unit_name;  // its name
    std::string subject;    // "station 204", "zone 12", "web port 80", ... (may be empty)
    std::string text;       // what is wrong, in one sentence
};

// Every finding of the system: units in slot order, system-wide ones last,
// errors before warnings before notes within each.
// Reads the model only.
std::vector<Finding> CheckSystem(System& system);

// "error: unit 3 (EX-2) station 204: <text>"
std::string FindingLine(const Finding& finding);

// "N error(s), N warning(s), N note(s)" (the line a clean system prints).
std::string FindingSummary(const std::vector<Finding>& findings);

int CountSeverity(const std::vector<Finding>& findings, Severity severity);

}  // namespace vr6200::site
