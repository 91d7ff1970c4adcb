// Expected against found: a missing, an unexpected, a moved unit and one of
// another model, beside units found where they belong.
#include <gtest/gtest.h>

#include <vector>

#include "site/expected.h"
#include "site_fixture.h"

namespace vr6200::site {
namespace {

TEST(ExpectedFound, EachKindOfMismatch) {
    VR6200System system;
    testing::BuildSite(system, 5);
    // Unit 2 is absent, unit 5 sits at its own address but on another web port, and the last MAC
    // belongs to no unit of the site.
    const std::vector<FoundUnit> found = {
        {"00-1B-62-00-00-01", "VR-6200EX", "192.168.1.11", 80, "EX-1"},
        {"00-1B-62-00-00-03", "VR-6200EX", "192.168.1.99", 80, "EX-3"},    // moved
        {"00-1B-62-00-00-04", "VR-6200MI", "192.168.1.14", 80, "MI-4"},    // another model
        {"00-1B-62-00-00-05", "VR-6200EX", "192.168.1.15", 8080, "EX-5"},  // another port
        {"00-1B-62-00-00-09", "VR-6200EX", "192.168.1.50", 80, "SPARE"},   // not in the system
    };
    struct Expected {
        MatchStatus status;
        int slot;
        std::string mac;
    };
    // Matches come in slot order, with the unexpected unit last at slot 0; a missing unit has an
    // empty MAC.
    const std::vector<Expected> expected = {
        {MatchStatus::kFound, 1, "00-1B-62-00-00-01"},
        {MatchStatus::kMissing, 2, ""},
        {MatchStatus::kMoved, 3, "00-1B-62-00-00-03"},
        {MatchStatus::kModelMismatch, 4, "00-1B-62-00-00-04"},
        {MatchStatus::kMoved, 5, "00-1B-62-00-00-05"},
        {MatchStatus::kUnexpected, 0, "00-1B-62-00-00-09"},
    };
    const std::vector<UnitMatch> matches = CompareFound(system, found);
    ASSERT_EQ(matches.size(), expected.size());
    // Each result's printed line is the trace, so a failure shows which unit differed.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(MatchLine(matches[i]));
        EXPECT_EQ(matches[i].status, expected[i].status);
        EXPECT_EQ(matches[i].slot, expected[i].slot);
        EXPECT_EQ(matches[i].found.mac, expected[i].mac);
    }
    // A moved unit's line gives the expected and found address, port and model, then the found
    // name and MAC.
    EXPECT_EQ(MatchLine(matches[2]),
              "unit 3 (EX-3) moved: expected 192.168.1.13:80 VR-6200EX, found 192.168.1.99:80 "
              "VR-6200EX \"EX-3\" (MAC 00-1B-62-00-00-03)");
    // A missing unit's line holds only what was expected.
    EXPECT_EQ(MatchLine(matches[1]), "unit 2 (EX-2) missing: expected 192.168.1.12:80 VR-6200EX");
}

}  // namespace
}  // namespace vr6200::site
