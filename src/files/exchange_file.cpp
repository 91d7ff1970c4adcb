/*
 * Turns each unit (Exchange) of a System into a sectioned configuration text and reads such texts
 * back into the System. On the write side, AppendExchangeFile emits the sections in a fixed order.
 * Several writers first adjust the unit so that the model matches what is written: WAN values, the
 * sync multicast flag, door-station transfers and music sources. On the read side,
 * ReadExchangeFiles first applies the unit and station models of every file. ApplyParsed then
 * reads each file: its [system] entry, station numbers, station attributes and stations, and then
 * every other section through the kSectionReaders table. CheckExchangeFile screens a text before
 * it is read, and the detail helpers resolve number and unit references for the section readers.
 */
#include "files/exchange_file.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "files/config_writer.h"
#include "files/sections.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200::files {

using detail::ClampedNumber;
using detail::NumberIn;

namespace {

// Exact, case-sensitive comparison of the model name with the given string.
bool IsModel(const Exchange& exchange, const char* model) {
    return std::strcmp(exchange.GetModelName(), model) == 0;
}

// --- writers of the exchange-level sections --------------------------------

void WriteHeader(ConfigWriter& out, const std::tm& written_at) {
    // The format gives 19 characters for a four-digit year, so 64 bytes leave room. If strftime
    // does not fit, it returns 0 and "update" is written empty.
    char stamp[64];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &written_at);
    out.Section("[header]");
    out.Line("update", std::string_view(stamp, length));
    out.Empty("ver");
}

// Writes the unit's LAN address, ports and multicast values; on reading, the multicast values go
// to the System instead of the unit.
void WriteNetwork(ConfigWriter& out, Exchange& exchange) {
    out.Section("[network]");
    out.Address("ip_address", exchange.GetIpAddress());
    out.Address("subnet", exchange.GetSubnetMask());
    out.Address("gateway", exchange.GetGateway());
    out.Number("webs_port", exchange.GetWebPort());
    out.Number("tcp_port", exchange.GetTcpPort());
    out.Number("udp_port", exchange.GetUdpPort());
    out.Address("multicast_addr", exchange.GetMulticastAddress());
    out.Number("multicast_port", exchange.GetMulticastPort());
}

// True as soon as any one of the WAN address or the three WAN ports differs from its LAN value.
bool WanDiffersFromLan(const Exchange& exchange) {
    return exchange.GetWanIpAddress() != exchange.GetIpAddress() ||
           exchange.GetWanWebPort() != exchange.GetWebPort() ||
           exchange.GetWanTcpPort() != exchange.GetTcpPort() ||
           exchange.GetWanUdpPort() != exchange.GetUdpPort();
}

// Without NAPT, the WAN values are overwritten with the LAN ones before writing, so peers on other
// networks are given the LAN address. With NAPT set but WAN equal to LAN, NAPT is cleared in the
// model. Example: NAPT on, wan_ip_addr equal to ip_address and all ports equal gives SetNapt(0).
void WriteWanAccess(ConfigWriter& out, Exchange& exchange) {
    if (!exchange.IsNapt()) {
        exchange.SetWanIpAddress(exchange.GetIpAddress());
        exchange.SetWanWebPort(exchange.GetWebPort());
        exchange.SetWanTcpPort(exchange.GetTcpPort());
        exchange.SetWanUdpPort(exchange.GetUdpPort());
    } else {
        exchange.SetNapt(WanDiffersFromLan(exchange) ? 1 : 0);
    }
    out.Section("[wan_access]");
    out.Address("wan_ip_addr", exchange.GetWanIpAddress());
    out.Number("wan_webs_port", exchange.GetWanWebPort());
    out.Number("wan_tcp_port", exchange.GetWanTcpPort());
    out.Number("wan_udp_port", exchange.GetWanUdpPort());
    out.Number("network_id", exchange.GetNetworkId());
}

