// Group-blocking groups (0..31) and their members.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/listeners.h"
#include "model/observable.h"

namespace vr6200 {

class BlockGroup;
class Paging;
class Station;
class System;

// Base of stations, audio inputs and contact outputs. Joining and leaving a group goes
// through BlockGroup::AddMember/RemoveMember, which call SetBlockGroup.
class BlockGroupMember {
  public:
    virtual ~BlockGroupMember();  // leaves its group, so no group keeps a dead member
    virtual void SetBlockGroup(BlockGroup* group) { group_ = group; }
    virtual BlockGroup* GetBlockGroup() const { return group_; }
    // Non-null for stations (groups register as referrers of station members).
    virtual Station* AsStation() { return nullptr; }

  private:
    BlockGroup* group_ = nullptr;
};

class BlockGroup : public StationListener, public Observable {
  public:
    static constexpr int kMaxBlockedGroups = 32;
    static constexpr int kMaxBlockedZones = 161;

    explicit BlockGroup(System* system) : system_(system) {}
    ~BlockGroup() override;  // members left behind lose their group pointer

    int SetNumber(int number);  // 0..GetMaxBlockGroup
    int GetNumber() const { return number_; }

    void AddBlockedGroup(BlockGroup* group);  // null ignored; at most 32
    int RemoveBlockedGroup(BlockGroup* group);
    const std::vector<BlockGroup*>& GetBlockedGroups() const { return blockedGroups_; }
    bool IsBlockedGroup(const BlockGroup* group) const;

    void AddBlockedZone(Paging* zone);  // at most 161
    int RemoveBlockedZone(Paging* zone);
    const std::vector<Paging*>& GetBlockedZones() const { return blockedZones_; }
    bool IsBlockedZone(const Paging* zone) const;

    // Does not take the member out of its former group; use MoveMember for that.
    void AddMember(BlockGroupMember* member);
    int RemoveMember(BlockGroupMember* member);
    // Removes the member from its current group (if any) and adds it here.
    void MoveMember(BlockGroupMember* member);
    // In joining order.
    const std::vector<BlockGroupMember*>& GetMembers() const;
    bool HasMember(const BlockGroupMember* member) const;

    void OnStationReplaced(Station* oldStation, Station* newStation) override;

    // Used by ~BlockGroupMember: drops the entry without touching the member.
    void ForgetMember(BlockGroupMember* member);

  private:
    System* system_;
    std::uint8_t number_ = 0;
    std::vector<BlockGroup*> blockedGroups_;
    std::vector<Paging*> blockedZones_;
    // Drops a member known to be in the group, in constant time.
    void EraseMember(const BlockGroupMember* member);
    void Compact() const;

    // A full system has thousands of members, every member joins group 0
    // when it is made, and they leave in about the order they joined: a
    // leaving member's place is emptied (null) and the holes are squeezed
    // out later in one go, instead of moving the rest of the list each time.
    mutable std::vector<BlockGroupMember*> members_;
    mutable size_t holes_ = 0;
    // Each member's place in members_.
    mutable std::unordered_map<const BlockGroupMember*, size_t> memberIndex_;
};

}  // namespace vr6200
