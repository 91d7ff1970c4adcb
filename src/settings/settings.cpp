/*
 * Maps dotted setting paths such as unit.3.ip_address or station.1:2.called onto the model
 * objects' getters and setters, so a whole system or single settings can be listed, read and
 * changed as text. One static table of Field entries per object kind holds each setting's name,
 * value kind, phase, help text, a getter that formats the value, and a setter that parses text and
 * returns empty on success or the page's refusal message. A path is parsed into a ParsedPath,
 * resolved into a Target that points at the object, and dispatched to the matching table through
 * WithFields or WithObject. Apply sorts a batch of assignments by phase, so units, ports and
 * station numbers exist before later values and references name them. It can also replay recorded
 * earlier values in reverse to undo a batch that was only partly applied.
 */
#include "settings/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "files/document.h"
#include "model/block_group.h"
#include "model/exchange.h"
#include "model/hints.h"
#include "model/model_names.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "settings/unit_network.h"

namespace vr6200::settings {

namespace {

// ---------------------------------------------------------------------------
// Messages: the pages' texts.

constexpr char kInvalidIp[] = "Invalid IP address.";
constexpr char kInvalidMask[] = "Invalid subnet mask.";
constexpr char kInvalidGateway[] = "Invalid default gateway.";
// Used as the udp_port refusal. The numeric check there only enforces 1 to 65516, so any further
// condition rests on SetLanPort returning 0, which also gives this text.
constexpr char kUdpPortMessage[] = "Enter even number. (1-65516; except 14981-15000)";
constexpr char kName8[] = "Enter using up to 8 characters.";
constexpr char kPassword15[] = "Enter using up to 15 characters.";
constexpr char kTimeMessage[] = "Enter time. (00:00 - 23:59)";
constexpr char kMulticastMessage[] = "Enter multicast address. (225.0.0.0 - 238.255.255.255)";
constexpr char kAccessMessage[] = "Enter up to 2 digits number, or NONE.";
constexpr char kInvalidStation[] = "Invalid station number.";
constexpr char kDuplicated[] = "Station no. duplicated.";
constexpr char kDialMessage[] = "Keys used for programming: 0-9, *, #, P, F (up to 20 digits)";
// Returned by SetUnitModel when appending a unit would go past GetMaxExchange.
constexpr char kTooManyUnits[] = "Up to 80 equipments can be connected.";

// Shorthand for decimal formatting. It takes long long so that int values and the long long
// results of ParseInt both format without casts.
std::string N(long long value) {
    return std::to_string(value);
}

// For example, RangeMessage(10, 990) gives "Enter number. (10-990)".
std::string RangeMessage(int min, int max) {
    return "Enter number. (" + N(min) + "-" + N(max) + ")";
}

// For example, DigitsMessage(4) gives "Enter 4 digits number.". Callers pass the system's current
// digit count, so the text follows sta_no_digits or ctrl_no_digits.
std::string DigitsMessage(int digits) {
    return "Enter " + N(digits) + " digits number.";
}

// Shared by the system name field and each unit's copy of it, so both refuse with the same text
// listing the forbidden characters.
std::string SystemNameMessage() {
    return messages::English(
        {messages::MessageId::kBadSystemName, {files::kSystemNameForbiddenCharacters}});
}

// Parses the whole text as a signed decimal. Empty text is refused before from_chars runs. The ptr
// == end test refuses trailing text such as "12a". Leading spaces and a '+' sign are refused by
// from_chars itself, a leading '-' is accepted, and values outside long long set ec and fail.
bool ParseInt(std::string_view text, long long& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A decimal number in [min, max], else the range message.
std::string WithNumber(const std::string& text, int min, int max,
                       const std::function<int(int)>& set, const std::string& refusal = {}) {
    // Parses into long long first, so a text beyond int range is compared against min and max
    // before the narrowing cast. For example, "99999999999" fails the range test instead of
    // wrapping.
    long long value = 0;
    if (!ParseInt(text, value) || value < min || value > max) {
        return refusal.empty() ? RangeMessage(min, max) : refusal;
    }
    // A setter result of 0 refuses a value that is in range. Both failure paths give the same
    // text, so a custom refusal passed by the caller covers both.
    if (set(static_cast<int>(value)) == 0) {
        return refusal.empty() ? RangeMessage(min, max) : refusal;
    }
    return {};
}

// Uppercases ASCII letters only, so "on", "True" and "1" all match. Anything else, including text
// with surrounding spaces, is refused and leaves flag unchanged.
bool ParseFlag(const std::string& text, int& flag) {
    std::string upper;
    for (char c : text) {
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (upper == "ON" || upper == "TRUE" || upper == "1") {
        flag = 1;
        return true;
    }
    if (upper == "OFF" || upper == "FALSE" || upper == "0") {
        flag = 0;
        return true;
    }
    return false;
}

constexpr char kFlagMessage[] = "Enter ON or OFF.";

// Unlike WithNumber, the setter's result is ignored: once the text parses as a flag, the field
// counts as accepted.
std::string WithFlag(const std::string& text, const std::function<int(int)>& set) {
    int flag = 0;
    if (!ParseFlag(text, flag)) {
        return kFlagMessage;
    }
    set(flag);
    return {};
}

// "1,2,5-9" -> numbers; false on anything else.
bool ParseNumberList(const std::string& text, int min, int max, std::vector<int>& numbers) {
    // Each item, trimmed of spaces by SplitList, is a number or FROM-TO. Searching for the dash
    // from index 1 lets a leading minus belong to the number, so "-1" is one value, refused when
    // min is 0 or more. For example, "1,3,5-7" with min 1 appends 1,3,5,6,7. Numbers are appended
    // to the caller's vector, which is not cleared, and duplicates stay. An empty text gives no
    // items and true. An empty item such as the middle of "1,,2" fails in ParseInt.
    for (const std::string& item : SplitList(text)) {
        const size_t dash = item.find('-', 1);
        long long from = 0;
        long long to = 0;
        if (dash == std::string::npos) {
            if (!ParseInt(item, from)) {
                return false;
            }
            to = from;
        } else if (!ParseInt(std::string_view(item).substr(0, dash), from) ||
                   !ParseInt(std::string_view(item).substr(dash + 1), to) || to < from) {
            return false;
        }
        // The range check covers both ends, since from <= to was already proved. On a later
        // failure the numbers pushed so far stay in the vector, and callers treat false as a
        // refusal without using it.
        if (from < min || to > max) {
            return false;
        }
        for (long long n = from; n <= to; ++n) {
            numbers.push_back(static_cast<int>(n));
        }
    }
    return true;
}

// Writes every number singly and never as a range; for example, {1,2,3} gives "1,2,3".
// ParseNumberList reads both forms, so exported text reads back.
std::string FormatNumberList(const std::vector<int>& numbers) {
    std::vector<std::string> items;
    for (int n : numbers) {
        items.push_back(N(n));
    }
    return JoinList(items);
}

// ---------------------------------------------------------------------------
// References.

std::string StationRef(const Station* station) {
    // Builds the canonical UNIT:LINE reference from the station's exchange number and station id,
    // for example "2:5". Null gives the empty text that the setters read as none.
    if (station == nullptr) {
        return {};
    }
    return N(station->GetExNo()) + ":" + N(station->GetStaId());
}

template <typename Port>
std::string PortRef(const Port* port) {
    // Works for any port type with GetExNo and GetId, so audio and contact ports share one
    // reference form, for example "3:2".
    if (port == nullptr) {
        return {};
    }
    return N(port->GetExNo()) + ":" + N(port->GetId());
}

// Both halves must be plain integers from 1 to 255; "3:" and ":3" fail because ParseInt refuses
// empty text. Whether the unit or line exists is left to callers.
bool SplitRef(std::string_view text, int& unit, int& number) {
    const size_t colon = text.find(':');
    long long a = 0;
    long long b = 0;
    if (colon == std::string_view::npos || !ParseInt(text.substr(0, colon), a) ||
        !ParseInt(text.substr(colon + 1), b) || a < 1 || a > 255 || b < 1 || b > 255) {
        return false;
    }
    unit = static_cast<int>(a);
    number = static_cast<int>(b);
    return true;
}

Exchange* UnitOf(System& system, int slot) {
    // Guards GetExchange with 1..GetUnitCount, so slot 0, or any slot beyond the units currently
    // present, gives null instead of reaching the system's getter.
    return slot >= 1 && slot <= system.GetUnitCount() ? system.GetExchange(slot) : nullptr;
}

// A station given as UNIT:LINE or by its station number; error when none or the
// number is not unique.
Station* FindStationRef(System& system, std::string_view text, std::string& error) {
    int slot = 0;
    int line = 0;
    if (text.find(':') != std::string_view::npos) {
        Exchange* unit = SplitRef(text, slot, line) ? UnitOf(system, slot) : nullptr;
        if (unit == nullptr || line > unit->GetStationCount()) {
            error = "no station " + std::string(text);
            return nullptr;
        }
        return unit->GetStation(line);
    }
    // Without a colon the text must be an unsigned decimal station number. The sign test refuses
    // "-5", which ParseInt alone would accept. The text is passed on as typed.
    const std::string number(text);
    long long ignored = 0;
    if (!ParseInt(number, ignored) || number[0] == '-' || number[0] == '+') {
        error = "no station " + number;
        return nullptr;
    }
    // The count is checked before the lookup, so a number shared by stations on different units is
    // refused instead of resolving to whichever one FindStation returns.
    if (system.CountStationsWithNumber(number) > 1) {
        error = "station number " + number + " is not unique: name the station as UNIT:LINE";
        return nullptr;
    }
    Station* station = system.FindStation(number);
    if (station == nullptr) {
        error = "no station " + number;
    }
    return station;
}

// A value that names a station: an empty text is none; a missing one is refused with
// the page's "Invalid station number."
bool StationValue(System& system, const std::string& text, Station*& station) {
    // Drops FindStationRef's detailed error; each caller reports its own page message, such as
    // kInvalidStation.
    station = nullptr;
    if (text.empty()) {
        return true;
    }
    std::string ignored;
    station = FindStationRef(system, text, ignored);
    return station != nullptr;
}

template <typename Port>
bool PortValue(System& system, const std::string& text, Port* (Exchange::*get)(int) const,
               Port*& port) {
    // Ports are referred to only as UNIT:NUMBER, never by a station-style number. `get` selects
    // the port kind, for example &Exchange::GetAudioIn. Empty text means no port and is accepted.
    port = nullptr;
    if (text.empty()) {
        return true;
    }
    int slot = 0;
    int number = 0;
    Exchange* unit = SplitRef(text, slot, number) ? UnitOf(system, slot) : nullptr;
    // Gives null both when the unit is missing and when the getter has no port with that number,
    // so the two cases refuse alike.
    port = unit != nullptr ? (unit->*get)(number) : nullptr;
    return port != nullptr;
}

// ---------------------------------------------------------------------------
// The field tables.

template <typename T>
struct Field {
    // The last segment of the setting path, for example "ip_address" in unit.3.ip_address.
    // FindField matches on it.
    const char* name;
    // Decides how the value is typed in JSON and listings.
    ValueKind kind;
    // A Phase value; Apply sorts a batch by it before applying.
    int phase;
    // Printed by FieldHelp after the padded path.
    const char* help;
    // Formats the current value as text. ApplyOne compares this text with an incoming value and
    // skips the setter when they are equal.
    std::function<std::string(System&, T&)> get;
    // Empty answer: accepted; else the refusal message.
    std::function<std::string(System&, T&, const std::string&)> set;
    // Whether the object offers the field (null: always).
    std::function<bool(T&)> offered = nullptr;
};

// Phases: the order of kinds in which assignments are applied.
enum Phase : int {
    // Unit models come first because they create the units and ports later phases address. LAN
    // settings go before WAN ones, since the ip_address help says the WAN address follows the LAN
    // one while NAPT is off.
    kPhaseSystem = 0,
    kPhaseUnitModel = 1,
    kPhaseLan = 2,
    kPhaseWan = 3,
    kPhaseStationModel = 4,
    // Station numbers come after station models and before values and references, because
    // references may name a station by its number.
    kPhaseStationNumber = 5,
    kPhaseValues = 6,
    // Settings that name other objects, such as stations, ports, zones and groups, run after every
    // object and number exists. Remote groups come last of all.
    kPhaseReferences = 7,
    kPhaseRemote = 8,
};

// Turns a setter's int result into the field protocol. A result of 0 returns refusal and notifies
// no one. Any other result marks the object changed, notifies observers with hint and returns
// empty. With an empty refusal, a 0 result also returns empty, so the caller sees acceptance with
// no notification.
std::string Notified(Observable& object, Hint hint, int accepted, const std::string& refusal) {
    if (accepted == 0) {
        return refusal;
    }
    object.SetChanged();
    object.NotifyObservers(hint);
    return {};
}

const std::vector<Field<System>>& SystemFields() {
    // Built once, on first call, as a function-local static. Each lambda gets the system twice,
    // once as context and once as the object.
    static const std::vector<Field<System>> fields = {
        {"name", ValueKind::kText, kPhaseSystem, "system name, 1 to 15 characters",
         [](System& s, System&) { return s.GetSystemName(); },
         [](System& s, System&, const std::string& v) {
             return Notified(s, nullptr, s.SetSystemName(v), SystemNameMessage());
         }},
        {"stored_password", ValueKind::kText, kPhaseSystem,
         "system password in its stored form (40 digits, keyed by the name)",
         [](System& s, System&) { return s.GetPassword(); },
         [](System& s, System&, const std::string& v) {
             return Notified(s, nullptr, s.SetPassword(v), kPassword15);
         }},
        {"station_password", ValueKind::kText, kPhaseSystem,
         "station maintenance password, 4 digits",
         [](System& s, System&) { return s.GetStationPassword(); },
         [](System& s, System&, const std::string& v) {
             return Notified(s, nullptr, s.SetStationPassword(v), DigitsMessage(4));
         }},
        {"sta_no_digits", ValueKind::kNumber, kPhaseSystem, "station number digits, 2 to 6",
         [](System& s, System&) { return N(s.GetStaNoDigits()); },
         [](System& s, System&, const std::string& v) {
             // WithNumber already ran the setter, so success only adds the notification.
             // pag_no_digits and ctrl_no_digits call their setters without notifying.
             const std::string refusal =
                 WithNumber(v, 2, 6, [&](int n) { return s.SetStaNoDigits(n); });
             return refusal.empty() ? Notified(s, nullptr, 1, {}) : refusal;
         }},
        {"pag_no_digits", ValueKind::kNumber, kPhaseSystem, "paging number digits, 1 to 3",
         [](System& s, System&) { return N(s.GetPagNoDigits()); },
         [](System& s, System&, const std::string& v) {
             return WithNumber(v, 1, 3, [&](int n) { return s.SetPagNoDigits(n); });
         }},
        {"ctrl_no_digits", ValueKind::kNumber, kPhaseSystem,
         "control number digits (contact outputs' Access No.), 2 to 4",
         [](System& s, System&) { return N(s.GetCtrlNoDigits()); },
         [](System& s, System&, const std::string& v) {
             return WithNumber(v, 2, 4, [&](int n) { return s.SetCtrlNoDigits(n); });
         }},
        {"multicast_address", ValueKind::kText, kPhaseSystem,
         "multicast base address, 225.0.0.0 to 238.255.255.255 (reaches every unit)",
         [](System& s, System&) { return net::FormatIpv4(s.GetMulticastAddress()); },
         [](System& s, System&, const std::string& v) {
             // An address that fails to parse passes 0 to Notified, so parse failures and setter
             // refusals give the same multicast message.
             const auto address = net::ParseIpv4(v);
             return Notified(s, nullptr, address ? s.SetMulticastAddress(*address) : 0,
                             kMulticastMessage);
         }},
        {"multicast_start_port", ValueKind::kNumber, kPhaseSystem,
         "multicast start port, 0 (6000) to 65535",
         [](System& s, System&) { return N(s.GetMulticastStartPort()); },
         [](System& s, System&, const std::string& v) {
             // The range starts at 0, which the help text lists as 6000.
             return WithNumber(v, 0, 65535, [&](int n) { return s.SetMulticastStartPort(n); });
         }},
        {"start_address", ValueKind::kText, kPhaseSystem,
         "first address of the scan tool's assignment",
         [](System& s, System&) { return net::FormatIpv4(s.GetStartAddress()); },
         [](System& s, System&, const std::string& v) {
             const auto address = net::ParseIpv4(v);
             // No observers are notified for the start address. A parse failure and a setter
             // refusal both give kInvalidIp.
             return address && s.SetStartAddress(*address) ? std::string() : kInvalidIp;
         }},
        {"assign_count", ValueKind::kNumber, kPhaseSystem, "addresses the assignment hands out",
         [](System& s, System&) { return N(s.GetAssignCount()); },
         [](System& s, System&, const std::string& v) {
             // The upper bound is the largest int because WithNumber works in int. The value is
             // widened to uint32 for the setter, so the upper half of the unsigned range cannot be
             // reached here.
             return WithNumber(v, 0, 2147483647, [&](int n) {
                 return s.SetAssignCount(static_cast<std::uint32_t>(n));
             });
         }},
        {"language", ValueKind::kText, kPhaseSystem, "language of the units' files",
         [](System& s, System&) { return s.GetLanguage(); },
         [](System& s, System&, const std::string& v) {
             // Empty text is refused before the setter runs. A 0 from SetLanguage meets an empty
             // refusal in Notified and so still returns empty.
             return v.empty() ? std::string("Enter a language.")
                              : Notified(s, nullptr, s.SetLanguage(v), {});
         }},
    };
    return fields;
}

// Ports of a unit by their text setter.
std::string IpField(Exchange& u, int (Exchange::*set)(const std::string&), const std::string& v,
                    Hint hint, const char* refusal) {
    // Checks that the text is an IPv4 address before the text setter sees it. Both a bad address
    // and the setter's refusal return the same message.
    if (!net::ParseIpv4(v)) {
        return refusal;
    }
    return Notified(u, hint, (u.*set)(v), refusal);
}

std::string TimeSeconds(int tens) {
    // Time limits are stored in tens of seconds; for example, a stored 3 is shown as 30.
    return N(tens * 10);
}

// The pages' time limits: 0 (none) or 10 to 990 seconds, kept in tens.
std::string SetTimeLimit(Exchange& u, const std::string& v, int (Exchange::*set)(int)) {
    long long seconds = 0;
    // Accepts 0, meaning none, or 10 to 990. The division truncates, so 125 stores 12 and reads
    // back as 120, while 5 is refused even though 0 is allowed.
    if (!ParseInt(v, seconds) || seconds < 0 || seconds > 990 || (seconds > 0 && seconds < 10)) {
        return RangeMessage(10, 990);
    }
    return Notified(u, kHintFunction, (u.*set)(static_cast<int>(seconds / 10)),
                    RangeMessage(10, 990));
}

std::string SlotList(Exchange& u, int (Exchange::*get)(int) const, int max) {
    // Scans slots 1..max, where max is the system's maximum exchange count and not the current
    // unit count. It lists each slot where get returns non-zero, for example "1,2,3".
    std::vector<int> slots;
    for (int slot = 1; slot <= max; ++slot) {
        if ((u.*get)(slot) != 0) {
            slots.push_back(slot);
        }
    }
    return FormatNumberList(slots);
}

std::string SetSlotList(System& s, Exchange& u, const std::string& v,
                        int (Exchange::*set)(int, int)) {
    // Replaces the whole list: every slot 1..max is written, and slots not listed are cleared.
    // Duplicates collapse in the set, empty text clears every slot, and the setter's results are
    // ignored. The refusal text names the current maximum, for example "Enter unit numbers (1-80),
    // for example 1,3,5-9." when the maximum is 80.
    std::vector<int> slots;
    const int max = s.GetMaxExchange();
    if (!ParseNumberList(v, 1, max, slots)) {
        return "Enter unit numbers (1-" + N(max) + "), for example 1,3,5-9.";
    }
    std::set<int> chosen(slots.begin(), slots.end());
    for (int slot = 1; slot <= max; ++slot) {
        (u.*set)(slot, chosen.count(slot) != 0 ? 1 : 0);
    }
    u.SetChanged();
    u.NotifyObservers(nullptr);
    return {};
}

bool IsMi(Exchange& u) {
    // Gates fields that multi-interface units do not offer, such as ds_out_mode.
    return u.IsMultiInterfaceUnit() != 0;
}

const std::vector<Field<Exchange>>& UnitFields() {
    // The model entry has no setter. ApplyOne sends it to SetUnitModel, which can add, remove or
    // replace the unit object itself.
    static const std::vector<Field<Exchange>> fields = {
        {"model", ValueKind::kText, kPhaseUnitModel,
         "VR-6200EX, VR-6200MI, VR-6700MS, VR-6760DS; on slot unit count + 1 adds a unit, NONE "
         "removes one",
         [](System&, Exchange& u) { return std::string(u.GetModelName()); }, nullptr},
        {"name", ValueKind::kText, kPhaseLan, "unit name, 1 to 8 characters",
         [](System&, Exchange& u) { return u.GetExName(); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintExName, u.SetExName(v), kName8);
         }},
        {"system_name", ValueKind::kText, kPhaseLan, "the unit's copy of the system name",
         [](System&, Exchange& u) { return u.GetSystemName(); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, nullptr, u.SetSystemName(v), SystemNameMessage());
         }},
        {"stored_password", ValueKind::kText, kPhaseLan,
         "the unit's copy of the stored system password (40 digits)",
         [](System&, Exchange& u) { return u.GetPassword(); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, nullptr, u.SetPassword(v), kPassword15);
         }},
        {"ip_address", ValueKind::kText, kPhaseLan,
         "IP address; the WAN address follows while NAPT is off",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetIpAddress()); },
         [](System&, Exchange& u, const std::string& v) {
             // SetLanAddress sets the LAN address. According to the field's help, the WAN address
             // follows it while NAPT is off, which is why NAPT and WAN fields sit in the later
             // kPhaseWan.
             return net::ParseIpv4(v) && SetLanAddress(u, v) ? std::string() : kInvalidIp;
         }},
        {"subnet_mask", ValueKind::kText, kPhaseLan, "subnet mask",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetSubnetMask()); },
         [](System&, Exchange& u, const std::string& v) {
             return IpField(u, &Exchange::SetSubnetMask, v, kHintSubnetMask, kInvalidMask);
         }},
        {"gateway", ValueKind::kText, kPhaseLan, "default gateway (0.0.0.0: none)",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetGateway()); },
         [](System&, Exchange& u, const std::string& v) {
             return IpField(u, &Exchange::SetGateway, v, kHintGateway, kInvalidGateway);
         }},
        {"multicast_address", ValueKind::kText, kPhaseLan, "the unit's multicast address",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetMulticastAddress()); },
         [](System&, Exchange& u, const std::string& v) {
             return IpField(u, &Exchange::SetMulticastAddress, v, kHintMulticastAddress,
                            kMulticastMessage);
         }},
        {"web_port", ValueKind::kNumber, kPhaseLan, "web server port, 1 to 65535",
         [](System&, Exchange& u) { return N(u.GetWebPort()); },
         [](System&, Exchange& u, const std::string& v) {
             // SetLanPort takes a LanValue selector, so web, TCP and UDP ports share one setter. A
             // 0 from it becomes the range message.
             return WithNumber(v, 1, 65535,
                               [&](int p) { return SetLanPort(u, LanValue::kWebPort, p); });
         }},
        {"tcp_port", ValueKind::kNumber, kPhaseLan, "TCP port, 1 to 65532",
         [](System&, Exchange& u) { return N(u.GetTcpPort()); },
         [](System&, Exchange& u, const std::string& v) {
             return WithNumber(v, 1, 65532,
                               [&](int p) { return SetLanPort(u, LanValue::kTcpPort, p); });
         }},
        {"udp_port", ValueKind::kNumber, kPhaseLan, "UDP port, even, 2 to 65516, not 14981-15000",
         [](System&, Exchange& u) { return N(u.GetUdpPort()); },
         [](System&, Exchange& u, const std::string& v) {
             // Passes kUdpPortMessage as the refusal, so an out-of-range number and a value
             // SetLanPort refuses both report the even-number rule.
             return WithNumber(
                 v, 1, 65516, [&](int p) { return SetLanPort(u, LanValue::kUdpPort, p); },
                 kUdpPortMessage);
         }},
        {"napt", ValueKind::kFlag, kPhaseWan, "NAPT compatible, ON or OFF (OFF: WAN = LAN)",
         [](System&, Exchange& u) { return FormatFlag(u.IsNapt() != 0); },
         [](System&, Exchange& u, const std::string& v) {
             // SetNapt's result is not checked, and the lambda returns 1. Observers always learn
             // of the change through kHintNapt once the text parses as a flag.
             return WithFlag(v, [&](int flag) {
                 u.SetNapt(flag);
                 u.SetChanged();
                 u.NotifyObservers(kHintNapt);
                 return 1;
             });
         }},
        {"network_id", ValueKind::kNumber, kPhaseWan, "network ID, 1 to 80",
         [](System&, Exchange& u) { return N(u.GetNetworkId()); },
         [](System&, Exchange& u, const std::string& v) {
             return WithNumber(v, 1, 80, [&](int n) {
                 // Notified gets the placeholder "-" only so that emptiness can be tested and
                 // turned back into the 1 or 0 that WithNumber expects. The placeholder never
                 // reaches the user, because WithNumber puts the range message in its place. The
                 // WAN port fields below use the same pattern.
                 return Notified(u, kHintNetworkId, u.SetNetworkId(n), "-").empty() ? 1 : 0;
             });
         }},
        {"wan_ip_address", ValueKind::kText, kPhaseWan,
         "WAN IP address; differing from the LAN side switches NAPT on",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetWanIpAddress()); },
         [](System&, Exchange& u, const std::string& v) {
             // In the WAN phase, after napt. Per its help, an address that differs from the LAN
             // side switches NAPT on.
             return IpField(u, &Exchange::SetWanIpAddress, v, kHintWanIpAddress, kInvalidIp);
         }},
        {"wan_web_port", ValueKind::kNumber, kPhaseWan, "WAN web server port, 1 to 65535",
         [](System&, Exchange& u) { return N(u.GetWanWebPort()); },
         [](System&, Exchange& u, const std::string& v) {
             return WithNumber(v, 1, 65535, [&](int p) {
                 return Notified(u, kHintWanWebPort, u.SetWanWebPort(p), "-").empty() ? 1 : 0;
             });
         }},
        {"wan_tcp_port", ValueKind::kNumber, kPhaseWan, "WAN TCP port, 1 to 65532",
         [](System&, Exchange& u) { return N(u.GetWanTcpPort()); },
         [](System&, Exchange& u, const std::string& v) {
             return WithNumber(v, 1, 65532, [&](int p) {
                 return Notified(u, kHintWanTcpPort, u.SetWanTcpPort(p), "-").empty() ? 1 : 0;
             });
         }},
        {"wan_udp_port", ValueKind::kNumber, kPhaseWan, "WAN UDP port, 1 to 65516",
         [](System&, Exchange& u) { return N(u.GetWanUdpPort()); },
         [](System&, Exchange& u, const std::string& v) {
             return WithNumber(v, 1, 65516, [&](int p) {
                 return Notified(u, kHintWanUdpPort, u.SetWanUdpPort(p), "-").empty() ? 1 : 0;
             });
         }},
        {"stream_spec", ValueKind::kText, kPhaseLan,
         "sampling frequency/packet length: 16/64 (high quality), 8/32 (standard), 8/128 "
         "(band width saving)",
         [](System&, Exchange& u) { return N(u.GetFs()) + "/" + N(u.GetLen()); },
         [](System&, Exchange& u, const std::string& v) {
             // Parses FS/LEN; for example, "16/64" gives fs 16 and len 64. The bounds below 256
             // and 65536 only guard the casts. Which pairs are valid is decided by SetStreamSpec,
             // and every failure gives the one refusal.
             const size_t slash = v.find('/');
             long long fs = 0;
             long long len = 0;
             const bool parsed = slash != std::string::npos &&
                                 ParseInt(std::string_view(v).substr(0, slash), fs) &&
                                 ParseInt(std::string_view(v).substr(slash + 1), len) && fs < 256 &&
                                 len < 65536 && fs >= 0 && len >= 0;
             return Notified(
                 u, kHintStreamSpec,
                 parsed ? u.SetStreamSpec(static_cast<int>(fs), static_cast<int>(len)) : 0,
                 "Enter 16/64, 8/32 or 8/128.");
         }},
        {"range", ValueKind::kText, kPhaseLan, "available bit rate, as the network page lists it",
         [](System&, Exchange& u) { return u.GetRange(); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintRange, u.SetRange(v), "Enter a bit rate.");
         }},
        {"sync_mode", ValueKind::kText, kPhaseLan, "AUTO, SOURCE or DESTINATION",
         [](System&, Exchange& u) { return u.GetSynMode(); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintSynMode, u.SetSynMode(v),
                             "Enter AUTO, SOURCE or DESTINATION.");
         }},
        {"sync_destinations", ValueKind::kTextList, kPhaseLan,
         "transmission destinations ADDRESS:PORT, up to 16",
         [](System&, Exchange& u) {
             // The destinations are a set of ADDRESS:PORT texts, so they are exported in the set's
             // sorted order.
             return JoinList({u.GetSynDestList().begin(), u.GetSynDestList().end()});
         },
         [](System&, Exchange& u, const std::string& v) {
             const std::vector<std::string> wanted = SplitList(v);
             // The count is checked before anything is removed, so a list that is too long leaves
             // the old destinations in place.
             if (wanted.size() > 16) {
                 return std::string("Up to 16 destinations.");
             }
             // Iterates a copy because RemoveSynDest changes the set. Each entry is split at its
             // last colon, and atoi reads the port after it.
             const std::set<std::string> old = u.GetSynDestList();
             for (const std::string& dest : old) {
                 const size_t colon = dest.rfind(':');
                 u.RemoveSynDest(dest.substr(0, colon), std::atoi(dest.c_str() + colon + 1));
             }
             // New entries are added only after every old one is gone. A bad entry returns
             // kInvalidIp with the old destinations removed and any earlier entries of this list
             // already added.
             for (const std::string& dest : wanted) {
                 const size_t colon = dest.rfind(':');
                 long long port = 0;
                 if (colon == std::string::npos || !net::ParseIpv4(dest.substr(0, colon)) ||
                     !ParseInt(std::string_view(dest).substr(colon + 1), port) || port < 1 ||
                     port > 65535 ||
                     u.AddSynDest(dest.substr(0, colon), static_cast<int>(port)) == 0) {
                     return std::string(kInvalidIp);
                 }
             }
             // Notifies once for the whole list rather than per entry.
             return Notified(u, kHintSynDest, 1, {});
         }},
        {"sync_source", ValueKind::kText, kPhaseLan, "receiving source IP address",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetSynSource()); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintSynSource, u.SetSynSource(v), kInvalidIp);
         }},
        {"sync_multicast", ValueKind::kText, kPhaseLan,
         "multicast address the correction data is received on (0.0.0.0: none)",
         [](System&, Exchange& u) { return net::FormatIpv4(u.GetSynMulti()); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintSynMulti, u.SetSynMulti(v), kInvalidIp);
         }},
        {"call_forwarding", ValueKind::kFlag, kPhaseLan, "call forwarding function, ON or OFF",
         [](System&, Exchange& u) { return FormatFlag(u.GetAbsXfer() != 0); },
         [](System&, Exchange& u, const std::string& v) {
             // WithFlag ignores the setter's result. These forwarding and hunting flags notify no
             // observers.
             return WithFlag(v, [&](int f) { return u.SetAbsXfer(f); });
         }},
        {"time_forwarding", ValueKind::kFlag, kPhaseLan, "time-based call forwarding, ON or OFF",
         [](System&, Exchange& u) { return FormatFlag(u.GetTimeXfer() != 0); },
         [](System&, Exchange& u, const std::string& v) {
             return WithFlag(v, [&](int f) { return u.SetTimeXfer(f); });
         }},
        {"forwarding_start", ValueKind::kText, kPhaseLan, "time-based forwarding start, HH:MM",
         [](System&, Exchange& u) { return u.GetAbsXferStartTime(); },
         [](System&, Exchange& u, const std::string& v) {
             // The start and end times share kHintXferTime, so observers of either hear of both.
             return Notified(u, kHintXferTime, u.SetAbsXferStartTime(v), kTimeMessage);
         }},
        {"forwarding_end", ValueKind::kText, kPhaseLan, "time-based forwarding end, HH:MM",
         [](System&, Exchange& u) { return u.GetAbsXferEndTime(); },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintXferTime, u.SetAbsXferEndTime(v), kTimeMessage);
         }},
        {"group_hunting", ValueKind::kFlag, kPhaseLan, "group hunting function, ON or OFF",
         [](System&, Exchange& u) { return FormatFlag(u.GetBusyXfer() != 0); },
         [](System&, Exchange& u, const std::string& v) {
             return WithFlag(v, [&](int f) { return u.SetBusyXfer(f); });
         }},
        {"absence_transfer", ValueKind::kFlag, kPhaseLan, "absence transfer function, ON or OFF",
         [](System&, Exchange& u) { return FormatFlag(u.GetNoAnsXfer() != 0); },
         [](System&, Exchange& u, const std::string& v) {
             return WithFlag(v, [&](int f) { return u.SetNoAnsXfer(f); });
         }},
        {"absence_interval", ValueKind::kNumber, kPhaseLan,
         "absence transfer interval in seconds, 1 to 99",
         [](System&, Exchange& u) { return N(u.GetNoAnsTime()); },
         [](System&, Exchange& u, const std::string& v) {
             // The absence interval is kept in plain seconds, unlike the time limits below, which
             // are stored in tens.
             return WithNumber(v, 1, 99, [&](int n) { return u.SetNoAnsTime(n); });
         }},
        {"call_timeout", ValueKind::kNumber, kPhaseLan,
         "call time limit in seconds, 0 (none) or 10 to 990",
         [](System&, Exchange& u) { return TimeSeconds(u.GetAlertTime()); },
         [](System&, Exchange& u, const std::string& v) {
             return SetTimeLimit(u, v, &Exchange::SetAlertTime);
         }},
        {"conversation_timeout", ValueKind::kNumber, kPhaseLan,
         "conversation time limit in seconds, 0 (none) or 10 to 990",
         [](System&, Exchange& u) { return TimeSeconds(u.GetCnvTime()); },
         [](System&, Exchange& u, const std::string& v) {
             return SetTimeLimit(u, v, &Exchange::SetCnvTime);
         }},
        {"paging_timeout", ValueKind::kNumber, kPhaseLan,
         "paging time limit in seconds, 0 (none) or 10 to 990",
         [](System&, Exchange& u) { return TimeSeconds(u.GetPagTime()); },
         [](System&, Exchange& u, const std::string& v) {
             return SetTimeLimit(u, v, &Exchange::SetPagTime);
         }},
        {"oneshot_time", ValueKind::kNumber, kPhaseLan, "oneshot make time, 0 to 9",
         [](System&, Exchange& u) { return N(u.GetOneshotTime()); },
         [](System&, Exchange& u, const std::string& v) {
             return WithNumber(v, 0, 9, [&](int n) { return u.SetOneshotTime(n); });
         }},
        {"paging_response", ValueKind::kText, kPhaseLan, "AUTO (automatic response) or MANUAL",
         [](System&, Exchange& u) {
             // A stored mode of 1 shows as AUTO and any other value as MANUAL. The setter takes
             // the text and decides what it accepts.
             return std::string(u.GetPagAnswerMode() == 1 ? "AUTO" : "MANUAL");
         },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintFunction, u.SetPagAnswerMode(v), "Enter AUTO or MANUAL.");
         }},
        {"priority", ValueKind::kText, kPhaseLan, "PAGING or CONVERSATION priority",
         [](System&, Exchange& u) {
             // Any non-zero priority mode shows as PAGING.
             return std::string(u.GetPagPriorityMode() != 0 ? "PAGING" : "CONVERSATION");
         },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintFunction, u.SetPagPriorityMode(v),
                             "Enter PAGING or CONVERSATION.");
         }},
        {"calling_indication", ValueKind::kText, kPhaseLan, "CALL_ACTIVATED or RESPONSE_ACTIVATED",
         [](System&, Exchange& u) {
             return std::string(u.GetCallingPartyIndicationMode() == 1 ? "CALL_ACTIVATED"
                                                                       : "RESPONSE_ACTIVATED");
         },
         [](System&, Exchange& u, const std::string& v) {
             return Notified(u, kHintFunction, u.SetCallingPartyIndicationMode(v),
                             "Enter CALL_ACTIVATED or RESPONSE_ACTIVATED.");
         }},
        {"ds_out_mode", ValueKind::kText, kPhaseLan,
         "door station output: DS_REMOTE, DS_BUSY, DS_CALLING or DS_CONVERS",
         [](System&, Exchange& u) { return u.GetDsOutMode(); },
         [](System&, Exchange& u, const std::string& v) {
             // The offered test below hides this field on multi-interface units: AppendFields
             // skips it in listings, and ApplyOne refuses to set it there.
             return Notified(u, kHintFunction, u.SetDsOutMode(v),
                             "Enter DS_REMOTE, DS_BUSY, DS_CALLING or DS_CONVERS.");
         },
         [](Exchange& u) { return !IsMi(u); }},
        {"connectable", ValueKind::kNumberList, kPhaseReferences,
         "units this unit may talk to (both ways), for example 1-80",
         [](System& s, Exchange& u) {
             // Read and written over all GetMaxExchange slots, through SlotList and SetSlotList.
             return SlotList(u, &Exchange::GetConnectable, s.GetMaxExchange());
         },
         [](System& s, Exchange& u, const std::string& v) {
             return SetSlotList(s, u, v, &Exchange::SetConnectable);
         }},
        {"receive_multicast", ValueKind::kNumberList, kPhaseReferences,
         "units whose multicast this unit receives",
         [](System& s, Exchange& u) {
             return SlotList(u, &Exchange::GetReceiveMulticast, s.GetMaxExchange());
         },
         [](System& s, Exchange& u, const std::string& v) {
             return SetSlotList(s, u, v, &Exchange::SetReceiveMulticast);
         }},
        {"bgm_sources", ValueKind::kTextList, kPhaseReferences,
         "BGM channels 1.. : the audio input UNIT:INPUT of a multi-interface unit, or empty",
         [](System&, Exchange& u) {
             // Gives one entry per channel, empty where a channel has no source. Trailing empties
             // are dropped, so "1:2" means channel 1 from unit 1 input 2 and no other source,
             // while a gap keeps its place, as in ",1:3".
             std::vector<std::string> items;
             for (int channel = 1; channel <= u.GetBgmCount(); ++channel) {
                 items.push_back(PortRef(u.GetBgmSource(channel)));
             }
             while (!items.empty() && items.back().empty()) {
                 items.pop_back();
             }
             return JoinList(items);
         },
         [](System& s, Exchange& u, const std::string& v) {
             const std::vector<std::string> items = SplitList(v);
             // Fewer items than channels clears the remaining channels. Channels are set one by
             // one, so a bad item stops with the earlier channels already changed.
             if (static_cast<int>(items.size()) > u.GetBgmCount()) {
                 return "Up to " + N(u.GetBgmCount()) + " BGM channels.";
             }
             for (int channel = 1; channel <= u.GetBgmCount(); ++channel) {
                 AudioIn* input = nullptr;
                 const std::string item =
                     channel <= static_cast<int>(items.size()) ? items[channel - 1] : "";
                 // An empty item resolves to null and is passed to SetBgmSource to clear that
                 // channel.
                 if (!PortValue(s, item, &Exchange::GetAudioIn, input) ||
                     u.SetBgmSource(channel, input) == 0) {
                     return "No audio input " + item + ".";
                 }
             }
             return Notified(u, kHintBgm, 1, {});
         },
         [](Exchange& u) { return u.GetBgmCount() > 0; }},
    };
    return fields;
}

