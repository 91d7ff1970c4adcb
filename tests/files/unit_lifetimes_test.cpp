// What the document operations tell the system's observers, and how inserted and
// removed units look in the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/document.h"
#include "files/exchange_file.h"
#include "files/system_file.h"
#include "model/model_names.h"
#include "model/system.h"
#include "support/full_system.h"
#include "support/temp_folder.h"

namespace vr6200::files {
namespace {

namespace fs = std::filesystem;

// Behaves like a page: watches the system and unit 1, lets go of the unit on
// "detaching" and watches unit 1 of the new content when the system is announced.
// Logs each notice with the unit count it sees.
struct Page : Observer {
    // The constructor body runs after every member is set up, so unit can already take its first
    // subject, unit 1.
    explicit Page(System& s) : system(s) { unit.Watch(s.GetExchange(1)); }
    void Update(Observable* source, Hint hint) override {
        // Notices from the watched unit, or from anything else, are ignored; only the system's own
        // notices are logged.
        if (source != &system) {
            return;
        }
        // The unit count logged here is the old content's count; in every case below it is 1.
        if (hint == kHintDetaching) {
            log.push_back("detaching " + std::to_string(system.GetUnitCount()));
            unit.Reset();
        } else if (hint == &system) {
            log.push_back("system " + std::to_string(system.GetUnitCount()));
            unit.Watch(system.GetExchange(1));
        }
    }
    void OnObservableGone(Observable*) override { log.push_back("gone"); }
    System& system;
    std::vector<std::string> log;
    // Members start in the order they are declared, so system is already bound when watch takes
    // its address.
    ScopedObservation watch{this, &system};
    ScopedObservation unit{this};
};

// Each operation first announces detaching, seen with the old count of 1. New and open then
// announce the new content. A failed open still announces an empty system. Close announces only
// the detaching.
TEST(UnitLifetimes, DocumentOperationsAnnounceDetachingThenTheNewSystem) {
    test::TempFolder dir;
    {
        VR6200System saved;
        saved.InsertUnit(1, kModelVR6200EX);
        saved.InsertUnit(2, kModelVR6200EX);
        ASSERT_TRUE(SaveSystem(saved, SystemFilePath("Two", dir.path()), {}).ok);
    }
    struct Case {
        const char* name;
        std::function<bool(R6200Doc&)> run;
        bool result;
        std::vector<std::string> log;
    };
    const fs::path two = SystemFilePath("Two", dir.path());
    const Case cases[] = {
        {"new", [](R6200Doc& d) { return d.OnNewDocument(); }, true, {"detaching 1", "system 0"}},
        {"open",
         [&](R6200Doc& d) { return d.OnOpenDocument(two); },
         true,
         {"detaching 1", "system 2"}},
        {"open a missing system",
         [&](R6200Doc& d) { return d.OnOpenDocument(dir.path() / "No.sys"); },
         false,
         {"detaching 1", "system 0"}},
        {"close",
         [](R6200Doc& d) {
             d.OnCloseDocument();
             return true;
         },
         true,
         {"detaching 1"}},
    };
    for (const Case& c : cases) {
        VR6200System system;
        system.InsertUnit(1, kModelVR6200MI);
        R6200Doc document(system, dir.path());
        Page page(system);
        EXPECT_EQ(c.run(document), c.result) << c.name;
        EXPECT_EQ(page.log, c.log) << c.name;
        // More than one log entry means the system was announced and the page re-watched its unit
        // 1; after a close, the page watches nothing.
        EXPECT_EQ(page.unit.subject(), page.log.size() > 1 ? system.GetExchange(1) : nullptr)
            << c.name;
    }
}

TEST(UnitLifetimes, InsertedUnitsStayConnectedBothWaysAfterSaveAndReopen) {
    test::TempFolder dir;
    VR6200System system;
    system.InsertUnit(1, kModelVR6200EX);
    system.InsertUnit(2, kModelVR6200EX);
    system.InsertUnit(3, kModelVR6200MI);
    // A unit inserted between others must still be linked both ways to every unit after reopening.
    system.InsertUnit(2, kModelVR6700MS);  // in between
    const fs::path path = SystemFilePath("Flags", dir.path());
    ASSERT_TRUE(SaveSystem(system, path, {}).ok);
    VR6200System reopened;
    ASSERT_TRUE(LoadSystem(reopened, path).system_file_read);
    ASSERT_EQ(reopened.GetUnitCount(), 4);
    // Every pair of different units is connectable and receives each other's multicast; a unit's
    // entry for itself is 0.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const int want = i != j ? 1 : 0;
            EXPECT_EQ(reopened.GetExchange(i)->GetConnectable(j), want) << i << "->" << j;
            EXPECT_EQ(reopened.GetExchange(i)->GetReceiveMulticast(j), want) << i << "->" << j;
        }
    }
}