void WriteStreamSpec(ConfigWriter& out, Exchange& exchange) {
    // A flag of 1 survives only if a non-zero multicast address is set; a flag of 0 is left as is.
    if (exchange.GetSynMultiFlag() == 1) {
        exchange.SetSynMultiFlag(exchange.GetSynMulti() != net::Ipv4Address{} ? 1 : 0);
    }
    out.Section("[stream_spec]");
    out.Number("fs", exchange.GetFs());
    out.Number("len", exchange.GetLen());
    out.Line("range", exchange.GetRange());
    const std::string mode = exchange.GetSynMode();
    out.Line("syn_mode", mode);
    // SOURCE writes one syn_dest line per destination; DESTINATION writes the source and, when
    // flagged, the multicast address; any other mode writes all three keys empty. The reader
    // appends each syn_dest line it meets.
    if (mode == "SOURCE") {
        for (const std::string& destination : exchange.GetSynDestList()) {
            out.Line("syn_dest", destination);
        }
        out.Empty("syn_source");
        out.Empty("syn_multi");
    } else if (mode == "DESTINATION") {
        out.Empty("syn_dest");
        out.Address("syn_source", exchange.GetSynSource());
        if (exchange.GetSynMultiFlag() == 1) {
            out.Address("syn_multi", exchange.GetSynMulti());
        } else {
            out.Empty("syn_multi");
        }
    } else {
        out.Empty("syn_dest");
        out.Empty("syn_source");
        out.Empty("syn_multi");
    }
}

// One [other_ex] entry about `peer`, as the writing unit `writer` sees it.
void WriteOtherExEntry(ConfigWriter& out, const Exchange& peer, const Exchange& writer) {
    out.Number("ex_id", peer.GetExId());
    if (IsModel(peer, kModelNone)) {
        return;
    }
    const bool same_network = peer.GetNetworkId() == writer.GetNetworkId();
    out.Number("network_id", peer.GetNetworkId());
    out.Address("ip_address", same_network ? peer.GetIpAddress() : peer.GetWanIpAddress());
    out.Number("tcp_port", same_network ? peer.GetTcpPort() : peer.GetWanTcpPort());
    out.Number("udp_port", same_network ? peer.GetUdpPort() : peer.GetWanUdpPort());
    out.Number("fs", peer.GetFs());
    out.Number("len", peer.GetLen());
    out.Line("is_receive_multicast", EnableDisable(writer.GetReceiveMulticast(peer.GetExId())));
    out.Line("is_connectable", EnableDisable(writer.GetConnectable(peer.GetExId())));
}

// Loops over every occupied slot, the writing unit included; the reader skips the entry that names
// its own unit.
void WriteOtherEx(ConfigWriter& out, Exchange& exchange) {
    System& system = *exchange.GetSystem();
    out.Section("[other_ex]");
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        const Exchange* peer = system.GetExchange(slot);
        if (!peer) {
            continue;
        }
        out.BeginRecord();
        WriteOtherExEntry(out, *peer, exchange);
    }
}

void WriteSystem(ConfigWriter& out, Exchange& exchange) {
    const System& system = *exchange.GetSystem();
    out.Section("[system]");
    out.Number("ex_id", exchange.GetExId());
    out.Line("ex_name", exchange.GetExName());
    // The number of units in the system, not this unit's slot.
    out.Number("ex_no", system.GetUnitCount());
    out.Number("sta_no_digits", system.GetStaNoDigits());
    out.Number("pag_no_digits", system.GetPagNoDigits());
    out.Number("ctrl_no_digits", system.GetCtrlNoDigits());
    out.Line("ex_type", exchange.GetModelName());
    out.Line("system_name", exchange.GetSystemName());
    out.Line("passwd", exchange.GetPassword());
    out.Line("sta_passwd", system.GetStationPassword());
    out.Line("language", system.GetLanguage());
}

