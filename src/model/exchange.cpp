/*
 * Holds an exchange unit's settings in an ExchangeImpl record, wrapped by Exchange objects whose
 * setters validate input, store it, mark the object changed and return 1 or 0. ExchangeImpl::Init
 * fills the defaults and builds the station and port objects, putting stations, audio inputs and
 * contact outputs into block group 0. Clear detaches and destroys those objects. Exchange caches a
 * NAPT flag that is 1 when any WAN address or port differs from its LAN counterpart, and the
 * address and port setters derive it again. Model subclasses reshape stations and outputs in Adopt
 * right after creation, and ExManager builds exchanges by name from registered prototypes.
 */
#include "model/exchange.h"

#include <string_view>

#include "model/codepage.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/system.h"
#include "model/text_util.h"

namespace vr6200 {

using net::Ipv4Address;

namespace {

constexpr std::size_t kMaxExNameBytes = 8;
constexpr std::size_t kMaxSystemNameBytes = 15;

int LineNumber(int n) {
    return n & 0xFF;
}

// Needs exactly one colon, with one or two digits on each side. Hours must be at most 23 and
// minutes at most 59. For example "7:05" passes, while "24:00", "12:5:0" and ":30" fail.
bool IsValidTimeText(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
        return false;
    }
    const std::string hours = text.substr(0, colon);
    const std::string minutes = text.substr(colon + 1);
    if (hours.empty() || minutes.empty() || hours.size() > 2 || minutes.size() > 2 ||
        !IsAllDigits(hours) || !IsAllDigits(minutes)) {
        return false;
    }
    // Each part holds at most two digits here, so std::stoi sees a number no larger than 99.
    return std::stoi(hours) <= 23 && std::stoi(minutes) <= 59;
}

}  // namespace

// ---------------------------------------------------------------------------
// ExchangeImpl

ExchangeImpl::ExchangeImpl(System* owner)
    : system(owner),
      password(kDefaultStoredPassword),
      ipAddress(Ipv4Address::FromOctets(192, 168, 1, 1)),
      wanIpAddress(Ipv4Address::FromOctets(192, 168, 1, 1)) {
    // Sets up defaults and objects through Init, the same routine that Reset runs after Clear, so
    // a new exchange and a reset one start alike.
    Init(owner);
}

ExchangeImpl::~ExchangeImpl() {
    // The qualified call runs this class's Clear, which destroys stations and ports while the rest
    // of the record is still intact.
    ExchangeImpl::Clear();
}

void ExchangeImpl::Init(System* owner) {
    system = owner;
    subnetMask = Ipv4Address::FromOctets(255, 255, 255, 0);
    gateway = {};
    multicastAddress = Ipv4Address::FromOctets(225, 0, 0, 1);
    // The per-slot flag vectors have one entry per possible exchange, or 80 entries without a
    // system, and all start at 0. The accessors index them from 1.
    const int slots = system != nullptr ? system->GetMaxExchange() : 80;
    receiveMulticast.assign(static_cast<std::size_t>(slots), 0);
    connectable.assign(static_cast<std::size_t>(slots), 0);
    fs = 16;
    len = 64;
    range = "2990";
    synMode = "AUTO";
    synDest.clear();
    synSource = {};
    synMulti = {};
    absXfer = 0;
    timeXfer = 0;
    absXferStartTime = "00:00";
    absXferEndTime = "00:00";
    busyXfer = 0;
    noAnsXfer = 0;
    noAnsTime = 10;
    alertTime = 0;
    cnvTime = 0;
    pagAnswerMode = 0;
    pagPriorityMode = 1;
    callingPartyIndicationMode = 1;
    pagTime = 0;
    oneshotTime = 1;
    dsOutMode = "DS_REMOTE";

    // Every new station, audio input and contact output joins group 0. Audio outputs and contact
    // inputs never join a group. Without a system there is no group 0, so members start with no
    // group.
    BlockGroup* noGroup = system != nullptr ? system->GetBlockGroup(0) : nullptr;
    for (int i = 0; i < kStations; ++i) {
        // stationRecords owns one settings record per line, numbered from 1. Station objects only
        // borrow it, so a model change can swap the station and keep the record, which SetStation
        // requires.
        stationRecords[i] = std::make_unique<StationImpl>();
        stationRecords[i]->staId = static_cast<std::uint8_t>(i + 1);
        std::unique_ptr<Station> station;
        if (system != nullptr) {
            station =
                system->GetStaManager().Create(kModelNone, stationRecords[i].get(), this, system);
        }
        // Falls back to DefaultStation when there is no system or the manager returns nothing for
        // kModelNone, so every line always holds a station after Init.
        if (station == nullptr) {
            station = std::make_unique<DefaultStation>(stationRecords[i].get(), this, system);
        }
        stations[i] = std::move(station);
        if (noGroup != nullptr) {
            noGroup->AddMember(stations[i].get());
        }
    }
    for (int i = 0; i < kAudioIns; ++i) {
        audioIns[i] = std::make_unique<AudioIn>(this, system);
        audioIns[i]->SetId(i + 1);
        if (noGroup != nullptr) {
            noGroup->AddMember(audioIns[i].get());
        }
    }
    for (int i = 0; i < kAudioOuts; ++i) {
        // Output records are also kept apart from the port objects, so an output rebuilt with
        // old->GetImpl() in Adopt keeps its settings.
        audioOutRecords[i] = std::make_unique<AudioOutputImpl>();
        audioOuts[i] = std::make_unique<AudioOut>(audioOutRecords[i].get(), this, system);
        audioOuts[i]->SetId(i + 1);
    }
    for (int i = 0; i < kContactIns; ++i) {
        contactIns[i] = std::make_unique<ContactIn>(this, system);
        contactIns[i]->SetId(i + 1);
    }
    for (int i = 0; i < kContactOuts; ++i) {
        contactOuts[i] = std::make_unique<ContactOut>(this, system);
        contactOuts[i]->SetId(i + 1);
        if (noGroup != nullptr) {
            noGroup->AddMember(contactOuts[i].get());
        }
    }
    // BGM sources are non-owning pointers to audio inputs and start empty.
    bgmSources.fill(nullptr);
}

