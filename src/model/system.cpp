/*
 * Holds one whole configuration: a fixed row of exchange slots, each holding a front object over
 * an ExchangeImpl record that records_ owns, plus the paging zones, block groups, remote answer
 * groups and a directory of stations by number. Initialize builds the default layout, Clear tears
 * it down, and Load chains Clear, ResetSystemSettings and Initialize. Units, meaning slots whose
 * model is not NONE, are kept packed from slot 1. InsertUnit, RemoveUnit and PackUnits move slots
 * and keep every record's per-slot receiveMulticast and connectable flags aligned with the moved
 * units. The system is referrer and observer of every station, so it can refile a station when its
 * number changes or when it is replaced.
 */
#include "model/system.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>

#include "model/model_names.h"
#include "model/password.h"
#include "model/text_util.h"

namespace vr6200 {

using net::Ipv4Address;

namespace {

bool IsNoneModel(const Exchange* exchange) {
    // A missing front object counts as an empty slot.
    return exchange == nullptr || std::string_view(exchange->GetModelName()) == kModelNone;
}

// Slots at and above `slot` move one slot up; slot `slot` becomes 1.
void OpenSlotFlag(std::vector<int>& flags, int slot) {
    // An out-of-range slot leaves the flags untouched. Example: flags [a,b,c,d], slot 2 gives
    // [a,1,b,c]; the last value d falls off.
    if (slot < 1 || slot > static_cast<int>(flags.size())) {
        return;
    }
    for (int index = static_cast<int>(flags.size()) - 1; index >= slot; --index) {
        flags[index] = flags[index - 1];
    }
    flags[slot - 1] = 1;
}

// Slots above `slot` move one slot down; the last slot becomes 0.
void CloseSlotFlag(std::vector<int>& flags, int slot) {
    // An out-of-range slot leaves the flags untouched. Example: flags [a,b,c,d], slot 2 gives
    // [a,c,d,0].
    if (slot < 1 || slot > static_cast<int>(flags.size())) {
        return;
    }
    for (int index = slot - 1; index + 1 < static_cast<int>(flags.size()); ++index) {
        flags[index] = flags[index + 1];
    }
    flags.back() = 0;
}

}  // namespace

// Zones and block groups get one extra entry because index 0 is used too (zone 0, group 0 "no
// group"). The third argument is ignored. The slots stay null until Initialize fills them, which
// the constructor itself does not call.
System::System(int maxExchange, int pagingZones, int /*unused*/, int blockGroups)
    : password_(kDefaultStoredPassword) {
    ResetSystemSettings();
    exchanges_.resize(static_cast<std::size_t>(maxExchange));
    zones_.resize(static_cast<std::size_t>(pagingZones) + 1);
    blockGroups_.resize(static_cast<std::size_t>(blockGroups) + 1);
}

System::~System() {
    // Runs System's own Clear, so front objects and records go before the members are destroyed.
    System::Clear();
}

void System::Load() {
    // Clear comes first so the old records detach their stations. ResetSystemSettings must precede
    // Initialize, because Initialize pushes the multicast port and address to the new units.
    Clear();
    ResetSystemSettings();
    Initialize();
}

// A loaded or new system starts from the defaults: nothing of the system
// held before (its station maintenance password, number digits, multicast
// base) may carry over into one whose file does not set it.
void System::ResetSystemSettings() {
    assignCount_ = 1;
    startAddress_ = Ipv4Address::FromOctets(192, 168, 1, 1);
    multicastAddress_ = Ipv4Address::FromOctets(225, 0, 0, 0);
    multicastStartPort_ = 6000;
    staNoDigits_ = 2;
    pagNoDigits_ = 1;
    ctrlNoDigits_ = 2;
    stationPassword_ = "0000";
    language_ = "en";
}

void System::Initialize() {
    SetSystemName(kDefaultSystemName);
    // SetPassword decodes against systemName_, so it must follow SetSystemName.
    SetPassword(kDefaultStoredPassword);
    unitCount_ = 0;

    // Group 0 ("no group") and every other group block each other.
    for (std::size_t g = 0; g < blockGroups_.size(); ++g) {
        blockGroups_[g] = std::make_unique<BlockGroup>(this);
        blockGroups_[g]->SetNumber(static_cast<int>(g));
    }
    BlockGroup* noGroup = blockGroups_[0].get();
    noGroup->AddBlockedGroup(noGroup);
    for (std::size_t g = 1; g < blockGroups_.size(); ++g) {
        blockGroups_[g]->AddBlockedGroup(noGroup);
        noGroup->AddBlockedGroup(blockGroups_[g].get());
    }

    records_.clear();
    // One fresh record per slot. When no NONE prototype is registered, a DefaultExchange stands
    // in.
    for (std::size_t s = 1; s <= exchanges_.size(); ++s) {
        records_.push_back(std::make_unique<ExchangeImpl>(this));
        ExchangeImpl* record = records_.back().get();
        std::unique_ptr<Exchange> exchange = exManager_.Create(kModelNone, record, this);
        if (exchange == nullptr) {
            exchange = std::make_unique<DefaultExchange>(record, this);
        }
        exchange->SetExId(static_cast<int>(s));
        // Every station line, audio input and contact output of every slot starts as a member of
        // group 0, and the system registers with each station.
        for (int line = 1; line <= ExchangeImpl::kStations; ++line) {
            Station* station = exchange->GetStation(line);
            station->AddReferrer(this);
            station->AddObserver(this);
            noGroup->AddMember(station);
        }
        for (int n = 1; n <= ExchangeImpl::kAudioIns; ++n) {
            noGroup->AddMember(record->audioIns[n - 1].get());
        }
        for (int n = 1; n <= ExchangeImpl::kContactOuts; ++n) {
            noGroup->AddMember(record->contactOuts[n - 1].get());
        }
        exchanges_[s - 1] = std::move(exchange);
    }

    // Zone 0 is built like the others, and group 0 blocks every zone.
    for (std::size_t z = 0; z < zones_.size(); ++z) {
        zones_[z] = std::make_unique<Paging>(this);
        zones_[z]->SetNumber(static_cast<int>(z));
        char name[16];
        std::snprintf(name, sizeof name, "pag %d", static_cast<int>(z));
        zones_[z]->SetName(name);
        noGroup->AddBlockedZone(zones_[z].get());
    }

    // Reapplies the current values so each newly built unit receives the multicast address, which
    // SetMulticastAddress copies to every slot.
    SetMulticastStartPort(multicastStartPort_);
    SetMulticastAddress(multicastAddress_);
}

void System::Clear() {
    clearing_ = true;
    // Front objects go before the records they point to.
    for (auto& exchange : exchanges_) {
        exchange.reset();
    }
    records_.clear();  // each record detaches its stations first
    remoteIndex_.clear();
    remoteGroups_.clear();
    for (auto& zone : zones_) {
        zone.reset();
    }
    for (auto& group : blockGroups_) {
        group.reset();
    }
    directory_.clear();
    directoryIndex_.clear();
    unitCount_ = 0;
    clearing_ = false;
}

// ---------------------------------------------------------------------------
// Slots

Exchange* System::GetExchange(int slot) const {
    // Slots are numbered from 1; an out-of-range slot gives null.
    if (slot < 1 || slot > static_cast<int>(exchanges_.size())) {
        return nullptr;
    }
    return exchanges_[slot - 1].get();
}

std::unique_ptr<Exchange> System::SetExchange(int slot, std::unique_ptr<Exchange> exchange) {
    // Every slot always holds a front object.
    if (exchange == nullptr || slot < 1 || slot > static_cast<int>(exchanges_.size())) {
        return nullptr;
    }
    std::unique_ptr<Exchange> old = std::move(exchanges_[slot - 1]);
    // The unit count follows the models. Example: NONE replaced by a unit model gives +1; one unit
    // model replaced by another gives +1 −1, no change.
    if (!IsNoneModel(exchange.get())) {
        ++unitCount_;
    }
    if (old != nullptr && !IsNoneModel(old.get())) {
        --unitCount_;
    }
    exchanges_[slot - 1] = std::move(exchange);
    SetChanged();
    if (old != nullptr) {
        Exchange* successor = exchanges_[slot - 1].get();
        // A snapshot, so changes to the listener list during notification do not disturb the loop.
        const std::vector<ExchangeListener*> listeners = old->GetListeners();
        for (ExchangeListener* listener : listeners) {
            listener->OnExchangeReplaced(old.get(), successor);
        }
        // Observers and their handles follow the slot to the new front object.
        old->ReplaceWith(successor);
    }
    // The old front object goes to the caller; it is destroyed when the caller drops it.
    return old;
}

Exchange* System::ChangeExchangeModel(int slot, const std::string& modelName) {
    Exchange* current = GetExchange(slot);
    if (current == nullptr) {
        return nullptr;
    }
    // The new model shares the current record, so the slot's settings survive the model change. An
    // unknown model gives null and leaves the slot alone.
    std::unique_ptr<Exchange> created = exManager_.Create(modelName, current->GetImpl(), this);
    if (created == nullptr) {
        return nullptr;
    }
    Exchange* result = created.get();
    SetExchange(slot, std::move(created));  // the old front object goes here
    return result;
}

std::unique_ptr<Exchange> System::NewEmptyUnit(int slot) {
    // The record is owned by records_, but the returned front object is not placed in any slot;
    // the caller stores it. Unlike Initialize, its stations are not added to group 0.
    records_.push_back(std::make_unique<ExchangeImpl>(this));
    ExchangeImpl* record = records_.back().get();
    std::unique_ptr<Exchange> exchange = exManager_.Create(kModelNone, record, this);
    if (exchange == nullptr) {
        exchange = std::make_unique<DefaultExchange>(record, this);
    }
    exchange->SetExId(slot);
    // Copied here because no system-wide SetMulticastAddress follows for this unit.
    exchange->SetMulticastAddress(multicastAddress_);
    for (int line = 1; line <= ExchangeImpl::kStations; ++line) {
        Station* station = exchange->GetStation(line);
        station->AddReferrer(this);
        station->AddObserver(this);
    }
    return exchange;
}

void System::DestroyRecord(ExchangeImpl* record) {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [record](const auto& owned) { return owned.get() == record; });
    // A record not owned here is ignored.
    if (it == records_.end()) {
        return;
    }
    // Out of the list first: while it goes, the other records drop their references to it.
    std::unique_ptr<ExchangeImpl> doomed = std::move(*it);
    records_.erase(it);
    doomed.reset();
    // Remote groups left without a representative once the record is gone are deleted.
    DropEmptyRemoteGroups();
}

