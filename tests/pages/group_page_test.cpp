// The three group pages: group-blocking members, blocking targets and remote
// response groups, their rules and messages, and how they follow the model.
#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QTabWidget>

#include "model/exchange.h"
#include "model/ports.h"
#include "page_test.h"
#include "pages/group_block_member_page.h"
#include "pages/group_block_page.h"
#include "pages/group_page.h"
#include "pages/remote_group_page.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using M = DlgGroupBlockMember;
using R = DlgRemoteGrp;

// The same message is raised by the member grid and by the remote grid.
const QString kOneGroup = "Only one group can select at a time.";

// Fixture for the group tab. Open wraps each of the three grid models in Qt's model tester, which
// checks the models' consistency as they change and reports problems as warnings.
class GroupPageTest : public test::PageTest {
  protected:
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        page = std::make_unique<DlgGroup>();
        page->resize(1000, 600);
        page->SetSystem(system.get());
        for (app::GridWidget* grid : {Members().Grid(), Blocks().Grid(), Remote().Grid()}) {
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                &grid->Model(), QAbstractItemModelTester::FailureReportingMode::Warning));
        }
    }
    M& Members() { return *page->MemberPage(); }
    DlgGroupBlock& Blocks() { return *page->BlockPage(); }
    R& Remote() { return *page->RemotePage(); }
    Exchange* Unit(int slot) { return system->GetExchange(slot); }
    // Ticks or clears a cell as the user does, then lets the event end.
    static void Toggle(app::GridWidget& grid, int row, int col, bool ticked) {
        grid.Model().setData(grid.Model().IndexOf(row, col), ticked ? Qt::Checked : Qt::Unchecked,
                             Qt::CheckStateRole);
        Settle();
    }
    // Returns -1 for no group. Group 0 is a real group, the one a member returns to when it is
    // cleared.
    int GroupOf(BlockGroupMember* member) {
        return member->GetBlockGroup() != nullptr ? member->GetBlockGroup()->GetNumber() : -1;
    }

    // Members are destroyed in reverse order: the testers first, then the page, then the system.
    std::unique_ptr<System> system;
    std::unique_ptr<DlgGroup> page;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

// Input 1 of the multi-interface unit is set to PBX so that its row is visible. The three cases
// cover a station, a line input and a contact output.
TEST_F(GroupPageTest, MembersJoinOneGroupAtATime) {
    Open({kModelVR6200EX, kModelVR6200MI});
    ASSERT_EQ(Unit(2)->GetAudioIn(1)->SetMode("PBX"), 1);
    Settle();
    struct Case {
        const char* what;
        BlockGroupMember* member;
        const char* line;  // the "Line No." cell
    } cases[] = {
        {"station", Unit(1)->GetStation(2), "2"},
        {"line input", Unit(2)->GetAudioIn(1), "PBX / Tie line 1"},
        {"contact output", Unit(2)->GetContactOut(3), "Contact Output 3"},
    };
    app::GridWidget& grid = *Members().Grid();
    // The grid has the leading columns plus one column for each of groups 1 to 31. Row 0 holds the
    // headers, so member rows start at 1.
    EXPECT_EQ(grid.Cols(), M::kLeadingCols + 31);
    EXPECT_EQ(grid.Text(0, M::ColumnOfGroup(31)), "Group 31");
    for (const Case& c : cases) {
        boxes.Clear();
        const int row = Members().RowOf(c.member);
        ASSERT_GE(row, 1) << c.what;
        EXPECT_EQ(grid.Text(row, M::kColLine), c.line) << c.what;
        EXPECT_EQ(GroupOf(c.member), 0) << c.what;
        Toggle(grid, row, M::ColumnOfGroup(2), true);
        EXPECT_EQ(GroupOf(c.member), 2) << c.what;
        // Group 3 while in group 2: taken back, one message after the event.
        Toggle(grid, row, M::ColumnOfGroup(3), true);
        EXPECT_EQ(GroupOf(c.member), 2) << c.what;
        EXPECT_FALSE(grid.IsChecked(row, M::ColumnOfGroup(3))) << c.what;
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{kOneGroup}) << c.what;
        // Clearing group 2 first, then group 3 moves it.
        Toggle(grid, row, M::ColumnOfGroup(2), false);
        EXPECT_EQ(GroupOf(c.member), 0) << c.what;
        EXPECT_TRUE(system->GetBlockGroup(0)->HasMember(c.member)) << c.what;
        Toggle(grid, row, M::ColumnOfGroup(3), true);
        EXPECT_EQ(GroupOf(c.member), 3) << c.what;
        EXPECT_FALSE(system->GetBlockGroup(0)->HasMember(c.member)) << c.what;
        EXPECT_TRUE(grid.IsChecked(row, M::ColumnOfGroup(3))) << c.what;
    }
    // A rebuild ticks what the groups hold.
    Members().SetSystem(system.get());
    for (const Case& c : cases) {
        EXPECT_TRUE(grid.IsChecked(Members().RowOf(c.member), M::ColumnOfGroup(3))) << c.what;
    }
}

