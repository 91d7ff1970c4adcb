// Exchanges: the front object of one slot's unit (one class per model) over the slot's
// data record, and the registry of unit models.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/listeners.h"
#include "model/observable.h"
#include "model/ports.h"
#include "model/station.h"
#include "net/ipv4.h"

namespace vr6200 {

class System;

// Everything configured for one slot. Owned by the System; survives changes of the
// slot's model. Fields are public for the readers and writers; prefer Exchange's
// validating setters.
class ExchangeImpl {
  public:
    static constexpr int kStations = 16;
    static constexpr int kAudioIns = 2;
    static constexpr int kAudioOuts = 2;
    static constexpr int kContactIns = 16;
    static constexpr int kContactOuts = 16;
    static constexpr int kBgmChannels = 8;

    explicit ExchangeImpl(System* system);  // constructs and runs Init
    virtual ~ExchangeImpl();                // runs Clear
    ExchangeImpl(const ExchangeImpl&) = delete;
    ExchangeImpl& operator=(const ExchangeImpl&) = delete;

    // Defaults of every setting, fresh stations (model "NONE") and ports.
    virtual void Init(System* system);
    // Destroys stations, their records and the ports. Stations are detached first so
    // no other object keeps a pointer to them.
    virtual void Clear();

    System* system = nullptr;
    std::uint16_t exId = 1;
    std::string exName;
    std::string systemName = "VR-6200";
    std::string password;  // stored password form
    net::Ipv4Address ipAddress;
    net::Ipv4Address subnetMask;
    net::Ipv4Address gateway;
    net::Ipv4Address multicastAddress;
    std::uint16_t webPort = 80;
    std::uint16_t tcpPort = 5000;
    std::uint16_t udpPort = 5006;
    std::uint16_t reserved = 0;
    std::uint16_t networkId = 1;
    net::Ipv4Address wanIpAddress;
    std::uint16_t wanWebPort = 80;
    std::uint16_t wanTcpPort = 5000;
    std::uint16_t wanUdpPort = 5006;
    std::vector<int> receiveMulticast;  // index slot-1
    std::vector<int> connectable;       // index slot-1
    std::uint8_t fs = 16;
    std::uint16_t len = 64;
    std::string range = "2990";
    std::string synMode = "AUTO";
    std::set<std::string> synDest;  // "a.b.c.d:port"
    net::Ipv4Address synSource;
    net::Ipv4Address synMulti;
    int absXfer = 0;
    int timeXfer = 0;
    std::string absXferStartTime = "00:00";
    std::string absXferEndTime = "00:00";
    int busyXfer = 0;
    int noAnsXfer = 0;
    std::uint8_t noAnsTime = 10;
    std::uint8_t alertTime = 0;
    std::uint8_t cnvTime = 0;
    int pagAnswerMode = 0;
    int pagPriorityMode = 1;
    int callingPartyIndicationMode = 1;
    std::uint8_t pagTime = 0;
    std::uint8_t oneshotTime = 1;
    std::string dsOutMode = "DS_REMOTE";

    std::array<std::unique_ptr<StationImpl>, kStations> stationRecords;
    std::array<std::unique_ptr<Station>, kStations> stations;
    std::array<std::unique_ptr<AudioIn>, kAudioIns> audioIns;
    std::array<std::unique_ptr<AudioOutputImpl>, kAudioOuts> audioOutRecords;
    std::array<std::unique_ptr<AudioOut>, kAudioOuts> audioOuts;
    std::array<std::unique_ptr<ContactIn>, kContactIns> contactIns;
    std::array<std::unique_ptr<ContactOut>, kContactOuts> contactOuts;
    std::array<AudioIn*, kBgmChannels> bgmSources{};
};

// Front object of one slot. Setters answer 1 (accepted, marked changed) or 0 (refused,
// unchanged). Line, port and slot numbers start at 1.
class Exchange : public Observable, public ExchangeListener {
  public:
    // Takes the NAPT and sync-multicast flags from the data record.
    Exchange(ExchangeImpl* impl, System* system);
    ~Exchange() override = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    void OnExchangeReplaced(Exchange*, Exchange*) override {}

    virtual void Reset();  // Clear then Init of the data record
    virtual int GetAccessWebPort() const;
    virtual net::Ipv4Address GetAccessAddress() const;
    virtual std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const = 0;

