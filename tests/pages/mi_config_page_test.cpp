// The "Multi Interface" tab: its selector with "(All Multi Interfaces)", the
// audio page and the contact page with its access numbers.
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

#include "model/exchange.h"
#include "model/paging.h"
#include "model/ports.h"
#include "page_test.h"
#include "pages/ex_network_page.h"
#include "pages/mi_audio_page.h"
#include "pages/mi_config_page.h"
#include "pages/mi_contact_page.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using A = DlgMiAudio;
using C = DlgMiContact;

// Each test calls Open to build a system of the given models, attach a freshly made dialog to it
// and make the window active. The helpers then reach its pages by fixed tab index and drive the
// fields, radio groups and grid cells the way a user does. Afterwards they read the units back
// through `system`, and the message boxes through `boxes` from PageTest.
class MiConfigTest : public test::PageTest {
  protected:
    // Replaces both the system and the dialog, so AccessNumbersFollowTheDigitCount can call it
    // once per case and start each case from a fresh model.
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        dialog = std::make_unique<DlgMiConfig>();
        dialog->resize(1100, 700);
        dialog->Attach(system.get());
        dialog->show();
        // The window must be active, or setFocus in Type gives no focus and ProcessUntil fails. An
        // ASSERT in a void helper only returns from Open, so the test goes on with whatever was
        // built.
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Tab 0 holds the network page, tab 3 the audio page and tab 4 the contact page; the
    // static_casts rely on that order.
    DlgExNetwork& Network() { return *static_cast<DlgExNetwork*>(dialog->Page(0)); }
    DlgMiAudio& Audio() { return *static_cast<DlgMiAudio*>(dialog->Page(3)); }
    DlgMiContact& Contact() { return *static_cast<DlgMiContact*>(dialog->Page(4)); }
    Exchange* Unit(int slot) { return system->GetExchange(slot); }
    // Returns the first recorded message box text, or an empty QString when none appeared, so a
    // case whose message is "" passes only when nothing was shown.
    QString First() const {
        const auto texts = boxes.Texts();
        return texts.empty() ? QString() : texts.front();
    }
    void ShowTab(int tab) {
        dialog->Tabs()->setCurrentIndex(tab);
        Settle();
    }
    // Types like a user: focus, select all, delete, type, then Return to commit. Settle lets the
    // page's deferred handling and messages run before the test reads the model.
    void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        ASSERT_TRUE(test::ProcessUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }
    // Opens a list cell's editor and picks the entry with `text`.
    bool PickInCell(app::GridWidget& grid, int row, int col, const QString& text) {
        // EditCell opens the cell's editor, and indexWidget returns it. A cell without a list
        // editor yields nullptr, and the method returns false without picking anything.
        grid.EditCell(row, col);
        auto* combo = qobject_cast<QComboBox*>(grid.indexWidget(grid.Model().IndexOf(row, col)));
        if (combo == nullptr) {
            return false;
        }
        const int index = combo->findText(text);
        if (index < 0) {
            return false;
        }
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction,
        // so the signal is emitted by hand to reach the page's pick handler.
        emit combo->activated(index);
        Settle();
        return true;
    }
    // Reads a list cell's entries and then closes the editor with Escape so nothing is committed.
    // A cell with no combo editor gives an empty list.
    QStringList CellList(app::GridWidget& grid, int row, int col) {
        grid.EditCell(row, col);
        auto* combo = qobject_cast<QComboBox*>(grid.indexWidget(grid.Model().IndexOf(row, col)));
        QStringList items;
        for (int i = 0; combo != nullptr && i < combo->count(); ++i) {
            items.append(combo->itemText(i));
        }
        if (combo != nullptr) {
            QTest::keyClick(combo, Qt::Key_Escape);
            Settle();
        }
        return items;
    }

    std::unique_ptr<System> system;
    std::unique_ptr<DlgMiConfig> dialog;
};

