/*
 * A paging zone holds a number, a name and two bounded member lists, one of stations and one of
 * audio outputs. Every add and remove calls AddReferrer or RemoveReferrer, so each station knows
 * the zones that hold it. The zone follows station replacement through OnStationReplaced. Outputs
 * carry no back-reference and are swapped by ReplacePaOutput. PruneForWrite cleans both lists
 * before saving and then notifies observers.
 */
#include "model/paging.h"

#include <algorithm>

#include "model/codepage.h"
#include "model/ports.h"
#include "model/station.h"
#include "model/system.h"

namespace vr6200 {

namespace {

template <typename T>
bool ContainsPtr(const std::vector<T*>& set, const T* item) {
    return std::find(set.begin(), set.end(), item) != set.end();
}

template <typename T>
bool ErasePtr(std::vector<T*>& set, const T* item) {
    auto it = std::find(set.begin(), set.end(), item);
    if (it == set.end()) {
        return false;
    }
    set.erase(it);
    return true;
}

}  // namespace

int Paging::SetNumber(int number) {
    // With no system the upper bound is 160. A result of 1 means the number was stored; 0 means it
    // was refused and the old number kept.
    const int max = system_ != nullptr ? system_->GetMaxPagingZone() : 160;
    if (number < 0 || number > max) {
        return 0;
    }
    number_ = static_cast<std::uint8_t>(number);
    return 1;
}

int Paging::SetName(const std::string& name) {
    if (name.empty() || !IsValidShortName(name, 8)) {
        return 0;
    }
    name_ = name;
    return 1;
}

void Paging::AddStation(Station* station) {
    // A null station, one already present, or a full list of 160 is ignored, and no result is
    // given.
    if (station == nullptr || ContainsPtr(stations_, station) ||
        static_cast<int>(stations_.size()) >= kMaxStations) {
        return;
    }
    stations_.push_back(station);
    station->AddReferrer(this);
}

int Paging::RemoveStation(Station* station) {
    // RemoveReferrer is called only for a station that was a member, so a pointer not in the list
    // leaves every station untouched.
    if (!ErasePtr(stations_, station)) {
        return 0;
    }
    station->RemoveReferrer(this);
    return 1;
}

void Paging::RemoveAllStations() {
    while (!stations_.empty()) {
        // Going through RemoveStation also drops this zone from each station's referrers, not just
        // from the list.
        RemoveStation(stations_.back());
    }
}

bool Paging::HasStation(const Station* station) const {
    return ContainsPtr(stations_, station);
}

void Paging::AddPaOutput(AudioOut* output) {
    if (output == nullptr || ContainsPtr(paOutputs_, output) ||
        static_cast<int>(paOutputs_.size()) >= kMaxPaOutputs) {
        return;
    }
    paOutputs_.push_back(output);
}

int Paging::RemovePaOutput(AudioOut* output) {
    return ErasePtr(paOutputs_, output) ? 1 : 0;
}

void Paging::RemoveAllPaOutputs() {
    paOutputs_.clear();
}

bool Paging::HasPaOutput(const AudioOut* output) const {
    return ContainsPtr(paOutputs_, output);
}

void Paging::ReplacePaOutput(AudioOut* oldOutput, AudioOut* newOutput) {
    auto it = std::find(paOutputs_.begin(), paOutputs_.end(), oldOutput);
    if (it == paOutputs_.end()) {
        return;
    }
    // A null successor, or one already listed, only removes the old entry, so the list never holds
    // a duplicate; otherwise the new output takes the old one's place in the order.
    if (newOutput == nullptr || ContainsPtr(paOutputs_, newOutput)) {
        paOutputs_.erase(it);
    } else {
        *it = newOutput;
    }
}

void Paging::OnStationReplaced(Station* oldStation, Station* newStation) {
    RemoveStation(oldStation);
    if (newStation != nullptr) {
        // The successor is appended at the end, not put at the old station's position.
        AddStation(newStation);
    }
}

void Paging::PruneForWrite() {
    // With no system the count is 0, so every member on a unit numbered above 0 is dropped.
    // Example: a unit count of 3 drops a station on unit 4.
    const int unitCount = system_ != nullptr ? system_->GetUnitCount() : 0;
    bool pruned = false;
    // The loop runs over a copy because RemoveStation erases from stations_ while it runs.
    const std::vector<Station*> stations = stations_;
    for (Station* station : stations) {
        if (!station->HasNumber() || station->GetExNo() > unitCount) {
            RemoveStation(station);
            pruned = true;
        }
    }
    const std::vector<AudioOut*> outputs = paOutputs_;
    for (AudioOut* output : outputs) {
        if (output->GetMode() != "PA_PAG" || output->GetExNo() > unitCount) {
            RemovePaOutput(output);
            pruned = true;
        }
    }
    if (pruned) {
        SetChanged();
        NotifyObservers(kHintMembers);
    }
}

}  // namespace vr6200