void ExchangeImpl::Clear() {
    // Nobody may keep a pointer to what goes now.
    for (auto& station : stations) {
        if (station != nullptr) {
            station->Detach();
        }
    }
    // The system forgets this exchange's ports before they are reset below, so it can still reach
    // them by pointer. This step is skipped while the system is clearing itself.
    if (system != nullptr && !system->IsClearing()) {
        system->ForgetPortsOf(this);
    }
    // Stations go before stationRecords, because each station points at its line's record.
    for (auto& station : stations) {
        station.reset();
    }
    for (auto& record : stationRecords) {
        record.reset();
    }
    for (auto& port : audioIns) {
        port.reset();
    }
    for (auto& port : audioOuts) {
        port.reset();
    }
    // Audio outputs are reset before their records for the same reason.
    for (auto& record : audioOutRecords) {
        record.reset();
    }
    for (auto& port : contactIns) {
        port.reset();
    }
    for (auto& port : contactOuts) {
        port.reset();
    }
    // Any BGM source pointed into audioIns, which were destroyed above.
    bgmSources.fill(nullptr);
}

// ---------------------------------------------------------------------------
// Exchange: construction, stations and ports

Exchange::Exchange(ExchangeImpl* impl, System* system) : impl_(impl), system_(system) {
    if (impl_ != nullptr) {
        napt_ = (impl_->wanIpAddress != impl_->ipAddress || impl_->wanWebPort != impl_->webPort ||
                 impl_->wanTcpPort != impl_->tcpPort || impl_->wanUdpPort != impl_->udpPort)
                    ? 1
                    : 0;
        synMultiFlag_ = impl_->synMulti != Ipv4Address{} ? 1 : 0;
    }
}

// Derives both flags again from the new record, the same way the constructor does. impl must not
// be null here, because it is read without a check.
void Exchange::Rebind(ExchangeImpl* impl, System* system) {
    impl_ = impl;
    system_ = system;
    napt_ = (impl_->wanIpAddress != impl_->ipAddress || impl_->wanWebPort != impl_->webPort ||
             impl_->wanTcpPort != impl_->tcpPort || impl_->wanUdpPort != impl_->udpPort)
                ? 1
                : 0;
    synMultiFlag_ = impl_->synMulti != Ipv4Address{} ? 1 : 0;
}

// Clear destroys every station and port object, so pointers obtained earlier from GetStation or
// the port getters no longer hold. Init then builds defaults and joins them to group 0 again.
void Exchange::Reset() {
    impl_->Clear();
    impl_->Init(system_);
}

int Exchange::GetAccessWebPort() const {
    if (impl_->wanIpAddress != impl_->ipAddress && impl_->networkId != 1) {
        return impl_->wanWebPort;
    }
    return impl_->webPort;
}

Ipv4Address Exchange::GetAccessAddress() const {
    if (impl_->wanIpAddress != impl_->ipAddress && impl_->networkId != 1) {
        return impl_->wanIpAddress;
    }
    return impl_->ipAddress;
}

Station* Exchange::GetStation(int line) const {
    const int n = LineNumber(line);
    if (n < 1 || n > ExchangeImpl::kStations) {
        return nullptr;
    }
    return impl_->stations[n - 1].get();
}

// Returns the displaced station for the caller to own. It returns nullptr on refusal: a null
// station, a line outside 1..GetStationCount, or a station built on another line's record. A
// refused station dies with its parameter. The old station is told of its successor before it is
// handed back.
std::unique_ptr<Station> Exchange::SetStation(int line, std::unique_ptr<Station> station) {
    const int n = LineNumber(line);
    if (station == nullptr || n < 1 || n > GetStationCount() || n > ExchangeImpl::kStations) {
        return nullptr;
    }
    // The line's settings record is shared by its successive station objects.
    if (station->GetImpl() != impl_->stationRecords[n - 1].get()) {
        return nullptr;
    }
    std::unique_ptr<Station> old = std::move(impl_->stations[n - 1]);
    impl_->stations[n - 1] = std::move(station);
    if (old != nullptr) {
        old->NotifyReplaced(impl_->stations[n - 1].get());
    }
    return old;
}

