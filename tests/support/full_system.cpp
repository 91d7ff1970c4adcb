/*
 * Builds a fully populated 80-unit System for tests and writes its model state as text, so a saved
 * and reloaded system can be compared line by line. BuildFullSystem sets the system-wide values
 * and then makes several passes over slots 1 to 80: models and unit settings, then stations and
 * ports, then cross-references between stations, and finally paging zones and block groups. The
 * passes must run in that order, because OtherMaster only accepts stations that already have a
 * number, and zones point at stations and audio outputs created earlier. DumpModel walks the same
 * structures, one setting per line, and sorts set-like lists so the text does not depend on
 * insertion order. FixedTime supplies a constant local time.
 */
#include "support/full_system.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/config_text.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"

namespace vr6200::files {

namespace {

// Models repeat every eight slots, indexed by (slot - 1) % 8, so slot 12 takes index 3 and gets
// the same model as slot 4.
const char* const kUnitModels[8] = {kModelVR6200EX, kModelVR6200EX, kModelVR6200EX, kModelVR6200MI,
                                    kModelVR6200EX, kModelVR6200MI, kModelVR6700MS, kModelVR6760DS};
const char* const kLineModels[6] = {kModelVR6200MS, kModelVR6230MS, kModelVR6240MS,
                                    kModelVR6250MS, kModelVR6270MS, kModelVR6290DS};

// Takes long long so that ints, bools and counts all pass through one decimal formatter.
std::string N(long long value) {
    return std::to_string(value);
}

// Joins four numbers into a dotted quad without any range check, so slot values above 255 would
// give an invalid address.
std::string Address(int a, int b, int c, int d) {
    return N(a) + "." + N(b) + "." + N(c) + "." + N(d);
}

// A master is a numbered station that is not a door station; a null station is never a master.
bool IsMaster(const Station* station) {
    return station && station->HasNumber() && !station->IsDoorStation();
}

// The first multi-interface unit at or after the slot (wrapping around).
Exchange* NearestMultiInterface(System& system, int slot) {
    // Starts at i = 0, so the slot itself counts; (slot - 1 + i) % 80 + 1 wraps 80 back to 1.
    // Returns null only if none of the 80 units is multi-interface.
    for (int i = 0; i < 80; ++i) {
        Exchange* exchange = system.GetExchange((slot - 1 + i) % 80 + 1);
        if (exchange->IsMultiInterfaceUnit()) {
            return exchange;
        }
    }
    return nullptr;
}

// A master station of another exchange unit, for references.
Station* OtherMaster(System& system, int slot, int line) {
    // Starts at i = 1, so the caller's own unit is skipped. Slots above 80 also wrap: slot 85
    // looks at 6 first. A station is read only when the unit has at least `line` stations.
    for (int i = 1; i < 80; ++i) {
        Exchange* exchange = system.GetExchange((slot - 1 + i) % 80 + 1);
        Station* station =
            exchange->GetStationCount() >= line ? exchange->GetStation(line) : nullptr;
        if (IsMaster(station)) {
            return station;
        }
    }
    return nullptr;
}

void BuildUnit(System& system, int slot, const std::string& stored) {
    Exchange& ex = *system.GetExchange(slot);
    ex.SetExName("U" + N(slot));
    ex.SetSystemName(system.GetSystemName());
    ex.SetPassword(stored);
    ex.SetSubnetMask(std::string("255.255.0.0"));
    ex.SetIpAddress(Address(10, 1, slot, 1));
    ex.SetGateway(std::string("10.1.0.254"));
    ex.SetWebPort(8000 + slot);
    ex.SetTcpPort(5000 + 2 * slot);
    ex.SetUdpPort(6000 + 2 * slot);
    // Only slots ending in 3 (3, 13, …, 73) get network 2, a WAN address 203.0.113.slot and a WAN
    // TCP port.
    if (slot % 10 == 3) {
        ex.SetNetworkId(2);
        ex.SetWanIpAddress(Address(203, 0, 113, slot));
        ex.SetWanTcpPort(7000 + slot);
    }
    // Every third slot gets the non-default stream spec.
    if (slot % 3 == 0) {
        ex.SetStreamSpec(8, 128);
    }
    ex.SetRange("1500");
    if (slot % 5 == 1) {
        ex.SetSynMode("SOURCE");
        ex.AddSynDest(Address(10, 1, slot % 80 + 1, 1) + ":6100");
        ex.AddSynDest("232.1.1.1:6200");
    } else if (slot % 5 == 2) {
        ex.SetSynMode("DESTINATION");
        ex.SetSynSource(Address(10, 1, slot % 80 + 1, 1));
        if (slot % 2) {
            ex.SetSynMulti(std::string("232.0.0.9"));
        }
    }
    // Connectable to the next slot and receiving multicast from the one after it; slot 80 gives 1
    // and 2.
    ex.SetConnectable(slot % 80 + 1, 1);
    ex.SetReceiveMulticast((slot + 1) % 80 + 1, 1);
    // Bit 0 and bit 1 of the slot drive the absence and time transfer flags.
    ex.SetAbsXfer(slot % 2);
    ex.SetTimeXfer((slot / 2) % 2);
    ex.SetAbsXferStartTime("08:30");
    ex.SetAbsXferEndTime("17:45");
    ex.SetBusyXfer(1);
    ex.SetNoAnsXfer(slot % 2);
    ex.SetNoAnsTime(20);
    // For slots 1 to 80 this equals the slot, so each unit has its own alert time.
    ex.SetAlertTime(slot % 100);
    ex.SetCnvTime(30);
    ex.SetPagAnswerMode(1);
    ex.SetPagPriorityMode(0);
    ex.SetCallingPartyIndicationMode(0);
    ex.SetPagTime(5);
    ex.SetOneshotTime(3);
    ex.SetDsOutMode("DS_BUSY");
}

void BuildStations(System& system, int slot) {
    Exchange& ex = *system.GetExchange(slot);
    for (int line = 1; line <= ex.GetStationCount(); ++line) {
        // The station reference is taken after the model change, so it refers to the station as
        // changed.
        if (ex.IsExchangeUnit()) {
            ex.ChangeStationModel(line, kLineModels[(line - 1) % 6]);
        }
        Station& station = *ex.GetStation(line);
        station.SetStaNo(N(1000 + (slot - 1) * 16 + line - 1));
        // Observers are told the number changed right after it is set, before any other setting.
        station.NotifyObservers(kHintStaNo);
        station.SetStaName("S" + N(slot) + "-" + N(line));
        // The parity of the line and small moduli vary each flag and level, so neighbouring lines
        // never share all their values.
        station.SetReceiptMode(line % 2);
        station.SetMicLevel(1 + line % 3);
        station.SetSpeakerLevel(1 + line % 5);
        station.SetSignalLevel(1 + (line + 2) % 5);
        station.SetMonitorTime(1 + line % 10);
        station.SetPriorityAccess(line % 2);
        station.SetPriorityRefusal((line / 2) % 2);
        station.SetAutoCallTone(0);
        station.SetPagingAccess(line % 2);
        station.SetControlAccess(1);
        station.SetDoorStationMode(1);
        station.SetBgmInput(line % 9);
        if (BlockGroup* group = system.GetBlockGroup((slot + line) % 32)) {
            group->MoveMember(&station);
        }
    }
}

// Must run only after every unit's stations are numbered, since OtherMaster accepts numbered
// stations only.
void LinkStations(System& system, int slot) {
    Exchange& ex = *system.GetExchange(slot);
    Exchange* mi = NearestMultiInterface(system, slot);
    for (int line = 1; line <= ex.GetStationCount(); ++line) {
        Station& station = *ex.GetStation(line);
        Station* other = OtherMaster(system, slot, line % 5 + 1);
        Station* third = OtherMaster(system, slot + 7, 2);
        if (mi) {
            station.SetDoorRemote(mi->GetContactOut(line));
            station.SetCallingOutput(mi->GetContactOut(17 - line));
        }
        // Door stations get only a one-touch entry with another master's number (empty if none)
        // and skip every reference below.
        if (station.IsDoorStation()) {
            station.SetOnetouch("onetouch_0", other ? other->GetStaNo() : "");
            continue;
        }
        station.AddCalled(other);
        station.AddCalled(third);
        station.AddGroupMember(other);
        station.AddGroupMember(OtherMaster(system, slot + 3, 1));
        station.SetCallForwarding(other);
        station.SetTimeForwarding(third);
        station.SetAbsenceTransfer(other);
        station.SetGroupHunting(third);
        station.SetMonitorStation(1, 1, other);
        // These fill the first and last cells of the 4-by-16 monitor grid that DumpModel scans.
        station.SetMonitorStation(4, 16, third);
        station.SetOnetouch("onetouch_7", "12*#P");
        station.SetOnetouch("onetouch_oh", "9F");
        station.SetOnetouch("onetouch_0", "0");
    }
    // Assumes an exchange unit has at least three stations, with station 1 as the group's key.
    if (ex.IsExchangeUnit()) {
        // Lines 1 to 3 answer together.
        RemoteAnsGroup* group = system.GetRemoteGroup(ex.GetStation(1));
        for (int line = 1; line <= 3; ++line) {
            group->AddMember(ex.GetStation(line));
        }
    }
}

// Only multi-interface units get ports. The slot picks the mode of each input, and the contact
// inputs cover each mode once.
void BuildPorts(System& system, int slot) {
    Exchange& ex = *system.GetExchange(slot);
    if (!ex.IsMultiInterfaceUnit()) {
        return;
    }
    AudioIn& line_in = *ex.GetAudioIn(1);
    // Slots 4, 20, 36, 52 and 68 use PBX with its line attributes; the other multi-interface slots
    // use tie line.
    if (slot % 16 == 4) {
        line_in.SetMode("PBX");
        line_in.SetAccess("12");
        line_in.SetLineAttr("DP10");
        line_in.SetLineStart("TIMING_START");
    } else {
        line_in.SetMode("TIE_LINE");
        line_in.SetAccess("3");
    }
    system.GetBlockGroup(5)->MoveMember(&line_in);
    AudioIn& second_in = *ex.GetAudioIn(2);
    // Only slot 4 has a BGM input, which BuildZonesAndGroups uses as the music source. The others
    // page into the zone numbered after their slot.
    if (slot == 4) {
        second_in.SetMode("BGM");
    } else {
        second_in.SetMode("AUX_INPUT_PAG");
        second_in.SetPagingZone(system.GetPagingZone(slot));
        second_in.SetInputLevel(2);
    }
    ex.GetAudioOut(2)->SetMode("TIE_LINE");
    ex.GetAudioOut(2)->SetOutputLevel(1);

    ex.GetContactIn(1)->SetMode("LEVEL");
    ex.GetContactIn(1)->SetBridgeOutput(ex.GetContactOut(1));
    ex.GetContactIn(2)->SetMode("EDGE");
    ex.GetContactIn(2)->SetBridgeOutput(ex.GetContactOut(2));
    ex.GetContactIn(3)->SetMode("AUX_INPUT_PAG");
    ex.GetContactIn(3)->SetInputSignal(ex.GetAudioIn(2));
    ex.GetContactIn(3)->SetPagingZone(system.GetPagingZone(7));
    ex.GetContactIn(4)->SetMode("BUSY_INPUT1");
    ex.GetContactIn(5)->SetMode("LEVEL");  // no bridge output: reset on writing
    ex.GetContactIn(6)->SetMode("BUSY_INPUT2");
    // Operation numbers slot * 10 + id stay distinct because id stays below 10: slot 6 gives 61 to
    // 68. Outputs 1 to 8 go into block groups 1 to 8.
    for (int id = 1; id <= 8; ++id) {
        ex.GetContactOut(id)->SetOperationNumber(N(slot * 10 + id));
        system.GetBlockGroup(id)->MoveMember(ex.GetContactOut(id));
    }
}

// Zone n takes the first two stations of unit (n - 1) % 80 + 1, station 1 of the unit after it,
// and, on exchange units, audio output n % 2 + 1. Zone 0 is left empty.
void BuildZonesAndGroups(System& system) {
    for (int zone_number = 1; zone_number <= system.GetMaxPagingZone(); ++zone_number) {
        Paging& zone = *system.GetPagingZone(zone_number);
        zone.SetName("Zone" + N(zone_number));
        Exchange& ex = *system.GetExchange((zone_number - 1) % 80 + 1);
        for (int line = 1; line <= std::min(2, ex.GetStationCount()); ++line) {
            zone.AddStation(ex.GetStation(line));
        }
        zone.AddStation(system.GetExchange(zone_number % 80 + 1)->GetStation(1));
        if (ex.IsExchangeUnit()) {
            zone.AddPaOutput(ex.GetAudioOut(zone_number % 2 + 1));
        }
    }
    // Each group blocks the next one, with 31 wrapping to 0 through % 32, and blocks the zone
    // numbered one above it.
    for (int number = 0; number <= system.GetMaxBlockGroup(); ++number) {
        BlockGroup& group = *system.GetBlockGroup(number);
        group.AddBlockedGroup(system.GetBlockGroup((number + 1) % 32));
        group.AddBlockedZone(system.GetPagingZone(number + 1));
    }
    // Background music from the first multi-interface unit's music input.
    AudioIn* music = system.GetExchange(4)->GetAudioIn(2);
    for (int slot = 1; slot <= 80; ++slot) {
        Exchange& ex = *system.GetExchange(slot);
        // Only units with at least two BGM channels take sources.
        if (ex.GetBgmCount() >= 2) {
            ex.SetBgmSource(1, music);
            ex.SetBgmSource(2, system.GetExchange(6)->GetAudioIn(2));  // not music: dropped
        }
    }
}

// Formats a station as unit number and station id, or "-" when null.
std::string Ref(const Station* station) {
    return station ? N(station->GetExNo()) + ":" + N(station->GetStaId()) : "-";
}

}  // namespace

// Called on a fresh System. The passes below depend on their order, as the comments on each loop
// explain.
void BuildFullSystem(System& system) {
    system.Load();
    system.SetSystemName("Plant");
    // Encoded once with the system name and reused for every unit, so unit and system passwords
    // hold the same stored text.
    const std::string stored = EncodePassword("Plant", "secret");
    system.SetPassword(stored);
    system.SetStaNoDigits(4);
    system.SetPagNoDigits(2);
    system.SetCtrlNoDigits(3);
    system.SetStationPassword("1234");
    system.SetMulticastStartPort(7000);
    system.SetMulticastAddress(net::Ipv4Address::FromOctets(230, 1, 2, 0));
    system.SetStartAddress(net::Ipv4Address::FromOctets(10, 1, 0, 100));
    system.SetAssignCount(40);
    for (int slot = 1; slot <= 80; ++slot) {
        // The model is set before the unit's settings, so they are applied to the unit as changed.
        system.ChangeExchangeModel(slot, kUnitModels[(slot - 1) % 8]);
        BuildUnit(system, slot, stored);
    }
    // Stations and ports of each slot are built together, since neither reads other units.
    for (int slot = 1; slot <= 80; ++slot) {
        BuildStations(system, slot);
        BuildPorts(system, slot);
    }
    // A separate pass is needed because OtherMaster looks forward to later slots, whose stations
    // must already have numbers.
    for (int slot = 1; slot <= 80; ++slot) {
        LinkStations(system, slot);
    }
    // Runs last because zones and groups point at stations, audio outputs and inputs built above.
    BuildZonesAndGroups(system);
}

std::string DumpModel(System& system) {
    std::string out;
    // Appends one dump line with its newline, so every record ends with '\n'.
    auto line = [&out](const std::string& text) {
        out += text;
        out += '\n';
    };
    // The three digit counts are joined without separators: 4, 2 and 3 print as "423".
    line("system " + system.GetSystemName() + " " + system.GetPassword() + " units " +
         N(system.GetUnitCount()) + " digits " + N(system.GetStaNoDigits()) +
         N(system.GetPagNoDigits()) + N(system.GetCtrlNoDigits()) + " stapw " +
         system.GetStationPassword() + " lang " + system.GetLanguage() + " mc " +
         net::FormatIpv4(system.GetMulticastAddress()) + ":" + N(system.GetMulticastStartPort()) +
         " assign " + net::FormatIpv4(system.GetStartAddress()) + "+" + N(system.GetAssignCount()));
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange& ex = *system.GetExchange(slot);
        const std::string unit = "unit " + N(slot) + " ";
        line(unit + ex.GetModelName() + " id " + N(ex.GetExId()) + " name " + ex.GetExName() +
             " sys " + ex.GetSystemName() + " " + ex.GetPassword());
        line(unit + "lan " + net::FormatIpv4(ex.GetIpAddress()) + " " +
             net::FormatIpv4(ex.GetSubnetMask()) + " " + net::FormatIpv4(ex.GetGateway()) + " " +
             net::FormatIpv4(ex.GetMulticastAddress()) + " " + N(ex.GetWebPort()) + " " +
             N(ex.GetTcpPort()) + " " + N(ex.GetUdpPort()) + " net " + N(ex.GetNetworkId()) +
             " wan " + net::FormatIpv4(ex.GetWanIpAddress()) + " " + N(ex.GetWanWebPort()) + " " +
             N(ex.GetWanTcpPort()) + " " + N(ex.GetWanUdpPort()) + " napt " + N(ex.IsNapt()));
        std::string sync = unit + "stream " + N(ex.GetFs()) + "/" + N(ex.GetLen()) + " " +
                           ex.GetRange() + " " + ex.GetSynMode();
        for (const std::string& destination : ex.GetSynDestList()) {
            sync += " dest " + destination;
        }
        // Source and multicast addresses are written only in destination mode, where they apply.
        if (ex.GetSynMode() == "DESTINATION") {
            sync += " source " + net::FormatIpv4(ex.GetSynSource()) + " multi " +
                    net::FormatIpv4(ex.GetSynMulti());
        }
        line(sync);
        std::string peers = unit + "peers";
        // Two digits per peer, receive-multicast then connectable, for every slot.
        for (int peer = 1; peer <= system.GetMaxExchange(); ++peer) {
            peers += " " + N(ex.GetReceiveMulticast(peer)) + N(ex.GetConnectable(peer));
        }
        line(peers);
        // The DS output mode is left empty for multi-interface units.
        line(unit + "function " + N(ex.GetAbsXfer()) + N(ex.GetTimeXfer()) + " " +
             ex.GetAbsXferStartTime() + "-" + ex.GetAbsXferEndTime() + " " + N(ex.GetBusyXfer()) +
             N(ex.GetNoAnsXfer()) + " " + N(ex.GetNoAnsTime()) + " " + N(ex.GetAlertTime()) + " " +
             N(ex.GetCnvTime()) + " " + N(ex.GetPagAnswerMode()) + N(ex.GetPagPriorityMode()) +
             N(ex.GetCallingPartyIndicationMode()) + " " + N(ex.GetPagTime()) + " " +
             N(ex.GetOneshotTime()) + " " + (ex.IsMultiInterfaceUnit() ? "" : ex.GetDsOutMode()));
        for (int channel = 1; channel <= ex.GetBgmCount(); ++channel) {
            const AudioIn* source = ex.GetBgmSource(channel);
            line(unit + "bgm " + N(channel) + " " +
                 (source ? N(source->GetExNo()) + ":" + N(source->GetId()) : "-"));
        }
        for (int number = 1; number <= ex.GetStationCount(); ++number) {
            Station& s = *ex.GetStation(number);
            const std::string station = unit + "station " + N(number) + " ";
            const BlockGroup* group = s.GetBlockGroup();
            // The group is shown only for numbered stations.
            line(station + s.GetModelName() + " " + s.GetStaNo() + " " + s.GetStaName() +
                 " group " + (s.HasNumber() && group ? N(group->GetNumber()) : "-"));
            line(station + "flags " + N(s.GetPagingAccess()) + N(s.GetControlAccess()) +
                 N(s.GetDoorStationMode()) + N(s.GetReceiptMode()) + N(s.GetAutoCallTone()) +
                 N(s.GetManualCallTone()) + N(s.GetPriorityAccess()) + N(s.GetPriorityRefusal()) +
                 " levels " + N(s.GetMicLevel()) + N(s.GetSpeakerLevel()) + N(s.GetSignalLevel()) +
                 " mon " + N(s.GetMonitorTime()) + " bgm " + N(s.GetBgmInput()));
            const ContactOut* door = s.GetDoorRemote();
            const ContactOut* calling = s.GetCallingOutput();
            line(station + "outputs " + (door ? N(door->GetExNo()) + ":" + N(door->GetId()) : "-") +
                 " " + (calling ? N(calling->GetExNo()) + ":" + N(calling->GetId()) : "-"));
            std::string refs = station + "called";
            for (const Station* called : s.GetCalledStations()) {
                refs += " " + Ref(called);
            }
            refs += " members";
            for (const Station* member : s.GetGroupMembers()) {
                refs += " " + Ref(member);
            }
            refs += " transfer " + Ref(s.GetTimeForwarding()) + " " + Ref(s.GetCallForwarding()) +
                    " " + Ref(s.GetAbsenceTransfer()) + " " + Ref(s.GetGroupHunting());
            refs += " monitor";
            // Scans the full 4-by-16 grid and lists only occupied cells, as
            // group/position=reference.
            for (int g = 1; g <= 4; ++g) {
                for (int p = 1; p <= 16; ++p) {
                    if (const Station* watched = s.GetMonitorStation(g, p)) {
                        refs += " " + N(g) + "/" + N(p) + "=" + Ref(watched);
                    }
                }
            }
            line(refs);
            std::string dial = station + "onetouch";
            // Five keys in a fixed order; an empty value still adds its space, so positions stay
            // aligned.
            for (const char* key :
                 {"onetouch_7", "onetouch_8", "onetouch_9", "onetouch_0", "onetouch_oh"}) {
                dial += " " + s.GetOnetouch(key);
            }
            line(dial);
            if (const RemoteAnsGroup* remote = s.GetRemoteGroup()) {
                std::string members = station + "remote " + Ref(remote->GetRepresentative());
                for (const Station* member : remote->GetMembers()) {
                    members += " " + Ref(member);
                }
                line(members);
            }
        }
        // Only multi-interface units have ports worth dumping.
        if (!ex.IsMultiInterfaceUnit()) {
            continue;
        }
        for (int id = 1; id <= ex.GetAudioInCount(); ++id) {
            AudioIn& input = *ex.GetAudioIn(id);
            const std::string mode = input.GetMode();
            // Fields are shown only for the modes that use them: access and group for PBX and tie
            // line, zone for auxiliary paging, line attributes for PBX.
            const bool line_mode = mode == "PBX" || mode == "TIE_LINE";
            line(
                unit + "audio_in " + N(id) + " " + mode + " " +
                (line_mode ? input.GetAccess() : "") + " group " +
                (line_mode && input.GetBlockGroup() ? N(input.GetBlockGroup()->GetNumber()) : "-") +
                " zone " +
                (mode == "AUX_INPUT_PAG" && input.GetPagingZone()
                     ? N(input.GetPagingZone()->GetNumber())
                     : "-") +
                " level " + N(input.GetInputLevel()) + " " +
                (mode == "PBX" ? input.GetLineAttr() + " " + input.GetLineStart() : ""));
        }
        for (int id = 1; id <= ex.GetAudioOutCount(); ++id) {
            AudioOut& output = *ex.GetAudioOut(id);
            line(unit + "audio_out " + N(id) + " " + output.GetMode() + " " +
                 N(output.GetOutputLevel()));
        }
        for (int id = 1; id <= ex.GetContactInCount(); ++id) {
            ContactIn& input = *ex.GetContactIn(id);
            const std::string mode = input.GetMode();
            std::string text = unit + "contact_in " + N(id) + " " + mode;
            if (mode == "AUX_INPUT_PAG") {
                const AudioIn* signal = input.GetInputSignal();
                text += " " + (signal ? N(signal->GetExNo()) + ":" + N(signal->GetId()) : "-") +
                        " zone " +
                        (input.GetPagingZone() ? N(input.GetPagingZone()->GetNumber()) : "-");
            }
            // Bridge outputs are shown only for LEVEL and EDGE inputs.
            if (mode == "LEVEL" || mode == "EDGE") {
                const ContactOut* bridge = input.GetBridgeOutput();
                text += " " + (bridge ? N(bridge->GetExNo()) + ":" + N(bridge->GetId()) : "-");
            }
            line(text);
        }
        for (int id = 1; id <= ex.GetContactOutCount(); ++id) {
            ContactOut& output = *ex.GetContactOut(id);
            const std::string number = output.GetOperationNumber();
            // A group is shown only when the output has an operation number.
            line(unit + "contact_out " + N(id) + " " + number + " group " +
                 (!number.empty() && output.GetBlockGroup() ? N(output.GetBlockGroup()->GetNumber())
                                                            : "-"));
        }
    }
    // Starts at zone 0 so the empty zone is checked too. Members are sorted as strings, so "pa"
    // entries precede "s" entries whatever the insertion order.
    for (int number = 0; number <= system.GetMaxPagingZone(); ++number) {
        const Paging& zone = *system.GetPagingZone(number);
        std::vector<std::string> members;
        for (const Station* station : zone.GetStations()) {
            members.push_back("s" + Ref(station));
        }
        for (const AudioOut* output : zone.GetPaOutputs()) {
            members.push_back("pa" + N(output->GetExNo()) + ":" + N(output->GetId()));
        }
        std::sort(members.begin(), members.end());
        std::string text = "zone " + N(zone.GetNumber()) + " " + zone.GetName();
        for (const std::string& member : members) {
            text += " " + member;
        }
        line(text);
    }
    for (int number = 0; number <= system.GetMaxBlockGroup(); ++number) {
        const BlockGroup& group = *system.GetBlockGroup(number);
        std::vector<int> groups;
        std::vector<int> zones;
        for (const BlockGroup* blocked : group.GetBlockedGroups()) {
            groups.push_back(blocked->GetNumber());
        }
        for (const Paging* zone : group.GetBlockedZones()) {
            zones.push_back(zone->GetNumber());
        }
        // Blocked lists are sorted numerically, so the dump does not depend on the order the sets
        // return.
        std::sort(groups.begin(), groups.end());
        std::sort(zones.begin(), zones.end());
        std::string text = "block " + N(number) + " groups";
        for (int g : groups) {
            text += " " + N(g);
        }
        text += " zones";
        for (int z : zones) {
            text += " " + N(z);
        }
        line(text);
    }
    return out;
}

std::tm FixedTime() {
    // The year is counted from 1900 and the month from zero. Value-initialization leaves the
    // weekday, day of year and DST flag at zero.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 2;
    time.tm_hour = 3;
    time.tm_min = 4;
    time.tm_sec = 5;
    return time;
}

}  // namespace vr6200::files