void System::DropEmptyRemoteGroups() {
    // Collected first, because DeleteRemoteGroup erases from remoteGroups_ and would disturb this
    // loop.
    std::vector<RemoteAnsGroup*> empty;
    for (const auto& group : remoteGroups_) {
        if (group->GetRepresentative() == nullptr) {
            empty.push_back(group.get());
        }
    }
    for (RemoteAnsGroup* group : empty) {
        DeleteRemoteGroup(group);
    }
}

// The units in slot order; empty slots are skipped.
std::vector<Exchange*> System::GetUnits() const {
    std::vector<Exchange*> units;
    for (const auto& exchange : exchanges_) {
        if (!IsNoneModel(exchange.get())) {
            units.push_back(exchange.get());
        }
    }
    return units;
}

void System::InsertUnit(int slot, const std::string& modelName) {
    const int max = static_cast<int>(exchanges_.size());
    // Nothing happens when every slot holds a unit, the slot is not positive, or the model is
    // unknown.
    if (unitCount_ >= max || slot <= 0 || !exManager_.IsRegistered(modelName)) {
        return;
    }
    PackUnits();  // slot unit count + 1 must hold the empty unit taken below
    const int count = unitCount_;
    // Example: three units in slots 1..3 and a request for slot 5 gives slot 4.
    slot = std::min(slot, count + 1);  // units stay packed from slot 1

    // The new unit starts from a fresh record, as in a new system: nothing of a unit that
    // used the slot's record before survives, and no reference to its stations either.
    std::unique_ptr<Exchange> stale = std::move(exchanges_[count]);
    // exchanges_[count] is slot count+1, the first empty slot after packing. Its front object is
    // replaced before the stale one is reset, and that front object is reset before its record is
    // destroyed.
    exchanges_[count] = NewEmptyUnit(count + 1);
    ExchangeImpl* staleRecord = stale->GetImpl();
    stale.reset();
    DestroyRecord(staleRecord);

    // The empty unit behind the last one moves to the slot; the others move up.
    std::unique_ptr<Exchange> empty = std::move(exchanges_[count]);
    // Example: count 3, slot 2: the units of slots 3 and 2 move to 4 and 3 with matching ids, then
    // the empty unit lands in slot 2.
    for (int s = count; s >= slot; --s) {
        exchanges_[s] = std::move(exchanges_[s - 1]);
        exchanges_[s]->SetExId(s + 1);
    }
    exchanges_[slot - 1] = std::move(empty);

    // Built over the empty unit's record, and given the system's name and stored password.
    // SetExchange raises the unit count.
    std::unique_ptr<Exchange> created =
        exManager_.Create(modelName, exchanges_[slot - 1]->GetImpl(), this);
    created->SetExId(slot);
    created->SetSystemName(systemName_);
    created->SetPassword(password_);
    SetExchange(slot, std::move(created));

    // Every pair with the new unit may talk and receives multicast, both ways.
    ExchangeImpl* own = exchanges_[slot - 1]->GetImpl();
    // unitCount_ now includes the new unit. OpenSlotFlag inserts a 1 at the new slot in every
    // other unit's flags, shifting the entries of later slots up along with their units.
    for (int s = 1; s <= unitCount_; ++s) {
        if (s == slot) {
            continue;
        }
        ExchangeImpl* record = exchanges_[s - 1]->GetImpl();
        OpenSlotFlag(record->receiveMulticast, slot);
        OpenSlotFlag(record->connectable, slot);
        own->receiveMulticast[s - 1] = 1;
        own->connectable[s - 1] = 1;
    }
    SetChanged();
}

