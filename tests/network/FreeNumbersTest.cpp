// The numbers the network and message windows offer for a new group or unit, at the limits.
#include "project/Network.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// offered is the number expected from FreeGroupNumber, with nullopt when no number is free.
struct GroupCase {
    const char* name;
    std::vector<uint16_t> groups; // besides group 0, which every network has
    std::optional<uint16_t> offered;
};

TEST(FreeNumbers, LowestGroupNumberWithoutAGroup)
{
    // upTo14 fills groups 1 to 14, leaving only 15 free; upTo15 adds 15, so every number is taken.
    std::vector<uint16_t> upTo14, upTo15;
    for (uint16_t n = 1; n <= 14; ++n)
        upTo14.push_back(n);
    upTo15 = upTo14;
    upTo15.push_back(15);
    std::vector<uint16_t> fullAndStored = upTo15;
    // Group 40 lies outside 1 to 15, so loading it frees nothing and takes nothing; the answer
    // stays nullopt.
    fullAndStored.push_back(40); // a file may hold a group beyond the limit
    const GroupCase cases[] = {
        {"new network", {}, 1},
        {"first gap", {1, 3}, 2},
        {"only the last number left", upTo14, 15},
        {"every number taken", upTo15, std::nullopt},
        {"a stored group beyond the limit changes nothing", fullAndStored, std::nullopt},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNetwork network;
        for (uint16_t n : c.groups)
            ASSERT_TRUE(network.LoadGroup(CGroup(n, "G" + std::to_string(n), "")));
        EXPECT_EQ(network.FreeGroupNumber(), c.offered);
    }
}

// group is the group whose free unit number is asked for. Units go into group 0 whatever group is
// asked for.
struct UnitCase {
    const char* name;
    uint16_t group;
    uint16_t unitsFrom, unitsTo; // units added to group 0 (which has unit 0 already)
    std::vector<uint16_t> removed;
    std::optional<uint16_t> offered;
};

TEST(FreeNumbers, LowestUnitNumberWithoutAUnitNeverUnitZero)
{
    const UnitCase cases[] = {
        {"only the all-units unit", 0, 1, 0, {}, 1},
        {"first gap", 0, 1, 4, {3}, 3},
        {"only the last number left", 0, 1, 4094, {}, 4095},
        {"every number taken", 0, 1, 4095, {}, std::nullopt},
        {"a gap low in a full group", 0, 1, 4095, {1}, 1},
        {"a group that does not exist yet", 9, 1, 0, {}, 1},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNetwork network;
        // With unitsFrom 1 and unitsTo 0 the loop adds nothing. The 32-bit counter can step past
        // unitsTo without wrapping.
        for (uint32_t n = c.unitsFrom; n <= c.unitsTo; ++n)
            ASSERT_TRUE(network.AddUnit(CUnit(0, static_cast<uint16_t>(n))));
        for (uint16_t n : c.removed)
            ASSERT_TRUE(network.DeleteUnit(0, n));
        // Unit 0 is never offered. Deleting unit 1 from a full group makes 1 the answer, and with
        // 1 to 4095 all present the answer is nullopt.
        EXPECT_EQ(network.FreeUnitNumber(c.group), c.offered);
    }
}

} // namespace
