// Inserting and removing units, and the full-system scenario that must stay free of
// dangling pointers and leaks (the sanitizer build runs it too).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "model/password.h"
#include "model_fixture.h"

namespace vr6200::testing {
namespace {

using UnitsTest = ModelTest;

// Inserting at slot 2 must shift the MI and IP station units to slots 3 and 4, renumber their
// ExIds and stations, and give the new unit the system name and password.
TEST_F(UnitsTest, InsertMovesTheFollowingUnitsUp) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI, kModelVR6700MS});
    ASSERT_EQ(sys().SetSystemName("Plant"), 1);
    ASSERT_EQ(sys().SetPassword(EncodePassword("Plant", "pw")), 1);
    Exchange* mi = Unit(2);
    Exchange* ip = Unit(3);
    Station* ipStation = Number(3, 1, "31");
    // Unit 1's flags for slots 2 and 3 are set so the test can watch them move with their units.
    Unit(1)->SetConnectable(2, 1);
    Unit(1)->SetReceiveMulticast(3, 1);

    sys().InsertUnit(2, kModelVR6760DS);
    EXPECT_EQ(sys().GetUnitCount(), 4);
    EXPECT_STREQ(Unit(2)->GetModelName(), "VR-6760DS");
    EXPECT_EQ(Unit(2)->GetExId(), 2);
    EXPECT_EQ(Unit(2)->GetSystemName(), "Plant");
    EXPECT_EQ(Unit(2)->GetPassword(), sys().GetPassword());
    EXPECT_EQ(Unit(3), mi);
    EXPECT_EQ(Unit(4), ip);
    EXPECT_EQ(mi->GetExId(), 3);
    EXPECT_EQ(ip->GetExId(), 4);
    EXPECT_EQ(ipStation->GetExNo(), 4);
    EXPECT_STREQ(Unit(5)->GetModelName(), "NONE");
    EXPECT_EQ(Unit(5)->GetExId(), 5);
    // Flags of the other units move with the slots; the new slot is reachable.
    EXPECT_EQ(Unit(1)->GetConnectable(3), 1);
    EXPECT_EQ(Unit(1)->GetReceiveMulticast(4), 1);
    // The new unit in slot 2 gets both flags set in unit 1, while the empty slot 5 stays
    // unconnected.
    EXPECT_EQ(Unit(1)->GetConnectable(2), 1);
    EXPECT_EQ(Unit(1)->GetReceiveMulticast(2), 1);
    EXPECT_EQ(Unit(1)->GetConnectable(5), 0);
    ExpectModelConsistent(sys());
}

// An insert position past the last unit is pulled down to the first free slot, so one unit plus an
// insert at 9 ends up in slot 2. Slot 0 and an unknown model are ignored, which leaves two units.
TEST_F(UnitsTest, InsertBehindTheLastUnitLeavesNoGap) {
    MakeUnits({kModelVR6200EX});
    sys().InsertUnit(9, kModelVR6200MI);
    EXPECT_STREQ(Unit(2)->GetModelName(), "VR-6200MI");
    EXPECT_STREQ(Unit(9)->GetModelName(), "NONE");
    sys().InsertUnit(0, kModelVR6200MI);
    sys().InsertUnit(1, "VR-9999");
    EXPECT_EQ(sys().GetUnitCount(), 2);
    ExpectModelConsistent(sys());
}

// Removing slot 2 moves slots 3 and 4 down one place. The slot freed at the end gets a new record
// instead of the removed one.
TEST_F(UnitsTest, RemoveMovesTheFollowingUnitsDown) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI, kModelVR6700MS, kModelVR6200EX});
    Exchange* ip = Unit(3);
    Exchange* last = Unit(4);
    ExchangeImpl* removedRecord = Unit(2)->GetImpl();
    Unit(1)->SetConnectable(3, 1);
    Unit(1)->SetConnectable(2, 1);
    // Unit 4 flags receiving from its own slot. After the removal it sits in slot 3, so the flag
    // must now be read at 3.
    Unit(4)->SetReceiveMulticast(4, 1);

    sys().RemoveUnit(2);
    EXPECT_EQ(sys().GetUnitCount(), 3);
    EXPECT_EQ(Unit(2), ip);
    EXPECT_EQ(Unit(3), last);
    EXPECT_EQ(ip->GetExId(), 2);
    EXPECT_STREQ(Unit(4)->GetModelName(), "NONE");
    EXPECT_NE(Unit(4)->GetImpl(), removedRecord);  // the freed slot starts afresh
    EXPECT_EQ(Unit(4)->GetExId(), 4);
    EXPECT_EQ(Unit(1)->GetConnectable(2), 1);  // was slot 3
    EXPECT_EQ(Unit(1)->GetConnectable(3), 0);
    EXPECT_EQ(last->GetReceiveMulticast(3), 1);
    EXPECT_EQ(last->GetReceiveMulticast(4), 0);

    // Slot 0 is out of range and slot 4 now holds a placeholder, so neither call changes the
    // count.
    sys().RemoveUnit(0);
    sys().RemoveUnit(4);
    EXPECT_EQ(sys().GetUnitCount(), 3);
    ExpectModelConsistent(sys());
}

