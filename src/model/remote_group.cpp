/*
 * Keeps a remote group's member list and representative in step with each member station's
 * back-pointer and referrer list, and with the System, which files the group under its
 * representative. Adding, removing, electing a representative and swapping a replaced station each
 * update the member list, the station's group pointer and the group's referrer registration
 * together. Whenever the representative changes, the old filing is withdrawn before the group is
 * filed under the new one. PruneForWrite runs before writing: it drops members that fail
 * Qualifies, starting with the representative, and reports whether a representative is left.
 */
#include "model/remote_group.h"

#include <algorithm>

#include "model/exchange.h"
#include "model/station.h"
#include "model/system.h"

namespace vr6200 {

// This is a linear scan, which stays cheap because the list holds at most kMaxMembers entries.
bool RemoteAnsGroup::HasMember(const Station* station) const {
    return std::find(members_.begin(), members_.end(), station) != members_.end();
}

int RemoteAnsGroup::AddMember(Station* station) {
    if (station == nullptr) {
        return 1;
    }
    // The station's own back-pointer picks the case. If it names another group, the call is
    // refused. If it names this group, the record is a repeat. If it is null, the station is a
    // fresh join.
    RemoteAnsGroup* named = station->GetRemoteGroup();
    if (named != nullptr && named != this) {
        return 0;  // one station, one group
    }
    // For a repeat, the list and the referrer entry are restored without touching the
    // representative or the filing. The result 0 tells the caller that nothing new joined.
    if (named == this) {
        // Re-adding a member (each [remote] record repeats the whole group).
        if (!HasMember(station) && GetMemberCount() < kMaxMembers) {
            members_.push_back(station);
        }
        if (HasMember(station)) {
            station->AddReferrer(this);  // registered exactly while a member
        }
        return 0;
    }
    // The station is listed but its back-pointer is null, so only the pointer and the referrer
    // entry are restored. No size check is needed because it already holds a slot.
    if (HasMember(station)) {
        station->AddReferrer(this);
        station->SetRemoteGroup(this);
        return 1;
    }
    if (GetMemberCount() >= kMaxMembers) {
        return 0;
    }
    const bool first = members_.empty();
    members_.push_back(station);
    station->AddReferrer(this);
    station->SetRemoteGroup(this);
    // The representative can be null while members exist, for example after
    // SetRepresentative(nullptr), so the newcomer then takes the role.
    if (first || representative_ == nullptr) {
        representative_ = station;
    }
    // The group is filed again under the current representative each time a new member joins, not
    // only when the first one does.
    if (system_ != nullptr && representative_ != nullptr) {
        system_->FileRemoteGroup(this, representative_);
    }
    return 1;
}

int RemoteAnsGroup::RemoveMember(Station* station) {
    if (station == nullptr) {
        return 0;
    }
    auto it = std::find(members_.begin(), members_.end(), station);
    if (it == members_.end()) {
        return 0;
    }
    // Both links are cleared before the erase. The back-pointer is cleared only if it still names
    // this group.
    station->RemoveReferrer(this);
    if (station->GetRemoteGroup() == this) {
        station->SetRemoteGroup(nullptr);
    }
    members_.erase(it);
    // Filing is keyed to the representative, so it is withdrawn first. The group is filed again
    // only if a member remains. Example: with members {A,B,C} and A as representative, removing A
    // makes B the representative and files the group under B. Removing the last member leaves the
    // group unfiled.
    if (station == representative_) {
        if (system_ != nullptr) {
            system_->RemoveRemoteGroup(this);
        }
        representative_ = members_.empty() ? nullptr : members_.front();
        if (representative_ != nullptr && system_ != nullptr) {
            system_->FileRemoteGroup(this, representative_);
        }
    }
    return 1;
}

// Null is accepted and leaves the group without a representative and unfiled. Passing the current
// representative returns 1 without filing again.
int RemoteAnsGroup::SetRepresentative(Station* station) {
    if (station != nullptr && !HasMember(station)) {
        return 0;
    }
    if (station == representative_) {
        return 1;
    }
    if (system_ != nullptr) {
        system_->RemoveRemoteGroup(this);
    }
    representative_ = station;
    if (representative_ != nullptr && system_ != nullptr) {
        system_->FileRemoteGroup(this, representative_);
    }
    return 1;
}

void RemoteAnsGroup::OnStationReplaced(Station* oldStation, Station* newStation) {
    if (oldStation == nullptr || !HasMember(oldStation)) {
        return;
    }
    // A null replacement means the old station is going away, so it is treated as a removal.
    if (newStation == nullptr) {
        RemoveMember(oldStation);
        return;
    }
    // Swap in place: membership, representative and filing move to the new object.
    auto oldEntry = std::find(members_.begin(), members_.end(), oldStation);
    // If the new station is already a member, the old entry is dropped to avoid a duplicate.
    // Otherwise the new station takes the old slot, which keeps the member order that later
    // elections use.
    if (HasMember(newStation)) {
        members_.erase(oldEntry);
    } else {
        *oldEntry = newStation;
    }
    oldStation->RemoveReferrer(this);
    if (oldStation->GetRemoteGroup() == this) {
        oldStation->SetRemoteGroup(nullptr);
    }
    newStation->AddReferrer(this);
    newStation->SetRemoteGroup(this);
    if (representative_ == oldStation) {
        if (system_ != nullptr) {
            system_->RemoveRemoteGroup(this);
        }
        representative_ = newStation;
        if (system_ != nullptr) {
            system_->FileRemoteGroup(this, representative_);
        }
    }
}

// GetExchangeObject yields null when the station's unit is not the one the system holds under that
// id, and that disqualifies the station.
bool RemoteAnsGroup::Qualifies(Station* station) {
    if (station == nullptr || station->IsDoorStation() || !station->HasNumber()) {
        return false;
    }
    Exchange* unit = station->GetExchangeObject();
    return unit != nullptr && unit->GetModelFlag17() == 1;
}

bool RemoteAnsGroup::PruneForWrite() {
    const std::size_t before = members_.size();
    // Each removal of the representative elects the front member, which may also fail the test.
    // The loop therefore repeats until a qualifying representative remains or none does.
    while (representative_ != nullptr && !Qualifies(representative_)) {
        RemoveMember(representative_);
    }
    if (representative_ == nullptr) {
        return false;
    }
    // The loop iterates over a copy because RemoveMember erases from members_.
    const std::vector<Station*> members = members_;
    for (Station* member : members) {
        if (!Qualifies(member)) {
            RemoveMember(member);
            if (representative_ == nullptr) {
                return false;
            }
        }
    }
    // Observers are told only when the count changed. A false return skips this because the caller
    // deletes the group.
    if (members_.size() != before) {
        SetChanged();
        NotifyObservers(kHintMembers);
    }
    return true;
}

}  // namespace vr6200
