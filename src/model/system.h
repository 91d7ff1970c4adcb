// The root of the configuration model: 80 unit slots, the zones and groups, the
// system-wide settings, the station-number directory and the model registries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/block_group.h"
#include "model/exchange.h"
#include "model/listeners.h"
#include "model/observable.h"
#include "model/paging.h"
#include "model/remote_group.h"
#include "model/station.h"
#include "net/ipv4.h"

namespace vr6200 {

class System : public Observable, public Observer, public StationListener {
  public:
    ~System() override;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Limits and texts of the brand.
    virtual int GetMaxExchange() const = 0;
    virtual int GetMinStaNoDigits() const = 0;
    virtual int GetMaxStaNoDigits() const = 0;
    virtual int GetLimit5() const = 0;
    virtual int GetMaxPagingZone() const = 0;
    virtual int GetLimit7() const = 0;
    virtual int GetMinPagNoDigits() const = 0;
    virtual int GetMaxPagNoDigits() const = 0;
    virtual int GetMinCtrlNoDigits() const = 0;
    virtual int GetMaxCtrlNoDigits() const = 0;
    virtual int GetLimit12() const = 0;
    virtual int GetLimit13() const = 0;  // most remote response groups the page creates
    virtual int GetMaxBlockGroup() const = 0;
    virtual const char* GetExchangeModelName() const = 0;
    virtual const char* GetIpStationModelName() const = 0;
    virtual const char* GetMultiInterfaceModelName() const = 0;
    virtual const char* GetFileHeader() const = 0;

    // Destroys all content: units with their data, zones, groups, the directory.
    virtual void Clear();
    // Builds the default content of a new system (after Clear).
    virtual void Initialize();
    // Clear then Initialize: a new, default system. (Reading and writing the system
    // folder is the files layer's.)
    void Load();

    ExManager& GetExManager() { return exManager_; }
    StaManager& GetStaManager() { return staManager_; }
    std::mutex& GetSyncObject() { return syngOb_; }

    // Slots 1..GetMaxExchange; null outside.
    Exchange* GetExchange(int slot) const;
    // Stores exchange in the slot and returns the previous front object (its data record
    // stays, owned by the system). Listeners of the old one hear OnExchangeReplaced.
    // Out of range or a null exchange: null, nothing changes (exchange is destroyed).
    std::unique_ptr<Exchange> SetExchange(int slot, std::unique_ptr<Exchange> exchange);
    // Replaces the slot's front object by one of modelName on the same data record.
    // Returns the new object, or null (nothing changed) for an unknown model.
    Exchange* ChangeExchangeModel(int slot, const std::string& modelName);
    int GetUnitCount() const { return unitCount_; }

    // Units occupy slots 1..unit count. InsertUnit puts a new unit of modelName at slot
    // (at most unit count + 1), moving the following units up; RemoveUnit removes the
    // unit of the slot, moving the following ones down.
    // The new unit starts from the defaults of a new system's unit (nothing of an earlier
    // unit survives) and may talk to and receive multicast from every other unit, and
    // they from it. RemoveUnit drops every reference to the removed unit's stations and
    // ports and its station numbers; its slot's record is renewed. An empty slot is
    // not removed. Both close any gap between units first.
    void InsertUnit(int slot, const std::string& modelName);
    void RemoveUnit(int slot);
    // Moves units down over empty slots (renumbering them, their flags following), so that
    // the units fill slots 1..unit count. Readers call it after placing units by number.
    void PackUnits();
    // The units (slots not of model "NONE") in slot order.
    std::vector<Exchange*> GetUnits() const;

    // Announcements around a wholesale change of content (new, open, close, download):
    // NotifyDetaching before the old objects go (hint kHintDetaching: drop every pointer
    // into the system), NotifyRebuilt once the new content stands (the system as hint).
    void NotifyDetaching();
    void NotifyRebuilt();

    int SetSystemName(const std::string& name);
    const std::string& GetSystemName() const { return systemName_; }
    int SetPassword(const std::string& stored);  // stored form, decoded under the name
    const std::string& GetPassword() const { return password_; }
    int SetStationPassword(const std::string& text);  // 4 digits
    const std::string& GetStationPassword() const { return stationPassword_; }
    int SetStaNoDigits(int n);
    int GetStaNoDigits() const { return staNoDigits_; }
    int SetPagNoDigits(int n);
    int GetPagNoDigits() const { return pagNoDigits_; }
    int SetCtrlNoDigits(int n);
    int GetCtrlNoDigits() const { return ctrlNoDigits_; }
    int SetMulticastStartPort(int port);  // 0 means 6000
    int GetMulticastStartPort() const { return multicastStartPort_; }
    int SetMulticastAddress(net::Ipv4Address address);  // first octet 225..238; reaches every unit
    net::Ipv4Address GetMulticastAddress() const { return multicastAddress_; }
    int SetStartAddress(net::Ipv4Address address);
    net::Ipv4Address GetStartAddress() const { return startAddress_; }
    int SetAssignCount(std::uint32_t n);
    std::uint32_t GetAssignCount() const { return assignCount_; }
    const std::string& GetLanguage() const { return language_; }
    int SetLanguage(const std::string& language);

