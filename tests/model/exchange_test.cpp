/*
 * Exercises the unit model through the shared ModelTest fixture. It covers a fresh slot's defaults
 * and setters that return 1 or 0 and keep the old value on refusal. It also covers the NAPT link
 * between the WAN and LAN sides with its observer hints, and connectability that holds in both
 * directions. The per-model catalogue is checked, along with what a model change or a reset does
 * to shared records and to references held elsewhere. Table-driven tests call SetUp again before
 * each row so that every row starts from a fresh model. AllExchange is checked as a combined view
 * that writes to the configured units but reports success for some values it does not pass on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/all_exchange.h"
#include "model_fixture.h"

namespace vr6200::testing {
namespace {

using ExchangeTest = ModelTest;

TEST_F(ExchangeTest, NewSlotHasTheDefaults) {
    // Slot 7 was never configured, so every value is the slot default: the WAN side equals the LAN
    // side and NAPT is off.
    Exchange* unit = Unit(7);
    EXPECT_STREQ(unit->GetModelName(), "NONE");
    EXPECT_EQ(net::FormatIpv4(unit->GetIpAddress()), "192.168.1.1");
    EXPECT_EQ(net::FormatIpv4(unit->GetSubnetMask()), "255.255.255.0");
    EXPECT_EQ(net::FormatIpv4(unit->GetGateway()), "0.0.0.0");
    EXPECT_EQ(unit->GetWebPort(), 80);
    EXPECT_EQ(unit->GetTcpPort(), 5000);
    EXPECT_EQ(unit->GetUdpPort(), 5006);
    EXPECT_EQ(unit->GetNetworkId(), 1);
    EXPECT_EQ(unit->GetWanIpAddress(), unit->GetIpAddress());
    EXPECT_EQ(unit->GetWanWebPort(), 80);
    EXPECT_EQ(unit->GetWanTcpPort(), 5000);
    EXPECT_EQ(unit->GetWanUdpPort(), 5006);
    EXPECT_EQ(unit->IsNapt(), 0);
    EXPECT_EQ(unit->GetFs(), 16);
    EXPECT_EQ(unit->GetLen(), 64);
    EXPECT_EQ(unit->GetSynMode(), "AUTO");
    EXPECT_EQ(unit->GetDsOutMode(), "DS_REMOTE");
    EXPECT_EQ(unit->GetNoAnsTime(), 10);
    EXPECT_EQ(unit->GetOneshotTime(), 1);
    EXPECT_EQ(unit->GetRange(), "2990");
    EXPECT_EQ(unit->GetAbsXferStartTime(), "00:00");
    EXPECT_EQ(unit->GetPagPriorityMode(), 1);
    EXPECT_EQ(unit->GetCallingPartyIndicationMode(), 1);
    // The stored password has a fixed length of 40 characters, and the setter refuses other
    // lengths, as the password 39 row shows.
    EXPECT_EQ(unit->GetPassword().size(), 40u);
    EXPECT_EQ(unit->GetSystemName(), "VR-6200");
    // Without NAPT the access address and web port are the LAN ones.
    EXPECT_EQ(unit->GetAccessAddress(), unit->GetIpAddress());
    EXPECT_EQ(unit->GetAccessWebPort(), 80);
}

// Each case: a setter call on a fresh slot and whether it is accepted.
struct SetterCase {
    const char* what;
    // Returns the setter's own result, 1 when accepted and 0 when refused.
    std::function<int(Exchange&)> call;
    int accepted;
};

TEST_F(ExchangeTest, SettersValidate) {
    // UDP ports must be even and outside a band that includes 14990 and 15000 but not 15002, and
    // 65516 is the highest accepted. The WAN UDP port skips the parity rule but still has an upper
    // bound. Masks must be contiguous and non-zero. Under the default /24 mask a host address may
    // not be the network or broadcast address, loopback, multicast, or start with 0.
    const SetterCase cases[] = {
        {"udp odd", [](Exchange& e) { return e.SetUdpPort(5007); }, 0},
        {"udp reserved", [](Exchange& e) { return e.SetUdpPort(14990); }, 0},
        {"udp 15000", [](Exchange& e) { return e.SetUdpPort(15000); }, 0},
        {"udp too high", [](Exchange& e) { return e.SetUdpPort(65518); }, 0},
        {"udp 15002", [](Exchange& e) { return e.SetUdpPort(15002); }, 1},
        {"udp 65516", [](Exchange& e) { return e.SetUdpPort(65516); }, 1},
        {"wan udp odd", [](Exchange& e) { return e.SetWanUdpPort(5007); }, 1},
        {"wan udp high", [](Exchange& e) { return e.SetWanUdpPort(65517); }, 0},
        {"tcp 0", [](Exchange& e) { return e.SetTcpPort(0); }, 0},
        {"tcp 65533", [](Exchange& e) { return e.SetTcpPort(65533); }, 0},
        {"tcp 65532", [](Exchange& e) { return e.SetTcpPort(65532); }, 1},
        {"web 0", [](Exchange& e) { return e.SetWebPort(0); }, 0},
        {"web 8080", [](Exchange& e) { return e.SetWebPort(8080); }, 1},
        {"mask low bits", [](Exchange& e) { return e.SetSubnetMask("255.255.255.254"); }, 0},
        {"mask holes", [](Exchange& e) { return e.SetSubnetMask("255.0.255.0"); }, 0},
        {"mask zero", [](Exchange& e) { return e.SetSubnetMask("0.0.0.0"); }, 0},
        {"mask /16", [](Exchange& e) { return e.SetSubnetMask("255.255.0.0"); }, 1},
        {"ip broadcast", [](Exchange& e) { return e.SetIpAddress("192.168.1.255"); }, 0},
        {"ip network", [](Exchange& e) { return e.SetIpAddress("192.168.1.0"); }, 0},
        {"ip loopback", [](Exchange& e) { return e.SetIpAddress("127.0.0.5"); }, 0},
        {"ip multicast", [](Exchange& e) { return e.SetIpAddress("225.0.0.5"); }, 0},
        {"ip 0.x", [](Exchange& e) { return e.SetIpAddress("0.1.2.3"); }, 0},
        {"ip text", [](Exchange& e) { return e.SetIpAddress("10.0.0"); }, 0},
        {"ip ok", [](Exchange& e) { return e.SetIpAddress("10.1.2.3"); }, 1},
        {"gateway 0", [](Exchange& e) { return e.SetGateway("0.0.0.0"); }, 1},
        {"gateway bad", [](Exchange& e) { return e.SetGateway("192.168.1.255"); }, 0},
        {"wan ip 127", [](Exchange& e) { return e.SetWanIpAddress("127.0.0.1"); }, 0},
        {"wan ip all ones", [](Exchange& e) { return e.SetWanIpAddress("255.255.255.255"); }, 0},
        {"wan ip .0 host", [](Exchange& e) { return e.SetWanIpAddress("203.0.113.0"); }, 1},
        {"multicast 224", [](Exchange& e) { return e.SetMulticastAddress("224.0.0.1"); }, 0},
        {"stream 16/32", [](Exchange& e) { return e.SetStreamSpec(16, 32); }, 0},
        {"stream 8/128", [](Exchange& e) { return e.SetStreamSpec(8, 128); }, 1},
        {"name 9 bytes", [](Exchange& e) { return e.SetExName("ABCDEFGHI"); }, 0},
        {"name 8 bytes", [](Exchange& e) { return e.SetExName("ABCDEFGH"); }, 1},
        {"name empty", [](Exchange& e) { return e.SetExName(""); }, 0},
        {"name control", [](Exchange& e) { return e.SetExName("a\tb"); }, 0},
        {"system name 16", [](Exchange& e) { return e.SetSystemName(std::string(16, 'x')); }, 0},
        {"password 39", [](Exchange& e) { return e.SetPassword(std::string(39, '1')); }, 0},
        {"syn mode lower", [](Exchange& e) { return e.SetSynMode("source"); }, 1},
        {"syn mode bad", [](Exchange& e) { return e.SetSynMode("MASTER"); }, 0},
        {"syn own address", [](Exchange& e) { return e.AddSynDest("192.168.1.1", 5004); }, 0},
        {"syn dest", [](Exchange& e) { return e.AddSynDest("192.168.1.9:5004"); }, 1},
        {"syn dest multicast", [](Exchange& e) { return e.AddSynDest("230.1.1.1", 5004); }, 1},
        {"syn dest empty", [](Exchange& e) { return e.AddSynDest(""); }, 0},
        {"syn source own", [](Exchange& e) { return e.SetSynSource("192.168.1.1"); }, 0},
        {"syn multi 0", [](Exchange& e) { return e.SetSynMulti("0.0.0.0"); }, 1},
        {"syn multi unicast", [](Exchange& e) { return e.SetSynMulti("10.0.0.1"); }, 0},
        {"time 23:59", [](Exchange& e) { return e.SetAbsXferStartTime("23:59"); }, 1},
        {"time 24:00", [](Exchange& e) { return e.SetAbsXferStartTime("24:00"); }, 0},
        {"time 12:60", [](Exchange& e) { return e.SetAbsXferEndTime("12:60"); }, 0},
        {"time letters", [](Exchange& e) { return e.SetAbsXferEndTime("1a:00"); }, 0},
        {"no-answer 0", [](Exchange& e) { return e.SetNoAnsTime(0); }, 0},
        {"no-answer 99", [](Exchange& e) { return e.SetNoAnsTime(99); }, 1},
        {"alert 100", [](Exchange& e) { return e.SetAlertTime(100); }, 0},
        {"oneshot 10", [](Exchange& e) { return e.SetOneshotTime(10); }, 0},
        {"flag on", [](Exchange& e) { return e.SetBusyXfer("on"); }, 1},
        {"flag maybe", [](Exchange& e) { return e.SetBusyXfer("MAYBE"); }, 0},
        {"answer mode", [](Exchange& e) { return e.SetPagAnswerMode("manual"); }, 1},
        {"answer mode bad", [](Exchange& e) { return e.SetPagAnswerMode("PAGING"); }, 0},
        {"ds mode", [](Exchange& e) { return e.SetDsOutMode("ds_busy"); }, 1},
        {"ds mode bad", [](Exchange& e) { return e.SetDsOutMode("DS_OPEN"); }, 0},
    };
    for (const SetterCase& c : cases) {
        // Re-running SetUp gives every row a fresh slot 2, so a row that is accepted cannot change
        // what the next row is checked against.
        SetUp();
        EXPECT_EQ(c.call(*Unit(2)), c.accepted) << c.what;
    }
}

TEST_F(ExchangeTest, RefusedValuesAreKept) {
    Exchange* unit = Unit(2);
    // Under the default /24 mask a last octet of 255 is the broadcast address, so the address is
    // refused and the old one stays.
    ASSERT_EQ(unit->SetIpAddress("192.168.1.255"), 0);
    EXPECT_EQ(unit->SetSubnetMask("255.255.255.0"), 1);
    ASSERT_EQ(unit->SetIpAddress("10.0.0.1"), 1);
    EXPECT_EQ(unit->SetIpAddress("10.0.0.255"), 0);
    EXPECT_EQ(net::FormatIpv4(unit->GetIpAddress()), "10.0.0.1");
    // A mask under which the present address would be the broadcast address is refused.
    ASSERT_EQ(unit->SetSubnetMask("255.0.0.0"), 1);
    ASSERT_EQ(unit->SetIpAddress("10.0.0.255"), 1);
    // Narrowing back to /24 would turn the present host into the broadcast address, so the mask
    // change is refused and /8 stays.
    EXPECT_EQ(unit->SetSubnetMask("255.255.255.0"), 0);
    EXPECT_EQ(net::FormatIpv4(unit->GetSubnetMask()), "255.0.0.0");
    // The pair 16/32 is refused as a whole, so neither value moves from its default of 16 and 64.
    EXPECT_EQ(unit->SetStreamSpec(16, 32), 0);
    EXPECT_EQ(unit->GetFs(), 16);
    EXPECT_EQ(unit->GetLen(), 64);
}

TEST_F(ExchangeTest, NaptFollowsTheWanSide) {
    struct Recorder : Observer {
        std::vector<std::string> hints;
        // Records each hint as text, with a null hint kept as an empty string, so the order of
        // notifications can be compared.
        void Update(Observable*, Hint hint) override {
            hints.push_back(hint ? static_cast<const char*>(hint) : "");
        }
    } recorder;
    Exchange* unit = Unit(3);
    unit->AddObserver(&recorder);
    // A WAN address that differs from the LAN address turns NAPT on and sends exactly one
    // notification, with the hint napt.
    ASSERT_EQ(unit->SetWanIpAddress("203.0.113.7"), 1);
    EXPECT_EQ(unit->IsNapt(), 1);
    EXPECT_EQ(recorder.hints, std::vector<std::string>{"napt"});
    ASSERT_EQ(unit->SetNetworkId(5), 1);
    // With NAPT on, the access address and web port come from the WAN side.
    EXPECT_EQ(net::FormatIpv4(unit->GetAccessAddress()), "203.0.113.7");
    ASSERT_EQ(unit->SetWanWebPort(8080), 1);
    EXPECT_EQ(unit->GetAccessWebPort(), 8080);
    ASSERT_EQ(unit->SetWanWebPort(80), 1);
    recorder.hints.clear();
    // Setting the WAN address back to the LAN address turns NAPT off. It restores the network id
    // and the WAN ports with one hint each, in the order compared below, and napt comes last.
    ASSERT_EQ(unit->SetWanIpAddress("192.168.1.1"), 1);
    EXPECT_EQ(unit->IsNapt(), 0);
    EXPECT_EQ(unit->GetNetworkId(), 1);
    EXPECT_EQ(unit->GetWanWebPort(), 80);
    EXPECT_EQ((std::vector<std::string>{"network_id", "wan_ip_addr", "wan_webs_port",
                                        "wan_tcp_port", "wan_udp_port", "napt"}),
              recorder.hints);
    unit->DeleteObserver(&recorder);
}

TEST_F(ExchangeTest, ConnectabilityIsSymmetricAndPortsFollowTheUnitNumber) {
    // Connectability is kept per pair: setting it from unit 3 towards 5 reads back from 5 towards
    // 3, and clearing it from either side clears both.
    ASSERT_EQ(Unit(3)->SetConnectable(5, 1), 1);
    EXPECT_EQ(Unit(5)->GetConnectable(3), 1);
    ASSERT_EQ(Unit(5)->SetConnectable(3, 0), 1);
    EXPECT_EQ(Unit(3)->GetConnectable(5), 0);
    // Unit number 0 is not a valid partner and reads as 0.
    EXPECT_EQ(Unit(3)->GetConnectable(0), 0);
    EXPECT_EQ(Unit(3)->SetReceiveMulticast(81, 1), 0);
    // The multicast port depends on the unit number, and slot 3 gives 6008.
    EXPECT_EQ(Unit(3)->GetMulticastPort(), 6008);
}

TEST_F(ExchangeTest, CatalogueOfModels) {
    struct Row {
        const char* model;
        const char* unitName;
        int stations, audioIns, audioOuts, contactIns, contactOuts, bgm;
        int isEx, isIp, isMi, audio, flag17;
    } rows[] = {
        {"VR-6200EX", "VR6200EX", 16, 0, 2, 0, 0, 8, 1, 0, 0, 1, 1},
        {"VR-6200MI", "VR6200MI", 0, 2, 2, 16, 16, 0, 0, 0, 1, 1, 0},
        {"VR-6700MS", "VR6700MS", 1, 0, 0, 0, 0, 8, 0, 1, 0, 0, 1},
        {"VR-6760DS", "VR6760DS", 1, 0, 0, 0, 0, 8, 0, 1, 0, 0, 1},
        {"NONE", "", 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    };
    // Each row restarts the model, switches slot 1 to that row's model, and checks its name,
    // counts and kind flags against the table.
    for (const Row& r : rows) {
        SetUp();
        Exchange* unit = sys().ChangeExchangeModel(1, r.model);
        ASSERT_NE(unit, nullptr) << r.model;
        EXPECT_STREQ(unit->GetModelName(), r.model);
        EXPECT_EQ(unit->GetExName(), r.unitName) << r.model;
        EXPECT_EQ(unit->GetStationCount(), r.stations) << r.model;
        EXPECT_EQ(unit->GetAudioInCount(), r.audioIns) << r.model;
        EXPECT_EQ(unit->GetAudioOutCount(), r.audioOuts) << r.model;
        EXPECT_EQ(unit->GetContactInCount(), r.contactIns) << r.model;
        EXPECT_EQ(unit->GetContactOutCount(), r.contactOuts) << r.model;
        EXPECT_EQ(unit->GetBgmCount(), r.bgm) << r.model;
        EXPECT_EQ(unit->IsExchangeUnit(), r.isEx) << r.model;
        EXPECT_EQ(unit->IsIpStationUnit(), r.isIp) << r.model;
        EXPECT_EQ(unit->IsMultiInterfaceUnit(), r.isMi) << r.model;
        EXPECT_EQ(unit->HasAudioPorts(), r.audio) << r.model;
        EXPECT_EQ(unit->GetModelFlag17(), r.flag17) << r.model;
        if (std::string(r.model) != "NONE") {  // an empty slot shows its whole record
            // An index one past the model's count returns null.
            EXPECT_EQ(unit->GetAudioOut(r.audioOuts + 1), nullptr);
            EXPECT_EQ(unit->GetContactIn(r.contactIns + 1), nullptr);
        } else {
            EXPECT_NE(unit->GetContactOut(16), nullptr);
        }
        // Station index 0 is never valid.
        EXPECT_EQ(unit->GetStation(0), nullptr);
        EXPECT_NE(unit->GetStation(16), nullptr);        // whatever the capacity
        EXPECT_NE(unit->GetStation(256 + 16), nullptr);  // low 8 bits only
    }
}

TEST_F(ExchangeTest, ChangingTheModelKeepsTheData) {
    Exchange* ex = sys().ChangeExchangeModel(2, kModelVR6200EX);
    ASSERT_EQ(ex->SetIpAddress("192.168.1.20"), 1);
    ASSERT_EQ(ex->SetWebPort(8080), 1);
    ASSERT_EQ(ex->SetNoAnsTime(30), 1);
    ASSERT_EQ(ex->SetWanIpAddress("203.0.113.9"), 1);
    ASSERT_EQ(ex->SetSynMulti("230.0.0.1"), 1);
    // Keeping the record pointer shows that a model change swaps the model-specific view while the
    // same underlying record is kept.
    ExchangeImpl* record = ex->GetImpl();
    Exchange* mi = sys().ChangeExchangeModel(2, kModelVR6200MI);
    EXPECT_EQ(mi->GetImpl(), record);
    EXPECT_EQ(net::FormatIpv4(mi->GetIpAddress()), "192.168.1.20");
    EXPECT_EQ(mi->GetWebPort(), 8080);
    EXPECT_EQ(mi->GetNoAnsTime(), 30);
    EXPECT_EQ(mi->IsNapt(), 1);
    EXPECT_EQ(mi->GetSynMultiFlag(), 1);
    // Audio output modes follow the model: the MI model shows NONE, and switching back to EX
    // restores PA_PAG on both outputs.
    EXPECT_EQ(mi->GetAudioOut(1)->GetMode(), "NONE");
    Exchange* back = sys().ChangeExchangeModel(2, kModelVR6200EX);
    EXPECT_EQ(back->GetAudioOut(1)->GetMode(), "PA_PAG");
    EXPECT_EQ(back->GetAudioOut(2)->GetMode(), "PA_PAG");
}

TEST_F(ExchangeTest, PagingZonesFollowReplacedAudioOutputs) {
    Exchange* ex = sys().ChangeExchangeModel(1, kModelVR6200EX);
    Paging* zone = sys().GetPagingZone(4);
    // The zone holds the output object itself, which each model change replaces. The zone is
    // repointed to the new object every time.
    zone->AddPaOutput(ex->GetAudioOut(1));
    Exchange* mi = sys().ChangeExchangeModel(1, kModelVR6200MI);
    ASSERT_EQ(zone->GetPaOutputs().size(), 1u);
    EXPECT_EQ(zone->GetPaOutputs()[0], mi->GetAudioOut(1));
    Exchange* again = sys().ChangeExchangeModel(1, kModelVR6200EX);
    EXPECT_EQ(zone->GetPaOutputs()[0], again->GetAudioOut(1));
}

TEST_F(ExchangeTest, IpStationUnitHoldsOnlyItsOwnStationModel) {
    Exchange* unit = sys().ChangeExchangeModel(4, kModelVR6700MS);
    Station* own = unit->GetStation(1);
    EXPECT_STREQ(own->GetModelName(), "VR-6700MS");
    // The IP station unit refuses a different station model and any index past its capacity of
    // one. It returns null and keeps the existing station.
    EXPECT_EQ(unit->ChangeStationModel(1, kModelVR6200MS), nullptr);
    EXPECT_EQ(unit->GetStation(1), own);
    EXPECT_EQ(unit->ChangeStationModel(2, kModelVR6700MS), nullptr);  // capacity 1
    // Renaming either side renames the other.
    ASSERT_EQ(unit->SetExName("Gate"), 1);
    EXPECT_EQ(own->GetStaName(), "Gate");
    ASSERT_EQ(own->SetStaName("Lobby"), 1);
    EXPECT_EQ(unit->GetExName(), "Lobby");
}

TEST_F(ExchangeTest, ExchangeTurnsIpStationsIntoPlainNumberlessLines) {
    Exchange* unit = sys().ChangeExchangeModel(4, kModelVR6760DS);
    // Gives slot 4's station 1 the number 44, which is checked later to see whether it still
    // resolves.
    Station* door = Number(4, 1, "44");
    ASSERT_EQ(door->SetMicLevel(1), 1);
    sys().GetBlockGroup(6)->MoveMember(door);
    StationImpl* record = door->GetImpl();
    // Changing to EX keeps the station's record, mic level and block group. The station becomes
    // model NONE with no number, so 44 no longer resolves.
    Exchange* ex = sys().ChangeExchangeModel(4, kModelVR6200EX);
    ASSERT_NE(ex, nullptr);
    (void)unit;
    Station* line1 = ex->GetStation(1);
    EXPECT_STREQ(line1->GetModelName(), "NONE");
    EXPECT_EQ(line1->GetImpl(), record);
    EXPECT_EQ(line1->GetStaNo(), "NONE");
    EXPECT_EQ(line1->GetMicLevel(), 1);
    EXPECT_EQ(line1->GetBlockGroup(), sys().GetBlockGroup(6));
    EXPECT_EQ(sys().FindStation("44"), nullptr);
    ExpectModelConsistent(sys());
}

TEST_F(ExchangeTest, ResetRestoresDefaultsWithoutDanglingReferences) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI, kModelVR6200EX});
    Station* a = Number(1, 1, "11");
    Station* b = Number(3, 2, "32");
    a->AddCalled(b);
    b->SetCallForwarding(a);
    b->SetDoorRemote(Unit(2)->GetContactOut(3));
    sys().GetPagingZone(2)->AddStation(a);
    sys().GetPagingZone(2)->AddPaOutput(Unit(1)->GetAudioOut(1));
    Unit(3)->SetBgmSource(1, Unit(2)->GetAudioIn(1));
    // Resetting unit 1 removes its station's number and clears references to its objects held
    // elsewhere: b's forwarding target, and the paging zone's station and output.
    Unit(1)->Reset();
    EXPECT_EQ(b->GetCallForwarding(), nullptr);
    EXPECT_EQ(b->GetCalledCount(), 0);
    EXPECT_EQ(sys().FindStation("11"), nullptr);
    EXPECT_TRUE(sys().GetPagingZone(2)->GetStations().empty());
    EXPECT_TRUE(sys().GetPagingZone(2)->GetPaOutputs().empty());
    // Resetting unit 2 clears the door remote and the BGM source that pointed at its contact
    // output and audio input.
    Unit(2)->Reset();
    EXPECT_EQ(b->GetDoorRemote(), nullptr);
    EXPECT_EQ(Unit(3)->GetBgmSource(1), nullptr);
    // A station on a reset unit falls back to block group 0.
    EXPECT_EQ(Unit(1)->GetStation(4)->GetBlockGroup(), sys().GetBlockGroup(0));
    ExpectModelConsistent(sys());
}

TEST_F(ExchangeTest, AllExchangeAppliesToEveryConfiguredUnit) {
    MakeUnits({kModelVR6200EX, kModelVR6200MI, kModelVR6700MS});
    AllExchange all(&sys());
    EXPECT_STREQ(all.GetModelName(), "ALL");
    EXPECT_EQ(all.GetWebPort(), Unit(1)->GetWebPort());
    // Writes reach slots 1 to 3, the configured ones, and leave the empty slot 4 at its default
    // port.
    EXPECT_EQ(all.SetWebPort(8080), 1);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(Unit(slot)->GetWebPort(), 8080);
    }
    EXPECT_EQ(Unit(4)->GetWebPort(), 80);
    // An odd UDP port and a shared IP address are reported as accepted but not passed on: unit 2
    // keeps its UDP port and unit 1 keeps its address.
    EXPECT_EQ(all.SetUdpPort(5007), 1);
    EXPECT_EQ(Unit(2)->GetUdpPort(), 5006);
    EXPECT_EQ(all.SetIpAddress("10.0.0.1"), 1);
    EXPECT_EQ(net::FormatIpv4(Unit(1)->GetIpAddress()), "192.168.1.1");
    // Flag values are still validated, so MAYBE is refused while on is applied.
    EXPECT_EQ(all.SetAbsXfer("MAYBE"), 0);
    EXPECT_EQ(all.SetAbsXfer("on"), 1);
    EXPECT_EQ(Unit(3)->GetAbsXfer(), 1);
    // Per-unit items are refused or neutral on the combined view: the name is refused, there are
    // no stations, the id is 0, connectable reads 1, and the password is the system's.
    EXPECT_EQ(all.SetExName("x"), 0);
    EXPECT_EQ(all.GetStation(1), nullptr);
    EXPECT_EQ(all.GetConnectable(9), 1);
    EXPECT_EQ(all.GetPassword(), sys().GetPassword());
    EXPECT_EQ(all.GetExId(), 0);
}

TEST_F(ExchangeTest, AllExchangeWithoutUnitsChangesNothing) {
    AllExchange all(&sys());
    // With no configured unit the write still reports success, and the empty slot keeps its
    // default web port.
    EXPECT_EQ(all.SetWebPort(8080), 1);
    EXPECT_EQ(Unit(1)->GetWebPort(), 80);
}

}  // namespace
}  // namespace vr6200::testing