// The replacement inherits the old station's group through MoveMember. The old station stays
// listed until its destructor leaves the group when old goes out of scope. If SetStation refuses,
// replacement was already destroyed inside it and the method returns nullptr.
Station* Exchange::ReplaceStation(int line, std::unique_ptr<Station> station) {
    Station* replacement = station.get();
    std::unique_ptr<Station> old = SetStation(line, std::move(station));
    if (old == nullptr) {
        return nullptr;
    }
    if (BlockGroup* group = old->GetBlockGroup()) {
        group->MoveMember(replacement);
    }
    old->ReplaceWith(replacement);
    return replacement;  // old is destroyed here
}

// Builds the new model on the current station's record, so the line's settings carry over. The
// result is nullptr for an empty line, no system, a model the manager cannot make, or a refused
// replacement.
Station* Exchange::ChangeStationModel(int line, const std::string& modelName) {
    Station* current = GetStation(line);
    if (current == nullptr || system_ == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Station> station =
        system_->GetStaManager().Create(modelName, current->GetImpl(), impl_, system_);
    if (station == nullptr) {
        return nullptr;
    }
    return ReplaceStation(line, std::move(station));
}

// fromLine must be at least 1, since it is used as line-1. Observers hear kHintStaNo only where
// SetStaNo reports a change (nonzero).
void Exchange::ClearStationNumbers(int fromLine) {
    for (int line = fromLine; line <= ExchangeImpl::kStations; ++line) {
        Station* station = impl_->stations[line - 1].get();
        if (station != nullptr && station->SetStaNo(std::string()) != 0) {
            station->NotifyObservers(kHintStaNo);
        }
    }
}

// These getters are bounded by the virtual counts. DefaultExchange bounds them by the array sizes
// instead.
AudioIn* Exchange::GetAudioIn(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= GetAudioInCount()) ? impl_->audioIns[n - 1].get() : nullptr;
}

AudioOut* Exchange::GetAudioOut(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= GetAudioOutCount()) ? impl_->audioOuts[n - 1].get() : nullptr;
}

ContactIn* Exchange::GetContactIn(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= GetContactInCount()) ? impl_->contactIns[n - 1].get() : nullptr;
}

ContactOut* Exchange::GetContactOut(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= GetContactOutCount()) ? impl_->contactOuts[n - 1].get() : nullptr;
}

// Unlike SetStation, there is no record check. The system moves its PA output references from the
// old output to the new one before old->ReplaceWith, and the old output is returned to the caller.
std::unique_ptr<AudioOut> Exchange::SetAudioOut(int n, std::unique_ptr<AudioOut> output) {
    n = LineNumber(n);
    if (output == nullptr || n < 1 || n > GetAudioOutCount()) {
        return nullptr;
    }
    std::unique_ptr<AudioOut> old = std::move(impl_->audioOuts[n - 1]);
    impl_->audioOuts[n - 1] = std::move(output);
    if (old != nullptr) {
        if (system_ != nullptr) {
            system_->ReplacePaOutput(old.get(), impl_->audioOuts[n - 1].get());
        }
        old->ReplaceWith(impl_->audioOuts[n - 1].get());
    }
    return old;
}

// ---------------------------------------------------------------------------
// Identity

int Exchange::SetExId(int id) {
    // No range check. The id is cut to 16 bits, so 65537 is stored as 1.
    impl_->exId = static_cast<std::uint16_t>(id);
    SetChanged();
    return 1;
}

int Exchange::GetExId() const {
    return impl_->exId;
}

int Exchange::SetExName(const std::string& name) {
    // Names of 1 to 8 bytes that pass the short-name rule are accepted. An unchanged name returns
    // 1 without SetChanged.
    if (name.empty() || !IsValidShortName(name, kMaxExNameBytes)) {
        return 0;
    }
    if (name == impl_->exName) {
        return 1;
    }
    impl_->exName = name;
    SetChanged();
    return 1;
}

std::string Exchange::GetExName() const {
    return impl_->exName;
}

int Exchange::SetSystemName(const std::string& name) {
    // Only the length of 1 to 15 bytes is checked. Unlike the unit name, there is no character
    // rule.
    if (name.empty() || name.size() > kMaxSystemNameBytes) {
        return 0;
    }
    impl_->systemName = name;
    SetChanged();
    return 1;
}

std::string Exchange::GetSystemName() const {
    return impl_->systemName;
}

int Exchange::SetPassword(const std::string& stored) {
    // Only the length is checked: the argument must be exactly 40 characters. Its content is
    // stored as given.
    if (stored.size() != 40) {
        return 0;
    }
    impl_->password = stored;
    SetChanged();
    return 1;
}

std::string Exchange::GetPassword() const {
    return impl_->password;
}

// ---------------------------------------------------------------------------
// Addresses and ports

