// Replacing one entry of a group call or called-station list, alone and
// through "(All Stations)".
#include <gtest/gtest.h>

#include <vector>

#include "model/all_station.h"
#include "model/station_entries.h"
#include "model_fixture.h"

namespace vr6200::testing {
namespace {

// Every station of the two units gets a number, 11 to 26 on unit 1 and 41 to 56 on unit 2, so each
// list entry can be named by its number.
class StationEntriesTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        MakeUnits({kModelVR6200EX, kModelVR6200EX});
        for (int line = 1; line <= 16; ++line) {
            Number(1, line, std::to_string(10 + line));
            Number(2, line, std::to_string(40 + line));
        }
    }
    // Reads whichever of the two lists a case is about, so each test runs unchanged for both.
    static const std::vector<Station*>& List(Station* s, StationList list) {
        return list == StationList::kGroupCall ? s->GetGroupMembers() : s->GetCalledStations();
    }
};

TEST_F(StationEntriesTest, EntryIsJudgedAsIfTheOldOneWereGone) {
    for (StationList list : {StationList::kGroupCall, StationList::kCalled}) {
        Station* owner = Sta(1, 1);
        // A full list: entries 12.. of both units.
        std::vector<Station*> full;
        // Indexes start one past the owner: i = 0 gives Sta(1, 2), i = 14 gives Sta(1, 16) and i =
        // 15 gives Sta(2, 1), continuing until the list capacity is reached.
        for (int i = 0; static_cast<int>(full.size()) < StationListCapacity(list); ++i) {
            full.push_back(Sta(1 + (i + 1) / 16, 1 + (i + 1) % 16));
        }
        for (Station* s : full) {
            // A null old entry stands for an empty field, so each call appends.
            ASSERT_EQ(ReplaceStationListEntry(*owner, list, nullptr, s), EntryStatus::kReplaced);
        }
        ASSERT_EQ(List(owner, list), full);
        Station* outside = Sta(2, 16);
        struct Case {
            const char* what;
            Station* old_entry;
            std::string number;
            EntryStatus status;
        } cases[] = {
            {"same number typed again", full[3], full[3]->GetStaNo(), EntryStatus::kUnchanged},
            {"own number", full[3], "11", EntryStatus::kOwnStation},
            {"listed in another field", full[3], full[5]->GetStaNo(), EntryStatus::kDuplicated},
            {"no such station", full[3], "99", EntryStatus::kNoStation},
            {"new entry in an empty field of a full list", nullptr, outside->GetStaNo(),
             EntryStatus::kDuplicated},
        };
        // Each case is refused or changes nothing and must leave the list untouched; a new entry
        // in a full list comes back as kDuplicated.
        for (const Case& c : cases) {
            EXPECT_EQ(ReplaceStationListEntry(*owner, list, c.old_entry, c.number), c.status)
                << c.what;
            EXPECT_EQ(List(owner, list), full) << c.what << ": the list is as it was";
        }
        // Replacing an entry of the full list: the new one takes its place.
        EXPECT_EQ(ReplaceStationListEntry(*owner, list, full[3], outside->GetStaNo()),
                  EntryStatus::kReplaced);
        // The new station takes index 3 rather than going to the end.
        std::vector<Station*> expected = full;
        expected[3] = outside;
        EXPECT_EQ(List(owner, list), expected);
        // The referrer registration moves with the entry.
        EXPECT_TRUE(outside->HasReferrer(owner));
        EXPECT_FALSE(full[3]->HasReferrer(owner));
        // An emptied field removes its entry.
        EXPECT_EQ(ReplaceStationListEntry(*owner, list, outside, ""), EntryStatus::kReplaced);
        expected.erase(expected.begin() + 3);
        EXPECT_EQ(List(owner, list), expected);
        ExpectModelConsistent(sys());
    }
}

TEST_F(StationEntriesTest, AllStationsForwardAddAndRemoveAndSkipTheNamedStation) {
    AllStation all(&sys());
    Station* target = Sta(2, 5);
    struct Case {
        const char* what;
        StationList list;
    } cases[] = {{"group call", StationList::kGroupCall}, {"called", StationList::kCalled}};
    for (const Case& c : cases) {
        // Through AllStation, the entry goes to every station except the target itself, which
        // Skipped counts.
        EXPECT_EQ(ReplaceStationListEntry(all, c.list, nullptr, target), EntryStatus::kReplaced)
            << c.what;
        EXPECT_EQ(all.Skipped(), 1) << c.what;
        for (Exchange* unit : sys().GetUnits()) {
            for (int line = 1; line <= 16; ++line) {
                Station* s = unit->GetStation(line);
                EXPECT_EQ(List(s, c.list).size(), s == target ? 0u : 1u) << c.what;
            }
        }
        // Shown in the sample's list: a second field with it is a duplicate.
        EXPECT_EQ(ReplaceStationListEntry(all, c.list, nullptr, target), EntryStatus::kDuplicated);
        // Replaced everywhere, then removed everywhere.
        Station* other = Sta(1, 9);
        // The target is replaced by other in every list that held it; Sta(2, 1) shows the result.
        EXPECT_EQ(ReplaceStationListEntry(all, c.list, target, other), EntryStatus::kReplaced);
        EXPECT_EQ(List(Sta(2, 1), c.list), std::vector<Station*>{other});
        // Skipped, so left as it was.
        EXPECT_EQ(List(other, c.list), std::vector<Station*>{target});
        // Removing other and then target empties every list, including other's own list, which
        // held target.
        EXPECT_EQ(ReplaceStationListEntry(all, c.list, other, nullptr), EntryStatus::kReplaced);
        EXPECT_EQ(ReplaceStationListEntry(all, c.list, target, nullptr), EntryStatus::kReplaced);
        for (Exchange* unit : sys().GetUnits()) {
            for (int line = 1; line <= 16; ++line) {
                EXPECT_TRUE(List(unit->GetStation(line), c.list).empty()) << c.what;
            }
        }
    }
    // Transfer targets: every station but the target itself.
    EXPECT_EQ(all.SetCallForwarding(target), 1);
    EXPECT_EQ(all.Skipped(), 1);
    EXPECT_EQ(target->GetCallForwarding(), nullptr);
    EXPECT_EQ(Sta(1, 2)->GetCallForwarding(), target);
    EXPECT_EQ(all.SetMicLevel(1), 1);
    // Skipped reflects only the latest call: the mic level reaches every station.
    EXPECT_EQ(all.Skipped(), 0);
    ExpectModelConsistent(sys());
}

}  // namespace
}  // namespace vr6200::testing
