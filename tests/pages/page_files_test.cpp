// Ticks made on the paging and group pages survive the files: reopened, the
// pages show the same ticks, and saving the reopened system writes the same
// bytes (the update line aside).
#include <QPushButton>

#include "files/system_file.h"
#include "model/exchange.h"
#include "page_test.h"
#include "pages/group_block_member_page.h"
#include "pages/group_block_page.h"
#include "pages/group_page.h"
#include "pages/paging_page.h"
#include "pages/remote_group_page.h"
#include "support/temp_folder.h"

namespace vr6200::pages {
namespace {

namespace fs = std::filesystem;
using test::Settle;

// Only ever ticks: setData with Checked on the check state role goes through the same model path
// as a user's click. Settle lets the page apply it to the system.
void Toggle(app::GridWidget& grid, int row, int col) {
    grid.Model().setData(grid.Model().IndexOf(row, col), Qt::Checked, Qt::CheckStateRole);
    Settle();
}

// Removes the line that starts with "update=" and keeps the CRLF in front of it. For
// "a\r\nupdate=X\r\nb", start is 1, and erase(3, 11 - 1) drops the 10 characters "update=X\r\n",
// leaving "a\r\nb". With no CRLF after it, erase clamps the huge count and cuts to the end. Only
// the first such line is touched.
std::string WithoutUpdateLine(std::string text) {
    const size_t start = text.find("\r\nupdate=");
    if (start != std::string::npos) {
        text.erase(start + 2, text.find("\r\n", start + 2) - start);
    }
    return text;
}

class PageFilesTest : public test::PageTest {};

TEST_F(PageFilesTest, TicksOnEveryPageSurviveSaveAndReopen) {
    auto system = test::MakeSystem({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    for (int slot : {1, 3}) {
        for (int line = 1; line <= 4; ++line) {
            ASSERT_EQ(system->GetExchange(slot)->GetStation(line)->SetStaNo(
                          std::to_string(slot * 10 + line)),
                      1);
        }
    }
    // The multi interface's input 1 is set to "PBX" before the pages attach; its row is ticked on
    // the member page below.
    ASSERT_EQ(system->GetExchange(2)->GetAudioIn(1)->SetMode("PBX"), 1);
    DlgPaging paging;
    DlgGroup groups;
    paging.SetSystem(system.get());
    groups.SetSystem(system.get());

    // One tick per page and kind of row.
    Station* a = system->GetExchange(1)->GetStation(2);
    Station* b = system->GetExchange(3)->GetStation(4);
    AudioOut* pa = system->GetExchange(3)->GetAudioOut(2);
    AudioIn* input = system->GetExchange(2)->GetAudioIn(1);
    // The station and the PA output share zone 7 on the paging page.
    Toggle(*paging.Grid(), paging.RowOf(a), paging.ColumnOfZone(7));
    Toggle(*paging.Grid(), paging.RowOf(pa), paging.ColumnOfZone(7));
    DlgGroupBlockMember& members = *groups.MemberPage();
    Toggle(*members.Grid(), members.RowOf(b), DlgGroupBlockMember::ColumnOfGroup(4));
    Toggle(*members.Grid(), members.RowOf(input), DlgGroupBlockMember::ColumnOfGroup(6));
    DlgGroupBlock& blocks = *groups.BlockPage();
    // On the block page, zone 7 and group 6 are both ticked under group 4.
    Toggle(*blocks.Grid(), blocks.RowOfZone(7), DlgGroupBlock::ColumnOfGroup(4));
    Toggle(*blocks.Grid(), blocks.RowOfGroup(6), DlgGroupBlock::ColumnOfGroup(4));
    DlgRemoteGrp& remote = *groups.RemotePage();
    // The remote page needs a group column before it can be ticked; this button makes column 1.
    remote.NewButton()->click();
    Toggle(*remote.Grid(), remote.RowOf(a), DlgRemoteGrp::ColumnOf(1));
    Toggle(*remote.Grid(), remote.RowOf(b), DlgRemoteGrp::ColumnOf(1));
    // Both stations now belong to one remote group.
    ASSERT_EQ(a->GetRemoteGroup()->GetMemberCount(), 2);

    vr6200::test::TempFolder dir;
    const fs::path first = dir.path() / "first" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(*system, first).ok);

    // Loads the saved file into a new system and points both dialogs at it. Rows are then looked
    // up through the reopened objects, because the earlier pointers belong to the first system.
    auto reopened = std::make_unique<VR6200System>();
    files::LoadSystem(*reopened, first);
    paging.SetSystem(reopened.get());
    groups.SetSystem(reopened.get());
    Station* a2 = reopened->GetExchange(1)->GetStation(2);
    Station* b2 = reopened->GetExchange(3)->GetStation(4);
    EXPECT_TRUE(paging.Grid()->IsChecked(paging.RowOf(a2), paging.ColumnOfZone(7)));
    EXPECT_TRUE(paging.Grid()->IsChecked(paging.RowOf(reopened->GetExchange(3)->GetAudioOut(2)),
                                         paging.ColumnOfZone(7)));
    EXPECT_TRUE(
        members.Grid()->IsChecked(members.RowOf(b2), DlgGroupBlockMember::ColumnOfGroup(4)));
    EXPECT_TRUE(members.Grid()->IsChecked(members.RowOf(reopened->GetExchange(2)->GetAudioIn(1)),
                                          DlgGroupBlockMember::ColumnOfGroup(6)));
    EXPECT_TRUE(blocks.Grid()->IsChecked(blocks.RowOfZone(7), DlgGroupBlock::ColumnOfGroup(4)));
    EXPECT_TRUE(blocks.Grid()->IsChecked(blocks.RowOfGroup(6), DlgGroupBlock::ColumnOfGroup(4)));
    // Exactly one remote group column comes back.
    ASSERT_EQ(remote.GroupColumns(), 1);
    EXPECT_TRUE(remote.Grid()->IsChecked(remote.RowOf(a2), DlgRemoteGrp::ColumnOf(1)));
    EXPECT_TRUE(remote.Grid()->IsChecked(remote.RowOf(b2), DlgRemoteGrp::ColumnOf(1)));
    // Only the ticked cells (spot check of the neighbours).
    EXPECT_FALSE(paging.Grid()->IsChecked(paging.RowOf(a2), paging.ColumnOfZone(6)));
    EXPECT_FALSE(
        members.Grid()->IsChecked(members.RowOf(a2), DlgGroupBlockMember::ColumnOfGroup(4)));

    // Saving into a second folder allows a file-by-file comparison.
    const fs::path second = dir.path() / "second" / "Plant.sys";
    ASSERT_TRUE(files::SaveSystem(*reopened, second).ok);
    // Both saves must write the same file names, and each file's text must match once the update
    // line is removed.
    const auto names = vr6200::test::ListFolder(first.parent_path());
    EXPECT_EQ(names, vr6200::test::ListFolder(second.parent_path()));
    for (const std::string& name : names) {
        EXPECT_EQ(WithoutUpdateLine(vr6200::test::ReadText(first.parent_path() / name)),
                  WithoutUpdateLine(vr6200::test::ReadText(second.parent_path() / name)))
            << name;
    }
}

}  // namespace
}  // namespace vr6200::pages
