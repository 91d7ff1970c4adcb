// "(All Stations)": a pseudo-station whose settings go to every station.
#pragma once

#include "model/station.h"
#include "model/station_entries.h"

namespace vr6200 {

// Shows station 1 of slot 1 (the sample station). The setters, and the additions and
// removals of list entries, call the same operation on every line 1..station count of
// every unit and answer 1; the getters answer the sample's values. A station is never
// made to name itself: a forwarded transfer target, group call member or called station
// skips the station it names, and Skipped() tells how many the last forwarded
// operation skipped. Takes no part in the referrer bookkeeping. It follows the
// sample: when that station object dies it moves to the one now on slot 1's line 1.
// While the system is detaching (or gone) it stands on a record of its own and its
// setters do nothing; when the system announces its new content it returns.
class AllStation : public DefaultStation, public Observer {
  public:
    explicit AllStation(System* system);
    ~AllStation() override;

    void Update(Observable* source, Hint hint) override;
    void OnObservableGone(Observable* source) override;
    bool IsAttached() const { return attached_; }

    const char* GetModelName() const override;

    int SetValue(const std::string& key, const std::string& value) override;
    int SetStaId(int id) override;
    int GetStaId() const override { return 0; }
    int SetStaNo(const std::string& number) override;
    std::string GetStaNo() const override { return std::string(); }
    int SetStaName(const std::string& name) override;
    std::string GetStaName() const override { return std::string(); }
    ExchangeImpl* GetExchange() const override { return nullptr; }
    void SetExchange(ExchangeImpl*) override {}

    int SetPagingAccess(int flag) override;
    int SetControlAccess(int flag) override;
    int SetDoorStationMode(int flag) override;
    int SetReceiptMode(int mode) override;
    int SetAutoCallTone(int flag) override;
    int SetManualCallTone(int flag) override;
    int SetDoorRemote(ContactOut* output) override;
    int SetCallingOutput(ContactOut* output) override;
    int AddCalled(Station* station) override;
    int SetMonitorTime(int seconds) override;
    int SetMicLevel(int level) override;
    int SetSpeakerLevel(int level) override;
    int SetSignalLevel(int level) override;
    int SetPriorityAccess(int flag) override;
    int SetPriorityRefusal(int flag) override;
    int SetTimeForwarding(Station* station) override;
    int SetCallForwarding(Station* station) override;
    int SetAbsenceTransfer(Station* station) override;
    int SetGroupHunting(Station* station) override;
    int SetOnetouch(const std::string& key, const std::string& text) override;
    int SetBgmInput(int input) override;
    int SetBgmInputText(const std::string& text) override;
    int SetRemoteGroup(RemoteAnsGroup* group) override;

    int RemoveCalled(Station* station) override;
    int AddGroupMember(Station* station) override;
    int RemoveGroupMember(Station* station) override;
    void SetMonitorStation(int group, int position, Station* station) override;
    void ClearMonitorStation(int group, int position) override;
    int SetAutodial(const std::string& key, const std::string& text) override;

    // Replaces a list entry on every station (ReplaceStationListEntry on each): refused
    // as a duplicate only when the sample's list, which the pages show, holds the
    // new entry elsewhere; a station that would list itself is skipped.
    EntryStatus ReplaceListEntry(StationList list, Station* old_entry, Station* entry);
    // Stations left out by the last forwarded operation because it would have made
    // them name themselves.
    int Skipped() const { return skipped_; }

    void AddReferrer(StationListener*) override {}
    bool RemoveReferrer(StationListener*) override { return false; }
    void NotifyReplaced(Station*) override {}

  private:
    Station* Sample() const;
    template <typename Op>
    int ForEachStation(Op op);
    // ForEachStation, leaving out `target` itself (counted in skipped_).
    template <typename Op>
    int ForEachOtherStation(const Station* target, Op op);
    void FollowSample();

    System* owner_;
    bool attached_ = true;
    int skipped_ = 0;
    std::unique_ptr<StationImpl> standby_;  // while no sample can be followed
    ScopedObservation systemWatch_{this};
    ScopedObservation sampleWatch_{this};
};

}  // namespace vr6200
