// The "Exchange" tab: the unit selector with its "all" entry, and the
// network, sampling frequency correction and function pages, with the
// unit's model changed or the system reloaded while they show it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "model/all_exchange.h"
#include "model/exchange.h"
#include "net/ipv4.h"
#include "page_test.h"
#include "pages/ex_config_page.h"
#include "pages/ex_function_page.h"
#include "pages/ex_network_page.h"
#include "pages/ex_sampling_page.h"
#include "pages/system_list_page.h"

namespace vr6200::pages {
namespace {

using test::Settle;
using N = DlgExNetwork;
using F = DlgExFunction;

// Fixture for the Exchange dialog. Each Open call builds a fresh system and dialog, and `boxes`,
// which this fixture does not declare, records the texts of the message boxes the pages raise.
class ExConfigTest : public test::PageTest {
  protected:
    // Builds the system from `models` in slot order, so the first model is slot 1. The dialog is
    // attached before it is shown, and the window must be active so focus and key clicks reach its
    // fields. A failing ASSERT here ends only this helper, not the calling test.
    void Open(std::initializer_list<const char*> models) {
        system = test::MakeSystem(models);
        dialog = std::make_unique<DlgExConfig>();
        dialog->resize(1000, 700);
        dialog->Attach(system.get());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // The static casts rely on the tab order being network, sampling and function.
    DlgExNetwork& Network() { return *static_cast<DlgExNetwork*>(dialog->Page(0)); }
    DlgExSampling& Sampling() { return *static_cast<DlgExSampling*>(dialog->Page(1)); }
    DlgExFunction& Function() { return *static_cast<DlgExFunction*>(dialog->Page(2)); }
    // Slots are numbered from 1, matching the order of the models given to Open.
    Exchange* Unit(int slot) { return system->GetExchange(slot); }
    // Returns a null QString when no box was shown, so a comparison fails cleanly instead of
    // reading an empty vector.
    QString First() const {
        const auto texts = boxes.Texts();
        return texts.empty() ? QString() : texts.front();
    }
    // Settle lets the newly shown page react before the test touches it.
    void ShowTab(int tab) {
        dialog->Tabs()->setCurrentIndex(tab);
        Settle();
    }
    // Types `text` into a field and presses Enter, as the user would.
    void Type(QLineEdit* field, const QString& text) {
        field->setFocus();
        // setFocus can take effect only after events are processed, so the helper waits until the
        // field really holds the focus.
        ASSERT_TRUE(test::ProcessUntil([field] { return field->hasFocus(); }));
        // Selecting and deleting first makes the typed text replace the old value instead of being
        // appended to it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        // Return is what makes the page apply the text, and Settle then lets any deferred message
        // box appear.
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
    }

    // Members are destroyed in reverse order, so the dialog goes before the system it observes.
    std::unique_ptr<System> system;
    std::unique_ptr<DlgExConfig> dialog;
};

// The models give slots 1 to 4, but only slots 2 and 4 are exchanges. The lists therefore hold the
// "all" entry plus two rows, and slot 2 is shown first, at index 1 rather than on the "all" entry.
TEST_F(ExConfigTest, SelectorListsExchangesOnlyAndShowsTheFirst) {
    Open({kModelVR6200MI, kModelVR6200EX, kModelVR6700MS, kModelVR6200EX});
    // A setter returns 1 when the model takes the value. The notification with the name hint is
    // what makes the name list show it.
    ASSERT_EQ(Unit(4)->SetExName("Hall"), 1);
    Unit(4)->NotifyObservers(kHintExName);
    Settle();
    QComboBox* numbers = dialog->NumberList();
    QComboBox* names = dialog->NameList();
    ASSERT_EQ(numbers->count(), 3);
    EXPECT_EQ(numbers->itemText(0), "-");
    EXPECT_EQ(names->itemText(0), "(All Exchanges)");
    EXPECT_EQ(numbers->itemText(1), "2");
    EXPECT_EQ(numbers->itemText(2), "4");
    EXPECT_EQ(names->itemText(2), "Hall");
    EXPECT_EQ(dialog->ShownSlot(), 2);
    EXPECT_EQ(names->currentIndex(), 1);
    // Choosing in one list chooses in the other.
    numbers->activated(2);
    EXPECT_EQ(names->currentIndex(), 2);
    EXPECT_EQ(Network().ShownSlot(), 4);
    EXPECT_FALSE(dialog->HasAll());  // made on first use only
}

// With only a multi-interface unit there is no exchange to show, so ShownSlot is -1 and the
// network page stays disabled and blank.
TEST_F(ExConfigTest, WithoutExchangesThePagesShowNothing) {
    Open({kModelVR6200MI});
    EXPECT_EQ(dialog->ShownSlot(), -1);
    EXPECT_FALSE(Network().isEnabled());
    EXPECT_TRUE(Network().Edit(N::kIpAddress)->text().isEmpty());
}

// One network input: the field, the typed text, a reader for the model value, the value expected
// after typing, the text the field must show afterwards, and the expected message.
struct NetworkCase {
    const char* name;
    N::Field field;
    const char* typed;
    std::function<int(const Exchange&)> model;
    int expected;
    const char* shown;
    const char* message;  // empty: none
};

TEST_F(ExConfigTest, NetworkFieldsApplyTheirRulesAndRestoreRefusedValues) {
    const auto tcp = [](const Exchange& u) { return u.GetTcpPort(); };
    const auto udp = [](const Exchange& u) { return u.GetUdpPort(); };
    const auto web = [](const Exchange& u) { return u.GetWebPort(); };
    const auto wan_tcp = [](const Exchange& u) { return u.GetWanTcpPort(); };
    const auto ip = [](const Exchange& u) { return u.GetIpAddress().Octet(3); };
    const auto mask = [](const Exchange& u) { return u.GetSubnetMask().Octet(3); };
    const NetworkCase cases[] = {
        {"odd udp", N::kUdpPort, "5007", udp, 5006, "5006",
         "Enter even number. (1-65516; except 14981-15000)"},
        {"udp in the scan block", N::kUdpPort, "14990", udp, 5006, "5006",
         "Enter even number. (1-65516; except 14981-15000)"},
        {"udp above range", N::kUdpPort, "65518", udp, 5006, "5006", "Enter number. (1-65516)"},
        {"even udp", N::kUdpPort, "15002", udp, 15002, "15002", ""},
        {"web 0", N::kWebPort, "0", web, 80, "80", "Enter number. (1-65535)"},
        {"web 8080", N::kWebPort, "8080", web, 8080, "8080", ""},
        {"tcp above range", N::kTcpPort, "65533", tcp, 5000, "5000", "Enter number. (1-65532)"},
        {"bad ip", N::kIpAddress, "192.168.1.255", ip, 1, "192.168.1.1", "Invalid IP address."},
        {"bad mask", N::kSubnetMask, "255.0.255.0", mask, 0, "255.255.255.0",
         "Invalid subnet mask."},
        {"wan disabled tcp", N::kWanTcpPort, "7000", wan_tcp, 5000, "5000", ""},
    };
    // SCOPED_TRACE labels every failure with the case name, because each case reopens the dialog.
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open({kModelVR6200EX});
        QLineEdit* field = Network().Edit(c.field);
        // A disabled field cannot take key input, so only the model's untouched default is
        // checked.
        if (!field->isEnabled()) {
            // NAPT off: the WAN fields take no input.
            EXPECT_EQ(c.model(*Unit(1)), c.expected);
            continue;
        }
        Type(field, QString::fromLatin1(c.typed));
        if (c.field == N::kIpAddress) {
            EXPECT_EQ(net::FormatIpv4(Unit(1)->GetIpAddress()), "192.168.1.1");
        } else if (c.field == N::kSubnetMask) {
            EXPECT_EQ(net::FormatIpv4(Unit(1)->GetSubnetMask()), "255.255.255.0");
        } else {
            EXPECT_EQ(c.model(*Unit(1)), c.expected);
        }
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        // On a refusal there is exactly one box, the focus is back on the field, and its whole
        // text is selected so the user can retype at once.
        if (*c.message != '\0') {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts().front(), QString::fromLatin1(c.message));
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->selectedText(), field->text());
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
        // Clearing between cases makes each case count only its own boxes.
        boxes.Clear();
    }
}

// With NAPT off by default, the five WAN fields are disabled and mirror the LAN values.
TEST_F(ExConfigTest, NaptOffCopiesLanEditsIntoTheWanFields) {
    Open({kModelVR6200EX});
    N& page = Network();
    for (N::Field f :
         {N::kNetworkId, N::kWanIpAddress, N::kWanWebPort, N::kWanTcpPort, N::kWanUdpPort}) {
        EXPECT_FALSE(page.Edit(f)->isEnabled());
    }
    Type(page.Edit(N::kTcpPort), "6000");
    EXPECT_EQ(Unit(1)->GetTcpPort(), 6000);
    EXPECT_EQ(Unit(1)->GetWanTcpPort(), 6000);
    EXPECT_FALSE(Unit(1)->IsNapt());
    EXPECT_EQ(page.Edit(N::kWanTcpPort)->text(), "6000");
    // The range labels show the last port of each block: TCP 6000 gives 6003, start plus 3, and
    // the default UDP 5006 gives 5025, start plus 19. With NAPT off, the WAN label follows the
    // same way.
    EXPECT_EQ(page.To(N::kTcpTo)->text(), "6003");
    EXPECT_EQ(page.To(N::kWanTcpTo)->text(), "6003");
    Type(page.Edit(N::kIpAddress), "192.168.1.20");
    EXPECT_EQ(net::FormatIpv4(Unit(1)->GetWanIpAddress()), "192.168.1.20");
    EXPECT_EQ(page.Edit(N::kWanIpAddress)->text(), "192.168.1.20");
    EXPECT_EQ(page.To(N::kUdpTo)->text(), "5025");
    // The paging port label is checked against the unit's multicast port rather than a fixed
    // number.
    EXPECT_EQ(page.PagingPort()->text(), QString::number(Unit(1)->GetMulticastPort()));

    // NAPT on: the WAN fields are the user's, and LAN edits stay LAN.
    page.NaptBox()->click();
    Settle();
    EXPECT_TRUE(Unit(1)->IsNapt());
    EXPECT_TRUE(page.Edit(N::kWanTcpPort)->isEnabled());
    Type(page.Edit(N::kWanTcpPort), "7000");
    // The LAN edit comes after the WAN edit, so a copy into WAN would have overwritten 7000.
    Type(page.Edit(N::kTcpPort), "6100");
    EXPECT_EQ(Unit(1)->GetWanTcpPort(), 7000);
    EXPECT_EQ(Unit(1)->GetTcpPort(), 6100);
    EXPECT_EQ(page.To(N::kWanTcpTo)->text(), "7003");
    EXPECT_TRUE(boxes.Texts().empty());
}

// The default spec is button 0, with 2990 chosen as the bit rate.
TEST_F(ExConfigTest, BroadcastSpecButtonsSetTheSpecAndOfferTheirBitRates) {
    Open({kModelVR6200EX});
    N& page = Network();
    EXPECT_TRUE(page.SpecButton(0)->isChecked());
    EXPECT_EQ(page.BitRateList()->currentText(), "2990");
    struct SpecCase {
        int button;
        int fs, len;
        const char* first;
        const char* second;
        const char* last;
    };
    // Each list holds 23 rates, and the first, second and last entries are 1, 2 and 23 times one
    // base rate: for example 98, 196 and 98×23 = 2254. The cases end on button 0, so the later
    // activation works on the 130 base.
    const SpecCase cases[] = {{1, 8, 32, "98", "196", "2254"},
                              {2, 8, 128, "49.5", "99", "1138.5"},
                              {0, 16, 64, "130", "260", "2990"}};
    for (const SpecCase& c : cases) {
        page.SpecButton(c.button)->click();
        Settle();
        EXPECT_EQ(Unit(1)->GetFs(), c.fs);
        EXPECT_EQ(Unit(1)->GetLen(), c.len);
        QComboBox* list = page.BitRateList();
        ASSERT_EQ(list->count(), 23);
        EXPECT_EQ(list->itemText(0), c.first);
        EXPECT_EQ(list->itemText(1), c.second);
        EXPECT_EQ(list->itemText(22), c.last);
        EXPECT_TRUE(page.SpecButton(c.button)->isChecked());
    }
    // Index 4 is five times the 130 base, giving 650, which the unit stores as text.
    page.BitRateList()->activated(4);
    EXPECT_EQ(Unit(1)->GetRange(), "650");
}

// The models put exchanges in slots 1 and 3 only. ChooseSlot(0) picks the "all" entry, and the
// per-unit IP address is not offered there.
TEST_F(ExConfigTest, AllExchangesReachEveryExchangeAndNoOtherUnit) {
    Open({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX, kModelVR6700MS});
    ASSERT_TRUE(dialog->ChooseSlot(0));
    EXPECT_TRUE(Network().IsAll());
    EXPECT_FALSE(Network().Edit(N::kIpAddress)->isEnabled());
    Type(Network().Edit(N::kWebPort), "8080");
    // The collective object exists once "all" has been used.
    EXPECT_TRUE(dialog->HasAll());
    EXPECT_EQ(Unit(1)->GetWebPort(), 8080);
    EXPECT_EQ(Unit(3)->GetWebPort(), 8080);
    EXPECT_EQ(Unit(1)->GetWanWebPort(), 8080);  // NAPT off on each
    EXPECT_EQ(Unit(2)->GetWebPort(), 80);
    EXPECT_EQ(Unit(4)->GetWebPort(), 80);
    // A value every unit refuses is refused as for one unit.
    Type(Network().Edit(N::kUdpPort), "5007");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(Unit(1)->GetUdpPort(), 5006);
    boxes.Clear();

    // Settings the collective object does not forward reach every exchange
    // too, never slot 1 alone.
    ShowTab(1);
    // Mode button 1 stores "SOURCE" on both exchanges, while the multi-interface slot keeps
    // "AUTO".
    Sampling().ModeButton(1)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetSynMode(), "SOURCE");
    EXPECT_EQ(Unit(3)->GetSynMode(), "SOURCE");
    EXPECT_EQ(Unit(2)->GetSynMode(), "AUTO");
    // Destinations are each unit's own: not offered under "all".
    EXPECT_FALSE(Sampling().DestAddress(0)->isEnabled());
    ShowTab(2);
    // The option index is not the stored value: option 1 of the indication group stores 0. The BGM
    // box is off under "all".
    Function().Option(F::kIndication, 1)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetCallingPartyIndicationMode(), 0);
    EXPECT_EQ(Unit(3)->GetCallingPartyIndicationMode(), 0);
    EXPECT_EQ(Unit(2)->GetCallingPartyIndicationMode(), 1);
    EXPECT_FALSE(Function().BgmBox()->isEnabled());
    // The collective object itself is limited to exchanges as well.
    ASSERT_EQ(dialog->All()->SetTcpPort(6000), 1);
    EXPECT_EQ(Unit(2)->GetTcpPort(), 5000);
    EXPECT_EQ(Unit(3)->GetTcpPort(), 6000);
}