void System::RemoveUnit(int slot) {
    // The target pointer is taken before packing, since packing can move the unit; the slot is
    // then found again from the pointer.
    const Exchange* target = GetExchange(slot);
    if (target == nullptr || IsNoneModel(target)) {
        return;
    }
    // The units fill slots 1..unit count (should a gap have crept in, it closes first).
    PackUnits();
    slot = static_cast<int>(std::find_if(exchanges_.begin(), exchanges_.end(),
                                         [target](const auto& e) { return e.get() == target; }) -
                            exchanges_.begin()) +
           1;
    const int count = unitCount_;
    std::unique_ptr<Exchange> removed = std::move(exchanges_[slot - 1]);
    // Example: count 4, removing slot 2: the units of slots 3 and 4 move to 2 and 3 with those
    // ids, and slot 4 receives a fresh empty unit.
    for (int s = slot; s < count; ++s) {
        exchanges_[s - 1] = std::move(exchanges_[s]);
        exchanges_[s - 1]->SetExId(s);
    }
    // The freed slot gets a fresh record; the removed unit's record goes with all its
    // stations and ports, and every reference to them (other units' stations, ports and
    // flags, zones, groups, the number directory) is dropped on the way.
    exchanges_[count - 1] = NewEmptyUnit(count);
    Exchange* emptyRaw = exchanges_[count - 1].get();
    if (!IsNoneModel(removed.get())) {
        --unitCount_;
    }
    // The removed unit's listeners are told the empty unit replaces it, from a snapshot of the
    // list.
    const std::vector<ExchangeListener*> listeners = removed->GetListeners();
    for (ExchangeListener* listener : listeners) {
        listener->OnExchangeReplaced(removed.get(), emptyRaw);
    }
    ExchangeImpl* removedRecord = removed->GetImpl();
    // The front object goes before its record.
    removed.reset();
    DestroyRecord(removedRecord);

    // Every slot up to the old count, including the new empty one, drops the removed slot's flag,
    // and later slots' entries shift down.
    for (int s = 1; s <= count; ++s) {
        ExchangeImpl* record = exchanges_[s - 1]->GetImpl();
        CloseSlotFlag(record->receiveMulticast, slot);
        CloseSlotFlag(record->connectable, slot);
    }
    SetChanged();
}

