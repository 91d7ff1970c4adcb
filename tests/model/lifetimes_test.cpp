// Observers across replacement and death of what they watch: units, ports, stations,
// zones and groups; removal and insertion of units; the collective objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/all_exchange.h"
#include "model/all_station.h"
#include "model_fixture.h"

namespace vr6200::testing {
namespace {

using LifetimesTest = ModelTest;

// Records "<hint>" for each update and "gone" for each death notice, and the last source.
struct Recorder : Observer {
    // Each entry is the hint text of an update, "-" for an update with a null hint, or "gone" for
    // a death notice, so tests can compare whole sequences.
    std::vector<std::string> log;
    Observable* lastSource = nullptr;
    void Update(Observable* source, Hint hint) override {
        lastSource = source;
        log.push_back(hint != nullptr ? static_cast<const char*>(hint) : "-");
    }
    void OnObservableGone(Observable* source) override {
        lastSource = source;
        log.push_back("gone");
    }
};

TEST_F(LifetimesTest, ModelChangesHandTheWatchersToTheNewObjects) {
    struct Case {
        const char* from;
        const char* to;
        bool outputsReplaced;  // the new model builds new audio output objects
    };
    // The check below expects the first output notice to be kHintReplaced exactly when
    // outputsReplaced is true. For the last two cases it must not be.
    const Case cases[] = {
        {kModelNone, kModelVR6200EX, true},      {kModelVR6200EX, kModelVR6200MI, true},
        {kModelVR6200MI, kModelVR6200EX, true},  {kModelVR6200EX, kModelVR6700MS, false},
        {kModelVR6700MS, kModelVR6760DS, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a new system. The watchers and handles of the previous case went
        // out of scope at the end of its iteration, before the system they watched is replaced
        // here.
        SetUp();
        // For kModelNone no unit is made, so Unit(1) is the empty slot that a new system holds,
        // and its first audio output is still read below.
        if (std::string(c.from) != kModelNone) {
            MakeUnits({c.from});
        }
        Recorder unitWatcher;
        Recorder outputWatcher;
        Recorder stationWatcher;
        Exchange* before = Unit(1);
        // Taken before the model change, so the watch sits on the object that the change may
        // replace.
        AudioOut* outputBefore = before->GetImpl()->audioOuts[0].get();
        ScopedObservation unit(&unitWatcher, before);
        ScopedObservation output(&outputWatcher, outputBefore);
        ScopedObservation station(&stationWatcher, Sta(1, 1));

        Exchange* after = sys().ChangeExchangeModel(1, c.to);
        ASSERT_NE(after, nullptr) << c.to;
        EXPECT_EQ(unit.subject(), after) << c.from << " -> " << c.to;
        // Exactly one entry and no "gone": the handle must be moved on with a replacement notice,
        // and lastSource shows that the notice comes from the new unit.
        EXPECT_EQ(unitWatcher.log, std::vector<std::string>{kHintReplaced}) << c.to;
        EXPECT_EQ(unitWatcher.lastSource, after);

        AudioOut* outputNow = after->GetImpl()->audioOuts[0].get();
        EXPECT_EQ(output.subject(), outputNow) << c.to;
        // (A new model may go on to set the new output's mode: more notices may follow.)
        EXPECT_EQ(!outputWatcher.log.empty() && outputWatcher.log.front() == kHintReplaced,
                  c.outputsReplaced)
            << c.from << " -> " << c.to;
        // A station that the new model replaced hands its watcher on as well.
        EXPECT_EQ(station.subject(), Sta(1, 1)) << c.to;

        // Replacing a line's station the same way.
        stationWatcher.log.clear();
        // Station replacement is only exercised when the new unit reports IsExchangeUnit();
        // stationWatcher's log was cleared first so that only this change is counted.
        if (after->IsExchangeUnit()) {
            Station* replaced = after->ChangeStationModel(1, kModelVR6230MS);
            ASSERT_NE(replaced, nullptr);
            EXPECT_EQ(station.subject(), replaced);
            EXPECT_EQ(stationWatcher.log, std::vector<std::string>{kHintReplaced});
        }
    }
}

TEST_F(LifetimesTest, WatchersHearWhenWhatTheyWatchDies) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    Recorder r;
    ScopedObservation unit(&r, Unit(2));
    ScopedObservation port(&r, Unit(2)->GetAudioIn(1));
    ScopedObservation station(&r, Sta(3, 1));
    ScopedObservation zone(&r, sys().GetPagingZone(5));
    ScopedObservation group(&r, sys().GetBlockGroup(3));
    // One recorder backs every handle and the multi-handle, so r.log mixes notices from all of
    // them.
    ScopedObservations units(&r);
    for (Exchange* each : sys().GetUnits()) {
        units.Add(each);
    }

    sys().RemoveUnit(2);
    EXPECT_EQ(unit.subject(), nullptr);
    EXPECT_EQ(port.subject(), nullptr);
    // Removing slot 2 shifts the unit from slot 3 down, so the station watched as Sta(3, 1) is now
    // reached as Sta(2, 1).
    EXPECT_EQ(station.subject(), Sta(2, 1)) << "the following unit moved, its objects stay";
    EXPECT_EQ(units.GetSubjects(), (std::vector<Observable*>{Unit(1), Unit(2)}));

    // Cleared so that the count at the end only sees notices caused by Load.
    r.log.clear();
    sys().Load();
    // The unit and port handles were already emptied by RemoveUnit. They must stay empty, and they
    // add nothing to the count of five.
    for (const ScopedObservation* handle : {&unit, &port, &station, &zone, &group}) {
        EXPECT_EQ(handle->subject(), nullptr);
    }
    EXPECT_TRUE(units.GetSubjects().empty());
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "gone"), 5);  // 2 units, station, zone, group
}

