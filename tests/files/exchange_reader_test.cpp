/*
 * Tests that ReadExchangeFile applies a unit's CR LF text configuration to a VR6200System. The
 * [system] section picks the slot by ex_id and may change that slot's model, and later sections
 * set network, function, station, port, paging and group data. Values that do not parse or fit
 * leave the earlier value in place. Each test starts from a freshly loaded system with three-digit
 * station numbers, builds file text with File, reads it, then inspects the model through the
 * fixture's Slot and At accessors. The last test feeds damaged and random input and writes the
 * model back after each read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/exchange_file.h"
#include "model/model_names.h"
#include "model/system.h"
#include "support/full_system.h"

namespace vr6200::files {
namespace {

// Joins lines with CR LF, the last one included.
std::string File(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        // Every line gets its CR LF, the last one too, so a caller can append more lines straight
        // after the result, as the ex_id loop in SystemEntryPicksSlotAndModel does.
        text += "\r\n";
    }
    return text;
}

// gtest builds a new fixture for each test, so no test sees state left by another.
class ReaderTest : public ::testing::Test {
  protected:
    // The system is loaded before the digit count is set. Three digits match the station numbers
    // such as 301 and 401 used in the station records.
    ReaderTest() {
        system_.Load();
        system_.SetStaNoDigits(3);
    }
    // The pointer is dereferenced unchecked, so callers pass only slots the system has.
    Exchange& Slot(int slot) { return *system_.GetExchange(slot); }
    // A station is addressed by slot and line, the same pair the files write as slot:line in
    // sta_id values.
    Station& At(int slot, int line) { return *Slot(slot).GetStation(line); }

    VR6200System system_;
};

TEST_F(ReaderTest, SystemEntryPicksSlotAndModel) {
    // Set before reading so the test can see that a key the file omits keeps its prior value.
    Slot(7).SetIpAddress(std::string("192.168.1.77"));
    EXPECT_TRUE(ReadExchangeFile(
        system_, File({"[system]", "ex_id=7", "ex_type=VR-6200MI", "ex_name=Gate"})));
    EXPECT_STREQ(Slot(7).GetModelName(), kModelVR6200MI);
    EXPECT_EQ(Slot(7).GetExName(), "Gate");
    EXPECT_EQ(net::FormatIpv4(Slot(7).GetIpAddress()), "192.168.1.77")
        << "what the file omits is kept";
    // After one read, only the slot that file named counts as a unit.
    EXPECT_EQ(system_.GetUnitCount(), 1);

    // A second read of the same slot, this time with a model name the reader does not know.
    EXPECT_TRUE(ReadExchangeFile(
        system_, File({"[system]", "ex_id=7", "ex_type=VR-9999", "ex_name=Other"})));
    EXPECT_STREQ(Slot(7).GetModelName(), kModelVR6200MI)
        << "an unknown model keeps the slot's model";
    EXPECT_EQ(Slot(7).GetExName(), "Other") << "and the file still applies";

    // Out of range (0, 81), not a number, empty, negative, or too large for any integer type.
    // Every such id must make the read return false.
    for (const char* id : {"0", "81", "abc", "", "-3", "99999999999999999999"}) {
        const std::string file = File({"[system]", "ex_type=VR-6200EX", "ex_name=X"});
        // The ex_id line is appended last, after the other keys, relying on File ending every line
        // with CR LF.
        EXPECT_FALSE(ReadExchangeFile(system_, file + "ex_id=" + id + "\r\n")) << id;
    }
    // With no [system] section, nothing names a slot.
    EXPECT_FALSE(ReadExchangeFile(system_, File({"[network]", "ip_address=192.168.1.9"})));
    // Section names match case sensitively, so [System] is not the system section and the file
    // names no slot.
    EXPECT_FALSE(ReadExchangeFile(system_, File({"[System]", "ex_id=1", "ex_type=VR-6200EX"})));
    EXPECT_EQ(system_.GetUnitCount(), 1) << "files naming no slot change nothing";
}

TEST_F(ReaderTest, KeysIgnoreCaseSectionNamesDoNot) {
    // The [Network] header starts a section the reader does not know, so tcp_port under it is
    // skipped. The -- separator and [wan_access] that follow cause no harm.
    ReadExchangeFile(system_, File({"[system]", "ex_id=2", "ex_type=VR-6200EX", "[network]",
                                    "IP_ADDRESS=192.168.1.20", "Webs_Port=8080", "[Network]",
                                    "tcp_port=6000", "--", "[wan_access]", "network_id=3"}));
    // IP_ADDRESS and Webs_Port are applied, so keys match without regard to case.
    EXPECT_EQ(net::FormatIpv4(Slot(2).GetIpAddress()), "192.168.1.20");
    EXPECT_EQ(Slot(2).GetWebPort(), 8080);
    // 5000 is the default TCP port, left in place.
    EXPECT_EQ(Slot(2).GetTcpPort(), 5000) << "[Network] is not [network]";
}

// The multicast start port is system-wide and is taken only from the file of unit 1, while the
// multicast address is taken from unit 2's file here.
TEST_F(ReaderTest, MulticastStartPortOnlyFromUnitOne) {
    ReadExchangeFile(system_, File({"[system]", "ex_id=2", "ex_type=VR-6200EX", "[network]",
                                    "multicast_port=7000", "multicast_addr=230.0.0.0"}));
    // 6000 is the unchanged starting value, because this file came from unit 2.
    EXPECT_EQ(system_.GetMulticastStartPort(), 6000);
    EXPECT_EQ(net::FormatIpv4(system_.GetMulticastAddress()), "230.0.0.0");
    ReadExchangeFile(system_, File({"[system]", "ex_id=1", "ex_type=VR-6200EX", "[network]",
                                    "multicast_port=7000"}));
    // The same key from unit 1's file now applies.
    EXPECT_EQ(system_.GetMulticastStartPort(), 7000);
}

TEST_F(ReaderTest, ValuesThatDoNotFitAreIgnored) {
    // Every value here except alert_time is malformed or out of range. Each expectation below
    // shows that the prior value survives.
    ReadExchangeFile(system_, File({"[system]",
                                    "ex_id=1",
                                    "ex_type=VR-6200EX",
                                    "sta_no_digits=9",
                                    "[network]",
                                    "webs_port=65617",
                                    "tcp_port=-1",
                                    "udp_port=abc",
                                    "subnet=255.0.255.0",
                                    "gateway=1.2.3",
                                    "[function]",
                                    "no_ans_time=4294967297",
                                    "pag_answer_mode=SOMETIMES",
                                    "is_abs_xfer=maybe",
                                    "alert_time=12",
                                    "[bgm]",
                                    "bgm_id=9",
                                    "bgm_input_no=2:1",
                                    "--",
                                    "bgm_id=1",
                                    "bgm_input_no=200:1"}));
    EXPECT_EQ(Slot(1).GetWebPort(), 80) << "65617 is refused, not wrapped to 81";
    // tcp_port -1 and udp_port abc both leave the defaults.
    EXPECT_EQ(Slot(1).GetTcpPort(), 5000);
    EXPECT_EQ(Slot(1).GetUdpPort(), 5006);
    // The subnet value is refused and the default mask stays. The short gateway is refused as well
    // but is not checked here.
    EXPECT_EQ(net::FormatIpv4(Slot(1).GetSubnetMask()), "255.255.255.0");
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits. It is refused, and the prior value 10
    // remains.
    EXPECT_EQ(Slot(1).GetNoAnsTime(), 10);
    // Words outside the accepted set, SOMETIMES and maybe, leave both settings at 0.
    EXPECT_EQ(Slot(1).GetPagAnswerMode(), 0);
    EXPECT_EQ(Slot(1).GetAbsXfer(), 0);
    // 12 is valid and applied, which shows the [function] section was still read after its bad
    // keys.
    EXPECT_EQ(Slot(1).GetAlertTime(), 12);
    // A digit count of 9 is refused, and the fixture's 3 stays.
    EXPECT_EQ(system_.GetStaNoDigits(), 3);
    // bgm_id 9 is out of range, and bgm_input_no 200:1 names no existing unit, so BGM source 1
    // stays unset.
    EXPECT_EQ(Slot(1).GetBgmSource(1), nullptr);
}

TEST_F(ReaderTest, StationNumbersFirstThenAttributesThenStations) {
    // The [remote] record names its representative by number; the numbers come
    // from [station], which sorts after [remote]: they must be set first.
    const std::string file = File({"[system]",
                                   "ex_id=3",
                                   "ex_type=VR-6200EX",
                                   "[remote]",
                                   "sta_id=3:1",
                                   "remote_id=301",
                                   "remote_ans=3:1",
                                   "remote_ans=3:2",
                                   "[station]",
                                   "sta_id=3:1",
                                   "sta_no=301",
                                   "sta_name=Desk",
                                   "block_gr_no=4",
                                   "--",
                                   "sta_id=3:2",
                                   "sta_no=302",
                                   "sta_name=Back",
                                   "--",
                                   "sta_id=4:1",
                                   "sta_no=401",
                                   "sta_name=Other",
                                   "[station_attribute]",
                                   "sta_id=9:2",
                                   "sta_type=VR-6290DS",
                                   "is_enable_pag=disable",
                                   "mic_level=",
                                   "[onetouch_dial]",
                                   "sta_id=3:1",
                                   "onetouch_7=12"});
    // ASSERT rather than EXPECT, because none of the checks below mean anything if the file was
    // rejected.
    ASSERT_TRUE(ReadExchangeFile(system_, file));
    EXPECT_EQ(At(3, 1).GetStaNo(), "301");
    EXPECT_EQ(At(3, 1).GetStaName(), "Desk");
    // block_gr_no=4 moves station 3:1 from its starting group into group 4.
    EXPECT_EQ(At(3, 1).GetBlockGroup(), system_.GetBlockGroup(4));
    EXPECT_FALSE(system_.GetBlockGroup(0)->HasMember(&At(3, 1))) << "moved, not in two groups";
    EXPECT_EQ(At(4, 1).GetStaNo(), "401") << "numbers of every unit are taken";
    EXPECT_EQ(At(4, 1).GetStaName(), "") << "other units' station data is not";
    EXPECT_TRUE(At(3, 2).IsDoorStation()) << "[station_attribute] looks at the line only";
    EXPECT_EQ(At(3, 2).GetStaNo(), "302");
    EXPECT_EQ(At(3, 2).GetStaName(), "Back");
    // is_enable_pag=disable gives paging access 0, although the writer spells the value in upper
    // case.
    EXPECT_EQ(At(3, 2).GetPagingAccess(), 0);
    // The empty mic_level leaves the station's prior level of 2.
    EXPECT_EQ(At(3, 2).GetMicLevel(), 2);
    // The number index already knows 301, so numbers set during reading can be looked up at once.
    EXPECT_EQ(system_.FindStation("301"), &At(3, 1));
    ASSERT_NE(At(3, 1).GetRemoteGroup(), nullptr);
    // remote_id=301 resolves to station 3:1 only because [station] numbers were applied before
    // [remote] was read.
    EXPECT_EQ(At(3, 1).GetRemoteGroup()->GetRepresentative(), &At(3, 1));
    // Both remote_ans entries, 3:1 and 3:2, join the group.
    EXPECT_EQ(At(3, 1).GetRemoteGroup()->GetMemberCount(), 2);
    EXPECT_EQ(At(3, 1).GetOnetouch("onetouch_7"), "12");
}

TEST_F(ReaderTest, StationRecordsTable) {
    // Slot 2 becomes a multi-interface unit, so it has the contact outputs that door_remote and
    // calling_no refer to.
    system_.ChangeExchangeModel(2, kModelVR6200MI);
    // Monitor entry 1,1 and onetouch_7 are set in advance so that later cases can show whether
    // they are kept or cleared.
    Station& master = At(1, 1);
    master.SetMonitorStation(1, 1, &At(1, 2));
    master.SetOnetouch("onetouch_7", "99");
    // name labels a failing case, records is appended after a [system] header, and holds checks
    // the model afterwards.
    struct Case {
        const char* name;
        std::string records;
        std::function<bool()> holds;
    };
    // The cases run in order on one shared system. The second case expects the door_remote set by
    // the first to survive, and the sta_id case expects forwarding to 1:4 left by the transfer
    // case.
    const Case cases[] = {
        {"door_remote names a contact output of an existing unit",
         File({"[station_attribute]", "sta_id=1:1", "door_remote=2:5"}),
         [&] { return master.GetDoorRemote() == Slot(2).GetContactOut(5); }},
        {"a missing unit changes nothing",
         File({"[station_attribute]", "sta_id=1:1", "door_remote=99:1"}),
         [&] { return master.GetDoorRemote() == Slot(2).GetContactOut(5); }},
        {"an output outside the unit's range sets none",
         File({"[station_attribute]", "sta_id=1:1", "calling_no=2:40"}),
         [&] { return master.GetCallingOutput() == nullptr; }},
        {"an empty monitor value leaves the entry",
         File({"[station_attribute]", "sta_id=1:1", "mon_grp1_sta1="}),
         [&] { return master.GetMonitorStation(1, 1) == &At(1, 2); }},
        {"a monitor reference to a missing unit clears the entry",
         File({"[station_attribute]", "sta_id=1:1", "MON_GRP1_STA1=0:3"}),
         [&] { return master.GetMonitorStation(1, 1) == nullptr; }},
        {"monitor keys outside the table are ignored",
         File({"[station_attribute]", "sta_id=1:1", "mon_grp5_sta1=1:3", "mon_grp1_sta17=1:3",
               "mon_grp1_sta0=1:3"}),
         [&] { return master.GetMonitorStation(1, 1) == nullptr; }},
        {"called stations and group members by reference",
         File({"[station_attribute]", "sta_id=1:1", "called_no=1:3", "called_no=1:99",
               "gr_member=3:4"}),
         [&] { return master.GetCalledCount() == 1 && master.GetGroupMemberCount() == 1; }},
        {"an empty one-touch value empties the entry",
         File({"[onetouch_dial]", "sta_id=1:1", "onetouch_7="}),
         [&] { return master.GetOnetouch("onetouch_7").empty(); }},
        {"a one-touch text breaking the dial rule is refused",
         File({"[onetouch_dial]", "sta_id=1:1", "onetouch_8=12A"}),
         [&] { return master.GetOnetouch("onetouch_8").empty(); }},
        {"autodial is read", File({"[autodial]", "sta_id=1:1", "autodial_3=555"}),
         [&] { return master.GetAutodial("autodial_3") == "555"; }},
        {"transfers to a missing unit are ignored, to a missing line cleared",
         File({"[transfer]", "sta_id=1:1", "xfer_abs=1:4", "xfer_busy=1:4", "--", "sta_id=1:1",
               "xfer_abs=90:1", "xfer_busy=1:77"}),
         [&] {
             return master.GetCallForwarding() == &At(1, 4) && master.GetGroupHunting() == nullptr;
         }},
        {"bgm_mode out of range or not a number gives none",
         File({"[bgm_mode]", "sta_id=1:1", "bgm_mode=300", "--", "sta_id=1:2", "bgm_mode=x5"}),
         [&] { return master.GetBgmInput() == 0 && At(1, 2).GetBgmInput() == 0; }},
        {"records without sta_id or with a line outside 1-16 are dropped",
         File({"[transfer]", "xfer_abs=1:5", "--", "sta_id=1:17", "xfer_abs=1:5", "--",
               "sta_id=1:0", "xfer_abs=1:5", "--", "sta_id=", "xfer_abs=1:5"}),
         [&] { return master.GetCallForwarding() == &At(1, 4); }},
        {"a remote record without a known representative is dropped",
         File({"[remote]", "sta_id=1:1", "remote_id=NONE", "remote_ans=1:1", "--", "sta_id=1:1",
               "remote_id=777", "remote_ans=1:1", "--", "remote_ans=1:1"}),
         [&] { return master.GetRemoteGroup() == nullptr && system_.GetRemoteGroups().empty(); }},
    };
    // Each case is read and checked before the next one runs, so order matters.
    for (const Case& c : cases) {
        // Each case gets its own [system] header naming unit 1, because station records apply only
        // to the unit the file names.
        ReadExchangeFile(system_, File({"[system]", "ex_id=1", "ex_type=VR-6200EX"}) + c.records);
        // The case name is streamed so that a failure says which row broke.
        EXPECT_TRUE(c.holds()) << c.name;
    }
}

TEST_F(ReaderTest, PortRecordsApplyToTheReadersOwnPortsOnly) {
    // Slots 2 and 3 become multi-interface units so they have the audio inputs and contact ports
    // these records address.
    system_.ChangeExchangeModel(2, kModelVR6200MI);
    system_.ChangeExchangeModel(3, kModelVR6200MI);
    const std::string file = File({"[system]",
                                   "ex_id=2",
                                   "ex_type=VR-6200MI",
                                   "[audio_in]",
                                   "audio_in_id=2:1",
                                   "audio_in_mode=pbx",
                                   "access=07",
                                   "block_gr_no=6",
                                   "--",
                                   "audio_in_id=3:1",
                                   "audio_in_mode=PBX",
                                   "--",
                                   "audio_in_id=2:9",
                                   "audio_in_mode=PBX",
                                   "[audio_in_attribute]",
                                   "audio_in_id=2:2",
                                   "audio_in_mode=AUX_INPUT_PAG",
                                   "pag_id=161",
                                   "input_level=3",
                                   "--",
                                   "audio_in_id=2:1",
                                   "line_attr=DP20",
                                   "[ein_attribute]",
                                   "ein_id=2:3",
                                   "input_signal_no=2:2",
                                   "pag_id=12",
                                   "bridge_eout=3:16",
                                   "--",
                                   "ein_id=2:4",
                                   "bridge_eout=2:99",
                                   "[ein_mode]",
                                   "ein_id=2:3",
                                   "ein_mode=AUX_INPUT_PAG",
                                   "--",
                                   "ein_id=2:4",
                                   "ein_mode=LEVEL",
                                   "[eout_mode]",
                                   "eout_id=2:1",
                                   "operation_number=5",
                                   "block_gr_no=",
                                   "--",
                                   "eout_id=2:2",
                                   "operation_number=2000",
                                   "block_gr_no=32",
                                   "[group_block]",
                                   "block_gr_no=3",
                                   "call_block_no=4",
                                   "call_block_no=40",
                                   "pag_block_no=9",
                                   "--",
                                   "block_gr_no=99",
                                   "call_block_no=1",
                                   "[paging]",
                                   "pag_id=12",
                                   "pag_name=Yard",
                                   "pag_sta=1:1",
                                   "pag_sta=95:1",
                                   "pag_pa=2:2",
                                   "pag_pa=2:3",
                                   "pag_x=7",
                                   "--",
                                   "pag_id=500",
                                   "pag_name=Bad"});
    // Stop at once if the file was rejected, since every check below depends on it.
    ASSERT_TRUE(ReadExchangeFile(system_, file));
    AudioIn& line = *Slot(2).GetAudioIn(1);
    // The lower-case pbx is stored as PBX.
    EXPECT_EQ(line.GetMode(), "PBX");
    EXPECT_EQ(line.GetAccess(), "07");
    EXPECT_EQ(line.GetBlockGroup(), system_.GetBlockGroup(6));
    EXPECT_EQ(line.GetLineAttr(), "DP20");
    EXPECT_EQ(Slot(3).GetAudioIn(1)->GetMode(), "NONE") << "another unit's record";
    // pag_id=161 names no zone, yet input_level in the same record is still applied.
    EXPECT_EQ(Slot(2).GetAudioIn(2)->GetPagingZone(), nullptr) << "zone 161 does not exist";
    EXPECT_EQ(Slot(2).GetAudioIn(2)->GetInputLevel(), 3);
    ContactIn& paging = *Slot(2).GetContactIn(3);
    EXPECT_EQ(paging.GetMode(), "AUX_INPUT_PAG");
    // input_signal_no=2:2 resolves to audio input 2 of unit 2.
    EXPECT_EQ(paging.GetInputSignal(), Slot(2).GetAudioIn(2));
    EXPECT_EQ(paging.GetPagingZone(), system_.GetPagingZone(12));
    // bridge_eout may name a contact output of another unit, here output 16 of slot 3, unlike the
    // port records themselves.
    EXPECT_EQ(paging.GetBridgeOutput(), Slot(3).GetContactOut(16));
    // 2:99 names no output, so input 4 gets no bridge.
    EXPECT_EQ(Slot(2).GetContactIn(4)->GetBridgeOutput(), nullptr);
    // The value 5 is stored as 05. In the next record, 2000 is refused and leaves an empty number.
    EXPECT_EQ(Slot(2).GetContactOut(1)->GetOperationNumber(), "05");
    EXPECT_EQ(Slot(2).GetContactOut(1)->GetBlockGroup(), system_.GetBlockGroup(0))
        << "empty names group 0";
    EXPECT_EQ(Slot(2).GetContactOut(2)->GetOperationNumber(), "");
    // block_gr_no=32 does not name a group, so output 2 stays in group 0.
    EXPECT_EQ(Slot(2).GetContactOut(2)->GetBlockGroup(), system_.GetBlockGroup(0));
    // call_block_no 4 applies and 40 does not. The record for group 99 is not checked.
    EXPECT_TRUE(system_.GetBlockGroup(3)->IsBlockedGroup(system_.GetBlockGroup(4)));
    EXPECT_TRUE(system_.GetBlockGroup(3)->IsBlockedZone(system_.GetPagingZone(9)));
    Paging& zone = *system_.GetPagingZone(12);
    EXPECT_EQ(zone.GetName(), "Yard");
    // pag_sta 95:1 names a slot that does not exist, so only 1:1 is kept.
    EXPECT_EQ(zone.GetStations().size(), 1u);
    // Of the two pag_pa entries, exactly one is kept.
    EXPECT_EQ(zone.GetPaOutputs().size(), 1u);
}

// Feeds damaged input into a fully populated system. The test passes if no read crashes and the
// model can still be written after each read.
TEST_F(ReaderTest, AnyInputIsSafe) {
    VR6200System full;
    BuildFullSystem(full);
    // A real file, written from slot 4, serves both as valid input and as the base for truncated
    // and prefixed variants.
    const std::string real = WriteExchangeFile(*full.GetExchange(4), FixedTime());
    std::string junk;
    // A fixed byte sequence, the same on every run, so any failure repeats.
    for (int i = 0; i < 5000; ++i) {
        junk += static_cast<char>((i * 7919) % 256);
    }
    // The inputs are a lone NUL, a name a megabyte long, the real file behind a byte-order mark,
    // lone CR and LF line ends, duplicated keys and sections, a third of the real file, junk on
    // its own and after a header, and finally the real file unchanged.
    const std::string inputs[] = {
        std::string(1, '\0'),
        "[system]\r\nex_id=1\r\nex_type=VR-6200EX\r\nex_name=" + std::string(1 << 20, 'n') + "\r\n",
        "\xEF\xBB\xBF" + real,
        "[system]\rex_id=1\nex_type=VR-6200MI\r\n[network]\n\rip_address=192.168.1.5\r",
        File({"[system]", "ex_id=1", "ex_id=2", "ex_type=VR-6200EX", "ex_type=VR-6200MI",
              "[system]", "ex_id=3", "[station]", "sta_id=1:1", "sta_no=111", "sta_no=112",
              "sta_no=abc"}),
        real.substr(0, real.size() / 3),
        junk,
        "[system]\r\nex_id=1\r\n" + junk,
        real,
    };
    // The return values are ignored; only getting through each read matters.
    for (const std::string& input : inputs) {
        ReadExchangeFile(full, input);
        WriteExchangeFile(*full.GetExchange(1), FixedTime());  // and the model is still writable
    }
    // The unaltered real file is read last, so slot 4 ends with the model it was written with.
    EXPECT_STREQ(full.GetExchange(4)->GetModelName(), kModelVR6200MI);

    // A fresh system shows that the prefixed file alone, without the earlier inputs, still sets
    // slot 4's model.
    VR6200System fresh;
    fresh.Load();
    fresh.SetStaNoDigits(4);
    // The mark sits in front of the title line, which carries no data, so the [system] section is
    // still found.
    ASSERT_TRUE(ReadExchangeFile(fresh, "\xEF\xBB\xBF" + real));
    EXPECT_STREQ(fresh.GetExchange(4)->GetModelName(), kModelVR6200MI)
        << "a byte-order mark only hides the first header line";
}

}  // namespace
}  // namespace vr6200::files
