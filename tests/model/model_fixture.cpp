/*
 * Checks that the model holds no reference to a station that is not on a line. It first collects
 * every station of every slot as live, and builds the set of allowed referrers: the system, the
 * stations, zones, block groups and remote groups. Then it checks that zones, block groups, remote
 * groups and the number directory hold only live stations with consistent back links. Finally it
 * checks that each live station's outgoing references reach live stations that register it in
 * return.
 */
#include "model_fixture.h"

#include <algorithm>
#include <vector>

namespace vr6200::testing {

// An ASSERT failure returns only from this function. The calling test carries on.
void ExpectModelConsistent(System& system) {
    std::set<const Station*> live;
    // The system is an allowed referrer, since every live station must list it.
    std::set<const StationListener*> listeners = {&system};
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange* unit = system.GetExchange(slot);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetExId(), slot);
        for (int line = 1; line <= 16; ++line) {
            live.insert(unit->GetStation(line));
            listeners.insert(unit->GetStation(line));
        }
    }
    // Zones and block groups are indexed from 0 through the maximum inclusive.
    for (int z = 0; z <= system.GetMaxPagingZone(); ++z) {
        listeners.insert(system.GetPagingZone(z));
        for (Station* s : system.GetPagingZone(z)->GetStations()) {
            EXPECT_TRUE(live.count(s)) << "zone " << z << " holds a dead station";
        }
    }
    for (int g = 0; g <= system.GetMaxBlockGroup(); ++g) {
        listeners.insert(system.GetBlockGroup(g));
        for (BlockGroupMember* m : system.GetBlockGroup(g)->GetMembers()) {
            EXPECT_EQ(m->GetBlockGroup(), system.GetBlockGroup(g));
            if (Station* s = m->AsStation()) {
                EXPECT_TRUE(live.count(s)) << "block group " << g << " holds a dead station";
            }
        }
    }
    for (RemoteAnsGroup* group : system.GetRemoteGroups()) {
        listeners.insert(group);
        EXPECT_TRUE(live.count(group->GetRepresentative()));
        for (Station* s : group->GetMembers()) {
            EXPECT_TRUE(live.count(s)) << "remote group holds a dead station";
            EXPECT_EQ(s->GetRemoteGroup(), group);
        }
    }
    // Each directory key must equal its station's number.
    for (const auto& [number, station] : system.GetStationDirectory()) {
        ASSERT_TRUE(live.count(station)) << "directory holds a dead station";
        EXPECT_EQ(station->GetStaNo(), number);
    }
    for (const Station* station : live) {
        EXPECT_TRUE(station->HasReferrer(&system));
        for (const StationListener* l : station->GetReferrers()) {
            EXPECT_TRUE(listeners.count(l)) << "referrer that is no live model object";
        }
        // Targets gather called stations, group members, the four single forwarding-type links
        // when set, and the 4 by 16 monitor grid.
        std::vector<Station*> targets = station->GetCalledStations();
        for (Station* s : station->GetGroupMembers()) {
            targets.push_back(s);
        }
        for (Station* s : {station->GetTimeForwarding(), station->GetCallForwarding(),
                           station->GetAbsenceTransfer(), station->GetGroupHunting()}) {
            if (s != nullptr) {
                targets.push_back(s);
            }
        }
        for (int g = 1; g <= 4; ++g) {
            for (int n = 1; n <= 16; ++n) {
                if (Station* s = station->GetMonitorStation(g, n)) {
                    targets.push_back(s);
                }
            }
        }
        for (Station* target : targets) {
            ASSERT_TRUE(live.count(target)) << "station refers to a dead station";
            EXPECT_TRUE(target->HasReferrer(station)) << "reference without registration";
            // Mutual: the target must also appear among the source's referrers.
            EXPECT_TRUE(station->HasReferrer(target)) << "registration not mutual";
        }
        // A numbered station must be counted under its own number.
        if (station->HasNumber()) {
            EXPECT_GE(system.CountStationsWithNumber(station->GetStaNo()), 1);
        }
    }
}

}  // namespace vr6200::testing