void System::PackUnits() {
    const int max = static_cast<int>(exchanges_.size());
    // Example: slots [U,N,N,U,N]: gap 2, next 4, width 2; the rotation gives [U,U,N,N,N], ids are
    // renumbered from slot 2, and each record closes slot 2 twice, so old slot 4's flags land at
    // slot 2.
    for (int gap = 1; gap <= max; ++gap) {
        if (!IsNoneModel(exchanges_[gap - 1].get())) {
            continue;
        }
        int next = gap + 1;
        while (next <= max && IsNoneModel(exchanges_[next - 1].get())) {
            ++next;
        }
        if (next > max) {
            break;  // only empty slots from here on
        }
        // Close the gap: the empty slots gap..next-1 go to the end, the units behind move
        // down, and every unit's flags follow.
        const int width = next - gap;
        std::rotate(exchanges_.begin() + (gap - 1), exchanges_.begin() + (next - 1),
                    exchanges_.end());
        for (int s = gap; s <= max; ++s) {
            exchanges_[s - 1]->SetExId(s);
        }
        // Every record is processed, empty ones included, so all flag rows keep the same
        // alignment.
        for (const auto& exchange : exchanges_) {
            ExchangeImpl* record = exchange->GetImpl();
            for (int i = 0; i < width; ++i) {
                CloseSlotFlag(record->receiveMulticast, gap);
                CloseSlotFlag(record->connectable, gap);
            }
        }
        SetChanged();
    }
}