// Gives empty text for a member in no block group, else the group's number, which MoveToGroup
// reads back.
template <typename Member>
std::string GroupOf(const Member& member) {
    const BlockGroup* group = member.GetBlockGroup();
    return group != nullptr ? N(group->GetNumber()) : "";
}

// A block group number, or empty for none (as a member can be after its unit was
// replaced).
std::string MoveToGroup(System& s, BlockGroupMember& member, const std::string& v) {
    // Empty text takes the member out of its current group, if it has one. Otherwise a number from
    // 0 to max moves it there; group 0 is a real group, not none. Moving to the group it is
    // already in notifies nothing.
    const int max = s.GetMaxBlockGroup();
    if (v.empty()) {
        if (BlockGroup* old = member.GetBlockGroup()) {
            old->RemoveMember(&member);
            old->SetChanged();
            old->NotifyObservers(kHintMembers);
        }
        return {};
    }
    long long number = 0;
    if (!ParseInt(v, number) || number < 0 || number > max) {
        return RangeMessage(0, max);
    }
    BlockGroup* group = s.GetBlockGroup(static_cast<int>(number));
    if (member.GetBlockGroup() != group) {
        // Only the target group is notified of the move.
        group->MoveMember(&member);
        group->SetChanged();
        group->NotifyObservers(kHintMembers);
    }
    return {};
}

