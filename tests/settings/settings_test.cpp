/*
 * Tests the dotted-path settings interface. Apply takes path and value pairs and returns a
 * Refusal, or nothing when every pair is accepted. GetSettings reads values back in their
 * displayed form. AssignConsecutiveAddresses numbers the units' addresses. Before each test the
 * fixture builds four units and a few numbered stations. The tests check normalised readback, the
 * pages' refusal messages, that a refusal leaves the dumped model unchanged, all-or-nothing
 * batches, the WAN side tracking the LAN side, station number uniqueness, adding and removing
 * units, listing, and consecutive addressing.
 */
#include "settings/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/exchange.h"
#include "model/model_names.h"
#include "model/ports.h"
#include "model/system.h"
#include "net/ipv4.h"
#include "settings/unit_network.h"
#include "support/full_system.h"

namespace vr6200::settings {
namespace {

using ::testing::HasSubstr;

// Two exchanges, a multi-interface unit and an IP master station.
class SettingsTest : public ::testing::Test {
  protected:
    // Slots are numbered from 1. Inserting at GetUnitCount() + 1 appends each unit behind the
    // last, giving units 1 to 4 as EX, EX, MI and 6700MS.
    void SetUp() override {
        for (const char* model : {kModelVR6200EX, kModelVR6200EX, kModelVR6200MI, kModelVR6700MS}) {
            system_.InsertUnit(system_.GetUnitCount() + 1, model);
        }
        // Gives stations 1:1, 1:2, 2:1 and 4:1 the numbers 10, 11, 20 and 40, so tests can address
        // them by number or by unit:position.
        ASSERT_FALSE(Apply(system_, {{"station.1:1.model", "VR-6200MS"},
                                     {"station.1:1.number", "10"},
                                     {"station.1:2.model", "VR-6290DS"},
                                     {"station.1:2.number", "11"},
                                     {"station.2:1.number", "20"},
                                     {"station.4:1.number", "40"}}));
    }

    // Expects exactly one match. On failure it returns the error wrapped in angle brackets, so the
    // caller's comparison shows it instead of reading from an empty vector.
    std::string Get(const std::string& path) {
        std::string error;
        const std::vector<Setting> found = GetSettings(system_, path, error);
        EXPECT_EQ(found.size(), 1u) << path << ": " << error;
        return found.empty() ? "<" + error + ">" : found.front().value;
    }