void System::NotifyDetaching() {
    SetChanged();
    NotifyObservers(kHintDetaching);
}

void System::NotifyRebuilt() {
    SetChanged();
    // The hint passed is the system itself.
    NotifyObservers(this);
}

// ---------------------------------------------------------------------------
// Named settings

int System::SetSystemName(const std::string& name) {
    // The name must be 1..15 printable ASCII characters with none of the listed characters. A
    // refused name returns 0 and keeps the old one; the change mark is set only on a real change.
    if (name.empty() || name.size() > 15) {
        return 0;
    }
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F ||
            std::string_view("\\/:,;*?\"<>|").find(c) != std::string_view::npos) {
            return 0;
        }
    }
    if (name != systemName_) {
        systemName_ = name;
        SetChanged();
    }
    return 1;
}

int System::SetPassword(const std::string& stored) {
    std::string plain;
    // The value is stored encoded. It is checked by decoding it with the current system name, so
    // the result depends on systemName_ at the time of the call. The decoded text must be 1..15
    // printable ASCII characters.
    if (!DecodePassword(systemName_, stored, plain) || plain.empty() || plain.size() > 15) {
        return 0;
    }
    for (char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F) {
            return 0;
        }
    }
    if (stored != password_) {
        password_ = stored;
        SetChanged();
    }
    return 1;
}

int System::SetStationPassword(const std::string& text) {
    // Exactly four decimal digits.
    if (text.size() != 4 || !IsAllDigits(text)) {
        return 0;
    }
    if (text != stationPassword_) {
        stationPassword_ = text;
        SetChanged();
    }
    return 1;
}

int System::SetStaNoDigits(int n) {
    const int value = static_cast<std::uint8_t>(n);
    // The limits come from the GetMin and GetMax methods for each kind of number. Outside them the
    // call returns 0 and nothing changes.
    if (value < GetMinStaNoDigits() || value > GetMaxStaNoDigits()) {
        return 0;
    }
    if (value != staNoDigits_) {
        staNoDigits_ = static_cast<std::uint8_t>(value);
        SetChanged();
    }
    return 1;
}

