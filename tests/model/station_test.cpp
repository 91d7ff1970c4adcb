/*
 * Tests Station on the ModelTest fixture: its defaults, the checks its setters make, the limits of
 * its station lists, and the referrer registration that each reference to another station creates.
 * Setters return 1 or 0, and most cases first set a known value so that a rejection shows as that
 * value left in place. Later tests replace stations through ChangeStationModel and check that
 * every reference follows. They also reset settings, apply per-model rules before writing, and
 * drive all stations at once through AllStation, whose sample station is Sta(1, 1).
 */
#include <gtest/gtest.h>

#include "model/all_station.h"
#include "model/codepage.h"
#include "model_fixture.h"

namespace vr6200::testing {
namespace {

using StationTest = ModelTest;

TEST_F(StationTest, NewStationHasTheDefaults) {
    Station* s = Sta(1, 3);
    // A fresh station's id is its line number, and it starts with no number, shown as NONE.
    EXPECT_EQ(s->GetStaId(), 3);
    EXPECT_EQ(s->GetStaNo(), "NONE");
    EXPECT_EQ(s->GetStaName(), "");
    EXPECT_EQ(s->GetPagingAccess(), 1);
    EXPECT_EQ(s->GetControlAccess(), 0);
    EXPECT_EQ(s->GetDoorStationMode(), 0);
    EXPECT_EQ(s->GetReceiptMode(), 1);
    EXPECT_EQ(s->GetAutoCallTone(), 1);
    EXPECT_EQ(s->GetManualCallTone(), 1);
    EXPECT_EQ(s->GetMicLevel(), 2);
    EXPECT_EQ(s->GetSpeakerLevel(), 3);
    EXPECT_EQ(s->GetSignalLevel(), 3);
    EXPECT_EQ(s->GetMonitorTime(), 3);
    EXPECT_EQ(s->GetBgmInput(), 0);
    EXPECT_EQ(s->GetCalledCount(), 0);
    EXPECT_EQ(s->GetCallForwarding(), nullptr);
    EXPECT_EQ(s->GetMonitorStation(4, 16), nullptr);
    EXPECT_EQ(s->GetOnetouch("onetouch_oh"), "");
    EXPECT_EQ(s->GetDoorRemote(), nullptr);
    EXPECT_EQ(s->GetRemoteGroup(), nullptr);
    EXPECT_STREQ(s->GetModelName(), "NONE");
}

TEST_F(StationTest, NumberRule) {
    ASSERT_EQ(sys().SetStaNoDigits(3), 1);
    struct Case {
        const char* text;
        int accepted;
        const char* stored;
    } cases[] = {
        {"123", 1, "123"}, {"NONE", 1, "NONE"}, {"none", 1, "NONE"}, {"", 1, "NONE"},
        {"12", 0, "555"},  {"1234", 0, "555"},  {"1a3", 0, "555"},   {"555", 1, "555"},
    };
    for (const Case& c : cases) {
        Station* s = Sta(1, 1);
        // Each case starts from "555", so a rejected text reads back as "555".
        ASSERT_EQ(s->SetStaNo("555"), 1);
        // With 3 digits set, "none" and "" both store NONE, while 2 or 4 digits or a letter are
        // refused.
        EXPECT_EQ(s->SetStaNo(c.text), c.accepted) << c.text;
        EXPECT_EQ(s->GetStaNo(), c.stored) << c.text;
    }
}

TEST_F(StationTest, NameAndDialRules) {
    Station* s = Sta(1, 1);
    EXPECT_EQ(s->SetStaName("ABCDEFGH"), 1);
    // Names take at most 8 characters and may not contain a tab.
    EXPECT_EQ(s->SetStaName("ABCDEFGHI"), 0);
    EXPECT_EQ(s->SetStaName("a\tb"), 0);
    EXPECT_EQ(s->SetStaName("caf\xE9"), 1);  // Windows-1252: no lead bytes
    // Under the double-byte code page this text is refused; the code page is set back right after,
    // so later checks and tests see the single-byte one.
    SetCodePage(CodePage::kShiftJis932);
    EXPECT_EQ(s->SetStaName("x\x82\xA0"), 0);  // a double-byte lead byte
    SetCodePage(CodePage::kWindows1252);
    // The refused names left the earlier accepted one in place.
    EXPECT_EQ(s->GetStaName(), "caf\xE9");

    struct Case {
        const char* key;
        std::string text;
        int accepted;
    } dial[] = {
        {"onetouch_7", "0123*#PF", 1},
        {"onetouch_oh", "", 1},
        {"onetouch_0", std::string(20, '9'), 1},
        {"onetouch_0", std::string(21, '9'), 0},
        {"onetouch_8", "12A", 0},
        {"onetouch_9", "p", 0},
        {"onetouch_1", "1", 0},
        {"autodial_8", "5#", 1},
        {"autodial_9", "5", 0},
    };
    // One-touch text allows digits, *, #, P and F up to 20 characters; other letters, or 21
    // characters, are refused.
    for (const Case& c : dial) {
        // The key's prefix chooses between the autodial and onetouch setters.
        const bool autodial = std::string(c.key).rfind("autodial", 0) == 0;
        const int result = autodial ? s->SetAutodial(c.key, c.text) : s->SetOnetouch(c.key, c.text);
        EXPECT_EQ(result, c.accepted) << c.key << " " << c.text;
        if (c.accepted) {
            EXPECT_EQ(autodial ? s->GetAutodial(c.key) : s->GetOnetouch(c.key), c.text);
        }
    }
    // The refused "1" for onetouch_1 left the entry empty.
    EXPECT_EQ(s->GetOnetouch("onetouch_1"), "");
}

TEST_F(StationTest, LevelsAndTimers) {
    struct Case {
        // A pointer to member lets one table drive every setter; each call below goes to Sta(1,
        // 1).
        int (Station::*set)(int);
        int value;
        int accepted;
    } cases[] = {
        {&Station::SetMicLevel, 0, 0},     {&Station::SetMicLevel, 4, 0},
        {&Station::SetMicLevel, 3, 1},     {&Station::SetSpeakerLevel, 6, 0},
        {&Station::SetSpeakerLevel, 5, 1}, {&Station::SetSignalLevel, 0, 0},
        {&Station::SetMonitorTime, 11, 0}, {&Station::SetMonitorTime, 10, 1},
        {&Station::SetReceiptMode, 7, 1},  {&Station::SetPriorityAccess, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((Sta(1, 1)->*c.set)(c.value), c.accepted) << c.value;
    }
    // Of the mic levels tried, only 3 was taken, and 10 is the last monitor time set.
    EXPECT_EQ(Sta(1, 1)->GetMicLevel(), 3);
    EXPECT_EQ(Sta(1, 1)->GetMonitorTime(), 10);
}

TEST_F(StationTest, SetLimits) {
    Station* a = Sta(1, 1);
    for (int line = 2; line <= 16; ++line) {
        EXPECT_EQ(a->AddCalled(Sta(2, line)), 1);
        EXPECT_EQ(a->AddGroupMember(Sta(2, line)), 1);
    }
    // Past 15 entries, AddCalled still returns 1 but keeps and registers nothing, while
    // AddGroupMember returns 0.
    EXPECT_EQ(a->AddCalled(Sta(3, 1)), 1);  // not kept, still 1
    EXPECT_EQ(a->GetCalledCount(), 15);
    EXPECT_EQ(Sta(3, 1)->HasReferrer(a), false);
    EXPECT_EQ(a->AddGroupMember(Sta(3, 1)), 0);
    EXPECT_EQ(a->GetGroupMemberCount(), 15);
    EXPECT_EQ(a->AddCalled(nullptr), 0);
    EXPECT_EQ(a->AddGroupMember(nullptr), 0);
    a->SetMonitorStation(5, 1, Sta(3, 1));
    a->SetMonitorStation(1, 17, Sta(3, 1));
    a->SetMonitorStation(0, 1, Sta(3, 1));
    EXPECT_FALSE(Sta(3, 1)->HasReferrer(a));
    ExpectModelConsistent(sys());
}

TEST_F(StationTest, RegistrationLastsWhileAnyReferenceRemains) {
    Station* a = Sta(1, 1);
    Station* b = Sta(1, 2);
    a->AddCalled(b);
    a->SetCallForwarding(b);
    b->SetGroupHunting(a);
    EXPECT_TRUE(b->HasReferrer(a));
    EXPECT_TRUE(a->HasReferrer(b));
    // The pair stays registered while either station refers to the other, so removing a's two
    // references is not enough while b still hunts to a.
    a->RemoveCalled(b);
    a->SetCallForwarding(nullptr);
    EXPECT_TRUE(b->HasReferrer(a));  // b still refers to a
    b->SetGroupHunting(nullptr);
    EXPECT_FALSE(b->HasReferrer(a));
    EXPECT_FALSE(a->HasReferrer(b));
}

TEST_F(StationTest, ReplacedStationLeavesNoPointerBehind) {
    MakeUnits({kModelVR6200EX, kModelVR6200EX});
    Station* a = Number(1, 1, "11");
    Station* b = Number(2, 5, "25");
    ASSERT_EQ(b->SetStaName("desk"), 1);
    a->AddCalled(b);
    a->SetCallForwarding(b);
    a->SetMonitorStation(1, 1, b);
    a->SetMonitorStation(1, 2, b);
    b->AddGroupMember(a);
    b->SetAbsenceTransfer(b);  // refers to itself
    sys().GetPagingZone(9)->AddStation(b);
    sys().GetBlockGroup(3)->MoveMember(b);
    RemoteAnsGroup* remote = sys().GetRemoteGroup(b);
    remote->AddMember(b);
    remote->AddMember(a);

    // The old b is deleted. The new station keeps its number and name, and every reference to b
    // points at b2: the station fields, b's reference to itself, the paging zone, the block group
    // and the remote group.
    Station* b2 = Unit(2)->ChangeStationModel(5, kModelVR6290DS);  // b is deleted here
    ASSERT_NE(b2, nullptr);
    EXPECT_STREQ(b2->GetModelName(), "VR-6290DS");
    EXPECT_EQ(b2->GetStaNo(), "25");
    EXPECT_EQ(b2->GetStaName(), "desk");
    EXPECT_EQ(a->GetCalledStations(), std::vector<Station*>{b2});
    EXPECT_EQ(a->GetCallForwarding(), b2);
    EXPECT_EQ(a->GetMonitorStation(1, 1), b2);
    EXPECT_EQ(a->GetMonitorStation(1, 2), b2);
    EXPECT_EQ(b2->GetAbsenceTransfer(), b2);
    EXPECT_EQ(b2->GetGroupMembers(), std::vector<Station*>{a});
    EXPECT_EQ(sys().FindStation("25"), b2);
    EXPECT_EQ(sys().GetPagingZone(9)->GetStations(), std::vector<Station*>{b2});
    EXPECT_EQ(b2->GetBlockGroup(), sys().GetBlockGroup(3));
    EXPECT_EQ(b2->GetRemoteGroup(), remote);
    EXPECT_EQ(remote->GetRepresentative(), b2);
    EXPECT_EQ(sys().FindRemoteGroup(b2), remote);
    // The self-reference through absence transfer registers b2 as its own referrer.
    EXPECT_TRUE(b2->HasReferrer(b2));
    ExpectModelConsistent(sys());
}

TEST_F(StationTest, ResetSettingsDropsReferencesButKeepsIdentity) {
    Station* a = Number(1, 1, "11");
    Station* b = Sta(1, 2);
    ASSERT_EQ(a->SetStaName("desk"), 1);
    a->AddCalled(b);
    a->SetTimeForwarding(b);
    a->SetMicLevel(1);
    a->SetOnetouch("onetouch_7", "12");
    // Reset keeps the number and name, restores defaults such as mic level 2, and clears
    // references together with their registration.
    a->ResetSettings();
    EXPECT_EQ(a->GetStaNo(), "11");
    EXPECT_EQ(a->GetStaName(), "desk");
    EXPECT_EQ(a->GetCalledCount(), 0);
    EXPECT_EQ(a->GetTimeForwarding(), nullptr);
    EXPECT_EQ(a->GetMicLevel(), 2);
    EXPECT_EQ(a->GetOnetouch("onetouch_7"), "");
    EXPECT_FALSE(b->HasReferrer(a));
}

TEST_F(StationTest, ModelRulesBeforeWriting) {
    Station* master = Unit(1)->ChangeStationModel(1, kModelVR6230MS);
    master->SetDoorStationMode(1);
    // For the master model, ApplyAttributeRules clears the door station mode set just before.
    master->ApplyAttributeRules();
    EXPECT_EQ(master->GetDoorStationMode(), 0);

    Station* door = Unit(1)->ChangeStationModel(2, kModelVR6290DS);
    door->SetPagingAccess(1);
    door->SetControlAccess(1);
    door->SetReceiptMode(0);
    door->SetPriorityAccess(1);
    door->AddGroupMember(master);
    door->SetOnetouch("onetouch_7", "1");
    door->SetOnetouch("onetouch_0", "10");
    // For the door model, the rules clear paging, control and priority access, set receipt mode to
    // 1, and drop group members along with their registration. ApplyOnetouchRules clears
    // onetouch_7 but keeps onetouch_0.
    door->ApplyAttributeRules();
    door->ApplyOnetouchRules();
    EXPECT_EQ(door->GetPagingAccess(), 0);
    EXPECT_EQ(door->GetControlAccess(), 0);
    EXPECT_EQ(door->GetReceiptMode(), 1);
    EXPECT_EQ(door->GetPriorityAccess(), 0);
    EXPECT_EQ(door->GetGroupMemberCount(), 0);
    EXPECT_FALSE(master->HasReferrer(door));
    EXPECT_EQ(door->GetOnetouch("onetouch_7"), "");
    EXPECT_EQ(door->GetOnetouch("onetouch_0"), "10");
}

TEST_F(StationTest, ModelNamesAreListedInRegistrationOrder) {
    // The names are joined with '|' in the order the models were registered, starting with NONE.
    EXPECT_EQ(sys().GetStaManager().GetModelNames(),
              "NONE|VR-6200MS|VR-6230MS|VR-6240MS|VR-6250MS|VR-6270MS|VR-6290DS|VR-6700MS|"
              "VR-6760DS");
    // A name that is not registered exactly, even one differing by a single letter, yields
    // nullptr.
    EXPECT_EQ(Unit(1)->ChangeStationModel(1, "R-6200MS"), nullptr);
    EXPECT_EQ(Unit(1)->ChangeStationModel(1, "VR-9999"), nullptr);
}

TEST_F(StationTest, AllStationForwardsSettersToEveryStation) {
    MakeUnits({kModelVR6200EX, kModelVR6200EX});
    // Slot 3 has no unit in the system, so AllStation must leave this station at level 1.
    Unit(3)->GetStation(1)->SetMicLevel(1);  // slot 3 is not configured
    AllStation all(&sys());
    EXPECT_STREQ(all.GetModelName(), "ALL");
    EXPECT_EQ(all.SetMicLevel(3), 1);
    for (int slot = 1; slot <= 2; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            EXPECT_EQ(Sta(slot, line)->GetMicLevel(), 3);
        }
    }
    EXPECT_EQ(Sta(3, 1)->GetMicLevel(), 1);
    // An out-of-range level still returns 1 through AllStation, but no station changes.
    EXPECT_EQ(all.SetMicLevel(4), 1);
    EXPECT_EQ(Sta(2, 9)->GetMicLevel(), 3);
    EXPECT_EQ(all.GetMicLevel(), 3);
    // The call returns 1, yet every station keeps NONE and AllStation reads an empty number.
    EXPECT_EQ(all.SetStaNo("12"), 1);
    EXPECT_EQ(Sta(1, 1)->GetStaNo(), "NONE");
    EXPECT_EQ(all.GetStaNo(), "");

    Station* target = Sta(2, 16);
    EXPECT_EQ(all.SetCallForwarding(target), 1);
    EXPECT_EQ(Sta(1, 4)->GetCallForwarding(), target);
    // Forwarding is registered on each station, not on AllStation.
    EXPECT_TRUE(target->HasReferrer(Sta(1, 4)));
    // Operations that are not forwarded act on the sample station, registered properly.
    all.SetMonitorStation(2, 3, target);
    EXPECT_EQ(Sta(1, 1)->GetMonitorStation(2, 3), target);
    EXPECT_FALSE(target->HasReferrer(&all));
    ExpectModelConsistent(sys());
}

TEST_F(StationTest, DeletedRemoteGroupIsForgottenByStationsThatOnlyNameIt) {
    MakeUnits({kModelVR6200EX});
    RemoteAnsGroup* group = sys().GetRemoteGroup(Sta(1, 1));
    group->AddMember(Sta(1, 1));
    AllStation all(&sys());
    all.SetRemoteGroup(group);  // every station now names the group
    EXPECT_EQ(Sta(1, 9)->GetRemoteGroup(), group);
    // Deleting the group also clears it from stations that only name it, not just from its member.
    sys().DeleteRemoteGroup(group);
    EXPECT_EQ(Sta(1, 9)->GetRemoteGroup(), nullptr);
    Unit(1)->Reset();  // detaching the stations must not touch the deleted group
    ExpectModelConsistent(sys());
}

}  // namespace
}  // namespace vr6200::testing
