/*
 * Tests WriteExchangeFile, which renders one unit of a VR6200System as CR LF text: two title
 * lines, then 23 sections in a fixed order, with the records inside a section separated by --
 * lines. Tests set up units with the fixture's Unit and Line helpers and write them with a fixed
 * time. The resulting text is checked by cutting sections out with Body, comparing them to
 * hand-written text and counting records with Count. Several checks also show that writing
 * normalises the model itself, clearing values a unit or station cannot hold, so each write
 * changes the system it reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/exchange_file.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "support/full_system.h"

namespace vr6200::files {
namespace {

// FreshExchangeFramingIsExact compares the section headers it finds, in file order, against this
// array.
const char* const kSectionOrder[] = {"[header]",
                                     "[network]",
                                     "[wan_access]",
                                     "[stream_spec]",
                                     "[other_ex]",
                                     "[system]",
                                     "[station]",
                                     "[audio_in]",
                                     "[audio_out]",
                                     "[ein_mode]",
                                     "[eout_mode]",
                                     "[group_block]",
                                     "[paging]",
                                     "[function]",
                                     "[bgm]",
                                     "[station_attribute]",
                                     "[transfer]",
                                     "[onetouch_dial]",
                                     "[bgm_mode]",
                                     "[remote]",
                                     "[audio_in_attribute]",
                                     "[audio_out_attribute]",
                                     "[ein_attribute]"};

// The lines between a section line and the empty line of the next section,
// each with its CR LF.
std::string Body(const std::string& file, const std::string& section) {
    // The search includes the CR LF on both sides of the header, so the text of a value cannot
    // match. [header] is still found because the title lines come before it.
    const size_t start = file.find("\r\n" + section + "\r\n");
    if (start == std::string::npos) {
        // A readable marker instead of an empty string, so a missing section cannot pass a
        // comparison against an expected empty body.
        return "<missing " + section + ">";
    }
    // Skips the header and its CR LF pairs. For [system] (8 characters) at offset s, the body
    // starts at s + 12.
    const size_t body = start + section.size() + 4;
    // Starting at body - 2 lets an empty body match: when the next blank line follows the header
    // at once, the header's CR LF and the blank line's CR LF form the pair found at body - 2.
    const size_t end = file.find("\r\n\r\n", body - 2);
    // end + 2 keeps the last line's CR LF. For an empty body, end + 2 equals body, giving an empty
    // string. The final section has no blank line after it and runs to the end of the file.
    return file.substr(body, end == std::string::npos ? std::string::npos : end + 2 - body);
}

// The text starts with the expected one.
#define EXPECT_PREFIX(text, expected)                                                \
    do {                                                                             \
        const std::string expected_text = (expected);                                \
        EXPECT_EQ(std::string(text).substr(0, expected_text.size()), expected_text); \
    } while (0)

// Each search resumes one character past the previous hit, so overlapping matches are counted too.
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Lines "prefix1=" ... for the 64 monitor entries, all empty but the given one.
std::string MonitorLines(const std::string& filled_key = "", const std::string& value = "") {
    std::string lines;
    // Four groups of 16 entries, emitted group by group, from mon_grp1_sta1 to mon_grp4_sta16.
    for (int g = 1; g <= 4; ++g) {
        for (int n = 1; n <= 16; ++n) {
            const std::string key = "mon_grp" + std::to_string(g) + "_sta" + std::to_string(n);
            // Only the entry whose key equals filled_key gets a value. With the defaults, every
            // entry is empty.
            lines += key + "=" + (key == filled_key ? value : "") + "\r\n";
        }
    }
    return lines;
}

class WriterTest : public ::testing::Test {
  protected:
    // A fresh system for each test, loaded before any helper touches it.
    WriterTest() { system_.Load(); }
    // Changes the slot's model before returning it, so one call both sets up and fetches the unit.
    Exchange& Unit(int slot, const char* model) {
        system_.ChangeExchangeModel(slot, model);
        return *system_.GetExchange(slot);
    }
    // FixedTime keeps the update stamp in [header] constant, so whole files can be compared
    // exactly.
    std::string Write(int slot) {
        return WriteExchangeFile(*system_.GetExchange(slot), FixedTime());
    }
    // The notification follows SetStaNo, so observers see the new number already in place.
    Station& Line(int slot, int line, const char* model, const std::string& number) {
        Exchange& unit = *system_.GetExchange(slot);
        unit.ChangeStationModel(line, model);
        Station& station = *unit.GetStation(line);
        station.SetStaNo(number);
        station.NotifyObservers(kHintStaNo);
        return station;
    }

    VR6200System system_;
};

TEST_F(WriterTest, FreshExchangeFramingIsExact) {
    Unit(1, kModelVR6200EX);
    const std::string file = Write(1);
    // Everything up to [other_ex] must match character for character, defaults included.
    EXPECT_PREFIX(
        file,
        std::string("IP Intercom Configuration File\r\nVORLANE CO.,LTD.\r\n\r\n[header]\r\n"
                    "update=2026/01/02 03:04:05\r\nver=\r\n\r\n[network]\r\n"
                    "ip_address=192.168.1.1\r\nsubnet=255.255.255.0\r\ngateway=0.0.0.0\r\n"
                    "webs_port=80\r\ntcp_port=5000\r\nudp_port=5006\r\nmulticast_addr=225.0.0.0\r\n"
                    "multicast_port=6000\r\n\r\n[wan_access]\r\nwan_ip_addr=192.168.1.1\r\n"
                    "wan_webs_port=80\r\nwan_tcp_port=5000\r\nwan_udp_port=5006\r\nnetwork_id=1\r\n"
                    "\r\n[stream_spec]\r\nfs=16\r\nlen=64\r\nrange=2990\r\nsyn_mode=AUTO\r\n"
                    "syn_dest=\r\nsyn_source=\r\nsyn_multi=\r\n\r\n[other_ex]\r\n"));

    // The 23 section lines in order, each after an empty line; CR LF everywhere.
    std::vector<std::string> sections;
    // Walks the file line by line, splitting on CR LF. For each header line, the four bytes before
    // it must be two CR LF pairs, meaning an empty line comes before it.
    size_t line_start = 0;
    for (size_t at = file.find("\r\n"); at != std::string::npos;
         at = file.find("\r\n", line_start)) {
        const std::string line = file.substr(line_start, at - line_start);
        if (!line.empty() && line[0] == '[') {
            sections.push_back(line);
            // line_start is at least 4 here, because the title lines come before [header].
            EXPECT_EQ(file.substr(line_start - 4, 4), "\r\n\r\n") << line;
        }
        line_start = at + 2;
    }
    EXPECT_EQ(sections,
              std::vector<std::string>(std::begin(kSectionOrder), std::end(kSectionOrder)));
    // Had the file ended without CR LF, trailing text would leave line_start short of the file
    // size.
    EXPECT_EQ(line_start, file.size()) << "the last line ends with CR LF";
    // Together with the next check, this shows that every LF follows a CR and every CR precedes an
    // LF.
    EXPECT_EQ(Count(file, "\n"), Count(file, "\r\n"));
    EXPECT_EQ(Count(file, "\r"), Count(file, "\r\n"));
    EXPECT_EQ(Count(file, "]\r\n--"), 0) << "no separator before a first record";
    EXPECT_EQ(Count(file, "--\r\n\r\n"), 0) << "no separator after a last record";

    // 80 slots each give an ex_id, joined by 79 separators.
    EXPECT_EQ(Count(Body(file, "[other_ex]"), "ex_id="), 80);
    EXPECT_EQ(Count(Body(file, "[other_ex]"), "--\r\n"), 79);
    // Slot 1 comes first in [other_ex], listed with its network_id.
    EXPECT_EQ(Body(file, "[other_ex]").substr(0, 200).find("ex_id=1\r\nnetwork_id=1\r\n"), 0u);
    EXPECT_NE(Body(file, "[other_ex]")
                  .find("is_connectable=DISABLE\r\n--\r\nex_id=2\r\n--\r\nex_id=3\r\n--"),
              std::string::npos)
        << "an empty slot contributes only its ex_id";
    // 1280 is 80 slots times 16 lines or inputs. [audio_in] and [paging] have 160 records each,
    // and there are 32 block groups.
    EXPECT_EQ(Count(Body(file, "[station]"), "sta_id="), 1280);
    EXPECT_EQ(Count(Body(file, "[audio_in]"), "audio_in_id="), 160);
    EXPECT_EQ(Count(Body(file, "[ein_mode]"), "ein_id="), 1280);
    EXPECT_EQ(Count(Body(file, "[group_block]"), "block_gr_no="), 32);
    EXPECT_EQ(Count(Body(file, "[paging]"), "pag_id="), 160);
    // A fresh EX unit writes the port attribute sections with no records.
    EXPECT_EQ(Body(file, "[audio_in_attribute]"), "");
    EXPECT_EQ(Body(file, "[ein_attribute]"), "");
    const std::string tail =
        "\r\n\r\n[audio_in_attribute]\r\n\r\n[audio_out_attribute]\r\n\r\n[ein_attribute]\r\n";
    // The file ends with the last three headers, each after an empty line, and the final header
    // has no body.
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
}

TEST_F(WriterTest, HandCheckedRecords) {
    system_.SetStaNoDigits(3);
    system_.SetCtrlNoDigits(3);
    Exchange& ex = Unit(1, kModelVR6200EX);
    ex.SetExName("Lobby");
    Exchange& mi = Unit(2, kModelVR6200MI);
    Station& master = Line(1, 1, kModelVR6200MS, "101");
    Station& second = Line(1, 2, kModelVR6230MS, "102");
    Station& door = Line(1, 3, kModelVR6290DS, "103");
    master.SetStaName("Desk");
    // Moves master from group 0 to group 4, which [station] then writes as block_gr_no=4.
    system_.GetBlockGroup(4)->MoveMember(&master);
    master.AddCalled(&second);
    master.AddGroupMember(&second);
    master.AddGroupMember(&door);  // a door station cannot be a group call member
    master.SetMonitorStation(2, 3, &door);
    master.SetCallForwarding(&second);
    master.SetGroupHunting(&door);  // nor a forwarding target
    master.SetDoorRemote(mi.GetContactOut(5));
    master.SetOnetouch("onetouch_7", "12#");
    master.SetBgmInput(3);
    door.SetOnetouch("onetouch_0", "101");
    door.SetOnetouch("onetouch_8", "55");
    // The remote group represented by master. Both members later write remote_id=101 and the full
    // member list.
    RemoteAnsGroup* remote = system_.GetRemoteGroup(&master);
    remote->AddMember(&master);
    remote->AddMember(&second);

    mi.GetAudioIn(1)->SetMode("TIE_LINE");
    mi.GetAudioIn(1)->SetAccess("7");
    mi.GetAudioIn(2)->SetMode("BGM");
    mi.GetAudioIn(2)->SetAccess("9");
    mi.GetContactOut(1)->SetOperationNumber("12");
    mi.GetContactOut(2)->SetOperationNumber("");  // in group 0 from the start
    mi.GetContactIn(1)->SetMode("LEVEL");         // no bridge output
    mi.GetContactIn(2)->SetMode("EDGE");
    mi.GetContactIn(2)->SetBridgeOutput(mi.GetContactOut(1));
    // BGM source 1 of unit 1 is input 2 of unit 2, which [bgm] writes as 2:2.
    ex.SetBgmSource(1, mi.GetAudioIn(2));
    Paging& zone = *system_.GetPagingZone(5);
    zone.SetName("Hall");
    zone.AddStation(&master);
    zone.AddStation(&second);

    // Writing also normalises the model. The checks after the text comparisons confirm which
    // values were cleared.
    const std::string file = Write(1);
    // passwd is compared against kDefaultStoredPassword rather than spelled out.
    EXPECT_EQ(Body(file, "[system]"),
              "ex_id=1\r\nex_name=Lobby\r\nex_no=2\r\nsta_no_digits=3\r\npag_no_digits=1\r\n"
              "ctrl_no_digits=3\r\nex_type=VR-6200EX\r\nsystem_name=VR-6200\r\npasswd=" +
                  std::string(kDefaultStoredPassword) + "\r\nsta_passwd=0000\r\nlanguage=en\r\n");
    // Numbered stations write block_gr_no 0 by default. A line without a number writes NONE and an
    // empty group.
    EXPECT_PREFIX(Body(file, "[station]"),
                  "sta_id=1:1\r\nsta_no=101\r\nsta_name=Desk\r\nblock_gr_no=4\r\n--\r\n"
                  "sta_id=1:2\r\nsta_no=102\r\nsta_name=\r\nblock_gr_no=0\r\n--\r\n"
                  "sta_id=1:3\r\nsta_no=103\r\nsta_name=\r\nblock_gr_no=0\r\n--\r\n"
                  "sta_id=1:4\r\nsta_no=NONE\r\nsta_name=\r\nblock_gr_no=\r\n--\r\n");
    EXPECT_NE(Body(file, "[station]").find("--\r\nsta_id=2:16\r\n--\r\nsta_id=3:1\r\nsta_no=NONE"),
              std::string::npos)
        << "a multi-interface unit's lines hold only sta_id";
    // Unit 1's inputs write only their ids. The BGM input writes no access code and no group, and
    // its access reads NONE after the write.
    EXPECT_PREFIX(
        Body(file, "[audio_in]"),
        "audio_in_id=1:1\r\n--\r\naudio_in_id=1:2\r\n--\r\naudio_in_id=2:1\r\naudio_in_mode=TIE_"
        "LINE\r\n"
        "access=7\r\nblock_gr_no=0\r\n--\r\naudio_in_id=2:2\r\naudio_in_mode=BGM\r\naccess=\r\n"
        "block_gr_no=\r\n--\r\n");
    // The outputs' modes were never set, yet 2:1 writes TIE_LINE, the same as input 2:1, and 2:2
    // writes NONE.
    EXPECT_PREFIX(
        Body(file, "[audio_out]"),
        "audio_out_id=1:1\r\n--\r\naudio_out_id=1:2\r\n--\r\naudio_out_id=2:1\r\n"
        "audio_out_mode=TIE_LINE\r\n--\r\naudio_out_id=2:2\r\naudio_out_mode=NONE\r\n--\r\n");
    // Input 2:1, set to LEVEL without a bridge output, is written as NONE, while 2:2 keeps EDGE.
    EXPECT_NE(Body(file, "[ein_mode]")
                  .find("ein_id=2:1\r\nein_mode=NONE\r\n--\r\nein_id=2:2\r\nein_mode=EDGE\r\n"),
              std::string::npos);
    // With three control digits, 12 is padded to 012 and the empty number becomes 000. Output 2
    // writes no block group.
    EXPECT_NE(Body(file, "[eout_mode]")
                  .find("eout_id=2:1\r\noperation_number=012\r\nblock_gr_no=0\r\n--\r\n"
                        "eout_id=2:2\r\noperation_number=000\r\nblock_gr_no=\r\n"),
              std::string::npos);
    // Zone 5 lists its two stations and pag_x=1. Zone 6 keeps its default name and has no members.
    EXPECT_NE(Body(file, "[paging]")
                  .find("--\r\npag_id=5\r\npag_name=Hall\r\npag_sta=1:1\r\npag_sta=1:2\r\n"
                        "pag_x=1\r\n--\r\npag_id=6\r\npag_name=pag 6\r\n--\r\n"),
              std::string::npos);
    EXPECT_PREFIX(Body(file, "[bgm]"),
                  "bgm_id=1\r\nbgm_input_no=2:2\r\n--\r\nbgm_id=2\r\nbgm_input_no=\r\n");
    // The full expected text of the 1:1 and 1:2 records. gr_member lists only 1:2, because the
    // door station was dropped, and monitor entry 2,3 writes 1:3.
    const std::string attributes =
        "sta_id=1:1\r\nsta_type=VR-6200MS\r\nis_enable_pag=ENABLE\r\nis_enable_ctrl=DISABLE\r\n"
        "door_sta_timer=OFF\r\nreceipt_mode=AUTO\r\nauto_callsig=ON\r\nmanual_callsig=ON\r\n"
        "door_remote=2:5\r\ncalling_no=\r\ncalled_no=1:2\r\ngr_member=1:2\r\nmic_level=2\r\n"
        "sp_level=3\r\nsig_level=3\r\npriority_sta=DISABLE\r\npriority_lim=OFF\r\nmon_time=3\r\n" +
        MonitorLines("mon_grp2_sta3", "1:3") +
        "--\r\nsta_id=1:2\r\nsta_type=VR-6230MS\r\nis_enable_pag=ENABLE\r\n"
        "is_enable_ctrl=DISABLE\r\ndoor_sta_timer=OFF\r\nreceipt_mode=AUTO\r\nauto_callsig=ON\r\n"
        "manual_callsig=ON\r\ndoor_remote=\r\ncalling_no=\r\ngr_member=\r\nmic_level=2\r\n"
        "sp_level=3\r\nsig_level=3\r\npriority_sta=DISABLE\r\npriority_lim=OFF\r\nmon_time=3\r\n" +
        MonitorLines() + "--\r\nsta_id=1:3\r\nsta_type=VR-6290DS\r\n";
    EXPECT_EQ(Body(file, "[station_attribute]").substr(0, attributes.size()), attributes);
    EXPECT_EQ(master.GetGroupMemberCount(), 1) << "the door station left the group call";
    // Forwarding to second is written. Hunting to the door station is left out.
    EXPECT_PREFIX(Body(file, "[transfer]"),
                  "sta_id=1:1\r\nxfer_time=\r\nxfer_abs=1:2\r\nxfer_noans=\r\nxfer_busy=\r\n--\r\n"
                  "sta_id=1:2\r\nxfer_time=\r\nxfer_abs=\r\nxfer_noans=\r\nxfer_busy=\r\n--\r\n");
    EXPECT_EQ(master.GetGroupHunting(), nullptr);
    // The door station keeps onetouch_0=101, but onetouch_8=55 is written empty.
    EXPECT_PREFIX(Body(file, "[onetouch_dial]"),
                  "sta_id=1:1\r\nonetouch_7=12#\r\nonetouch_8=\r\nonetouch_9=\r\nonetouch_0="
                  "\r\nonetouch_oh=\r\n--\r\n"
                  "sta_id=1:2\r\nonetouch_7=\r\nonetouch_8=\r\nonetouch_9=\r\nonetouch_0="
                  "\r\nonetouch_oh=\r\n--\r\n"
                  "sta_id=1:3\r\nonetouch_7=\r\nonetouch_8=\r\nonetouch_9=\r\nonetouch_0="
                  "101\r\nonetouch_oh=\r\n--\r\n"
                  "sta_id=1:4\r\nonetouch_7=\r\n");
    // bgm_mode writes the station's input number, or 0 when none is set.
    EXPECT_PREFIX(Body(file, "[bgm_mode]"),
                  "sta_id=1:1\r\nbgm_mode=3\r\n--\r\nsta_id=1:2\r\nbgm_mode=0\r\n");
    // Both remote group members write the representative's number 101 and both members. Other
    // stations write empty keys.
    EXPECT_PREFIX(Body(file, "[remote]"),
                  "sta_id=1:1\r\nremote_id=101\r\nremote_ans=1:1\r\nremote_ans=1:2\r\n--\r\n"
                  "sta_id=1:2\r\nremote_id=101\r\nremote_ans=1:1\r\nremote_ans=1:2\r\n--\r\n"
                  "sta_id=1:3\r\nremote_id=\r\nremote_ans=\r\n--\r\nsta_id=1:4\r\nremote_id="
                  "\r\nremote_ans=\r\n--\r\n");
    EXPECT_EQ(mi.GetContactIn(1)->GetMode(), "NONE") << "normalised in the model";
    EXPECT_EQ(mi.GetAudioIn(2)->GetAccess(), "NONE");
    EXPECT_EQ(mi.GetContactOut(2)->GetBlockGroup(), nullptr);

    // The MI unit's own file holds the port attribute records that unit 1's file left empty.
    const std::string mi_file = Write(2);
    EXPECT_PREFIX(
        Body(mi_file, "[ein_attribute]"),
        "ein_id=2:1\r\nein_mode=NONE\r\ninput_signal_no=\r\npag_id=\r\nbridge_eout=\r\n--\r\n"
        "ein_id=2:2\r\nein_mode=EDGE\r\ninput_signal_no=\r\npag_id=\r\nbridge_eout=2:1\r\n--\r\n");
    EXPECT_EQ(
        Body(mi_file, "[audio_in_attribute]"),
        "audio_in_id=2:1\r\naudio_in_mode=TIE_LINE\r\npag_id=\r\ninput_level=0\r\nline_attr=\r\n"
        "line_start=\r\n--\r\naudio_in_id=2:2\r\naudio_in_mode=BGM\r\npag_id=\r\ninput_level=0\r\n"
        "line_attr=\r\nline_start=\r\n");
    EXPECT_EQ(Body(mi_file, "[audio_out_attribute]"),
              "audio_out_id=2:1\r\naudio_out_mode=TIE_LINE\r\noutput_level=3\r\n--\r\n"
              "audio_out_id=2:2\r\naudio_out_mode=NONE\r\noutput_level=3\r\n");
    // [function] for a multi-interface unit begins directly with is_abs_xfer.
    EXPECT_NE(mi_file.find("\r\n[function]\r\nis_abs_xfer=OFF\r\n"), std::string::npos);
    EXPECT_NE(mi_file.find("calling_party_indication_mode=CALL_ACTIVATED\r\n\r\n[bgm]\r\n\r\n"
                           "[station_attribute]\r\n\r\n[transfer]\r\n\r\n[onetouch_dial]\r\n\r\n"
                           "[bgm_mode]\r\n\r\n[remote]\r\n\r\n[audio_in_attribute]\r\n"),
              std::string::npos)
        << "a multi-interface unit has no ds_out_mode and empty station sections";
}

TEST_F(WriterTest, UnitModelsAndNormalisations) {
    Exchange& near = Unit(1, kModelVR6200EX);
    Exchange& far = Unit(2, kModelVR6200EX);
    // Unit 2 is on network 2 and has its own WAN address and TCP port.
    far.SetNetworkId(2);
    far.SetWanIpAddress(std::string("203.0.113.9"));
    far.SetWanTcpPort(7001);
    near.SetSynMode("source");
    // A syn destination is added, yet the expected text below keeps syn_dest empty.
    near.AddSynDest("192.168.1.50:6000");
    const std::string file = Write(1);
    EXPECT_NE(Body(file, "[other_ex]")
                  .find("ex_id=2\r\nnetwork_id=2\r\nip_address=203.0.113.9\r\n"
                        "tcp_port=7001\r\nudp_port=5006\r\n"),
              std::string::npos)
        << "a unit on another network is reached through its WAN address";
    // syn_mode is written exactly as given.
    EXPECT_NE(file.find("syn_mode=source\r\nsyn_dest=\r\nsyn_source=\r\nsyn_multi=\r\n"),
              std::string::npos);

    // A door-station unit. The transfer settings made below are all reset by the write.
    Exchange& door_unit = Unit(3, kModelVR6760DS);
    door_unit.SetAbsXfer(1);
    door_unit.SetNoAnsTime(40);
    door_unit.SetAbsXferStartTime("09:00");
    const std::string door_file = Write(3);
    // The written [function] holds defaults in place of the values just set.
    EXPECT_NE(
        door_file.find(
            "[function]\r\nis_abs_xfer=OFF\r\nis_time_xfer=OFF\r\nabs_xfer_start_time=00:00\r\n"
            "abs_xfer_end_time=00:00\r\nis_busy_xfer=OFF\r\nis_no_ans_xfer=OFF\r\nno_ans_time="
            "10\r\n"),
        std::string::npos);
    // The model itself is reset too, not only the text.
    EXPECT_EQ(door_unit.GetNoAnsTime(), 10);
    // The door unit writes a single station record in these sections.
    EXPECT_EQ(Count(Body(door_file, "[station_attribute]"), "sta_id="), 1);
    EXPECT_EQ(Count(Body(door_file, "[transfer]"), "sta_id="), 1);

    // A numberless station writes defaults and keeps them.
    Station& station = *near.GetStation(5);
    station.SetMicLevel(1);
    station.SetOnetouch("onetouch_9", "1");
    station.SetBgmInput(4);
    station.SetCallForwarding(near.GetStation(6));
    const std::string again = Write(1);
    EXPECT_NE(
        again.find(
            "sta_id=1:5\r\nsta_type=NONE\r\nis_enable_pag=ENABLE\r\nis_enable_ctrl=DISABLE\r\n"),
        std::string::npos);
    // All four settings are reset by the write, because the station has no number.
    EXPECT_EQ(station.GetMicLevel(), 2);
    EXPECT_EQ(station.GetOnetouch("onetouch_9"), "");
    EXPECT_EQ(station.GetBgmInput(), 0);
    EXPECT_EQ(station.GetCallForwarding(), nullptr);
}

TEST_F(WriterTest, ZoneListsOnlyTheWritersMembersButEveryUnit) {
    system_.SetStaNoDigits(3);
    Unit(1, kModelVR6200EX);
    Unit(2, kModelVR6200EX);
    Unit(3, kModelVR6200EX);
    Paging& zone = *system_.GetPagingZone(5);
    // Members come from units 1 and 3, added out of order.
    zone.AddStation(&Line(3, 2, kModelVR6200MS, "302"));
    zone.AddStation(&Line(1, 1, kModelVR6200MS, "101"));
    zone.AddStation(&Line(1, 4, kModelVR6200MS, "104"));
    zone.AddStation(system_.GetExchange(2)->GetStation(1));  // numberless: dropped
    zone.AddPaOutput(system_.GetExchange(1)->GetAudioOut(2));
    // Unit 1's file lists only unit 1's stations, but pag_x lists every unit with members, 1 and
    // 3. Unit 2's numberless station does not count.
    EXPECT_NE(Body(Write(1), "[paging]")
                  .find("pag_id=5\r\npag_name=pag "
                        "5\r\npag_sta=1:1\r\npag_sta=1:4\r\npag_pa=1:2\r\npag_x=1\r\n"
                        "pag_x=3\r\n--\r\n"),
              std::string::npos);
    // Three members remain after writing, so the numberless station is not in the zone.
    EXPECT_EQ(zone.GetStations().size(), 3u);
}

}  // namespace
}  // namespace vr6200::files