int System::SetPagNoDigits(int n) {
    const int value = static_cast<std::uint8_t>(n);
    if (value < GetMinPagNoDigits() || value > GetMaxPagNoDigits()) {
        return 0;
    }
    if (value != pagNoDigits_) {
        pagNoDigits_ = static_cast<std::uint8_t>(value);
        SetChanged();
    }
    return 1;
}

int System::SetCtrlNoDigits(int n) {
    const int value = static_cast<std::uint8_t>(n);
    if (value < GetMinCtrlNoDigits() || value > GetMaxCtrlNoDigits()) {
        return 0;
    }
    if (value != ctrlNoDigits_) {
        ctrlNoDigits_ = static_cast<std::uint8_t>(value);
        SetChanged();
    }
    return 1;
}

int System::SetMulticastStartPort(int port) {
    // 0 selects the default 6000. Unlike the setters above, this marks a change even when the
    // value is the same.
    multicastStartPort_ = static_cast<std::uint16_t>(port == 0 ? 6000 : port);
    SetChanged();
    return 1;
}

int System::SetMulticastAddress(Ipv4Address address) {
    // A non-multicast address returns 0. An accepted one is copied to every slot's front object;
    // null slots, as before Initialize, are skipped.
    if (!net::IsMulticastAddress(address)) {
        return 0;
    }
    multicastAddress_ = address;
    SetChanged();
    for (auto& exchange : exchanges_) {
        if (exchange != nullptr) {
            exchange->SetMulticastAddress(address);
        }
    }
    return 1;
}

int System::SetStartAddress(Ipv4Address address) {
    startAddress_ = address;
    SetChanged();
    return 1;
}

int System::SetAssignCount(std::uint32_t n) {
    assignCount_ = n;
    SetChanged();
    return 1;
}

int System::SetLanguage(const std::string& language) {
    language_ = language;
    SetChanged();
    return 1;
}

// ---------------------------------------------------------------------------
// Zones and groups

Paging* System::GetPagingZone(int zone) const {
    // Zones are indexed from 0, and zone 0 is valid.
    if (zone < 0 || zone >= static_cast<int>(zones_.size())) {
        return nullptr;
    }
    return zones_[zone].get();
}

BlockGroup* System::GetBlockGroup(int group) const {
    if (group < 0 || group >= static_cast<int>(blockGroups_.size())) {
        return nullptr;
    }
    return blockGroups_[group].get();
}

RemoteAnsGroup* System::FindRemoteGroup(Station* key) const {
    // Lookup only; nothing is created.
    auto it = remoteIndex_.find(key);
    return it == remoteIndex_.end() ? nullptr : it->second;
}

RemoteAnsGroup* System::GetRemoteGroup(Station* key) {
    // A null key gives null. Otherwise a group is created and filed under the key when none exists
    // yet.
    if (key == nullptr) {
        return nullptr;
    }
    if (RemoteAnsGroup* group = FindRemoteGroup(key)) {
        return group;
    }
    remoteGroups_.push_back(std::make_unique<RemoteAnsGroup>(this));
    RemoteAnsGroup* group = remoteGroups_.back().get();
    FileRemoteGroup(group, key);
    return group;
}

void System::FileRemoteGroup(RemoteAnsGroup* group, Station* key) {
    // A group is filed under at most one key: its earlier keys are dropped first.
    RemoveRemoteGroup(group);
    if (key != nullptr) {
        remoteIndex_[key] = group;
    }
}

void System::RemoveRemoteGroup(RemoteAnsGroup* group) {
    // Every key that points at the group is erased.
    for (auto it = remoteIndex_.begin(); it != remoteIndex_.end();) {
        if (it->second == group) {
            it = remoteIndex_.erase(it);
        } else {
            ++it;
        }
    }
}

