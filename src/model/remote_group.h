// Remote response groups: up to 16 stations that answer together, filed in the system
// under their representative station.
#pragma once

#include <vector>

#include "model/listeners.h"
#include "model/observable.h"

namespace vr6200 {

class Station;
class System;

class RemoteAnsGroup : public StationListener, public Observable {
  public:
    static constexpr int kMaxMembers = 16;

    explicit RemoteAnsGroup(System* system) : system_(system) {}
    ~RemoteAnsGroup() override = default;

    // null: 1, no change. First member becomes representative. 17th member: 0.
    // A station that already names this group stays a member (result 0); a station
    // that names another group is refused (result 0, nothing changes).
    int AddMember(Station* station);
    // Clears the station's group; removing the representative elects the first
    // remaining member (or leaves the group without representative).
    int RemoveMember(Station* station);
    bool HasMember(const Station* station) const;
    const std::vector<Station*>& GetMembers() const { return members_; }
    int GetMemberCount() const { return static_cast<int>(members_.size()); }

    Station* GetRepresentative() const { return representative_; }
    // The station must be a member (or null); the system files the group under it.
    int SetRepresentative(Station* station);

    void OnStationReplaced(Station* oldStation, Station* newStation) override;

    // A member may represent or be written when it is not a door station, has a number
    // and sits on a unit whose GetModelFlag17 is 1.
    static bool Qualifies(Station* station);
    // Validation before writing: removes members that do not qualify. Returns false when
    // no representative is left; the caller then deletes the group
    // (System::DeleteRemoteGroup, its observers hear OnObservableGone) and writes nothing.
    // Observers hear "members" when members went and the group stays.
    bool PruneForWrite();

    System* GetSystem() const { return system_; }

  private:
    System* system_;
    Station* representative_ = nullptr;
    std::vector<Station*> members_;
};

}  // namespace vr6200