int Exchange::SetIpAddress(Ipv4Address address) {
    // Accepted only when the address fits the current mask. Each accepted change derives the NAPT
    // flag again.
    if (!net::IsHostWithinMask(address, impl_->subnetMask)) {
        return 0;
    }
    impl_->ipAddress = address;
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::SetIpAddress(const std::string& text) {
    const auto address = net::ParseIpv4(text);
    return address ? SetIpAddress(*address) : 0;
}

Ipv4Address Exchange::GetIpAddress() const {
    return impl_->ipAddress;
}

int Exchange::SetSubnetMask(Ipv4Address mask) {
    // The mask must be valid and must keep the current IP a host under it. This keeps IP and mask
    // consistent, so changing both needs an order in which each step passes.
    if (!net::IsValidSubnetMask(mask) || !net::IsHostWithinMask(impl_->ipAddress, mask)) {
        return 0;
    }
    impl_->subnetMask = mask;
    SetChanged();
    return 1;
}

int Exchange::SetSubnetMask(const std::string& text) {
    const auto mask = net::ParseIpv4(text);
    return mask ? SetSubnetMask(*mask) : 0;
}

Ipv4Address Exchange::GetSubnetMask() const {
    return impl_->subnetMask;
}

int Exchange::SetGateway(Ipv4Address address) {
    // The zero address clears the gateway. Any other address must fit the current mask.
    if (address != Ipv4Address{} && !net::IsHostWithinMask(address, impl_->subnetMask)) {
        return 0;
    }
    impl_->gateway = address;
    SetChanged();
    return 1;
}

int Exchange::SetGateway(const std::string& text) {
    const auto address = net::ParseIpv4(text);
    return address ? SetGateway(*address) : 0;
}

Ipv4Address Exchange::GetGateway() const {
    return impl_->gateway;
}

int Exchange::SetMulticastAddress(Ipv4Address address) {
    if (!net::IsMulticastAddress(address)) {
        return 0;
    }
    impl_->multicastAddress = address;
    SetChanged();
    return 1;
}

int Exchange::SetMulticastAddress(const std::string& text) {
    const auto address = net::ParseIpv4(text);
    return address ? SetMulticastAddress(*address) : 0;
}

Ipv4Address Exchange::GetMulticastAddress() const {
    return impl_->multicastAddress;
}

// The value is ignored, because the port is derived from the exchange id.
int Exchange::SetMulticastPort(int) {
    return 1;
}

int Exchange::GetMulticastPort() const {
    const int start = system_ != nullptr ? system_->GetMulticastStartPort() : 6000;
    // For example, exId 3 with the default start of 6000 gives 6008. Each exchange steps by 4.
    return start + 4 * (impl_->exId - 1);
}

int Exchange::SetWebPort(int port) {
    if (port < 1 || port > 65535) {
        return 0;
    }
    impl_->webPort = static_cast<std::uint16_t>(port);
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::GetWebPort() const {
    return impl_->webPort;
}

int Exchange::SetTcpPort(int port) {
    if (port < 1 || port > 65532) {
        return 0;
    }
    impl_->tcpPort = static_cast<std::uint16_t>(port);
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::GetTcpPort() const {
    return impl_->tcpPort;
}

int Exchange::SetUdpPort(int port) {
    // Only even ports from 2 to 65516 outside 14981..15000 are accepted. For example, 15000 is
    // refused, 15002 passes and 5001 is refused as odd.
    if (port < 2 || port > 65516 || port % 2 != 0 || (port >= 14981 && port <= 15000)) {
        return 0;
    }
    impl_->udpPort = static_cast<std::uint16_t>(port);
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::GetUdpPort() const {
    return impl_->udpPort;
}

int Exchange::SetNetworkId(int id) {
    // No range check. Network id 1 makes the access getters use the LAN address and port.
    impl_->networkId = static_cast<std::uint16_t>(id);
    SetChanged();
    return 1;
}

int Exchange::GetNetworkId() const {
    return impl_->networkId;
}

int Exchange::SetWanIpAddress(Ipv4Address address) {
    if (!net::IsValidHostAddress(address)) {
        return 0;
    }
    impl_->wanIpAddress = address;
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::SetWanIpAddress(const std::string& text) {
    const auto address = net::ParseIpv4(text);
    return address ? SetWanIpAddress(*address) : 0;
}

Ipv4Address Exchange::GetWanIpAddress() const {
    return impl_->wanIpAddress;
}

int Exchange::SetWanWebPort(int port) {
    if (port < 1 || port > 65535) {
        return 0;
    }
    impl_->wanWebPort = static_cast<std::uint16_t>(port);
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::GetWanWebPort() const {
    return impl_->wanWebPort;
}

int Exchange::SetWanTcpPort(int port) {
    if (port < 1 || port > 65532) {
        return 0;
    }
    impl_->wanTcpPort = static_cast<std::uint16_t>(port);
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::GetWanTcpPort() const {
    return impl_->wanTcpPort;
}

int Exchange::SetWanUdpPort(int port) {
    // Unlike the LAN UDP setter, the only check is the range: odd ports and the 14981..15000 band
    // pass.
    if (port < 1 || port > 65516) {
        return 0;
    }
    impl_->wanUdpPort = static_cast<std::uint16_t>(port);
    SetChanged();
    UpdateNapt();
    return 1;
}

int Exchange::GetWanUdpPort() const {
    return impl_->wanUdpPort;
}

void Exchange::UpdateNapt() {
    // kHintNapt goes out on every call, even when the flag is unchanged. The trailing SetChanged
    // leaves the object marked changed after that notification.
    const bool differs = impl_->wanIpAddress != impl_->ipAddress ||
                         impl_->wanWebPort != impl_->webPort ||
                         impl_->wanTcpPort != impl_->tcpPort || impl_->wanUdpPort != impl_->udpPort;
    SetNapt(differs ? 1 : 0);
    SetChanged();
    NotifyObservers(kHintNapt);
    SetChanged();
}

void Exchange::SetNapt(int flag) {
    // Turning the flag on changes nothing else. Turning it off sets network id 1 and copies each
    // LAN value into its WAN field, with one notification per field. Through UpdateNapt, off is
    // reached only when the WAN values already equal the LAN ones.
    flag = flag != 0 ? 1 : 0;
    if (flag == napt_) {
        return;
    }
    napt_ = flag;
    if (flag != 0) {
        return;
    }
    // Without address translation the WAN side is the LAN side.
    impl_->networkId = 1;
    SetChanged();
    NotifyObservers(kHintNetworkId);
    impl_->wanIpAddress = impl_->ipAddress;
    SetChanged();
    NotifyObservers(kHintWanIpAddress);
    impl_->wanWebPort = impl_->webPort;
    SetChanged();
    NotifyObservers(kHintWanWebPort);
    impl_->wanTcpPort = impl_->tcpPort;
    SetChanged();
    NotifyObservers(kHintWanTcpPort);
    impl_->wanUdpPort = impl_->udpPort;
    SetChanged();
    NotifyObservers(kHintWanUdpPort);
}

// ---------------------------------------------------------------------------
// Audio stream and synchronisation

int Exchange::SetStreamSpec(int fs, int len) {
    // Only three pairs pass: 16/64, 8/32 and 8/128. For example, 16/32 is refused, and fs and len
    // never change alone.
    const bool valid = (fs == 16 && len == 64) || (fs == 8 && (len == 32 || len == 128));
    if (!valid) {
        return 0;
    }
    impl_->fs = static_cast<std::uint8_t>(fs);
    impl_->len = static_cast<std::uint16_t>(len);
    SetChanged();
    return 1;
}

int Exchange::GetFs() const {
    return impl_->fs;
}
int Exchange::GetLen() const {
    return impl_->len;
}

int Exchange::SetRange(const std::string& range) {
    // Stored without any check.
    impl_->range = range;
    SetChanged();
    return 1;
}

std::string Exchange::GetRange() const {
    return impl_->range;
}

int Exchange::SetSynMode(const std::string& mode) {
    // The match ignores case, but the mode is stored as given, so "auto" comes back lowercase from
    // GetSynMode.
    if (!EqualsNoCase(mode, "AUTO") && !EqualsNoCase(mode, "SOURCE") &&
        !EqualsNoCase(mode, "DESTINATION")) {
        return 0;
    }
    impl_->synMode = mode;
    SetChanged();
    return 1;
}

std::string Exchange::GetSynMode() const {
    return impl_->synMode;
}

const std::set<std::string>& Exchange::GetSynDestList() const {
    return impl_->synDest;
}

int Exchange::AddSynDest(const std::string& address, int port) {
    const auto parsed = net::ParseIpv4(address);
    if (!parsed || port < 0 || port > 65535) {
        return 0;
    }
    // The target must fit the subnet or be multicast, and must not be this unit's own IP. The
    // entry is stored in a set as normalized "a.b.c.d:port", so duplicates collapse. Port 0 is
    // allowed.
    const bool usable =
        net::IsHostWithinMask(*parsed, impl_->subnetMask) || net::IsMulticastAddress(*parsed);
    if (!usable || *parsed == impl_->ipAddress) {
        return 0;
    }
    impl_->synDest.insert(net::FormatIpv4(*parsed) + ":" + std::to_string(port));
    SetChanged();
    return 1;
}

int Exchange::AddSynDest(const std::string& addressColonPort) {
    const std::size_t colon = addressColonPort.rfind(':');
    if (colon == std::string::npos) {
        return 0;
    }
    const std::string port = addressColonPort.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !IsAllDigits(port)) {
        return 0;
    }
    return AddSynDest(addressColonPort.substr(0, colon), std::stoi(port));
}

int Exchange::RemoveSynDest(const std::string& address, int port) {
    const auto parsed = net::ParseIpv4(address);
    // A parsable address is normalized as in AddSynDest, so another spelling of the same entry
    // matches. Unparsable text is used as written. It returns 0 when no entry matched.
    const std::string text =
        (parsed ? net::FormatIpv4(*parsed) : address) + ":" + std::to_string(port);
    if (impl_->synDest.erase(text) == 0) {
        return 0;
    }
    SetChanged();
    return 1;
}

int Exchange::SetSynSource(const std::string& text) {
    const auto address = net::ParseIpv4(text);
    // The source must fit the subnet and must not be this unit's own IP.
    if (!address || !net::IsHostWithinMask(*address, impl_->subnetMask) ||
        *address == impl_->ipAddress) {
        return 0;
    }
    impl_->synSource = *address;
    SetChanged();
    return 1;
}

Ipv4Address Exchange::GetSynSource() const {
    return impl_->synSource;
}

int Exchange::SetSynMulti(const std::string& text) {
    const auto address = net::ParseIpv4(text);
    // Zero is allowed and clears the multicast target, and the flag follows it. Any other address
    // must be multicast.
    if (!address || (*address != Ipv4Address{} && !net::IsMulticastAddress(*address))) {
        return 0;
    }
    impl_->synMulti = *address;
    SetSynMultiFlag(*address != Ipv4Address{} ? 1 : 0);
    SetChanged();
    return 1;
}

Ipv4Address Exchange::GetSynMulti() const {
    return impl_->synMulti;
}

// ---------------------------------------------------------------------------
// Per-slot flags

int Exchange::GetReceiveMulticast(int slot) const {
    // Slots are 1-based. A slot out of range reads as 0.
    if (slot < 1 || slot > static_cast<int>(impl_->receiveMulticast.size())) {
        return 0;
    }
    return impl_->receiveMulticast[slot - 1];
}

int Exchange::SetReceiveMulticast(int slot, int flag) {
    if (slot < 1 || slot > static_cast<int>(impl_->receiveMulticast.size())) {
        return 0;
    }
    impl_->receiveMulticast[slot - 1] = flag != 0 ? 1 : 0;
    SetChanged();
    return 1;
}

int Exchange::GetConnectable(int slot) const {
    if (slot < 1 || slot > static_cast<int>(impl_->connectable.size())) {
        return 0;
    }
    return impl_->connectable[slot - 1];
}

int Exchange::SetConnectable(int slot, int flag) {
    if (slot < 1 || slot > static_cast<int>(impl_->connectable.size())) {
        return 0;
    }
    flag = flag != 0 ? 1 : 0;
    impl_->connectable[slot - 1] = flag;
    SetChanged();
    // Connectability is symmetric.
    Exchange* other = system_ != nullptr ? system_->GetExchange(slot) : nullptr;
    // Mirrors the flag onto the exchange at that slot, under this exchange's id. The call coming
    // back finds the flag already equal and stops. For example, exchange 2 setting slot 5 to 1
    // makes exchange 5 set slot 2, whose own check then sees 1 and ends.
    if (other != nullptr && other != this && other->GetConnectable(GetExId()) != flag) {
        other->SetConnectable(GetExId(), flag);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Functions

int Exchange::ParseOnOff(const std::string& text, int& flag) {
    // ON and OFF match without case. On any other text, flag is left untouched and the result is
    // 0.
    if (EqualsNoCase(text, "ON")) {
        flag = 1;
        return 1;
    }
    if (EqualsNoCase(text, "OFF")) {
        flag = 0;
        return 1;
    }
    return 0;
}

// The int setter stores any nonzero value as 1. The string setter accepts only ON or OFF.
#define VR6200_EXCHANGE_FLAG(Name, field)                     \
    int Exchange::Set##Name(int flag) {                       \
        impl_->field = flag != 0 ? 1 : 0;                     \
        SetChanged();                                         \
        return 1;                                             \
    }                                                         \
    int Exchange::Set##Name(const std::string& onOff) {       \
        int flag = 0;                                         \
        return ParseOnOff(onOff, flag) ? Set##Name(flag) : 0; \
    }                                                         \
    int Exchange::Get##Name() const {                         \
        return impl_->field;                                  \
    }

VR6200_EXCHANGE_FLAG(AbsXfer, absXfer)
VR6200_EXCHANGE_FLAG(TimeXfer, timeXfer)
VR6200_EXCHANGE_FLAG(BusyXfer, busyXfer)
VR6200_EXCHANGE_FLAG(NoAnsXfer, noAnsXfer)

#undef VR6200_EXCHANGE_FLAG

int Exchange::SetAbsXferStartTime(const std::string& hhmm) {
    // A value equal to the stored one returns 1 before validation and without SetChanged.
    if (hhmm == impl_->absXferStartTime) {
        return 1;
    }
    if (!IsValidTimeText(hhmm)) {
        return 0;
    }
    impl_->absXferStartTime = hhmm;
    SetChanged();
    return 1;
}

std::string Exchange::GetAbsXferStartTime() const {
    return impl_->absXferStartTime;
}

int Exchange::SetAbsXferEndTime(const std::string& hhmm) {
    if (hhmm == impl_->absXferEndTime) {
        return 1;
    }
    if (!IsValidTimeText(hhmm)) {
        return 0;
    }
    impl_->absXferEndTime = hhmm;
    SetChanged();
    return 1;
}

std::string Exchange::GetAbsXferEndTime() const {
    return impl_->absXferEndTime;
}

#define VR6200_EXCHANGE_RANGE(Name, field, low, high)    \
    int Exchange::Set##Name(int value) {                 \
        if (value < (low) || value > (high)) {           \
            return 0;                                    \
        }                                                \
        impl_->field = static_cast<std::uint8_t>(value); \
        SetChanged();                                    \
        return 1;                                        \
    }                                                    \
    int Exchange::Get##Name() const {                    \
        return impl_->field;                             \
    }

// For example, NoAnsTime refuses 0 while AlertTime accepts it. OneshotTime is limited to 0 through
// 9.
VR6200_EXCHANGE_RANGE(NoAnsTime, noAnsTime, 1, 99)
VR6200_EXCHANGE_RANGE(AlertTime, alertTime, 0, 99)
VR6200_EXCHANGE_RANGE(CnvTime, cnvTime, 0, 99)
VR6200_EXCHANGE_RANGE(PagTime, pagTime, 0, 99)
VR6200_EXCHANGE_RANGE(OneshotTime, oneshotTime, 0, 9)

#undef VR6200_EXCHANGE_RANGE

// Modes with two file words: word1 sets 1, word0 sets 0, anything else is refused.
#define VR6200_EXCHANGE_MODE(Name, field, word1, word0) \
    int Exchange::Set##Name(int mode) {                 \
        impl_->field = mode;                            \
        SetChanged();                                   \
        return 1;                                       \
    }                                                   \
    int Exchange::Set##Name(const std::string& word) {  \
        if (EqualsNoCase(word, word1)) {                \
            return Set##Name(1);                        \
        }                                               \
        if (EqualsNoCase(word, word0)) {                \
            return Set##Name(0);                        \
        }                                               \
        return 0;                                       \
    }                                                   \
    int Exchange::Get##Name() const {                   \
        return impl_->field;                            \
    }