// The forwarding controls enable in a chain: the time-transfer box only after the
// absolute-transfer box is ticked, and the start time only after the time-transfer box is ticked.
TEST_F(ExConfigTest, FunctionPageTimeLimitsAndForwardingEnabling) {
    Open({kModelVR6200EX});
    ShowTab(2);
    F& page = Function();
    EXPECT_FALSE(page.CheckBox(F::kTimeXfer)->isEnabled());
    EXPECT_FALSE(page.Edit(F::kStartTime)->isEnabled());
    page.CheckBox(F::kAbsXfer)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetAbsXfer(), 1);
    EXPECT_TRUE(page.CheckBox(F::kTimeXfer)->isEnabled());
    EXPECT_FALSE(page.Edit(F::kStartTime)->isEnabled());
    page.CheckBox(F::kTimeXfer)->click();
    Settle();
    ASSERT_TRUE(page.Edit(F::kStartTime)->isEnabled());
    // 24:00 is out of range, so the start time keeps its 00:00.
    Type(page.Edit(F::kStartTime), "24:00");
    EXPECT_EQ(First(), "Enter time. (00:00 - 23:59)");
    EXPECT_EQ(Unit(1)->GetAbsXferStartTime(), "00:00");
    boxes.Clear();
    Type(page.Edit(F::kEndTime), "18:30");
    EXPECT_EQ(Unit(1)->GetAbsXferEndTime(), "18:30");

    // Ticking the alert box stores 1 in the model.
    page.CheckBox(F::kAlert)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetAlertTime(), 1);
    // The field holds ten times the model value: 25 is stored as 2 and then read back and shown as
    // 20. So 5, below the shown range of 10 to 990, is refused and the model keeps 2.
    Type(page.Edit(F::kAlertTime), "25");
    EXPECT_EQ(Unit(1)->GetAlertTime(), 2);
    EXPECT_EQ(page.Edit(F::kAlertTime)->text(), "20");
    Type(page.Edit(F::kAlertTime), "5");
    EXPECT_EQ(First(), "Enter number. (10-990)");
    EXPECT_EQ(Unit(1)->GetAlertTime(), 2);
    boxes.Clear();
    // Unticking stores 0 and disables the field.
    page.CheckBox(F::kAlert)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetAlertTime(), 0);
    EXPECT_FALSE(page.Edit(F::kAlertTime)->isEnabled());

    // The one-shot field uses the same factor of ten: 10 is stored as 1.
    Type(page.Edit(F::kOneshot), "10");
    EXPECT_EQ(Unit(1)->GetOneshotTime(), 1);
    boxes.Clear();
    // As on the indication group, option 1 stores 1 for the paging answer but 0 for the priority.
    page.Option(F::kPagAnswer, 1)->click();
    page.Option(F::kPriority, 1)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetPagAnswerMode(), 1);
    EXPECT_EQ(Unit(1)->GetPagPriorityMode(), 0);
}