void WriteFunction(ConfigWriter& out, Exchange& exchange) {
    const bool multi_interface = exchange.IsMultiInterfaceUnit() != 0;
    // For an IP door station, the transfer settings are reset in the model itself, so the model
    // and the written file agree.
    if (dynamic_cast<R6760DS*>(&exchange)) {
        // An IP door station has no call transfer.
        exchange.SetAbsXfer(0);
        exchange.SetTimeXfer(0);
        exchange.SetBusyXfer(0);
        exchange.SetNoAnsXfer(0);
        exchange.SetAbsXferStartTime("00:00");
        exchange.SetAbsXferEndTime("00:00");
        exchange.SetNoAnsTime(10);
    }
    out.Section("[function]");
    out.Line("is_abs_xfer", OnOff(exchange.GetAbsXfer()));
    out.Line("is_time_xfer", OnOff(exchange.GetTimeXfer()));
    out.Line("abs_xfer_start_time", exchange.GetAbsXferStartTime());
    out.Line("abs_xfer_end_time", exchange.GetAbsXferEndTime());
    out.Line("is_busy_xfer", OnOff(exchange.GetBusyXfer()));
    out.Line("is_no_ans_xfer", OnOff(exchange.GetNoAnsXfer()));
    out.Number("no_ans_time", exchange.GetNoAnsTime());
    out.Number("alert_time", exchange.GetAlertTime());
    out.Number("cnv_time", exchange.GetCnvTime());
    // Answer mode 1 is written as AUTO and any other value as MANUAL; any non-zero priority mode
    // is written as PAGING.
    out.Line("pag_answer_mode", exchange.GetPagAnswerMode() == 1 ? "AUTO" : "MANUAL");
    out.Line("pag_priority_mode", exchange.GetPagPriorityMode() != 0 ? "PAGING" : "CONVERSATION");
    out.Number("pag_time", exchange.GetPagTime());
    out.Number("oneshot_time", exchange.GetOneshotTime());
    out.Line("calling_party_indication_mode", exchange.GetCallingPartyIndicationMode() == 1
                                                  ? "CALL_ACTIVATED"
                                                  : "RESPONSE_ACTIVATED");
    // Multi-interface units leave out ds_out_mode.
    if (!multi_interface) {
        out.Line("ds_out_mode", exchange.GetDsOutMode());
    }
}

// The section header is always written, but a multi-interface unit gets no records.
void WriteBgm(ConfigWriter& out, Exchange& exchange) {
    out.Section("[bgm]");
    if (exchange.IsMultiInterfaceUnit()) {
        return;
    }
    for (int channel = 1; channel <= exchange.GetBgmCount(); ++channel) {
        out.BeginRecord();
        out.Number("bgm_id", channel);
        AudioIn* source = exchange.GetBgmSource(channel);
        // An input whose mode is no longer "BGM" is detached from the channel in the model, and
        // the channel is written with an empty input.
        if (source && source->GetMode() != "BGM") {
            exchange.SetBgmSource(channel, nullptr);  // no longer a music source
            source = nullptr;
        }
        if (source) {
            out.Ref("bgm_input_no", source->GetExNo(), source->GetId());
        } else {
            out.Empty("bgm_input_no");
        }
    }
}

// --- readers of the exchange-level sections --------------------------------

void ReadNetwork(Exchange& exchange, const ConfigEntry& entry) {
    System& system = *exchange.GetSystem();
    for (const KeyValue& pair : entry.pairs()) {
        const std::string value(pair.value);
        if (KeyIs(pair.key, "ip_address")) {
            exchange.SetIpAddress(value);
        } else if (KeyIs(pair.key, "subnet")) {
            exchange.SetSubnetMask(value);
        } else if (KeyIs(pair.key, "gateway")) {
            exchange.SetGateway(value);
        } else if (KeyIs(pair.key, "webs_port")) {
            if (auto port = NumberIn(value, 0, 65535)) {
                exchange.SetWebPort(*port);
            }
        } else if (KeyIs(pair.key, "tcp_port")) {
            if (auto port = NumberIn(value, 0, 65535)) {
                exchange.SetTcpPort(*port);
            }
        } else if (KeyIs(pair.key, "udp_port")) {
            if (auto port = NumberIn(value, 0, 65535)) {
                exchange.SetUdpPort(*port);
            }
        } else if (KeyIs(pair.key, "multicast_addr")) {
            if (auto address = net::ParseIpv4(value)) {
                // Each file that carries a parsable multicast address sets the System-wide
                // address, not a per-unit value.
                system.SetMulticastAddress(*address);
            }
        } else if (KeyIs(pair.key, "multicast_port")) {
            // Only the file of unit 1 sets the system's multicast start port; the values in other
            // units' files are ignored.
            if (exchange.GetExId() == 1) {
                if (auto port = NumberIn(value, 0, 65535)) {
                    system.SetMulticastStartPort(*port);
                }
            }
        }
    }
}

