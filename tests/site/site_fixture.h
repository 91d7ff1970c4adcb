// A small system for the site tests: `count` exchanges at 192.168.1.11
// onwards (no address translation), web port 80, named EX-n, with the system's credentials.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/exchange.h"
#include "model/hints.h"
#include "model/model_names.h"
#include "model/password.h"
#include "model/station.h"
#include "model/system.h"
#include "net/ipv4.h"

namespace vr6200::site::testing {

inline constexpr char kSystemName[] = "Plant";
inline constexpr char kPlain[] = "Secret-77";

inline void BuildSite(System& system, int count) {
    system.SetSystemName(kSystemName);
    system.SetPassword(EncodePassword(kSystemName, kPlain));
    for (int slot = 1; slot <= count; ++slot) {
        system.InsertUnit(slot, kModelVR6200EX);
        Exchange* exchange = system.GetExchange(slot);
        ASSERT_TRUE(exchange->SetIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 10 + slot)));
        ASSERT_TRUE(
            exchange->SetWanIpAddress(net::Ipv4Address::FromOctets(192, 168, 1, 10 + slot)));
        ASSERT_TRUE(exchange->SetExName("EX-" + std::to_string(slot)));
    }
}

// Puts a station of `model` with `number` on a line of a unit.
inline Station* PutStation(System& system, int slot, int line, const char* model,
                           const std::string& number) {
    Station* station = system.GetExchange(slot)->ChangeStationModel(line, model);
    EXPECT_NE(station, nullptr);
    if (!station)
        return nullptr;
    EXPECT_EQ(station->SetStaNo(number), 1) << number;
    station->NotifyObservers(kHintStaNo);
    return station;
}

}  // namespace vr6200::site::testing