// Each mode change shows or hides the input's row at once. Afterwards no rebuild is left pending.
TEST_F(GroupPageTest, LineInputRowsShowOnlyForPbxAndTieLine) {
    Open({kModelVR6200MI});
    AudioIn* input = Unit(1)->GetAudioIn(2);
    app::GridWidget& grid = *Members().Grid();
    const int row = Members().RowOf(input);
    struct Case {
        const char* mode;
        bool hidden;
    } cases[] = {{"AUX_INPUT_PAG", true},
                 {"PBX", false},
                 {"BGM", true},
                 {"TIE_LINE", false},
                 {"NONE", true}};
    for (const Case& c : cases) {
        ASSERT_EQ(input->SetMode(c.mode), 1) << c.mode;
        EXPECT_EQ(grid.IsRowHidden(row), c.hidden) << c.mode;
    }
    EXPECT_FALSE(Members().RebuildPending());
}

// The station is put into group 7 first, so the replacement test can check that its membership
// survives.
TEST_F(GroupPageTest, MemberRowsFollowNamesAndStationReplacement) {
    Open({kModelVR6200EX});
    app::GridWidget& grid = *Members().Grid();
    Station* station = Unit(1)->GetStation(5);
    const int row = Members().RowOf(station);
    Toggle(grid, row, M::ColumnOfGroup(7), true);
    ASSERT_EQ(station->SetStaNo("55"), 1);
    station->NotifyObservers(kHintStaNo);
    ASSERT_EQ(Unit(1)->SetExName("Main"), 1);
    Unit(1)->SetChanged();
    Unit(1)->NotifyObservers(kHintExName);
    // Both the member grid and the remote grid follow the station number and the exchange name.
    EXPECT_EQ(grid.Text(row, M::kColStationNumber), "55");
    EXPECT_EQ(grid.Text(row, M::kColUnitName), "Main");
    EXPECT_EQ(Remote().Grid()->Text(Remote().RowOf(station), R::kColStationNumber), "55");

    const int remote_row = Remote().RowOf(station);
    // The replacement keeps the row in both grids and the group 7 membership. Clearing it returns
    // the replacement to group 0.
    Station* replaced = Unit(1)->ChangeStationModel(5, kModelVR6290DS);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(Members().RowOf(replaced), row);
    EXPECT_EQ(Remote().RowOf(replaced), remote_row);
    EXPECT_EQ(GroupOf(replaced), 7);
    EXPECT_TRUE(grid.IsChecked(row, M::ColumnOfGroup(7)));
    Toggle(grid, row, M::ColumnOfGroup(7), false);
    EXPECT_EQ(GroupOf(replaced), 0);
    EXPECT_FALSE(Members().RebuildPending());
}