void ReadWanAccess(Exchange& exchange, const ConfigEntry& entry) {
    for (const KeyValue& pair : entry.pairs()) {
        const std::string value(pair.value);
        // Parsed once for each pair; it guards the three WAN ports and network_id alike, all
        // limited to 0..65535. wan_ip_addr is passed on as text.
        const auto port = NumberIn(value, 0, 65535);
        if (KeyIs(pair.key, "wan_ip_addr")) {
            exchange.SetWanIpAddress(value);
        } else if (KeyIs(pair.key, "wan_webs_port") && port) {
            exchange.SetWanWebPort(*port);
        } else if (KeyIs(pair.key, "wan_tcp_port") && port) {
            exchange.SetWanTcpPort(*port);
        } else if (KeyIs(pair.key, "wan_udp_port") && port) {
            exchange.SetWanUdpPort(*port);
        } else if (KeyIs(pair.key, "network_id") && port) {
            exchange.SetNetworkId(*port);
        }
    }
}

void ReadStreamSpec(Exchange& exchange, const ConfigEntry& entry) {
    for (const KeyValue& pair : entry.pairs()) {
        const std::string value(pair.value);
        // Either key reads both from the whole entry and sets them together, taking the current
        // value for a missing one. When both keys are present, this runs twice with the same pair
        // of values.
        if (KeyIs(pair.key, "fs") || KeyIs(pair.key, "len")) {
            // The two are only valid together.
            const auto fs = entry.Find("fs");
            const auto len = entry.Find("len");
            exchange.SetStreamSpec(fs ? ClampedNumber(*fs) : exchange.GetFs(),
                                   len ? ClampedNumber(*len) : exchange.GetLen());
        } else if (KeyIs(pair.key, "range")) {
            exchange.SetRange(value);
        } else if (KeyIs(pair.key, "syn_mode")) {
            exchange.SetSynMode(value);
        } else if (KeyIs(pair.key, "syn_source")) {
            exchange.SetSynSource(value);
        } else if (KeyIs(pair.key, "syn_multi")) {
            exchange.SetSynMulti(value);
        } else if (KeyIs(pair.key, "syn_dest")) {
            exchange.AddSynDest(value);
        }
    }
}

// Skipped when ex_id is missing, outside 1..GetMaxExchange(), or names this unit. Only the two
// flags are read: "ENABLE" gives 1 and any other value gives 0. The peer's address and ports are
// not taken from this entry.
void ReadOtherEx(Exchange& exchange, const ConfigEntry& entry) {
    const auto id = entry.Find("ex_id");
    if (!id) {
        return;
    }
    const auto peer = NumberIn(*id, 1, exchange.GetSystem()->GetMaxExchange());
    if (!peer || *peer == exchange.GetExId()) {
        return;
    }
    for (const KeyValue& pair : entry.pairs()) {
        if (KeyIs(pair.key, "is_receive_multicast")) {
            exchange.SetReceiveMulticast(*peer, KeyIs(pair.value, "ENABLE") ? 1 : 0);
        } else if (KeyIs(pair.key, "is_connectable")) {
            exchange.SetConnectable(*peer, KeyIs(pair.value, "ENABLE") ? 1 : 0);
        }
    }
}

// ex_type is not read here; ApplyUnitModel handles it before this reader runs.
void ReadSystemEntry(Exchange& exchange, const ConfigEntry& entry) {
    System& system = *exchange.GetSystem();
    for (const KeyValue& pair : entry.pairs()) {
        const std::string value(pair.value);
        if (KeyIs(pair.key, "ex_name")) {
            exchange.SetExName(value);
        } else if (KeyIs(pair.key, "system_name")) {
            exchange.SetSystemName(value);
        } else if (KeyIs(pair.key, "passwd")) {
            exchange.SetPassword(value);
        } else if (KeyIs(pair.key, "sta_no_digits")) {
            system.SetStaNoDigits(ClampedNumber(value));
        } else if (KeyIs(pair.key, "pag_no_digits")) {
            system.SetPagNoDigits(ClampedNumber(value));
        } else if (KeyIs(pair.key, "ctrl_no_digits")) {
            system.SetCtrlNoDigits(ClampedNumber(value));
        } else if (KeyIs(pair.key, "sta_passwd")) {
            system.SetStationPassword(value);
        }
    }
}

