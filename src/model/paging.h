// Paging zones 0..160 (zone 0 stands for "no zone").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/listeners.h"
#include "model/observable.h"

namespace vr6200 {

class AudioOut;
class Station;
class System;

class Paging : public StationListener, public Observable {
  public:
    static constexpr int kMaxStations = 160;
    static constexpr int kMaxPaOutputs = 160;

    explicit Paging(System* system) : system_(system) {}
    ~Paging() override = default;

    int SetNumber(int number);  // 0..GetMaxPagingZone
    int GetNumber() const { return number_; }
    int SetName(const std::string& name);  // 1..8 bytes, station-name rule
    const std::string& GetName() const { return name_; }

    // Over the limit the insertion is undone. The zone registers as the station's referrer.
    void AddStation(Station* station);
    int RemoveStation(Station* station);
    void RemoveAllStations();
    const std::vector<Station*>& GetStations() const { return stations_; }
    bool HasStation(const Station* station) const;

    void AddPaOutput(AudioOut* output);
    int RemovePaOutput(AudioOut* output);
    void RemoveAllPaOutputs();
    const std::vector<AudioOut*>& GetPaOutputs() const { return paOutputs_; }
    bool HasPaOutput(const AudioOut* output) const;
    // An exchange replaced one of its audio output objects: keep the zone on the new one.
    void ReplacePaOutput(AudioOut* oldOutput, AudioOut* newOutput);

    void OnStationReplaced(Station* oldStation, Station* newStation) override;

    // Before writing: drops numberless stations, outputs not in mode PA_PAG, and
    // entries on units above the unit count. Observers hear "members" when any went.
    void PruneForWrite();

    System* GetSystem() const { return system_; }

  private:
    System* system_;
    std::uint8_t number_ = 0;
    std::vector<Station*> stations_;
    std::vector<AudioOut*> paOutputs_;
    std::string name_;
};

}  // namespace vr6200