// With all 80 slots filled, an insert is refused outright: nothing is shifted out and slot 5 keeps
// its model.
TEST_F(UnitsTest, FullSystemRefusesAnotherUnit) {
    for (int slot = 1; slot <= 80; ++slot) {
        sys().InsertUnit(slot, kModelVR6200EX);
    }
    EXPECT_EQ(sys().GetUnitCount(), 80);
    sys().InsertUnit(5, kModelVR6200MI);
    EXPECT_EQ(sys().GetUnitCount(), 80);
    EXPECT_STREQ(Unit(5)->GetModelName(), "VR-6200EX");
}

// ---------------------------------------------------------------------------
// Full system

const char* const kUnitModels[] = {kModelVR6200EX, kModelVR6200MI, kModelVR6700MS, kModelVR6760DS};
// Six station models for exchange lines, picked by (slot + line) % 6 so that neighbouring lines
// differ.
const char* const kLineModels[] = {kModelVR6200MS, kModelVR6230MS, kModelVR6240MS,
                                   kModelVR6250MS, kModelVR6270MS, kModelVR6290DS};

std::string NumberOf(int slot, int line) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", slot, line);
    return text;
}

// Every reference between stations, written with the stations' numbers, so that it can
// be compared across replacements of the objects.
std::multiset<std::string> ReferenceSignature(System& system) {
    // A multiset keeps duplicate entries, so a reference recorded twice must still be recorded
    // twice after the replacements.
    std::multiset<std::string> signature;
    for (int slot = 1; slot <= 80; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            Station* s = system.GetExchange(slot)->GetStation(line);
            // Stations are written by number, not by pointer, so signatures taken before and after
            // objects are replaced can be compared.
            const std::string from = s->GetStaNo() + "->";
            for (Station* t : s->GetCalledStations()) {
                signature.insert(from + "called " + t->GetStaNo());
            }
            for (Station* t : s->GetGroupMembers()) {
                signature.insert(from + "member " + t->GetStaNo());
            }
            if (s->GetCallForwarding()) {
                signature.insert(from + "fwd " + s->GetCallForwarding()->GetStaNo());
            }
            if (s->GetGroupHunting()) {
                signature.insert(from + "hunt " + s->GetGroupHunting()->GetStaNo());
            }
            for (int g = 1; g <= 4; ++g) {
                for (int n = 1; n <= 16; ++n) {
                    if (Station* t = s->GetMonitorStation(g, n)) {
                        signature.insert(from + "mon " + t->GetStaNo());
                    }
                }
            }
            if (s->GetBlockGroup()) {
                signature.insert(from + "block " + std::to_string(s->GetBlockGroup()->GetNumber()));
            }
            if (s->GetRemoteGroup()) {
                signature.insert(from + "remote " +
                                 s->GetRemoteGroup()->GetRepresentative()->GetStaNo());
            }
        }
    }
    // Zone 0 is left out, as the scenario puts stations only into zones 1 to 160.
    for (int z = 1; z <= 160; ++z) {
        for (Station* s : system.GetPagingZone(z)->GetStations()) {
            signature.insert("zone " + std::to_string(z) + " " + s->GetStaNo());
        }
    }
    return signature;
}