TEST_F(MiConfigTest, AllMultiInterfacesReachMultiInterfaceUnitsOnly) {
    // Slot 1 is an exchange and slots 2 and 3 are multi interfaces. The page starts on slot 2, the
    // first multi interface, and its number list holds 3 entries.
    Open({kModelVR6200EX, kModelVR6200MI, kModelVR6200MI});
    EXPECT_EQ(dialog->NameList()->itemText(0), "(All Multi Interfaces)");
    ASSERT_EQ(dialog->NumberList()->count(), 3);
    EXPECT_EQ(dialog->ShownSlot(), 2);
    // Slot 0 is the "(All Multi Interfaces)" entry.
    ASSERT_TRUE(dialog->ChooseSlot(0));
    // The port typed under "all" reaches both multi interfaces, while the exchange in slot 1 keeps
    // 80.
    Type(Network().Edit(DlgExNetwork::kWebPort), "8080");
    EXPECT_EQ(Unit(1)->GetWebPort(), 80);
    EXPECT_EQ(Unit(2)->GetWebPort(), 8080);
    EXPECT_EQ(Unit(3)->GetWebPort(), 8080);
    ShowTab(3);
    // The level field shows the stored level plus one: typing "2" stores 1 on output 2 of both
    // multi interfaces, while the exchange's output keeps its 3.
    Type(Audio().Edit(2, A::kLevel), "2");
    EXPECT_EQ(Unit(2)->GetAudioOut(2)->GetOutputLevel(), 1);
    EXPECT_EQ(Unit(3)->GetAudioOut(2)->GetOutputLevel(), 1);
    EXPECT_EQ(Unit(1)->GetAudioOut(2)->GetOutputLevel(), 3);
    // Access numbers are each output's own: not offered under "all".
    ShowTab(4);
    // Under "all" no editor opens on an access number cell, so its index widget stays null.
    Contact().Outputs()->EditCell(1, 1);
    EXPECT_EQ(Contact().Outputs()->indexWidget(Contact().Outputs()->Model().IndexOf(1, 1)),
              nullptr);
}