VR6200_EXCHANGE_MODE(PagAnswerMode, pagAnswerMode, "AUTO", "MANUAL")
VR6200_EXCHANGE_MODE(PagPriorityMode, pagPriorityMode, "PAGING", "CONVERSATION")
VR6200_EXCHANGE_MODE(CallingPartyIndicationMode, callingPartyIndicationMode, "CALL_ACTIVATED",
                     "RESPONSE_ACTIVATED")

#undef VR6200_EXCHANGE_MODE

AudioIn* Exchange::GetBgmSource(int channel) const {
    // Channels run from 1 to kBgmChannels. Null in the setter empties a channel.
    if (channel < 1 || channel > ExchangeImpl::kBgmChannels) {
        return nullptr;
    }
    return impl_->bgmSources[channel - 1];
}

int Exchange::SetBgmSource(int channel, AudioIn* source) {
    if (channel < 1 || channel > ExchangeImpl::kBgmChannels) {
        return 0;
    }
    impl_->bgmSources[channel - 1] = source;
    SetChanged();
    return 1;
}

int Exchange::SetDsOutMode(const std::string& mode) {
    for (const char* word : {"DS_REMOTE", "DS_BUSY", "DS_CALLING", "DS_CONVERS"}) {
        if (EqualsNoCase(mode, word)) {
            // The canonical uppercase word is stored, so "ds_busy" becomes "DS_BUSY", unlike
            // SetSynMode.
            impl_->dsOutMode = word;
            SetChanged();
            return 1;
        }
    }
    return 0;
}

