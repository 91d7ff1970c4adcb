// The two communication pages inside the "General" tab: the multicast
// address field, and both matrices while the units and the whole system are
// replaced under them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

#include "app/gui_test.h"
#include "dialogs/grid_widget.h"
#include "dialogs/message_box.h"
#include "files/document.h"
#include "files/system_file.h"
#include "model/model_names.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "pages/multicast_page.h"
#include "pages/network_entry_page.h"
#include "pages/system_config_page.h"
#include "pages/system_list_page.h"
#include "support/temp_folder.h"

namespace vr6200::pages {
namespace {

using app::RecordingMessageBoxes;
using app::ScopedMessageBoxes;

// The warning text the multicast page shows for any refused address.
const QString kAddressMessage = "Enter multicast address. (225.0.0.0 - 238.255.255.255)";

// Three units, two exchanges and an MI in slot 3 named U1 to U3, under a configuration dialog
// whose pages 2 and 3 are the network and multicast pages. Members are destroyed in reverse order.
// So the dialog goes before the system it shows, the guard goes before the recorder it refers to,
// and the application guard outlives every widget.
class CommPagesTest : public ::testing::Test {
  protected:
    CommPagesTest() {
        system_.Load();
        system_.InsertUnit(1, kModelVR6200EX);
        system_.InsertUnit(2, kModelVR6200EX);
        system_.InsertUnit(3, kModelVR6200MI);
        for (int slot = 1; slot <= 3; ++slot) {
            system_.GetExchange(slot)->SetExName("U" + std::to_string(slot));
        }
        config_.SetSystem(&system_);
        // qobject_cast gives null when a page is of another type, which the first test asserts
        // against.
        network_ = qobject_cast<DlgNetworkEntry*>(config_.Page(2));
        multicast_ = qobject_cast<DlgMulticast*>(config_.Page(3));
    }

