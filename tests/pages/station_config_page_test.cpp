// The "Station" and "IP Station" tabs: the linked station lists, the
// function, speed dialing and scan monitor pages with their checks and
// enabling, "(All Stations)", and a station whose type changes while the
// pages show it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "model/all_station.h"
#include "model/exchange.h"
#include "page_test.h"
#include "pages/ex_network_page.h"
#include "pages/ip_station_page.h"
#include "pages/station_config_page.h"
#include "pages/station_pages.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using F = DlgStnFunction;
using D = DlgStnSpeedDial;

// Drives the "Station" and "IP Station" dialogs. Open is a template so one fixture can build
// either dialog, which it holds through the DlgStationSelect base.
class StationTabTest : public test::PageTest {
  protected:
    template <typename Dialog = DlgStationConfig>
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        dialog = std::make_unique<Dialog>();
        dialog->resize(1200, 800);
        dialog->Attach(system.get());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // The station tab has function, speed dialing and scan monitor at tabs 0, 1 and 2. The IP tab
    // puts a network page first, so its tests pass other indexes.
    F& Function(int tab = 0) { return *static_cast<F*>(dialog->Page(tab)); }
    D& Speed(int tab = 1) { return *static_cast<D*>(dialog->Page(tab)); }
    DlgStnScanMonitor& Monitor(int tab = 2) {
        return *static_cast<DlgStnScanMonitor*>(dialog->Page(tab));
    }
    Station* Sta(int slot, int line) { return system->GetExchange(slot)->GetStation(line); }
    // Sets a station's number and name and announces each with SetChanged and its hint, as an edit
    // elsewhere would. EXPECT, not ASSERT, lets a failed setter still return the station.
    Station* Number(int slot, int line, const std::string& number, const std::string& name = "") {
        Station* s = Sta(slot, line);
        EXPECT_EQ(s->SetStaNo(number), 1);
        EXPECT_EQ(s->SetStaName(name), 1);
        s->SetChanged();
        s->NotifyObservers(kHintStaNo);
        s->SetChanged();
        s->NotifyObservers(kHintStaName);
        return s;
    }
    void ShowTab(int tab) {
        dialog->Tabs()->setCurrentIndex(tab);
        Settle();
    }
    void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        ASSERT_TRUE(test::ProcessUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    // Returns the latest message box text, or an empty QString when none appeared.
    QString Last() const {
        const auto texts = boxes.Texts();
        return texts.empty() ? QString() : texts.back();
    }
    // Sets all four transfer switches on one exchange but sends a single notification, with the
    // kHintAbsXfer hint.
    void SetTransfers(int slot, int on) {
        Exchange* unit = system->GetExchange(slot);
        unit->SetAbsXfer(on);
        unit->SetTimeXfer(on);
        unit->SetBusyXfer(on);
        unit->SetNoAnsXfer(on);
        unit->NotifyObservers(kHintAbsXfer);
        Settle();
    }

    std::unique_ptr<System> system;
    std::unique_ptr<DlgStationSelect> dialog;
};

TEST_F(StationTabTest, ListsChooseTheSameStationByLineNumberOrName) {
    Open({kModelVR6200EX, kModelVR6200EX, kModelVR6700MS});
    Number(1, 1, "11", "Door");
    Number(1, 2, "12", "");
    Number(2, 3, "23", "Door");  // a repeated name: the first in slot order
    Number(3, 1, "31", "Lobby");
    Settle();
    QComboBox* units = dialog->UnitList();
    // The unit list holds "-", "(All Stations)" and one entry per slot, so 3 units give 5 entries,
    // with slot 3 at index 4.
    ASSERT_EQ(units->count(), 5);
    EXPECT_EQ(units->itemText(0), "-");
    EXPECT_EQ(units->itemText(1), "(All Stations)");
    EXPECT_EQ(units->itemText(4), "3");
    QStringList names;
    for (int i = 0; i < dialog->NameList()->count(); ++i) {
        names << dialog->NameList()->itemText(i);
    }
    // The name list holds "-" plus each non-empty name once, in slot order. The number list holds
    // "-" plus 11, 12, 23 and 31.
    EXPECT_EQ(names, (QStringList{"-", "Door", "Lobby"}));
    EXPECT_EQ(dialog->NumberList()->count(), 5);

    struct Case {
        const char* how;
        std::function<bool()> choose;
        int slot, line;
        const char* number;
        const char* name;
    } cases[] = {
        {"unit and line", [&] { return dialog->ChooseUnit(2) && dialog->ChooseLine(3); }, 2, 3,
         "23", "Door"},
        {"number", [&] { return dialog->ChooseNumber("12"); }, 1, 2, "12", "-"},
        {"name repeated", [&] { return dialog->ChooseName("Door"); }, 1, 1, "11", "Door"},
        {"number of the IP station", [&] { return dialog->ChooseNumber("31"); }, 3, 1, "31",
         "Lobby"},
        {"numberless line", [&] { return dialog->ChooseUnit(2) && dialog->ChooseLine(9); }, 2, 9,
         "-", "-"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.choose()) << c.how;
        Settle();
        EXPECT_EQ(dialog->ShownSlot(), c.slot) << c.how;
        EXPECT_EQ(dialog->ShownLine(), c.line) << c.how;
        EXPECT_EQ(units->currentText(), QString::number(c.slot)) << c.how;
        EXPECT_EQ(dialog->LineList()->currentText(), QString::number(c.line)) << c.how;
        EXPECT_EQ(dialog->NumberList()->currentText(), c.number) << c.how;
        EXPECT_EQ(dialog->NameList()->currentText(), c.name) << c.how;
        for (int tab = 0; tab < 3; ++tab) {
            EXPECT_EQ(static_cast<StationPage*>(dialog->Page(tab))->Shown(), Sta(c.slot, c.line))
                << c.how;
        }
    }

    // Many changes in one turn: the lists are updated once, entry by entry.
    const int rebuilds = dialog->ListRebuilds();
    const int refreshes = dialog->ListRefreshes();
    Number(1, 1, "15", "Gate");
    Number(2, 9, "29", "Door");
    Number(1, 2, "NONE", "");
    EXPECT_EQ(dialog->NumberList()->findText("15"), -1);  // not before the turn ends
    Settle();
    EXPECT_EQ(dialog->ListRebuilds(), rebuilds);
    EXPECT_EQ(dialog->ListRefreshes(), refreshes + 1);
    QStringList numbers;
    for (int i = 0; i < dialog->NumberList()->count(); ++i) {
        numbers << dialog->NumberList()->itemText(i);
    }
    EXPECT_EQ(numbers, (QStringList{"-", "15", "23", "29", "31"}));
    // "Door" is now held by 2:3 and 2:9, and the first in slot order wins.
    ASSERT_TRUE(dialog->ChooseName("Door"));
    EXPECT_EQ(dialog->ShownSlot(), 2);
    EXPECT_EQ(dialog->ShownLine(), 3);
    EXPECT_NE(dialog->NameList()->findText("Gate"), -1);
    EXPECT_EQ(dialog->NumberList()->currentText(), "23");
}

// A collective setup changes every station in one turn: the lists follow
// once, in slot order, with each name once.
TEST_F(StationTabTest, ListsFollowAChangeOfEveryStation) {
    Open({kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200EX});
    // Three digits leave room for the numbers 820 to 899.
    ASSERT_EQ(system->SetStaNoDigits(3), 1);
    const int rebuilds = dialog->ListRebuilds();
    const int refreshes = dialog->ListRefreshes();
    for (int slot = 1; slot <= 5; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            // n runs from 1 to 80 over the 80 stations, so 1:1 gets 899 and "Odd1", 1:2 gets 898
            // and "Even", and 5:16 gets 820.
            const int n = (slot - 1) * 16 + line;
            Number(slot, line, std::to_string(900 - n),
                   n % 2 == 0 ? "Even" : "Odd" + std::to_string(n));
        }
    }
    Settle();
    EXPECT_EQ(dialog->ListRebuilds(), rebuilds);
    EXPECT_EQ(dialog->ListRefreshes(), refreshes + 1);
    ASSERT_EQ(dialog->NumberList()->count(), 81);
    EXPECT_EQ(dialog->NumberList()->itemText(1), "899");
    EXPECT_EQ(dialog->NumberList()->itemText(80), "820");
    // The name list holds "-", "Even" once and the 40 odd names; "Even" first appears at 1:2.
    EXPECT_EQ(dialog->NameList()->count(), 1 + 1 + 40);
    EXPECT_EQ(dialog->NameList()->itemText(1), "Odd1");
    EXPECT_EQ(dialog->NameList()->itemText(2), "Even");
    ASSERT_TRUE(dialog->ChooseName("Even"));
    EXPECT_EQ(dialog->ShownLine(), 2);
    ASSERT_TRUE(dialog->ChooseNumber("820"));
    EXPECT_EQ(dialog->ShownSlot(), 5);
    EXPECT_EQ(dialog->ShownLine(), 16);
    EXPECT_EQ(dialog->NameList()->currentText(), "Even");
}