// Builds a full 80-unit system with every line numbered and cross-referenced, then replaces,
// removes and inserts objects. After each stage the model must stay consistent. Where objects are
// only swapped out and back, the reference signature must also be unchanged.
TEST_F(UnitsTest, FullSystemSurvivesModelChangesInsertRemoveAndClear) {
    // Four digits, so NumberOf's slot-and-line numbers fit.
    ASSERT_EQ(sys().SetStaNoDigits(4), 1);
    for (int slot = 1; slot <= 80; ++slot) {
        // The models repeat in groups of four (EX, MI, 6700MS, 6760DS), so slots 3, 7, 11 and so
        // on hold IP station units.
        sys().InsertUnit(slot, kUnitModels[(slot - 1) % 4]);
    }
    ASSERT_EQ(sys().GetUnitCount(), 80);

    // Number every line; give exchange lines master and door station models.
    for (int slot = 1; slot <= 80; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            if (Unit(slot)->IsExchangeUnit()) {
                Unit(slot)->ChangeStationModel(line, kLineModels[(slot + line) % 6]);
            }
            Number(slot, line, NumberOf(slot, line));
        }
    }
    // 80 units times 16 lines, with every number distinct.
    ASSERT_EQ(sys().GetStationDirectory().size(), 1280u);

    // References of every kind, across units.
    for (int slot = 1; slot <= 80; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            Station* s = Sta(slot, line);
            Station* next = Sta(slot % 80 + 1, line);
            Station* far = Sta((slot + 40) % 80 + 1, 17 - line);
            s->AddCalled(next);
            s->AddCalled(far);
            s->AddGroupMember(far);
            s->SetCallForwarding(next);
            s->SetTimeForwarding(far);
            s->SetAbsenceTransfer(s);
            s->SetGroupHunting(next);
            s->SetMonitorStation(1 + line % 4, line, far);
            s->SetMonitorStation(1, 16, next);
            // Picks the MI unit of the slot's group of four; for example, slot 7 gives (6 / 4) * 4
            // + 2 = 6.
            Exchange* mi = Unit(((slot - 1) / 4) * 4 + 2);
            s->SetDoorRemote(mi->GetContactOut(line));
            sys().GetBlockGroup((slot + line) % 32)->MoveMember(s);
            sys().GetPagingZone((slot * 16 + line) % 160 + 1)->AddStation(s);
            sys().GetPagingZone(line)->AddStation(s);
        }
        if (Unit(slot)->IsExchangeUnit()) {
            for (int n = 1; n <= 2; ++n) {
                // Zones slot + 1 and slot + 2 stay within 160 for slots up to 80.
                sys().GetPagingZone(slot + n)->AddPaOutput(Unit(slot)->GetAudioOut(n));
            }
            RemoteAnsGroup* remote = sys().GetRemoteGroup(Sta(slot, 1));
            for (int line = 1; line <= 4; ++line) {
                remote->AddMember(Sta(slot, line));
            }
        }
    }
    for (int g = 1; g <= 31; ++g) {
        // Group g blocks group (g * 7) % 32 (for example, 1 blocks 7) and zone g * 5, which is at
        // most 155.
        sys().GetBlockGroup(g)->AddBlockedGroup(sys().GetBlockGroup((g * 7) % 32));
        sys().GetBlockGroup(g)->AddBlockedZone(sys().GetPagingZone(g * 5));
    }
    ExpectModelConsistent(sys());
    const std::multiset<std::string> before = ReferenceSignature(sys());

    // Every line to another model and back: the references follow the new objects.
    for (int slot = 1; slot <= 80; ++slot) {
        Exchange* unit = Unit(slot);
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            const std::string original = unit->GetStation(line)->GetModelName();
            if (unit->IsIpStationUnit()) {
                // The unit takes only its own model: a new object of the same model.
                ASSERT_NE(unit->ChangeStationModel(line, original), nullptr);
                continue;
            }
            // Each line passes through VR-6290DS and NONE before going back to its model. The
            // later signature check shows the references were carried to the new objects.
            ASSERT_NE(unit->ChangeStationModel(line, kModelVR6290DS), nullptr);
            ASSERT_NE(unit->ChangeStationModel(line, kModelNone), nullptr);
            ASSERT_NE(unit->ChangeStationModel(line, original), nullptr);
        }
    }
    ExpectModelConsistent(sys());
    EXPECT_EQ(ReferenceSignature(sys()), before);

    // Every exchange and multi-interface unit to the other kind and back keeps its data.
    for (int slot = 1; slot <= 80; ++slot) {
        const std::string original = Unit(slot)->GetModelName();
        if (Unit(slot)->IsIpStationUnit()) {
            continue;
        }
        // EX and MI units swap to the other kind and back.
        const char* other = Unit(slot)->IsExchangeUnit() ? kModelVR6200MI : kModelVR6200EX;
        ASSERT_NE(sys().ChangeExchangeModel(slot, other), nullptr);
        ASSERT_NE(sys().ChangeExchangeModel(slot, original), nullptr);
    }
    ExpectModelConsistent(sys());
    EXPECT_EQ(ReferenceSignature(sys()), before);
    EXPECT_EQ(sys().GetUnitCount(), 80);

    // IP station units through every other model and back: their line 1 loses its
    // number on an exchange, but nothing may dangle.
    for (int slot = 3; slot <= 80; slot += 4) {
        for (const char* model :
             {kModelVR6200EX, kModelVR6760DS, kModelVR6200MI, kModelNone, kModelVR6700MS}) {
            ASSERT_NE(sys().ChangeExchangeModel(slot, model), nullptr);
        }
    }
    ExpectModelConsistent(sys());

    // Remove and insert units in the middle and at both ends.
    for (int slot : {1, 40, 78, 2}) {
        sys().RemoveUnit(slot);
        ExpectModelConsistent(sys());
    }
    EXPECT_EQ(sys().GetUnitCount(), 76);
    // 77 lies within the filled slots both times, so each insert shifts units instead of being
    // pulled down.
    for (int slot : {1, 30, 77, 77}) {
        sys().InsertUnit(slot, kUnitModels[slot % 4]);
        ExpectModelConsistent(sys());
    }
    EXPECT_EQ(sys().GetUnitCount(), 80);
    // ExIds must run from 1 to 80 with no gap after all the shifting.
    for (int slot = 1; slot <= 80; ++slot) {
        EXPECT_EQ(Unit(slot)->GetExId(), slot);
    }

    // Resetting single units drops every reference to their stations and ports.
    Unit(2)->Reset();
    Unit(5)->Reset();
    ExpectModelConsistent(sys());

    // Load at the end leaves no units and an empty directory, still consistent.
    sys().Load();
    EXPECT_EQ(sys().GetUnitCount(), 0);
    EXPECT_TRUE(sys().GetStationDirectory().empty());
    ExpectModelConsistent(sys());
}

}  // namespace
}  // namespace vr6200::testing