std::string Exchange::GetDsOutMode() const {
    return impl_->dsOutMode;
}

void Exchange::AddListener(ExchangeListener* listener) {
    // Null and already-present listeners are ignored, so each listener appears once, in order of
    // adding.
    if (listener == nullptr) {
        return;
    }
    for (ExchangeListener* present : listeners_) {
        if (present == listener) {
            return;
        }
    }
    listeners_.push_back(listener);
}

void Exchange::RemoveListener(ExchangeListener* listener) {
    // Only the first match is removed. An absent listener is ignored.
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (*it == listener) {
            listeners_.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Model classes

std::unique_ptr<Exchange> DefaultExchange::Create(ExchangeImpl* impl, System* system) const {
    return std::make_unique<DefaultExchange>(impl, system);
}

const char* DefaultExchange::GetModelName() const {
    return kModelNone;
}

Station* DefaultExchange::GetStation(int line) const {
    return Exchange::GetStation(line);
}

std::unique_ptr<Station> DefaultExchange::SetStation(int line, std::unique_ptr<Station> station) {
    return Exchange::SetStation(line, std::move(station));  // capacity 16 = all lines
}

AudioIn* DefaultExchange::GetAudioIn(int n) const {
    n = LineNumber(n);
    // Bounded by the array sizes rather than the virtual counts that Exchange uses.
    return (n >= 1 && n <= ExchangeImpl::kAudioIns) ? GetImpl()->audioIns[n - 1].get() : nullptr;
}

AudioOut* DefaultExchange::GetAudioOut(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= ExchangeImpl::kAudioOuts) ? GetImpl()->audioOuts[n - 1].get() : nullptr;
}

ContactIn* DefaultExchange::GetContactIn(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= ExchangeImpl::kContactIns) ? GetImpl()->contactIns[n - 1].get()
                                                      : nullptr;
}