    virtual Station* GetStation(int line) const;  // 1..16, whatever the capacity
    // Stores station on the line and returns the old one after telling its referrers
    // (NotifyReplaced). The station must be built on the line's own StationImpl.
    // Refused (null returned, station destroyed) for a line outside the capacity, a
    // foreign settings record or a model the unit does not take.
    virtual std::unique_ptr<Station> SetStation(int line, std::unique_ptr<Station> station);
    virtual AudioIn* GetAudioIn(int n) const;
    virtual AudioOut* GetAudioOut(int n) const;
    virtual ContactIn* GetContactIn(int n) const;
    virtual ContactOut* GetContactOut(int n) const;
    // Replaces the output object (zones, observers and handles follow; the observers hear
    // kHintReplaced from the new one); returns the old one, null when refused.
    virtual std::unique_ptr<AudioOut> SetAudioOut(int n, std::unique_ptr<AudioOut> output);

    virtual int IsExchangeUnit() const = 0;
    virtual int IsIpStationUnit() const = 0;
    virtual int IsMultiInterfaceUnit() const = 0;
    virtual int HasAudioPorts() const = 0;
    virtual int GetModelFlag16() const { return 1; }
    virtual int GetModelFlag17() const = 0;
    virtual int GetModelFlag18() const { return 1; }
    virtual const char* GetModelName() const = 0;

    virtual int SetExId(int id);
    virtual int GetExId() const;
    virtual int SetExName(const std::string& name);  // 1..8 bytes, name rule
    virtual std::string GetExName() const;
    virtual int SetSystemName(const std::string& name);  // 1..15 bytes
    virtual std::string GetSystemName() const;
    virtual int SetPassword(const std::string& stored);  // exactly 40 characters
    virtual std::string GetPassword() const;

    virtual int SetIpAddress(net::Ipv4Address address);
    virtual int SetIpAddress(const std::string& text);
    virtual net::Ipv4Address GetIpAddress() const;
    virtual int SetSubnetMask(net::Ipv4Address mask);
    virtual int SetSubnetMask(const std::string& text);
    virtual net::Ipv4Address GetSubnetMask() const;
    virtual int SetGateway(net::Ipv4Address address);
    virtual int SetGateway(const std::string& text);
    virtual net::Ipv4Address GetGateway() const;
    virtual int SetMulticastAddress(net::Ipv4Address address);
    virtual int SetMulticastAddress(const std::string& text);
    virtual net::Ipv4Address GetMulticastAddress() const;
    virtual int SetMulticastPort(int port);  // accepts anything, stores nothing
    virtual int GetMulticastPort() const;    // start port + 4 * (unit number - 1)

    virtual int SetWebPort(int port);
    virtual int GetWebPort() const;
    virtual int SetTcpPort(int port);
    virtual int GetTcpPort() const;
    virtual int SetUdpPort(int port);
    virtual int GetUdpPort() const;
    virtual int SetNetworkId(int id);
    virtual int GetNetworkId() const;
    virtual int SetWanIpAddress(net::Ipv4Address address);
    virtual int SetWanIpAddress(const std::string& text);
    virtual net::Ipv4Address GetWanIpAddress() const;
    virtual int SetWanWebPort(int port);
    virtual int GetWanWebPort() const;
    virtual int SetWanTcpPort(int port);
    virtual int GetWanTcpPort() const;
    virtual int SetWanUdpPort(int port);
    virtual int GetWanUdpPort() const;

    virtual int SetStreamSpec(int fs, int len);  // (16,64), (8,32), (8,128)
    virtual int GetFs() const;
    virtual int GetLen() const;
    virtual int SetRange(const std::string& range);
    virtual std::string GetRange() const;
    virtual int SetSynMode(const std::string& mode);  // AUTO, SOURCE, DESTINATION
    virtual std::string GetSynMode() const;
    virtual const std::set<std::string>& GetSynDestList() const;
    virtual int AddSynDest(const std::string& address, int port);
    virtual int AddSynDest(const std::string& addressColonPort);
    virtual int RemoveSynDest(const std::string& address, int port);
    virtual int SetSynSource(const std::string& text);
    virtual net::Ipv4Address GetSynSource() const;
    virtual int SetSynMulti(const std::string& text);
    virtual net::Ipv4Address GetSynMulti() const;

    virtual int GetReceiveMulticast(int slot) const;
    virtual int SetReceiveMulticast(int slot, int flag);
    virtual int GetConnectable(int slot) const;
    virtual int SetConnectable(int slot, int flag);  // also sets the other side

