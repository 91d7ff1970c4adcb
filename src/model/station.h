// Stations: the front object of one station line (one class per model) over a shared
// settings record, and the registry of station models.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/block_group.h"
#include "model/listeners.h"
#include "model/observable.h"

namespace vr6200 {

class ContactOut;
class Exchange;
class ExchangeImpl;
class RemoteAnsGroup;
class System;

// Settings of one station line. Owned by the exchange data; successive station objects
// of the line share it. Write references (stations) only through Station's setters,
// which keep the referrer registrations in step.
struct StationImpl {
    static constexpr int kMaxCalled = 15;
    static constexpr int kMaxGroupMembers = 15;
    static constexpr int kMonitorGroups = 4;
    static constexpr int kMonitorPositions = 16;
    static constexpr int kOnetouchKeys = 5;  // onetouch_7, _8, _9, _0, _oh
    static constexpr int kAutodialKeys = 8;  // autodial_1 .. autodial_8

    StationImpl() { ResetDefaults(); }
    // Every field back to its default, sets emptied, monitors null. Touches no
    // registration: fresh data only (see Station::ResetSettings for live stations).
    void ResetDefaults();

    std::uint8_t staId = 1;
    std::string staNo;  // empty = no number ("NONE" to the outside)
    std::string staName;
    int pagingAccess = 1;
    int controlAccess = 0;
    int doorStationMode = 0;
    int receiptMode = 1;
    int autoCallTone = 1;
    int manualCallTone = 1;
    ContactOut* doorRemote = nullptr;
    ContactOut* callingOutput = nullptr;
    std::vector<Station*> called;        // set semantics, insertion order
    std::vector<Station*> groupMembers;  // set semantics, insertion order
    std::uint8_t monitorTime = 3;
    std::array<std::array<Station*, kMonitorPositions>, kMonitorGroups> monitor{};
    std::uint8_t micLevel = 2;
    std::uint8_t speakerLevel = 3;
    std::uint8_t signalLevel = 3;
    int priorityAccess = 0;
    int priorityRefusal = 0;
    Station* callForwarding = nullptr;   // xfer_abs
    Station* timeForwarding = nullptr;   // xfer_time
    Station* absenceTransfer = nullptr;  // xfer_noans
    Station* groupHunting = nullptr;     // xfer_busy
    std::array<std::string, kOnetouchKeys> onetouch;
    std::array<std::string, kAutodialKeys> autodial;
    std::uint8_t bgmInput = 0;
};

// One station line's front object. Every setting lives in the StationImpl.
//
// Referrers: every object holding a reference to this station (the system, zones,
// block groups, remote groups and stations). A station that refers to another is
// registered with it both ways while at least one reference between them exists.
// NotifyReplaced(new) tells all referrers to move their references to new.
class Station : public StationListener, public BlockGroupMember, public Observable {
  public:
    // Registers the system as observer and referrer (when system is not null).
    Station(StationImpl* impl, ExchangeImpl* exchange, System* system);
    ~Station() override;

    void OnStationReplaced(Station* oldStation, Station* newStation) override;
    Station* AsStation() override { return this; }

    virtual bool IsIPStation() const = 0;
    virtual bool IsDoorStation() const = 0;
    virtual std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange,
                                            System* system) const = 0;
    virtual const char* GetModelName() const = 0;

    virtual StationImpl* GetImpl() const { return impl_; }
    virtual void AddReferrer(StationListener* listener);
    virtual bool RemoveReferrer(StationListener* listener);
    virtual void RemoveAllReferrers() { referrers_.clear(); }
    virtual void NotifyReplaced(Station* newStation);
    const std::vector<StationListener*>& GetReferrers() const { return referrers_; }
    bool HasReferrer(const StationListener* listener) const;

    // Keys sta_id, sta_no, sta_name (any case); straight to the record, no digit-count
    // check, no change mark.
    virtual int SetValue(const std::string& key, const std::string& value);

    virtual int SetStaId(int id);
    virtual int GetStaId() const;
    virtual int SetStaNo(const std::string& number);  // "" or "NONE" clears
    virtual std::string GetStaNo() const;             // "NONE" when there is none
    bool HasNumber() const;
    virtual int SetStaName(const std::string& name);
    virtual std::string GetStaName() const;
    virtual ExchangeImpl* GetExchange() const { return exchange_; }
    virtual void SetExchange(ExchangeImpl* exchange) { exchange_ = exchange; }
    int GetExNo() const;                  // unit number of the exchange data, 0 when none
    Exchange* GetExchangeObject() const;  // the front object in the system's slot

