/*
 * Builds the list of semantic changes between two systems. DiffSystems hands both models to a
 * Differ, whose Run compares the system settings, then each unit slot with its fields, connection
 * matrix and stations, then the paging zones, block groups and remote groups, appending Change
 * records in that order. Each comparison turns model objects into named string fields or into sets
 * of member strings, so equal text means no change and set differences become added and removed
 * entries. A unit with no named change is compared once more through its written file, minus the
 * sections other comparisons cover. ChangeLine then renders each record as one line.
 */
#include "site/diff.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "files/exchange_file.h"
#include "files/system_file.h"
#include "model/block_group.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "site/snapshot.h"

namespace vr6200::site {

namespace {

// A slot counts as a unit only when it holds an exchange whose model name differs from kModelNone;
// an object with that model is treated like no object at all.
bool IsUnit(const Exchange* exchange) {
    return exchange && std::strcmp(exchange->GetModelName(), kModelNone) != 0;
}

// Same rule for a station line: a present object with model kModelNone counts as no station.
bool IsStation(const Station* station) {
    return station && std::strcmp(station->GetModelName(), kModelNone) != 0;
}

// A station as the diff names it: its number, else unit:line.
std::string StationRef(const Station* station) {
    // A null reference, such as an unset forwarding target, becomes the empty string, which
    // ChangeLine later prints as none.
    if (!station)
        return "";
    if (station->HasNumber())
        return station->GetStaNo();
    return std::to_string(station->GetExNo()) + ":" + std::to_string(station->GetStaId());
}

std::string OnOff(int flag) {
    return flag ? "on" : "off";
}

using Fields = std::vector<std::pair<const char*, std::string>>;

// Fields come in a fixed order, and CompareFields pairs them by index, so before and after must
// both come from this function with the same order.
Fields UnitFields(const Exchange& unit) {
    return {
        {"model", unit.GetModelName()},
        {"name", unit.GetExName()},
        {"address", net::FormatIpv4(unit.GetIpAddress())},
        {"subnet mask", net::FormatIpv4(unit.GetSubnetMask())},
        {"gateway", net::FormatIpv4(unit.GetGateway())},
        {"web port", std::to_string(unit.GetWebPort())},
        {"TCP port", std::to_string(unit.GetTcpPort())},
        {"UDP port", std::to_string(unit.GetUdpPort())},
        {"network", std::to_string(unit.GetNetworkId())},
        {"WAN address", net::FormatIpv4(unit.GetWanIpAddress())},
        {"WAN web port", std::to_string(unit.GetWanWebPort())},
        {"WAN TCP port", std::to_string(unit.GetWanTcpPort())},
        {"WAN UDP port", std::to_string(unit.GetWanUdpPort())},
        {"multicast address", net::FormatIpv4(unit.GetMulticastAddress())},
        {"absence transfer", OnOff(unit.GetAbsXfer())},
        {"time transfer", OnOff(unit.GetTimeXfer())},
        {"busy transfer", OnOff(unit.GetBusyXfer())},
        {"no-answer transfer", OnOff(unit.GetNoAnsXfer())},
        {"no-answer time", std::to_string(unit.GetNoAnsTime())},
    };
}

// Transfer and forwarding targets are reduced to their StationRef, so a numbered target that moves
// to another line is not reported here, while a renumbered one is; a missing block group reads 0.
Fields StationFields(const Station& station) {
    return {
        {"model", station.GetModelName()},
        {"number", station.GetStaNo()},
        {"name", station.GetStaName()},
        {"call forwarding", StationRef(station.GetCallForwarding())},
        {"time forwarding", StationRef(station.GetTimeForwarding())},
        {"absence transfer", StationRef(station.GetAbsenceTransfer())},
        {"group hunting", StationRef(station.GetGroupHunting())},
        {"paging access", OnOff(station.GetPagingAccess())},
        {"control access", OnOff(station.GetControlAccess())},
        {"priority access", OnOff(station.GetPriorityAccess())},
        {"block group",
         station.GetBlockGroup() ? std::to_string(station.GetBlockGroup()->GetNumber()) : "0"},
    };
}

// Null entries are skipped and equal refs collapse, so order and duplicates in a member list never
// produce a change.
std::set<std::string> Refs(const std::vector<Station*>& stations) {
    std::set<std::string> refs;
    for (const Station* station : stations)
        if (station)
            refs.insert(StationRef(station));
    return refs;
}

// A unit's file without the sections that describe other units or the
// system-wide groups, which the diff names on their own.
std::string OwnSections(std::string_view file) {
    // Lines before the first section header are kept; each header line then switches skipping on
    // or off up to the next header. Headers are matched without their line ending, so
    // "[paging]\r\n" matches "[paging]", but kept lines are appended with their endings intact.
    static const std::set<std::string_view> kElsewhere = {"[other_ex]", "[system]", "[paging]",
                                                          "[group_block]", "[remote]"};
    std::string out;
    bool skipping = false;
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        // end points one past the newline, or at the end of the text when the last line has none,
        // so the line view includes its terminator.
        end = end == std::string_view::npos ? file.size() : end + 1;
        std::string_view line = file.substr(start, end - start);
        std::string_view bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r'))
            bare.remove_suffix(1);
        if (!bare.empty() && bare.front() == '[')
            skipping = kElsewhere.count(bare) > 0;
        if (!skipping)
            out.append(line);
        start = end;
    }
    return out;
}

class Differ {
  public:
    // Holds references only; both systems must outlive the Differ.
    Differ(System& before, System& after) : a_(before), b_(after) {}