void ReadFunction(Exchange& exchange, const ConfigEntry& entry) {
    for (const KeyValue& pair : entry.pairs()) {
        const std::string value(pair.value);
        const std::string_view key = pair.key;
        if (KeyIs(key, "is_abs_xfer")) {
            exchange.SetAbsXfer(value);
        } else if (KeyIs(key, "is_time_xfer")) {
            exchange.SetTimeXfer(value);
        } else if (KeyIs(key, "is_busy_xfer")) {
            exchange.SetBusyXfer(value);
        } else if (KeyIs(key, "is_no_ans_xfer")) {
            exchange.SetNoAnsXfer(value);
        } else if (KeyIs(key, "abs_xfer_start_time")) {
            exchange.SetAbsXferStartTime(value);
        } else if (KeyIs(key, "abs_xfer_end_time")) {
            exchange.SetAbsXferEndTime(value);
        } else if (KeyIs(key, "no_ans_time")) {
            exchange.SetNoAnsTime(ClampedNumber(value));
        } else if (KeyIs(key, "alert_time")) {
            exchange.SetAlertTime(ClampedNumber(value));
        } else if (KeyIs(key, "cnv_time")) {
            exchange.SetCnvTime(ClampedNumber(value));
        } else if (KeyIs(key, "pag_time")) {
            exchange.SetPagTime(ClampedNumber(value));
        } else if (KeyIs(key, "oneshot_time")) {
            exchange.SetOneshotTime(ClampedNumber(value));
        } else if (KeyIs(key, "pag_answer_mode")) {
            exchange.SetPagAnswerMode(value);
        } else if (KeyIs(key, "pag_priority_mode")) {
            exchange.SetPagPriorityMode(value);
        } else if (KeyIs(key, "calling_party_indication_mode")) {
            exchange.SetCallingPartyIndicationMode(value);
        } else if (KeyIs(key, "ds_out_mode")) {
            exchange.SetDsOutMode(value);
        }
    }
}

// Needs both keys and a channel within 1..kBgmChannels. An input that resolves to no unit, or to a
// number outside 1..kAudioIns, leaves source null, and the channel is then set to no source.
void ReadBgm(Exchange& exchange, const ConfigEntry& entry) {
    const auto id = entry.Find("bgm_id");
    const auto input = entry.Find("bgm_input_no");
    if (!id || !input) {
        return;
    }
    const auto channel = NumberIn(*id, 1, ExchangeImpl::kBgmChannels);
    if (!channel) {
        return;
    }
    const UnitRef ref = ParseUnitRef(*input);
    Exchange* unit = detail::ExchangeOf(*exchange.GetSystem(), ref);
    AudioIn* source = nullptr;
    if (unit && ref.number >= 1 && ref.number <= ExchangeImpl::kAudioIns) {
        source = unit->GetAudioIn(static_cast<int>(ref.number));
    }
    exchange.SetBgmSource(*channel, source);
}

using SectionReader = void (*)(Exchange&, const ConfigEntry&);

// Pairs a section line with the function that reads its entries.
struct SectionName {
    const char* name;
    SectionReader reader;
};

// Known section names, compared exactly, in dispatch order.
constexpr SectionName kSectionReaders[] = {
    {"[network]", ReadNetwork},
    {"[wan_access]", ReadWanAccess},
    {"[stream_spec]", ReadStreamSpec},
    {"[other_ex]", ReadOtherEx},
    {"[system]", ReadSystemEntry},
    {"[station]", detail::ReadStationRecord},
    {"[audio_in]", detail::ReadAudioInRecord},
    {"[audio_out]", detail::ReadAudioOutRecord},
    {"[ein_mode]", detail::ReadEinModeRecord},
    {"[eout_mode]", detail::ReadEoutModeRecord},
    {"[group_block]", detail::ReadGroupBlockRecord},
    {"[paging]", detail::ReadPagingRecord},
    {"[function]", ReadFunction},
    {"[bgm]", ReadBgm},
    {"[station_attribute]", detail::ReadStationAttributeRecord},
    {"[transfer]", detail::ReadTransferRecord},
    {"[onetouch_dial]", detail::ReadOnetouchRecord},
    {"[autodial]", detail::ReadAutodialRecord},
    {"[bgm_mode]", detail::ReadBgmModeRecord},
    {"[remote]", detail::ReadRemoteRecord},
    {"[audio_in_attribute]", detail::ReadAudioInAttributeRecord},
    {"[audio_out_attribute]", detail::ReadAudioOutAttributeRecord},
    {"[ein_attribute]", detail::ReadEinAttributeRecord},
};

}  // namespace