std::string SetGroupOf(System& s, BlockGroupMember& member, Observable& object,
                       const std::string& v) {
    // After a successful move, the member's own object is notified as well as the group.
    // contact_out's group field calls MoveToGroup directly and skips this step.
    const std::string refusal = MoveToGroup(s, member, v);
    return refusal.empty() ? Notified(object, nullptr, 1, {}) : refusal;
}

std::string ZoneOf(const Paging* zone) {
    // Gives empty for no zone, else the zone's number, which ZoneValue reads back.
    return zone != nullptr ? N(zone->GetNumber()) : "";
}

bool ZoneValue(System& s, const std::string& v, Paging*& zone) {
    // Unlike StationValue, any number from 0 to GetMaxPagingZone is accepted; the pointer comes
    // straight from GetPagingZone. Empty text means no zone.
    zone = nullptr;
    if (v.empty()) {
        return true;
    }
    long long number = 0;
    if (!ParseInt(v, number) || number < 0 || number > s.GetMaxPagingZone()) {
        return false;
    }
    zone = s.GetPagingZone(static_cast<int>(number));
    return true;
}

const std::vector<Field<AudioIn>>& AudioInFields() {
    static const std::vector<Field<AudioIn>> fields = {
        {"mode", ValueKind::kText, kPhaseValues, "NONE, PBX, TIE_LINE, AUX_INPUT_PAG or BGM",
         [](System&, AudioIn& p) { return p.GetMode(); },
         [](System&, AudioIn& p, const std::string& v) {
             // The old mode is read first and set back when SetMode returns 0, so a refused mode
             // leaves the previous mode text in place. line_attr and line_start below do the same.
             const std::string old = p.GetMode();
             if (p.SetMode(v) == 0) {
                 p.SetMode(old);
                 return std::string("Enter NONE, PBX, TIE_LINE, AUX_INPUT_PAG or BGM.");
             }
             return Notified(p, kHintAudioInMode, 1, {});
         }},
        {"access", ValueKind::kText, kPhaseValues, "access no.: up to 2 digits, or NONE",
         [](System&, AudioIn& p) { return p.GetAccess(); },
         [](System&, AudioIn& p, const std::string& v) {
             return Notified(p, kHintAudioIn, p.SetAccess(v), kAccessMessage);
         }},
        {"line_attr", ValueKind::kText, kPhaseValues, "PB, DP10 or DP20",
         [](System&, AudioIn& p) { return p.GetLineAttr(); },
         [](System&, AudioIn& p, const std::string& v) {
             const std::string old = p.GetLineAttr();
             if (p.SetLineAttr(v) == 0) {
                 p.SetLineAttr(old);
                 return std::string("Enter PB, DP10 or DP20.");
             }
             return Notified(p, kHintAudioIn, 1, {});
         }},
        {"line_start", ValueKind::kText, kPhaseValues,
         "WINK_START, SECOND_DIAL_TONE or TIMING_START",
         [](System&, AudioIn& p) { return p.GetLineStart(); },
         [](System&, AudioIn& p, const std::string& v) {
             const std::string old = p.GetLineStart();
             if (p.SetLineStart(v) == 0) {
                 p.SetLineStart(old);
                 return std::string("Enter WINK_START, SECOND_DIAL_TONE or TIMING_START.");
             }
             return Notified(p, kHintAudioIn, 1, {});
         }},
        {"input_level", ValueKind::kNumber, kPhaseValues, "input sensitivity 0 to 3 (shown 1 to 4)",
         [](System&, AudioIn& p) { return N(p.GetInputLevel()); },
         [](System&, AudioIn& p, const std::string& v) {
             // Stored as 0 to 3; per the help text, the pages show it as 1 to 4.
             return WithNumber(v, 0, 3, [&](int n) { return p.SetInputLevel(n); });
         }},
        {"zone", ValueKind::kText, kPhaseReferences, "paging zone 0 to 160, or empty",
         [](System&, AudioIn& p) { return ZoneOf(p.GetPagingZone()); },
         [](System& s, AudioIn& p, const std::string& v) {
             // An out-of-range zone gives the range message built from the current maximum zone,
             // for example "Enter number. (0-160)".
             Paging* zone = nullptr;
             if (!ZoneValue(s, v, zone)) {
                 return RangeMessage(0, s.GetMaxPagingZone());
             }
             return Notified(p, kHintAudioIn, p.SetPagingZone(zone), {});
         }},
        {"group", ValueKind::kText, kPhaseReferences,
         "group-blocking group 0 to 31, or empty for none",
         [](System&, AudioIn& p) { return GroupOf(p); },
         [](System& s, AudioIn& p, const std::string& v) { return SetGroupOf(s, p, p, v); }},
    };
    return fields;
}

