// Port and group sections: [audio_in], [audio_out], [ein_mode], [eout_mode],
// [group_block], [paging] and the three port attribute sections.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "files/sections.h"
#include "model/exchange.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/system.h"

namespace vr6200::files::detail {

namespace {

// PBX and TIE_LINE are the modes that make an audio input a line. Only such an input keeps its
// access value and block group when written, and it copies its mode onto the audio output of the
// same id.
bool IsLineMode(const std::string& mode) {
    return mode == "PBX" || mode == "TIE_LINE";
}

// A contact input whose mode lacks what it needs (paging: an audio input in
// paging mode and a zone; LEVEL and EDGE: an output to drive) is reset.
void CheckContactIn(ContactIn& input) {
    const std::string mode = input.GetMode();
    const bool paging = mode == "AUX_INPUT_PAG";
    const bool bridge = mode == "LEVEL" || mode == "EDGE";
    AudioIn* signal = input.GetInputSignal();
    // Each clause holds when its mode does not apply or its needs are met. A paging input needs an
    // input signal that is itself in AUX_INPUT_PAG mode, plus a zone. For example, mode EDGE with
    // no bridge output fails the second clause and is reset.
    const bool complete =
        (!paging || (signal && signal->GetMode() == "AUX_INPUT_PAG" && input.GetPagingZone())) &&
        (!bridge || input.GetBridgeOutput());
    if (!complete) {
        // All three references are cleared along with the mode, so a reset input keeps no leftover
        // signal, zone or bridge output.
        input.SetMode("NONE");
        input.SetInputSignal(nullptr);
        input.SetPagingZone(nullptr);
        input.SetBridgeOutput(nullptr);
    }
}

// The port a record names on this unit, 0 for none: its id (the value of the
// record's id key, looked up by the caller with the key spelled out, so that
// the lookup is inlined) must be present, name this unit and a port within
// `count`. A plain int: most records name other units, and an optional
// returned through memory costs more than the check itself.
int RecordPort(const Exchange& exchange, std::optional<std::string_view> id, int count) {
    if (!id) {
        return 0;
    }
    const UnitRef ref = ParseUnitRef(*id);
    // The record must name this unit and a port from 1 to count. For example, a reference to port
    // 5 of this unit with count 4 returns 0, and so does any reference to another unit.
    if (ref.unit != exchange.GetExId() || ref.number < 1 || ref.number > count) {
        return 0;
    }
    // The range check above keeps this narrowing cast from losing anything.
    return static_cast<int>(ref.number);
}

// Writes the id lines of one port section for every unit of the system; the
// full record comes from `full` for the ports a multi-interface unit exposes.
template <typename FullRecord>
void WriteSystemPortList(ConfigWriter& out, Exchange& writer, const char* section,
                         const char* id_key, int ids_per_unit, int (Exchange::*count)() const,
                         FullRecord full) {
    // Every unit of the system gets id lines in this section, not only the unit whose file is
    // being written.
    System& system = *writer.GetSystem();
    out.Section(section);
    // Slots run from 1 to GetMaxExchange inclusive; empty slots write nothing.
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange* exchange = system.GetExchange(slot);
        if (!exchange) {
            continue;
        }
        // Only a multi-interface unit exposes ports, up to its own count for this port kind. For
        // example, with ids_per_unit 8 and a count of 4, ids 1 to 4 get full records and ids 5 to
        // 8 only their id line. Other units get bare id lines for all ids.
        const int exposed = exchange->IsMultiInterfaceUnit() ? (exchange->*count)() : 0;
        for (int id = 1; id <= ids_per_unit; ++id) {
            // Each id opens its own record, even when nothing follows the id line.
            out.BeginRecord();
            out.Ref(id_key, exchange->GetExId(), id);
            if (id <= exposed) {
                full(*exchange, id);
            }
        }
    }
}

}  // namespace

// --- writers -------------------------------------------------------------------