// The rows are the header, groups 1 to 31, then zones 0 to 160, giving 1 + 31 + 161. Zone 0 is
// labelled "ALL".
TEST_F(GroupPageTest, BlockingTargetsAreGroupsAndZonesWithZeroForAll) {
    Open({kModelVR6200EX});
    app::GridWidget& grid = *Blocks().Grid();
    EXPECT_EQ(grid.Text(Blocks().RowOfZone(0), DlgGroupBlock::kColNumber), "ALL");
    EXPECT_EQ(grid.Text(Blocks().RowOfZone(160), DlgGroupBlock::kColNumber), "160");
    EXPECT_EQ(grid.Rows(), 1 + 31 + 161);
    BlockGroup* five = system->GetBlockGroup(5);
    struct Case {
        int row;
        bool ticked;
        std::function<bool()> blocked;
    } cases[] = {
        {Blocks().RowOfZone(0), true,
         [&] { return five->IsBlockedZone(system->GetPagingZone(0)); }},
        {Blocks().RowOfZone(12), true,
         [&] { return five->IsBlockedZone(system->GetPagingZone(12)); }},
        {Blocks().RowOfGroup(9), true,
         [&] { return five->IsBlockedGroup(system->GetBlockGroup(9)); }},
        {Blocks().RowOfZone(12), false,
         [&] { return five->IsBlockedZone(system->GetPagingZone(12)); }},
        {Blocks().RowOfGroup(9), false,
         [&] { return five->IsBlockedGroup(system->GetBlockGroup(9)); }},
    };
    // Every toggle is made in group 5's column and then checked in both the model and the grid.
    for (const Case& c : cases) {
        Toggle(grid, c.row, DlgGroupBlock::ColumnOfGroup(5), c.ticked);
        EXPECT_EQ(c.blocked(), c.ticked) << c.row;
        EXPECT_EQ(grid.IsChecked(c.row, DlgGroupBlock::ColumnOfGroup(5)), c.ticked) << c.row;
    }
    // Only zone 0 is still blocked, since zone 12 was cleared again.
    EXPECT_EQ(five->GetBlockedZones().size(), 1u);
    // A rebuild ticks every blocked group and zone.
    system->GetBlockGroup(31)->AddBlockedGroup(system->GetBlockGroup(1));
    Blocks().SetSystem(system.get());
    EXPECT_TRUE(grid.IsChecked(Blocks().RowOfZone(0), DlgGroupBlock::ColumnOfGroup(5)));
    EXPECT_TRUE(grid.IsChecked(Blocks().RowOfGroup(1), DlgGroupBlock::ColumnOfGroup(31)));
    EXPECT_FALSE(grid.IsChecked(Blocks().RowOfGroup(1), DlgGroupBlock::ColumnOfGroup(5)));
}