TEST_F(MiConfigTest, AudioPageMapsItsControlsOntoThePorts) {
    Open({kModelVR6200MI});
    ShowTab(3);
    A& page = Audio();
    // Fresh defaults shown as "1" and "4"; as with the level above, each field shows the stored
    // value plus one.
    EXPECT_EQ(page.Edit(1, A::kSensitivity)->text(), "1");
    EXPECT_EQ(page.Edit(1, A::kLevel)->text(), "4");
    struct FieldCase {
        A::Field field;
        const char* typed;
        const char* shown;
        const char* message;
    };
    // The cases run in order on one page, so a refused entry falls back to the value left by the
    // case before it: "5" after "4" still shows "4". The message is the exact box text, and ""
    // means none.
    const FieldCase cases[] = {
        {A::kSensitivity, "4", "4", ""},
        {A::kSensitivity, "5", "4", "Enter number. (1-4)"},
        {A::kAccess, "7", "7", ""},
        {A::kAccess, "123", "7", "Enter up to 2 digits number, or NONE."},
        {A::kAccess, "none", "none", ""},
        {A::kPaging, "160", "160", ""},
        {A::kPaging, "161", "160", "Enter number. (0-160)"},
        {A::kLevel, "0", "4", "Enter number. (1-4)"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(page.Edit(1, c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(page.Edit(1, c.field)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(First(), QString::fromLatin1(c.message));
        // Clears the record so the next case's First sees only its own message.
        boxes.Clear();
    }
    AudioIn* in = Unit(1)->GetAudioIn(1);
    // The sensitivity typed as 4 is stored as input level 3. The access text "none" is kept in the
    // case it was typed, and the paging field links the input to zone 160.
    EXPECT_EQ(in->GetInputLevel(), 3);
    EXPECT_EQ(in->GetAccess(), "none");
    ASSERT_NE(in->GetPagingZone(), nullptr);
    EXPECT_EQ(in->GetPagingZone()->GetNumber(), 160);

    // The button ids come from the pages' groups: in the input mode group, id 3 is "BGM" and id 1
    // is "PBX" (checked below).
    page.Group(2, A::kInMode)->button(3)->click();  // "BGM"
    page.Group(2, A::kLineStart)->button(2)->click();
    page.Group(2, A::kOutMode)->button(2)->click();  // "PA paging"
    Settle();
    // Line start button 2 stores "TIMING_START", and output mode button 2 stores "PA_PAG".
    EXPECT_EQ(Unit(1)->GetAudioIn(2)->GetMode(), "BGM");
    EXPECT_EQ(Unit(1)->GetAudioIn(2)->GetLineStart(), "TIMING_START");
    EXPECT_EQ(Unit(1)->GetAudioOut(2)->GetMode(), "PA_PAG");
    // A change made elsewhere shows at once.
    ASSERT_EQ(Unit(1)->GetAudioIn(2)->SetMode("PBX"), 1);
    Settle();
    EXPECT_TRUE(page.Group(2, A::kInMode)->button(1)->isChecked());
}

TEST_F(MiConfigTest, AccessNumbersFollowTheDigitCount) {
    struct AccessCase {
        int digits;
        const char* typed;
        const char* stored;
        const char* message;
    };
    // With 3 digits an entry must be exactly three digits ("7", "1025" and "12a" get the digit
    // message). "000" has the right length but fails the 1 to 1024 range, and leading zeros are
    // kept as text ("007"). With 4 digits, "1025" and "0000" fail the range and "1024" is stored.
    const AccessCase cases[] = {
        {3, "007", "007", ""},
        {3, "7", "", "Enter 3 digits number."},
        {3, "1025", "", "Enter 3 digits number."},
        {3, "999", "999", ""},
        {3, "000", "", "Enter number. (1-1024)"},
        {3, "12a", "", "Enter 3 digits number."},
        {4, "1025", "", "Enter number. (1-1024)"},
        {4, "0000", "", "Enter number. (1-1024)"},
        {4, "1024", "1024", ""},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " with " + std::to_string(c.digits));
        // Each case reopens, so the digit count and the output's stored number start fresh.
        Open({kModelVR6200MI});
        ShowTab(4);
        // Typing the digit count sets the system's control number digits; the ASSERT checks that
        // before the number is typed.
        Type(Contact().Digits(), QString::number(c.digits));
        ASSERT_EQ(system->GetCtrlNoDigits(), c.digits);
        ASSERT_TRUE(test::TypeIntoCell(*Contact().Outputs(), 1, 1, QString::fromLatin1(c.typed)));
        // A refused entry leaves both the output's number and the cell at "".
        EXPECT_EQ(Unit(1)->GetContactOut(1)->GetOperationNumber(), c.stored);
        EXPECT_EQ(Contact().Outputs()->Text(1, 1), QString::fromLatin1(c.stored));
        EXPECT_EQ(First(), QString::fromLatin1(c.message));
        boxes.Clear();
    }
    // An empty number clears the output's.
    ASSERT_TRUE(test::TypeIntoCell(*Contact().Outputs(), 2, 1, "0012"));
    EXPECT_EQ(Unit(1)->GetContactOut(2)->GetOperationNumber(), "0012");
    ASSERT_TRUE(test::TypeIntoCell(*Contact().Outputs(), 2, 1, ""));
    EXPECT_EQ(Unit(1)->GetContactOut(2)->GetOperationNumber(), "");
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(MiConfigTest, ContactInputModesMarkUnusedColumnsAndBuildTheirLists) {
    Open({kModelVR6200MI, kModelVR6200MI});
    ShowTab(4);
    app::GridWidget& grid = *Contact().Inputs();
    // Contact input 1 is the first row after the header rows; the two header rows hold the column
    // titles.
    const int row = C::kInHeaderRows;  // contact input 1
    EXPECT_EQ(grid.Text(0, C::kColIlUnit), "Interlock contact");
    EXPECT_EQ(grid.Text(1, C::kColIlUnit), "Equipment No.");
    // Mode "Unused" fills every column from the interlock unit through the input number with "-".
    EXPECT_EQ(grid.Text(row, C::kColMode), "Unused");
    for (int col = C::kColIlUnit; col <= C::kColInNo; ++col) {
        EXPECT_EQ(grid.Text(row, col), "-");
    }
    // Mode "Input interlock level" stores "LEVEL" and opens the interlock unit column as an empty
    // cell, while the zone column keeps "-".
    ASSERT_TRUE(PickInCell(grid, row, C::kColMode, "Input interlock level"));
    EXPECT_EQ(Unit(1)->GetContactIn(1)->GetMode(), "LEVEL");
    EXPECT_EQ(grid.Text(row, C::kColIlUnit), "");
    EXPECT_EQ(grid.Text(row, C::kColZone), "-");
    // Once unit 2 is picked, the interlock number list offers 16 entries, and picking "5" bridges
    // the input to contact output 5 of unit 2.
    ASSERT_TRUE(PickInCell(grid, row, C::kColIlUnit, "2"));
    EXPECT_EQ(CellList(grid, row, C::kColIlNo).size(), 16);
    ASSERT_TRUE(PickInCell(grid, row, C::kColIlNo, "5"));
    EXPECT_EQ(Unit(1)->GetContactIn(1)->GetBridgeOutput(), Unit(2)->GetContactOut(5));

    // Aux input paging marks the interlock columns with "-" and defaults the input unit to "1".
    // Its number list holds "1" and "2", and picking "2" links the input to audio input 2 of unit
    // 1.
    ASSERT_TRUE(PickInCell(grid, row + 1, C::kColMode, "Aux input paging"));
    EXPECT_EQ(grid.Text(row + 1, C::kColIlUnit), "-");
    EXPECT_EQ(grid.Text(row + 1, C::kColInUnit), "1");
    EXPECT_EQ(CellList(grid, row + 1, C::kColInNo), (QStringList{"1", "2"}));
    ASSERT_TRUE(PickInCell(grid, row + 1, C::kColInNo, "2"));
    // The zone entry "ALL" maps to paging zone 0, and "12" maps to zone 12.
    ASSERT_TRUE(PickInCell(grid, row + 1, C::kColZone, "ALL"));
    ContactIn* in = Unit(1)->GetContactIn(2);
    EXPECT_EQ(in->GetInputSignal(), Unit(1)->GetAudioIn(2));
    EXPECT_EQ(in->GetPagingZone(), system->GetPagingZone(0));
    EXPECT_EQ(grid.Text(row + 1, C::kColZone), "ALL");
    ASSERT_TRUE(PickInCell(grid, row + 1, C::kColZone, "12"));
    EXPECT_EQ(in->GetPagingZone(), system->GetPagingZone(12));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(MiConfigTest, SurvivesTheUnitsModelChangeWhileShown) {
    Open({kModelVR6200MI, kModelVR6200MI});
    ShowTab(4);
    // The dialog shows slot 2 when that unit turns into an exchange.
    dialog->ChooseSlot(2);
    ASSERT_NE(system->ChangeExchangeModel(2, kModelVR6200EX), nullptr);
    // The change is announced as the model would announce it. The dialog then falls back to slot
    // 1, the only multi interface left.
    system->SetChanged();
    system->NotifyObservers(system->GetExchange(2));
    Settle();
    EXPECT_EQ(dialog->ShownSlot(), 1);
    // The contact page keeps working after the fallback: with 3 digits, "012" is stored on unit 1.
    ASSERT_EQ(system->SetCtrlNoDigits(3), 1);
    ASSERT_TRUE(test::TypeIntoCell(*Contact().Outputs(), 1, 1, "012"));
    EXPECT_EQ(Unit(1)->GetContactOut(1)->GetOperationNumber(), "012");
}

}  // namespace
}  // namespace vr6200::pages