const std::vector<Field<AudioOut>>& AudioOutFields() {
    static const std::vector<Field<AudioOut>> fields = {
        {"mode", ValueKind::kText, kPhaseValues, "NONE, PBX, TIE_LINE or PA_PAG",
         [](System&, AudioOut& p) { return p.GetMode(); },
         [](System&, AudioOut& p, const std::string& v) {
             // Same restore-on-refusal pattern as the audio input mode, with kHintAudioOutMode on
             // success.
             const std::string old = p.GetMode();
             if (p.SetMode(v) == 0) {
                 p.SetMode(old);
                 return std::string("Enter NONE, PBX, TIE_LINE or PA_PAG.");
             }
             return Notified(p, kHintAudioOutMode, 1, {});
         }},
        {"output_level", ValueKind::kNumber, kPhaseValues, "output level 0 to 3 (shown 1 to 4)",
         [](System&, AudioOut& p) { return N(p.GetOutputLevel()); },
         [](System&, AudioOut& p, const std::string& v) {
             return WithNumber(v, 0, 3, [&](int n) { return p.SetOutputLevel(n); });
         }},
    };
    return fields;
}

const std::vector<Field<ContactIn>>& ContactInFields() {
    static const std::vector<Field<ContactIn>> fields = {
        {"mode", ValueKind::kText, kPhaseValues,
         "NONE, LEVEL, EDGE, AUX_INPUT_PAG, BUSY_INPUT1 or BUSY_INPUT2",
         [](System&, ContactIn& p) { return p.GetMode(); },
         [](System&, ContactIn& p, const std::string& v) {
             // Restores the old mode on refusal like the other port modes. On success it returns
             // empty directly and notifies no observers.
             const std::string old = p.GetMode();
             if (p.SetMode(v) == 0) {
                 p.SetMode(old);
                 return std::string(
                     "Enter NONE, LEVEL, EDGE, AUX_INPUT_PAG, BUSY_INPUT1 or BUSY_INPUT2.");
             }
             return std::string();
         }},
        {"zone", ValueKind::kText, kPhaseReferences, "paging zone 0 to 160, or empty",
         [](System&, ContactIn& p) { return ZoneOf(p.GetPagingZone()); },
         [](System& s, ContactIn& p, const std::string& v) {
             // The results of the zone, input signal and bridge output setters are not checked, so
             // an in-range zone or a resolved port is always accepted.
             Paging* zone = nullptr;
             if (!ZoneValue(s, v, zone)) {
                 return RangeMessage(0, s.GetMaxPagingZone());
             }
             p.SetPagingZone(zone);
             return std::string();
         }},
        {"input_signal", ValueKind::kText, kPhaseReferences, "audio input UNIT:INPUT, or empty",
         [](System&, ContactIn& p) { return PortRef(p.GetInputSignal()); },
         [](System& s, ContactIn& p, const std::string& v) {
             // Must name an audio input as UNIT:INPUT; empty text clears it.
             AudioIn* input = nullptr;
             if (!PortValue(s, v, &Exchange::GetAudioIn, input)) {
                 return "No audio input " + v + ".";
             }
             p.SetInputSignal(input);
             return std::string();
         }},
        {"bridge_output", ValueKind::kText, kPhaseReferences,
         "interlocked contact output UNIT:OUTPUT, or empty",
         [](System&, ContactIn& p) { return PortRef(p.GetBridgeOutput()); },
         [](System& s, ContactIn& p, const std::string& v) {
             ContactOut* output = nullptr;
             if (!PortValue(s, v, &Exchange::GetContactOut, output)) {
                 return "No contact output " + v + ".";
             }
             p.SetBridgeOutput(output);
             return std::string();
         }},
    };
    return fields;
}

