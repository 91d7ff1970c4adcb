/*
 * Routes single-field edits of a station's group call list or called-station list through
 * Station's own add and remove operations, so the referrer registrations stay in step. The
 * anonymous helpers choose the list by StationList. CheckStationListEntry judges a new entry as if
 * the old one had already left. ReplaceStationListEntry applies an allowed entry by taking off the
 * old entry and everything behind it, then adding the new one and the saved tail, so the new entry
 * sits where the old one was. The number overload looks the number up in the owner's system first.
 */
#include "model/station_entries.h"

#include <algorithm>
#include <vector>

#include "model/all_station.h"
#include "model/station.h"
#include "model/system.h"

namespace vr6200 {
namespace {

const std::vector<Station*>& Entries(const Station& owner, StationList list) {
    // Any value other than kGroupCall selects the called-station list; the same rule holds in Add,
    // Remove and StationListCapacity.
    return list == StationList::kGroupCall ? owner.GetGroupMembers() : owner.GetCalledStations();
}

int Add(Station& owner, StationList list, Station* entry) {
    return list == StationList::kGroupCall ? owner.AddGroupMember(entry) : owner.AddCalled(entry);
}

int Remove(Station& owner, StationList list, Station* entry) {
    return list == StationList::kGroupCall ? owner.RemoveGroupMember(entry)
                                           : owner.RemoveCalled(entry);
}

}  // namespace

int StationListCapacity(StationList list) {
    return list == StationList::kGroupCall ? StationImpl::kMaxGroupMembers
                                           : StationImpl::kMaxCalled;
}

EntryStatus CheckStationListEntry(const Station& owner, StationList list, const Station* old_entry,
                                  const Station* entry) {
    // Emptying a field that was already empty is kUnchanged; emptying a filled field counts as
    // kReplaced, so the caller removes the old entry.
    if (entry == nullptr) {
        return old_entry == nullptr ? EntryStatus::kUnchanged : EntryStatus::kReplaced;
    }
    if (entry == &owner) {
        return EntryStatus::kOwnStation;
    }
    if (entry == old_entry) {
        return EntryStatus::kUnchanged;
    }
    const std::vector<Station*>& entries = Entries(owner, list);
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) {
        return EntryStatus::kDuplicated;
    }
    // The old entry frees a place only when it is really in the list, so an old_entry that is not
    // listed frees nothing.
    const bool frees = old_entry != nullptr &&
                       std::find(entries.begin(), entries.end(), old_entry) != entries.end();
    const int kept = static_cast<int>(entries.size()) - (frees ? 1 : 0);
    // A full list is reported as kDuplicated. Example, called list of 15 with a listed old entry:
    // kept = 14 < 15, so kReplaced; with a null old entry: kept = 15, so kDuplicated.
    if (kept >= StationListCapacity(list)) {
        return EntryStatus::kDuplicated;
    }
    return EntryStatus::kReplaced;
}

EntryStatus ReplaceStationListEntry(Station& owner, StationList list, Station* old_entry,
                                    Station* entry) {
    // A collective owner skips the check below and uses its own check and apply in
    // ReplaceListEntry.
    if (auto* all = dynamic_cast<AllStation*>(&owner)) {
        return all->ReplaceListEntry(list, old_entry, entry);
    }
    const EntryStatus status = CheckStationListEntry(owner, list, old_entry, entry);
    if (status != EntryStatus::kReplaced) {
        return status;
    }
    // The entries behind the old one come off and go back after the new one,
    // so that the new entry takes the old one's place.
    const std::vector<Station*> before = Entries(owner, list);
    auto at = std::find(before.begin(), before.end(), old_entry);
    std::vector<Station*> tail;
    // With a null or unlisted old entry nothing is removed, and the new entry is simply appended.
    if (old_entry != nullptr && at != before.end()) {
        tail.assign(at + 1, before.end());
        // The tail comes off starting from the last entry; Add later restores it in its original
        // order.
        for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
            Remove(owner, list, *it);
        }
        Remove(owner, list, old_entry);
    }
    // Example: list [A,B,C], old B, new D: tail [C]; C and B come off, leaving [A]; D is added,
    // giving [A,D]; C goes back, giving [A,D,C].
    if (entry != nullptr) {
        Add(owner, list, entry);
    }
    for (Station* kept : tail) {
        Add(owner, list, kept);
    }
    return EntryStatus::kReplaced;
}

EntryStatus ReplaceStationListEntry(Station& owner, StationList list, Station* old_entry,
                                    const std::string& number) {
    Station* entry = nullptr;
    // "" and "NONE" mean the field was emptied, so no lookup is made and a null entry is passed
    // on.
    if (!number.empty() && number != "NONE") {
        System* system = owner.GetSystem();
        entry = system != nullptr ? system->FindStation(number) : nullptr;
        // An unknown number, or an owner with no system, gives kNoStation and leaves the list as
        // it was.
        if (entry == nullptr) {
            return EntryStatus::kNoStation;
        }
    }
    return ReplaceStationListEntry(owner, list, old_entry, entry);
}

}  // namespace vr6200
