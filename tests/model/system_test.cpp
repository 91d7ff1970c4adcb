/*
 * Checks the model's system-wide settings through the ModelTest fixture: the defaults of a fresh
 * system, the rules each setter enforces, and how units, stations and directories follow slot
 * changes. Setters return 1 when they take a value and 0 when they refuse it. A refused value
 * leaves the stored one in place. Notifications reach listeners and observers only through the
 * object they registered on. Load throws away everything a test built up, and the last test uses
 * the process-wide system instead of the fixture's.
 */
#include <gtest/gtest.h>

#include "model/password.h"
#include "model_fixture.h"

namespace vr6200::testing {
namespace {

using SystemTest = ModelTest;

// A fresh system has no counted units, but all 80 slots hold a placeholder of model NONE whose
// ExId equals its slot. Paging zones 0 to 160 and block groups 0 to 31 exist, and stations and
// ports start in block group 0.
TEST_F(SystemTest, NewSystemHasTheDefaults) {
    EXPECT_EQ(sys().GetUnitCount(), 0);
    EXPECT_EQ(sys().GetSystemName(), "VR-6200");
    EXPECT_EQ(sys().GetPassword(), kDefaultStoredPassword);
    EXPECT_EQ(sys().GetStaNoDigits(), 2);
    EXPECT_EQ(sys().GetPagNoDigits(), 1);
    EXPECT_EQ(sys().GetCtrlNoDigits(), 2);
    EXPECT_EQ(sys().GetStationPassword(), "0000");
    EXPECT_EQ(sys().GetLanguage(), "en");
    EXPECT_EQ(sys().GetMulticastStartPort(), 6000);
    EXPECT_EQ(net::FormatIpv4(sys().GetMulticastAddress()), "225.0.0.0");
    EXPECT_EQ(net::FormatIpv4(sys().GetStartAddress()), "192.168.1.1");
    EXPECT_EQ(sys().GetAssignCount(), 1u);
    for (int slot = 1; slot <= 80; ++slot) {
        ASSERT_NE(Unit(slot), nullptr);
        EXPECT_STREQ(Unit(slot)->GetModelName(), "NONE");
        EXPECT_EQ(Unit(slot)->GetExId(), slot);
        EXPECT_EQ(net::FormatIpv4(Unit(slot)->GetMulticastAddress()), "225.0.0.0");
    }
    // Zone 0 exists as well, and 161 is the first number without a zone.
    for (int z = 0; z <= 160; ++z) {
        EXPECT_EQ(sys().GetPagingZone(z)->GetName(), "pag " + std::to_string(z));
        EXPECT_EQ(sys().GetPagingZone(z)->GetNumber(), z);
    }
    EXPECT_EQ(sys().GetPagingZone(161), nullptr);
    EXPECT_EQ(sys().GetBlockGroup(31)->GetNumber(), 31);
    EXPECT_EQ(sys().GetBlockGroup(32), nullptr);
    EXPECT_EQ(Sta(5, 16)->GetBlockGroup(), sys().GetBlockGroup(0));
    // contactOuts is indexed from zero, so index 15 is the sixteenth contact output of slot 5.
    EXPECT_EQ(Unit(5)->GetImpl()->contactOuts[15]->GetBlockGroup(), sys().GetBlockGroup(0));
    EXPECT_EQ(Unit(0 + 1)->GetImpl()->audioIns[1]->GetBlockGroup(), sys().GetBlockGroup(0));
    // Slots run from 1 to 80, so both 0 and 81 lie outside.
    EXPECT_EQ(sys().GetExchange(0), nullptr);
    EXPECT_EQ(sys().GetExchange(81), nullptr);
    EXPECT_EQ(std::string(sys().GetFileHeader()),
              "IP Intercom Configuration File\r\nVORLANE CO.,LTD.");
    ExpectModelConsistent(sys());
}

// Names may have at most 15 characters. They are refused when empty, or when they hold a slash,
// colon, backslash, asterisk, bar, quote, tab or a byte above ASCII.
TEST_F(SystemTest, SystemNameRule) {
    struct Case {
        std::string name;
        int accepted;
    } cases[] = {
        {"", 0},
        {"ABCDEFGHIJKLMNO", 1},
        {"ABCDEFGHIJKLMNOP", 0},
        {"/abc", 0},
        {"ab/c", 0},
        {"abc:", 0},
        {"a\\b", 0},
        {"a*b", 0},
        {"a|b", 0},
        {"a\"b", 0},
        {"caf\xE9", 0},
        {"tab\there", 0},
        {"Site-7 North", 1},
    };
    for (const Case& c : cases) {
        System& s = sys();
        // A known name is set before each case, so a refused name must leave "before" rather than
        // the name an earlier case accepted.
        s.SetSystemName("before");
        EXPECT_EQ(s.SetSystemName(c.name), c.accepted) << c.name;
        EXPECT_EQ(s.GetSystemName(), c.accepted ? c.name : "before") << c.name;
    }
}

// The stored password is in encoded form, and SetPassword decodes it against the current system
// name before checking it. The plain text is refused when empty, when it has 16 characters or when
// it holds a control byte.
TEST_F(SystemTest, PasswordIsValidatedInItsDecodedForm) {
    EXPECT_EQ(sys().SetPassword(EncodePassword("VR-6200", "secret")), 1);
    EXPECT_EQ(DecodePassword(sys().GetSystemName(), sys().GetPassword()), "secret");
    const std::string before = sys().GetPassword();
    EXPECT_EQ(sys().SetPassword(EncodePassword("VR-6200", "")), 0);                  // empty
    EXPECT_EQ(sys().SetPassword(EncodePassword("VR-6200", "0123456789abcdef")), 0);  // 16
    EXPECT_EQ(sys().SetPassword(EncodePassword("VR-6200", "p\x01w")), 0);
    EXPECT_EQ(sys().SetPassword("12345"), 0);
    EXPECT_EQ(sys().SetPassword(std::string(40, '9')), 0);  // groups above 32 bits
    // None of the refused calls changed the stored encoding.
    EXPECT_EQ(sys().GetPassword(), before);
}

// The cases bracket each range: station digits 1 and 7 are refused and 6 is taken, paging digits 0
// and 4 are refused and 3 is taken, and control digits 1 and 5 are refused and 4 is taken.
TEST_F(SystemTest, DigitCountsAndStationPassword) {
    struct Case {
        // Pointers to member functions let one table drive all three setter and getter pairs.
        int (System::*set)(int);
        int (System::*get)() const;
        int value;
        int accepted;
        int expected;
    } cases[] = {
        {&System::SetStaNoDigits, &System::GetStaNoDigits, 7, 0, 2},
        {&System::SetStaNoDigits, &System::GetStaNoDigits, 1, 0, 2},
        {&System::SetStaNoDigits, &System::GetStaNoDigits, 258, 1, 2},
        {&System::SetStaNoDigits, &System::GetStaNoDigits, 6, 1, 6},
        {&System::SetPagNoDigits, &System::GetPagNoDigits, 0, 0, 1},
        {&System::SetPagNoDigits, &System::GetPagNoDigits, 3, 1, 3},
        {&System::SetPagNoDigits, &System::GetPagNoDigits, 4, 0, 1},
        {&System::SetCtrlNoDigits, &System::GetCtrlNoDigits, 4, 1, 4},
        {&System::SetCtrlNoDigits, &System::GetCtrlNoDigits, 5, 0, 2},
        {&System::SetCtrlNoDigits, &System::GetCtrlNoDigits, 1, 0, 2},
    };
    for (const Case& c : cases) {
        // SetUp rebuilds the fixture, so each case starts from the default counts instead of the
        // value a previous case set.
        SetUp();
        EXPECT_EQ((sys().*c.set)(c.value), c.accepted) << c.value;
        EXPECT_EQ((sys().*c.get)(), c.expected) << c.value;
    }
    // The station password must be exactly four digits, so "123", "12a4" and "12345" are refused
    // and leave "1234".
    EXPECT_EQ(sys().SetStationPassword("1234"), 1);
    EXPECT_EQ(sys().SetStationPassword("123"), 0);
    EXPECT_EQ(sys().SetStationPassword("12a4"), 0);
    EXPECT_EQ(sys().SetStationPassword("12345"), 0);
    EXPECT_EQ(sys().GetStationPassword(), "1234");
}

TEST_F(SystemTest, MulticastSettings) {
    // 224 and 239 are refused while 238 and 225 are taken, which bounds the accepted first octet.
    EXPECT_EQ(sys().SetMulticastAddress(net::Ipv4Address::FromOctets(224, 1, 1, 1)), 0);
    EXPECT_EQ(sys().SetMulticastAddress(net::Ipv4Address::FromOctets(239, 1, 1, 1)), 0);
    EXPECT_EQ(net::FormatIpv4(sys().GetMulticastAddress()), "225.0.0.0");
    EXPECT_EQ(sys().SetMulticastAddress(net::Ipv4Address::FromOctets(238, 1, 2, 3)), 1);
    EXPECT_EQ(sys().SetMulticastAddress(net::Ipv4Address::FromOctets(225, 9, 9, 9)), 1);
    // A taken address is copied into every unit, placeholders included.
    for (int slot = 1; slot <= 80; ++slot) {
        EXPECT_EQ(net::FormatIpv4(Unit(slot)->GetMulticastAddress()), "225.9.9.9");
    }
    EXPECT_EQ(sys().SetMulticastStartPort(0), 1);
    EXPECT_EQ(sys().GetMulticastStartPort(), 6000);
    EXPECT_EQ(sys().SetMulticastStartPort(7000), 1);
    // A unit's port is derived from the system start port, so moving the start to 7000 moves slot
    // 3's port with it.
    EXPECT_EQ(Unit(3)->GetMulticastPort(), 7008);
}

// The count covers only slots whose model is not NONE. An unknown model or slot 81 returns null
// and leaves the count alone.
TEST_F(SystemTest, UnitCountFollowsTheSlots) {
    ASSERT_NE(sys().ChangeExchangeModel(3, kModelVR6200EX), nullptr);
    EXPECT_EQ(sys().GetUnitCount(), 1);
    ASSERT_NE(sys().ChangeExchangeModel(3, kModelVR6200MI), nullptr);
    EXPECT_EQ(sys().GetUnitCount(), 1);
    ASSERT_NE(sys().ChangeExchangeModel(3, kModelNone), nullptr);
    EXPECT_EQ(sys().GetUnitCount(), 0);
    EXPECT_EQ(sys().ChangeExchangeModel(3, "VR-9999"), nullptr);
    EXPECT_EQ(sys().ChangeExchangeModel(81, kModelVR6200EX), nullptr);
    EXPECT_EQ(sys().GetUnitCount(), 0);
}

// Keeps the last pair of exchanges reported by a replacement so the test can compare them.
class RecordingListener : public ExchangeListener {
  public:
    void OnExchangeReplaced(Exchange* o, Exchange* n) override {
        oldOne = o;
        newOne = n;
    }
    Exchange* oldOne = nullptr;
    Exchange* newOne = nullptr;
};

// The listener sits on the old object. ChangeExchangeModel reports to it the object that now fills
// slot 4.
TEST_F(SystemTest, ReplacingASlotTellsTheOldObjectsListeners) {
    RecordingListener listener;
    Exchange* before = Unit(4);
    before->AddListener(&listener);
    Exchange* after = sys().ChangeExchangeModel(4, kModelVR6200EX);
    EXPECT_EQ(listener.oldOne, before);
    EXPECT_EQ(listener.newOne, after);
    EXPECT_EQ(Unit(4), after);
    EXPECT_EQ(after->GetImpl(), listener.newOne->GetImpl());
}

// The directory is keyed by station number: renumbering moves the entry, and the number NONE takes
// the station out altogether.
TEST_F(SystemTest, StationDirectoryFollowsNumbers) {
    Station* a = Number(1, 1, "10");
    EXPECT_EQ(sys().FindStation("10"), a);
    Number(1, 1, "11");
    EXPECT_EQ(sys().FindStation("10"), nullptr);
    EXPECT_EQ(sys().FindStation("11"), a);
    Number(1, 1, "NONE");
    EXPECT_EQ(sys().FindStation("11"), nullptr);
    EXPECT_TRUE(sys().GetStationDirectory().empty());

    Station* b = Number(2, 5, "20");
    Station* c = Number(3, 7, "20");
    // Duplicate numbers are allowed, and a lookup then returns one of them. Only exact matches are
    // found, so "2" and "200" miss.
    EXPECT_EQ(sys().CountStationsWithNumber("20"), 2);
    Station* found = sys().FindStation("20");
    EXPECT_TRUE(found == b || found == c);
    EXPECT_EQ(sys().FindStation("2"), nullptr);
    EXPECT_EQ(sys().FindStation("200"), nullptr);
    ExpectModelConsistent(sys());
}

// A notification goes out only after a setter has marked the station changed. It reaches each
// observer once, in order of registration, and then clears the mark.
TEST_F(SystemTest, ObserversHearNotificationsInOrderOnlyWhenChanged) {
    struct Recorder : Observer {
        std::vector<std::pair<int, Hint>>* log;
        int id;
        void Update(Observable*, Hint hint) override { log->push_back({id, hint}); }
    };
    std::vector<std::pair<int, Hint>> log;
    Recorder first, second;
    first.log = second.log = &log;
    first.id = 1;
    second.id = 2;
    Station* s = Sta(1, 1);
    s->AddObserver(&first);
    s->AddObserver(&second);
    s->AddObserver(&first);  // no duplicate
    s->NotifyObservers(kHintStaName);
    EXPECT_TRUE(log.empty());  // nothing changed
    EXPECT_EQ(s->SetStaName("desk"), 1);
    s->NotifyObservers(kHintStaName);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, 1);
    EXPECT_EQ(log[1].first, 2);
    EXPECT_EQ(log[0].second, kHintStaName);
    EXPECT_FALSE(s->HasChanged());
    // The recorders are locals of this test, so they are taken off the station before they go out
    // of scope.
    s->DeleteObserver(&first);
    s->DeleteObserver(&second);
}

// Load discards units, numbers, remote groups and every system-wide setting and rebuilds the
// defaults.
TEST_F(SystemTest, LoadRebuildsADefaultSystem) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI});
    Number(1, 1, "10");
    sys().GetRemoteGroup(Sta(1, 1))->AddMember(Sta(1, 1));
    // The system-wide settings of the system held before do not carry over.
    ASSERT_TRUE(sys().SetStationPassword("5678"));
    ASSERT_TRUE(sys().SetMulticastStartPort(7000));
    ASSERT_TRUE(sys().SetMulticastAddress(net::Ipv4Address::FromOctets(230, 1, 2, 0)));
    ASSERT_TRUE(sys().SetStaNoDigits(4));
    ASSERT_TRUE(sys().SetLanguage("de"));
    sys().SetAssignCount(9);
    sys().Load();
    EXPECT_EQ(sys().GetStationPassword(), "0000");
    EXPECT_EQ(sys().GetMulticastStartPort(), 6000);
    EXPECT_EQ(net::FormatIpv4(sys().GetMulticastAddress()), "225.0.0.0");
    EXPECT_EQ(net::FormatIpv4(Unit(1)->GetMulticastAddress()), "225.0.0.0");
    EXPECT_EQ(sys().GetStaNoDigits(), 2);
    EXPECT_EQ(sys().GetLanguage(), "en");
    EXPECT_EQ(sys().GetAssignCount(), 1u);
    EXPECT_EQ(sys().GetUnitCount(), 0);
    EXPECT_EQ(sys().FindStation("10"), nullptr);
    EXPECT_TRUE(sys().GetRemoteGroups().empty());
    EXPECT_STREQ(Unit(1)->GetModelName(), "NONE");
    ExpectModelConsistent(sys());
}

// GetSystem creates the shared system on first use and returns the same object afterwards. After
// DestroySystem the next call creates a fresh one, which the final call destroys again so none
// outlives the test.
TEST(GlobalSystem, CreatedOnceAndDestroyed) {
    System* first = GetSystem();
    EXPECT_EQ(GetSystem(), first);
    EXPECT_EQ(first->GetMaxExchange(), 80);
    DestroySystem();
    EXPECT_NE(GetSystem(), nullptr);
    DestroySystem();
}

}  // namespace
}  // namespace vr6200::testing