// Appends to text, with the system's file header first. The section order here matches
// kSectionReaders. Several writers change the unit, so writing is not read-only.
void AppendExchangeFile(Exchange& exchange, const std::tm& written_at, std::string& text) {
    ConfigWriter out(text);
    out.Text(exchange.GetSystem()->GetFileHeader());
    WriteHeader(out, written_at);
    WriteNetwork(out, exchange);
    WriteWanAccess(out, exchange);
    WriteStreamSpec(out, exchange);
    WriteOtherEx(out, exchange);
    WriteSystem(out, exchange);
    detail::WriteStationSection(out, exchange);
    detail::WriteAudioInSection(out, exchange);
    detail::WriteAudioOutSection(out, exchange);
    detail::WriteEinModeSection(out, exchange);
    detail::WriteEoutModeSection(out, exchange);
    detail::WriteGroupBlockSection(out, exchange);
    detail::WritePagingSection(out, exchange);
    WriteFunction(out, exchange);
    WriteBgm(out, exchange);
    detail::WriteStationAttributeSection(out, exchange);
    detail::WriteTransferSection(out, exchange);
    detail::WriteOnetouchSection(out, exchange);
    detail::WriteBgmModeSection(out, exchange);
    detail::WriteRemoteSection(out, exchange);
    detail::WriteAudioInAttributeSection(out, exchange);
    detail::WriteAudioOutAttributeSection(out, exchange);
    detail::WriteEinAttributeSection(out, exchange);
}

std::string WriteExchangeFile(Exchange& exchange, const std::tm& written_at) {
    std::string text;
    // Reserves 256 KiB up front for the text of one unit.
    text.reserve(256 * 1024);
    AppendExchangeFile(exchange, written_at, text);
    return text;
}

namespace {

// The reader of a section name, or none for the file header, "[header]" and
// unknown names.
SectionReader FindReader(const Exchange& exchange, std::string_view section) {
    // The file header line and "[header]" get no reader; neither appears in kSectionReaders.
    if (section == exchange.GetSystem()->GetFileHeader()) {
        return nullptr;
    }
    for (const SectionName& known : kSectionReaders) {
        if (section == known.name) {
            return known.reader;
        }
    }
    return nullptr;
}

}  // namespace

// One (slot, text) pair per occupied slot whose model is not kModelNone, in slot order.
std::vector<std::pair<int, std::string>> WriteAllExchangeFiles(System& system,
                                                               const std::tm& written_at) {
    std::vector<std::pair<int, std::string>> files;
    for (int slot = 1; slot <= system.GetMaxExchange(); ++slot) {
        Exchange* exchange = system.GetExchange(slot);
        if (exchange && !IsModel(*exchange, kModelNone)) {
            files.emplace_back(slot, WriteExchangeFile(*exchange, written_at));
        }
    }
    return files;
}

void ReadSection(Exchange& exchange, std::string_view section, const ConfigEntry& entry) {
    if (SectionReader reader = FindReader(exchange, section)) {
        reader(exchange, entry);
    }
}