ContactOut* DefaultExchange::GetContactOut(int n) const {
    n = LineNumber(n);
    return (n >= 1 && n <= ExchangeImpl::kContactOuts) ? GetImpl()->contactOuts[n - 1].get()
                                                       : nullptr;
}

std::unique_ptr<Exchange> R6200EX::Adopt(std::unique_ptr<Exchange> created,
                                         const char* unitName) const {
    // created must not be null. Every audio output is rebuilt as a PaPagingOut on its old record.
    // Each IP station becomes a kModelNone station on the same record, with its number cleared.
    // Finally the unit name is set.
    ExchangeImpl* impl = created->GetImpl();
    System* system = created->GetSystem();
    for (int n = 1; n <= ExchangeImpl::kAudioOuts; ++n) {
        AudioOut* old = impl->audioOuts[n - 1].get();
        created->SetAudioOut(n, std::make_unique<PaPagingOut>(old->GetImpl(), impl, system));
    }
    for (int line = 1; line <= ExchangeImpl::kStations; ++line) {
        Station* old = impl->stations[line - 1].get();
        // Without a system no plain station can be built, so IP stations then stay as they are.
        if (old == nullptr || !old->IsIPStation() || system == nullptr) {
            continue;
        }
        std::unique_ptr<Station> plain =
            system->GetStaManager().Create(kModelNone, old->GetImpl(), impl, system);
        if (Station* station = created->ReplaceStation(line, std::move(plain))) {
            if (station->SetStaNo(std::string()) != 0) {
                station->NotifyObservers(kHintStaNo);
            }
        }
    }
    created->SetExName(unitName);
    return created;
}