// Input 2 of the multi-interface unit in slot 2 is put into BGM mode before the function page is
// shown, so its lists can offer it.
TEST_F(ExConfigTest, BgmChannelsOfferTheBgmInputsOfMultiInterfaceUnits) {
    Open({kModelVR6200EX, kModelVR6200MI});
    ASSERT_EQ(Unit(2)->GetAudioIn(2)->SetMode("BGM"), 1);
    Settle();
    ShowTab(2);
    dialog->ChooseSlot(1);
    F& page = Function();
    // BGM channel 3 offers two unit entries, and choosing slot 2 fills the input list.
    ASSERT_EQ(page.BgmUnit(3)->count(), 2);
    page.ChooseBgmUnit(3, 2);
    ASSERT_EQ(page.BgmInput(3)->count(), 2);  // none, and input 2 (BGM)
    EXPECT_EQ(page.BgmInput(3)->itemText(1), "2");
    page.ChooseBgmInput(3, 2);
    Settle();
    // The exchange's channel source is the very input object of the other unit, compared by
    // pointer.
    EXPECT_EQ(Unit(1)->GetBgmSource(3), Unit(2)->GetAudioIn(2));
    EXPECT_EQ(page.BgmUnit(3)->currentText(), "2");
    EXPECT_EQ(page.BgmInput(3)->currentText(), "2");
}