TEST_F(StationTabTest, StationNumberFieldsCheckTheirEntries) {
    Open({kModelVR6200EX});
    for (int line = 1; line <= 16; ++line) {
        Number(1, line, std::to_string(10 + line));
    }
    SetTransfers(1, 1);
    dialog->ChooseStation(1, 1);
    Settle();
    Station* own = Sta(1, 1);
    F& fn = Function();
    struct Case {
        const char* what;
        QLineEdit* field;
        const char* text;
        const char* message;     // "" none
        std::vector<int> group;  // lines of the group call list afterwards
        int forwarding;          // line of the call forwarding target, 0 none
    } cases[] = {
        {"own number as forwarding target",
         fn.TransferField(F::kCallForwarding),
         "11",
         "Invalid station number.",
         {},
         0},
        {"unknown forwarding target",
         fn.TransferField(F::kCallForwarding),
         "99",
         "Invalid station number.",
         {},
         0},
        {"forwarding target", fn.TransferField(F::kCallForwarding), "12", "", {}, 2},
        {"group call entry", fn.GroupField(0), "13", "", {3}, 2},
        {"same entry in a second field", fn.GroupField(1), "13", "Station no. duplicated.", {3}, 2},
        {"own number in the group", fn.GroupField(1), "11", "Invalid station number.", {3}, 2},
        {"same number typed again", fn.GroupField(0), "13", "", {3}, 2},
        {"second entry", fn.GroupField(1), "14", "", {3, 4}, 2},
        {"first entry replaced in place", fn.GroupField(0), "15", "", {5, 4}, 2},
        {"first entry replaced by the second",
         fn.GroupField(0),
         "14",
         "Station no. duplicated.",
         {5, 4},
         2},
        {"field emptied", fn.GroupField(0), "", "", {4}, 2},
        {"forwarding cleared", fn.TransferField(F::kCallForwarding), "", "", {4}, 0},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        Type(c.field, c.text);
        EXPECT_EQ(Last(), c.message) << c.what;
        std::vector<Station*> group;
        for (int line : c.group) {
            group.push_back(Sta(1, line));
        }
        EXPECT_EQ(own->GetGroupMembers(), group) << c.what;
        EXPECT_EQ(own->GetCallForwarding(), c.forwarding ? Sta(1, c.forwarding) : nullptr)
            << c.what;
        // A refused entry keeps the focus in its field.
        if (*c.message != 0) {
            EXPECT_TRUE(c.field->hasFocus()) << c.what;
        }
    }

    // A full list: an entry of it can be replaced; a duplicate leaves it as it was.
    for (int line = 5; line <= 16; ++line) {
        own->AddGroupMember(Sta(1, line));
    }
    own->AddGroupMember(Sta(1, 2));
    own->AddGroupMember(Sta(1, 3));
    own->NotifyObservers();
    Settle();
    ASSERT_EQ(own->GetGroupMemberCount(), 15);
    std::vector<Station*> full = own->GetGroupMembers();
    boxes.Clear();
    Type(fn.GroupField(14), "14");  // 14 is the first entry
    EXPECT_EQ(Last(), "Station no. duplicated.");
    EXPECT_EQ(own->GetGroupMembers(), full);
    Number(1, 16, "16");
    Type(fn.GroupField(14), "");
    Type(fn.GroupField(14), "11");
    EXPECT_EQ(Last(), "Invalid station number.");
    full.pop_back();
    EXPECT_EQ(own->GetGroupMembers(), full);
    EXPECT_EQ(fn.GroupField(14)->text(), "");

    // Levels and monitor entries.
    boxes.Clear();
    // The mic level accepts 1 to 3, and the refused 4 keeps 2.
    Type(fn.LevelField(F::kMic), "4");
    EXPECT_EQ(Last(), "Enter number. (1-3)");
    EXPECT_EQ(own->GetMicLevel(), 2);
    Type(fn.LevelField(F::kMic), "3");
    EXPECT_EQ(own->GetMicLevel(), 3);
    ShowTab(2);
    boxes.Clear();
    Type(Monitor().EntryField(2, 5), "99");
    EXPECT_EQ(Last(), "Invalid station number.");
    EXPECT_EQ(own->GetMonitorStation(2, 5), nullptr);
    Type(Monitor().EntryField(2, 5), "13");
    EXPECT_EQ(own->GetMonitorStation(2, 5), Sta(1, 3));
    // The monitor time accepts 1 to 10, and the refused 11 keeps 3.
    Type(Monitor().TimeField(), "11");
    EXPECT_EQ(Last(), "Enter number. (1-10)");
    EXPECT_EQ(own->GetMonitorTime(), 3);
}