    VR6200System system_;
};

TEST_F(SettingsTest, AcceptedValuesReadBackAsTheyAreShown) {
    struct Case {
        const char* path;
        const char* value;
        const char* read;  // what get answers afterwards (null: the value)
    };
    // Several values are normalised on readback. Port 0 reads 6000, ranges such as 1-3 expand to
    // 1,2,3, and station numbers become unit:position references (20,40 gives 2:1,4:1). A leading
    // comma keeps an empty first list entry.
    const Case cases[] = {
        {"system.sta_no_digits", "2", nullptr},
        {"system.station_password", "1234", nullptr},
        {"system.multicast_address", "230.1.2.0", nullptr},
        {"system.multicast_start_port", "0", "6000"},
        {"unit.1.name", "Lobby", nullptr},
        {"unit.1.subnet_mask", "255.255.0.0", nullptr},
        {"unit.1.gateway", "192.168.1.254", nullptr},
        {"unit.1.udp_port", "15002", nullptr},
        {"unit.1.stream_spec", "8/128", nullptr},
        {"unit.1.sync_destinations", "192.168.1.7:5000,230.0.0.1:6000", nullptr},
        {"unit.1.call_timeout", "25", "20"},  // kept in tens, as the function page does
        {"unit.1.paging_response", "auto", "AUTO"},
        {"unit.1.connectable", "1-3", "1,2,3"},
        {"unit.1.bgm_sources", ",3:1", ",3:1"},
        {"unit.3.audio_in.1.mode", "pbx", "PBX"},
        {"unit.3.audio_in.1.access", "07", nullptr},
        {"unit.3.audio_in.2.zone", "12", nullptr},
        {"unit.3.contact_out.5.access_no", "12", nullptr},
        {"unit.3.contact_in.1.bridge_output", "3:5", nullptr},
        {"station.1:1.name", "Desk", nullptr},
        {"station.10.mic_level", "3", nullptr},  // by station number
        {"station.1:1.called", "20,40", "2:1,4:1"},
        {"station.1:1.group_call", "2:1", nullptr},
        {"station.1:1.call_forwarding", "20", "2:1"},
        {"station.1:1.dial_7", "12*#PF", nullptr},
        {"station.1:2.dial_0", "10", nullptr},  // a door station calls master 10
        {"station.1:1.monitor_2", ",20", ",2:1"},
        {"station.1:1.group", "5", nullptr},
        {"unit.3.contact_out.2.group", "", nullptr},  // in no group
        {"station.1:1.door_remote", "3:16", nullptr},
        {"station.4:1.name", "Gate", nullptr},
        {"zone.12.name", "Hall", nullptr},
        {"zone.12.stations", "10,20", "1:1,2:1"},
        {"zone.12.pa_outputs", "1:2", nullptr},
        {"group.3.blocked_groups", "1,4", nullptr},
        {"group.3.blocked_zones", "0,160", nullptr},
        {"remote.10.members", "10,20", "1:1,2:1"},
    };
    // All cases apply to the same system in order, so later cases see earlier changes: for
    // example, zone 12's stations are set after its name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<Refusal> refusal = Apply(system_, {{c.path, c.value}});
        ASSERT_FALSE(refusal) << refusal->message;
        EXPECT_EQ(Get(c.path), c.read != nullptr ? c.read : c.value);
    }
    // An IP station's name is its unit's name.
    EXPECT_EQ(Get("unit.4.name"), "Gate");
}

TEST_F(SettingsTest, RefusedValuesGiveThePagesMessagesAndChangeNothing) {
    struct Case {
        const char* path;
        const char* value;
        const char* message;
    };
    // Among these cases, udp_port 5007 fails because it is odd and 14990 because it falls in the
    // excluded range. Forwarding station 10 to itself is refused as an invalid number.
    const Case cases[] = {
        {"system.sta_no_digits", "7", "Enter number. (2-6)"},
        {"system.station_password", "12a4", "Enter 4 digits number."},
        {"system.multicast_address", "224.0.0.1",
         "Enter multicast address. (225.0.0.0 - 238.255.255.255)"},
        {"unit.1.name", "NineChars", "Enter using up to 8 characters."},
        {"unit.1.ip_address", "192.168.1.300", "Invalid IP address."},
        {"unit.1.ip_address", "127.0.0.5", "Invalid IP address."},
        {"unit.1.subnet_mask", "255.0.255.0", "Invalid subnet mask."},
        {"unit.1.gateway", "10.0.0.1x", "Invalid default gateway."},
        {"unit.1.web_port", "0", "Enter number. (1-65535)"},
        {"unit.1.tcp_port", "65533", "Enter number. (1-65532)"},
        {"unit.1.udp_port", "5007", "Enter even number. (1-65516; except 14981-15000)"},
        {"unit.1.udp_port", "14990", "Enter even number. (1-65516; except 14981-15000)"},
        {"unit.1.wan_udp_port", "65517", "Enter number. (1-65516)"},
        {"unit.1.network_id", "81", "Enter number. (1-80)"},
        {"unit.1.forwarding_start", "24:00", "Enter time. (00:00 - 23:59)"},
        {"unit.1.call_timeout", "5", "Enter number. (10-990)"},
        {"unit.1.napt", "maybe", "Enter ON or OFF."},
        {"unit.1.stream_spec", "16/32", "Enter 16/64, 8/32 or 8/128."},
        {"unit.5.name", "X", "no unit 5 (the system has 4)"},
        {"unit.1.model", "VR-9999", "Unknown model VR-9999"},
        {"unit.3.audio_in.1.access", "123", "Enter up to 2 digits number, or NONE."},
        {"unit.3.audio_in.3.mode", "BGM", "no port unit.3.audio_in.3"},
        {"unit.1.audio_in.1.mode", "BGM", "no port unit.1.audio_in.1"},
        {"unit.3.contact_out.1.access_no", "7", "Enter 2 digits number."},
        {"unit.3.contact_out.1.access_no", "00", "Enter number. (1-1024)"},
        {"station.1:1.number", "123", "Enter 2 digits number."},
        {"station.1:1.name", "TooLongName", "Enter using up to 8 characters."},
        {"station.1:1.mic_level", "4", "Enter number. (1-3)"},
        {"station.1:1.dial_7", "12A",
         "Keys used for programming: 0-9, *, #, P, F (up to 20 digits)"},
        {"station.1:2.dial_0", "99", "Invalid station number."},
        {"station.1:1.call_forwarding", "99", "Invalid station number."},
        {"station.1:1.call_forwarding", "10", "Invalid station number."},  // itself
        {"station.1:1.called", "20,20", "Station no. duplicated."},
        {"station.1:1.group_call", "10", "Invalid station number."},
        {"station.1:1.group", "32", "Enter number. (0-31)"},
        {"station.4:1.model", "VR-6200MS", "IP station unit keeps its own"},
        {"station.99.name", "X", "no station 99"},
        {"station.1:17.name", "X", "no station 1:17"},
        {"station.1:1.colour", "red", "unknown setting colour"},
        {"zone.161.name", "X", "no zone 161"},
        {"zone.1.name", "", "Enter using up to 8 characters."},
        {"group.3.blocked_groups", "1,32", "Enter number. (0-31)"},
        {"remote.10.members", "20,10", "The representative station comes first."},
        {"gizmo.1.name", "X", "unknown path: gizmo.1.name"},
        {"unit.1", "X", "unknown path: unit.1"},
    };
    // One snapshot serves every case, because each refusal must leave the model exactly as it was.
    const std::string before = files::DumpModel(system_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string("=") + c.value);
        const std::optional<Refusal> refusal = Apply(system_, {{c.path, c.value}});
        ASSERT_TRUE(refusal);
        // The refusal names the assignment that failed, not the first one in the batch.
        EXPECT_EQ(refusal->path, c.path);
        EXPECT_THAT(refusal->message, HasSubstr(c.message));
        EXPECT_EQ(files::DumpModel(system_), before);
    }
}

