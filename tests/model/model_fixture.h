// Shared fixture: a fresh VR-6200 system per test, plus an invariant checker that
// proves no model object points at a station that is gone.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "model/exchange.h"
#include "model/model_names.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace vr6200::testing {

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override { system_ = std::make_unique<VR6200System>(); }

    System& sys() { return *system_; }
    Exchange* Unit(int slot) { return system_->GetExchange(slot); }
    Station* Sta(int slot, int line) { return system_->GetExchange(slot)->GetStation(line); }
    // Puts units of the given models into slots 1, 2, ...
    void MakeUnits(std::initializer_list<const char*> models) {
        int slot = 1;
        for (const char* model : models) {
            ASSERT_NE(system_->ChangeExchangeModel(slot++, model), nullptr) << model;
        }
    }
    Station* Number(int slot, int line, const std::string& number) {
        Station* station = Sta(slot, line);
        EXPECT_EQ(station->SetStaNo(number), 1);
        station->NotifyObservers(kHintStaNo);
        return station;
    }

    std::unique_ptr<System> system_;
};

// Every station pointer held anywhere in the model points at a station that is on a line.
void ExpectModelConsistent(System& system);

}  // namespace vr6200::testing