TEST_F(StationTabTest, DialRuleAndDoorOrMasterEnabling) {
    Open({kModelVR6200EX});
    ASSERT_NE(system->GetExchange(1)->ChangeStationModel(1, kModelVR6200MS), nullptr);
    ASSERT_NE(system->GetExchange(1)->ChangeStationModel(2, kModelVR6290DS), nullptr);
    Number(1, 1, "11");
    Number(1, 2, "12");
    Settle();
    dialog->ChooseStation(1, 1);
    ShowTab(1);
    D& speed = Speed();
    boxes.Clear();
    // Speed dial text allows only 0-9, *, #, P and F, so "12A" is refused and nothing is stored.
    Type(speed.DialField(D::kDial7), "12A");
    EXPECT_EQ(Last(), "Keys used for programming: 0-9, *, #, P, F (up to 20 digits)");
    EXPECT_EQ(Sta(1, 1)->GetOnetouch("onetouch_7"), "");
    boxes.Clear();
    Type(speed.DialField(D::kDial7), "0123*#PF");
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(Sta(1, 1)->GetOnetouch("onetouch_7"), "0123*#PF");

    struct Case {
        const char* what;
        int slot, line;
        bool dials, master;
    } cases[] = {
        {"master station", 1, 1, true, false},
        {"door station", 1, 2, false, true},
        {"unused line", 1, 9, true, true},
        {"(All Stations)", 0, 0, true, true},
    };
    // The enabling depends on the shown station. A master gets the dials but not the master field,
    // and a door station the opposite. An unused line and "(All Stations)" get both.
    for (const Case& c : cases) {
        // Slot 0 in a case means "(All Stations)", picked through the unit list.
        c.slot == 0 ? dialog->ChooseUnit(0) : dialog->ChooseStation(c.slot, c.line);
        Settle();
        for (int d = 0; d < D::kDials; ++d) {
            EXPECT_EQ(speed.DialField(static_cast<D::Dial>(d))->isEnabled(), c.dials) << c.what;
        }
        EXPECT_EQ(speed.MasterField()->isEnabled(), c.master) << c.what;
    }
    // The door station's master, a door station named by another: its colour.
    dialog->ChooseStation(1, 2);
    Settle();
    EXPECT_EQ(speed.DialField(D::kDial7)->text(), "");
    Type(speed.MasterField(), "99");
    EXPECT_EQ(Last(), "Invalid station number.");
    Type(speed.MasterField(), "11");
    EXPECT_EQ(Sta(1, 2)->GetOnetouch("onetouch_0"), "11");
    EXPECT_FALSE(ShowsDoorStation(speed.MasterField()));
    dialog->ChooseStation(1, 1);
    ShowTab(0);
    // The called station 12 is a door station, so the field shows it in the door colour; the door
    // station's own master field does not.
    Type(Function().CalledField(0), "12");
    EXPECT_TRUE(ShowsDoorStation(Function().CalledField(0)));
    EXPECT_TRUE(Function().GroupField(0)->isEnabled());
    dialog->ChooseStation(1, 2);
    Settle();
    // A door station's group and paging access controls are disabled.
    EXPECT_FALSE(Function().GroupField(0)->isEnabled());
    EXPECT_FALSE(Function().FlagBox(F::kPagingAccess)->isEnabled());
}

