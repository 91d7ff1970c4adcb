// Costs of the model operations the editor runs on a whole system: building a new
// system, and changing the model of every station line of a fully cross-referenced one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "model/model_names.h"
#include "model/system.h"

namespace vr6200 {
namespace {

void BuildFullSystem(System& system) {
    system.SetStaNoDigits(4);
    for (int slot = 1; slot <= 80; ++slot) {
        system.InsertUnit(slot, kModelVR6200EX);
    }
    for (int slot = 1; slot <= 80; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            Station* s = system.GetExchange(slot)->GetStation(line);
            char number[8];
            std::snprintf(number, sizeof number, "%02d%02d", slot, line);
            s->SetStaNo(number);
            s->NotifyObservers(kHintStaNo);
        }
    }
    for (int slot = 1; slot <= 80; ++slot) {
        for (int line = 1; line <= 16; ++line) {
            Station* s = system.GetExchange(slot)->GetStation(line);
            // Each station points at the same line on the next slot, and slot 80 wraps to 1 (80 %
            // 80 + 1 = 1), so every station is both a referrer and a target.
            Station* next = system.GetExchange(slot % 80 + 1)->GetStation(line);
            s->AddCalled(next);
            s->SetCallForwarding(next);
            s->SetMonitorStation(1, line, next);
            system.GetPagingZone(line)->AddStation(s);
        }
    }
}

void BM_NewSystem(benchmark::State& state) {
    for (auto _ : state) {
        VR6200System system;
        // DoNotOptimize keeps the construction from being optimised away.
        benchmark::DoNotOptimize(system.GetExchange(80));
    }
}
BENCHMARK(BM_NewSystem)->Unit(benchmark::kMillisecond);

void BM_BuildFullSystemAndClear(benchmark::State& state) {
    for (auto _ : state) {
        VR6200System system;
        BuildFullSystem(system);
        system.Load();
    }
}
BENCHMARK(BM_BuildFullSystemAndClear)->Unit(benchmark::kMillisecond);

void BM_ChangeEveryStationModel(benchmark::State& state) {
    VR6200System system;
    BuildFullSystem(system);
    // Flipping the target model each iteration means every pass really changes each station,
    // rather than setting the model it already has.
    bool door = false;
    for (auto _ : state) {
        door = !door;
        for (int slot = 1; slot <= 80; ++slot) {
            for (int line = 1; line <= 16; ++line) {
                system.GetExchange(slot)->ChangeStationModel(
                    line, door ? kModelVR6290DS : kModelVR6200MS);
            }
        }
    }
    // 80 slots x 16 lines gives 1280 model changes per iteration.
    state.SetItemsProcessed(state.iterations() * 1280);
}
BENCHMARK(BM_ChangeEveryStationModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vr6200