    virtual int SetPagingAccess(int flag);
    virtual int GetPagingAccess() const;
    virtual int SetControlAccess(int flag);
    virtual int GetControlAccess() const;
    virtual int SetDoorStationMode(int flag);
    virtual int GetDoorStationMode() const;
    virtual int SetReceiptMode(int mode);
    virtual int GetReceiptMode() const;
    virtual int SetAutoCallTone(int flag);
    virtual int GetAutoCallTone() const;
    virtual int SetManualCallTone(int flag);
    virtual int GetManualCallTone() const;

    virtual int SetDoorRemote(ContactOut* output);
    virtual ContactOut* GetDoorRemote() const;
    virtual int SetCallingOutput(ContactOut* output);
    virtual ContactOut* GetCallingOutput() const;

    virtual int GetCalledCount() const;
    virtual int AddCalled(Station* station);  // 16th: not added, still 1
    virtual int RemoveCalled(Station* station);
    virtual const std::vector<Station*>& GetCalledStations() const;
    virtual int GetGroupMemberCount() const;
    virtual int AddGroupMember(Station* station);  // 16th: 0
    virtual int RemoveGroupMember(Station* station);
    virtual const std::vector<Station*>& GetGroupMembers() const;

    virtual int SetMonitorTime(int seconds);  // 1..10
    virtual int GetMonitorTime() const;
    virtual Station* GetMonitorStation(int group, int position) const;  // 1..4, 1..16
    virtual void SetMonitorStation(int group, int position, Station* station);
    virtual void ClearMonitorStation(int group, int position);

    virtual int SetMicLevel(int level);  // 1..3
    virtual int GetMicLevel() const;
    virtual int SetSpeakerLevel(int level);  // 1..5
    virtual int GetSpeakerLevel() const;
    virtual int SetSignalLevel(int level);  // 1..5
    virtual int GetSignalLevel() const;

    virtual int SetPriorityAccess(int flag);
    virtual int GetPriorityAccess() const;
    virtual int SetPriorityRefusal(int flag);
    virtual int GetPriorityRefusal() const;

    virtual int SetTimeForwarding(Station* station);
    virtual Station* GetTimeForwarding() const;
    virtual int SetCallForwarding(Station* station);
    virtual Station* GetCallForwarding() const;
    virtual int SetAbsenceTransfer(Station* station);
    virtual Station* GetAbsenceTransfer() const;
    virtual int SetGroupHunting(Station* station);
    virtual Station* GetGroupHunting() const;

    // Keys onetouch_7, onetouch_8, onetouch_9, onetouch_0, onetouch_oh and
    // autodial_1..autodial_8; texts of up to 20 characters from "0123456789*#PF".
    virtual int SetOnetouch(const std::string& key, const std::string& text);
    virtual std::string GetOnetouch(const std::string& key) const;
    virtual int SetAutodial(const std::string& key, const std::string& text);
    virtual std::string GetAutodial(const std::string& key) const;

    virtual int SetBgmInput(int input);
    virtual int SetBgmInputText(const std::string& text);  // decimal; non-numeric gives 0
    virtual int GetBgmInput() const;

    virtual int SetRemoteGroup(RemoteAnsGroup* group);
    virtual RemoteAnsGroup* GetRemoteGroup() const { return remoteGroup_; }

    // Model rules applied before the [station_attribute] / [onetouch_dial] records are
    // written (master stations: door station mode 0; door stations: see R6290DS).
    virtual void ApplyAttributeRules() {}
    virtual void ApplyOnetouchRules() {}

    // Brings a live station's settings back to the defaults (number, name and id kept),
    // dropping its references with their registrations.
    void ResetSettings();
    // Drops every reference this station holds and tells every referrer that it goes
    // away (OnStationReplaced(this, null)). Used before its data record is destroyed.
    void Detach();

    // How many references this station's settings hold to target.
    int CountReferencesTo(const Station* target) const;

    System* GetSystem() const { return system_; }

  protected:
    // For pseudo-stations that must stay out of the system's bookkeeping.
    struct Unregistered {};
    Station(StationImpl* impl, ExchangeImpl* exchange, System* system, Unregistered);

    // Registers or unregisters the pair (this, other) to match their references.
    void SyncLink(Station* other);

