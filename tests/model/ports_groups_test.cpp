/*
 * Tests ports and groups on the system built by the ModelTest fixture, reached through sys(), Unit
 * and Sta, with Number giving a station a number. Port setters return 1 when a value is taken and
 * 0 when it is not. Mode words are matched without regard to case and read back in upper case. The
 * group tests check size limits, the referrer registration that each membership adds to a station,
 * how groups follow a station replaced by ChangeStationModel, and what PruneForWrite drops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/block_group.h"

#include "model_fixture.h"

namespace vr6200::testing {
namespace {

using PortsTest = ModelTest;
using GroupsTest = ModelTest;

TEST_F(PortsTest, ModeWords) {
    Exchange* mi = sys().ChangeExchangeModel(1, kModelVR6200MI);
    AudioIn* in = mi->GetAudioIn(1);
    EXPECT_EQ(in->SetMode("pbx"), 1);
    EXPECT_EQ(in->GetMode(), "PBX");
    // A rejected word is not simply ignored: the mode reads NONE afterwards, not the PBX set
    // before.
    EXPECT_EQ(in->SetMode("LINE"), 0);
    EXPECT_EQ(in->GetMode(), "NONE");
    EXPECT_EQ(in->SetLineAttr("dp20"), 1);
    EXPECT_EQ(in->SetLineAttr("DP30"), 0);
    // After the accepted dp20 and the rejected DP30, the attribute reads PB.
    EXPECT_EQ(in->GetLineAttr(), "PB");
    EXPECT_EQ(in->SetLineStart("timing_start"), 1);
    EXPECT_EQ(in->GetLineStart(), "TIMING_START");

    AudioOut* out = mi->GetAudioOut(2);
    EXPECT_EQ(out->SetMode("pa_pag"), 1);
    EXPECT_EQ(out->GetMode(), "PA_PAG");
    EXPECT_EQ(out->SetMode("BGM"), 0);
    EXPECT_EQ(out->GetMode(), "NONE");
    // Writing the raw code through GetImpl bypasses SetMode; GetMode then both reports NONE and
    // stores 0 back.
    out->GetImpl()->mode = 3;  // a code outside the list reads as NONE and is reset
    EXPECT_EQ(out->GetMode(), "NONE");
    EXPECT_EQ(out->GetImpl()->mode, 0);

    ContactIn* contact = mi->GetContactIn(16);
    EXPECT_EQ(contact->SetMode("busy_input2"), 1);
    EXPECT_EQ(contact->GetMode(), "BUSY_INPUT2");
    EXPECT_EQ(contact->SetMode("TOGGLE"), 0);
    EXPECT_EQ(contact->GetMode(), "NONE");
}

TEST_F(PortsTest, AudioInputModeChangeIsAnnounced) {
    struct Recorder : Observer {
        Hint last = nullptr;
        void Update(Observable*, Hint hint) override { last = hint; }
    } recorder;
    AudioIn* in = sys().ChangeExchangeModel(1, kModelVR6200MI)->GetAudioIn(2);
    // Registered without a handle, so the observer is removed by hand below, before recorder goes
    // out of scope.
    in->AddObserver(&recorder);
    in->SetMode("BGM");
    EXPECT_EQ(recorder.last, kHintAudioInMode);
    in->DeleteObserver(&recorder);
}

TEST_F(PortsTest, AccessCodeLevelsAndIds) {
    AudioIn* in = sys().ChangeExchangeModel(1, kModelVR6200MI)->GetAudioIn(1);
    struct Case {
        const char* text;
        int accepted;
    } cases[] = {{"7", 1}, {"07", 1}, {"", 1}, {"123", 0}, {"1a", 0}, {"none", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(in->SetAccess(c.text), c.accepted) << c.text;
    }
    EXPECT_EQ(in->GetAccess(), "none");
    EXPECT_EQ(in->GetInputLevel(), 0);
    // Input levels go up to 3; the output level starts at 3 and rejects 4.
    EXPECT_EQ(in->SetInputLevel(4), 0);
    EXPECT_EQ(in->SetInputLevel(3), 1);
    AudioOut* out = Unit(1)->GetAudioOut(1);
    EXPECT_EQ(out->GetOutputLevel(), 3);
    EXPECT_EQ(out->SetOutputLevel(4), 0);
    EXPECT_EQ(in->SetId(3), 0);
    EXPECT_EQ(Unit(1)->GetContactIn(1)->SetId(17), 0);
    EXPECT_EQ(Unit(1)->GetContactIn(1)->SetId(16), 1);
    EXPECT_EQ(Unit(1)->GetContactOut(16)->GetId(), 16);
}

TEST_F(PortsTest, OperationNumber) {
    struct Case {
        int digits;
        const char* text;
        int accepted;
        const char* stored;
    } cases[] = {
        {3, "12", 1, "012"},    {3, "5", 1, "005"},     {3, "005", 1, "005"}, {3, "1234", 0, "777"},
        {3, "0", 1, ""},        {3, "000", 1, ""},      {3, "", 1, ""},       {3, "12a", 0, "777"},
        {4, "1025", 0, "0777"}, {4, "1024", 1, "1024"}, {2, "99", 1, "99"},   {2, "100", 0, "77"},
    };
    for (const Case& c : cases) {
        // Each case sets its digit count first, so the case decides the range checked below.
        ASSERT_EQ(sys().SetCtrlNoDigits(c.digits), 1);
        ContactOut* out = Unit(1)->GetContactOut(1);
        // A baseline of "777" only fits three or more digits; with two, "77" is set instead, so a
        // rejected value shows as the baseline left in place.
        ASSERT_EQ(out->SetOperationNumber("777"), c.digits >= 3 ? 1 : 0);
        if (c.digits == 2) {
            ASSERT_EQ(out->SetOperationNumber("77"), 1);
        }
        // Worked cases: with 3 digits, "12" is stored as "012", and "0", "000" or "" clear the
        // number; with 4 digits, 1024 passes and 1025 fails; with 2 digits, 99 passes and 100
        // fails.
        EXPECT_EQ(out->SetOperationNumber(c.text), c.accepted) << c.digits << " " << c.text;
        EXPECT_EQ(out->GetOperationNumber(), c.stored) << c.digits << " " << c.text;
    }
}

TEST_F(GroupsTest, PagingZoneLimitsAndName) {
    MakeUnits({kModelVR6200EX});
    Paging* zone = sys().GetPagingZone(1);
    EXPECT_EQ(zone->SetName("ABCDEFGHI"), 0);
    EXPECT_EQ(zone->SetName(""), 0);
    EXPECT_EQ(zone->SetName("Hall"), 1);
    EXPECT_EQ(zone->SetNumber(161), 0);
    // Adds 176 stations, but only the first 160 (slots 1 to 10) are kept, so Sta(11, 1) is neither
    // a member nor registered with the zone as a referrer.
    for (int slot = 1; slot <= 11; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            zone->AddStation(Sta(slot, line));
        }
    }
    EXPECT_EQ(zone->GetStations().size(), 160u);
    EXPECT_FALSE(zone->HasStation(Sta(11, 1)));
    EXPECT_FALSE(Sta(11, 1)->HasReferrer(zone));
    EXPECT_TRUE(Sta(10, 16)->HasReferrer(zone));
    // Clearing the zone also removes its registration as referrer on each station.
    zone->RemoveAllStations();
    EXPECT_FALSE(Sta(10, 16)->HasReferrer(zone));
}

TEST_F(GroupsTest, BlockGroupLimitsAndMembership) {
    BlockGroup* group = sys().GetBlockGroup(5);
    for (int g = 0; g <= 31; ++g) {
        // Adding groups 0 to 31, group 5 itself included, gives 32 entries; the null added next is
        // ignored.
        group->AddBlockedGroup(sys().GetBlockGroup(g));
    }
    group->AddBlockedGroup(nullptr);
    EXPECT_EQ(group->GetBlockedGroups().size(), 32u);
    for (int z = 0; z <= 160; ++z) {
        group->AddBlockedZone(sys().GetPagingZone(z));
    }
    EXPECT_EQ(group->GetBlockedZones().size(), 161u);
    EXPECT_EQ(sys().GetBlockGroup(0)->GetBlockedGroups().size(), 32u);
    EXPECT_EQ(group->SetNumber(32), 0);

    Station* s = Sta(1, 1);
    // MoveMember takes the station out of group 0 and puts it into this group; RemoveMember below
    // leaves it in no group at all.
    group->MoveMember(s);
    EXPECT_EQ(s->GetBlockGroup(), group);
    EXPECT_FALSE(sys().GetBlockGroup(0)->HasMember(s));
    EXPECT_TRUE(s->HasReferrer(group));
    group->RemoveMember(s);
    EXPECT_EQ(s->GetBlockGroup(), nullptr);
    EXPECT_FALSE(s->HasReferrer(group));
}

// Members keep their joining order through any mix of leaving, rejoining
// and being destroyed, however many leave (the list is compacted lazily).
TEST(BlockGroupMembers, OrderSurvivesLeavingInAnyOrder) {
    // Built from nullptr, so the group is used here without the fixture's system.
    BlockGroup group(nullptr);
    std::vector<std::unique_ptr<BlockGroupMember>> owned;
    std::vector<BlockGroupMember*> expected;
    for (int i = 0; i < 300; ++i) {
        owned.push_back(std::make_unique<BlockGroupMember>());
        group.AddMember(owned.back().get());
        expected.push_back(owned.back().get());
    }
    // Each leave removes a member, mirrors the removal in expected, and checks that both the group
    // and the member forget the membership.
    auto leave = [&](BlockGroupMember* member) {
        EXPECT_EQ(group.RemoveMember(member), 1);
        expected.erase(std::find(expected.begin(), expected.end(), member));
        EXPECT_EQ(member->GetBlockGroup(), nullptr);
        EXPECT_FALSE(group.HasMember(member));
    };
    // The first 150 in joining order (as when a system is cleared), checking
    // the list now and then, so some checks fall between compactions.
    for (int i = 0; i < 150; ++i) {
        leave(owned[i].get());
        // Checks after i = 0, 37, 74, 111 and 148.
        if (i % 37 == 0) {
            EXPECT_EQ(group.GetMembers(), expected);
        }
    }
    EXPECT_EQ(group.RemoveMember(owned[3].get()), 0);  // gone already
    leave(owned[299].get());                           // the last one
    leave(owned[200].get());                           // one from the middle
    // A member that left and joins again goes to the end, not back to its old place.
    group.AddMember(owned[5].get());                   // rejoins at the end
    expected.push_back(owned[5].get());
    group.AddMember(owned[5].get());  // twice changes nothing
    expected.erase(std::find(expected.begin(), expected.end(), owned[250].get()));
    owned[250].reset();  // a destroyed member is forgotten
    EXPECT_EQ(group.GetMembers(), expected);
    for (BlockGroupMember* member : expected) {
        EXPECT_TRUE(group.HasMember(member));
        EXPECT_EQ(member->GetBlockGroup(), &group);
    }
    // Leaves 150 to 298 except 200 (already gone) and 250 (destroyed). With 0 to 149 and 299 also
    // gone, only the rejoined owned[5] remains.
    for (int i = 150; i < 299; ++i) {
        if (i != 200 && i != 250) {
            leave(owned[i].get());
        }
    }
    EXPECT_EQ(group.GetMembers(), expected);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(expected[0], owned[5].get());
}

TEST_F(GroupsTest, RemoteGroupRepresentativeAndLimit) {
    MakeUnits({kModelVR6200EX, kModelVR6200EX});
    Station* a = Number(1, 1, "11");
    Station* b = Number(1, 2, "12");
    Station* c = Number(1, 3, "13");
    // GetRemoteGroup(a) yields a group that FindRemoteGroup then finds under a, its
    // representative.
    RemoteAnsGroup* group = sys().GetRemoteGroup(a);
    EXPECT_EQ(group->AddMember(a), 1);
    EXPECT_EQ(group->AddMember(b), 1);
    EXPECT_EQ(group->AddMember(c), 1);
    // Null returns 1 but adds nothing, and a repeat of b returns 0, so the count stays at 3.
    EXPECT_EQ(group->AddMember(nullptr), 1);
    EXPECT_EQ(group->AddMember(b), 0);  // already in this group
    EXPECT_EQ(group->GetMemberCount(), 3);
    EXPECT_EQ(group->GetRepresentative(), a);
    EXPECT_EQ(sys().FindRemoteGroup(a), group);

    // Removing the representative hands the role to another member and drops the lookup under a.
    group->RemoveMember(a);
    Station* rep = group->GetRepresentative();
    EXPECT_TRUE(rep == b || rep == c);
    EXPECT_EQ(sys().FindRemoteGroup(rep), group);
    EXPECT_EQ(sys().FindRemoteGroup(a), nullptr);
    EXPECT_EQ(a->GetRemoteGroup(), nullptr);

    RemoteAnsGroup* other = sys().GetRemoteGroup(Sta(2, 1));
    EXPECT_EQ(other->AddMember(b), 0);  // b belongs to the first group
    EXPECT_FALSE(other->HasMember(b));
    // Sixteen members fill the group; a seventeenth station is rejected and stays without a remote
    // group.
    for (int line = 1; line <= 16; ++line) {
        other->AddMember(Sta(2, line));
    }
    EXPECT_EQ(other->GetMemberCount(), 16);
    EXPECT_EQ(other->AddMember(Sta(1, 10)), 0);
    EXPECT_EQ(Sta(1, 10)->GetRemoteGroup(), nullptr);
    ExpectModelConsistent(sys());
}

TEST_F(GroupsTest, RemoteGroupPruningBeforeWriting) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI});
    Station* a = Number(1, 1, "11");
    Station* b = Number(1, 2, "12");
    Station* c = Sta(1, 3);  // no number
    RemoteAnsGroup* group = sys().GetRemoteGroup(a);
    group->AddMember(a);
    group->AddMember(b);
    group->AddMember(c);
    // The replacement keeps its place as representative; pruning then drops it together with the
    // unnumbered c, leaving b.
    Station* door = Unit(1)->ChangeStationModel(1, kModelVR6290DS);
    ASSERT_EQ(group->GetRepresentative(), door);
    EXPECT_TRUE(group->PruneForWrite());
    EXPECT_EQ(group->GetRepresentative(), b);
    EXPECT_EQ(group->GetMembers(), std::vector<Station*>{b});
    EXPECT_EQ(sys().FindRemoteGroup(b), group);

    Unit(1)->ChangeStationModel(2, kModelVR6290DS);
    // Once b is also replaced by the door model, pruning returns false and the test deletes the
    // group.
    EXPECT_FALSE(group->PruneForWrite());
    sys().DeleteRemoteGroup(group);
    EXPECT_TRUE(sys().GetRemoteGroups().empty());
    ExpectModelConsistent(sys());
}

TEST_F(GroupsTest, PagingZonePruningBeforeWriting) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI});
    Paging* zone = sys().GetPagingZone(3);
    Station* numbered = Number(1, 1, "11");
    zone->AddStation(numbered);
    zone->AddStation(Sta(1, 2));           // no number
    zone->AddStation(Number(5, 1, "51"));  // slot above the unit count
    zone->AddPaOutput(Unit(1)->GetAudioOut(1));
    zone->AddPaOutput(Unit(2)->GetAudioOut(1));  // mode NONE
    zone->PruneForWrite();
    EXPECT_EQ(zone->GetStations(), std::vector<Station*>{numbered});
    EXPECT_EQ(zone->GetPaOutputs(), std::vector<AudioOut*>{Unit(1)->GetAudioOut(1)});
}

TEST_F(GroupsTest, ZonesFollowReplacedStations) {
    Station* old = Sta(1, 1);
    sys().GetPagingZone(1)->AddStation(old);
    Station* replacement = Unit(1)->ChangeStationModel(1, kModelVR6200MS);
    EXPECT_EQ(sys().GetPagingZone(1)->GetStations(), std::vector<Station*>{replacement});
    // The replacement also takes the old station's place in block group 0.
    EXPECT_EQ(replacement->GetBlockGroup(), sys().GetBlockGroup(0));
}

}  // namespace
}  // namespace vr6200::testing