    virtual int SetAbsXfer(int flag);
    virtual int SetAbsXfer(const std::string& onOff);
    virtual int GetAbsXfer() const;
    virtual int SetTimeXfer(int flag);
    virtual int SetTimeXfer(const std::string& onOff);
    virtual int GetTimeXfer() const;
    virtual int SetAbsXferStartTime(const std::string& hhmm);
    virtual std::string GetAbsXferStartTime() const;
    virtual int SetAbsXferEndTime(const std::string& hhmm);
    virtual std::string GetAbsXferEndTime() const;
    virtual int SetBusyXfer(int flag);
    virtual int SetBusyXfer(const std::string& onOff);
    virtual int GetBusyXfer() const;
    virtual int SetNoAnsXfer(int flag);
    virtual int SetNoAnsXfer(const std::string& onOff);
    virtual int GetNoAnsXfer() const;
    virtual int SetNoAnsTime(int seconds);  // 1..99
    virtual int GetNoAnsTime() const;
    virtual int SetAlertTime(int tens);  // 0..99
    virtual int GetAlertTime() const;
    virtual int SetCnvTime(int tens);  // 0..99
    virtual int GetCnvTime() const;
    virtual int SetPagAnswerMode(int mode);
    virtual int SetPagAnswerMode(const std::string& autoManual);  // AUTO 1, MANUAL 0
    virtual int GetPagAnswerMode() const;
    virtual int SetPagPriorityMode(int mode);
    virtual int SetPagPriorityMode(const std::string& word);  // PAGING 1, CONVERSATION 0
    virtual int GetPagPriorityMode() const;
    virtual int SetCallingPartyIndicationMode(int mode);
    // CALL_ACTIVATED 1, RESPONSE_ACTIVATED 0
    virtual int SetCallingPartyIndicationMode(const std::string& word);
    virtual int GetCallingPartyIndicationMode() const;
    virtual int SetPagTime(int tens);  // 0..99
    virtual int GetPagTime() const;
    virtual int SetOneshotTime(int time);  // 0..9
    virtual int GetOneshotTime() const;

    virtual AudioIn* GetBgmSource(int channel) const;  // 1..8
    virtual int SetBgmSource(int channel, AudioIn* source);

    virtual int GetStationCount() const = 0;
    virtual int GetAudioInCount() const = 0;
    virtual int GetAudioOutCount() const = 0;
    virtual int GetContactInCount() const = 0;
    virtual int GetContactOutCount() const = 0;
    virtual int GetBgmCount() const = 0;

    virtual ExchangeImpl* GetImpl() const { return impl_; }

    // DS_REMOTE, DS_BUSY, DS_CALLING, DS_CONVERS (any case).
    int SetDsOutMode(const std::string& mode);
    std::string GetDsOutMode() const;
    void SetNapt(int flag);
    int IsNapt() const { return napt_; }
    void SetSynMultiFlag(int flag) { synMultiFlag_ = flag; }
    int GetSynMultiFlag() const { return synMultiFlag_; }
    void AddListener(ExchangeListener* listener);
    void RemoveListener(ExchangeListener* listener);
    const std::vector<ExchangeListener*>& GetListeners() const { return listeners_; }

    // Changes the model of one station line: a new object of the model on the line's
    // settings record, which takes over the old one's block group. Returns the station
    // now on the line, or null when the model is unknown or the unit refuses it.
    Station* ChangeStationModel(int line, const std::string& modelName);
    // Puts station on the line like SetStation; the new station takes over the old one's
    // block group, observers and handles (told kHintReplaced), and the old object is
    // destroyed. Returns the new
    // station, or null when refused.
    Station* ReplaceStation(int line, std::unique_ptr<Station> station);

    System* GetSystem() const { return system_; }

  protected:
    // Helpers shared by the model classes.
    void ClearStationNumbers(int fromLine);
    // Re-evaluates NAPT after a LAN or WAN address or port changed.
    void UpdateNapt();
    static int ParseOnOff(const std::string& text, int& flag);
    // Points this front object at another data record (and system); for objects that
    // follow a record they do not own.
    void Rebind(ExchangeImpl* impl, System* system);

  private:
    std::vector<ExchangeListener*> listeners_;
    int synMultiFlag_ = 0;
    int napt_ = 0;
    ExchangeImpl* impl_;
    System* system_;
};

// Model "NONE": an empty slot. Keeps its full data record.
class DefaultExchange : public Exchange {
  public:
    using Exchange::Exchange;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    Station* GetStation(int line) const override;
    std::unique_ptr<Station> SetStation(int line, std::unique_ptr<Station> station) override;
    AudioIn* GetAudioIn(int n) const override;
    AudioOut* GetAudioOut(int n) const override;
    ContactIn* GetContactIn(int n) const override;
    ContactOut* GetContactOut(int n) const override;
    int IsExchangeUnit() const override { return 0; }
    int IsIpStationUnit() const override { return 0; }
    int IsMultiInterfaceUnit() const override { return 0; }
    int HasAudioPorts() const override { return 0; }
    int GetModelFlag17() const override { return 1; }
    const char* GetModelName() const override;
    int GetStationCount() const override { return 16; }
    int GetAudioInCount() const override { return 0; }
    int GetAudioOutCount() const override { return 0; }
    int GetContactInCount() const override { return 0; }
    int GetContactOutCount() const override { return 0; }
    int GetBgmCount() const override { return 0; }
};

// The exchange: 16 lines, 2 PA-capable audio outputs, 8 BGM channels.
class R6200EX : public Exchange {
  public:
    using Exchange::Exchange;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    int IsExchangeUnit() const override { return 1; }
    int IsIpStationUnit() const override { return 0; }
    int IsMultiInterfaceUnit() const override { return 0; }
    int HasAudioPorts() const override { return 1; }
    int GetModelFlag17() const override { return 1; }
    const char* GetModelName() const override;
    int GetStationCount() const override { return 16; }
    int GetAudioInCount() const override { return 0; }
    int GetAudioOutCount() const override { return 2; }
    int GetContactInCount() const override { return 0; }
    int GetContactOutCount() const override { return 0; }
    int GetBgmCount() const override { return 8; }