    // The result keeps this order: system, units by slot, zones, block groups, remote groups.
    std::vector<Change> Run() {
        CompareSystem();
        // Slots run up to the larger maximum of the two systems, so a unit present on only one
        // side is still reached.
        for (int slot = 1; slot <= std::max(a_.GetMaxExchange(), b_.GetMaxExchange()); ++slot)
            CompareUnit(slot);
        CompareZones();
        CompareBlockGroups();
        CompareRemoteGroups();
        return std::move(changes_);
    }

  private:
    // Records a change only when the texts differ; every field comparison goes through here, so a
    // value rendered identically on both sides is never reported.
    void Changed(const std::string& where, const std::string& what, const std::string& before,
                 const std::string& after) {
        if (before != after)
            changes_.push_back({where, what, before, after, Change::Kind::kChanged});
    }
    // An item only in before becomes a removal and one only in after an addition, each prefixed
    // with the noun: noun "station" and item "305" give "station 305", while an empty noun leaves
    // the item bare.
    void Members(const std::string& where, const std::string& noun,
                 const std::set<std::string>& before, const std::set<std::string>& after) {
        const std::string prefix = noun.empty() ? "" : noun + " ";
        for (const std::string& item : before)
            if (!after.count(item))
                changes_.push_back({where, "", prefix + item, "", Change::Kind::kRemoved});
        for (const std::string& item : after)
            if (!before.count(item))
                changes_.push_back({where, "", "", prefix + item, Change::Kind::kAdded});
    }
    void CompareFields(const std::string& where, const Fields& before, const Fields& after) {
        // Pairs fields by index and stops at the shorter list.
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            Changed(where, before[i].first, before[i].second, after[i].second);
    }

    void CompareSystem() {
        const std::string where = "system";
        Changed(where, "name", a_.GetSystemName(), b_.GetSystemName());
        // The password itself is never shown: equal passwords give two empty strings and so no
        // change, and different ones give the fixed texts (before) and (changed).
        Changed(where, "password", a_.GetPassword() == b_.GetPassword() ? "" : "(before)",
                a_.GetPassword() == b_.GetPassword() ? "" : "(changed)");
        Changed(where, "station number digits", std::to_string(a_.GetStaNoDigits()),
                std::to_string(b_.GetStaNoDigits()));
        Changed(where, "paging number digits", std::to_string(a_.GetPagNoDigits()),
                std::to_string(b_.GetPagNoDigits()));
        Changed(where, "multicast start port", std::to_string(a_.GetMulticastStartPort()),
                std::to_string(b_.GetMulticastStartPort()));
        Changed(where, "multicast address", net::FormatIpv4(a_.GetMulticastAddress()),
                net::FormatIpv4(b_.GetMulticastAddress()));
    }

    static std::string UnitWhere(int slot, const Exchange* a, const Exchange* b) {
        // Prefers the after side, so a renamed unit is labelled by its new name; CompareUnit calls
        // this only after ruling out that neither side is a unit, so named is not null.
        const Exchange* named = IsUnit(b) ? b : a;
        return "unit " + std::to_string(slot) + " (" + named->GetExName() + ")";
    }