const std::vector<Field<ContactOut>>& ContactOutFields() {
    static const std::vector<Field<ContactOut>> fields = {
        {"access_no", ValueKind::kText, kPhaseValues,
         "Access No.: control number digits long, 1 to 1024, or empty",
         [](System&, ContactOut& p) { return p.GetOperationNumber(); },
         [](System& s, ContactOut& p, const std::string& v) {
             // An unchanged text returns at once, so SetAccessNumber runs only for a new value.
             if (v == p.GetOperationNumber()) {
                 return std::string();
             }
             // The check result picks the message. kDigits names the current control number digit
             // count, for example "Enter 3 digits number." when ctrl_no_digits is 3.
             switch (SetAccessNumber(p, s.GetCtrlNoDigits(), v)) {
                 case AccessNumberCheck::kDigits:
                     return DigitsMessage(s.GetCtrlNoDigits());
                 case AccessNumberCheck::kRange:
                     return RangeMessage(1, 1024);
                 case AccessNumberCheck::kAccepted:
                 default:
                     return std::string();
             }
         }},
        {"group", ValueKind::kText, kPhaseReferences,
         "group-blocking group 0 to 31, or empty for none",
         [](System&, ContactOut& p) { return GroupOf(p); },
         [](System& s, ContactOut& p, const std::string& v) { return MoveToGroup(s, p, v); }},
    };
    return fields;
}

std::string SetTransfer(System& s, Station& st, const std::string& v,
                        int (Station::*set)(Station*)) {
    // Empty text clears the transfer target. A station naming itself is refused as invalid, and so
    // is any reference FindStationRef cannot resolve, including a station number that is not
    // unique.
    Station* target = nullptr;
    if (!StationValue(s, v, target) || target == &st) {
        return kInvalidStation;
    }
    return Notified(st, nullptr, (st.*set)(target), kInvalidStation);
}

std::string StationList(const std::vector<Station*>& stations) {
    // Writes each station in UNIT:LINE form, in list order.
    std::vector<std::string> items;
    for (const Station* station : stations) {
        items.push_back(StationRef(station));
    }
    return JoinList(items);
}

// Called stations and group call members as the function page takes them: no
// station, or the station itself: "Invalid station number."; already listed, or
// the list full: "Station no. duplicated."
std::string SetStationList(System& s, Station& st, const std::string& v,
                           const std::vector<Station*>& (Station::*get)() const,
                           int (Station::*add)(Station*), int (Station::*remove)(Station*)) {
    // Checks the whole list before the station is touched. Empty items, unknown stations and the
    // station itself refuse with kInvalidStation, and a repeated station refuses with kDuplicated.
    std::vector<Station*> wanted;
    for (const std::string& item : SplitList(v)) {
        Station* target = nullptr;
        if (item.empty() || !StationValue(s, item, target) || target == &st) {
            return kInvalidStation;
        }
        if (std::find(wanted.begin(), wanted.end(), target) != wanted.end()) {
            return kDuplicated;
        }
        wanted.push_back(target);
    }
    // More than 15 entries also gives kDuplicated, the page's text for a full list.
    if (wanted.size() > 15) {
        return kDuplicated;
    }
    // Removes the old entries from a copy, because remove edits the list that get returns.
    const std::vector<Station*> old = (st.*get)();
    for (Station* station : old) {
        (st.*remove)(station);
    }
    for (Station* station : wanted) {
        // A refused add is detected by the list size not growing. The old entries are already gone
        // at that point, and only the additions before it remain.
        const size_t before = (st.*get)().size();
        (st.*add)(station);
        if ((st.*get)().size() == before) {
            return kDuplicated;
        }
    }
    return Notified(st, nullptr, 1, {});
}

std::string MonitorList(Station& st, int group) {
    // Covers the 16 positions of one scan monitor group. Trailing empty positions are dropped,
    // while gaps keep their place; for example, ",1:2" puts 1:2 at position 2.
    std::vector<std::string> items;
    for (int position = 1; position <= 16; ++position) {
        items.push_back(StationRef(st.GetMonitorStation(group, position)));
    }
    while (!items.empty() && items.back().empty()) {
        items.pop_back();
    }
    return JoinList(items);
}

std::string SetMonitorList(System& s, Station& st, int group, const std::string& v) {
    // Unlike the other station lists, empty items are allowed and leave a position empty. The same
    // station may also appear twice.
    const std::vector<std::string> items = SplitList(v);
    if (items.size() > 16) {
        return "Up to 16 stations per scan monitor group.";
    }
    std::vector<Station*> stations;
    for (const std::string& item : items) {
        Station* target = nullptr;
        if (!StationValue(s, item, target)) {
            return kInvalidStation;
        }
        stations.push_back(target);
    }
    // Pads to 16 with null, so every position is written and positions not given are cleared.
    stations.resize(16, nullptr);
    for (int position = 1; position <= 16; ++position) {
        st.SetMonitorStation(group, position, stations[static_cast<size_t>(position - 1)]);
    }
    return Notified(st, nullptr, 1, {});
}

std::string SetDial(System& s, Station& st, const char* key, const std::string& v) {
    // A door station's Dial 0 calls a master station: it must name one.
    if (st.IsDoorStation() && std::string_view(key) == "onetouch_0" && !v.empty() &&
        s.FindStation(v) == nullptr) {
        return kInvalidStation;
    }
    // SetOnetouch decides which dial texts it accepts; a refusal gives the key rules.
    return Notified(st, nullptr, st.SetOnetouch(key, v), kDialMessage);
}

template <int (Station::*Set)(int), int (Station::*Get)() const>
Field<Station> StationFlag(const char* name, const char* help) {
    return {name,
            ValueKind::kFlag,
            kPhaseValues,
            help,
            [](System&, Station& st) { return FormatFlag((st.*Get)() != 0); },
            [](System&, Station& st, const std::string& v) {
                return WithFlag(v, [&](int f) {
                    return Notified(st, nullptr, (st.*Set)(f), "-").empty() ? 1 : 0;
                });
            },
            nullptr};
}

template <int (Station::*Set)(int), int (Station::*Get)() const>
Field<Station> StationLevel(const char* name, const char* help, int min, int max) {
    return {name,
            ValueKind::kNumber,
            kPhaseValues,
            help,
            [](System&, Station& st) { return N((st.*Get)()); },
            [min, max](System&, Station& st, const std::string& v) {
                return WithNumber(v, min, max, [&](int n) {
                    return Notified(st, nullptr, (st.*Set)(n), "-").empty() ? 1 : 0;
                });
            },
            nullptr};
}

Field<Station> Transfer(const char* name, const char* help, int (Station::*set)(Station*),
                        Station* (Station::*get)() const) {
    return {
        name,
        ValueKind::kText,
        kPhaseReferences,
        help,
        [get](System&, Station& st) { return StationRef((st.*get)()); },
        [set](System& s, Station& st, const std::string& v) { return SetTransfer(s, st, v, set); },
        nullptr};
}

Field<Station> Dial(const char* name, const char* key,
                    int (Station::*set)(const std::string&, const std::string&),
                    std::string (Station::*get)(const std::string&) const, int phase) {
    return {name,
            ValueKind::kText,
            phase,
            "dial text: 0-9 * # P F, up to 20",
            [key, get](System&, Station& st) { return (st.*get)(key); },
            [key, set](System& s, Station& st, const std::string& v) {
                // Only setters equal to SetOnetouch go through SetDial, so the door station check
                // never applies to autodial keys.
                if (set == &Station::SetOnetouch) {
                    return SetDial(s, st, key, v);
                }
                return Notified(st, nullptr, (st.*set)(key, v), kDialMessage);
            },
            nullptr};
}

Field<Station> Monitor(const char* name, int group) {
    return {name,
            ValueKind::kTextList,
            kPhaseReferences,
            "scan monitor group: up to 16 stations in order (empty entries allowed)",
            [group](System&, Station& st) { return MonitorList(st, group); },
            [group](System& s, Station& st, const std::string& v) {
                return SetMonitorList(s, st, group, v);
            },
            nullptr};
}

std::vector<Field<Station>> MakeStationFields() {
    // Built by a function because the helper templates return Field values that are appended one
    // by one. The order here is the order of listings, exports and FieldHelp.
    std::vector<Field<Station>> fields = {
        {"model", ValueKind::kText, kPhaseStationModel,
         "NONE, VR-6200MS, VR-6230MS, VR-6240MS, VR-6250MS, VR-6270MS, VR-6290DS (IP station "
         "units keep their own)",
         [](System&, Station& st) { return std::string(st.GetModelName()); }, nullptr},
        {"number", ValueKind::kText, kPhaseStationNumber,
         "station number, station number digits long, or NONE",
         [](System&, Station& st) { return st.GetStaNo(); },
         [](System& s, Station& st, const std::string& v) {
             // The refusal names the current digit count, for example "Enter 3 digits number."
             // when sta_no_digits is 3. kHintStaNo tells observers the number changed.
             return Notified(st, kHintStaNo, st.SetStaNo(v), DigitsMessage(s.GetStaNoDigits()));
         }},
        {"name", ValueKind::kText, kPhaseValues, "station name, up to 8 characters",
         [](System&, Station& st) { return st.GetStaName(); },
         [](System&, Station& st, const std::string& v) {
             return Notified(st, kHintStaName, st.SetStaName(v), kName8);
         }},
        {"group", ValueKind::kText, kPhaseReferences,
         "group-blocking group 0 to 31, or empty for none",
         [](System&, Station& st) { return GroupOf(st); },
         [](System& s, Station& st, const std::string& v) { return SetGroupOf(s, st, st, v); }},
        {"incoming_call", ValueKind::kText, kPhaseValues,
         "AUTO (automatic connection) or MANUAL (continuous call)",
         [](System&, Station& st) {
             // Receipt mode 1 is AUTO. The setter accepts only AUTO, auto, MANUAL or manual, so a
             // mixed case such as "Auto" is refused.
             return std::string(st.GetReceiptMode() == 1 ? "AUTO" : "MANUAL");
         },
         [](System&, Station& st, const std::string& v) {
             int mode = 0;
             if (v == "AUTO" || v == "auto") {
                 mode = 1;
             } else if (v != "MANUAL" && v != "manual") {
                 return std::string("Enter AUTO or MANUAL.");
             }
             return Notified(st, nullptr, st.SetReceiptMode(mode), {});
         }},
    };
    fields.push_back(StationFlag<&Station::SetAutoCallTone, &Station::GetAutoCallTone>(
        "auto_call_tone", "call tone with automatic connection"));
    fields.push_back(StationFlag<&Station::SetManualCallTone, &Station::GetManualCallTone>(
        "manual_call_tone", "call tone with continuous call"));
    fields.push_back(StationLevel<&Station::SetMicLevel, &Station::GetMicLevel>(
        "mic_level", "microphone sensitivity 1 to 3", 1, 3));
    fields.push_back(StationLevel<&Station::SetSpeakerLevel, &Station::GetSpeakerLevel>(
        "speaker_level", "speaker output 1 to 5", 1, 5));
    fields.push_back(StationLevel<&Station::SetSignalLevel, &Station::GetSignalLevel>(
        "call_volume", "call volume 1 to 5", 1, 5));
    fields.push_back(StationFlag<&Station::SetDoorStationMode, &Station::GetDoorStationMode>(
        "door_station_mode", "door station mode"));
    fields.push_back(StationFlag<&Station::SetPriorityAccess, &Station::GetPriorityAccess>(
        "priority_access", "access to priority call operation"));
    fields.push_back(StationFlag<&Station::SetPriorityRefusal, &Station::GetPriorityRefusal>(
        "priority_refusal", "refusal of priority call operation"));
    fields.push_back(StationFlag<&Station::SetPagingAccess, &Station::GetPagingAccess>(
        "paging_access", "access to paging call operation"));
    fields.push_back(StationFlag<&Station::SetControlAccess, &Station::GetControlAccess>(
        "control_access", "external equipment control"));
    // The BGM input is a level-style number from 0, meaning none, to 8.
    fields.push_back(StationLevel<&Station::SetBgmInput, &Station::GetBgmInput>(
        "bgm_input", "BGM input received, 0 (none) to 8", 0, 8));
    fields.push_back(StationLevel<&Station::SetMonitorTime, &Station::GetMonitorTime>(
        "monitor_time", "scan monitor sequencing time in seconds, 1 to 10", 1, 10));
    // A reference that does not resolve is refused. A 0 from SetDoorRemote meets an empty refusal
    // in Notified, so it still returns empty.
    fields.push_back({"door_remote", ValueKind::kText, kPhaseReferences,
                      "door remote contact output UNIT:OUTPUT of a multi-interface unit, or empty",
                      [](System&, Station& st) { return PortRef(st.GetDoorRemote()); },
                      [](System& s, Station& st, const std::string& v) {
                          ContactOut* output = nullptr;
                          if (!PortValue(s, v, &Exchange::GetContactOut, output)) {
                              return "No contact output " + v + ".";
                          }
                          return Notified(st, nullptr, st.SetDoorRemote(output), {});
                      },
                      nullptr});
    fields.push_back({"calling_output", ValueKind::kText, kPhaseReferences,
                      "calling station indication/CCTV contact output UNIT:OUTPUT, or empty",
                      [](System&, Station& st) { return PortRef(st.GetCallingOutput()); },
                      [](System& s, Station& st, const std::string& v) {
                          ContactOut* output = nullptr;
                          if (!PortValue(s, v, &Exchange::GetContactOut, output)) {
                              return "No contact output " + v + ".";
                          }
                          return Notified(st, nullptr, st.SetCallingOutput(output), {});
                      },
                      nullptr});
    // Both station lists use SetStationList through member pointers, so they share its checks and
    // its 15-entry limit.
    fields.push_back({"group_call", ValueKind::kTextList, kPhaseReferences,
                      "group call members, up to 15 stations",
                      [](System&, Station& st) { return StationList(st.GetGroupMembers()); },
                      [](System& s, Station& st, const std::string& v) {
                          return SetStationList(s, st, v, &Station::GetGroupMembers,
                                                &Station::AddGroupMember,
                                                &Station::RemoveGroupMember);
                      },
                      nullptr});
    fields.push_back({"called", ValueKind::kTextList, kPhaseReferences, "called stations, up to 15",
                      [](System&, Station& st) { return StationList(st.GetCalledStations()); },
                      [](System& s, Station& st, const std::string& v) {
                          return SetStationList(s, st, v, &Station::GetCalledStations,
                                                &Station::AddCalled, &Station::RemoveCalled);
                      },
                      nullptr});
    fields.push_back(Transfer("call_forwarding", "call forwarding to: a station, or empty",
                              &Station::SetCallForwarding, &Station::GetCallForwarding));
    fields.push_back(Transfer("time_forwarding",
                              "time-based call forwarding to: a station, or empty",
                              &Station::SetTimeForwarding, &Station::GetTimeForwarding));
    fields.push_back(Transfer("absence_transfer", "absence transfer to: a station, or empty",
                              &Station::SetAbsenceTransfer, &Station::GetAbsenceTransfer));
    fields.push_back(Transfer("group_hunting", "group hunting to: a station, or empty",
                              &Station::SetGroupHunting, &Station::GetGroupHunting));
    // Dial 0 of a door station names its master station: after the numbers.
    fields.push_back(
        Dial("dial_7", "onetouch_7", &Station::SetOnetouch, &Station::GetOnetouch, kPhaseValues));
    fields.push_back(
        Dial("dial_8", "onetouch_8", &Station::SetOnetouch, &Station::GetOnetouch, kPhaseValues));
    fields.push_back(
        Dial("dial_9", "onetouch_9", &Station::SetOnetouch, &Station::GetOnetouch, kPhaseValues));
    fields.push_back(Dial("dial_0", "onetouch_0", &Station::SetOnetouch, &Station::GetOnetouch,
                          kPhaseReferences));
    fields.push_back(Dial("dial_offhook", "onetouch_oh", &Station::SetOnetouch,
                          &Station::GetOnetouch, kPhaseValues));
    // For autodial entries the field names equal the keys, so each loop pass uses key twice.
    static const char* const kAutodial[] = {"autodial_1", "autodial_2", "autodial_3", "autodial_4",
                                            "autodial_5", "autodial_6", "autodial_7", "autodial_8"};
    for (const char* key : kAutodial) {
        fields.push_back(
            Dial(key, key, &Station::SetAutodial, &Station::GetAutodial, kPhaseValues));
    }
    // One field for each of the four scan monitor groups, with the group number fixed in each
    // lambda.
    fields.push_back(Monitor("monitor_1", 1));
    fields.push_back(Monitor("monitor_2", 2));
    fields.push_back(Monitor("monitor_3", 3));
    fields.push_back(Monitor("monitor_4", 4));
    return fields;
}

