/*
 * Implements the all-stations pseudo-station. It stands on the record of station 1 in slot 1 (the
 * sample), so the getters it inherits read that station, while setters and list edits fan out
 * through ForEachStation to every occupied line of every unit. FollowSample picks the record and
 * falls back to standby_ when the system is detached or there is no sample. Update and
 * OnObservableGone toggle attached_ and call FollowSample on the system's hints and on the death
 * of the system or the sample. Operations that name a station go through ForEachOtherStation,
 * which leaves that station out and counts it.
 */
#include "model/all_station.h"

#include <algorithm>

#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"

namespace vr6200 {

namespace {

StationImpl* SampleImpl(System* system) {
    Exchange* first = system->GetExchange(1);
    Station* station = first != nullptr ? first->GetStation(1) : nullptr;
    return station != nullptr ? station->GetImpl() : nullptr;
}

}  // namespace

AllStation::AllStation(System* system)
    : DefaultStation(SampleImpl(system), system->GetExchange(1)->GetImpl(), system, Unregistered{}),
      owner_(system),
      standby_(std::make_unique<StationImpl>()) {
    systemWatch_.Watch(system);
    FollowSample();
}

AllStation::~AllStation() = default;

const char* AllStation::GetModelName() const {
    return kModelAll;
}

Station* AllStation::Sample() const {
    Exchange* first = owner_ != nullptr && attached_ ? owner_->GetExchange(1) : nullptr;
    return first != nullptr ? first->GetStation(1) : nullptr;
}

void AllStation::FollowSample() {
    Station* sample = Sample();
    // A sample object without a record counts as no sample, so standby_ is used with no exchange
    // record.
    if (sample == nullptr || sample->GetImpl() == nullptr) {
        sampleWatch_.Reset();
        Rebind(standby_.get(), nullptr, owner_);
        return;
    }
    Rebind(sample->GetImpl(), sample->GetExchange(), owner_);
    sampleWatch_.Watch(sample);
}

void AllStation::Update(Observable* source, Hint hint) {
    if (source != owner_) {
        return;  // the sample: a change, or a new object on the same record
    }
    if (hint == kHintDetaching) {
        attached_ = false;
        FollowSample();
    } else if (hint == owner_) {
        attached_ = true;
        FollowSample();
    }
}

void AllStation::OnObservableGone(Observable* source) {
    if (source == owner_) {
        owner_ = nullptr;
        attached_ = false;
    }
    // The sample went (its record goes with it): follow what line 1 of slot 1 holds now.
    FollowSample();
}

template <typename Op>
int AllStation::ForEachStation(Op op) {
    // skipped_ is reset first, so every plain collective operation leaves Skipped() at 0.
    skipped_ = 0;
    System* system = attached_ ? owner_ : nullptr;
    if (system == nullptr) {
        return 1;
    }
    for (Exchange* unit : system->GetUnits()) {
        for (int line = 1; line <= unit->GetStationCount(); ++line) {
            if (Station* station = unit->GetStation(line)) {
                op(*station);
            }
        }
    }
    return 1;
}

template <typename Op>
int AllStation::ForEachOtherStation(const Station* target, Op op) {
    // The count is kept locally and stored after the walk, because ForEachStation zeroes skipped_
    // when it starts. Example: AddCalled(s) over 40 stations, with s among them, calls 39 stations
    // and sets Skipped() to 1; a null target skips none.
    int skipped = 0;
    ForEachStation([&](Station& station) {
        if (target != nullptr && &station == target) {
            ++skipped;
        } else {
            op(station);
        }
    });
    skipped_ = skipped;
    return 1;
}

// Per-station identity (raw values, id, number and name) is never spread: these setters answer 1
// and change nothing.
int AllStation::SetValue(const std::string&, const std::string&) {
    return 1;
}
int AllStation::SetStaId(int) {
    return 1;
}
int AllStation::SetStaNo(const std::string&) {
    return 1;
}
int AllStation::SetStaName(const std::string&) {
    return 1;
}

// Each expansion forwards the value to every station and answers 1, ignoring the per-station
// results.
#define VR6200_ALL_STATIONS(Name, Type)                                        \
    int AllStation::Name(Type value) {                                         \
        return ForEachStation([&](Station& station) { station.Name(value); }); \
    }

VR6200_ALL_STATIONS(SetPagingAccess, int)
VR6200_ALL_STATIONS(SetControlAccess, int)
VR6200_ALL_STATIONS(SetDoorStationMode, int)
VR6200_ALL_STATIONS(SetReceiptMode, int)
VR6200_ALL_STATIONS(SetAutoCallTone, int)
VR6200_ALL_STATIONS(SetManualCallTone, int)
VR6200_ALL_STATIONS(SetDoorRemote, ContactOut*)
VR6200_ALL_STATIONS(SetCallingOutput, ContactOut*)
VR6200_ALL_STATIONS(SetMonitorTime, int)
VR6200_ALL_STATIONS(SetMicLevel, int)
VR6200_ALL_STATIONS(SetSpeakerLevel, int)
VR6200_ALL_STATIONS(SetSignalLevel, int)
VR6200_ALL_STATIONS(SetPriorityAccess, int)
VR6200_ALL_STATIONS(SetPriorityRefusal, int)
VR6200_ALL_STATIONS(SetBgmInput, int)
VR6200_ALL_STATIONS(SetBgmInputText, const std::string&)
VR6200_ALL_STATIONS(SetRemoteGroup, RemoteAnsGroup*)

#undef VR6200_ALL_STATIONS

int AllStation::SetOnetouch(const std::string& key, const std::string& text) {
    return ForEachStation([&](Station& station) { station.SetOnetouch(key, text); });
}

// These operations name a station and skip that station, so it never names itself; Skipped()
// reports how many stations were left out.
#define VR6200_ALL_OTHER_STATIONS(Name)                                                      \
    int AllStation::Name(Station* target) {                                                  \
        return ForEachOtherStation(target, [&](Station& station) { station.Name(target); }); \
    }

VR6200_ALL_OTHER_STATIONS(AddCalled)
VR6200_ALL_OTHER_STATIONS(AddGroupMember)
VR6200_ALL_OTHER_STATIONS(SetTimeForwarding)
VR6200_ALL_OTHER_STATIONS(SetCallForwarding)
VR6200_ALL_OTHER_STATIONS(SetAbsenceTransfer)
VR6200_ALL_OTHER_STATIONS(SetGroupHunting)

#undef VR6200_ALL_OTHER_STATIONS

int AllStation::RemoveCalled(Station* target) {
    // Removals go to every station with no skip, so Skipped() reads 0 afterwards.
    return ForEachStation([&](Station& station) { station.RemoveCalled(target); });
}

int AllStation::RemoveGroupMember(Station* target) {
    return ForEachStation([&](Station& station) { station.RemoveGroupMember(target); });
}

void AllStation::SetMonitorStation(int group, int position, Station* target) {
    ForEachStation([&](Station& station) { station.SetMonitorStation(group, position, target); });
}

void AllStation::ClearMonitorStation(int group, int position) {
    SetMonitorStation(group, position, nullptr);
}

int AllStation::SetAutodial(const std::string& key, const std::string& text) {
    return ForEachStation([&](Station& station) { station.SetAutodial(key, text); });
}

EntryStatus AllStation::ReplaceListEntry(StationList list, Station* old_entry, Station* entry) {
    skipped_ = 0;
    Station* sample = Sample();
    if (sample == nullptr) {
        return EntryStatus::kUnchanged;
    }
    // Duplicates are judged only against the sample's list of this kind: group members for
    // kGroupCall, called stations otherwise. A null entry is never a duplicate. Example: replacing
    // A with B while the sample lists B answers kDuplicated and changes nothing.
    if (entry != nullptr && entry != old_entry) {
        const std::vector<Station*>& shown = list == StationList::kGroupCall
                                                 ? sample->GetGroupMembers()
                                                 : sample->GetCalledStations();
        if (std::find(shown.begin(), shown.end(), entry) != shown.end()) {
            return EntryStatus::kDuplicated;
        }
    }
    // When the old and new entries are the same there is nothing to do, and the duplicate test
    // above did not apply to them.
    if (entry == old_entry) {
        return EntryStatus::kUnchanged;
    }
    // The new entry's own station is skipped so it never lists itself. ForEachOtherStation always
    // answers 1, so every call that reaches here reports kReplaced.
    return ForEachOtherStation(entry,
                               [&](Station& station) {
                                   ReplaceStationListEntry(station, list, old_entry, entry);
                               }) != 0
               ? EntryStatus::kReplaced
               : EntryStatus::kUnchanged;
}

}  // namespace vr6200
