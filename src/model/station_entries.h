// Entries of a station's group call list and called-station list, edited one
// field at a time: the entry a field showed is replaced by the one typed in.
//
// The new entry is judged as if the old one were already gone (typing the
// same number again, or replacing an entry of a full list, is no duplicate)
// and only then stored, in the old entry's place. A refused entry leaves the
// list exactly as it was. Shared by the station pages and by any other editor
// of these lists.
#pragma once

#include <string>

namespace vr6200 {

class Station;

enum class StationList { kGroupCall, kCalled };

enum class EntryStatus {
    kReplaced,    // stored (or, with no new entry, the old one removed)
    kUnchanged,   // the new entry is the old one
    kNoStation,   // the number names no station
    kOwnStation,  // the entry would be the station itself
    kDuplicated,  // already listed elsewhere in the list, or the list is full
};

// The largest number of entries of that list.
int StationListCapacity(StationList list);

// Whether `entry` may take the place of `old_entry` (null: an empty field) in
// `owner`'s list. A null `entry` (the field emptied) is always allowed.
EntryStatus CheckStationListEntry(const Station& owner, StationList list, const Station* old_entry,
                                  const Station* entry);

// Checks as above and, when allowed, replaces `old_entry` by `entry` at the
// same position (an empty field: appended; a null entry: the old one
// removed). Keeps the referrer registrations through Station's operations.
// An "(All Stations)" owner is checked against the list it shows and then
// applied to every station (see AllStation::ReplaceListEntry).
EntryStatus ReplaceStationListEntry(Station& owner, StationList list, Station* old_entry,
                                    Station* entry);

// The same with the entry given as a station number looked up in the owner's
// system ("" or "NONE": the field emptied).
EntryStatus ReplaceStationListEntry(Station& owner, StationList list, Station* old_entry,
                                    const std::string& number);

}  // namespace vr6200