TEST(UnitLifetimes, RemovedUnitLeavesNoReferenceInTheFilesAndFreesItsNumbers) {
    VR6200System system;
    for (int slot = 1; slot <= 3; ++slot) {
        system.InsertUnit(slot, kModelVR6200EX);
        for (int line = 1; line <= 2; ++line) {
            Station* station = system.GetExchange(slot)->GetStation(line);
            // SetStaNo returns 1 when it accepts a number. The numbers are the slot digit followed
            // by the line digit: 11, 12, 21 and so on.
            ASSERT_EQ(station->SetStaNo(std::to_string(slot) + std::to_string(line)), 1);
            // Announces the number change, so that the numbers can be found through FindStation
            // below.
            station->NotifyObservers(kHintStaNo);
        }
    }
    Exchange* first = system.GetExchange(1);
    // Unit 1 forwards to the first station of unit 2 and of unit 3.
    first->GetStation(1)->SetCallForwarding(system.GetExchange(2)->GetStation(1));
    first->GetStation(2)->SetCallForwarding(system.GetExchange(3)->GetStation(1));

    // Unit 3 moves into slot 2. Forwarding to the removed station must disappear, and forwarding
    // to the old 3:1 is now written as 2:1.
    system.RemoveUnit(2);
    const std::string text = WriteExchangeFile(*first, FixedTime());
    EXPECT_EQ(text.find("xfer_abs=3:1"), std::string::npos) << "a reference into an empty slot";
    EXPECT_NE(text.find("xfer_abs=2:1"), std::string::npos) << "the moved unit's station";
    // The removed unit's numbers are free again.
    for (const char* number : {"21", "22"}) {
        EXPECT_EQ(system.FindStation(number), nullptr) << number;
    }
    EXPECT_EQ(system.FindStation("31"), system.GetExchange(2)->GetStation(1));
}

TEST(UnitLifetimes, SavingTellsPrunedZonesAndDissolvedGroups) {
    test::TempFolder dir;
    VR6200System system;
    system.InsertUnit(1, kModelVR6200EX);
    Station* numbered = system.GetExchange(1)->GetStation(1);
    ASSERT_EQ(numbered->SetStaNo("11"), 1);
    numbered->NotifyObservers(kHintStaNo);
    Station* numberless = system.GetExchange(1)->GetStation(2);
    Paging* zone = system.GetPagingZone(4);
    zone->AddStation(numbered);
    zone->AddStation(numberless);
    // A group is taken for the station that has no number, with that station as its only member.
    RemoteAnsGroup* group = system.GetRemoteGroup(numberless);
    group->AddMember(numberless);

    struct Recorder : Observer {
        std::vector<std::string> log;
        void Update(Observable*, Hint hint) override {
            log.push_back(hint == kHintMembers ? "members" : "other");
        }
        void OnObservableGone(Observable*) override { log.push_back("gone"); }
    } zoneWatcher, groupWatcher;
    ScopedObservation zoneWatch(&zoneWatcher, zone);
    ScopedObservation groupWatch(&groupWatcher, group);

    // The save drops the station with no number from the zone, which tells the zone's watcher
    // about the members. It also dissolves the group, which tells its watcher "gone" and empties
    // the observation.
    ASSERT_TRUE(SaveSystem(system, SystemFilePath("Prune", dir.path()), {}).ok);
    EXPECT_EQ(zone->GetStations(), std::vector<Station*>{numbered});
    EXPECT_EQ(zoneWatcher.log, std::vector<std::string>{"members"});
    EXPECT_EQ(groupWatch.subject(), nullptr);
    EXPECT_EQ(groupWatcher.log, std::vector<std::string>{"gone"});
}

}  // namespace
}  // namespace vr6200::files