namespace {

// The slot a file's first [system] entry names, with that entry.
std::optional<int> NamedSlot(const System& system, const ParsedConfig& parsed,
                             const ConfigEntry** system_entry) {
    // Reads only the first [system] entry. *system_entry is set even when ex_id is missing or out
    // of range; the function then returns nullopt.
    const auto system_entries = parsed.Section("[system]");
    if (system_entries.empty()) {
        return std::nullopt;
    }
    *system_entry = &system_entries.front().entry;
    const auto id = (*system_entry)->Find("ex_id");
    return id ? NumberIn(*id, 1, system.GetMaxExchange()) : std::nullopt;
}

// Gives the slot the unit model the file names. The same model again keeps the
// front object: recreating it would only replace objects that others refer to.
void ApplyUnitModel(System& system, int slot, const ConfigEntry& system_entry) {
    // Changes the model only when ex_type is present and differs from the current one, so an
    // unchanged model keeps the existing object.
    const auto model = system_entry.Find("ex_type");
    const Exchange* current = system.GetExchange(slot);
    if (model && current && *model != current->GetModelName()) {
        system.ChangeExchangeModel(slot, std::string(*model));  // unknown: keeps the model
    }
}

// Gives every line of a [station_attribute] entry its station model.
void ApplyStationModel(Exchange& exchange, const ConfigEntry& entry) {
    // Only the number part of sta_id picks the line (1..kStations); the unit part of the reference
    // is not used.
    const auto id = entry.Find("sta_id");
    const auto type = entry.Find("sta_type");
    if (!id || !type) {
        return;
    }
    const UnitRef ref = ParseUnitRef(*id);
    if (ref.number < 1 || ref.number > ExchangeImpl::kStations) {
        return;
    }
    const int line = static_cast<int>(ref.number);
    const Station* station = exchange.GetStation(line);
    if (station && !KeyIs(*type, station->GetModelName())) {
        exchange.ChangeStationModel(line, std::string(*type));  // unknown: unchanged
    }
}

// SetChanged runs first, even when the file turns out to name no slot.
bool ApplyParsed(System& system, const ParsedConfig& parsed) {
    system.SetChanged();
    const ConfigEntry* system_entry = nullptr;
    const auto slot = NamedSlot(system, parsed, &system_entry);
    if (!slot) {
        return false;  // no [system] entry, or it names no slot of this system
    }
    ApplyUnitModel(system, *slot, *system_entry);
    Exchange* exchange = system.GetExchange(*slot);
    if (!exchange) {
        return false;
    }
    ReadSection(*exchange, "[system]", *system_entry);

    // Every station number of the file first, so that records referring to
    // stations by number find them.
    const auto station_entries = parsed.Section("[station]");
    for (const auto& item : station_entries) {
        detail::ApplyStationNumber(system, item.entry);
    }
    for (const auto& item : parsed.Section("[station_attribute]")) {
        detail::ReadStationAttributeRecord(*exchange, item.entry);
    }
    for (const auto& item : station_entries) {
        detail::ReadStationRecord(*exchange, item.entry);
    }
    // Entries of one section line come together: look their reader up once.
    const char* reader_section = nullptr;
    SectionReader reader = nullptr;
    // Consecutive entries of one section line share the same data pointer into the text, so the
    // lookup repeats only when a new section line starts. A section name repeated later in the
    // file is simply looked up again.
    for (const auto& item : parsed.items()) {
        if (item.section.data() != reader_section) {
            reader_section = item.section.data();
            const bool applied_above =
                item.section == "[station_attribute]" || item.section == "[station]";
            reader = applied_above ? nullptr : FindReader(*exchange, item.section);
        }
        if (reader) {
            reader(*exchange, item.entry);
        }
    }
    // The NAPT flag is derived from WAN against LAN after all sections are read. Example: a
    // wan_ip_addr different from ip_address gives NAPT 1.
    exchange->SetNapt(WanDiffersFromLan(*exchange) ? 1 : 0);
    return true;
}

}  // namespace

// Reads one file without the station-model pass of ReadExchangeFiles; only the unit model is
// applied, inside ApplyParsed.
bool ReadExchangeFile(System& system, std::string_view text) {
    return ApplyParsed(system, ParsedConfig::Cut(text));
}

// Returns the number of texts that ApplyParsed accepted. Texts naming no usable slot are skipped
// in both passes.
int ReadExchangeFiles(System& system, const std::vector<std::string_view>& texts, bool pack) {
    // Unit and station models of all files first: references read later then
    // land on the final objects and keep the order the files give them. Only
    // the two sections that name models are cut for this.
    for (std::string_view text : texts) {
        // Cuts only the first [system] section, not the whole file.
        const ParsedConfig system_section = ParsedConfig::Cut(FirstSectionText(text, "[system]"));
        const ConfigEntry* system_entry = nullptr;
        const auto slot = NamedSlot(system, system_section, &system_entry);
        if (!slot) {
            continue;
        }
        ApplyUnitModel(system, *slot, *system_entry);
        if (Exchange* exchange = system.GetExchange(*slot)) {
            const ParsedConfig attributes =
                ParsedConfig::Cut(FirstSectionText(text, "[station_attribute]"));
            for (const auto& item : attributes.items()) {
                ApplyStationModel(*exchange, item.entry);
            }
        }
    }
    int applied = 0;
    ParsedConfig parsed;  // one buffer for all files
    for (std::string_view text : texts) {
        // Recut refills the same ParsedConfig for each text.
        parsed.Recut(text);
        applied += ApplyParsed(system, parsed) ? 1 : 0;
    }
    // A system's units fill the slots from 1: a missing file leaves no gap.
    if (pack) {
        system.PackUnits();
    }
    return applied;
}