void System::DeleteRemoteGroup(RemoteAnsGroup* group) {
    if (group == nullptr) {
        return;
    }
    // A copy, because RemoveMember changes the group's member list.
    const std::vector<Station*> members = group->GetMembers();
    for (Station* member : members) {
        group->RemoveMember(member);
    }
    RemoveRemoteGroup(group);
    // A station may name the group without being a member (the collective station
    // editor sets the pointer on every station): it must not keep a dead pointer.
    for (const auto& record : records_) {
        for (const auto& station : record->stations) {
            if (station == nullptr) {
                continue;
            }
            if (station->GetRemoteGroup() == group) {
                station->SetRemoteGroup(nullptr);
            }
            // The group stops being a referrer of every station, member or not.
            station->RemoveReferrer(group);
        }
    }
    auto it = std::find_if(remoteGroups_.begin(), remoteGroups_.end(),
                           [group](const auto& owned) { return owned.get() == group; });
    if (it != remoteGroups_.end()) {
        remoteGroups_.erase(it);
    }
}

std::vector<RemoteAnsGroup*> System::GetRemoteGroups() const {
    // Only groups filed under some key are returned, in creation order; unfiled groups stay owned
    // but are left out.
    std::set<const RemoteAnsGroup*> filed;
    for (const auto& entry : remoteIndex_) {
        filed.insert(entry.second);
    }
    std::vector<RemoteAnsGroup*> groups;
    for (const auto& group : remoteGroups_) {
        if (filed.count(group.get()) != 0) {
            groups.push_back(group.get());
        }
    }
    return groups;
}

void System::ForgetPortsOf(const ExchangeImpl* record) {
    // Inputs, outputs and contacts share one set of plain addresses. References to them are
    // cleared in every owned record, and every zone drops the record's audio outputs.
    std::set<const void*> ports;
    for (const auto& port : record->audioIns) {
        ports.insert(port.get());
    }
    for (const auto& port : record->audioOuts) {
        ports.insert(port.get());
    }
    for (const auto& port : record->contactOuts) {
        ports.insert(port.get());
    }
    auto gone = [&ports](const void* port) { return port != nullptr && ports.count(port) != 0; };
    for (const auto& other : records_) {
        for (const auto& station : other->stations) {
            if (station == nullptr) {
                continue;
            }
            if (gone(station->GetDoorRemote())) {
                station->SetDoorRemote(nullptr);
            }
            if (gone(station->GetCallingOutput())) {
                station->SetCallingOutput(nullptr);
            }
        }
        for (const auto& input : other->contactIns) {
            if (input == nullptr) {
                continue;
            }
            if (gone(input->GetInputSignal())) {
                input->SetInputSignal(nullptr);
            }
            if (gone(input->GetBridgeOutput())) {
                input->SetBridgeOutput(nullptr);
            }
        }
        for (AudioIn*& source : other->bgmSources) {
            if (gone(source)) {
                source = nullptr;
            }
        }
    }
    for (const auto& zone : zones_) {
        if (zone == nullptr) {
            continue;
        }
        for (const auto& output : record->audioOuts) {
            zone->RemovePaOutput(output.get());
        }
    }
}

void System::ReplacePaOutput(AudioOut* oldOutput, AudioOut* newOutput) {
    for (const auto& zone : zones_) {
        if (zone != nullptr) {
            zone->ReplacePaOutput(oldOutput, newOutput);
        }
    }
}

// ---------------------------------------------------------------------------
// Station directory

void System::Unindex(Station* station) {
    // directoryIndex_ holds the number the station was filed under, which may differ from its
    // current number. Only this station's entry is erased; others with the same number stay.
    auto indexed = directoryIndex_.find(station);
    if (indexed == directoryIndex_.end()) {
        return;
    }
    auto range = directory_.equal_range(indexed->second);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == station) {
            directory_.erase(it);
            break;
        }
    }
    directoryIndex_.erase(indexed);
}

void System::Index(Station* station) {
    // A station without a number is not filed.
    if (!station->HasNumber()) {
        return;
    }
    const std::string number = station->GetStaNo();
    // The directory accepts duplicate numbers; CountStationsWithNumber reports how many share one.
    directory_.emplace(number, station);
    directoryIndex_[station] = number;
}