TEST_F(StationTabTest, TransferFieldsFollowTheExchange) {
    Open({kModelVR6200EX});
    dialog->ChooseStation(1, 1);
    Settle();
    F& fn = Function();
    // All transfer fields start disabled while the exchange's switches are off.
    for (int t = 0; t < F::kTransfers; ++t) {
        EXPECT_FALSE(fn.TransferField(static_cast<F::Transfer>(t))->isEnabled());
    }
    struct Case {
        int (Exchange::*set)(int);
        Hint hint;
        F::Transfer field;
    } cases[] = {
        {&Exchange::SetAbsXfer, kHintAbsXfer, F::kCallForwarding},
        {&Exchange::SetNoAnsXfer, kHintNoAnsXfer, F::kAbsenceTransfer},
        {&Exchange::SetBusyXfer, kHintBusyXfer, F::kGroupHunting},
        {&Exchange::SetTimeXfer, kHintTimeXfer, F::kTimeForwarding},
    };
    // Each switch enables its field: absence enables call forwarding, no answer enables absence
    // transfer, busy enables group hunting, and time enables time forwarding.
    for (const Case& c : cases) {
        Exchange* unit = system->GetExchange(1);
        (unit->*c.set)(1);
        unit->NotifyObservers(c.hint);
        Settle();
        EXPECT_TRUE(fn.TransferField(c.field)->isEnabled()) << c.field;
    }
    // Clearing the absence switch disables both call forwarding and time forwarding, while group
    // hunting stays enabled.
    system->GetExchange(1)->SetAbsXfer(0);
    system->GetExchange(1)->NotifyObservers(kHintAbsXfer);
    Settle();
    EXPECT_FALSE(fn.TransferField(F::kCallForwarding)->isEnabled());
    EXPECT_FALSE(fn.TransferField(F::kTimeForwarding)->isEnabled());
    EXPECT_TRUE(fn.TransferField(F::kGroupHunting)->isEnabled());
}

