// Station sections: [station], [station_attribute], [transfer],
// [onetouch_dial], [autodial] (read only), [bgm_mode] and [remote].
#include <array>
#include <string>
#include <vector>

#include "files/sections.h"
#include "model/exchange.h"
#include "model/hints.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "model/system.h"

namespace vr6200::files::detail {

namespace {

// The five one-touch keys, in the order written; a reader takes only these and ignores other keys.
constexpr std::array<const char*, 5> kOnetouchKeys = {"onetouch_7", "onetouch_8", "onetouch_9",
                                                      "onetouch_0", "onetouch_oh"};
// The eight autodial keys, used only by ReadAutodialRecord.
constexpr std::array<const char*, 8> kAutodialKeys = {"autodial_1", "autodial_2", "autodial_3",
                                                      "autodial_4", "autodial_5", "autodial_6",
                                                      "autodial_7", "autodial_8"};

// Monitor keys mon_grpG_staN, G 1..4, N 1..16.
const std::string& MonitorKey(int group, int position) {
    // The table is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (int g = 1; g <= StationImpl::kMonitorGroups; ++g) {
            for (int n = 1; n <= StationImpl::kMonitorPositions; ++n) {
                all.push_back("mon_grp" + std::to_string(g) + "_sta" + std::to_string(n));
            }
        }
        return all;
    }();
    // The index is (group-1) × kMonitorPositions + (position-1), and group and position are not
    // checked here. If kMonitorPositions is 16, as the key format above gives, group 2 position 3
    // is index 18, "mon_grp2_sta3".
    return keys[(group - 1) * StationImpl::kMonitorPositions + (position - 1)];
}

bool ParseMonitorKey(std::string_view key, int& group, int& position) {
    // "mon_grp" digit "_sta" 1..2 digits, without regard to case.
    if (key.size() < 13 || key.size() > 14 || !KeyIs(key.substr(0, 7), "mon_grp") ||
        !KeyIs(key.substr(8, 4), "_sta")) {
        return false;
    }
    // For example, "mon_grp2_sta15" has 14 characters: key[7] is '2', giving group 2, and "15"
    // gives position 15. "mon_grp1_sta07" reads as position 7, and "mon_grp2_sta" alone is too
    // short.
    group = key[7] - '0';
    const std::string_view digits = key.substr(12);
    position = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        position = position * 10 + (c - '0');
    }
    // A true result gives values within the StationImpl limits, which MonitorKey can index with.
    return group >= 1 && group <= StationImpl::kMonitorGroups && position >= 1 &&
           position <= StationImpl::kMonitorPositions;
}

// E of this unit, as written in every sta_id reference.
int ExNo(const Exchange& exchange) {
    return exchange.GetExId();
}

// The line a record's sta_id names (1..16); 0 when the record has none or
// names no line (a plain int, as most records are looked at only to be
// skipped). `unit` receives E.
int RecordLine(const ConfigEntry& entry, long long* unit = nullptr) {
    const auto id = entry.Find("sta_id");
    if (!id) {
        return 0;
    }
    const UnitRef ref = ParseUnitRef(*id);
    if (unit) {
        *unit = ref.unit;
    }
    // `unit` is set whenever sta_id is present, even when the line is out of range and 0 is
    // returned.
    if (ref.number < 1 || ref.number > ExchangeImpl::kStations) {
        return 0;
    }
    return static_cast<int>(ref.number);
}

void SetNumberAndIndex(Station& station, std::string_view number) {
    // Every file repeats every station number: most are already in place.
    const std::string& current = station.GetImpl()->staNo;
    // The shortcut applies only to a non-empty number; an empty number always goes through
    // SetStaNo. Observers are notified only when SetStaNo reports a change.
    if (number == current && !number.empty()) {
        return;
    }
    if (station.SetStaNo(std::string(number))) {
        // The system keeps its station-number directory on this notice.
        station.NotifyObservers(kHintStaNo);
    }
}

