/*
 * Implements the all-units pseudo-exchange. It stands on slot 1's data record, so the getters it
 * inherits read slot 1, while its collective setters fan out through ForEachUnit to every unit the
 * optional scope accepts. FollowSlot1 chooses the record. Update and OnObservableGone set
 * attached_ and call FollowSlot1 when the system detaches, announces new content or dies, or when
 * slot 1's front object dies. While detached it stands on standby_ and no unit is touched.
 */
#include "model/all_exchange.h"

#include "model/model_names.h"
#include "model/system.h"
#include "model/text_util.h"

namespace vr6200 {

using net::Ipv4Address;

// Slot 1 must hold a unit here, because the base is built on its record before FollowSlot1 runs.
AllExchange::AllExchange(System* system)
    : DefaultExchange(system->GetExchange(1)->GetImpl(), system),
      owner_(system),
      standby_(std::make_unique<ExchangeImpl>(nullptr)) {
    // Watching the system is what lets Update see the detach and new-content hints; attached_ must
    // be true before FollowSlot1, or it would bind to standby_.
    systemWatch_.Watch(system);
    attached_ = true;
    FollowSlot1();
}

AllExchange::~AllExchange() = default;

void AllExchange::FollowSlot1() {
    // There is no slot-1 record while the system is gone or detached, or while slot 1 is empty;
    // then the slot-1 watch is dropped and standby_ takes its place.
    Exchange* first = owner_ != nullptr && attached_ ? owner_->GetExchange(1) : nullptr;
    if (first == nullptr) {
        slot1Watch_.Reset();
        Rebind(standby_.get(), owner_);
        return;
    }
    Rebind(first->GetImpl(), owner_);
    slot1Watch_.Watch(first);
}

void AllExchange::Update(Observable* source, Hint hint) {
    if (source != owner_) {
        return;  // slot 1's unit: a change or a new front object on the same record
    }
    // Only two hints from the system matter: detaching moves to standby_, and the system passing
    // itself as the hint (its new content) returns to slot 1.
    if (hint == kHintDetaching) {
        attached_ = false;
        FollowSlot1();
    } else if (hint == owner_) {
        attached_ = true;
        FollowSlot1();
    }
}

void AllExchange::OnObservableGone(Observable* source) {
    if (source == owner_) {
        owner_ = nullptr;
        attached_ = false;
    }
    // Slot 1's unit went (its record goes with it): follow what slot 1 holds now.
    FollowSlot1();
}

template <typename Op>
int AllExchange::ForEachUnit(Op op) {
    // When detached or ownerless no unit is touched; the answer is 1 either way, and the per-unit
    // results are ignored.
    System* system = attached_ ? owner_ : nullptr;
    if (system == nullptr) {
        return 1;
    }
    for (Exchange* unit : system->GetUnits()) {
        if (!scope_ || scope_(*unit)) {
            op(*unit);
        }
    }
    return 1;
}

std::unique_ptr<Exchange> AllExchange::Create(ExchangeImpl*, System*) const {
    return nullptr;
}
const char* AllExchange::GetModelName() const {
    return kModelAll;
}

Station* AllExchange::GetStation(int) const {
    return nullptr;
}
std::unique_ptr<Station> AllExchange::SetStation(int, std::unique_ptr<Station>) {
    return nullptr;
}
// These identity setters answer 0 and change nothing, so a unit number, unit name, system name,
// password or multicast port is never copied to every unit.
int AllExchange::SetExId(int) {
    return 0;
}
int AllExchange::SetExName(const std::string&) {
    return 0;
}
int AllExchange::SetSystemName(const std::string&) {
    return 0;
}
std::string AllExchange::GetSystemName() const {
    return GetSystem() != nullptr ? GetSystem()->GetSystemName() : std::string();
}
int AllExchange::SetPassword(const std::string&) {
    return 0;
}
std::string AllExchange::GetPassword() const {
    return GetSystem() != nullptr ? GetSystem()->GetPassword() : std::string();
}
int AllExchange::SetMulticastPort(int) {
    return 0;
}

// Address setters answer 1 but touch no unit, so each unit keeps its own LAN and WAN address.
int AllExchange::SetIpAddress(Ipv4Address) {
    return 1;
}
int AllExchange::SetIpAddress(const std::string&) {
    return 1;
}
int AllExchange::SetWanIpAddress(Ipv4Address) {
    return 1;
}
int AllExchange::SetWanIpAddress(const std::string&) {
    return 1;
}

// Each expansion defines a collective setter that passes the value to every unit in scope through
// ForEachUnit and answers 1.
#define VR6200_ALL_UNITS(Name, Type)                                   \
    int AllExchange::Name(Type value) {                                \
        return ForEachUnit([&](Exchange& unit) { unit.Name(value); }); \
    }

VR6200_ALL_UNITS(SetSubnetMask, Ipv4Address)
VR6200_ALL_UNITS(SetSubnetMask, const std::string&)
VR6200_ALL_UNITS(SetGateway, Ipv4Address)
VR6200_ALL_UNITS(SetGateway, const std::string&)
VR6200_ALL_UNITS(SetMulticastAddress, Ipv4Address)
VR6200_ALL_UNITS(SetMulticastAddress, const std::string&)
VR6200_ALL_UNITS(SetWebPort, int)
VR6200_ALL_UNITS(SetTcpPort, int)
VR6200_ALL_UNITS(SetUdpPort, int)
VR6200_ALL_UNITS(SetNetworkId, int)
VR6200_ALL_UNITS(SetWanWebPort, int)
VR6200_ALL_UNITS(SetWanTcpPort, int)
VR6200_ALL_UNITS(SetWanUdpPort, int)
VR6200_ALL_UNITS(SetRange, const std::string&)
VR6200_ALL_UNITS(SetAbsXfer, int)
VR6200_ALL_UNITS(SetTimeXfer, int)
VR6200_ALL_UNITS(SetAbsXferStartTime, const std::string&)
VR6200_ALL_UNITS(SetAbsXferEndTime, const std::string&)
VR6200_ALL_UNITS(SetBusyXfer, int)
VR6200_ALL_UNITS(SetNoAnsXfer, int)
VR6200_ALL_UNITS(SetNoAnsTime, int)
VR6200_ALL_UNITS(SetAlertTime, int)
VR6200_ALL_UNITS(SetCnvTime, int)
VR6200_ALL_UNITS(SetPagAnswerMode, int)
VR6200_ALL_UNITS(SetPagPriorityMode, int)
VR6200_ALL_UNITS(SetPagTime, int)
VR6200_ALL_UNITS(SetOneshotTime, int)

#undef VR6200_ALL_UNITS

int AllExchange::SetStreamSpec(int fs, int len) {
    return ForEachUnit([&](Exchange& unit) { unit.SetStreamSpec(fs, len); });
}

// Text forms: parsed here, then given to every unit in the integer form.
int AllExchange::SetAbsXfer(const std::string& onOff) {
    int flag = 0;
    // A word that cannot be parsed answers 0 and reaches no unit. A parsed one goes through the
    // integer overload, so scope_ and detachment apply the same way.
    return ParseOnOff(onOff, flag) ? SetAbsXfer(flag) : 0;
}
int AllExchange::SetTimeXfer(const std::string& onOff) {
    int flag = 0;
    return ParseOnOff(onOff, flag) ? SetTimeXfer(flag) : 0;
}
int AllExchange::SetBusyXfer(const std::string& onOff) {
    int flag = 0;
    return ParseOnOff(onOff, flag) ? SetBusyXfer(flag) : 0;
}
int AllExchange::SetNoAnsXfer(const std::string& onOff) {
    int flag = 0;
    return ParseOnOff(onOff, flag) ? SetNoAnsXfer(flag) : 0;
}
int AllExchange::SetPagAnswerMode(const std::string& autoManual) {
    // The match ignores case: "auto" calls SetPagAnswerMode(1) and "Manual" calls
    // SetPagAnswerMode(0); any other word answers 0 without touching a unit.
    if (EqualsNoCase(autoManual, "AUTO")) {
        return SetPagAnswerMode(1);
    }
    if (EqualsNoCase(autoManual, "MANUAL")) {
        return SetPagAnswerMode(0);
    }
    return 0;
}
int AllExchange::SetPagPriorityMode(const std::string& word) {
    if (EqualsNoCase(word, "PAGING")) {
        return SetPagPriorityMode(1);
    }
    if (EqualsNoCase(word, "CONVERSATION")) {
        return SetPagPriorityMode(0);
    }
    return 0;
}

}  // namespace vr6200
