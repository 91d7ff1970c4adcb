// "(All Exchanges)": a pseudo-unit whose settings go to every configured unit.
#pragma once

#include <functional>

#include "model/exchange.h"

namespace vr6200 {

// Built on slot 1's data record: getters it does not override show slot 1's values.
// The collective setters call the same setter on every unit, ignore their results and
// answer 1. Never put into a slot, never written. It follows slot 1: when slot 1's
// front object dies it moves to the record now in slot 1. While the system is
// detaching (or gone) it stands on a record of its own and its setters do nothing;
// when the system announces its new content it returns to slot 1.
class AllExchange : public DefaultExchange, public Observer {
  public:
    explicit AllExchange(System* system);
    ~AllExchange() override;

    void Update(Observable* source, Hint hint) override;
    void OnObservableGone(Observable* source) override;
    bool IsAttached() const { return attached_; }
    // Limits the collective setters to the units `accepts` answers true for
    // (a dialog offering "all" of one kind of unit); none: every unit.
    void SetScope(std::function<bool(const Exchange&)> accepts) { scope_ = std::move(accepts); }

    std::unique_ptr<Exchange> Create(ExchangeImpl* impl, System* system) const override;
    const char* GetModelName() const override;
    int IsExchangeUnit() const override { return 1; }
    int HasAudioPorts() const override { return 1; }
    int GetStationCount() const override { return 0; }
    int GetAudioInCount() const override { return 2; }
    int GetAudioOutCount() const override { return 2; }
    int GetContactInCount() const override { return 16; }
    int GetContactOutCount() const override { return 16; }
    int GetBgmCount() const override { return 8; }

    int GetAccessWebPort() const override { return 0; }
    Station* GetStation(int line) const override;
    std::unique_ptr<Station> SetStation(int line, std::unique_ptr<Station> station) override;
    int SetExId(int id) override;
    int GetExId() const override { return 0; }
    int SetExName(const std::string& name) override;
    std::string GetExName() const override { return std::string(); }
    int SetSystemName(const std::string& name) override;
    std::string GetSystemName() const override;
    int SetPassword(const std::string& stored) override;
    std::string GetPassword() const override;
    int SetMulticastPort(int port) override;

    int SetIpAddress(net::Ipv4Address address) override;
    int SetIpAddress(const std::string& text) override;
    int SetWanIpAddress(net::Ipv4Address address) override;
    int SetWanIpAddress(const std::string& text) override;

    int SetSubnetMask(net::Ipv4Address mask) override;
    int SetSubnetMask(const std::string& text) override;
    int SetGateway(net::Ipv4Address address) override;
    int SetGateway(const std::string& text) override;
    int SetMulticastAddress(net::Ipv4Address address) override;
    int SetMulticastAddress(const std::string& text) override;
    int SetWebPort(int port) override;
    int SetTcpPort(int port) override;
    int SetUdpPort(int port) override;
    int SetNetworkId(int id) override;
    int SetWanWebPort(int port) override;
    int SetWanTcpPort(int port) override;
    int SetWanUdpPort(int port) override;
    int SetStreamSpec(int fs, int len) override;
    int SetRange(const std::string& range) override;
    int SetAbsXfer(int flag) override;
    int SetAbsXfer(const std::string& onOff) override;
    int SetTimeXfer(int flag) override;
    int SetTimeXfer(const std::string& onOff) override;
    int SetAbsXferStartTime(const std::string& hhmm) override;
    int SetAbsXferEndTime(const std::string& hhmm) override;
    int SetBusyXfer(int flag) override;
    int SetBusyXfer(const std::string& onOff) override;
    int SetNoAnsXfer(int flag) override;
    int SetNoAnsXfer(const std::string& onOff) override;
    int SetNoAnsTime(int seconds) override;
    int SetAlertTime(int tens) override;
    int SetCnvTime(int tens) override;
    int SetPagAnswerMode(int mode) override;
    int SetPagAnswerMode(const std::string& autoManual) override;
    int SetPagPriorityMode(int mode) override;
    int SetPagPriorityMode(const std::string& word) override;
    int SetPagTime(int tens) override;
    int SetOneshotTime(int time) override;

    int GetReceiveMulticast(int) const override { return 1; }
    int SetReceiveMulticast(int, int) override { return 1; }
    int GetConnectable(int) const override { return 1; }
    int SetConnectable(int, int) override { return 1; }

  private:
    // Calls op on every configured unit (slots 1..unit count, re-read after each call).
    template <typename Op>
    int ForEachUnit(Op op);
    void FollowSlot1();

    System* owner_;
    std::function<bool(const Exchange&)> scope_;
    bool attached_ = false;
    std::unique_ptr<ExchangeImpl> standby_;  // while slot 1 cannot be followed
    ScopedObservation systemWatch_{this};
    ScopedObservation slot1Watch_{this};
};

}  // namespace vr6200
