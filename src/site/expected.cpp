/*
 * Matches the units a search found against the units of a system and renders each result as one
 * line. CompareFound first pairs each unit with an untaken found unit at the same address, then
 * pairs the still unmatched ones by name and marks the rest missing. It appends every found unit
 * left over as unexpected, and the taken flags let each found unit match at most one system unit.
 */
#include "site/expected.h"

#include "model/exchange.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace vr6200::site {

const char* MatchStatusText(MatchStatus status) {
    switch (status) {
        case MatchStatus::kFound:
            return "found";
        case MatchStatus::kModelMismatch:
            return "model mismatch";
        case MatchStatus::kMoved:
            return "moved";
        case MatchStatus::kMissing:
            return "missing";
        case MatchStatus::kUnexpected:
            return "unexpected";
    }
    // Reached only for a value outside the enumerators.
    return "unexpected";
}

namespace {

std::string FoundText(const FoundUnit& found) {
    return found.address + ":" + std::to_string(found.web_port) + " " + found.model + " \"" +
           found.name + "\" (MAC " + found.mac + ")";
}

}  // namespace

std::string MatchLine(const UnitMatch& match) {
    const std::string status = MatchStatusText(match.status);
    // An unexpected unit has no slot or expected values, so only the found unit is printed; a
    // missing one has no found unit, so that part is left out below.
    if (match.status == MatchStatus::kUnexpected)
        return status + ": " + FoundText(match.found);
    std::string line = "unit " + std::to_string(match.slot) + " (" + match.expected_name + ") " +
                       status + ": expected " + match.expected_address + " " + match.expected_model;
    if (match.status != MatchStatus::kMissing)
        line += ", found " + FoundText(match.found);
    return line;
}

std::vector<UnitMatch> CompareFound(System& system, const std::vector<FoundUnit>& found) {
    const std::vector<Exchange*> units = system.GetUnits();
    std::vector<UnitMatch> matches(units.size());
    std::vector<bool> taken(found.size(), false);
    std::vector<bool> matched(units.size(), false);
    for (size_t i = 0; i < units.size(); ++i) {
        const Exchange& unit = *units[i];
        UnitMatch& match = matches[i];
        match.slot = unit.GetExId();
        match.expected_name = unit.GetExName();
        match.expected_model = unit.GetModelName();
        match.expected_address =
            net::FormatIpv4(unit.GetIpAddress()) + ":" + std::to_string(unit.GetWebPort());
        const std::string address = net::FormatIpv4(unit.GetIpAddress());
        for (size_t f = 0; f < found.size(); ++f) {
            if (taken[f] || found[f].address != address)
                continue;
            taken[f] = matched[i] = true;
            match.found = found[f];
            // The model is checked before the port, so a different model at the address is a
            // mismatch whatever its port.
            if (found[f].model != match.expected_model)
                match.status = MatchStatus::kModelMismatch;
            else if (found[f].web_port != unit.GetWebPort())
                match.status = MatchStatus::kMoved;
            else
                match.status = MatchStatus::kFound;
            break;
        }
    }
    // Where the address differs: by name (the model keeps no MAC).
    for (size_t i = 0; i < units.size(); ++i) {
        if (matched[i])
            continue;
        // Only units without an address match take part, and only found units the address pass
        // left untaken, so an address match always wins over a name match.
        for (size_t f = 0; f < found.size(); ++f) {
            if (taken[f] || found[f].name != matches[i].expected_name)
                continue;
            taken[f] = matched[i] = true;
            matches[i].found = found[f];
            matches[i].status = found[f].model == matches[i].expected_model
                                    ? MatchStatus::kMoved
                                    : MatchStatus::kModelMismatch;
            break;
        }
        if (!matched[i])
            matches[i].status = MatchStatus::kMissing;
    }
    // Unexpected entries keep slot 0 and follow all the system's units, in the order found lists
    // them.
    for (size_t f = 0; f < found.size(); ++f) {
        if (taken[f])
            continue;
        UnitMatch match;
        match.status = MatchStatus::kUnexpected;
        match.found = found[f];
        matches.push_back(match);
    }
    return matches;
}

}  // namespace vr6200::site