void WriteAudioInSection(ConfigWriter& out, Exchange& writer) {
    System& system = *writer.GetSystem();
    WriteSystemPortList(out, writer, "[audio_in]", "audio_in_id", ExchangeImpl::kAudioIns,
                        &Exchange::GetAudioInCount, [&](Exchange& exchange, int id) {
                            // A missing port leaves this id with only its id line.
                            AudioIn* input = exchange.GetAudioIn(id);
                            if (!input) {
                                return;
                            }
                            const std::string mode = input->GetMode();
                            const bool line = IsLineMode(mode);
                            if (line) {
                                // A line input and the output of the same id form one line.
                                if (AudioOut* output = exchange.GetAudioOut(id)) {
                                    output->SetMode(mode);
                                }
                            }
                            out.Line("audio_in_mode", mode);
                            if (line) {
                                out.Line("access", input->GetAccess());
                            } else {
                                // Writing changes the model here: a non-line input loses its
                                // access value for good, not just in the text.
                                input->SetAccess("NONE");
                                out.Empty("access");
                            }
                            // A non-line input is removed from its block group. As a result,
                            // block_gr_no is written only for line inputs that belong to a group.
                            BlockGroup* group = input->GetBlockGroup();
                            if (group && !line) {
                                group->RemoveMember(input);
                                group = nullptr;
                            }
                            if (group) {
                                out.Number("block_gr_no", group->GetNumber());
                            } else {
                                out.Empty("block_gr_no");
                            }
                        });
    (void)system;
}

void WriteAudioOutSection(ConfigWriter& out, Exchange& writer) {
    // Only the mode goes into this system-wide list; the output level is written in this unit's
    // own [audio_out_attribute].
    WriteSystemPortList(out, writer, "[audio_out]", "audio_out_id", ExchangeImpl::kAudioOuts,
                        &Exchange::GetAudioOutCount, [&](Exchange& exchange, int id) {
                            if (AudioOut* output = exchange.GetAudioOut(id)) {
                                out.Line("audio_out_mode", output->GetMode());
                            }
                        });
}

void WriteEinModeSection(ConfigWriter& out, Exchange& writer) {
    WriteSystemPortList(out, writer, "[ein_mode]", "ein_id", ExchangeImpl::kContactIns,
                        &Exchange::GetContactInCount, [&](Exchange& exchange, int id) {
                            if (ContactIn* input = exchange.GetContactIn(id)) {
                                // Checked here already, so that this mode agrees
                                // with [ein_attribute], which a reader applies first.
                                CheckContactIn(*input);
                                out.Line("ein_mode", input->GetMode());
                            }
                        });
}

void WriteEoutModeSection(ConfigWriter& out, Exchange& writer) {
    System& system = *writer.GetSystem();
    WriteSystemPortList(
        out, writer, "[eout_mode]", "eout_id", ExchangeImpl::kContactOuts,
        &Exchange::GetContactOutCount, [&](Exchange& exchange, int id) {
            ContactOut* output = exchange.GetContactOut(id);
            if (!output) {
                return;
            }
            // The operation number is copied before the checks. An empty one is written as zeros,
            // as many as the system's control-number digits clamped to 0..6: 4 digits gives 0000,
            // and 9 gives 000000.
            const std::string number = output->GetOperationNumber();
            if (number.empty()) {
                out.Line("operation_number",
                         std::string_view("000000").substr(
                             0, static_cast<size_t>(std::clamp(system.GetCtrlNoDigits(), 0, 6))));
            } else {
                out.Line("operation_number", number);
            }
            BlockGroup* group = output->GetBlockGroup();
            // Membership depends on the stored number being empty, not on the zeros written in its
            // place.
            if (group && number.empty()) {
                group->RemoveMember(output);  // an output nobody can dial blocks nothing
                group = nullptr;
            }
            if (group) {
                out.Number("block_gr_no", group->GetNumber());
            } else {
                out.Empty("block_gr_no");
            }
        });
}

void WriteGroupBlockSection(ConfigWriter& out, Exchange& writer) {
    System& system = *writer.GetSystem();
    // Block groups belong to the whole system, so every unit's file carries the same list.
    out.Section("[group_block]");
    // Group numbers start at 0, unlike ports and paging zones, and run to GetMaxBlockGroup
    // inclusive.
    for (int number = 0; number <= system.GetMaxBlockGroup(); ++number) {
        const BlockGroup* group = system.GetBlockGroup(number);
        if (!group) {
            continue;
        }
        out.BeginRecord();
        out.Number("block_gr_no", group->GetNumber());
        // Each blocked group and each blocked zone is written as its own repeated key in the
        // group's record.
        for (const BlockGroup* blocked : group->GetBlockedGroups()) {
            out.Number("call_block_no", blocked->GetNumber());
        }
        for (const Paging* zone : group->GetBlockedZones()) {
            out.Number("pag_block_no", zone->GetNumber());
        }
    }
}