    void CompareUnit(int slot) {
        Exchange* a = a_.GetExchange(slot);
        Exchange* b = b_.GetExchange(slot);
        const bool in_a = IsUnit(a);
        const bool in_b = IsUnit(b);
        if (!in_a && !in_b)
            return;
        const std::string where = UnitWhere(slot, a, b);
        // A unit on one side only is reported once, by its model, and none of its fields or
        // stations are listed.
        if (!in_b) {
            changes_.push_back(
                {where, "", std::string("unit ") + a->GetModelName(), "", Change::Kind::kRemoved});
            return;
        }
        if (!in_a) {
            changes_.push_back(
                {where, "", "", std::string("unit ") + b->GetModelName(), Change::Kind::kAdded});
            return;
        }
        // Marks where this unit's changes begin, so the file comparison below runs only when no
        // named field, matrix entry or station differed.
        const size_t first = changes_.size();
        CompareFields(where, UnitFields(*a), UnitFields(*b));
        std::set<std::string> talk_a, talk_b;
        // Among the units both systems have: a unit added or removed is
        // named once, not in every other unit's matrix row.
        for (int other = 1; other <= std::min(a_.GetMaxExchange(), b_.GetMaxExchange()); ++other) {
            // Skips the unit itself and any unit missing from either system.
            if (other == slot || !IsUnit(a_.GetExchange(other)) || !IsUnit(b_.GetExchange(other)))
                continue;
            if (a->GetConnectable(other))
                talk_a.insert(std::to_string(other));
            if (b->GetConnectable(other))
                talk_b.insert(std::to_string(other));
        }
        Members(where + " talks to", "unit", talk_a, talk_b);
        // Lines run to the larger station count of the two; CompareStation itself drops lines
        // beyond each unit's own count.
        const int lines = std::max(a->GetStationCount(), b->GetStationCount());
        for (int line = 1; line <= lines; ++line)
            CompareStation(where, line, a->GetStation(line), b->GetStation(line));
        if (changes_.size() == first)
            CompareFiles(where, *a, *b);
    }

    void CompareStation(const std::string& unit_where, int line, const Station* a,
                        const Station* b) {
        // A station object past its unit's station count is treated as absent, as is one with
        // model kModelNone.
        const bool in_a = IsStation(a) && line <= a->GetExchangeObject()->GetStationCount();
        const bool in_b = IsStation(b) && line <= b->GetExchangeObject()->GetStationCount();
        if (!in_a && !in_b)
            return;
        const Station* named = in_b && b->HasNumber() ? b : (in_a && a->HasNumber() ? a : nullptr);
        const std::string where =
            unit_where + " " +
            (named ? "station " + named->GetStaNo() : "line " + std::to_string(line));
        if (!in_b) {
            changes_.push_back({where, "", std::string("station ") + a->GetModelName(), "",
                                Change::Kind::kRemoved});
            return;
        }
        if (!in_a) {
            changes_.push_back(
                {where, "", "", std::string("station ") + b->GetModelName(), Change::Kind::kAdded});
            return;
        }
        CompareFields(where, StationFields(*a), StationFields(*b));
        // Group members and called stations are compared as sets of StationRef texts, so only
        // entries that appear or vanish are reported.
        Members(where + " group call", "station", Refs(a->GetGroupMembers()),
                Refs(b->GetGroupMembers()));
        Members(where + " calls", "station", Refs(a->GetCalledStations()),
                Refs(b->GetCalledStations()));
    }

    // Whatever the named settings do not cover.
    void CompareFiles(const std::string& where, Exchange& a, Exchange& b) {
        // Both files get the same timestamp, so a time written into them cannot by itself make the
        // texts differ.
        const std::tm time = files::CurrentLocalTime();
        // AppendExchangeFile appends to the buffer, so both buffers must be empty here; both
        // return paths below clear them.
        files::AppendExchangeFile(a, time, buffer_a_);
        files::AppendExchangeFile(b, time, buffer_b_);
        // Sections about other units and the system-wide groups are removed first; changes there
        // are reported by the other comparisons or belong to other units.
        const std::string own_a = OwnSections(buffer_a_);
        const std::string own_b = OwnSections(buffer_b_);
        // Both written at one time: equal text is the common case.
        if (own_a == own_b) {
            buffer_a_.clear();
            buffer_b_.clear();
            return;
        }
        // The difference text becomes the after value with an empty before, which ChangeLine
        // prints as "where other settings: text".
        if (auto difference = FirstDifference(own_a, own_b))
            changes_.push_back({where, "other settings", "", *difference, Change::Kind::kChanged});
        buffer_a_.clear();
        buffer_b_.clear();
    }