// Mode button 1 ("SOURCE") enables the destination rows. The set holds "address:port" strings.
TEST_F(ExConfigTest, SamplingDestinationRowsRefuseWithoutLosingTheSet) {
    Open({kModelVR6200EX});
    ShowTab(1);
    DlgExSampling& page = Sampling();
    page.ModeButton(1)->click();
    Settle();
    ASSERT_TRUE(page.DestAddress(0)->isEnabled());
    Type(page.DestAddress(0), "192.168.1.50");
    Type(page.DestPort(0), "6000");
    ASSERT_EQ(Unit(1)->GetSynDestList().size(), 1u);
    EXPECT_EQ(*Unit(1)->GetSynDestList().begin(), "192.168.1.50:6000");
    // The unit's own address is refused: the row and the set stay.
    Type(page.DestAddress(0), "192.168.1.1");
    EXPECT_EQ(First(), "Invalid IP address.");
    EXPECT_EQ(page.DestAddress(0)->text(), "192.168.1.50");
    ASSERT_EQ(Unit(1)->GetSynDestList().size(), 1u);
    EXPECT_EQ(*Unit(1)->GetSynDestList().begin(), "192.168.1.50:6000");
    boxes.Clear();
    // A multicast destination replaces the old one.
    Type(page.DestAddress(0), "230.1.1.1");
    ASSERT_EQ(Unit(1)->GetSynDestList().size(), 1u);
    EXPECT_EQ(*Unit(1)->GetSynDestList().begin(), "230.1.1.1:6000");
    // 0.0.0.0 leaves the row unused.
    Type(page.DestAddress(0), "0.0.0.0");
    EXPECT_TRUE(Unit(1)->GetSynDestList().empty());
    EXPECT_TRUE(boxes.Texts().empty());

    // Mode button 2 stores "DESTINATION", disables the destination rows and enables the source
    // field. The source field refuses the unit's own address too.
    page.ModeButton(2)->click();
    Settle();
    EXPECT_EQ(Unit(1)->GetSynMode(), "DESTINATION");
    EXPECT_FALSE(page.DestAddress(0)->isEnabled());
    ASSERT_TRUE(page.Source()->isEnabled());
    Type(page.Source(), "192.168.1.1");  // its own address
    EXPECT_EQ(First(), "Invalid IP address.");
    boxes.Clear();
    // The multicast field is enabled only once its box is ticked.
    page.MultiBox()->click();
    Settle();
    ASSERT_TRUE(page.Multi()->isEnabled());
    Type(page.Multi(), "230.0.0.9");
    EXPECT_EQ(net::FormatIpv4(Unit(1)->GetSynMulti()), "230.0.0.9");
    // Mode words are recognised in any case.
    ASSERT_EQ(Unit(1)->SetSynMode("source"), 1);
    Unit(1)->NotifyObservers(kHintSynMode);
    Settle();
    EXPECT_TRUE(page.ModeButton(1)->isChecked());
}