std::unique_ptr<Exchange> R6200EX::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<R6200EX>(impl, system), kModelR6200EX);
}

const char* R6200EX::GetModelName() const {
    return kModelR6200EX;
}

std::unique_ptr<Exchange> R6200MI::Adopt(std::unique_ptr<Exchange> created,
                                         const char* unitName) const {
    ExchangeImpl* impl = created->GetImpl();
    System* system = created->GetSystem();
    for (int n = 1; n <= ExchangeImpl::kAudioOuts; ++n) {
        AudioOut* old = impl->audioOuts[n - 1].get();
        // Each output is rebuilt as a plain AudioOut on its old record, and its mode is then set
        // to kModelNone.
        created->SetAudioOut(n, std::make_unique<AudioOut>(old->GetImpl(), impl, system));
        impl->audioOuts[n - 1]->SetMode(kModelNone);
    }
    created->SetExName(unitName);
    return created;
}

std::unique_ptr<Exchange> R6200MI::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<R6200MI>(impl, system), kModelR6200MI);
}

const char* R6200MI::GetModelName() const {
    return kModelR6200MI;
}

void IpStationUnit::PutOwnStationOnLine1() {
    ExchangeImpl* impl = GetImpl();
    System* system = GetSystem();
    Station* old = impl->stations[0].get();
    if (system == nullptr || old == nullptr) {
        return;
    }
    std::unique_ptr<Station> own =
        system->GetStaManager().Create(GetStationModelName(), old->GetImpl(), impl, system);
    if (own != nullptr) {
        ReplaceStation(1, std::move(own));
    }
}

std::unique_ptr<Exchange> IpStationUnit::Adopt(std::unique_ptr<Exchange> created,
                                               const char* unitName) const {
    // The cast needs created to be an IpStationUnit. Each model's Create passes a new object of
    // its own type.
    auto* unit = static_cast<IpStationUnit*>(created.get());
    unit->PutOwnStationOnLine1();
    unit->ClearStationNumbers(2);
    unit->SetExName(unitName);
    return created;
}

void IpStationUnit::Reset() {
    Exchange::Reset();
    PutOwnStationOnLine1();
    ClearStationNumbers(2);
}

std::unique_ptr<Station> IpStationUnit::SetStation(int line, std::unique_ptr<Station> station) {
    // Only stations of this unit's model are accepted, on any line. ReplaceStation in
    // PutOwnStationOnLine1 goes through this check.
    if (station == nullptr || std::string_view(station->GetModelName()) != GetStationModelName()) {
        return nullptr;
    }
    return Exchange::SetStation(line, std::move(station));
}

int IpStationUnit::SetExName(const std::string& name) {
    const int result = Exchange::SetExName(name);
    if (result == 0) {
        return 0;
    }
    Station* station = GetStation(1);
    if (station != nullptr && station->GetStaName() != name) {
        station->SetStaName(name);
        station->SetChanged();
        station->NotifyObservers(kHintStaName);
    }
    return result;
}

std::unique_ptr<Exchange> R6700MS::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<R6700MS>(impl, system), kModelR6700MS);
}
const char* R6700MS::GetModelName() const {
    return kModelR6700MS;
}

std::unique_ptr<Exchange> R6760DS::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<R6760DS>(impl, system), kModelR6760DS);
}
const char* R6760DS::GetModelName() const {
    return kModelR6760DS;
}

std::unique_ptr<Exchange> VR6200EX::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<VR6200EX>(impl, system), kUnitNameVR6200EX);
}
const char* VR6200EX::GetModelName() const {
    return kModelVR6200EX;
}

std::unique_ptr<Exchange> VR6200MI::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<VR6200MI>(impl, system), kUnitNameVR6200MI);
}
const char* VR6200MI::GetModelName() const {
    return kModelVR6200MI;
}

std::unique_ptr<Exchange> VR6700MS::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<VR6700MS>(impl, system), kUnitNameVR6700MS);
}
const char* VR6700MS::GetModelName() const {
    return kModelVR6700MS;
}

std::unique_ptr<Exchange> VR6760DS::Create(ExchangeImpl* impl, System* system) const {
    return Adopt(std::make_unique<VR6760DS>(impl, system), kUnitNameVR6760DS);
}
const char* VR6760DS::GetModelName() const {
    return kModelVR6760DS;
}

// ---------------------------------------------------------------------------
// ExManager

void ExManager::Register(const std::string& name, std::unique_ptr<Exchange> prototype) {
    // order_ records first-registration order. Registering the same name again replaces the
    // prototype and keeps its place.
    if (prototypes_.count(name) == 0) {
        order_.push_back(name);
    }
    prototypes_[name] = std::move(prototype);
}

std::unique_ptr<Exchange> ExManager::Create(const std::string& name, ExchangeImpl* impl,
                                            System* system) const {
    // Returns nullptr for an unknown name or a null prototype. Otherwise the prototype builds the
    // exchange on the given record.
    auto it = prototypes_.find(name);
    if (it == prototypes_.end() || it->second == nullptr) {
        return nullptr;
    }
    return it->second->Create(impl, system);
}

}  // namespace vr6200