void WritePagingSection(ConfigWriter& out, Exchange& writer) {
    System& system = *writer.GetSystem();
    // own picks out this unit's members. Only they are written as pag_sta and pag_pa, while pag_x
    // names every unit that has any member in the zone.
    const ExchangeImpl* own = writer.GetImpl();
    out.Section("[paging]");
    for (int number = 1; number <= system.GetMaxPagingZone(); ++number) {
        Paging* zone = system.GetPagingZone(number);
        if (!zone) {
            continue;
        }
        // PruneForWrite runs before the member lists are read, so the lines below reflect its
        // result.
        zone->PruneForWrite();
        out.BeginRecord();
        out.Number("pag_id", zone->GetNumber());
        out.Line("pag_name", zone->GetName());
        // The set gives each unit number once, in ascending order. For example, stations on units
        // 2, 1 and 2 yield pag_x lines for 1 and then 2.
        std::set<int> units;
        for (const Station* station : zone->GetStations()) {
            units.insert(station->GetExNo());
            if (station->GetExchange() == own) {
                WriteStationRef(out, "pag_sta", station);
            }
        }
        for (const AudioOut* output : zone->GetPaOutputs()) {
            units.insert(output->GetExNo());
            if (output->GetExchange() == own) {
                out.Ref("pag_pa", output->GetExNo(), output->GetId());
            }
        }
        for (int unit : units) {
            out.Number("pag_x", unit);
        }
    }
}

void WriteAudioInAttributeSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[audio_in_attribute]");
    if (!exchange.IsMultiInterfaceUnit()) {
        return;  // exchanges and IP stations write the bare section line
    }
    // Ids run from 1 to this unit's own input count; missing ports write no record.
    for (int id = 1; id <= exchange.GetAudioInCount(); ++id) {
        AudioIn* input = exchange.GetAudioIn(id);
        if (!input) {
            continue;
        }
        const std::string mode = input->GetMode();
        out.BeginRecord();
        out.Ref("audio_in_id", exchange.GetExId(), id);
        out.Line("audio_in_mode", mode);
        // pag_id is written only in paging mode with a zone set. Any other case writes it empty,
        // even if a zone is still stored.
        if (mode == "AUX_INPUT_PAG" && input->GetPagingZone()) {
            out.Number("pag_id", input->GetPagingZone()->GetNumber());
        } else {
            out.Empty("pag_id");
        }
        out.Number("input_level", input->GetInputLevel());
        // The two line settings are written only for PBX, not for TIE_LINE, though both count as
        // lines elsewhere.
        if (mode == "PBX") {
            out.Line("line_attr", input->GetLineAttr());
            out.Line("line_start", input->GetLineStart());
        } else {
            out.Empty("line_attr");
            out.Empty("line_start");
        }
    }
}

void WriteAudioOutAttributeSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[audio_out_attribute]");
    if (!exchange.IsMultiInterfaceUnit()) {
        return;
    }
    // Each existing output of this unit gets a record with its mode and output level.
    for (int id = 1; id <= exchange.GetAudioOutCount(); ++id) {
        AudioOut* output = exchange.GetAudioOut(id);
        if (!output) {
            continue;
        }
        out.BeginRecord();
        out.Ref("audio_out_id", exchange.GetExId(), id);
        out.Line("audio_out_mode", output->GetMode());
        out.Number("output_level", output->GetOutputLevel());
    }
}

void WriteEinAttributeSection(ConfigWriter& out, Exchange& exchange) {
    out.Section("[ein_attribute]");
    if (!exchange.IsMultiInterfaceUnit()) {
        return;
    }
    for (int id = 1; id <= exchange.GetContactInCount(); ++id) {
        ContactIn* input = exchange.GetContactIn(id);
        if (!input) {
            continue;
        }
        // Checked again here so that the dereferences below hold, whatever order the sections are
        // written in. After the check, AUX_INPUT_PAG guarantees a signal and a zone, and LEVEL or
        // EDGE guarantees a bridge output.
        CheckContactIn(*input);
        const std::string mode = input->GetMode();
        out.BeginRecord();
        out.Ref("ein_id", exchange.GetExId(), id);
        out.Line("ein_mode", mode);
        if (mode == "AUX_INPUT_PAG") {
            const AudioIn* signal = input->GetInputSignal();
            out.Ref("input_signal_no", signal->GetExNo(), signal->GetId());
            out.Number("pag_id", input->GetPagingZone()->GetNumber());
        } else {
            out.Empty("input_signal_no");
            out.Empty("pag_id");
        }
        if (mode == "LEVEL" || mode == "EDGE") {
            const ContactOut* output = input->GetBridgeOutput();
            out.Ref("bridge_eout", output->GetExNo(), output->GetId());
        } else {
            out.Empty("bridge_eout");
        }
    }
}