TEST_F(SettingsTest, SeveralAssignmentsApplyAllOrNothing) {
    const std::string before = files::DumpModel(system_);
    // The batch creates station 1:3 and unit 5 and refers to station 13. Because the last pair (an
    // odd UDP port) is refused, none of it applies, not even the added unit.
    const std::optional<Refusal> refusal = Apply(system_, {{"unit.1.ip_address", "10.0.0.1"},
                                                           {"station.1:3.model", "VR-6230MS"},
                                                           {"station.1:3.number", "13"},
                                                           {"station.10.called", "13"},
                                                           {"unit.5.model", "VR-6200MI"},
                                                           {"zone.4.stations", "13,10"},
                                                           {"unit.2.udp_port", "5007"}});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->path, "unit.2.udp_port");
    EXPECT_EQ(files::DumpModel(system_), before);
    EXPECT_EQ(system_.GetUnitCount(), 4);

    // The same without the bad one: models first, references last, whatever the
    // order given.
    ASSERT_FALSE(Apply(system_, {{"zone.4.stations", "13,10"},
                                 {"station.10.called", "13"},
                                 {"station.1:3.number", "13"},
                                 {"station.1:3.model", "VR-6230MS"},
                                 {"unit.5.name", "Added"},
                                 {"unit.5.model", "VR-6200MI"}}));
    // Station 10 is 1:1, and its called list now holds the new station 1:3. The zone keeps the
    // order given, 13 then 10. Unit 5's name was listed before its model but still took effect.
    EXPECT_EQ(Get("station.1:1.called"), "1:3");
    EXPECT_EQ(Get("zone.4.stations"), "1:3,1:1");
    EXPECT_EQ(Get("unit.5.name"), "Added");
    EXPECT_EQ(system_.GetUnitCount(), 5);
}

TEST_F(SettingsTest, TheWanSideFollowsTheLanSideWhileNaptIsOff) {
    // While NAPT is off, setting the LAN address and port also sets the WAN ones.
    ASSERT_FALSE(Apply(system_, {{"unit.1.ip_address", "10.0.0.5"}, {"unit.1.tcp_port", "6000"}}));
    EXPECT_EQ(Get("unit.1.wan_ip_address"), "10.0.0.5");
    EXPECT_EQ(Get("unit.1.wan_tcp_port"), "6000");
    EXPECT_EQ(Get("unit.1.napt"), "OFF");

    // A WAN value of its own switches NAPT on; LAN edits then stay LAN.
    ASSERT_FALSE(Apply(system_, {{"unit.1.wan_tcp_port", "7000"}, {"unit.1.network_id", "5"}}));
    // Giving a WAN value of its own in the previous batch switched NAPT on.
    EXPECT_EQ(Get("unit.1.napt"), "ON");
    ASSERT_FALSE(Apply(system_, {{"unit.1.ip_address", "10.0.0.6"}, {"unit.1.tcp_port", "6100"}}));
    EXPECT_EQ(Get("unit.1.wan_ip_address"), "10.0.0.5");
    EXPECT_EQ(Get("unit.1.wan_tcp_port"), "7000");
    EXPECT_EQ(Get("unit.1.network_id"), "5");

    // NAPT off: the WAN side is the LAN side again.
    ASSERT_FALSE(Apply(system_, {{"unit.1.napt", "OFF"}}));
    // Switching NAPT off copied the LAN values back to the WAN side and reset network_id from 5 to
    // 1.
    EXPECT_EQ(Get("unit.1.wan_ip_address"), "10.0.0.6");
    EXPECT_EQ(Get("unit.1.wan_tcp_port"), "6100");
    EXPECT_EQ(Get("unit.1.network_id"), "1");
}

TEST_F(SettingsTest, StationsByNumberMustBeUnique) {
    // Stations 1:3 and 2:1 now both have number 20. Addressing by that number is refused, but
    // addressing by unit:position still works.
    ASSERT_FALSE(Apply(system_, {{"station.1:3.number", "20"}}));  // 2:1 has 20 too
    const std::optional<Refusal> refusal = Apply(system_, {{"station.20.name", "X"}});
    ASSERT_TRUE(refusal);
    EXPECT_THAT(refusal->message, HasSubstr("not unique"));
    EXPECT_FALSE(Apply(system_, {{"station.2:1.name", "X"}}));
}