// The models are EX, MI, EX. The row count assumes both exchanges have as many stations as slot 1,
// and the first row of slot 3 follows the stations of slot 1.
TEST_F(GroupPageTest, RemoteGroupsNewDeleteAndTheirLimits) {
    Open({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    R& remote = Remote();
    app::GridWidget& grid = *remote.Grid();
    // No multi-interface rows: the second exchange follows the first.
    EXPECT_EQ(grid.Rows(), 1 + 2 * Unit(1)->GetStationCount());
    EXPECT_EQ(grid.Text(1 + Unit(1)->GetStationCount(), R::kColUnitNumber), "3");
    EXPECT_FALSE(remote.DeleteButton()->isEnabled());
    EXPECT_TRUE(remote.NewButton()->isEnabled());

    // The first tick of a new column makes its group.
    remote.NewButton()->click();
    ASSERT_EQ(remote.GroupColumns(), 1);
    EXPECT_EQ(remote.ColumnGroup(1), nullptr);
    Station* first = Unit(1)->GetStation(1);
    Toggle(grid, remote.RowOf(first), R::ColumnOf(1), true);
    RemoteAnsGroup* group = remote.ColumnGroup(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(first->GetRemoteGroup(), group);
    EXPECT_EQ(system->FindRemoteGroup(first), group);

    // 16 stations at most; the 17th is taken back with its message.
    for (int line = 2; line <= 16; ++line) {
        Toggle(grid, remote.RowOf(Unit(1)->GetStation(line)), R::ColumnOf(1), true);
    }
    EXPECT_EQ(group->GetMemberCount(), 16);
    EXPECT_TRUE(boxes.Texts().empty());
    Station* extra = Unit(3)->GetStation(1);
    Toggle(grid, remote.RowOf(extra), R::ColumnOf(1), true);
    EXPECT_FALSE(grid.IsChecked(remote.RowOf(extra), R::ColumnOf(1)));
    EXPECT_EQ(extra->GetRemoteGroup(), nullptr);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Up to 16 stations can be preset."});

    // A station of one group cannot tick another.
    boxes.Clear();
    remote.NewButton()->click();
    Toggle(grid, remote.RowOf(first), R::ColumnOf(2), true);
    EXPECT_FALSE(grid.IsChecked(remote.RowOf(first), R::ColumnOf(2)));
    EXPECT_EQ(remote.ColumnGroup(2), nullptr);
    EXPECT_EQ(first->GetRemoteGroup(), group);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{kOneGroup});

    // Up to 32 columns: New goes off, and back on after a Delete.
    while (remote.NewButton()->isEnabled()) {
        remote.NewButton()->click();
    }
    EXPECT_EQ(remote.GroupColumns(), 32);
    EXPECT_EQ(grid.Text(0, R::ColumnOf(32)), "Group 32");

    // Delete without a group column selected: the message, nothing changes.
    boxes.Clear();
    // The current cell is in the station-name column, which is not a group column.
    grid.setCurrentIndex(grid.Model().IndexOf(1, R::kColStationName));
    remote.DeleteButton()->click();
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Select the group to delete."});
    EXPECT_EQ(remote.GroupColumns(), 32);

    // Deleting the first column removes its group and renumbers the others.
    grid.setCurrentIndex(grid.Model().IndexOf(1, R::ColumnOf(1)));
    remote.DeleteButton()->click();
    EXPECT_EQ(remote.GroupColumns(), 31);
    EXPECT_TRUE(remote.NewButton()->isEnabled());
    EXPECT_EQ(first->GetRemoteGroup(), nullptr);
    EXPECT_TRUE(system->GetRemoteGroups().empty());
    EXPECT_EQ(grid.Text(0, R::ColumnOf(31)), "Group 31");
    EXPECT_FALSE(grid.IsChecked(remote.RowOf(first), R::ColumnOf(1)));

    // Clearing the last member of a group dissolves it; the column stays.
    Toggle(grid, remote.RowOf(first), R::ColumnOf(3), true);
    RemoteAnsGroup* third = remote.ColumnGroup(3);
    ASSERT_NE(third, nullptr);
    Toggle(grid, remote.RowOf(first), R::ColumnOf(3), false);
    EXPECT_EQ(remote.ColumnGroup(3), nullptr);
    EXPECT_TRUE(system->GetRemoteGroups().empty());
    EXPECT_EQ(first->GetRemoteGroup(), nullptr);
}

// The door station is in the first column and the other station in the second.
TEST_F(GroupPageTest, RemoteGroupDissolvedWhileShownLeavesNoPointer) {
    Open({kModelVR6200EX});
    R& remote = Remote();
    app::GridWidget& grid = *remote.Grid();
    remote.NewButton()->click();
    remote.NewButton()->click();
    Station* door = Unit(1)->GetStation(4);
    Station* other = Unit(1)->GetStation(5);
    ASSERT_EQ(other->SetStaNo("15"), 1);
    Toggle(grid, remote.RowOf(door), R::ColumnOf(1), true);
    Toggle(grid, remote.RowOf(other), R::ColumnOf(2), true);
    RemoteAnsGroup* doomed = remote.ColumnGroup(1);
    ASSERT_NE(doomed, nullptr);
    // What writing the files does with a group nobody in it may represent.
    ASSERT_FALSE(doomed->PruneForWrite());
    system->DeleteRemoteGroup(doomed);
    // The page drops the deleted group at once, before events are processed. Settle then rebuilds
    // the columns, leaving only the surviving group.
    EXPECT_EQ(remote.ColumnGroup(1), nullptr);
    Settle();
    ASSERT_EQ(remote.GroupColumns(), 1);
    EXPECT_EQ(remote.ColumnGroup(1), system->FindRemoteGroup(other));
    EXPECT_TRUE(grid.IsChecked(remote.RowOf(other), R::ColumnOf(1)));
    EXPECT_FALSE(grid.IsChecked(remote.RowOf(door), R::ColumnOf(1)));
    // The page keeps working on what is left.
    Toggle(grid, remote.RowOf(door), R::ColumnOf(1), true);
    EXPECT_EQ(door->GetRemoteGroup(), system->FindRemoteGroup(other));
}

// After the reload with a single VR6700MS unit, the member grid lists its stations, inputs and
// contact outputs below the header.
TEST_F(GroupPageTest, TheGroupTabHoldsTheThreePagesOnOneSystem) {
    Open({kModelVR6200EX});
    ASSERT_EQ(page->Tabs()->count(), 3);
    EXPECT_EQ(page->Tabs()->tabText(0), "Group blocking group");
    EXPECT_EQ(page->Tabs()->tabText(1), "Group blocking to");
    EXPECT_EQ(page->Tabs()->tabText(2), "Remote response group");
    system->NotifyDetaching();
    system->Load();
    system->InsertUnit(1, kModelVR6700MS);
    system->NotifyRebuilt();
    Settle();
    EXPECT_EQ(Members().Grid()->Rows(), 1 + Unit(1)->GetStationCount() +
                                            Unit(1)->GetAudioInCount() +
                                            Unit(1)->GetContactOutCount());
    EXPECT_EQ(Remote().Grid()->Rows(), 1 + Unit(1)->GetStationCount());
    // Detaching the system leaves only the header row, and New is disabled.
    page->SetSystem(nullptr);
    EXPECT_EQ(Members().Grid()->Rows(), 1);
    EXPECT_FALSE(Remote().NewButton()->isEnabled());
}

}  // namespace
}  // namespace vr6200::pages
