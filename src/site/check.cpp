/*
 * Checks a loaded System model for settings the units or the saved file will not accept, and
 * collects them as Findings of three severities. Checker takes the unit list from the system in
 * Run. It checks each unit's addresses and station transfers, then runs cross-unit checks on
 * connect addresses, port blocks, station numbers, paging zones, remote groups and multicast
 * ports, each reporting through Add. Run sorts the findings by unit, with findings tied to no unit
 * last, then by severity, and moves the list out. The free functions below format one finding as a
 * line and count findings by severity for a summary.
 */
#include "site/check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "model/exchange.h"
#include "model/model_names.h"
#include "model/paging.h"
#include "model/ports.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace vr6200::site {

using net::Ipv4Address;

namespace {

// The ends of the port blocks a unit uses from its first port.
constexpr int kTcpBlock = 4;        // TCP port .. +3
// Each unit takes this many consecutive ports from its first UDP port, so 5000 uses 5000 to 5019.
constexpr int kUdpBlock = 20;       // UDP port .. +19
// The multicast ports are taken in blocks of this size per unit from the system's multicast start
// port.
constexpr int kMulticastBlock = 4;  // four multicast ports per unit
constexpr int kHighestPort = 65535;

// A unit slot whose model name is kModelNone holds no unit, and a null pointer counts as no unit
// too.
bool IsUnit(const Exchange* exchange) {
    return exchange && std::strcmp(exchange->GetModelName(), kModelNone) != 0;
}

bool IsStation(const Station* station) {
    return station && std::strcmp(station->GetModelName(), kModelNone) != 0;
}

class Checker {
  public:
    explicit Checker(System& system) : system_(system) {}