// --- readers -------------------------------------------------------------------

void ReadAudioInRecord(Exchange& exchange, const ConfigEntry& entry) {
    // The file holds id records for every unit, and this unit applies only those naming one of its
    // own ports. Any other record, or a missing port, skips the whole record.
    const int id = RecordPort(exchange, entry.Find("audio_in_id"), exchange.GetAudioInCount());
    AudioIn* input = id ? exchange.GetAudioIn(id) : nullptr;
    if (!input) {
        return;
    }
    // Pairs are applied in file order and unknown keys are ignored, so a repeated setter key ends
    // with its last value.
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "audio_in_mode")) {
            input->SetMode(std::string(pair.value));
        } else if (KeyIs(pair.key, "access")) {
            input->SetAccess(std::string(pair.value));
        } else if (KeyIs(pair.key, "block_gr_no")) {
            JoinBlockGroup(*exchange.GetSystem(), input, pair.value);
        }
    }
}

void ReadAudioOutRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int id = RecordPort(exchange, entry.Find("audio_out_id"), exchange.GetAudioOutCount());
    AudioOut* output = id ? exchange.GetAudioOut(id) : nullptr;
    if (!output) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "audio_out_mode")) {
            output->SetMode(std::string(pair.value));
        }
    }
}

void ReadEinModeRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int id = RecordPort(exchange, entry.Find("ein_id"), exchange.GetContactInCount());
    ContactIn* input = id ? exchange.GetContactIn(id) : nullptr;
    if (!input) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "ein_mode")) {
            // The mode is stored as read. CheckContactIn resets an incomplete mode only when the
            // unit is next written.
            input->SetMode(std::string(pair.value));
        }
    }
}

void ReadEoutModeRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int id = RecordPort(exchange, entry.Find("eout_id"), exchange.GetContactOutCount());
    ContactOut* output = id ? exchange.GetContactOut(id) : nullptr;
    if (!output) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        // The number is stored as given, including an empty value, which later makes the writer
        // drop the output from its block group.
        if (KeyIs(pair.key, "operation_number")) {
            output->SetOperationNumber(std::string(pair.value));
        } else if (KeyIs(pair.key, "block_gr_no")) {
            JoinBlockGroup(*exchange.GetSystem(), output, pair.value);
        }
    }
}

void ReadGroupBlockRecord(Exchange& exchange, const ConfigEntry& entry) {
    System& system = *exchange.GetSystem();
    // The record applies only to an existing group whose number NumberIn accepts within 0 to
    // GetMaxBlockGroup. Otherwise nothing in it is applied.
    const auto number = entry.Find("block_gr_no");
    const auto group_number =
        number ? NumberIn(*number, 0, system.GetMaxBlockGroup()) : std::nullopt;
    BlockGroup* group = group_number ? system.GetBlockGroup(*group_number) : nullptr;
    if (!group) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "block_gr_no")) {
            // Sets again the number the group was just looked up by.
            group->SetNumber(*group_number);
        } else if (KeyIs(pair.key, "call_block_no")) {
            if (auto blocked = NumberIn(pair.value, 0, system.GetMaxBlockGroup())) {
                group->AddBlockedGroup(system.GetBlockGroup(*blocked));
            }
        } else if (KeyIs(pair.key, "pag_block_no")) {
            if (auto zone = NumberIn(pair.value, 0, system.GetMaxPagingZone())) {
                // A zone number that is in range but has no zone is skipped.
                if (Paging* blocked = system.GetPagingZone(*zone)) {
                    group->AddBlockedZone(blocked);
                }
            }
        }
    }
}