  protected:
    // Converts the record for this model and sets the unit name.
    std::unique_ptr<Exchange> Adopt(std::unique_ptr<Exchange> created, const char* unitName) const;
};

// The multi-interface unit: no lines; 2 audio in/out, 16 contact in/out.
class R6200MI : public Exchange {
  public:
    using Exchange::Exchange;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    int IsExchangeUnit() const override { return 0; }
    int IsIpStationUnit() const override { return 0; }
    int IsMultiInterfaceUnit() const override { return 1; }
    int HasAudioPorts() const override { return 1; }
    int GetModelFlag17() const override { return 0; }
    const char* GetModelName() const override;
    int GetStationCount() const override { return 0; }
    int GetAudioInCount() const override { return 2; }
    int GetAudioOutCount() const override { return 2; }
    int GetContactInCount() const override { return 16; }
    int GetContactOutCount() const override { return 16; }
    int GetBgmCount() const override { return 0; }

  protected:
    std::unique_ptr<Exchange> Adopt(std::unique_ptr<Exchange> created, const char* unitName) const;
};

// An IP station as a unit: one line, which takes only a station of the unit's model.
class IpStationUnit : public Exchange {
  public:
    using Exchange::Exchange;
    void Reset() override;
    std::unique_ptr<Station> SetStation(int line, std::unique_ptr<Station> station) override;
    int SetExName(const std::string& name) override;  // also renames station 1
    int IsExchangeUnit() const override { return 0; }
    int IsIpStationUnit() const override { return 1; }
    int IsMultiInterfaceUnit() const override { return 0; }
    int HasAudioPorts() const override { return 0; }
    int GetModelFlag17() const override { return 1; }
    int GetStationCount() const override { return 1; }
    int GetAudioInCount() const override { return 0; }
    int GetAudioOutCount() const override { return 0; }
    int GetContactInCount() const override { return 0; }
    int GetContactOutCount() const override { return 0; }
    int GetBgmCount() const override { return 8; }

    // The station model of line 1 (same text as the unit's model name).
    virtual const char* GetStationModelName() const { return GetModelName(); }

  protected:
    // Puts a station of the own model on line 1, clears lines 2..16, names the unit.
    std::unique_ptr<Exchange> Adopt(std::unique_ptr<Exchange> created, const char* unitName) const;
    void PutOwnStationOnLine1();
};

class R6700MS : public IpStationUnit {
  public:
    using IpStationUnit::IpStationUnit;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
};

class R6760DS : public IpStationUnit {
  public:
    using IpStationUnit::IpStationUnit;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
};

class VR6200EX : public R6200EX {
  public:
    using R6200EX::R6200EX;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
};

class VR6200MI : public R6200MI {
  public:
    using R6200MI::R6200MI;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
};

class VR6700MS : public R6700MS {
  public:
    using R6700MS::R6700MS;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
};

class VR6760DS : public R6760DS {
  public:
    using R6760DS::R6760DS;
    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
};

// Registry of unit models by name.
class ExManager {
  public:
    ExManager() = default;
    ~ExManager() = default;
    ExManager(const ExManager&) = delete;
    ExManager& operator=(const ExManager&) = delete;

    void Register(const std::string& name, std::unique_ptr<Exchange> prototype);
    // null for an unknown name.
    std::unique_ptr<Exchange> Create(const std::string& name, ExchangeImpl* impl,
                                     System* system) const;
    bool IsRegistered(const std::string& name) const { return prototypes_.count(name) != 0; }
    // Registered names in registration order.
    const std::vector<std::string>& GetModelNames() const { return order_; }

  private:
    std::map<std::string, std::unique_ptr<Exchange>> prototypes_;
    std::vector<std::string> order_;
};

}  // namespace vr6200