const std::vector<Field<Station>>& StationFields() {
    // Initialized once, on first use. The language makes the initialization of a function-local
    // static thread-safe.
    static const std::vector<Field<Station>> fields = MakeStationFields();
    return fields;
}

const std::vector<Field<Paging>>& ZoneFields() {
    static const std::vector<Field<Paging>> fields = {
        {"name", ValueKind::kText, kPhaseValues, "zone name, 1 to 8 characters",
         [](System&, Paging& z) { return z.GetName(); },
         [](System&, Paging& z, const std::string& v) {
             return Notified(z, nullptr, z.SetName(v), kName8);
         }},
        {"stations", ValueKind::kTextList, kPhaseReferences, "stations paged, up to 160",
         [](System&, Paging& z) { return StationList(z.GetStations()); },
         [](System& s, Paging& z, const std::string& v) {
             // Empty items and unknown stations are refused, but repeats are not checked here. The
             // list is checked and capped at 160 before RemoveAllStations, so a refused list
             // leaves the zone unchanged. AddStation's results are not checked.
             std::vector<Station*> wanted;
             for (const std::string& item : SplitList(v)) {
                 Station* station = nullptr;
                 if (item.empty() || !StationValue(s, item, station)) {
                     return std::string(kInvalidStation);
                 }
                 wanted.push_back(station);
             }
             if (wanted.size() > 160) {
                 return std::string("Up to 160 stations per zone.");
             }
             z.RemoveAllStations();
             for (Station* station : wanted) {
                 z.AddStation(station);
             }
             return Notified(z, kHintMembers, 1, {});
         }},
        {"pa_outputs", ValueKind::kTextList, kPhaseReferences,
         "PA paging outputs UNIT:OUTPUT of exchanges",
         [](System&, Paging& z) {
             std::vector<std::string> items;
             for (const AudioOut* output : z.GetPaOutputs()) {
                 items.push_back(PortRef(output));
             }
             return JoinList(items);
         },
         [](System& s, Paging& z, const std::string& v) {
             // Same replace-after-check pattern as stations. Outputs must be named as UNIT:OUTPUT,
             // and an empty item refuses with "No audio output .".
             std::vector<AudioOut*> wanted;
             for (const std::string& item : SplitList(v)) {
                 AudioOut* output = nullptr;
                 if (item.empty() || !PortValue(s, item, &Exchange::GetAudioOut, output)) {
                     return "No audio output " + item + ".";
                 }
                 wanted.push_back(output);
             }
             if (wanted.size() > 160) {
                 return std::string("Up to 160 outputs per zone.");
             }
             z.RemoveAllPaOutputs();
             for (AudioOut* output : wanted) {
                 z.AddPaOutput(output);
             }
             return Notified(z, kHintMembers, 1, {});
         }},
    };
    return fields;
}

const std::vector<Field<BlockGroup>>& GroupFields() {
    static const std::vector<Field<BlockGroup>> fields = {
        {"blocked_groups", ValueKind::kNumberList, kPhaseReferences,
         "groups whose members this group's members may not call",
         [](System&, BlockGroup& g) {
             std::vector<int> numbers;
             for (const BlockGroup* blocked : g.GetBlockedGroups()) {
                 numbers.push_back(blocked->GetNumber());
             }
             return FormatNumberList(numbers);
         },
         [](System& s, BlockGroup& g, const std::string& v) {
             // Numbers from 0 to the maximum, ranges allowed, replace the whole set. Group numbers
             // are turned into objects through GetBlockGroup when they are added.
             std::vector<int> numbers;
             if (!ParseNumberList(v, 0, s.GetMaxBlockGroup(), numbers)) {
                 return RangeMessage(0, s.GetMaxBlockGroup());
             }
             // Removes from a copy, because RemoveBlockedGroup edits the list.
             const std::vector<BlockGroup*> old = g.GetBlockedGroups();
             for (BlockGroup* blocked : old) {
                 g.RemoveBlockedGroup(blocked);
             }
             for (int number : numbers) {
                 g.AddBlockedGroup(s.GetBlockGroup(number));
             }
             return Notified(g, nullptr, 1, {});
         }},
        {"blocked_zones", ValueKind::kNumberList, kPhaseReferences,
         "paging zones this group's members may not page",
         [](System&, BlockGroup& g) {
             std::vector<int> numbers;
             for (const Paging* zone : g.GetBlockedZones()) {
                 numbers.push_back(zone->GetNumber());
             }
             return FormatNumberList(numbers);
         },
         [](System& s, BlockGroup& g, const std::string& v) {
             // Same as blocked_groups, for paging zones 0 to GetMaxPagingZone.
             std::vector<int> numbers;
             if (!ParseNumberList(v, 0, s.GetMaxPagingZone(), numbers)) {
                 return RangeMessage(0, s.GetMaxPagingZone());
             }
             const std::vector<Paging*> old = g.GetBlockedZones();
             for (Paging* zone : old) {
                 g.RemoveBlockedZone(zone);
             }
             for (int number : numbers) {
                 g.AddBlockedZone(s.GetPagingZone(number));
             }
             return Notified(g, nullptr, 1, {});
         }},
    };
    return fields;
}

// Remote response groups, named by their representative station.
const std::vector<Field<Station>>& RemoteFields() {
    // Keyed by the representative station. The getter gives empty for a station that is in no
    // group, or that is only a member, so ListSettings emits one entry per group.
    static const std::vector<Field<Station>> fields = {
        {"members", ValueKind::kTextList, kPhaseRemote,
         "the stations answering together, up to 16, the representative first (empty: "
         "dissolved)",
         [](System&, Station& rep) {
             const RemoteAnsGroup* group = rep.GetRemoteGroup();
             if (group == nullptr || group->GetRepresentative() != &rep) {
                 return std::string();
             }
             // The representative always comes first, then the other members in the group's order.
             std::vector<Station*> members{&rep};
             for (Station* member : group->GetMembers()) {
                 if (member != &rep) {
                     members.push_back(member);
                 }
             }
             return StationList(members);
         },
         [](System& s, Station& rep, const std::string& v) {
             // Checks every item before any group is changed: empty or unknown stations, then
             // repeats, then the member limit, then that the first item is rep itself.
             std::vector<Station*> wanted;
             for (const std::string& item : SplitList(v)) {
                 Station* station = nullptr;
                 if (item.empty() || !StationValue(s, item, station)) {
                     return std::string(kInvalidStation);
                 }
                 if (std::find(wanted.begin(), wanted.end(), station) != wanted.end()) {
                     return std::string(kDuplicated);
                 }
                 wanted.push_back(station);
             }
             if (wanted.size() > static_cast<size_t>(RemoteAnsGroup::kMaxMembers)) {
                 return "Up to " + N(RemoteAnsGroup::kMaxMembers) + " stations can be preset.";
             }
             if (!wanted.empty() && wanted.front() != &rep) {
                 return std::string("The representative station comes first.");
             }
             // A station already in a different group is refused instead of being taken out of it.
             // Members of rep's own current group pass.
             for (Station* station : wanted) {
                 RemoteAnsGroup* other = station->GetRemoteGroup();
                 if (other != nullptr && other != rep.GetRemoteGroup()) {
                     return "Station " + StationRef(station) +
                            " answers in another remote response group.";
                 }
             }
             // The old group is emptied and deleted before a new one is built, so resubmitting the
             // same members rebuilds the group.
             if (RemoteAnsGroup* group = rep.GetRemoteGroup()) {
                 const std::vector<Station*> old = group->GetMembers();
                 for (Station* member : old) {
                     group->RemoveMember(member);
                 }
                 s.DeleteRemoteGroup(group);
             }
             // An empty list stops after the deletion, which dissolves the group.
             if (wanted.empty()) {
                 return std::string();
             }
             // The group is taken from System::GetRemoteGroup for rep, filled in the given order,
             // and rep is set as representative before observers hear of it.
             RemoteAnsGroup* group = s.GetRemoteGroup(&rep);
             for (Station* station : wanted) {
                 group->AddMember(station);
             }
             group->SetRepresentative(&rep);
             return Notified(*group, kHintMembers, 1, {});
         }},
    };
    return fields;
}

// ---------------------------------------------------------------------------
// Paths.

enum class Scope {
    // One value per path head and port kind. kRemote resolves to a Station, like kStation, but
    // uses RemoteFields.
    kSystem,
    kUnit,
    kAudioIn,
    kAudioOut,
    kContactIn,
    kContactOut,
    kStation,
    kZone,
    kGroup,
    kRemote
};

struct ParsedPath {
    Scope scope = Scope::kSystem;
    // The unit's slot for unit and port scopes.
    int unit = 0;
    // The port number for port scopes, or the zone or group number.
    int index = 0;
    std::string ref;    // station reference as given
    std::string field;  // empty: the whole object
};

