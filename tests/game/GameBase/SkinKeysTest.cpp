/*
 * Pins the numeric values, names, asset addresses and display order of the nonogram and tower skin
 * keys. The nonogram keys are dense, so one loop can cast every number from 0 to Count - 1 and
 * compare it with a table of names. The tower keys have gaps, so their table pairs each enumerator
 * with its name. The two families also refuse bad values differently: nonogram lookups throw
 * UnmatchedValueException, tower lookups ArgumentOutOfRangeException.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"

using namespace GameBase;

TEST(NonogramSkinKeyTest, NamesAndAddresses) {
    // The position in this array is the key's numeric value, so a new skin goes at the end and a
    // reordering here means that the enum's numbers have changed.
    const char* names[] = {"SkyDay",   "SkyNight", "CheckGreen",        "CheckRed",            "CheckYellow",
                           "FruitApple", "FruitPineapple", "SkyDawn", "Premium",          "LacePink",
                           "LaceBlue", "GinghamCheck_Pink", "GinghamCheck_Yellow", "GinghamCheck_Blue", "Jungle",
                           "Pool",     "Tropical"};
    // Fatal on purpose: the loop below indexes names up to Count - 1 and would read past the array
    // if the two lengths differed.
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(NonogramSkinKeyUtils::Count));
    for (int v = 0; v < NonogramSkinKeyUtils::Count; ++v) {
        const auto key = static_cast<NonogramSkinKey>(v);
        EXPECT_EQ(NonogramSkinKeyUtils::All[v], key);
        EXPECT_EQ(NonogramSkinKeyUtils::ToStringFast(key), names[v]);
        EXPECT_EQ(NonogramSkinKeyUtils::GetAddress(key), std::string(names[v]) + " - NonogramSkin");
        // Entry 8 of the table, "Premium", is the one skin for which this has to be true.
        EXPECT_EQ(NonogramSkinKeyUtils::IsPremium(key), v == 8);
        EXPECT_EQ(NonogramSkinKeyUtils::ToIndex(key), v);
    }
    EXPECT_EQ(NonogramSkinKeyUtils::GetAddress(NonogramSkinKey::Pool), "Pool - NonogramSkin");
    EXPECT_THROW(NonogramSkinKeyUtils::ToStringFast(static_cast<NonogramSkinKey>(17)), Core::UnmatchedValueException);
    EXPECT_THROW(NonogramSkinKeyUtils::GetAddress(static_cast<NonogramSkinKey>(255)), Core::UnmatchedValueException);
}

TEST(NonogramSkinKeyTest, SelectorOrderIsAPermutation) {
    std::vector<int> order;
    for (NonogramSkinKey k : NonogramSkinKeyUtils::Ordered) order.push_back(static_cast<int>(k));
    // The display order differs from the numeric one. For example, SkyDawn (7) comes third, next
    // to SkyDay (0) and SkyNight (1), and the two fruit skins (5 and 6) come after LaceBlue (10).
    EXPECT_EQ(order, (std::vector<int>{0, 1, 7, 2, 3, 4, 8, 9, 10, 5, 6, 11, 12, 13, 14, 15, 16}));
    // A set drops duplicates, so 17 distinct values out of 17 entries means that no skin is listed
    // twice and none is left out.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 17u);
    EXPECT_EQ(NonogramSkinKeyUtils::Ordered[2], NonogramSkinKey::SkyDawn);
    EXPECT_EQ(NonogramSkinKeyUtils::Ordered[6], NonogramSkinKey::Premium);
}

TEST(TowerSkinKeyTest, NamesGapsAndElements) {
    struct Row {
        TowerSkinKey key;
        const char* name;
    };
    const Row rows[] = {{TowerSkinKey::Day, "Day"},
                        {TowerSkinKey::Night, "Night"},
                        {TowerSkinKey::Sunset, "Sunset"},
                        {TowerSkinKey::Autumn, "Autumn"},
                        {TowerSkinKey::Winter, "Winter"}};
    // Checked before the loop because both All and rows are read with the same index.
    ASSERT_EQ(TowerSkinKeyUtils::All.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(TowerSkinKeyUtils::All[i], rows[i].key);
        EXPECT_EQ(TowerSkinKeyUtils::ToStringFast(rows[i].key), rows[i].name);
        EXPECT_EQ(TowerSkinKeyUtils::IsPremium(rows[i].key), rows[i].key == TowerSkinKey::Sunset);
    }
    // Autumn keeps the value 6 although it stands fourth in All, so a position in All cannot be
    // cast to a key.
    EXPECT_EQ(static_cast<int>(TowerSkinKey::Autumn), 6);
    EXPECT_EQ(TowerSkinKeyUtils::Premium, TowerSkinKey::Sunset);
    // 3, 4 and 5 lie in the gap below Autumn (6), while 8 and 255 lie outside the named values as
    // well.
    for (int bad : {3, 4, 5, 8, 255}) {
        try {
            TowerSkinKeyUtils::ToStringFast(static_cast<TowerSkinKey>(bad));
            // Reached when the call returned instead of throwing. The failure is not fatal, so the
            // remaining bad values are still tried.
            ADD_FAILURE() << "no throw for " << bad;
        } catch (const Core::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "value");
            EXPECT_EQ(e.ActualValue(), std::to_string(bad));
        }
    }
    EXPECT_EQ(TowerSkinKeyUtils::ToStringFast(TowerSkinElementType::RoofSet), "RoofSet");
    EXPECT_EQ(TowerSkinKeyUtils::ToStringFast(TowerSkinElementType::Lobby), "Lobby");
    EXPECT_THROW(TowerSkinKeyUtils::ToStringFast(static_cast<TowerSkinElementType>(2)), Core::ArgumentOutOfRangeException);
}