// The general list and the Exchange dialog share only the system. The edits in the general grid
// reach the dialog through the system's notifications.
TEST_F(ExConfigTest, FollowsAChangeMadeOnTheGeneralTab) {
    Open({kModelVR6200EX, kModelVR6200EX});
    DlgSystemList general;
    general.SetSystem(system.get());
    ASSERT_TRUE(test::TypeIntoCell(*general.Grid(), 1, DlgSystemList::kColWebPort, "8081"));
    Settle();
    // NAPT is off, so the web port shows in both the LAN and the WAN fields.
    EXPECT_EQ(Network().Edit(N::kWebPort)->text(), "8081");
    EXPECT_EQ(Network().Edit(N::kWanWebPort)->text(), "8081");
    ASSERT_TRUE(test::TypeIntoCell(*general.Grid(), 1, DlgSystemList::kColName, "Lobby"));
    Settle();
    // Item 1 of the name list is slot 1, after the "all" entry at item 0.
    EXPECT_EQ(dialog->NameList()->itemText(1), "Lobby");
}

TEST_F(ExConfigTest, FollowsTheShownUnitsModelChange) {
    Open({kModelVR6200EX, kModelVR6200EX});
    dialog->ChooseSlot(2);
    // Setting the text and the modified flag stands for text the user has typed but not yet
    // applied on slot 2.
    Network().Edit(N::kTcpPort)->setText("6200");  // unfinished text
    Network().Edit(N::kTcpPort)->setModified(true);
    // Slot 2 becomes a multi-interface unit: the tab no longer lists it.
    ASSERT_NE(system->ChangeExchangeModel(2, kModelVR6200MI), nullptr);
    system->SetChanged();
    system->NotifyObservers(system->GetExchange(2));
    Settle();
    EXPECT_EQ(dialog->NumberList()->count(), 2);
    EXPECT_EQ(dialog->ShownSlot(), 1);
    // Slot 1 changes model to an exchange again (same record): still shown.
    ASSERT_NE(system->ChangeExchangeModel(1, kModelVR6200EX), nullptr);
    Settle();
    // Typing after slot 1's model change still reaches Unit(1), so the page keeps working on that
    // record.
    Type(Network().Edit(N::kWebPort), "81");
    EXPECT_EQ(Unit(1)->GetWebPort(), 81);
}