// Keeps empty parts, so "unit..x" gives "unit", "", "x" and ParsePath can refuse them. A UNIT:LINE
// reference holds no dot and stays one part. When no dot is left, substr with npos takes the rest
// of the text.
std::vector<std::string_view> SplitDots(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// Accepts a plain non-negative decimal up to 100000. The cap keeps the cast to int in range, and
// the sign test refuses "-0", which ParseInt reads as 0.
bool Number(std::string_view text, int& value) {
    long long parsed = 0;
    if (!ParseInt(text, parsed) || parsed < 0 || parsed > 100000 || text[0] == '+' ||
        text[0] == '-') {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// The shape of a path; `allow_object` accepts paths that stop before the field.
bool ParsePath(std::string_view path, bool allow_object, ParsedPath& parsed, std::string& error) {
    // The error is set up front, so every false return carries "unknown path: ...". finish checks
    // the part count: exactly `consumed` parts names an object and passes only when allow_object
    // is set, and one more non-empty part is the field name.
    const std::vector<std::string_view> parts = SplitDots(path);
    error = "unknown path: " + std::string(path);
    auto finish = [&](size_t consumed) {
        if (parts.size() == consumed) {
            return allow_object;
        }
        if (parts.size() != consumed + 1 || parts[consumed].empty()) {
            return false;
        }
        parsed.field = std::string(parts[consumed]);
        return true;
    };
    // SplitDots always returns at least one part, so parts[0] exists even for an empty path.
    const std::string_view head = parts[0];
    if (head == "system") {
        parsed.scope = Scope::kSystem;
        return finish(1);
    }
    if (parts.size() < 2) {
        return false;
    }
    if (head == "unit") {
        if (!Number(parts[1], parsed.unit)) {
            return false;
        }
        parsed.scope = Scope::kUnit;
        // Four or more parts name a port, as in unit.N.KIND.K or unit.N.KIND.K.field. With three
        // parts the third is a unit field; for example, unit.3.ip_address finishes at 2 with field
        // ip_address.
        if (parts.size() >= 4) {
            const std::string_view kind = parts[2];
            if (kind == "audio_in") {
                parsed.scope = Scope::kAudioIn;
            } else if (kind == "audio_out") {
                parsed.scope = Scope::kAudioOut;
            } else if (kind == "contact_in") {
                parsed.scope = Scope::kContactIn;
            } else if (kind == "contact_out") {
                parsed.scope = Scope::kContactOut;
            } else {
                return false;
            }
            if (!Number(parts[3], parsed.index)) {
                return false;
            }
            return finish(4);
        }
        return finish(2);
    }
    if (head == "station" || head == "remote") {
        parsed.scope = head == "station" ? Scope::kStation : Scope::kRemote;
        // The station reference is kept as written and resolved later by FindStationRef, so either
        // UNIT:LINE or a number works.
        parsed.ref = std::string(parts[1]);
        return !parsed.ref.empty() && finish(2);
    }
    if (head == "zone" || head == "group") {
        parsed.scope = head == "zone" ? Scope::kZone : Scope::kGroup;
        return Number(parts[1], parsed.index) && finish(2);
    }
    return false;
}

template <typename T>
const Field<T>* FindField(const std::vector<Field<T>>& fields, std::string_view name) {
    // A linear search by name; the tables are small and built once.
    for (const Field<T>& field : fields) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

// Calls fn with the scope's field table.
template <typename Fn>
auto WithFields(Scope scope, Fn&& fn) {
    // Every case returns fn's result, so fn must return the same type for every table.
    // DescribeParsed returns 0 for that reason.
    switch (scope) {
        case Scope::kSystem:
            return fn(SystemFields());
        case Scope::kUnit:
            return fn(UnitFields());
        case Scope::kAudioIn:
            return fn(AudioInFields());
        case Scope::kAudioOut:
            return fn(AudioOutFields());
        case Scope::kContactIn:
            return fn(ContactInFields());
        case Scope::kContactOut:
            return fn(ContactOutFields());
        case Scope::kStation:
            return fn(StationFields());
        case Scope::kZone:
            return fn(ZoneFields());
        case Scope::kGroup:
            return fn(GroupFields());
        case Scope::kRemote:
        default:
            return fn(RemoteFields());
    }
}

std::string Prefix(const ParsedPath& p, System& system) {
    // Builds the canonical path prefix. Station and remote references are rewritten to UNIT:LINE
    // when they resolve, so "station.100" becomes "station.1:3" if station 1:3 holds number 100;
    // otherwise the reference stays as given.
    switch (p.scope) {
        case Scope::kSystem:
            return "system";
        case Scope::kUnit:
            return "unit." + N(p.unit);
        case Scope::kAudioIn:
            return "unit." + N(p.unit) + ".audio_in." + N(p.index);
        case Scope::kAudioOut:
            return "unit." + N(p.unit) + ".audio_out." + N(p.index);
        case Scope::kContactIn:
            return "unit." + N(p.unit) + ".contact_in." + N(p.index);
        case Scope::kContactOut:
            return "unit." + N(p.unit) + ".contact_out." + N(p.index);
        case Scope::kZone:
            return "zone." + N(p.index);
        case Scope::kGroup:
            return "group." + N(p.index);
        case Scope::kStation:
        case Scope::kRemote:
        default: {
            std::string ignored;
            Station* station = FindStationRef(system, p.ref, ignored);
            return std::string(p.scope == Scope::kStation ? "station." : "remote.") +
                   (station != nullptr ? StationRef(station) : p.ref);
        }
    }
}

// The object a parsed path names, or null with a message.
struct Target {
    // Only the pointers for the resolved scope and its parents are set. The others stay null.
    System* system = nullptr;
    Exchange* unit = nullptr;
    AudioIn* audio_in = nullptr;
    AudioOut* audio_out = nullptr;
    ContactIn* contact_in = nullptr;
    ContactOut* contact_out = nullptr;
    Station* station = nullptr;
    Paging* zone = nullptr;
    BlockGroup* group = nullptr;
};

bool Resolve(System& system, const ParsedPath& p, Target& target, std::string& error) {
    // The system pointer is always set, even when resolution fails later.
    target.system = &system;
    if (p.scope == Scope::kSystem) {
        return true;
    }
    if (p.scope == Scope::kStation || p.scope == Scope::kRemote) {
        target.station = FindStationRef(system, p.ref, error);
        return target.station != nullptr;
    }
    if (p.scope == Scope::kZone) {
        // Only the upper bound is tested, because Number has already refused negatives.
        target.zone =
            p.index <= system.GetMaxPagingZone() ? system.GetPagingZone(p.index) : nullptr;
        // The error is set even on success; callers read it only when false is returned.
        error = "no zone " + N(p.index) + " (0-" + N(system.GetMaxPagingZone()) + ")";
        return target.zone != nullptr;
    }
    if (p.scope == Scope::kGroup) {
        target.group =
            p.index <= system.GetMaxBlockGroup() ? system.GetBlockGroup(p.index) : nullptr;
        error = "no group " + N(p.index) + " (0-" + N(system.GetMaxBlockGroup()) + ")";
        return target.group != nullptr;
    }
    // The remaining scopes are the unit and its ports, and for all of them the unit must exist
    // first.
    target.unit = UnitOf(system, p.unit);
    if (target.unit == nullptr) {
        error = "no unit " + N(p.unit) + " (the system has " + N(system.GetUnitCount()) + ")";
        return false;
    }
    // Built from the canonical prefix, for example "no port unit.2.audio_in.9".
    const std::string port = "no port " + Prefix(p, system);
    switch (p.scope) {
        case Scope::kAudioIn:
            target.audio_in = target.unit->GetAudioIn(p.index);
            error = port;
            return target.audio_in != nullptr;
        case Scope::kAudioOut:
            target.audio_out = target.unit->GetAudioOut(p.index);
            error = port;
            return target.audio_out != nullptr;
        case Scope::kContactIn:
            target.contact_in = target.unit->GetContactIn(p.index);
            error = port;
            return target.contact_in != nullptr;
        case Scope::kContactOut:
            target.contact_out = target.unit->GetContactOut(p.index);
            error = port;
            return target.contact_out != nullptr;
        default:
            return true;
    }
}

// Calls fn(fields, object) for the target's scope.
template <typename Fn>
void WithObject(Scope scope, Target& t, Fn&& fn) {
    // Dereferences the pointer for the scope without checking it, so it may only be called after
    // Resolve has succeeded for that scope.
    switch (scope) {
        case Scope::kSystem:
            fn(SystemFields(), *t.system);
            break;
        case Scope::kUnit:
            fn(UnitFields(), *t.unit);
            break;
        case Scope::kAudioIn:
            fn(AudioInFields(), *t.audio_in);
            break;
        case Scope::kAudioOut:
            fn(AudioOutFields(), *t.audio_out);
            break;
        case Scope::kContactIn:
            fn(ContactInFields(), *t.contact_in);
            break;
        case Scope::kContactOut:
            fn(ContactOutFields(), *t.contact_out);
            break;
        case Scope::kStation:
            fn(StationFields(), *t.station);
            break;
        case Scope::kZone:
            fn(ZoneFields(), *t.zone);
            break;
        case Scope::kGroup:
            fn(GroupFields(), *t.group);
            break;
        case Scope::kRemote:
            fn(RemoteFields(), *t.station);
            break;
    }
}

template <typename T>
void AppendFields(System& system, const std::string& prefix, const std::vector<Field<T>>& fields,
                  T& object, std::vector<Setting>& out, std::string_view only = {}) {
    // Empty `only` appends every field, and otherwise only the named one. Fields whose offered
    // test fails are skipped either way.
    for (const Field<T>& field : fields) {
        if ((!only.empty() && only != field.name) || (field.offered && !field.offered(object))) {
            continue;
        }
        out.push_back({prefix + "." + field.name, field.kind, field.get(system, object)});
    }
}

void AppendUnit(System& system, Exchange& unit, std::vector<Setting>& out) {
    // The prefix comes from the unit's GetExId, and its ports are listed per kind by numbers
    // 1..count.
    const std::string prefix = "unit." + N(unit.GetExId());
    AppendFields(system, prefix, UnitFields(), unit, out);
    for (int n = 1; n <= unit.GetAudioInCount(); ++n) {
        AppendFields(system, prefix + ".audio_in." + N(n), AudioInFields(), *unit.GetAudioIn(n),
                     out);
    }
    for (int n = 1; n <= unit.GetAudioOutCount(); ++n) {
        AppendFields(system, prefix + ".audio_out." + N(n), AudioOutFields(), *unit.GetAudioOut(n),
                     out);
    }
    for (int n = 1; n <= unit.GetContactInCount(); ++n) {
        AppendFields(system, prefix + ".contact_in." + N(n), ContactInFields(),
                     *unit.GetContactIn(n), out);
    }
    for (int n = 1; n <= unit.GetContactOutCount(); ++n) {
        AppendFields(system, prefix + ".contact_out." + N(n), ContactOutFields(),
                     *unit.GetContactOut(n), out);
    }
}

// The unit model assignment: changes the slot's model, adds a unit behind the
// last one, or removes one (NONE).
std::string SetUnitModel(System& system, int slot, const std::string& model) {
    // The model must be one of the system's three model names, the extra model constant, or NONE.
    const int count = system.GetUnitCount();
    const bool known = model == system.GetExchangeModelName() ||
                       model == system.GetMultiInterfaceModelName() ||
                       model == system.GetIpStationModelName() || model == kModelVR6760DS;
    if (model != kModelNone && !known) {
        return "Unknown model " + model + " (VR-6200EX, VR-6200MI, VR-6700MS, VR-6760DS or NONE).";
    }
    // For example, with 3 units, slot 4 appends a unit and slot 5 is refused below as "no unit 5".
    // NONE on slot count + 1 changes nothing, which lets the undo of a failed batch skip units
    // that were never added.
    if (slot == count + 1) {
        if (model == kModelNone) {
            return {};
        }
        if (slot > system.GetMaxExchange()) {
            return kTooManyUnits;
        }
        system.InsertUnit(slot, model);
        system.SetChanged();
        system.NotifyObservers(system.GetExchange(slot));
        return {};
    }
    if (slot < 1 || slot > count) {
        return "no unit " + N(slot) + " (the system has " + N(count) + ")";
    }
    if (model == kModelNone) {
        // Observers get the system itself as the hint after a removal, and the new unit object as
        // the hint after an append or a model change.
        system.RemoveUnit(slot);
        system.SetChanged();
        system.NotifyObservers(&system);
        return {};
    }
    Exchange* unit = system.GetExchange(slot);
    // Keeping the same model is a success that changes nothing.
    if (model == unit->GetModelName()) {
        return {};
    }
    // The change yields a new unit object. Both that object and the system are notified, the
    // system with the new object as hint.
    Exchange* created = system.ChangeExchangeModel(slot, model);
    if (created == nullptr) {
        return "Unknown model " + model + ".";
    }
    created->SetChanged();
    created->NotifyObservers(kHintExName);
    system.SetChanged();
    system.NotifyObservers(created);
    return {};
}

std::string SetStationModel(System& system, Station& station, const std::string& model) {
    // Keeping the same model is a success that changes nothing, and it is checked before the unit
    // is looked at.
    if (model == station.GetModelName()) {
        return {};
    }
    Exchange* unit = station.GetExchangeObject();
    const bool known = model == kModelNone || model == kModelVR6200MS || model == kModelVR6230MS ||
                       model == kModelVR6240MS || model == kModelVR6250MS ||
                       model == kModelVR6270MS || model == kModelVR6290DS;
    // Stations on an IP station unit keep their model. Any name outside NONE and the listed
    // station models is refused with the list of accepted names.
    if (unit == nullptr || unit->IsIpStationUnit() != 0 || !known) {
        return "Unknown station model " + model +
               (unit != nullptr && unit->IsIpStationUnit() != 0
                    ? std::string(" (an IP station unit keeps its own).")
                    : std::string(" (NONE, VR-6200MS, VR-6230MS, VR-6240MS, VR-6250MS, "
                                  "VR-6270MS, VR-6290DS)."));
    }
    Station* created = unit->ChangeStationModel(station.GetStaId(), model);
    if (created == nullptr) {
        return "Unknown station model " + model + ".";
    }
    created->SetChanged();
    created->NotifyObservers(kHintStaNo);
    (void)system;
    return {};
}

// Reads one assignment's current value (for undo); nullopt when the target does not
// exist (a unit about to be added).
std::optional<std::string> CurrentValue(System& system, const ParsedPath& p) {
    // A unit about to be appended reads as NONE. Recording NONE for the undo makes the replay call
    // SetUnitModel with NONE on what is then an existing slot, which removes the unit again.
    if (p.scope == Scope::kUnit && p.field == "model" && p.unit == system.GetUnitCount() + 1) {
        return std::string(kModelNone);
    }
    Target target;
    std::string error;
    if (!Resolve(system, p, target, error)) {
        return std::nullopt;
    }
    std::optional<std::string> value;
    // A field name that does not exist leaves value empty, so Apply records no undo entry for it.
    WithObject(p.scope, target, [&](const auto& fields, auto& object) {
        if (const auto* field = FindField(fields, p.field)) {
            value = field->get(system, object);
        }
    });
    return value;
}

std::string ApplyOne(System& system, const ParsedPath& p, const std::string& value) {
    // The unit model is handled before Resolve, because the slot may not exist yet when a unit is
    // being appended.
    if (p.scope == Scope::kUnit && p.field == "model") {
        return SetUnitModel(system, p.unit, value);
    }
    Target target;
    std::string error;
    if (!Resolve(system, p, target, error)) {
        return error;
    }
    // The station model is handled after Resolve, since the station must exist. It goes to
    // SetStationModel because the station object is replaced.
    if (p.scope == Scope::kStation && p.field == "model") {
        return SetStationModel(system, *target.station, value);
    }
    std::string refusal;
    WithObject(p.scope, target, [&](const auto& fields, auto& object) {
        const auto* field = FindField(fields, p.field);
        // Refuses an unknown field, a field with no setter, and a field the object does not offer,
        // all with one message.
        if (field == nullptr || !field->set || (field->offered && !field->offered(object))) {
            refusal = "no setting " + p.field + " here";
            return;
        }
        // The present value is a success that changes nothing (as the model's own
        // setters take it), also where the setter refuses it as a new value (an
        // unset sync source 0.0.0.0).
        if (field->get(system, object) == value) {
            return;
        }
        refusal = field->set(system, object, value);
    });
    return refusal;
}

std::optional<PathInfo> DescribeParsed(std::string_view path, ParsedPath& parsed,
                                       std::string& error) {
    // allow_object is false here, so the path must end in a field name.
    if (!ParsePath(path, false, parsed, error)) {
        return std::nullopt;
    }
    std::optional<PathInfo> info;
    WithFields(parsed.scope, [&](const auto& fields) {
        if (const auto* field = FindField(fields, parsed.field)) {
            info = PathInfo{field->kind, field->phase};
        }
        return 0;
    });
    if (!info) {
        error = "unknown setting " + parsed.field + " in " + std::string(path);
    }
    return info;
}

std::optional<int> ParsedPhase(std::string_view path, ParsedPath& parsed, std::string& error) {
    // Keeps the ParsedPath filled by DescribeParsed, so Apply does not parse the path twice.
    const std::optional<PathInfo> info = DescribeParsed(path, parsed, error);
    return info ? std::optional<int>(info->phase) : std::nullopt;
}

}  // namespace

// Treats each byte of model text as a Latin-1 code point. Bytes below 0x80 pass through, and
// higher bytes become two UTF-8 bytes; for example, 0xE9 becomes C3 A9.
std::string ModelToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// The inverse of ModelToUtf8. Only the lead bytes C2 and C3, followed by a continuation byte, are
// accepted; for example, C3 A9 gives 0xE9. Any other non-ASCII byte, or a lead byte at the end of
// the text, makes the whole text nullopt.
std::optional<std::string> Utf8ToModel(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += text[i];
            continue;
        }
        // Two-byte sequences up to U+00FF only.
        if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((byte & 0x1F) << 6) |
                                     (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
            continue;
        }
        return std::nullopt;
    }
    return out;
}

std::string FormatFlag(bool on) {
    // Gives ON or OFF, which ParseFlag reads back.
    return on ? "ON" : "OFF";
}

std::string JoinList(const std::vector<std::string>& items) {
    // Joins with bare commas and no spaces or escaping. SplitList reverses it for items without
    // commas or edge spaces.
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += items[i];
    }
    return text;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    // Empty text gives no items, but "," gives two empty items, so callers can refuse or keep the
    // gaps.
    if (text.empty()) {
        return items;
    }
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view item =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        // Only spaces are trimmed, not tabs or other whitespace.
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        items.emplace_back(item);
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

std::optional<PathInfo> DescribePath(std::string_view path, std::string& error) {
    // Describes a field path's kind and phase. The parsed form is thrown away here, while Apply
    // keeps it through ParsedPhase.
    ParsedPath parsed;
    return DescribeParsed(path, parsed, error);
}

std::vector<Setting> ListSettings(System& system) {
    // The order is the system, then each unit with its ports, then stations by unit and line, then
    // every zone and every group from 0 to its maximum, then the remote groups. The JSON export
    // uses the same order.
    std::vector<Setting> out;
    AppendFields(system, "system", SystemFields(), system, out);
    for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
        AppendUnit(system, *system.GetExchange(slot), out);
    }
    for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
        Exchange& unit = *system.GetExchange(slot);
        for (int line = 1; line <= unit.GetStationCount(); ++line) {
            Station& station = *unit.GetStation(line);
            AppendFields(system, "station." + StationRef(&station), StationFields(), station, out);
        }
    }
    for (int zone = 0; zone <= system.GetMaxPagingZone(); ++zone) {
        AppendFields(system, "zone." + N(zone), ZoneFields(), *system.GetPagingZone(zone), out);
    }
    for (int group = 0; group <= system.GetMaxBlockGroup(); ++group) {
        AppendFields(system, "group." + N(group), GroupFields(), *system.GetBlockGroup(group), out);
    }
    // Remote response groups in the order of their representatives.
    for (int slot = 1; slot <= system.GetUnitCount(); ++slot) {
        Exchange& unit = *system.GetExchange(slot);
        for (int line = 1; line <= unit.GetStationCount(); ++line) {
            Station& station = *unit.GetStation(line);
            const RemoteAnsGroup* group = station.GetRemoteGroup();
            if (group != nullptr && group->GetRepresentative() == &station) {
                AppendFields(system, "remote." + StationRef(&station), RemoteFields(), station,
                             out);
            }
        }
    }
    return out;
}