    int SetTransfer(Station* StationImpl::*field, Station* station);
    // Points this object at another settings record, unit record and system; for
    // objects that follow a record they do not own.
    void Rebind(StationImpl* impl, ExchangeImpl* exchange, System* system) {
        impl_ = impl;
        exchange_ = exchange;
        system_ = system;
    }

  private:
    std::vector<StationListener*> referrers_;
    ExchangeImpl* exchange_;
    RemoteAnsGroup* remoteGroup_ = nullptr;
    StationImpl* impl_;
    System* system_;
};

// Model "NONE": an unused station line.
class DefaultStation : public Station {
  public:
    using Station::Station;
    bool IsIPStation() const override { return false; }
    bool IsDoorStation() const override { return false; }
    std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange,
                                    System* system) const override;
    const char* GetModelName() const override;
};

// Master stations: door station mode is cleared before writing.
class R6200MS : public Station {
  public:
    using Station::Station;
    bool IsIPStation() const override { return false; }
    bool IsDoorStation() const override { return false; }
    std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange,
                                    System* system) const override;
    const char* GetModelName() const override;
    void ApplyAttributeRules() override;
};

// Door stations: no paging, control or priority access, automatic receipt, no group
// call members, only onetouch_0 (the master station it calls).
class R6290DS : public Station {
  public:
    using Station::Station;
    bool IsIPStation() const override { return false; }
    bool IsDoorStation() const override { return true; }
    std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange,
                                    System* system) const override;
    const char* GetModelName() const override;
    void ApplyAttributeRules() override;
    void ApplyOnetouchRules() override;
};

// Declares a station model class Derived of Base with the given model name.
#define VR6200_STATION_MODEL(Derived, Base)                                        \
    class Derived : public Base {                                                  \
      public:                                                                      \
        using Base::Base;                                                          \
        std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange, \
                                        System* system) const override;            \
        const char* GetModelName() const override;                                 \
    }

VR6200_STATION_MODEL(R6230MS, R6200MS);
VR6200_STATION_MODEL(R6240MS, R6200MS);
VR6200_STATION_MODEL(R6250MS, R6200MS);
VR6200_STATION_MODEL(R6270MS, R6200MS);

// IP stations are units of their own: renaming the station renames the unit.
class R6700MS_Station : public R6200MS {
  public:
    using R6200MS::R6200MS;
    bool IsIPStation() const override { return true; }
    std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange,
                                    System* system) const override;
    const char* GetModelName() const override;
    int SetStaName(const std::string& name) override;
};

class R6760DS_Station : public R6290DS {
  public:
    using R6290DS::R6290DS;
    bool IsIPStation() const override { return true; }
    std::unique_ptr<Station> Create(StationImpl* impl, ExchangeImpl* exchange,
                                    System* system) const override;
    const char* GetModelName() const override;
    int SetStaName(const std::string& name) override;
};

VR6200_STATION_MODEL(VR6200MS, R6200MS);
VR6200_STATION_MODEL(VR6230MS, R6230MS);
VR6200_STATION_MODEL(VR6240MS, R6240MS);
VR6200_STATION_MODEL(VR6250MS, R6250MS);
VR6200_STATION_MODEL(VR6270MS, R6270MS);
VR6200_STATION_MODEL(VR6290DS, R6290DS);
VR6200_STATION_MODEL(VR6700MS_Station, R6700MS_Station);
VR6200_STATION_MODEL(VR6760DS_Station, R6760DS_Station);

#undef VR6200_STATION_MODEL

// Registry of station models by name.
class StaManager {
  public:
    StaManager() = default;
    ~StaManager() = default;
    StaManager(const StaManager&) = delete;
    StaManager& operator=(const StaManager&) = delete;

    // Replaces an earlier prototype of that name; the name list grows each time.
    void Register(const std::string& name, std::unique_ptr<Station> prototype);
    // null for an unknown name.
    std::unique_ptr<Station> Create(const std::string& name, StationImpl* impl,
                                    ExchangeImpl* exchange, System* system) const;
    // Registered names in registration order joined by "|".
    const std::string& GetModelNames() const { return names_; }
    bool IsRegistered(const std::string& name) const { return prototypes_.count(name) != 0; }

  private:
    std::map<std::string, std::unique_ptr<Station>> prototypes_;
    std::string names_;
};

}  // namespace vr6200