// Checks run in order and the first failure is returned. Empty or all-whitespace text gives
// kFileEmpty, because all_of is true on an empty range. Next come a NUL byte, a missing [system]
// section, an ex_id outside 1..GetMaxExchange() (a missing one is reported as an empty string),
// and a model that is none or unregistered. slot is written only on success.
std::optional<FileMessage> CheckExchangeFile(System& system, std::string_view name,
                                             std::string_view text, int& slot) {
    const std::string file(name);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (std::all_of(text.begin(), text.end(), blank)) {
        return FileMessage{messages::MessageId::kFileEmpty, {file}};
    }
    // Single-byte text in any code page holds no NUL byte; binary data
    // nearly always does.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        return FileMessage{messages::MessageId::kFileBinary, {file}};
    }
    const ParsedConfig parsed = ParsedConfig::Cut(FirstSectionText(text, "[system]"));
    const auto entries = parsed.Section("[system]");
    if (entries.empty()) {
        return FileMessage{messages::MessageId::kFileNoSystemSection, {file}};
    }
    const ConfigEntry& entry = entries.front().entry;
    const std::string id(entry.Find("ex_id").value_or(""));
    const auto number = NumberIn(id, 1, system.GetMaxExchange());
    if (!number) {
        return FileMessage{messages::MessageId::kFileBadUnitNumber, {file, id}};
    }
    const std::string type(entry.Find("ex_type").value_or(""));
    if (type == kModelNone || !system.GetExManager().IsRegistered(type)) {
        return FileMessage{messages::MessageId::kFileUnknownUnitType, {file, type}};
    }
    slot = *number;
    return std::nullopt;
}

namespace detail {

// The range check belongs to LeadingNumberIn; this only narrows its result to int.
std::optional<int> NumberIn(std::string_view value, int low, int high) {
    const auto number = LeadingNumberIn(value, low, high);
    if (!number) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

// Converts LeadingNumber's result to int.
int ClampedNumber(std::string_view value) {
    return static_cast<int>(LeadingNumber(value));
}

// Rejects unit numbers outside 1..GetMaxExchange(); an empty slot in range still gives null.
Exchange* ExchangeOf(System& system, const UnitRef& ref) {
    if (ref.unit < 1 || ref.unit > system.GetMaxExchange()) {
        return nullptr;
    }
    return system.GetExchange(static_cast<int>(ref.unit));
}

// Null when the unit is missing or the station number is outside 1..kStations.
Station* StationOf(System& system, const UnitRef& ref) {
    Exchange* exchange = ExchangeOf(system, ref);
    if (!exchange || ref.number < 1 || ref.number > ExchangeImpl::kStations) {
        return nullptr;
    }
    return exchange->GetStation(static_cast<int>(ref.number));
}

// Does nothing for a null member, a group number outside 0..GetMaxBlockGroup(), or a group the
// system does not return.
void JoinBlockGroup(System& system, BlockGroupMember* member, std::string_view number) {
    const auto group_number = NumberIn(number, 0, system.GetMaxBlockGroup());
    if (!member || !group_number) {
        return;
    }
    BlockGroup* group = system.GetBlockGroup(*group_number);
    // A member whose group is this one already is among its members (joining
    // sets the member's group, leaving clears it): nothing to look up.
    if (group && member->GetBlockGroup() != group) {
        // A member belongs to one group: leave the old one.
        group->MoveMember(member);
    }
}

// An empty number and numbers outside 0..GetMaxPagingZone() give no zone.
Paging* ZoneOf(System& system, std::string_view number) {
    if (number.empty()) {
        return nullptr;
    }
    const auto zone = NumberIn(number, 0, system.GetMaxPagingZone());
    return zone ? system.GetPagingZone(*zone) : nullptr;
}

// Writes a unit-and-station reference, or the key with an empty value for no station.
void WriteStationRef(ConfigWriter& out, std::string_view key, const Station* station) {
    if (station) {
        out.Ref(key, station->GetExNo(), station->GetStaId());
    } else {
        out.Empty(key);
    }
}

// Writes a unit-and-output reference, or the key with an empty value for no output.
void WriteOutputRef(ConfigWriter& out, std::string_view key, const ContactOut* output) {
    if (output) {
        out.Ref(key, output->GetExNo(), output->GetId());
    } else {
        out.Empty(key);
    }
}

}  // namespace detail

// Just the [header] section, without the system's file header text.
std::string WriteHeaderSection(const std::tm& written_at) {
    std::string text;
    ConfigWriter out(text);
    WriteHeader(out, written_at);
    return text;
}

}  // namespace vr6200::files