// The pages hold the station through their observation handle: a new type
// puts a new object on the line, and they show and edit that one.
TEST_F(StationTabTest, PagesFollowAStationWhoseTypeChanges) {
    Open({kModelVR6200EX, kModelVR6200EX});
    ASSERT_NE(system->GetExchange(1)->ChangeStationModel(4, kModelVR6200MS), nullptr);
    Number(1, 4, "14");
    Number(2, 1, "21");
    Number(2, 4, "24");
    Sta(1, 4)->SetOnetouch("onetouch_7", "55");
    dialog->ChooseStation(1, 4);
    ShowTab(1);
    EXPECT_EQ(Speed().DialField(D::kDial7)->text(), "55");
    EXPECT_FALSE(Speed().MasterField()->isEnabled());

    // The line's number "14" stays in the number list. The new door object gets door enabling:
    // dials off and empty, master field on.
    Station* door = system->GetExchange(1)->ChangeStationModel(4, kModelVR6290DS);
    ASSERT_NE(door, nullptr);
    Settle();
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_EQ(static_cast<StationPage*>(dialog->Page(tab))->Shown(), door);
    }
    EXPECT_EQ(dialog->NumberList()->currentText(), "14");
    EXPECT_FALSE(Speed().DialField(D::kDial7)->isEnabled());
    EXPECT_EQ(Speed().DialField(D::kDial7)->text(), "");
    EXPECT_TRUE(Speed().MasterField()->isEnabled());
    Type(Speed().MasterField(), "21");
    EXPECT_EQ(door->GetOnetouch("onetouch_0"), "21");
    ShowTab(0);
    EXPECT_FALSE(Function().GroupField(0)->isEnabled());

    // The unit goes: the next one moves into its slot, and the lists and
    // pages show what its line holds.
    system->RemoveUnit(1);
    system->NotifyObservers(system.get());
    Settle();
    EXPECT_EQ(dialog->ShownSlot(), 1);
    EXPECT_EQ(Function().Shown(), system->GetExchange(1)->GetStation(4));
    EXPECT_EQ(dialog->NumberList()->currentText(), "24");
}

