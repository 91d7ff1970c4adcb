/*
 * Keeps a block group's blocked groups, blocked zones and members. Members are held in the ordered
 * members_ list and also in memberIndex_, which maps each member to its position. A member points
 * back to its group, and a station member has the group as a referrer; AddMember, RemoveMember and
 * MoveMember keep these links together. Removal leaves null holes so that the stored positions
 * stay valid, and Compact closes them.
 */
#include "model/block_group.h"

#include <algorithm>

#include "model/station.h"
#include "model/system.h"

namespace vr6200 {

namespace {

template <typename T>
bool ContainsPtr(const std::vector<T*>& set, const T* item) {
    return std::find(set.begin(), set.end(), item) != set.end();
}

template <typename T>
bool ErasePtr(std::vector<T*>& set, const T* item) {
    auto it = std::find(set.begin(), set.end(), item);
    if (it == set.end()) {
        return false;
    }
    set.erase(it);
    return true;
}

}  // namespace

// Only drops the member from the group's list; ForgetMember does not call back into the member
// being destroyed.
BlockGroupMember::~BlockGroupMember() {
    if (group_ != nullptr) {
        group_->ForgetMember(this);
    }
}

BlockGroup::~BlockGroup() {
    for (BlockGroupMember* member : members_) {
        if (member != nullptr && member->GetBlockGroup() == this) {
            member->SetBlockGroup(nullptr);
        }
    }
}

int BlockGroup::SetNumber(int number) {
    // Valid numbers run from 0 to the system's maximum, or from 0 to 31 without a system; a number
    // out of range answers 0 and the old number is kept.
    const int max = system_ != nullptr ? system_->GetMaxBlockGroup() : 31;
    if (number < 0 || number > max) {
        return 0;
    }
    number_ = static_cast<std::uint8_t>(number);
    return 1;
}

void BlockGroup::AddBlockedGroup(BlockGroup* group) {
    // A null group, one already present, or one beyond kMaxBlockedGroups is ignored without any
    // answer.
    if (group == nullptr || ContainsPtr(blockedGroups_, group) ||
        static_cast<int>(blockedGroups_.size()) >= kMaxBlockedGroups) {
        return;
    }
    blockedGroups_.push_back(group);
}

int BlockGroup::RemoveBlockedGroup(BlockGroup* group) {
    return ErasePtr(blockedGroups_, group) ? 1 : 0;
}

bool BlockGroup::IsBlockedGroup(const BlockGroup* group) const {
    return ContainsPtr(blockedGroups_, group);
}

void BlockGroup::AddBlockedZone(Paging* zone) {
    if (zone == nullptr || ContainsPtr(blockedZones_, zone) ||
        static_cast<int>(blockedZones_.size()) >= kMaxBlockedZones) {
        return;
    }
    blockedZones_.push_back(zone);
}

int BlockGroup::RemoveBlockedZone(Paging* zone) {
    return ErasePtr(blockedZones_, zone) ? 1 : 0;
}

bool BlockGroup::IsBlockedZone(const Paging* zone) const {
    return ContainsPtr(blockedZones_, zone);
}

void BlockGroup::AddMember(BlockGroupMember* member) {
    if (member == nullptr) {
        return;
    }
    // try_emplace records the next position only for a new member, so adding the same member twice
    // keeps one entry.
    if (memberIndex_.try_emplace(member, members_.size()).second) {
        members_.push_back(member);
    }
    member->SetBlockGroup(this);
    if (Station* station = member->AsStation()) {
        station->AddReferrer(this);
    }
}

int BlockGroup::RemoveMember(BlockGroupMember* member) {
    if (member == nullptr) {
        return 0;
    }
    if (Station* station = member->AsStation()) {
        station->RemoveReferrer(this);
    }
    if (member->GetBlockGroup() == this) {
        member->SetBlockGroup(nullptr);
    }
    // The referrer and the back-pointer are dropped even for a member that is not listed here;
    // such a member then answers 0.
    if (memberIndex_.count(member) == 0) {
        return 0;
    }
    EraseMember(member);
    return 1;
}

void BlockGroup::MoveMember(BlockGroupMember* member) {
    if (member == nullptr) {
        return;
    }
    BlockGroup* old = member->GetBlockGroup();
    // Leaving the old group first means the member is not left in the lists of two groups.
    if (old != nullptr && old != this) {
        old->RemoveMember(member);
    }
    AddMember(member);
}

bool BlockGroup::HasMember(const BlockGroupMember* member) const {
    return memberIndex_.count(member) != 0;
}

void BlockGroup::OnStationReplaced(Station* oldStation, Station* newStation) {
    if (oldStation != nullptr) {
        RemoveMember(oldStation);
    }
    if (newStation != nullptr) {
        MoveMember(newStation);
    }
}

void BlockGroup::ForgetMember(BlockGroupMember* member) {
    if (memberIndex_.count(member) != 0) {
        EraseMember(member);
    }
}

// The member must be in the index. Example: removing b from [a,b,c] gives [a,null,c] with one
// hole; removing c then pops c and the trailing null, which leaves [a] and no holes.
void BlockGroup::EraseMember(const BlockGroupMember* member) {
    const auto found = memberIndex_.find(member);
    const size_t place = found->second;
    memberIndex_.erase(found);
    if (place + 1 == members_.size()) {
        members_.pop_back();
    } else {
        members_[place] = nullptr;
        ++holes_;
    }
    while (!members_.empty() && members_.back() == nullptr) {
        members_.pop_back();
        --holes_;
    }
    // Compacts once there are more than 64 holes and they outnumber the live entries: 150 entries
    // with 80 holes compact to 70.
    if (holes_ > 64 && holes_ * 2 > members_.size()) {
        Compact();
    }
}

// Const because the const GetMembers calls it; it packs the live members in their order and
// rewrites each member's position.
void BlockGroup::Compact() const {
    size_t kept = 0;
    for (BlockGroupMember* member : members_) {
        if (member != nullptr) {
            memberIndex_[member] = kept;
            members_[kept++] = member;
        }
    }
    members_.resize(kept);
    holes_ = 0;
}

const std::vector<BlockGroupMember*>& BlockGroup::GetMembers() const {
    if (holes_ != 0) {
        Compact();
    }
    return members_;
}

}  // namespace vr6200