// A numberless station carries no attributes into a file.
void ResetAttributes(Station& station) {
    // Each attribute is set to a fixed default, whatever its current value.
    station.SetPagingAccess(1);
    station.SetControlAccess(0);
    station.SetDoorStationMode(0);
    station.SetReceiptMode(1);
    station.SetAutoCallTone(1);
    station.SetManualCallTone(1);
    station.SetDoorRemote(nullptr);
    station.SetCallingOutput(nullptr);
    // Walks a copy of the list, since RemoveCalled changes the list being walked; the group
    // members below are handled the same way.
    for (Station* called : std::vector<Station*>(station.GetCalledStations())) {
        station.RemoveCalled(called);
    }
    for (Station* member : std::vector<Station*>(station.GetGroupMembers())) {
        station.RemoveGroupMember(member);
    }
    station.SetMicLevel(2);
    station.SetSpeakerLevel(3);
    station.SetSignalLevel(3);
    station.SetPriorityAccess(0);
    station.SetPriorityRefusal(0);
    station.SetMonitorTime(3);
    for (int g = 1; g <= StationImpl::kMonitorGroups; ++g) {
        for (int n = 1; n <= StationImpl::kMonitorPositions; ++n) {
            // Only positions that are set are cleared.
            if (station.GetMonitorStation(g, n)) {
                station.ClearMonitorStation(g, n);
            }
        }
    }
}

bool IsDoor(const Station* station) {
    // A null pointer counts as no door station.
    return station && station->IsDoorStation();
}

}  // namespace

// --- writers -------------------------------------------------------------------

void WriteStationSection(ConfigWriter& out, Exchange& writer) {
    System& system = *writer.GetSystem();
    out.Section("[station]");
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange* exchange = system.GetExchange(slot);
        if (!exchange) {
            continue;
        }
        const int count = exchange->GetStationCount();
        for (int line = 1; line <= ExchangeImpl::kStations; ++line) {
            out.BeginRecord();
            out.Ref("sta_id", ExNo(*exchange), line);
            Station* station = line <= count ? exchange->GetStation(line) : nullptr;
            if (!station) {
                continue;
            }
            BlockGroup* group = station->GetBlockGroup();
            // A numberless station leaves its block group in the model as well, not only in the
            // file.
            if (group && !station->HasNumber()) {
                group->RemoveMember(station);
                group = nullptr;
            }
            out.Line("sta_no", station->GetStaNo());
            out.Line("sta_name", station->GetStaName());
            // block_gr_no is always written, empty when there is no group.
            if (group) {
                out.Number("block_gr_no", group->GetNumber());
            } else {
                out.Empty("block_gr_no");
            }
        }
    }
}

void WriteStationAttributeSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[station_attribute]");
    // A multi-interface unit gets the section header with no records; [transfer], [onetouch_dial]
    // and [bgm_mode] do the same.
    if (exchange.IsMultiInterfaceUnit()) {
        return;
    }
    // Only lines up to the station count are written, and a missing station gets no record, unlike
    // [transfer].
    for (int line = 1; line <= exchange.GetStationCount(); ++line) {
        Station* station = exchange.GetStation(line);
        if (!station) {
            continue;
        }
        // A numberless station is reset in the model before ApplyAttributeRules runs and its
        // values are written.
        if (!station->HasNumber()) {
            ResetAttributes(*station);
        }
        station->ApplyAttributeRules();
        out.BeginRecord();
        out.Ref("sta_id", ExNo(exchange), line);
        out.Line("sta_type", station->GetModelName());
        out.Line("is_enable_pag", EnableDisable(station->GetPagingAccess()));
        out.Line("is_enable_ctrl", EnableDisable(station->GetControlAccess()));
        out.Line("door_sta_timer", OnOff(station->GetDoorStationMode()));
        out.Line("receipt_mode", station->GetReceiptMode() == 1 ? "AUTO" : "MANUAL");
        out.Line("auto_callsig", OnOff(station->GetAutoCallTone()));
        out.Line("manual_callsig", OnOff(station->GetManualCallTone()));
        WriteOutputRef(out, "door_remote", station->GetDoorRemote());
        WriteOutputRef(out, "calling_no", station->GetCallingOutput());
        for (Station* called : station->GetCalledStations()) {
            WriteStationRef(out, "called_no", called);
        }
        // Door stations cannot take part in a group call.
        for (Station* member : std::vector<Station*>(station->GetGroupMembers())) {
            if (IsDoor(member)) {
                station->RemoveGroupMember(member);
            }
        }
        // gr_member is written once, empty, when there are no members; otherwise once per member.
        if (station->GetGroupMembers().empty()) {
            out.Empty("gr_member");
        }
        for (Station* member : station->GetGroupMembers()) {
            WriteStationRef(out, "gr_member", member);
        }
        out.Number("mic_level", station->GetMicLevel());
        out.Number("sp_level", station->GetSpeakerLevel());
        out.Number("sig_level", station->GetSignalLevel());
        out.Line("priority_sta", EnableDisable(station->GetPriorityAccess()));
        out.Line("priority_lim", OnOff(station->GetPriorityRefusal()));
        out.Number("mon_time", station->GetMonitorTime());
        // A door station writes null for every monitor key but keeps its monitor settings in the
        // model.
        const bool door = station->IsDoorStation();
        for (int g = 1; g <= StationImpl::kMonitorGroups; ++g) {
            for (int n = 1; n <= StationImpl::kMonitorPositions; ++n) {
                WriteStationRef(out, MonitorKey(g, n),
                                door ? nullptr : station->GetMonitorStation(g, n));
            }
        }
    }
}

void WriteTransferSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[transfer]");
    if (exchange.IsMultiInterfaceUnit()) {
        return;
    }
    using Getter = Station* (Station::*)() const;
    using Setter = int (Station::*)(Station*);
    struct Target {
        const char* key;
        Getter get;
        Setter set;
    };
    // Table of key, getter and setter pointers to members, so one loop checks and writes the four
    // forwarding kinds in this order.
    static constexpr Target kTargets[] = {
        {"xfer_time", &Station::GetTimeForwarding, &Station::SetTimeForwarding},
        {"xfer_abs", &Station::GetCallForwarding, &Station::SetCallForwarding},
        {"xfer_noans", &Station::GetAbsenceTransfer, &Station::SetAbsenceTransfer},
        {"xfer_busy", &Station::GetGroupHunting, &Station::SetGroupHunting},
    };
    // Each line up to the count gets a record with sta_id; a missing station leaves the record at
    // that.
    for (int line = 1; line <= exchange.GetStationCount(); ++line) {
        out.BeginRecord();
        out.Ref("sta_id", ExNo(exchange), line);
        Station* station = exchange.GetStation(line);
        if (!station) {
            continue;
        }
        // A numberless station or a door station forwards nowhere, and no call
        // is forwarded to a door station.
        const bool forwards = station->HasNumber() && !station->IsDoorStation();
        for (const Target& target : kTargets) {
            Station* to = (station->*target.get)();
            // For example, a numbered non-door station that forwards to a door station has that
            // forwarding cleared in the model, and null is written for the key. The setter's int
            // result is ignored.
            if (to && (!forwards || to->IsDoorStation())) {
                (station->*target.set)(nullptr);
                to = nullptr;
            }
            WriteStationRef(out, target.key, to);
        }
    }
}

void WriteOnetouchSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[onetouch_dial]");
    if (exchange.IsMultiInterfaceUnit()) {
        return;
    }
    System& system = *exchange.GetSystem();
    for (int line = 1; line <= exchange.GetStationCount(); ++line) {
        out.BeginRecord();
        out.Ref("sta_id", ExNo(exchange), line);
        Station* station = exchange.GetStation(line);
        if (!station) {
            continue;
        }
        // A numberless station has all five keys emptied in the model.
        if (!station->HasNumber()) {
            for (const char* key : kOnetouchKeys) {
                station->SetOnetouch(key, "");
            }
        } else if (station->IsDoorStation()) {
            station->ApplyOnetouchRules();
            // A door station dials the master station named by onetouch_0 only.
            const std::string master = station->GetOnetouch("onetouch_0");
            // onetouch_0 is kept only when it names an existing station that is not a door
            // station; otherwise it is emptied in the model.
            if (!master.empty()) {
                const Station* target = system.FindStation(master);
                if (!target || target->IsDoorStation()) {
                    station->SetOnetouch("onetouch_0", "");
                }
            }
        }
        for (const char* key : kOnetouchKeys) {
            out.Line(key, station->GetOnetouch(key));
        }
    }
}

void WriteBgmModeSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[bgm_mode]");
    if (exchange.IsMultiInterfaceUnit()) {
        return;
    }
    for (int line = 1; line <= exchange.GetStationCount(); ++line) {
        Station* station = exchange.GetStation(line);
        if (!station) {
            continue;
        }
        // A numberless station's input is set to 0 in the model before it is written.
        if (!station->HasNumber()) {
            station->SetBgmInput(0);
        }
        out.BeginRecord();
        out.Ref("sta_id", ExNo(exchange), line);
        out.Number("bgm_mode", station->GetBgmInput());
    }
}

// Unlike the other writers in this file, this one also writes records for a multi-interface unit.
void WriteRemoteSection(ConfigWriter& out, Exchange& exchange) {
    System& system = *exchange.GetSystem();
    out.Section("[remote]");
    const int count = exchange.GetStationCount();
    for (int line = 1; line <= count; ++line) {
        Station* station = exchange.GetStation(line);
        if (!station) {
            continue;
        }
        out.BeginRecord();
        out.Ref("sta_id", ExNo(exchange), line);
        RemoteAnsGroup* group = station->GetRemoteGroup();
        // A station outside any group writes both keys empty.
        if (!group) {
            out.Empty("remote_id");
            out.Empty("remote_ans");
            continue;
        }
        // Deleting the group changes the model; the pointer is not used again in this iteration.
        if (!group->PruneForWrite() || !group->GetRepresentative()) {
            system.DeleteRemoteGroup(group);  // dissolved: the record holds sta_id only
            continue;
        }
        out.Line("remote_id", group->GetRepresentative()->GetStaNo());
        for (Station* member : group->GetMembers()) {
            WriteStationRef(out, "remote_ans", member);
        }
    }
    // Hidden lines of this unit take no part in remote response.
    for (int line = count + 1; line <= ExchangeImpl::kStations; ++line) {
        Station* station = exchange.GetStation(line);
        RemoteAnsGroup* group = station ? station->GetRemoteGroup() : nullptr;
        if (!group) {
            continue;
        }
        // Removing the member can leave the group without a representative, in which case the
        // group is deleted.
        group->RemoveMember(station);
        if (!group->GetRepresentative()) {
            system.DeleteRemoteGroup(group);
        }
    }
}

// --- readers -------------------------------------------------------------------

void ApplyStationNumber(System& system, const ConfigEntry& entry) {
    // Both keys are needed. An empty sta_no is applied as it is, unlike in ReadStationRecord,
    // which skips empty values.
    const auto number = entry.Find("sta_no");
    const auto id = entry.Find("sta_id");
    if (!number || !id) {
        return;
    }
    // StationOf checks both the unit and the line, so an unknown reference is ignored.
    if (Station* station = StationOf(system, ParseUnitRef(*id))) {
        SetNumberAndIndex(*station, *number);
    }
}

void ReadStationRecord(Exchange& exchange, const ConfigEntry& entry) {
    long long unit = 0;
    const int line = RecordLine(entry, &unit);
    // The [station] section holds the lines of all units, as WriteStationSection writes it, so
    // each exchange takes only the records whose E is its own.
    if (!line || unit != ExNo(exchange)) {
        return;  // another unit's station
    }
    Station* station = exchange.GetStation(line);
    if (!station) {
        return;
    }
    System& system = *exchange.GetSystem();
    for (const KeyValue& pair : entry.pairs()) {
        // Empty values change nothing, so a number or name left empty in the file keeps the
        // model's value.
        if (pair.value.empty()) {
            continue;
        }
        if (KeyIs(pair.key, "sta_no")) {
            SetNumberAndIndex(*station, pair.value);
        } else if (KeyIs(pair.key, "sta_name")) {
            station->SetStaName(std::string(pair.value));
        } else if (KeyIs(pair.key, "block_gr_no")) {
            JoinBlockGroup(system, station, pair.value);
        }
    }
}

void ReadStationAttributeRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int line = RecordLine(entry);
    if (!line || !exchange.GetStation(line)) {
        return;
    }
    // sta_type is applied first, compared without regard to case, so the attributes that follow
    // apply to the new model. The station is then looked up again, and a missing one ends the
    // read.
    if (const auto type = entry.Find("sta_type")) {
        if (!KeyIs(*type, exchange.GetStation(line)->GetModelName())) {
            exchange.ChangeStationModel(line, std::string(*type));  // unknown: unchanged
        }
    }
    Station* station = exchange.GetStation(line);
    if (!station) {
        return;
    }
    System& system = *exchange.GetSystem();
    for (const KeyValue& pair : entry.pairs()) {
        const std::string_view key = pair.key;
        const std::string_view value = pair.value;
        if (value.empty()) {
            continue;  // an empty value never clears anything here
        }
        int group = 0;
        int position = 0;
        // Each flag is set only when its value parses; an unreadable value leaves the attribute as
        // it was.
        if (KeyIs(key, "is_enable_pag")) {
            if (auto flag = ParseEnableDisable(value)) {
                station->SetPagingAccess(*flag);
            }
        } else if (KeyIs(key, "is_enable_ctrl")) {
            if (auto flag = ParseEnableDisable(value)) {
                station->SetControlAccess(*flag);
            }
        } else if (KeyIs(key, "priority_sta")) {
            if (auto flag = ParseEnableDisable(value)) {
                station->SetPriorityAccess(*flag);
            }
        } else if (KeyIs(key, "door_sta_timer")) {
            if (auto flag = ParseOnOff(value)) {
                station->SetDoorStationMode(*flag);
            }
        } else if (KeyIs(key, "auto_callsig")) {
            if (auto flag = ParseOnOff(value)) {
                station->SetAutoCallTone(*flag);
            }
        } else if (KeyIs(key, "manual_callsig")) {
            if (auto flag = ParseOnOff(value)) {
                station->SetManualCallTone(*flag);
            }
        } else if (KeyIs(key, "priority_lim")) {
            if (auto flag = ParseOnOff(value)) {
                station->SetPriorityRefusal(*flag);
            }
        } else if (KeyIs(key, "receipt_mode")) {
            // AUTO gives 1 and MANUAL 0, matching the writer; any other value is ignored.
            if (KeyIs(value, "AUTO")) {
                station->SetReceiptMode(1);
            } else if (KeyIs(value, "MANUAL")) {
                station->SetReceiptMode(0);
            }
        } else if (KeyIs(key, "door_remote") || KeyIs(key, "calling_no")) {
            // An unknown unit leaves the reference as it was. A known unit with a contact number
            // outside 1..kContactOuts sets it to none.
            const UnitRef ref = ParseUnitRef(value);
            Exchange* unit = ExchangeOf(system, ref);
            if (!unit) {
                continue;
            }
            ContactOut* output = ref.number >= 1 && ref.number <= ExchangeImpl::kContactOuts
                                     ? unit->GetContactOut(static_cast<int>(ref.number))
                                     : nullptr;
            if (KeyIs(key, "door_remote")) {
                station->SetDoorRemote(output);
            } else {
                station->SetCallingOutput(output);
            }
        } else if (KeyIs(key, "called_no")) {
            // called_no and gr_member only add: each key adds the station it names, and nothing
            // here clears either list.
            if (Station* called = StationOf(system, ParseUnitRef(value))) {
                station->AddCalled(called);
            }
        } else if (KeyIs(key, "gr_member")) {
            if (Station* member = StationOf(system, ParseUnitRef(value))) {
                station->AddGroupMember(member);
            }
        } else if (KeyIs(key, "mic_level")) {
            // Levels pass through ClampedNumber; the setters check their own range.
            station->SetMicLevel(ClampedNumber(value));
        } else if (KeyIs(key, "sp_level")) {
            station->SetSpeakerLevel(ClampedNumber(value));
        } else if (KeyIs(key, "sig_level")) {
            station->SetSignalLevel(ClampedNumber(value));
        } else if (KeyIs(key, "mon_time")) {
            station->SetMonitorTime(ClampedNumber(value));
        } else if (ParseMonitorKey(key, group, position)) {
            const UnitRef ref = ParseUnitRef(value);
            if (ExchangeOf(system, ref)) {
                station->SetMonitorStation(group, position, StationOf(system, ref));
            } else {
                station->ClearMonitorStation(group, position);
            }
        }
    }
}

void ReadTransferRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int line = RecordLine(entry);
    Station* station = line ? exchange.GetStation(line) : nullptr;
    if (!station) {
        return;
    }
    System& system = *exchange.GetSystem();
    for (const KeyValue& pair : entry.pairs()) {
        if (pair.value.empty()) {
            continue;
        }
        const UnitRef ref = ParseUnitRef(pair.value);
        // A reference to an unknown unit is skipped. With a known unit, a line with no station
        // sets the forwarding to none.
        if (!ExchangeOf(system, ref)) {
            continue;
        }
        Station* target = StationOf(system, ref);
        if (KeyIs(pair.key, "xfer_time")) {
            station->SetTimeForwarding(target);
        } else if (KeyIs(pair.key, "xfer_abs")) {
            station->SetCallForwarding(target);
        } else if (KeyIs(pair.key, "xfer_noans")) {
            station->SetAbsenceTransfer(target);
        } else if (KeyIs(pair.key, "xfer_busy")) {
            station->SetGroupHunting(target);
        }
    }
}

void ReadOnetouchRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int line = RecordLine(entry);
    Station* station = line ? exchange.GetStation(line) : nullptr;
    if (!station) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        // Each pair is matched against the five keys, and unknown keys are ignored.
        for (const char* key : kOnetouchKeys) {
            if (KeyIs(pair.key, key)) {
                station->SetOnetouch(key, std::string(pair.value));  // empty empties it
            }
        }
    }
}

// Works like the one-touch reader, for the eight autodial keys; empty values are passed on as
// well.
void ReadAutodialRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int line = RecordLine(entry);
    Station* station = line ? exchange.GetStation(line) : nullptr;
    if (!station) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        for (const char* key : kAutodialKeys) {
            if (KeyIs(pair.key, key)) {
                station->SetAutodial(key, std::string(pair.value));
            }
        }
    }
}

void ReadBgmModeRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int line = RecordLine(entry);
    Station* station = line ? exchange.GetStation(line) : nullptr;
    if (!station) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        // Every bgm_mode pair is applied, so the last one in the record wins.
        if (KeyIs(pair.key, "bgm_mode")) {
            // The input number fits one byte; anything else means none.
            station->SetBgmInput(NumberIn(pair.value, 0, 255).value_or(0));
        }
    }
}

void ReadRemoteRecord(Exchange& exchange, const ConfigEntry& entry) {
    const auto id = entry.Find("remote_id");
    // A missing, empty or NONE remote_id (in any case) builds no group.
    if (!id || id->empty() || KeyIs(*id, "NONE")) {
        return;
    }
    System& system = *exchange.GetSystem();
    // The representative is found by its station number, not by a sta_id reference.
    Station* representative = system.FindStation(std::string(*id));
    if (!representative) {
        return;
    }
    RemoteAnsGroup* group = representative->GetRemoteGroup();
    // Reuses the representative's existing group; otherwise the system supplies one for it.
    if (!group) {
        group = system.GetRemoteGroup(representative);
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "remote_ans")) {
            if (Station* member = StationOf(system, ParseUnitRef(pair.value))) {
                group->AddMember(member);
            }
        }
    }
    // The representative is set only when it is among the members.
    if (group->HasMember(representative)) {
        group->SetRepresentative(representative);
    }
    if (group->GetMemberCount() == 0) {
        system.DeleteRemoteGroup(group);  // nothing named a member it could take
    }
}

}  // namespace vr6200::files::detail