TEST_F(StationTabTest, AllStationsReachEveryStationButTheOneNamed) {
    Open({kModelVR6200EX, kModelVR6200EX});
    for (int slot = 1; slot <= 2; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            // Paging access starts at 0 everywhere, so the click under "(All Stations)" must set
            // it to 1 on every station.
            Sta(slot, line)->SetPagingAccess(0);
        }
    }
    Number(2, 5, "25");
    ASSERT_TRUE(dialog->ChooseUnit(0));
    Settle();
    F& fn = Function();
    EXPECT_NE(dynamic_cast<AllStation*>(fn.Shown()), nullptr);
    fn.FlagBox(F::kPagingAccess)->click();
    Settle();
    for (int slot = 1; slot <= 2; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            EXPECT_EQ(Sta(slot, line)->GetPagingAccess(), 1) << slot << ":" << line;
        }
    }
    struct Case {
        const char* what;
        QLineEdit* field;
        std::function<bool(Station*)> names_target;
    } cases[] = {
        {"call forwarding", fn.TransferField(F::kCallForwarding),
         [](Station* s) { return s->GetCallForwarding() != nullptr; }},
        {"group call", fn.GroupField(0), [](Station* s) { return s->GetGroupMemberCount() == 1; }},
        {"called station", fn.CalledField(0), [](Station* s) { return s->GetCalledCount() == 1; }},
    };
    // Under "all", typing 25 names station 2:5 on every other station without a message box. 2:5
    // itself is skipped, and the note starts with "1 station".
    for (const Case& c : cases) {
        fn.SkippedNote()->clear();
        Type(c.field, "25");
        EXPECT_TRUE(boxes.Texts().empty()) << c.what;
        for (int slot = 1; slot <= 2; ++slot) {
            for (int line = 1; line <= 16; ++line) {
                EXPECT_EQ(c.names_target(Sta(slot, line)), !(slot == 2 && line == 5)) << c.what;
            }
        }
        EXPECT_TRUE(fn.SkippedNote()->text().startsWith("1 station")) << c.what;
    }
    // Emptying the field removes the entry from every station.
    Type(fn.GroupField(0), "");
    for (int line = 1; line <= 16; ++line) {
        EXPECT_EQ(Sta(1, line)->GetGroupMemberCount(), 0);
    }
}

TEST_F(StationTabTest, IpStationTabShowsUnitAndStationPages) {
    Open<DlgIPStationConfig>({kModelVR6200EX, kModelVR6700MS, kModelVR6760DS});
    QStringList titles;
    for (int tab = 0; tab < dialog->Tabs()->count(); ++tab) {
        titles << dialog->Tabs()->tabText(tab);
    }
    EXPECT_EQ(titles, (QStringList{"Network Settings", "Function Settings1", "Function Settings2",
                                   "Speed Dialing", "Scan Monitor"}));
    QStringList units;
    for (int i = 0; i < dialog->UnitList()->count(); ++i) {
        units << dialog->UnitList()->itemText(i);
    }
    // The IP tab lists only the IP units in slots 2 and 3, has no line list and starts on slot 2.
    EXPECT_EQ(units, (QStringList{"-", "(All Stations)", "2", "3"}));
    EXPECT_EQ(dialog->LineList(), nullptr);
    EXPECT_EQ(dialog->ShownSlot(), 2);
    EXPECT_EQ(static_cast<StationPage*>(dialog->Page(2))->Shown(), Sta(2, 1));

    // Renaming the unit renames its station.
    ASSERT_EQ(system->GetExchange(2)->SetExName("Office"), 1);
    system->GetExchange(2)->NotifyObservers(kHintExName);
    Settle();
    EXPECT_EQ(dialog->NameList()->currentText(), "Office");

    ASSERT_TRUE(dialog->ChooseUnit(0));
    Settle();
    auto& net = *static_cast<DlgExNetwork*>(dialog->Page(0));
    // Under "all" the web port reaches only the IP units, and the exchange in slot 1 keeps 80.
    Type(net.Edit(DlgExNetwork::kWebPort), "8080");
    EXPECT_EQ(system->GetExchange(1)->GetWebPort(), 80);
    EXPECT_EQ(system->GetExchange(2)->GetWebPort(), 8080);
    EXPECT_EQ(system->GetExchange(3)->GetWebPort(), 8080);
    ShowTab(2);
    Type(Function(2).LevelField(F::kSpeaker), "5");
    EXPECT_EQ(Sta(2, 1)->GetSpeakerLevel(), 5);
    EXPECT_EQ(Sta(3, 1)->GetSpeakerLevel(), 5);

    // The unit in slot 3 is a door model, so its speed dials are disabled.
    ASSERT_TRUE(dialog->ChooseUnit(3));
    Settle();
    EXPECT_EQ(Function(2).Shown(), Sta(3, 1));
    ShowTab(3);
    EXPECT_FALSE(Speed(3).DialField(D::kDial7)->isEnabled());  // a door station
}

}  // namespace
}  // namespace vr6200::pages
