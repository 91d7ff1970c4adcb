// The diff of two systems lists exactly the edits made between them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/paging.h"
#include "site/diff.h"
#include "site_fixture.h"
#include "support/full_system.h"

namespace vr6200::site {
namespace {

using testing::BuildSite;
using testing::PutStation;

// Puts the same site, station numbers and zone 12 membership into both systems, so the diff shows
// only what a case's edit changed.
void BuildStations(System& system) {
    BuildSite(system, 3);
    ASSERT_EQ(system.SetStaNoDigits(3), 1);
    PutStation(system, 1, 1, kModelVR6200MS, "101");
    PutStation(system, 1, 2, kModelVR6200MS, "102");
    PutStation(system, 3, 4, kModelVR6200MS, "204");
    PutStation(system, 3, 5, kModelVR6200MS, "305");
    system.GetPagingZone(12)->AddStation(system.FindStation("101"));
}

// Gives one line per change, so a test compares the whole list, order included.
std::vector<std::string> Lines(const std::vector<Change>& changes) {
    std::vector<std::string> lines;
    for (const Change& change : changes)
        lines.push_back(ChangeLine(change));
    return lines;
}

TEST(Diff, AHandfulOfEditsListsExactlyThem) {
    struct DiffCase {
        const char* name;
        std::function<void(System&)> edit;
        std::vector<std::string> lines;
    };
    const DiffCase cases[] = {
        {"nothing", [](System&) {}, {}},
        {"a handful of edits",
         [](System& s) {
             // Station 204 had no name, which its line shows as none.
             ASSERT_TRUE(s.FindStation("204")->SetStaName("LOBBY"));
             s.GetPagingZone(12)->AddStation(s.FindStation("305"));
             // The zone edits come last in the expected list although they were made first,
             // because changes come out unit by unit and then by zone.
             s.GetPagingZone(12)->RemoveStation(s.FindStation("101"));
             ASSERT_TRUE(s.GetExchange(2)->SetExName("GATE"));
             ASSERT_TRUE(s.GetExchange(1)->SetTcpPort(5100));
             ASSERT_TRUE(s.FindStation("102")->SetCallForwarding(s.FindStation("204")));
         },
         {"unit 1 (EX-1) TCP port: 5000 \u2192 5100",
          "unit 1 (EX-1) station 102 call forwarding: none \u2192 204",
          "unit 2 (GATE) name: EX-2 \u2192 GATE",
          "unit 3 (EX-3) station 204 name: none \u2192 LOBBY", "zone 12: -station 101",
          "zone 12: +station 305"}},
        {"a unit added and a station removed",
         [](System& s) {
             s.InsertUnit(4, kModelVR6200EX);
             ASSERT_NE(s.GetExchange(1)->ChangeStationModel(2, kModelNone), nullptr);
         },
         {"unit 1 (EX-1) station 102: -station VR-6200MS", "unit 4 (VR6200EX): +unit VR-6200EX"}},
    };
    // Before and after are rebuilt for each case.
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        VR6200System before;
        VR6200System after;
        BuildStations(before);
        BuildStations(after);
        c.edit(after);
        EXPECT_EQ(Lines(DiffSystems(before, after)), c.lines);
    }
}

TEST(Diff, TwoFullSystemsBuiltAlikeAreTheSame) {
    VR6200System a;
    VR6200System b;
    // Two separate builds of the full system give no change, so nothing in the build differs from
    // one run to the next.
    files::BuildFullSystem(a);
    files::BuildFullSystem(b);
    EXPECT_EQ(Lines(DiffSystems(a, b)), std::vector<std::string>{});
}

}  // namespace
}  // namespace vr6200::site