    Paging* GetPagingZone(int zone) const;       // 0..GetMaxPagingZone
    BlockGroup* GetBlockGroup(int group) const;  // 0..GetMaxBlockGroup

    // The group filed under key (its representative); created and filed when absent.
    // Null for a null key.
    RemoteAnsGroup* GetRemoteGroup(Station* key);
    RemoteAnsGroup* FindRemoteGroup(Station* key) const;  // no creation
    // Files the group under key / removes its entry (the group stays alive).
    void FileRemoteGroup(RemoteAnsGroup* group, Station* key);
    void RemoveRemoteGroup(RemoteAnsGroup* group);
    // Removes all members, the entry, and destroys the group.
    void DeleteRemoteGroup(RemoteAnsGroup* group);
    // Filed groups in creation order.
    std::vector<RemoteAnsGroup*> GetRemoteGroups() const;

    // First station indexed under exactly that number, or null.
    Station* FindStation(const std::string& number) const;
    int CountStationsWithNumber(const std::string& number) const;
    // Number text -> station, ordered by number; duplicates possible.
    const std::multimap<std::string, Station*>& GetStationDirectory() const { return directory_; }

    // Drops every reference that other records hold to the ports of record (before the
    // record's ports are destroyed outside a full Clear).
    void ForgetPortsOf(const ExchangeImpl* record);
    // An exchange replaced an audio output object: the paging zones follow.
    void ReplacePaOutput(AudioOut* oldOutput, AudioOut* newOutput);
    bool IsClearing() const { return clearing_; }

    // Observer: keeps the station-number directory on "sta_no".
    void Update(Observable* source, Hint hint) override;
    // StationListener: the directory and the registrations follow the new station.
    void OnStationReplaced(Station* oldStation, Station* newStation) override;

  protected:
    System(int maxExchange, int pagingZones, int unused, int blockGroups);

    // Directory helpers.
    void Unindex(Station* station);
    void Index(Station* station);

  private:
    // A fresh record with an empty front object numbered slot, as a new system has it.
    std::unique_ptr<Exchange> NewEmptyUnit(int slot);
    // Destroys a record no front object uses any more, with its stations and ports.
    void DestroyRecord(ExchangeImpl* record);
    // The system-wide settings back at a new system's values.
    void ResetSystemSettings();
    // Remote response groups left without any member go.
    void DropEmptyRemoteGroups();

  private:
    ExManager exManager_;
    StaManager staManager_;
    std::mutex syngOb_;
    // The system-wide settings; their new-system values are set in
    // ResetSystemSettings().
    std::uint32_t assignCount_;
    net::Ipv4Address startAddress_;
    net::Ipv4Address multicastAddress_;
    std::uint16_t multicastStartPort_;
    int unitCount_ = 0;
    std::vector<std::unique_ptr<ExchangeImpl>> records_;  // one per slot, any order
    std::vector<std::unique_ptr<Exchange>> exchanges_;    // slot 1 = index 0
    std::multimap<std::string, Station*> directory_;
    std::unordered_map<Station*, std::string> directoryIndex_;
    std::vector<std::unique_ptr<Paging>> zones_;
    std::vector<std::unique_ptr<RemoteAnsGroup>> remoteGroups_;  // owned, creation order
    std::map<Station*, RemoteAnsGroup*> remoteIndex_;
    std::vector<std::unique_ptr<BlockGroup>> blockGroups_;
    std::uint8_t staNoDigits_;
    std::uint8_t pagNoDigits_;
    std::uint8_t ctrlNoDigits_;
    std::string systemName_ = "VR-6200";
    std::string password_;
    std::string stationPassword_;
    std::string language_;
    bool clearing_ = false;
};

class VR6200System : public System {
  public:
    VR6200System();
    ~VR6200System() override = default;

    int GetMaxExchange() const override { return 80; }
    int GetMinStaNoDigits() const override { return 2; }
    int GetMaxStaNoDigits() const override { return 6; }
    int GetLimit5() const override { return 2; }
    int GetMaxPagingZone() const override { return 160; }
    int GetLimit7() const override { return 1; }
    int GetMinPagNoDigits() const override { return 1; }
    int GetMaxPagNoDigits() const override { return 3; }
    int GetMinCtrlNoDigits() const override { return 2; }
    int GetMaxCtrlNoDigits() const override { return 4; }
    int GetLimit12() const override { return 2; }
    int GetLimit13() const override { return 32; }
    int GetMaxBlockGroup() const override { return 31; }
    const char* GetExchangeModelName() const override;
    const char* GetIpStationModelName() const override;
    const char* GetMultiInterfaceModelName() const override;
    const char* GetFileHeader() const override;
};

// The one system of the program, created on first use.
System* GetSystem();
void DestroySystem();

}  // namespace vr6200