TEST_F(LifetimesTest, PortModeSettersNotify) {
    MakeUnits({kModelVR6200MI});
    AudioOut* out = Unit(1)->GetAudioOut(1);
    AudioIn* in = Unit(1)->GetAudioIn(1);
    struct Case {
        Observable* port;
        std::function<int()> set;
        const char* hint;  // null: no notice
    };
    // The cases run in order on the same ports. The third expects no notice only because the
    // second already left the output in NONE.
    const Case cases[] = {
        {out, [&] { return out->SetMode("pbx"); }, kHintAudioOutMode},
        {out, [&] { return out->SetMode("WHAT"); }, kHintAudioOutMode},  // falls back to NONE
        {out, [&] { return out->SetMode("WHAT"); }, nullptr},            // NONE already
        {in, [&] { return in->SetMode("BGM"); }, kHintAudioInMode},
        {in, [&] { return in->SetMode("?"); }, kHintAudioInMode},
    };
    for (const Case& c : cases) {
        Recorder r;
        ScopedObservation watch(&r, c.port);
        // The setter's int result is ignored. Only the notices it causes are checked.
        c.set();
        EXPECT_EQ(r.log, c.hint ? std::vector<std::string>{c.hint} : std::vector<std::string>{});
    }
}

TEST_F(LifetimesTest, RemovingAUnitDropsEveryReferenceToItsStationsAndPorts) {
    MakeUnits({kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    for (int line = 1; line <= 6; ++line) {
        for (int slot : {1, 2, 4}) {
            Number(slot, line, std::to_string(slot) + std::to_string(line));
        }
    }
    Station* a = Sta(1, 1);
    Station* farStation = Sta(4, 1);
    ASSERT_EQ(a->SetCallForwarding(Sta(2, 1)), 1);
    ASSERT_EQ(a->SetTimeForwarding(farStation), 1);
    Sta(1, 2)->AddCalled(Sta(2, 2));
    Sta(1, 2)->AddGroupMember(Sta(2, 3));
    Sta(1, 2)->SetMonitorStation(1, 1, Sta(2, 4));
    Paging* zone = sys().GetPagingZone(5);
    zone->AddStation(Sta(2, 1));
    zone->AddStation(Sta(1, 1));
    zone->AddPaOutput(Unit(2)->GetAudioOut(1));
    sys().GetBlockGroup(3)->AddMember(Sta(2, 1));
    // Remote groups are obtained per station. shared also holds a unit-1 station, so it survives
    // with Sta(1, 5) as representative, while own holds only a unit-2 station and is expected to
    // be dissolved.
    RemoteAnsGroup* shared = sys().GetRemoteGroup(Sta(2, 5));
    shared->AddMember(Sta(2, 5));
    shared->AddMember(Sta(1, 5));
    RemoteAnsGroup* own = sys().GetRemoteGroup(Sta(2, 6));
    own->AddMember(Sta(2, 6));
    Recorder groupWatcher;
    ScopedObservation ownWatch(&groupWatcher, own);
    // Ports of the multi-interface unit.
    Exchange* mi = Unit(3);
    Sta(1, 3)->SetDoorRemote(mi->GetContactOut(1));
    Sta(1, 3)->SetCallingOutput(mi->GetContactOut(2));
    Unit(1)->SetBgmSource(1, mi->GetAudioIn(1));
    sys().GetPagingZone(6)->AddPaOutput(mi->GetAudioOut(1));

    // Every reference into unit 2 (forwarding, called list, group members, monitor, zone, PA
    // output, block group, remote groups) is expected to be dropped.
    sys().RemoveUnit(2);
    EXPECT_EQ(a->GetCallForwarding(), nullptr);
    // Time forwarding to unit 4 survives: that unit only moves down to slot 3, as GetExNo
    // confirms.
    EXPECT_EQ(a->GetTimeForwarding(), farStation);
    EXPECT_EQ(farStation->GetExNo(), 3);
    EXPECT_TRUE(Sta(1, 2)->GetCalledStations().empty());
    EXPECT_TRUE(Sta(1, 2)->GetGroupMembers().empty());
    EXPECT_EQ(Sta(1, 2)->GetMonitorStation(1, 1), nullptr);
    EXPECT_EQ(zone->GetStations(), std::vector<Station*>{Sta(1, 1)});
    EXPECT_TRUE(zone->GetPaOutputs().empty());
    EXPECT_TRUE(sys().GetBlockGroup(3)->GetMembers().empty());
    EXPECT_EQ(shared->GetRepresentative(), Sta(1, 5));
    EXPECT_EQ(shared->GetMembers(), std::vector<Station*>{Sta(1, 5)});
    EXPECT_EQ(ownWatch.subject(), nullptr) << "a group left without members is dissolved";
    EXPECT_EQ(groupWatcher.log, std::vector<std::string>{"gone"});
    EXPECT_EQ(sys().GetRemoteGroups(), std::vector<RemoteAnsGroup*>{shared});
    for (int line = 1; line <= 6; ++line) {
        EXPECT_EQ(sys().CountStationsWithNumber("2" + std::to_string(line)), 0) << line;
    }
    EXPECT_EQ(sys().FindStation("41"), farStation);
    // The freed slot holds what a new system holds there.
    Exchange* freed = Unit(4);
    EXPECT_STREQ(freed->GetModelName(), kModelNone);
    EXPECT_EQ(freed->GetExName(), "");
    EXPECT_EQ(freed->GetMulticastAddress(), sys().GetMulticastAddress());
    ExpectModelConsistent(sys());

    // After the first removal the multi-interface unit moved from slot 3 to slot 2, so the same
    // slot number now removes it.
    sys().RemoveUnit(2);  // the multi-interface unit
    EXPECT_EQ(Sta(1, 3)->GetDoorRemote(), nullptr);
    EXPECT_EQ(Sta(1, 3)->GetCallingOutput(), nullptr);
    // bgmSources[0] holds BGM source 1, set to the removed unit's audio input above.
    EXPECT_EQ(Unit(1)->GetImpl()->bgmSources[0], nullptr);
    EXPECT_TRUE(sys().GetPagingZone(6)->GetPaOutputs().empty());
    EXPECT_EQ(sys().GetUnitCount(), 2);
    ExpectModelConsistent(sys());
}

// A unit is customised, given a numbered, zoned station, and removed. A unit then inserted into
// its slot must match slot 3 of a new system with the same multicast address.
TEST_F(LifetimesTest, InsertedUnitStartsFromANewSystemsDefaults) {
    MakeUnits({kModelVR6200EX, kModelVR6200EX, kModelVR6200EX});
    ASSERT_EQ(sys().SetMulticastAddress(net::Ipv4Address::FromOctets(226, 1, 2, 3)), 1);
    Exchange* old = Unit(3);
    ASSERT_EQ(old->SetExName("Old"), 1);
    ASSERT_EQ(old->SetIpAddress("10.1.1.3"), 1);
    ASSERT_EQ(old->SetMulticastAddress("227.0.0.9"), 1);
    Number(3, 1, "31");
    sys().GetPagingZone(2)->AddStation(Sta(3, 1));
    sys().RemoveUnit(3);

    VR6200System fresh;  // what a new system's unit in slot 3 looks like
    ASSERT_EQ(fresh.SetMulticastAddress(net::Ipv4Address::FromOctets(226, 1, 2, 3)), 1);
    // Slots 1 to 3 are filled so that the reference unit in slot 3 has the same neighbours as the
    // one inserted into sys().
    for (int slot = 1; slot <= 3; ++slot) {
        fresh.InsertUnit(slot, kModelVR6200MI);
    }
    sys().InsertUnit(3, kModelVR6200MI);
    Exchange* unit = Unit(3);
    Exchange* expected = fresh.GetExchange(3);
    EXPECT_EQ(unit->GetExName(), expected->GetExName());
    EXPECT_EQ(unit->GetIpAddress(), expected->GetIpAddress());
    EXPECT_EQ(net::FormatIpv4(unit->GetMulticastAddress()), "226.1.2.3");
    EXPECT_EQ(unit->GetStation(1)->GetStaNo(), expected->GetStation(1)->GetStaNo());
    // Neither the old number "31" nor the old zone membership carries over to the inserted unit's
    // stations.
    EXPECT_EQ(sys().FindStation("31"), nullptr);
    EXPECT_TRUE(sys().GetPagingZone(2)->GetStations().empty());

    // Both directions of every pair with the new unit are on.
    for (int other : {1, 2}) {
        EXPECT_EQ(unit->GetConnectable(other), 1) << other;
        EXPECT_EQ(unit->GetReceiveMulticast(other), 1) << other;
        EXPECT_EQ(Unit(other)->GetConnectable(3), 1) << other;
        EXPECT_EQ(Unit(other)->GetReceiveMulticast(3), 1) << other;
    }
    // A unit is not connectable to itself, nor to the empty slot 4.
    EXPECT_EQ(unit->GetConnectable(3), 0);
    EXPECT_EQ(unit->GetConnectable(4), 0);
    ExpectModelConsistent(sys());
}

TEST_F(LifetimesTest, PackingClosesGapsAndTheFlagsFollow) {
    struct Case {
        std::vector<int> occupied;
    };
    // Cases cover gaps, units that are already packed, a lone unit in the last slot 80, and no
    // units at all.
    const Case cases[] = {{{1, 3}}, {{2, 5, 7}}, {{1, 2}}, {{80}}, {{}}};
    for (const Case& c : cases) {
        SetUp();
        for (int slot : c.occupied) {
            sys().ChangeExchangeModel(slot, kModelVR6200EX);
            Unit(slot)->SetExName("U" + std::to_string(slot));
        }
        // Every unit can talk to the next one (both ways); the flags follow the slots.
        for (size_t i = 0; i + 1 < c.occupied.size(); ++i) {
            // Only the lower unit's flag toward the next one is set. The check below expects both
            // neighbours of each packed slot to be connectable.
            Unit(c.occupied[i])->SetConnectable(c.occupied[i + 1], 1);
        }
        sys().PackUnits();
        ASSERT_EQ(sys().GetUnitCount(), static_cast<int>(c.occupied.size()));
        for (size_t i = 0; i < c.occupied.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            EXPECT_EQ(Unit(slot)->GetExName(), "U" + std::to_string(c.occupied[i]));
            EXPECT_EQ(Unit(slot)->GetExId(), slot);
            // Example: occupied {2, 5, 7} packs to slots 1 to 3, so flags is 3 and slot 2 expects
            // 1 for others 1 and 3 and 0 for itself and 4 to 80.
            const int flags = static_cast<int>(c.occupied.size());
            for (int other = 1; other <= 80; ++other) {
                const int want =
                    ((other == slot + 1 || other == slot - 1) && other >= 1 && other <= flags) ? 1
                                                                                               : 0;
                EXPECT_EQ(Unit(slot)->GetConnectable(other), want) << slot << "->" << other;
            }
        }
        // Every slot above the packed units must hold an empty unit whose id is its slot.
        for (int slot = static_cast<int>(c.occupied.size()) + 1; slot <= 80; ++slot) {
            ASSERT_STREQ(Unit(slot)->GetModelName(), kModelNone);
            ASSERT_EQ(Unit(slot)->GetExId(), slot);
        }
        ExpectModelConsistent(sys());
    }
}

TEST_F(LifetimesTest, InsertAndRemoveCloseAGapFirst) {
    // Units placed by hand with gaps (as a caller of ChangeExchangeModel may leave them).
    sys().ChangeExchangeModel(2, kModelVR6200EX);
    sys().ChangeExchangeModel(4, kModelVR6200MI);
    Exchange* mi = Unit(4);
    // Units sit in slots 2 and 4. The insert at slot 9 is expected to end with EX in 1, MI in 2
    // and the new VR6700MS in 3.
    sys().InsertUnit(9, kModelVR6700MS);
    EXPECT_STREQ(Unit(1)->GetModelName(), kModelVR6200EX);
    EXPECT_EQ(Unit(2), mi);
    EXPECT_STREQ(Unit(3)->GetModelName(), kModelVR6700MS);
    sys().ChangeExchangeModel(6, kModelVR6200EX);
    // Slot 5 is empty, so the count stays at four: the three packed units plus the one just put in
    // slot 6.
    sys().RemoveUnit(5);  // empty: nothing
    EXPECT_EQ(sys().GetUnitCount(), 4);
    sys().RemoveUnit(6);  // the unit above the gap
    EXPECT_EQ(sys().GetUnitCount(), 3);
    EXPECT_EQ(sys().GetUnits(), (std::vector<Exchange*>{Unit(1), mi, Unit(3)}));
    ExpectModelConsistent(sys());
}

TEST_F(LifetimesTest, CollectiveObjectsFollowSlotOneAndLetGoWhenDetached) {
    MakeUnits({kModelVR6200EX, kModelVR6200EX});
    ASSERT_EQ(Unit(2)->SetIpAddress("10.0.0.2"), 1);
    Number(2, 1, "21");
    // Both collective objects are bound to the system and read through whatever unit is in slot 1.
    auto all = std::make_unique<AllExchange>(&sys());
    auto allStations = std::make_unique<AllStation>(&sys());

    sys().RemoveUnit(1);  // slot 1's record goes; the objects move to the unit now there
    EXPECT_EQ(net::FormatIpv4(all->GetIpAddress()), "10.0.0.2");
    EXPECT_EQ(allStations->GetImpl(), Sta(1, 1)->GetImpl());
    all->SetWebPort(8080);
    EXPECT_EQ(Unit(1)->GetWebPort(), 8080);

    sys().NotifyDetaching();
    EXPECT_FALSE(all->IsAttached());
    EXPECT_FALSE(allStations->IsAttached());
    sys().Load();  // everything they pointed at goes
    all->SetWebPort(81);
    allStations->SetMicLevel(2);
    EXPECT_EQ(net::FormatIpv4(all->GetIpAddress()), "192.168.1.1");
    sys().ChangeExchangeModel(1, kModelVR6200EX);
    // NotifyRebuilt reattaches them to the new slot-1 unit and its first station.
    sys().NotifyRebuilt();
    EXPECT_TRUE(all->IsAttached());
    all->SetWebPort(8181);
    EXPECT_EQ(Unit(1)->GetWebPort(), 8181);
    EXPECT_EQ(allStations->GetImpl(), Sta(1, 1)->GetImpl());

    // Destroying the system leaves the objects detached. They are used and destroyed only
    // afterwards.
    system_.reset();  // and the system itself
    EXPECT_FALSE(all->IsAttached());
    all->SetWebPort(82);
    allStations->SetMicLevel(1);
    all.reset();
    allStations.reset();
}

}  // namespace
}  // namespace vr6200::testing