    // Per-unit checks run for each unit in turn, then the cross-unit checks. Because the sort is
    // stable, findings for one unit and severity keep the order in which the checks added them.
    std::vector<Finding> Run() {
        units_ = system_.GetUnits();
        for (Exchange* unit : units_) {
            CheckAddresses(*unit);
            CheckStations(*unit);
        }
        CheckConnectAddresses();
        CheckPortBlocks();
        CheckStationNumbers();
        CheckZones();
        CheckRemoteGroups();
        CheckMulticastPorts();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) {
                             // A unit of 0 means the finding has no unit; it sorts as 1000, after
                             // units numbered below that. Within one unit the order follows the
                             // enumerator order of Severity.
                             const int ka = a.unit == 0 ? 1000 : a.unit;
                             const int kb = b.unit == 0 ? 1000 : b.unit;
                             return std::tie(ka, a.severity) < std::tie(kb, b.severity);
                         });
        return std::move(findings_);
    }

  private:
    // With a null unit, the unit number and name stay as Finding sets them. A unit number of 0
    // sorts last and prints no unit part.
    void Add(Severity severity, FindingKind kind, const Exchange* unit, std::string subject,
             std::string text) {
        Finding finding;
        finding.severity = severity;
        finding.kind = kind;
        if (unit) {
            finding.unit = unit->GetExId();
            finding.unit_name = unit->GetExName();
        }
        finding.subject = std::move(subject);
        finding.text = std::move(text);
        findings_.push_back(std::move(finding));
    }

    // Looks the unit up by the station's unit number. It returns null for a null station, so
    // callers may pass a missing representative.
    Exchange* UnitOf(const Station* station) const {
        return station ? system_.GetExchange(station->GetExNo()) : nullptr;
    }

    static std::string StationLabel(const Station* station) {
        if (station->HasNumber())
            return "station " + station->GetStaNo();
        return "station on line " + std::to_string(station->GetStaId()) + " of unit " +
               std::to_string(station->GetExNo());
    }

    void CheckAddresses(const Exchange& unit) {
        const Ipv4Address address = unit.GetIpAddress();
        const Ipv4Address mask = unit.GetSubnetMask();
        const Ipv4Address gateway = unit.GetGateway();
        // The host check and the gateway check both rely on the mask, so an invalid mask ends this
        // unit's address checks after one error.
        if (!net::IsValidSubnetMask(mask)) {
            Add(Severity::kError, FindingKind::kBadSubnetMask, &unit, "subnet mask",
                net::FormatIpv4(mask) + " is not a valid subnet mask");
            return;
        }
        if (!net::IsHostWithinMask(address, mask)) {
            Add(Severity::kError, FindingKind::kAddressNotHost, &unit, "address",
                net::FormatIpv4(address) + " is no host address of its subnet " +
                    net::FormatIpv4(mask));
        }
        const std::uint32_t network = mask.ToHostOrder();
        // A gateway equal to a default-constructed address is not checked.
        if (gateway != Ipv4Address{} &&
            (gateway.ToHostOrder() & network) != (address.ToHostOrder() & network)) {
            Add(Severity::kWarning, FindingKind::kGatewayOutsideSubnet, &unit, "gateway",
                net::FormatIpv4(gateway) + " lies outside the unit's subnet " +
                    net::FormatIpv4(address) + "/" + net::FormatIpv4(mask));
        }
    }

    void CheckStations(const Exchange& unit) {
        // Lines run from 1 up to the station count inclusive, and slots without a real station are
        // skipped.
        for (int line = 1; line <= unit.GetStationCount(); ++line) {
            const Station* station = unit.GetStation(line);
            if (!IsStation(station))
                continue;
            // Each transfer target that is a door station gets its own warning, one per kind of
            // transfer; null targets are passed over.
            const std::pair<Station*, const char*> targets[] = {
                {station->GetCallForwarding(), "call forwarding"},
                {station->GetTimeForwarding(), "time forwarding"},
                {station->GetAbsenceTransfer(), "absence transfer"},
                {station->GetGroupHunting(), "group hunting"},
            };
            for (const auto& [target, what] : targets) {
                if (target && target->IsDoorStation()) {
                    Add(Severity::kWarning, FindingKind::kDoorStationTransferTarget, &unit,
                        StationLabel(station),
                        std::string(what) + " to door " + StationLabel(target) +
                            ": the file drops it");
                }
            }
            // Each door station among the group members gets its own warning; null members are
            // passed over.
            for (const Station* member : station->GetGroupMembers()) {
                if (member && member->IsDoorStation()) {
                    Add(Severity::kWarning, FindingKind::kDoorStationGroupMember, &unit,
                        StationLabel(station),
                        "door " + StationLabel(member) +
                            " as group call member: the file drops it");
                }
            }
        }
    }

    // A unit is reached by web port, address and network id. operator< orders the three, port
    // first, so the key can index the map below.
    struct ConnectKey {
        int port;
        Ipv4Address address;
        int network;
        bool operator<(const ConnectKey& other) const {
            return std::tie(port, address, network) <
                   std::tie(other.port, other.address, other.network);
        }
    };

    void CheckConnectAddresses() {
        std::map<ConnectKey, const Exchange*> holders;
        for (const Exchange* unit : units_) {
            // Both the LAN and the WAN endpoint of each unit are registered, and the first unit to
            // claim a key keeps it. A clash is therefore reported on the later unit, naming the
            // earlier one.
            const ConnectKey lan{unit->GetWebPort(), unit->GetIpAddress(), unit->GetNetworkId()};
            const ConnectKey wan{unit->GetWanWebPort(), unit->GetWanIpAddress(),
                                 unit->GetNetworkId()};
            bool reported = false;
            for (const ConnectKey& key : {lan, wan}) {
                auto [it, inserted] = holders.emplace(key, unit);
                // A unit whose LAN and WAN keys coincide meets only itself and is not reported.
                // `reported` limits each unit to one finding even when both its keys clash.
                if (!inserted && it->second != unit && !reported) {
                    reported = true;
                    Add(Severity::kError, FindingKind::kDuplicateConnectAddress, unit, "address",
                        net::FormatIpv4(key.address) + ":" + std::to_string(key.port) +
                            " (network " + std::to_string(key.network) + ") is also unit " +
                            std::to_string(it->second->GetExId()) + " (" + it->second->GetExName() +
                            ")");
                }
            }
        }
    }

    // An inclusive port range first..last owned by `unit`, with `what` naming it in messages; a
    // single port has first equal to last.
    struct Block {
        const Exchange* unit;
        const char* what;
        int first;
        int last;
    };

    // Units reached at one address (the WAN address of NAPT units, which
    // several may share) must not use the same ports of one protocol.
    void CheckPortBlocks() {
        std::map<std::pair<Ipv4Address, int>, std::vector<const Exchange*>> by_address;
        for (const Exchange* unit : units_) {
            // For example, a TCP port of 65533 gives the block 65533 to 65536, which passes 65535
            // and is an error. This range check covers every unit, NAPT or not.
            const Block own[] = {
                {unit, "TCP ports", unit->GetTcpPort(), unit->GetTcpPort() + kTcpBlock - 1},
                {unit, "UDP ports", unit->GetUdpPort(), unit->GetUdpPort() + kUdpBlock - 1},
                {unit, "WAN TCP ports", unit->GetWanTcpPort(),
                 unit->GetWanTcpPort() + kTcpBlock - 1},
                {unit, "WAN UDP ports", unit->GetWanUdpPort(),
                 unit->GetWanUdpPort() + kUdpBlock - 1}};
            for (const Block& block : own) {
                if (block.last > kHighestPort) {
                    Add(Severity::kError, FindingKind::kPortBlockBeyondRange, unit, block.what,
                        std::to_string(block.first) + " to " + std::to_string(block.last) +
                            " passes 65535");
                }
            }
            // Only NAPT units are grouped, keyed by WAN address and network id, since only they
            // may share one reachable address.
            if (unit->IsNapt())
                by_address[{unit->GetWanIpAddress(), unit->GetNetworkId()}].push_back(unit);
        }
        for (const auto& [key, sharing] : by_address) {
            // Each unit against the first earlier one it clashes with.
            for (size_t i = 0; i < sharing.size(); ++i) {
                // Each unit is compared with the earlier units in order and stops at the first one
                // it clashes with. A unit therefore reports clashes against at most one earlier
                // unit.
                for (size_t j = 0; j < i; ++j)
                    if (ComparePorts(*sharing[j], *sharing[i], key.first))
                        break;
            }
        }
    }

    // True when the two units' ports clash (each clash a finding). The
    // same web port is the duplicate connect address, named there.
    bool ComparePorts(const Exchange& earlier, const Exchange& unit, Ipv4Address address) {
        // TCP: the web port and the TCP block; UDP: the UDP block.
        const Block tcp_a[] = {
            {&earlier, "web port", earlier.GetWanWebPort(), earlier.GetWanWebPort()},
            {&earlier, "TCP ports", earlier.GetWanTcpPort(),
             earlier.GetWanTcpPort() + kTcpBlock - 1}};
        const Block tcp_b[] = {
            {&unit, "web port", unit.GetWanWebPort(), unit.GetWanWebPort()},
            {&unit, "TCP ports", unit.GetWanTcpPort(), unit.GetWanTcpPort() + kTcpBlock - 1}};
        std::vector<std::pair<Block, Block>> clashes;
        // Two ranges overlap when each starts no later than the other ends, so an earlier TCP
        // block 5000-5003 and a web port of 5002 clash. Pairs where both ranges are single ports,
        // which can only be web port against web port, are left out.
        for (const Block& a : tcp_a)
            for (const Block& b : tcp_b)
                if (a.first <= b.last && b.first <= a.last &&
                    !(a.first == a.last && b.first == b.last))
                    clashes.emplace_back(a, b);
        // UDP blocks are compared only with each other, never with the TCP ranges.
        const Block udp_a{&earlier, "UDP ports", earlier.GetWanUdpPort(),
                          earlier.GetWanUdpPort() + kUdpBlock - 1};
        const Block udp_b{&unit, "UDP ports", unit.GetWanUdpPort(),
                          unit.GetWanUdpPort() + kUdpBlock - 1};
        if (udp_a.first <= udp_b.last && udp_b.first <= udp_a.last)
            clashes.emplace_back(udp_a, udp_b);
        // There is one finding per clashing pair, all filed on the later unit. Each one gives the
        // later unit's range beside the earlier unit's range, e.g. "WAN UDP ports 5010-5029 ...
        // overlap the UDP ports 5000-5019 of unit 1".
        for (const auto& [a, b] : clashes) {
            Add(Severity::kError, FindingKind::kPortBlockOverlap, &unit,
                std::string("WAN ") + b.what,
                Range(b) + " on " + net::FormatIpv4(address) + " overlap the " + a.what + " " +
                    Range(a) + " of unit " + std::to_string(earlier.GetExId()) + " (" +
                    earlier.GetExName() + ")");
        }
        return !clashes.empty();
    }

    // Gives "5000" for a single port and "5000-5003" for a block.
    static std::string Range(const Block& block) {
        return block.first == block.last
                   ? std::to_string(block.first)
                   : std::to_string(block.first) + "-" + std::to_string(block.last);
    }

    void CheckStationNumbers() {
        // The directory is ordered by number and may hold one number several times. upper_bound
        // finds the end of each run of equal numbers, and the loop then jumps there.
        const auto& directory = system_.GetStationDirectory();
        for (auto it = directory.begin(); it != directory.end();) {
            auto end = directory.upper_bound(it->first);
            std::vector<const Station*> holders;
            // Only real stations count, so a number shared with an empty slot is no duplicate.
            for (auto at = it; at != end; ++at)
                if (IsStation(at->second))
                    holders.push_back(at->second);
            if (holders.size() > 1) {
                std::string where;
                for (const Station* station : holders) {
                    where += (where.empty() ? "" : ", ") + std::string("unit ") +
                             std::to_string(station->GetExNo()) + " line " +
                             std::to_string(station->GetStaId());
                }
                // The finding is filed under the unit of the second holder, and its text lists
                // every holder by unit and line.
                Add(Severity::kError, FindingKind::kDuplicateStationNumber, UnitOf(holders[1]),
                    "station " + it->first,
                    "number used " + std::to_string(holders.size()) + " times (" + where + ")");
            }
            it = end;
        }
    }

    void CheckZones() {
        const int unit_count = system_.GetUnitCount();
        // Zone numbers run from 1 to the highest zone; numbers with no zone return null and are
        // skipped.
        for (int number = 1; number <= system_.GetMaxPagingZone(); ++number) {
            Paging* zone = system_.GetPagingZone(number);
            if (!zone)
                continue;
            const std::string subject = "zone " + std::to_string(number);
            for (AudioOut* output : zone->GetPaOutputs()) {
                if (!output)
                    continue;
                const Exchange* unit = system_.GetExchange(output->GetExNo());
                // An output on a unit number beyond the unit count, or on a slot with no unit, is
                // filed with no unit.
                if (output->GetExNo() > unit_count || !IsUnit(unit)) {
                    Add(Severity::kWarning, FindingKind::kZoneStationPruned, nullptr, subject,
                        "audio output " + std::to_string(output->GetId()) + " of unit " +
                            std::to_string(output->GetExNo()) +
                            ", which does not exist: save drops it");
                } else if (output->GetMode() != "PA_PAG") {
                    // The mode must be exactly "PA_PAG"; any other mode gets this warning.
                    Add(Severity::kWarning, FindingKind::kPaOutputNotInPaMode, unit, subject,
                        "audio output " + std::to_string(output->GetId()) + " is in mode " +
                            output->GetMode() + ", not PA_PAG: save drops it from the zone");
                }
            }
            for (const Station* station : zone->GetStations()) {
                if (!station)
                    continue;
                // A station without a number is filed under its own unit. A station on a unit
                // number beyond the count is filed with no unit.
                if (!station->HasNumber()) {
                    Add(Severity::kWarning, FindingKind::kZoneStationPruned, UnitOf(station),
                        subject,
                        StationLabel(station) + " has no number: save drops it from the zone");
                } else if (station->GetExNo() > unit_count) {
                    Add(Severity::kWarning, FindingKind::kZoneStationPruned, nullptr, subject,
                        StationLabel(station) + " lies on unit " +
                            std::to_string(station->GetExNo()) +
                            ", which does not exist: save drops it");
                }
            }
        }
    }

    void CheckRemoteGroups() {
        for (RemoteAnsGroup* group : system_.GetRemoteGroups()) {
            std::vector<Station*> pruned;
            bool any = false;
            // Null members are neither counted nor listed. A group survives if at least one member
            // qualifies.
            for (Station* member : group->GetMembers()) {
                if (RemoteAnsGroup::Qualifies(member))
                    any = true;
                else if (member)
                    pruned.push_back(member);
            }
            // A missing representative gives the subject "remote group of no station" and a
            // finding with no unit.
            Station* representative = group->GetRepresentative();
            const std::string subject =
                "remote group of " +
                (representative ? StationLabel(representative) : std::string("no station"));
            // When no member qualifies, one warning covers the whole group and its members are not
            // listed one by one.
            if (!any) {
                Add(Severity::kWarning, FindingKind::kRemoteGroupDissolved, UnitOf(representative),
                    subject,
                    "no member can represent it (door stations, stations without number or on "
                    "units without remote response): save dissolves the group");
                continue;
            }
            for (Station* member : pruned) {
                Add(Severity::kNote, FindingKind::kRemoteGroupMemberPruned, UnitOf(member), subject,
                    StationLabel(member) + " cannot be a member: save drops it");
            }
        }
    }

    void CheckMulticastPorts() {
        // A start port of 0 means the default, 6000.
        const int start =
            system_.GetMulticastStartPort() == 0 ? 6000 : system_.GetMulticastStartPort();
        const int count = static_cast<int>(units_.size());
        // With no units, no multicast ports are used and there is nothing to check.
        if (count == 0)
            return;
        // For example, a start of 65000 with 200 units uses ports up to 65000 + 4 * 200 - 1 =
        // 65799, which passes 65535 and is an error.
        const int last = start + kMulticastBlock * count - 1;
        if (last > kHighestPort) {
            Add(Severity::kError, FindingKind::kMulticastPortsBeyondRange, nullptr,
                "multicast start port",
                std::to_string(start) + " with " + std::to_string(count) +
                    " units uses ports up to " + std::to_string(last) + ", beyond 65535");
        }
    }

    System& system_;
    std::vector<Exchange*> units_;
    std::vector<Finding> findings_;
};

}  // namespace