// The reload sequence is NotifyDetaching, then Load, the new units and NotifyRebuilt, with the
// 6000 typed under "all" beforehand.
TEST_F(ExConfigTest, SurvivesTheSystemReloadedWhileShowingAll) {
    Open({kModelVR6200EX, kModelVR6200EX});
    dialog->ChooseSlot(0);
    Type(Network().Edit(N::kTcpPort), "6000");
    system->NotifyDetaching();
    system->Load();
    system->InsertUnit(1, kModelVR6200EX);
    system->InsertUnit(2, kModelVR6200MI);
    Settle();
    system->NotifyRebuilt();
    Settle();
    // After the rebuild only slot 1 is an exchange, and the field shows the reloaded default 5000,
    // not the earlier 6000.
    EXPECT_EQ(dialog->NumberList()->count(), 2);
    EXPECT_EQ(Network().Edit(N::kTcpPort)->text(), "5000");
    Type(Network().Edit(N::kTcpPort), "6100");
    // A new TCP value reaches only the exchange, and the multi-interface slot 2 keeps 5000.
    EXPECT_EQ(Unit(1)->GetTcpPort(), 6100);
    EXPECT_EQ(Unit(2)->GetTcpPort(), 5000);
    // The dialog (and its collective object) goes before the system.
    dialog.reset();
    system.reset();
}

}  // namespace
}  // namespace vr6200::pages