std::vector<Setting> GetSettings(System& system, std::string_view path, std::string& error) {
    std::vector<Setting> out;
    // Empty path lists everything.
    if (path.empty()) {
        return ListSettings(system);
    }
    ParsedPath parsed;
    // Object paths are allowed here. A path that names a field is also checked against the tables
    // through DescribePath, which parses it again.
    if (!ParsePath(path, true, parsed, error)) {
        return out;
    }
    if (!parsed.field.empty() && !DescribePath(path, error)) {
        return out;
    }
    Target target;
    if (!Resolve(system, parsed, target, error)) {
        return out;
    }
    const std::string prefix = Prefix(parsed, system);
    // A whole unit includes its ports. Other objects list only their own fields.
    if (parsed.scope == Scope::kUnit && parsed.field.empty()) {
        AppendUnit(system, *target.unit, out);
        return out;
    }
    WithObject(parsed.scope, target, [&](const auto& fields, auto& object) {
        AppendFields(system, prefix, fields, object, out, parsed.field);
    });
    // Also reached when the named field exists but the object does not offer it, such as
    // ds_out_mode on a multi-interface unit.
    if (out.empty()) {
        error = "no setting " + std::string(path) + " on this unit";
    }
    return out;
}

std::optional<Refusal> Apply(System& system, const std::vector<Assignment>& assignments,
                             bool undo_on_refusal) {
    struct Item {
        const Assignment* assignment;
        ParsedPath parsed;
        int phase;
    };
    std::vector<Item> items;
    items.reserve(assignments.size());
    // Every path is parsed before anything changes, so an unknown path refuses the batch with the
    // system untouched.
    for (const Assignment& assignment : assignments) {
        std::string error;
        Item item{&assignment, {}, 0};
        const std::optional<int> phase = ParsedPhase(assignment.path, item.parsed, error);
        if (!phase) {
            return Refusal{assignment.path, error};
        }
        item.phase = *phase;
        // A removed unit's data cannot be brought back: alone, a removal needs no undo.
        if (undo_on_refusal && assignments.size() > 1 && item.parsed.scope == Scope::kUnit &&
            item.parsed.field == "model" && assignment.value == kModelNone) {
            return Refusal{assignment.path, "A unit is removed by an assignment of its own."};
        }
        items.push_back(std::move(item));
    }
    // Units are added behind the last one: their models in slot order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const int a_slot = a.phase == kPhaseUnitModel ? a.parsed.unit : 0;
        const int b_slot = b.phase == kPhaseUnitModel ? b.parsed.unit : 0;
        return a.phase != b.phase ? a.phase < b.phase : a_slot < b_slot;
    });
    // Undo: the canonical path (the station reference may be a number that changes)
    // and its value before the change, newest last.
    std::vector<std::pair<ParsedPath, std::string>> undo;
    for (const Item& item : items) {
        // Without undo, the first refusal stops the batch, and earlier assignments stay applied.
        if (!undo_on_refusal) {
            const std::string refusal = ApplyOne(system, item.parsed, item.assignment->value);
            if (!refusal.empty()) {
                return Refusal{item.assignment->path, refusal};
            }
            continue;
        }
        ParsedPath canonical = item.parsed;
        // The undo entry names the station as UNIT:LINE, because a number given in the batch may
        // change in the number phase. A reference that does not resolve is kept as given.
        if (canonical.scope == Scope::kStation || canonical.scope == Scope::kRemote) {
            std::string ignored;
            if (Station* station = FindStationRef(system, canonical.ref, ignored)) {
                canonical.ref = StationRef(station);
            }
        }
        std::optional<std::string> before = CurrentValue(system, canonical);
        const std::string refusal = ApplyOne(system, item.parsed, item.assignment->value);
        if (!refusal.empty()) {
            // Earlier values are replayed newest first, and their own refusals are ignored.
            // Through SetUnitModel, the NONE recorded for an appended unit removes it.
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                ApplyOne(system, it->first, it->second);
            }
            return Refusal{item.assignment->path, refusal};
        }
        // Only assignments whose target existed before the change leave an undo entry.
        if (before) {
            undo.emplace_back(std::move(canonical), std::move(*before));
        }
    }
    return std::nullopt;
}

std::string FieldHelp() {
    // Pads each path to 40 columns so that the help texts line up. Longer paths get a single space
    // instead.
    std::string text;
    auto add = [&text](const std::string& prefix, const auto& fields) {
        for (const auto& field : fields) {
            std::string line = "  " + prefix + "." + field.name;
            if (line.size() < 40) {
                line.resize(40, ' ');
            } else {
                line += ' ';
            }
            text += line + field.help + "\n";
        }
    };
    add("system", SystemFields());
    add("unit.N", UnitFields());
    add("unit.N.audio_in.K", AudioInFields());
    add("unit.N.audio_out.K", AudioOutFields());
    add("unit.N.contact_in.K", ContactInFields());
    add("unit.N.contact_out.K", ContactOutFields());
    add("station.REF", StationFields());
    add("zone.Z", ZoneFields());
    add("group.G", GroupFields());
    add("remote.REF", RemoteFields());
    return text;
}

}  // namespace vr6200::settings