Station* System::FindStation(const std::string& number) const {
    // With duplicates, the first of the equal keys is returned, which in a multimap is the
    // earliest filed.
    auto it = directory_.lower_bound(number);
    if (it == directory_.end() || it->first != number) {
        return nullptr;
    }
    return it->second;
}

int System::CountStationsWithNumber(const std::string& number) const {
    return static_cast<int>(directory_.count(number));
}

void System::Update(Observable* source, Hint hint) {
    // Only number-change hints matter. The station is refiled under its current number.
    if (hint != kHintStaNo) {
        return;
    }
    auto* station = dynamic_cast<Station*>(source);
    if (station == nullptr) {
        return;
    }
    Unindex(station);
    Index(station);
}

void System::OnStationReplaced(Station* oldStation, Station* newStation) {
    // The registration, the observation and the directory entry move from the old station to the
    // new one. A null newStation means the old station is going away.
    if (oldStation != nullptr) {
        Unindex(oldStation);
        oldStation->RemoveReferrer(this);
        oldStation->DeleteObserver(this);
    }
    if (newStation != nullptr) {
        newStation->AddReferrer(this);
        newStation->AddObserver(this);
        Unindex(newStation);
        Index(newStation);
    }
}

// ---------------------------------------------------------------------------
// VR6200System and the global system

VR6200System::VR6200System() : System(80, 160, 32, 31) {
    // Prototypes are built over null record, unit and system; StaManager::Create makes the working
    // objects. Both registries are filled before Initialize, which creates the NONE front objects
    // through ExManager.
    StaManager& stations = GetStaManager();
    stations.Register(kModelNone, std::make_unique<DefaultStation>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6200MS, std::make_unique<VR6200MS>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6230MS, std::make_unique<VR6230MS>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6240MS, std::make_unique<VR6240MS>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6250MS, std::make_unique<VR6250MS>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6270MS, std::make_unique<VR6270MS>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6290DS, std::make_unique<VR6290DS>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6700MS,
                      std::make_unique<VR6700MS_Station>(nullptr, nullptr, nullptr));
    stations.Register(kModelVR6760DS,
                      std::make_unique<VR6760DS_Station>(nullptr, nullptr, nullptr));

    ExManager& exchanges = GetExManager();
    exchanges.Register(kModelNone, std::make_unique<DefaultExchange>(nullptr, nullptr));
    exchanges.Register(kModelVR6200EX, std::make_unique<VR6200EX>(nullptr, nullptr));
    exchanges.Register(kModelVR6200MI, std::make_unique<VR6200MI>(nullptr, nullptr));
    exchanges.Register(kModelVR6700MS, std::make_unique<VR6700MS>(nullptr, nullptr));
    exchanges.Register(kModelVR6760DS, std::make_unique<VR6760DS>(nullptr, nullptr));

    // 80 slots, 161 zone entries (zones 0..160) and 32 block groups (0..31) come from the base
    // constructor above.
    SetStaNoDigits(2);
    SetPagNoDigits(1);
    SetCtrlNoDigits(2);
    Initialize();
}

const char* VR6200System::GetExchangeModelName() const {
    return kModelVR6200EX;
}
const char* VR6200System::GetIpStationModelName() const {
    return kModelVR6700MS;
}
const char* VR6200System::GetMultiInterfaceModelName() const {
    return kModelVR6200MI;
}
const char* VR6200System::GetFileHeader() const {
    return "IP Intercom Configuration File\r\nVORLANE CO.,LTD.";
}

namespace {
std::unique_ptr<System> g_system;
}

System* GetSystem() {
    // Created on the first call. After DestroySystem, the next call builds a fresh one.
    if (g_system == nullptr) {
        g_system = std::make_unique<VR6200System>();
    }
    return g_system.get();
}

void DestroySystem() {
    g_system.reset();
}

}  // namespace vr6200
