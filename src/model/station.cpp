/*
 * Implements Station, a front object over a StationImpl record that holds one station's settings
 * and its pointers to other stations: the called list, group members, four transfer targets and a
 * monitor grid. Every reference change runs SyncLink, which registers two stations in each other's
 * referrer lists while either one points at the other. NotifyReplaced walks that list so that each
 * holder (stations, remote groups, the system) can move or drop its pointers when a station object
 * is replaced or detached. Setters validate their input, write the impl and call SetChanged only
 * on a real change. Model subclasses differ in model name, attribute rules and, for two IP models,
 * renaming their unit along with the station. StaManager keeps one prototype per model name and
 * builds new stations through it.
 */
#include "model/station.h"

#include <algorithm>

#include "model/codepage.h"
#include "model/exchange.h"
#include "model/model_names.h"
#include "model/remote_group.h"
#include "model/system.h"
#include "model/text_util.h"

namespace vr6200 {

namespace {

// This is the byte limit passed to IsValidShortName for station names.
constexpr std::size_t kMaxNameBytes = 8;
// This is the maximum length of a one-touch or auto-dial string.
constexpr std::size_t kMaxDialLength = 20;

bool Contains(const std::vector<Station*>& set, const Station* station) {
    return std::find(set.begin(), set.end(), station) != set.end();
}

bool Erase(std::vector<Station*>& set, const Station* station) {
    auto it = std::find(set.begin(), set.end(), station);
    if (it == set.end()) {
        return false;
    }
    set.erase(it);
    return true;
}

// The key is matched without regard to case. onetouch_7, _8, _9, _0 and _oh map to slots 0 to 4.
// An unknown key gives -1, which setters reject and getters turn into an empty string.
int OnetouchIndex(const std::string& key) {
    static const char* const kKeys[StationImpl::kOnetouchKeys] = {
        "onetouch_7", "onetouch_8", "onetouch_9", "onetouch_0", "onetouch_oh"};
    for (int i = 0; i < StationImpl::kOnetouchKeys; ++i) {
        if (EqualsNoCase(key, kKeys[i])) {
            return i;
        }
    }
    return -1;
}

// autodial_1 to autodial_8 map to slots 0 to 7. Any other key gives -1.
int AutodialIndex(const std::string& key) {
    static const char* const kKeys[StationImpl::kAutodialKeys] = {
        "autodial_1", "autodial_2", "autodial_3", "autodial_4",
        "autodial_5", "autodial_6", "autodial_7", "autodial_8"};
    for (int i = 0; i < StationImpl::kAutodialKeys; ++i) {
        if (EqualsNoCase(key, kKeys[i])) {
            return i;
        }
    }
    return -1;
}

// Only digits, '*', '#', 'P' and 'F' are allowed. Empty text passes, which clears a slot. For
// example, "12*P" is accepted, while "12a" and any 21-character text are rejected.
bool IsValidDialText(const std::string& text) {
    if (text.size() > kMaxDialLength) {
        return false;
    }
    return text.find_first_not_of("0123456789*#PF") == std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------------------
// StationImpl

void StationImpl::ResetDefaults() {
    // Assigns every field directly, including pointers and lists. No referrer registration is
    // touched here, unlike Station::ResetSettings.
    staId = 1;
    staNo.clear();
    staName.clear();
    pagingAccess = 1;
    controlAccess = 0;
    doorStationMode = 0;
    receiptMode = 1;
    autoCallTone = 1;
    manualCallTone = 1;
    doorRemote = nullptr;
    callingOutput = nullptr;
    called.clear();
    groupMembers.clear();
    monitorTime = 3;
    for (auto& group : monitor) {
        group.fill(nullptr);
    }
    micLevel = 2;
    speakerLevel = 3;
    signalLevel = 3;
    priorityAccess = 0;
    priorityRefusal = 0;
    callForwarding = nullptr;
    timeForwarding = nullptr;
    absenceTransfer = nullptr;
    groupHunting = nullptr;
    for (auto& text : onetouch) {
        text.clear();
    }
    for (auto& text : autodial) {
        text.clear();
    }
    bgmInput = 0;
}

// ---------------------------------------------------------------------------
// Station: construction and referrers

Station::Station(StationImpl* impl, ExchangeImpl* exchange, System* system)
    : exchange_(exchange), impl_(impl), system_(system) {
    // The system becomes an observer, so it hears changes. It also becomes a referrer, so
    // NotifyReplaced reaches it.
    if (system_ != nullptr) {
        AddObserver(system_);
        AddReferrer(system_);
    }
}

// This overload skips both registrations with the system.
Station::Station(StationImpl* impl, ExchangeImpl* exchange, System* system, Unregistered)
    : exchange_(exchange), impl_(impl), system_(system) {}

Station::~Station() = default;

// Null and duplicate listeners are ignored, so the list behaves as a set.
void Station::AddReferrer(StationListener* listener) {
    if (listener != nullptr && !HasReferrer(listener)) {
        referrers_.push_back(listener);
    }
}

bool Station::RemoveReferrer(StationListener* listener) {
    auto it = std::find(referrers_.begin(), referrers_.end(), listener);
    if (it == referrers_.end()) {
        return false;
    }
    referrers_.erase(it);
    return true;
}

bool Station::HasReferrer(const StationListener* listener) const {
    return std::find(referrers_.begin(), referrers_.end(), listener) != referrers_.end();
}

void Station::NotifyReplaced(Station* newStation) {
    // A copy: the receivers change this set while they move their references.
    const std::vector<StationListener*> snapshot = referrers_;
    for (StationListener* listener : snapshot) {
        listener->OnStationReplaced(this, newStation);
    }
}

// The called and groupMembers lists add at most 1 each. Each transfer field and each monitor slot
// adds 1 on a match. Example: a target in called, as call forwarding and in two monitor slots
// gives 4. SyncLink only checks whether the count is above zero.
int Station::CountReferencesTo(const Station* target) const {
    if (target == nullptr || impl_ == nullptr) {
        return 0;
    }
    int count = 0;
    count += Contains(impl_->called, target) ? 1 : 0;
    count += Contains(impl_->groupMembers, target) ? 1 : 0;
    for (Station* s : {impl_->callForwarding, impl_->timeForwarding, impl_->absenceTransfer,
                       impl_->groupHunting}) {
        count += (s == target) ? 1 : 0;
    }
    for (const auto& group : impl_->monitor) {
        for (Station* s : group) {
            count += (s == target) ? 1 : 0;
        }
    }
    return count;
}

// The registration is checked in both directions. If A drops its last pointer to B while B still
// points at A, both stay registered. A self-reference puts the station in its own referrer list.
void Station::SyncLink(Station* other) {
    if (other == nullptr) {
        return;
    }
    if (other == this) {
        if (CountReferencesTo(this) > 0) {
            AddReferrer(this);
        } else {
            RemoveReferrer(this);
        }
        return;
    }
    if (CountReferencesTo(other) > 0 || other->CountReferencesTo(this) > 0) {
        AddReferrer(other);
        other->AddReferrer(this);
    } else {
        RemoveReferrer(other);
        other->RemoveReferrer(this);
    }
}

// This runs for any station this one points at or is linked with, including itself.
void Station::OnStationReplaced(Station* oldStation, Station* newStation) {
    if (oldStation == nullptr || impl_ == nullptr) {
        return;
    }
    // 1. Follow the old station's registration. A station replacing itself hands its
    //    self-registration to the new object, never leaves the old one behind.
    if (newStation != nullptr && oldStation->HasReferrer(this)) {
        newStation->AddReferrer(this == oldStation ? newStation : this);
    }
    bool changed = false;
    // 2., 3. The two sets.
    for (std::vector<Station*>* set : {&impl_->called, &impl_->groupMembers}) {
        if (Erase(*set, oldStation)) {
            changed = true;
            if (newStation != nullptr && !Contains(*set, newStation)) {
                set->push_back(newStation);
            }
        }
    }
    // 4. Transfer targets.
    for (Station** target : {&impl_->timeForwarding, &impl_->callForwarding,
                             &impl_->absenceTransfer, &impl_->groupHunting}) {
        if (*target == oldStation) {
            *target = newStation;
            changed = true;
        }
    }
    // 5. Scan monitor entries.
    for (auto& group : impl_->monitor) {
        for (Station*& entry : group) {
            if (entry == oldStation) {
                entry = newStation;
                changed = true;
            }
        }
    }
    // 6. Own referrers.
    if (RemoveReferrer(oldStation) && newStation != nullptr) {
        AddReferrer(newStation);
    }
    // This only marks the station as changed; observers are not notified here.
    if (changed) {
        SetChanged();
    }
}

void Station::Detach() {
    if (impl_ != nullptr) {
        // All targets are collected before the fields are cleared, so SyncLink can then drop each
        // mutual registration the other side no longer backs. Nulls and repeats in the list do no
        // harm, because SyncLink returns on null and gives the same result each time.
        std::vector<Station*> targets = impl_->called;
        targets.insert(targets.end(), impl_->groupMembers.begin(), impl_->groupMembers.end());
        for (Station* s : {impl_->callForwarding, impl_->timeForwarding, impl_->absenceTransfer,
                           impl_->groupHunting}) {
            targets.push_back(s);
        }
        for (const auto& group : impl_->monitor) {
            targets.insert(targets.end(), group.begin(), group.end());
        }
        impl_->called.clear();
        impl_->groupMembers.clear();
        impl_->callForwarding = impl_->timeForwarding = nullptr;
        impl_->absenceTransfer = impl_->groupHunting = nullptr;
        for (auto& group : impl_->monitor) {
            group.fill(nullptr);
        }
        for (Station* target : targets) {
            SyncLink(target);
        }
    }
    // Every remaining referrer hears a null replacement and erases its pointers to this station.
    NotifyReplaced(nullptr);
    // The group may already have cleared this pointer through its own OnStationReplaced during the
    // notice, so the pointer is checked again here.
    if (remoteGroup_ != nullptr) {
        remoteGroup_->RemoveMember(this);
        remoteGroup_ = nullptr;
    }
    if (GetBlockGroup() != nullptr) {
        GetBlockGroup()->RemoveMember(this);
    }
    // After every holder has let go, the remaining referrers are dropped and the system stops
    // observing.
    RemoveAllReferrers();
    if (system_ != nullptr) {
        DeleteObserver(system_);
    }
}

void Station::ResetSettings() {
    if (impl_ == nullptr) {
        return;
    }
    // References are removed through the public removers, from the back, so each removal runs
    // SyncLink and the lists don't shift. Identity fields (id, number and name) are kept.
    while (!impl_->called.empty()) {
        RemoveCalled(impl_->called.back());
    }
    while (!impl_->groupMembers.empty()) {
        RemoveGroupMember(impl_->groupMembers.back());
    }
    SetTimeForwarding(nullptr);
    SetCallForwarding(nullptr);
    SetAbsenceTransfer(nullptr);
    SetGroupHunting(nullptr);
    for (int g = 1; g <= StationImpl::kMonitorGroups; ++g) {
        for (int n = 1; n <= StationImpl::kMonitorPositions; ++n) {
            ClearMonitorStation(g, n);
        }
    }
    // The default values are taken from a freshly constructed StationImpl.
    const StationImpl defaults;
    impl_->pagingAccess = defaults.pagingAccess;
    impl_->controlAccess = defaults.controlAccess;
    impl_->doorStationMode = defaults.doorStationMode;
    impl_->receiptMode = defaults.receiptMode;
    impl_->autoCallTone = defaults.autoCallTone;
    impl_->manualCallTone = defaults.manualCallTone;
    impl_->doorRemote = nullptr;
    impl_->callingOutput = nullptr;
    impl_->monitorTime = defaults.monitorTime;
    impl_->micLevel = defaults.micLevel;
    impl_->speakerLevel = defaults.speakerLevel;
    impl_->signalLevel = defaults.signalLevel;
    impl_->priorityAccess = defaults.priorityAccess;
    impl_->priorityRefusal = defaults.priorityRefusal;
    impl_->onetouch = defaults.onetouch;
    impl_->autodial = defaults.autodial;
    impl_->bgmInput = defaults.bgmInput;
    SetChanged();
}

// ---------------------------------------------------------------------------
// Identity

int Station::SetValue(const std::string& key, const std::string& value) {
    // Input from the file loader, which stores values without SetChanged. An id must have 1 to 3
    // digits and be at most 255: "255" passes, while "256" and "0012" are rejected. An unknown key
    // returns 0.
    if (EqualsNoCase(key, "sta_id")) {
        if (value.empty() || value.size() > 3 || !IsAllDigits(value)) {
            return 0;
        }
        const int id = std::stoi(value);
        if (id > 255) {
            return 0;
        }
        impl_->staId = static_cast<std::uint8_t>(id);
        return 1;
    }
    if (EqualsNoCase(key, "sta_no")) {
        // The none-word, in any case, is stored as an empty number.
        const std::string number = EqualsNoCase(value, kModelNone) ? std::string() : value;
        if (!IsAllDigits(number)) {
            return 0;
        }
        impl_->staNo = number;
        return 1;
    }
    if (EqualsNoCase(key, "sta_name")) {
        if (!IsValidShortName(value, kMaxNameBytes)) {
            return 0;
        }
        impl_->staName = value;
        return 1;
    }
    return 0;
}

int Station::SetStaId(int id) {
    // Only ids 1 to 16 are accepted here.
    if (id < 1 || id > 16) {
        return 0;
    }
    if (impl_->staId != id) {
        impl_->staId = static_cast<std::uint8_t>(id);
        SetChanged();
    }
    return 1;
}

int Station::GetStaId() const {
    return impl_->staId;
}

int Station::SetStaNo(const std::string& number) {
    const std::string text = EqualsNoCase(number, kModelNone) ? std::string() : number;
    // A non-empty number must have exactly the system's digit count. With 3 digits, "101" passes
    // and "1010" returns 0. The none-word clears the number and skips this check.
    if (!text.empty() && system_ != nullptr &&
        static_cast<int>(text.size()) != system_->GetStaNoDigits()) {
        return 0;
    }
    // An unchanged number returns 1 before the digit check and without SetChanged.
    if (EqualsNoCase(impl_->staNo, text) || GetStaNo() == text) {
        return 1;
    }
    if (!IsAllDigits(text)) {
        return 0;
    }
    impl_->staNo = text;
    SetChanged();
    return 1;
}

std::string Station::GetStaNo() const {
    // An empty stored number reads back as the none-word.
    return impl_->staNo.empty() ? kModelNone : impl_->staNo;
}

bool Station::HasNumber() const {
    return !impl_->staNo.empty() && impl_->staNo != kModelNone;
}

int Station::SetStaName(const std::string& name) {
    // An identical name returns 1 before validation.
    if (name == impl_->staName) {
        return 1;
    }
    if (!IsValidShortName(name, kMaxNameBytes)) {
        return 0;
    }
    impl_->staName = name;
    SetChanged();
    return 1;
}

std::string Station::GetStaName() const {
    return impl_->staName;
}

int Station::GetExNo() const {
    return ExchangeNumberOf(GetExchange());
}

Exchange* Station::GetExchangeObject() const {
    ExchangeImpl* exchange = GetExchange();
    if (system_ == nullptr || exchange == nullptr) {
        return nullptr;
    }
    // The system's front object is returned only if it wraps the same ExchangeImpl this station
    // sits on. Otherwise the result is null.
    Exchange* front = system_->GetExchange(exchange->exId);
    return (front != nullptr && front->GetImpl() == exchange) ? front : nullptr;
}

// ---------------------------------------------------------------------------
// Flags and modes: any value accepted.

#define VR6200_STATION_FLAG(Name, field) \
    int Station::Set##Name(int value) {  \
        if (impl_->field != value) {     \
            impl_->field = value;        \
            SetChanged();                \
        }                                \
        return 1;                        \
    }                                    \
    int Station::Get##Name() const {     \
        return impl_->field;             \
    }

// Each generated pair stores any int, calls SetChanged only on a change and always returns 1.
VR6200_STATION_FLAG(PagingAccess, pagingAccess)
VR6200_STATION_FLAG(ControlAccess, controlAccess)
VR6200_STATION_FLAG(DoorStationMode, doorStationMode)
VR6200_STATION_FLAG(ReceiptMode, receiptMode)
VR6200_STATION_FLAG(AutoCallTone, autoCallTone)
VR6200_STATION_FLAG(ManualCallTone, manualCallTone)
VR6200_STATION_FLAG(PriorityAccess, priorityAccess)
VR6200_STATION_FLAG(PriorityRefusal, priorityRefusal)

#undef VR6200_STATION_FLAG

int Station::SetDoorRemote(ContactOut* output) {
    // The output pointer is stored without validation.
    if (impl_->doorRemote != output) {
        impl_->doorRemote = output;
        SetChanged();
    }
    return 1;
}

ContactOut* Station::GetDoorRemote() const {
    return impl_->doorRemote;
}

int Station::SetCallingOutput(ContactOut* output) {
    if (impl_->callingOutput != output) {
        impl_->callingOutput = output;
        SetChanged();
    }
    return 1;
}

ContactOut* Station::GetCallingOutput() const {
    return impl_->callingOutput;
}

// ---------------------------------------------------------------------------
// References to other stations

int Station::GetCalledCount() const {
    return static_cast<int>(impl_->called.size());
}

int Station::AddCalled(Station* station) {
    if (station == nullptr) {
        return 0;
    }
    // A duplicate returns 1. At capacity the station is not stored but the result is still 1,
    // whereas AddGroupMember returns 0 at capacity.
    if (Contains(impl_->called, station)) {
        return 1;
    }
    if (static_cast<int>(impl_->called.size()) >= StationImpl::kMaxCalled) {
        return 1;  // the 16th is silently not kept
    }
    impl_->called.push_back(station);
    // SyncLink runs after the push so that its count sees the new reference.
    SyncLink(station);
    SetChanged();
    return 1;
}

int Station::RemoveCalled(Station* station) {
    if (!Erase(impl_->called, station)) {
        return 0;
    }
    // The erase comes first, so SyncLink can drop the mutual registration if no other reference
    // remains.
    SyncLink(station);
    SetChanged();
    return 1;
}

const std::vector<Station*>& Station::GetCalledStations() const {
    return impl_->called;
}

int Station::GetGroupMemberCount() const {
    return static_cast<int>(impl_->groupMembers.size());
}

int Station::AddGroupMember(Station* station) {
    if (station == nullptr) {
        return 0;
    }
    if (Contains(impl_->groupMembers, station)) {
        return 1;
    }
    if (static_cast<int>(impl_->groupMembers.size()) >= StationImpl::kMaxGroupMembers) {
        return 0;
    }
    impl_->groupMembers.push_back(station);
    SyncLink(station);
    SetChanged();
    return 1;
}

int Station::RemoveGroupMember(Station* station) {
    if (!Erase(impl_->groupMembers, station)) {
        return 0;
    }
    SyncLink(station);
    SetChanged();
    return 1;
}

const std::vector<Station*>& Station::GetGroupMembers() const {
    return impl_->groupMembers;
}

int Station::SetMonitorTime(int seconds) {
    // Only 1 to 10 seconds are accepted.
    if (seconds < 1 || seconds > 10) {
        return 0;
    }
    if (impl_->monitorTime != seconds) {
        impl_->monitorTime = static_cast<std::uint8_t>(seconds);
        SetChanged();
    }
    return 1;
}

int Station::GetMonitorTime() const {
    return impl_->monitorTime;
}

Station* Station::GetMonitorStation(int group, int position) const {
    // Group and position are 1-based. Out of range gives null here and is silently ignored by the
    // setter.
    if (group < 1 || group > StationImpl::kMonitorGroups || position < 1 ||
        position > StationImpl::kMonitorPositions) {
        return nullptr;
    }
    return impl_->monitor[group - 1][position - 1];
}

void Station::SetMonitorStation(int group, int position, Station* station) {
    if (group < 1 || group > StationImpl::kMonitorGroups || position < 1 ||
        position > StationImpl::kMonitorPositions) {
        return;
    }
    Station*& entry = impl_->monitor[group - 1][position - 1];
    if (entry == station) {
        return;
    }
    Station* old = entry;
    entry = station;
    // Both the old and the new occupant are synced again. The old one may still be referenced
    // elsewhere, so SyncLink decides whether it stays registered.
    SyncLink(old);
    SyncLink(station);
    SetChanged();
}

void Station::ClearMonitorStation(int group, int position) {
    SetMonitorStation(group, position, nullptr);
}

// This pointer-to-member helper is shared by the four transfer setters. Null clears the target. It
// always returns 1.
int Station::SetTransfer(Station* StationImpl::*field, Station* station) {
    Station*& target = impl_->*field;
    if (target == station) {
        return 1;
    }
    Station* old = target;
    target = station;
    SyncLink(old);
    SyncLink(station);
    SetChanged();
    return 1;
}

int Station::SetTimeForwarding(Station* station) {
    return SetTransfer(&StationImpl::timeForwarding, station);
}
Station* Station::GetTimeForwarding() const {
    return impl_->timeForwarding;
}
int Station::SetCallForwarding(Station* station) {
    return SetTransfer(&StationImpl::callForwarding, station);
}
Station* Station::GetCallForwarding() const {
    return impl_->callForwarding;
}
int Station::SetAbsenceTransfer(Station* station) {
    return SetTransfer(&StationImpl::absenceTransfer, station);
}
Station* Station::GetAbsenceTransfer() const {
    return impl_->absenceTransfer;
}
int Station::SetGroupHunting(Station* station) {
    return SetTransfer(&StationImpl::groupHunting, station);
}
Station* Station::GetGroupHunting() const {
    return impl_->groupHunting;
}

// ---------------------------------------------------------------------------
// Levels, dial texts, BGM, remote group

int Station::SetMicLevel(int level) {
    // The mic level accepts 1 to 3; the speaker and signal levels accept 1 to 5.
    if (level < 1 || level > 3) {
        return 0;
    }
    if (impl_->micLevel != level) {
        impl_->micLevel = static_cast<std::uint8_t>(level);
        SetChanged();
    }
    return 1;
}
int Station::GetMicLevel() const {
    return impl_->micLevel;
}

int Station::SetSpeakerLevel(int level) {
    if (level < 1 || level > 5) {
        return 0;
    }
    if (impl_->speakerLevel != level) {
        impl_->speakerLevel = static_cast<std::uint8_t>(level);
        SetChanged();
    }
    return 1;
}
int Station::GetSpeakerLevel() const {
    return impl_->speakerLevel;
}

int Station::SetSignalLevel(int level) {
    if (level < 1 || level > 5) {
        return 0;
    }
    if (impl_->signalLevel != level) {
        impl_->signalLevel = static_cast<std::uint8_t>(level);
        SetChanged();
    }
    return 1;
}
int Station::GetSignalLevel() const {
    return impl_->signalLevel;
}

int Station::SetOnetouch(const std::string& key, const std::string& text) {
    const int index = OnetouchIndex(key);
    // An unknown key or invalid text returns 0 and changes nothing.
    if (index < 0 || !IsValidDialText(text)) {
        return 0;
    }
    if (impl_->onetouch[index] != text) {
        impl_->onetouch[index] = text;
        SetChanged();
    }
    return 1;
}

std::string Station::GetOnetouch(const std::string& key) const {
    const int index = OnetouchIndex(key);
    return index < 0 ? std::string() : impl_->onetouch[index];
}

int Station::SetAutodial(const std::string& key, const std::string& text) {
    const int index = AutodialIndex(key);
    if (index < 0 || !IsValidDialText(text)) {
        return 0;
    }
    if (impl_->autodial[index] != text) {
        impl_->autodial[index] = text;
        SetChanged();
    }
    return 1;
}

std::string Station::GetAutodial(const std::string& key) const {
    const int index = AutodialIndex(key);
    return index < 0 ? std::string() : impl_->autodial[index];
}

int Station::SetBgmInput(int input) {
    // The value is truncated to 8 bits, so 300 is stored as 44.
    const auto value = static_cast<std::uint8_t>(input);
    if (impl_->bgmInput != value) {
        impl_->bgmInput = value;
        SetChanged();
    }
    return 1;
}

int Station::SetBgmInputText(const std::string& text) {
    int value = 0;
    // Empty, non-digit or longer-than-9 text maps to 0. Nine digits keep std::stoi within int
    // range. For example, "12" gives 12 and "x" gives 0.
    if (!text.empty() && text.size() <= 9 && IsAllDigits(text)) {
        value = std::stoi(text);
    }
    return SetBgmInput(value);
}

int Station::GetBgmInput() const {
    return impl_->bgmInput;
}

int Station::SetRemoteGroup(RemoteAnsGroup* group) {
    // Only the back-pointer is set. Membership itself is kept by RemoteAnsGroup.
    remoteGroup_ = group;
    return 1;
}

// ---------------------------------------------------------------------------
// Models

std::unique_ptr<Station> DefaultStation::Create(StationImpl* impl, ExchangeImpl* exchange,
                                                System* system) const {
    return std::make_unique<DefaultStation>(impl, exchange, system);
}
const char* DefaultStation::GetModelName() const {
    return kModelNone;
}

std::unique_ptr<Station> R6200MS::Create(StationImpl* impl, ExchangeImpl* exchange,
                                         System* system) const {
    return std::make_unique<R6200MS>(impl, exchange, system);
}
const char* R6200MS::GetModelName() const {
    return kModelR6200MS;
}
void R6200MS::ApplyAttributeRules() {
    // This model forces the door station mode to 0.
    SetDoorStationMode(0);
}

std::unique_ptr<Station> R6290DS::Create(StationImpl* impl, ExchangeImpl* exchange,
                                         System* system) const {
    return std::make_unique<R6290DS>(impl, exchange, system);
}
const char* R6290DS::GetModelName() const {
    return kModelR6290DS;
}

void R6290DS::ApplyAttributeRules() {
    // Paging, control and priority access are forced to 0 and the receipt mode to 1. Group members
    // are removed through RemoveGroupMember, so their links are synced again.
    SetPagingAccess(0);
    SetControlAccess(0);
    SetReceiptMode(1);
    SetPriorityAccess(0);
    while (GetGroupMemberCount() > 0) {
        RemoveGroupMember(GetGroupMembers().back());
    }
}

void R6290DS::ApplyOnetouchRules() {
    // Every one-touch slot except onetouch_0 is cleared.
    for (const char* key : {"onetouch_7", "onetouch_8", "onetouch_9", "onetouch_oh"}) {
        SetOnetouch(key, std::string());
    }
}

namespace {

// Renaming an IP station renames its unit (and tells the unit's observers).
int RenameUnitOf(Station& station, const std::string& name) {
    // With no unit or an unchanged name, the result is 1 with no notice. Otherwise observers are
    // told even if SetExName fails, and its result is returned.
    Exchange* unit = station.GetExchangeObject();
    if (unit == nullptr || unit->GetExName() == name) {
        return 1;
    }
    const int result = unit->SetExName(name);
    unit->NotifyObservers(kHintExName);
    return result;
}

}  // namespace

std::unique_ptr<Station> R6700MS_Station::Create(StationImpl* impl, ExchangeImpl* exchange,
                                                 System* system) const {
    return std::make_unique<R6700MS_Station>(impl, exchange, system);
}
const char* R6700MS_Station::GetModelName() const {
    return kModelR6700MS;
}
int R6700MS_Station::SetStaName(const std::string& name) {
    // The comparison is made before the base call, which would change the name. The unit is
    // renamed only after a real, accepted change.
    const bool same = name == GetStaName();
    const int result = R6200MS::SetStaName(name);
    if (result == 0 || same) {
        return result;
    }
    return RenameUnitOf(*this, name);
}

std::unique_ptr<Station> R6760DS_Station::Create(StationImpl* impl, ExchangeImpl* exchange,
                                                 System* system) const {
    return std::make_unique<R6760DS_Station>(impl, exchange, system);
}
const char* R6760DS_Station::GetModelName() const {
    return kModelR6760DS;
}
int R6760DS_Station::SetStaName(const std::string& name) {
    const bool same = name == GetStaName();
    const int result = R6290DS::SetStaName(name);
    if (result == 0 || same) {
        return result;
    }
    return RenameUnitOf(*this, name);
}

#define VR6200_STATION_MODEL_IMPL(Derived, model)                                       \
    std::unique_ptr<Station> Derived::Create(StationImpl* impl, ExchangeImpl* exchange, \
                                             System* system) const {                    \
        return std::make_unique<Derived>(impl, exchange, system);                       \
    }                                                                                   \
    const char* Derived::GetModelName() const {                                         \
        return model;                                                                   \
    }

VR6200_STATION_MODEL_IMPL(R6230MS, kModelR6230MS)
VR6200_STATION_MODEL_IMPL(R6240MS, kModelR6240MS)
VR6200_STATION_MODEL_IMPL(R6250MS, kModelR6250MS)
VR6200_STATION_MODEL_IMPL(R6270MS, kModelR6270MS)
VR6200_STATION_MODEL_IMPL(VR6200MS, kModelVR6200MS)
VR6200_STATION_MODEL_IMPL(VR6230MS, kModelVR6230MS)
VR6200_STATION_MODEL_IMPL(VR6240MS, kModelVR6240MS)
VR6200_STATION_MODEL_IMPL(VR6250MS, kModelVR6250MS)
VR6200_STATION_MODEL_IMPL(VR6270MS, kModelVR6270MS)
VR6200_STATION_MODEL_IMPL(VR6290DS, kModelVR6290DS)
VR6200_STATION_MODEL_IMPL(VR6700MS_Station, kModelVR6700MS)
VR6200_STATION_MODEL_IMPL(VR6760DS_Station, kModelVR6760DS)

#undef VR6200_STATION_MODEL_IMPL

// ---------------------------------------------------------------------------
// StaManager

void StaManager::Register(const std::string& name, std::unique_ptr<Station> prototype) {
    prototypes_[name] = std::move(prototype);
    // names_ is a '|'-separated list in registration order: registering A and then B gives "A|B".
    if (!names_.empty()) {
        names_ += '|';
    }
    names_ += name;
}

std::unique_ptr<Station> StaManager::Create(const std::string& name, StationImpl* impl,
                                            ExchangeImpl* exchange, System* system) const {
    // An unknown name or a null prototype gives null. Otherwise the prototype builds a new object
    // of its own model over the given impl.
    auto it = prototypes_.find(name);
    if (it == prototypes_.end() || it->second == nullptr) {
        return nullptr;
    }
    return it->second->Create(impl, exchange, system);
}

}  // namespace vr6200
