// Each rule of the check from a small system that shows it; a clean system
// has no finding.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/paging.h"
#include "model/ports.h"
#include "model/remote_group.h"
#include "site/check.h"
#include "site_fixture.h"
#include "support/full_system.h"

namespace vr6200::site {
namespace {

using testing::BuildSite;
using testing::PutStation;

// Each case is one rule: `edit` runs on a fresh three-unit site, `kinds` must equal the set of
// finding kinds exactly, and `severity` and `unit` are checked against the first finding only.
struct CheckCase {
    const char* name;
    std::function<void(System&)> edit;
    std::set<FindingKind> kinds;
    Severity severity;
    // The multicast case expects 0, since its start port is set on the system rather than on a
    // unit.
    int unit;  // the unit the first finding names
};

// Collapses the findings into a set, so repeated findings of one kind count once and their order
// does not matter, while an extra or absent kind still fails the comparison.
std::set<FindingKind> KindsOf(const std::vector<Finding>& findings) {
    std::set<FindingKind> kinds;
    for (const Finding& finding : findings)
        kinds.insert(finding.kind);
    return kinds;
}

// Puts every finding on a line of its own for failure messages, so a mismatch shows everything the
// check reported.
std::string Lines(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings)
        text += FindingLine(finding) + "\n";
    return text;
}

TEST(Check, EachRuleFromASmallSystem) {
    const CheckCase cases[] = {
        {"duplicate address",
         [](System& s) {
             // Slot 2 takes the address BuildSite gave slot 1, so two units share one connect
             // address; the finding names unit 2, the later of the pair.
             ASSERT_TRUE(
                 s.GetExchange(2)->SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 11)));
         },
         {FindingKind::kDuplicateConnectAddress},
         Severity::kError,
         2},
        {"address is the broadcast of a narrowed subnet",
         [](System& s) {
             // The setters refuse it; the check guards the upload all the same.
             s.GetExchange(1)->GetImpl()->subnetMask =
                 net::Ipv4Address::FromOctets(255, 255, 255, 252);
         },
         {FindingKind::kAddressNotHost},
         Severity::kError,
         1},
        {"gateway outside the subnet",
         [](System& s) {
             // A gateway on another network than unit 3's own address is only a warning.
             ASSERT_TRUE(s.GetExchange(3)->SetGateway(net::Ipv4Address::FromOctets(10, 0, 0, 1)));
         },
         {FindingKind::kGatewayOutsideSubnet},
         Severity::kWarning,
         3},
        {"duplicate station number",
         [](System& s) {
             // Stations on two units share the number 201, and the finding names unit 2.
             PutStation(s, 1, 1, kModelVR6200MS, "201");
             PutStation(s, 2, 1, kModelVR6200MS, "201");
         },
         {FindingKind::kDuplicateStationNumber},
         Severity::kError,
         2},
        {"door station as transfer target",
         [](System& s) {
             Station* master = PutStation(s, 1, 1, kModelVR6200MS, "201");
             Station* door = PutStation(s, 1, 2, kModelVR6290DS, "202");
             // Written straight into the impl, so no setter is involved in making a door station
             // the forwarding target.
             master->GetImpl()->callForwarding = door;
         },
         {FindingKind::kDoorStationTransferTarget},
         Severity::kWarning,
         1},
        {"door station as group call member",
         [](System& s) {
             Station* master = PutStation(s, 2, 1, kModelVR6200MS, "201");
             Station* door = PutStation(s, 2, 2, kModelVR6290DS, "202");
             // Appended to the impl's member list directly, as in the forwarding case above.
             master->GetImpl()->groupMembers.push_back(door);
         },
         {FindingKind::kDoorStationGroupMember},
         Severity::kWarning,
         2},
        {"zone output not in PA mode",
         [](System& s) {
             // Unit 3 becomes an MI so that it has an audio output to put in a zone.
             ASSERT_NE(s.ChangeExchangeModel(3, kModelVR6200MI), nullptr);
             AudioOut* output = s.GetExchange(3)->GetAudioOut(1);
             ASSERT_NE(output, nullptr);
             ASSERT_TRUE(output->SetMode("PA_PAG"));
             s.GetPagingZone(12)->AddPaOutput(output);
             // The order matters: the output joins zone 12 while it is in PA mode and only then
             // switches to PBX, so the zone ends up holding an output that is not in PA mode.
             ASSERT_TRUE(output->SetMode("PBX"));
         },
         {FindingKind::kPaOutputNotInPaMode},
         Severity::kWarning,
         3},
        {"zone station without number",
         [](System& s) {
             Station* station = PutStation(s, 1, 1, kModelVR6200MS, "201");
             s.GetPagingZone(3)->AddStation(station);
             // The number is cleared after the station has joined zone 3, so the zone holds a
             // station with no number.
             station->GetImpl()->staNo.clear();
         },
         {FindingKind::kZoneStationPruned},
         Severity::kWarning,
         1},
        {"remote group of door stations only",
         [](System& s) {
             Station* door = PutStation(s, 1, 3, kModelVR6290DS, "203");
             RemoteAnsGroup* group = s.GetRemoteGroup(door);
             group->GetMembers();
             ASSERT_NE(group, nullptr);
             // The door station becomes the only member of its own remote group, so the group
             // consists of door stations alone.
             group->AddMember(door);
         },
         {FindingKind::kRemoteGroupDissolved},
         Severity::kWarning,
         1},
        {"NAPT units sharing a WAN address with overlapping TCP ports",
         [](System& s) {
             for (int slot : {1, 2}) {
                 Exchange* unit = s.GetExchange(slot);
                 ASSERT_TRUE(unit->SetWanIpAddress(net::Ipv4Address::FromOctets(203, 0, 113, 5)));
                 ASSERT_TRUE(unit->SetWanWebPort(8000 + slot));
                 ASSERT_TRUE(unit->SetWanTcpPort(5000 + slot));
                 ASSERT_TRUE(unit->SetWanUdpPort(6000 + 20 * slot));
                 // Both units share one WAN address and network id, and their TCP starts, 5001 and
                 // 5002, are one apart; the finding names unit 2.
                 ASSERT_TRUE(unit->SetNetworkId(2));
             }
         },
         {FindingKind::kPortBlockOverlap},
         Severity::kError,
         2},
        {"multicast ports beyond 65535",
         [](System& s) { ASSERT_TRUE(s.SetMulticastStartPort(65530)); },
         {FindingKind::kMulticastPortsBeyondRange},
         Severity::kError,
         0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a system of its own, so no edit carries into the next case.
        VR6200System system;
        BuildSite(system, 3);
        // The call returns 1 on success, and the cases use three-digit numbers such as 201.
        ASSERT_EQ(system.SetStaNoDigits(3), 1);
        c.edit(system);
        const std::vector<Finding> findings = CheckSystem(system);
        EXPECT_EQ(KindsOf(findings), c.kinds) << Lines(findings);
        // Every case expects a kind, so an empty result has already failed above; skipping keeps
        // front() off an empty vector.
        if (findings.empty())
            continue;
        EXPECT_EQ(findings.front().severity, c.severity) << Lines(findings);
        EXPECT_EQ(findings.front().unit, c.unit) << Lines(findings);
        EXPECT_NE(FindingLine(findings.front()).find(SeverityText(c.severity)), std::string::npos);
    }
}

TEST(Check, CleanSystemsHaveNoFinding) {
    VR6200System small;
    BuildSite(small, 3);
    EXPECT_TRUE(CheckSystem(small).empty()) << Lines(CheckSystem(small));
    // An empty list still reports all three counts, each as zero.
    EXPECT_EQ(FindingSummary({}), "0 error(s), 0 warning(s), 0 note(s)");
}

}  // namespace
}  // namespace vr6200::site