    // Runs the event loop until no page waits for its rebuild.
    void Settle() {
        // Page rebuilds are deferred, so tests wait here before reading the grids after a change.
        EXPECT_TRUE(test::ProcessUntil(
            [&] { return !network_->RebuildPending() && !multicast_->RebuildPending(); }));
    }
    // A slot's row and column sit at the slot plus one, behind the two header rows and columns.
    // Column 1 (row 1 for columns) holds the unit name.
    static QString NameInRow(const app::GridWidget& grid, int slot) {
        return grid.Text(slot + 1, 1);
    }
    static QString NameInColumn(const app::GridWidget& grid, int slot) {
        return grid.Text(1, slot + 1);
    }
    // A click on the check box of row unit `row`, column unit `col`.
    static bool Click(app::GridWidget& grid, int row, int col, bool ticked) {
        return grid.Model().setData(grid.Model().IndexOf(row + 1, col + 1),
                                    ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    test::GuiAppGuard app_;
    RecordingMessageBoxes boxes_;
    ScopedMessageBoxes box_guard_{boxes_};
    VR6200System system_;
    DlgSystemConfig config_;
    DlgNetworkEntry* network_ = nullptr;
    DlgMulticast* multicast_ = nullptr;
};

TEST_F(CommPagesTest, TheGeneralTabHoldsBothPagesOnTheSystem) {
    ASSERT_NE(network_, nullptr);
    ASSERT_NE(multicast_, nullptr);
    EXPECT_EQ(config_.Tabs()->tabText(2), "Network Communication Registration");
    EXPECT_EQ(config_.Tabs()->tabText(3), "Multicast Registration");
    // Two header rows plus one row per unit.
    EXPECT_EQ(network_->Grid()->Rows(), 5);
    EXPECT_EQ(multicast_->Grid()->Cols(), 5);
    EXPECT_EQ(NameInRow(*network_->Grid(), 3), "U3");
    EXPECT_EQ(multicast_->AddressField()->text(),
              QString::fromStdString(net::FormatIpv4(system_.GetMulticastAddress())));

    // Without a system the matrices show only their headers and the field is empty.
    config_.SetSystem(nullptr);
    EXPECT_EQ(network_->Grid()->Rows(), 2);
    EXPECT_EQ(multicast_->Grid()->Rows(), 2);
    EXPECT_TRUE(multicast_->AddressField()->text().isEmpty());
    EXPECT_FALSE(multicast_->AddressField()->isEnabled());
}

TEST_F(CommPagesTest, TheMulticastAddressTakesOnlyMulticastAddresses) {
    struct Case {
        const char* typed;
        bool enter;  // else the focus leaves the field
        bool accepted;
    };
    const Case cases[] = {
        {"239.0.0.1", true, false},       {"224.0.0.1", false, false}, {"225.1.2.3", true, true},
        {"238.255.255.255", false, true}, {"10.0.0.1", true, false},   {"225.1", false, false},
        {"225.0.0.0", true, true},
    };
    // The window must be shown and active for the focus changes, and the commits on focus-out, to
    // happen.
    config_.Tabs()->setCurrentIndex(3);
    config_.show();
    QApplication::setActiveWindow(&config_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&config_));
    QLineEdit* field = multicast_->AddressField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes_.Clear();
        const net::Ipv4Address before = system_.GetMulticastAddress();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        if (c.enter) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            multicast_->Grid()->setFocus();
        }
        // A refused entry opens a warning, so that case waits longer for it. An accepted one needs
        // only a short wait to show that no box appeared.
        test::ProcessUntil([&] { return !boxes_.Shown().empty(); }, c.accepted ? 50 : 2000);
        // Handles events still queued after the wait.
        QApplication::processEvents();
        if (c.accepted) {
            const net::Ipv4Address want = *net::ParseIpv4(c.typed);
            EXPECT_EQ(system_.GetMulticastAddress(), want);
            for (int slot = 1; slot <= 3; ++slot) {
                EXPECT_EQ(system_.GetExchange(slot)->GetMulticastAddress(), want);
            }
            EXPECT_EQ(field->text(), c.typed);
            EXPECT_TRUE(boxes_.Shown().empty());
        } else {
            EXPECT_EQ(system_.GetMulticastAddress(), before);
            EXPECT_EQ(field->text(), QString::fromStdString(net::FormatIpv4(before)));
            ASSERT_EQ(boxes_.Shown().size(), 1u);
            EXPECT_EQ(boxes_.Shown()[0].text, kAddressMessage);
            EXPECT_EQ(boxes_.Shown()[0].caption, "VR-6200 Software");
            EXPECT_EQ(boxes_.Shown()[0].icon, app::MsgIcon::Warning);
            // After a refusal, the field gets the focus back with its restored text selected for
            // retyping.
            EXPECT_TRUE(test::ProcessUntil([&] { return field->hasFocus(); }));
            EXPECT_EQ(field->selectedText(), field->text());
        }
    }
}

// ChangeModel through the system list replaces the object in slot 2. Both matrices keep its row at
// grid index 3 and point that row at the new object.
TEST_F(CommPagesTest, AUnitOfANewModelKeepsItsPlaceInBothMatrices) {
    DlgSystemList* list = config_.SystemList();
    ASSERT_NE(list, nullptr);
    Exchange* old = system_.GetExchange(2);
    ASSERT_TRUE(list->ChangeModel(2, old, "VR-6700MS"));
    Exchange* now = system_.GetExchange(2);
    ASSERT_STREQ(now->GetModelName(), kModelVR6700MS);
    Settle();
    for (app::GridWidget* grid : {network_->Grid(), multicast_->Grid()}) {
        EXPECT_EQ(NameInRow(*grid, 2), QString::fromStdString(now->GetExName()));
        EXPECT_EQ(NameInColumn(*grid, 2), QString::fromStdString(now->GetExName()));
    }
    EXPECT_EQ(network_->Matrix().UnitAt(3), now);
    EXPECT_EQ(multicast_->Matrix().UnitAt(3), now);

    // Ticks reach the new unit.
    ASSERT_TRUE(Click(*network_->Grid(), 3, 2, false));
    EXPECT_EQ(now->GetConnectable(3), 0);
    EXPECT_EQ(system_.GetExchange(3)->GetConnectable(2), 0);
    ASSERT_TRUE(Click(*multicast_->Grid(), 2, 1, false));
    EXPECT_EQ(now->GetReceiveMulticast(1), 0);
    EXPECT_EQ(system_.GetExchange(1)->GetReceiveMulticast(2), 1);
}

TEST_F(CommPagesTest, RemovingAUnitRebuildsBothMatricesOnTheSystemsNotice) {
    // The flag is set on the MI unit, which sits in slot 2 after the removal. So the network cell
    // for slots 2 and 1 is unticked, while the multicast cell stays ticked.
    system_.GetExchange(3)->SetConnectable(1, 0);
    system_.RemoveUnit(2);  // the multi-interface unit moves to slot 2
    // The pages rebuild on this notice, and Settle waits for the deferred rebuild.
    system_.NotifyRebuilt();
    Settle();
    for (app::GridWidget* grid : {network_->Grid(), multicast_->Grid()}) {
        EXPECT_EQ(grid->Rows(), 4);
        EXPECT_EQ(grid->Cols(), 4);
        EXPECT_EQ(NameInRow(*grid, 2), "U3");
        EXPECT_EQ(grid->Text(3, 0), "2");
    }
    EXPECT_FALSE(network_->Grid()->IsChecked(3, 2)) << "slot 2 is not connected with slot 1";
    EXPECT_TRUE(multicast_->Grid()->IsChecked(3, 2));
}

// The announcements around a wholesale change of content, as New, Open,
// Close and Download make them.
TEST_F(CommPagesTest, TheSystemsNoticesDropThenRebuildBothMatrices) {
    // NotifyDetaching makes both matrices drop their unit pointers before Clear frees the units.
    system_.NotifyDetaching();
    EXPECT_EQ(network_->Matrix().UnitAt(2), nullptr);
    EXPECT_EQ(multicast_->Matrix().UnitAt(2), nullptr);
    system_.Clear();
    // Clicks between the notices reach no unit and stay unticked.
    Click(*network_->Grid(), 3, 1, true);
    Click(*multicast_->Grid(), 1, 3, true);
    // Grid row 4 is slot 3 and column 2 is slot 1.
    EXPECT_FALSE(network_->Grid()->IsChecked(4, 2));
    EXPECT_FALSE(multicast_->Grid()->IsChecked(2, 4));
    system_.Initialize();
    system_.InsertUnit(1, kModelVR6700MS);
    system_.InsertUnit(2, kModelVR6200EX);
    // Once the new units are in, NotifyRebuilt lets the pages rebuild. Four rows are the two
    // headers and two units.
    system_.NotifyRebuilt();
    Settle();
    for (app::GridWidget* grid : {network_->Grid(), multicast_->Grid()}) {
        ASSERT_EQ(grid->Rows(), 4);
        EXPECT_EQ(NameInRow(*grid, 1), QString::fromStdString(system_.GetExchange(1)->GetExName()));
    }
    EXPECT_EQ(network_->Matrix().UnitAt(3), system_.GetExchange(2));
    EXPECT_EQ(multicast_->AddressField()->text(),
              QString::fromStdString(net::FormatIpv4(system_.GetMulticastAddress())));
}

// The saved file holds U1 to U3 with slot 3 not connectable to slot 1. New empties the content,
// and Open must rebuild both matrices from the file.
TEST_F(CommPagesTest, NewAndOpenWhileThePagesObserve) {
    vr6200::test::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    system_.SetSystemName("Plant");
    system_.GetExchange(3)->SetConnectable(1, 0);
    const std::filesystem::path sys = files::SystemFilePath("Plant", folder.string());
    ASSERT_TRUE(files::SaveSystem(system_, sys).ok);

    files::R6200Doc document(system_, folder.string());
    ASSERT_TRUE(document.OnNewDocument());
    // Whatever a click does before the rebuild reaches no unit of the old content.
    Click(*network_->Grid(), 3, 1, true);
    Click(*multicast_->Grid(), 1, 3, true);
    Settle();
    // The row count follows whatever New leaves in the system.
    EXPECT_EQ(network_->Grid()->Rows(), 2 + system_.GetUnitCount());
    EXPECT_EQ(multicast_->Grid()->Rows(), 2 + system_.GetUnitCount());

    ASSERT_TRUE(document.OnOpenDocument(sys));
    Settle();
    ASSERT_EQ(network_->Grid()->Rows(), 5);
    ASSERT_EQ(multicast_->Grid()->Rows(), 5);
    EXPECT_EQ(NameInRow(*network_->Grid(), 3), "U3");
    EXPECT_EQ(NameInColumn(*multicast_->Grid(), 1), "U1");
    // Cell (4, 2) is slot 3 against slot 1, unticked as saved, while slot 3 against slot 2 is
    // still ticked.
    EXPECT_FALSE(network_->Grid()->IsChecked(4, 2));
    EXPECT_TRUE(network_->Grid()->IsChecked(4, 3));
    EXPECT_EQ(network_->Matrix().UnitAt(4), system_.GetExchange(3));
    // A tick in the lower triangle writes connectability into both units.
    ASSERT_TRUE(Click(*network_->Grid(), 3, 1, true));
    EXPECT_EQ(system_.GetExchange(3)->GetConnectable(1), 1);
    EXPECT_EQ(system_.GetExchange(1)->GetConnectable(3), 1);
}

}  // namespace
}  // namespace vr6200::pages