    // Station and output entries carry their own prefix, so CompareZones passes an empty noun; an
    // output is named by unit number and id, e.g. output 2:5.
    static std::set<std::string> ZoneMembers(const Paging* zone) {
        std::set<std::string> members;
        if (!zone)
            return members;
        for (const Station* station : zone->GetStations())
            if (station)
                members.insert("station " + StationRef(station));
        for (AudioOut* output : zone->GetPaOutputs())
            if (output)
                members.insert("output " + std::to_string(output->GetExNo()) + ":" +
                               std::to_string(output->GetId()));
        return members;
    }

    void CompareZones() {
        const int zones = std::max(a_.GetMaxPagingZone(), b_.GetMaxPagingZone());
        for (int number = 1; number <= zones; ++number) {
            const Paging* a = a_.GetPagingZone(number);
            const Paging* b = b_.GetPagingZone(number);
            const std::string where = "zone " + std::to_string(number);
            // A zone missing on one side has the empty name, so a named zone that appears or
            // disappears shows as a name change to or from none.
            Changed(where, "name", a ? a->GetName() : "", b ? b->GetName() : "");
            Members(where, "", ZoneMembers(a), ZoneMembers(b));
        }
    }

    // A missing group yields the empty set, so a group present on one side lists all its entries
    // as added or removed.
    static std::set<std::string> BlockMembers(System& system, int number) {
        std::set<std::string> members;
        const BlockGroup* group = system.GetBlockGroup(number);
        if (!group)
            return members;
        for (const BlockGroup* blocked : group->GetBlockedGroups())
            if (blocked)
                members.insert("blocks group " + std::to_string(blocked->GetNumber()));
        for (const Paging* zone : group->GetBlockedZones())
            if (zone)
                members.insert("blocks zone " + std::to_string(zone->GetNumber()));
        return members;
    }

    void CompareBlockGroups() {
        const int groups = std::max(a_.GetMaxBlockGroup(), b_.GetMaxBlockGroup());
        for (int number = 1; number <= groups; ++number)
            Members("block group " + std::to_string(number), "", BlockMembers(a_, number),
                    BlockMembers(b_, number));
    }

    // Remote groups by representative.
    static std::map<std::string, std::set<std::string>> RemoteGroups(System& system) {
        // Keyed by the representative's StationRef. Groups without a representative are left out,
        // and a later group with the same key replaces the earlier one.
        std::map<std::string, std::set<std::string>> groups;
        for (const RemoteAnsGroup* group : system.GetRemoteGroups()) {
            if (!group || !group->GetRepresentative())
                continue;
            groups[StationRef(group->GetRepresentative())] = Refs(group->GetMembers());
        }
        return groups;
    }

    void CompareRemoteGroups() {
        const auto a = RemoteGroups(a_);
        const auto b = RemoteGroups(b_);
        std::set<std::string> keys;
        for (const auto& [key, members] : a)
            keys.insert(key);
        for (const auto& [key, members] : b)
            keys.insert(key);
        // Over the union of keys, a group found on one side only is compared against the empty
        // set, so each of its members appears as an added or removed station.
        for (const std::string& key : keys) {
            const auto in_a = a.find(key);
            const auto in_b = b.find(key);
            Members("remote group of station " + key, "station",
                    in_a == a.end() ? std::set<std::string>{} : in_a->second,
                    in_b == b.end() ? std::set<std::string>{} : in_b->second);
        }
    }

    System& a_;
    System& b_;
    std::vector<Change> changes_;
    // Scratch text for CompareFiles, kept as members and cleared after each use.
    std::string buffer_a_;
    std::string buffer_b_;
};

}  // namespace

std::string ChangeLine(const Change& change) {
    switch (change.kind) {
        case Change::Kind::kAdded:
            return change.where + ": +" + change.after;
        case Change::Kind::kRemoved:
            return change.where + ": -" + change.before;
        case Change::Kind::kChanged:
            break;
    }
    // An other-settings change has no before value and prints just its text.
    if (change.before.empty() && change.what == "other settings")
        return change.where + " other settings: " + change.after;
    // Empty values read none, e.g. a forwarding cleared from 204 prints "call forwarding: 204 →
    // none".
    const std::string before = change.before.empty() ? "none" : change.before;
    const std::string after = change.after.empty() ? "none" : change.after;
    return change.where + " " + change.what + ": " + before + " \u2192 " + after;
}

std::vector<Change> DiffSystems(System& before, System& after) {
    // A fresh Differ per call, so no state carries over from one diff to the next.
    return Differ(before, after).Run();
}

}  // namespace vr6200::site