const char* SeverityText(Severity severity) {
    switch (severity) {
        case Severity::kError:
            return "error";
        case Severity::kWarning:
            return "warning";
        case Severity::kNote:
            return "note";
    }
    // Reached only for a value outside the three enumerators.
    return "error";
}

std::vector<Finding> CheckSystem(System& system) {
    return Checker(system).Run();
}

// Gives, for example, "error: unit 3 (Gate) address: text". With a unit but no subject, the
// trailing space is cut, giving "error: unit 3 (Gate): text".
std::string FindingLine(const Finding& finding) {
    std::string line = SeverityText(finding.severity);
    line += ": ";
    // A unit of 0 marks a system-wide finding, so no unit part is written.
    if (finding.unit > 0)
        line += "unit " + std::to_string(finding.unit) + " (" + finding.unit_name + ") ";
    if (!finding.subject.empty())
        line += finding.subject;
    if (line.back() == ' ')
        line.pop_back();
    return line + ": " + finding.text;
}

int CountSeverity(const std::vector<Finding>& findings, Severity severity) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == severity;
    }));
}

// Gives, for example, "2 error(s), 0 warning(s), 1 note(s)".
std::string FindingSummary(const std::vector<Finding>& findings) {
    return std::to_string(CountSeverity(findings, Severity::kError)) + " error(s), " +
           std::to_string(CountSeverity(findings, Severity::kWarning)) + " warning(s), " +
           std::to_string(CountSeverity(findings, Severity::kNote)) + " note(s)";
}

}  // namespace vr6200::site