void ReadPagingRecord(Exchange& exchange, const ConfigEntry& entry) {
    System& system = *exchange.GetSystem();
    const auto id = entry.Find("pag_id");
    // Paging numbers are accepted from 0 here, although the writer lists zones from 1.
    const auto number = id ? NumberIn(*id, 0, system.GetMaxPagingZone()) : std::nullopt;
    Paging* zone = number ? system.GetPagingZone(*number) : nullptr;
    if (!zone) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "pag_id")) {
            zone->SetNumber(*number);
        } else if (KeyIs(pair.key, "pag_name")) {
            zone->SetName(std::string(pair.value));
        } else if (KeyIs(pair.key, "pag_sta")) {
            // A station reference that resolves to no station is skipped; others are added to the
            // zone whichever unit they belong to.
            if (Station* station = StationOf(system, ParseUnitRef(pair.value))) {
                zone->AddStation(station);
            }
        } else if (KeyIs(pair.key, "pag_pa")) {
            const UnitRef ref = ParseUnitRef(pair.value);
            Exchange* unit = ExchangeOf(system, ref);
            // The port is checked against kAudioOuts, the fixed maximum, rather than the named
            // unit's own output count as RecordPort checks it.
            if (unit && ref.number >= 1 && ref.number <= ExchangeImpl::kAudioOuts) {
                if (AudioOut* output = unit->GetAudioOut(static_cast<int>(ref.number))) {
                    zone->AddPaOutput(output);
                }
            }
        }
    }
}

void ReadAudioInAttributeRecord(Exchange& exchange, const ConfigEntry& entry) {
    // Applies only to this unit's own inputs, as for the [audio_in] records.
    const int id = RecordPort(exchange, entry.Find("audio_in_id"), exchange.GetAudioInCount());
    AudioIn* input = id ? exchange.GetAudioIn(id) : nullptr;
    if (!input) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        const std::string value(pair.value);
        if (KeyIs(pair.key, "audio_in_mode")) {
            input->SetMode(value);
        } else if (KeyIs(pair.key, "pag_id")) {
            input->SetPagingZone(ZoneOf(*exchange.GetSystem(), value));
        } else if (KeyIs(pair.key, "input_level")) {
            input->SetInputLevel(ClampedNumber(value));
        } else if (KeyIs(pair.key, "line_attr")) {
            input->SetLineAttr(value);
        } else if (KeyIs(pair.key, "line_start")) {
            input->SetLineStart(value);
        }
    }
}

void ReadAudioOutAttributeRecord(Exchange& exchange, const ConfigEntry& entry) {
    // The level passes through ClampedNumber before it is stored.
    const int id = RecordPort(exchange, entry.Find("audio_out_id"), exchange.GetAudioOutCount());
    AudioOut* output = id ? exchange.GetAudioOut(id) : nullptr;
    if (!output) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "audio_out_mode")) {
            output->SetMode(std::string(pair.value));
        } else if (KeyIs(pair.key, "output_level")) {
            output->SetOutputLevel(ClampedNumber(pair.value));
        }
    }
}

void ReadEinAttributeRecord(Exchange& exchange, const ConfigEntry& entry) {
    const int id = RecordPort(exchange, entry.Find("ein_id"), exchange.GetContactInCount());
    ContactIn* input = id ? exchange.GetContactIn(id) : nullptr;
    if (!input) {
        return;
    }
    System& system = *exchange.GetSystem();
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "ein_mode")) {
            // Mode, signal, zone and bridge are stored as they come, in any order. The combination
            // is validated only when the unit is written.
            input->SetMode(std::string(pair.value));
        } else if (KeyIs(pair.key, "input_signal_no")) {
            const UnitRef ref = ParseUnitRef(pair.value);
            // A reference to no known unit leaves the current signal unchanged. A known unit with
            // a port outside 1 to kAudioIns clears it to null instead.
            if (Exchange* unit = ExchangeOf(system, ref)) {
                input->SetInputSignal(ref.number >= 1 && ref.number <= ExchangeImpl::kAudioIns
                                          ? unit->GetAudioIn(static_cast<int>(ref.number))
                                          : nullptr);
            }
        } else if (KeyIs(pair.key, "pag_id")) {
            input->SetPagingZone(ZoneOf(system, pair.value));
        } else if (KeyIs(pair.key, "bridge_eout")) {
            const UnitRef ref = ParseUnitRef(pair.value);
            // As with the signal: an unknown unit keeps the current bridge output, while a known
            // unit with a port outside 1 to kContactOuts clears it.
            if (Exchange* unit = ExchangeOf(system, ref)) {
                input->SetBridgeOutput(ref.number >= 1 && ref.number <= ExchangeImpl::kContactOuts
                                           ? unit->GetContactOut(static_cast<int>(ref.number))
                                           : nullptr);
            }
        }
    }
}

}  // namespace vr6200::files::detail