TEST_F(SettingsTest, UnitsAreAddedBehindTheLastAndRemovedByNone) {
    // Units 5 and 6 can be added in one batch even when listed out of order.
    ASSERT_FALSE(Apply(system_, {{"unit.6.model", "VR-6760DS"}, {"unit.5.model", "VR-6200EX"}}));
    EXPECT_EQ(Get("unit.6.model"), "VR-6760DS");
    // Unit 8 would leave a gap behind unit 6, so the assignment is refused.
    EXPECT_TRUE(Apply(system_, {{"unit.8.model", "VR-6200EX"}}));  // a gap
    const std::string before = files::DumpModel(system_);
    // Removing a unit together with any other assignment is refused and changes nothing.
    const std::optional<Refusal> together =
        Apply(system_, {{"unit.5.model", "NONE"}, {"unit.1.name", "A"}});
    ASSERT_TRUE(together);
    EXPECT_EQ(together->message, "A unit is removed by an assignment of its own.");
    EXPECT_EQ(files::DumpModel(system_), before);
    // Removed on its own, unit 5 goes and the unit behind it moves down: the former unit 6
    // (VR-6760DS) becomes unit 5.
    ASSERT_FALSE(Apply(system_, {{"unit.5.model", "NONE"}}));
    EXPECT_EQ(system_.GetUnitCount(), 5);
    EXPECT_EQ(Get("unit.5.model"), "VR-6760DS");
}

TEST_F(SettingsTest, GetListsObjectsAndRefusesUnknownPaths) {
    std::string error;
    // A path naming an object lists all its settings, from unit 3's model to its last contact
    // output's group.
    const std::vector<Setting> unit = GetSettings(system_, "unit.3", error);
    ASSERT_FALSE(unit.empty()) << error;
    EXPECT_EQ(unit.front().path, "unit.3.model");
    EXPECT_EQ(unit.back().path, "unit.3.contact_out.16.group");
    // A station reached by number is listed under its unit:position paths.
    const std::vector<Setting> station = GetSettings(system_, "station.10", error);
    ASSERT_FALSE(station.empty()) << error;
    EXPECT_EQ(station.front().path, "station.1:1.model");
    // Every listed path is one that set takes.
    for (const Setting& setting : ListSettings(system_)) {
        std::string describe_error;
        ASSERT_TRUE(DescribePath(setting.path, describe_error)) << setting.path;
    }
    // The bad paths are a missing unit, a non-numeric unit, an empty station id, an unknown zone
    // field and an unknown system field.
    for (const char* bad : {"unit.9", "unit.x.name", "station.", "zone.1.colour", "system.nope"}) {
        EXPECT_TRUE(GetSettings(system_, bad, error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(FirstAddress, UnitsGetConsecutiveAddressesLanAndWanAlike) {
    VR6200System system;
    for (int i = 0; i < 4; ++i) {
        system.InsertUnit(i + 1, kModelVR6200EX);
    }
    ASSERT_FALSE(AssignConsecutiveAddresses(system, *net::ParseIpv4("10.1.2.250")));
    for (int slot = 1; slot <= 4; ++slot) {
        const Exchange& unit = *system.GetExchange(slot);
        EXPECT_EQ(net::FormatIpv4(unit.GetIpAddress()), "10.1.2.25" + std::to_string(slot - 1));
        EXPECT_EQ(unit.GetWanIpAddress(), unit.GetIpAddress());
        EXPECT_EQ(unit.IsNapt(), 0);
    }

    const std::string before = files::DumpModel(system);
    struct Case {
        const char* first;
        const char* message;
    };
    // Starting at .252, units 1 to 4 would get .252 to .255, and .255 is the broadcast address of
    // the /24. The message names unit 4 and that address.
    const Case cases[] = {
        {"10.1.2.252", "run out of the subnet 10.1.2.0 / 255.255.255.0 (unit 4: 10.1.2.255)"},
        {"10.1.2.0", "run out of the subnet"},         // the network's own address
        {"223.255.255.253", "run out of the subnet"},  // the broadcast address next
        {"127.0.0.1", "run out of the subnet"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refused =
            AssignConsecutiveAddresses(system, *net::ParseIpv4(c.first));
        ASSERT_TRUE(refused) << c.first;
        EXPECT_THAT(*refused, HasSubstr(c.message));
        // Each refused start must leave the addresses assigned above untouched.
        EXPECT_EQ(files::DumpModel(system), before);
    }
}

}  // namespace
}  // namespace vr6200::settings
