/*
 * Checks the cats of a saved game, from one record's stored form and discovery mask up to the
 * ordered collection and the helpers working on it. Two builders supply cats and floor tables in
 * memory, so no data files are needed. A repo keeps cats in the order they were added, and that
 * position is also the cat's floor, which ties lookups, neighbours and the next unlock together.
 * Random picks draw from a process-wide source, so the test that seeds it must also clear it
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Exceptions.h"
#include "GameData/TowerFloorTable.h"
#include "GameModels/CatFavoriteRegistry.h"
#include "GameModels/CatRepo.h"
#include "GameModels/CatRepoUtils.h"
#include "GameModels/UserDataFormatException.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"

using namespace GameModels;
using Core::StandardTime;
using GameBase::CatType;
using GameBase::InteriorIndex;
using GameBase::Relationship;

namespace {
// Builds a cat with a fixed move-in time. The interiors argument is a bit mask with one bit per
// owned interior, so 0b111 means three of them.
CatModel Cat(CatType type, Relationship r, std::uint64_t interiors = 0) {
    CatModel cat = CatModel::CreateNewlyMovedIn(type, StandardTime(1000));
    cat.Relationship = r;
    // The inventory carries its owner's type, so it is rebuilt with the same type as the cat.
    cat.InteriorInven = BoxInteriorInven(type, interiors);
    return cat;
}

// Builds one row per cat in the given order. Row i gets level 1 + 4 * i and price 10 * i, so the
// third row has level 9 and price 20, and the first row is free.
GameData::TowerFloorTable FloorTable(std::vector<CatType> cats) {
    GameData::TowerFloorTable table;
    // The map is indexed by cat type, so each listed cat must be below 15. A cat that is not
    // listed reads as row 0.
    table._catTypeToInfoMap.assign(15, 0);
    int level = 1;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        table.Data.push_back({cats[i], static_cast<GameBase::TowerLevel>(level), static_cast<std::int32_t>(i * 10)});
        // A cat listed twice keeps its last row here, while both rows stay in Data.
        table._catTypeToInfoMap[static_cast<std::size_t>(cats[i])] = static_cast<std::int32_t>(i);
        level += 4;
    }
    return table;
}
}  // namespace

TEST(CatModel, NewlyMovedInAndStoredForm) {
    const CatModel cat = CatModel::CreateNewlyMovedIn(CatType::Rock, StandardTime(1234));
    EXPECT_EQ(cat.Type, CatType::Rock);
    EXPECT_EQ(cat.FirstMetTime, StandardTime(1234));
    EXPECT_EQ(cat.Relationship, Relationship::Zero);
    EXPECT_EQ(cat.DiscoveredRelationship.GetValue(), 0);
    EXPECT_EQ(cat.InteriorInven.Count(), 0);
    EXPECT_EQ(cat.InteriorInven.Expose().CatType, CatType::Rock);
    EXPECT_EQ(cat.TreasureInven.Count(), 0);
    EXPECT_EQ(cat.ToString(), "Rock");

    // The interior mask sets bits 0 and 63, the two ends of the 64-bit field, so a conversion that
    // narrows the value loses the upper one.
    const FlatBufGen::CatModel stored(static_cast<FlatBufGen::CatType>(14), 99, 5, 31, 0x8000000000000001ull, 3);
    const CatModel read(stored);
    EXPECT_EQ(read.Type, CatType::Scientist);
    EXPECT_EQ(read.InteriorInven.Expose().CatType, CatType::Scientist);
    EXPECT_TRUE(read.InteriorInven.Owns(static_cast<InteriorIndex>(63)));
    EXPECT_EQ(read.TreasureInven.Owner, CatType::Scientist);
    EXPECT_TRUE(read.TreasureInven.IsAllCollected());
    const FlatBufGen::CatModel back = read.Flat();
    EXPECT_EQ(static_cast<int>(back.Type()), 14);
    EXPECT_EQ(back.FirstMetTime(), 99u);
    EXPECT_EQ(back.Relationship(), 5);
    EXPECT_EQ(back.DiscoveredRelationship(), 31);
    EXPECT_EQ(back.InteriorInven(), 0x8000000000000001ull);
    EXPECT_EQ(back.TreasureCount(), 3);
}

// A stored cat that the record cannot hold is refused with a format error.
TEST(CatModel, StoredValuesOutOfRangeAreRefused) {
    struct Case {
        std::uint8_t type, relationship, treasures;
    };
    // Each case breaks a single field and leaves the others at 0. The limits are one above what
    // the round trip above accepts: type 14, relationship 5 and three treasures.
    for (const Case& c : {Case{15, 0, 0}, Case{255, 0, 0}, Case{0, 6, 0}, Case{0, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.relationship) << " " << int(c.treasures));
        const FlatBufGen::CatModel stored(static_cast<FlatBufGen::CatType>(c.type), 0, c.relationship, 0, 0, c.treasures);
        // The braces matter: with parentheses the statement would declare a new variable called
        // stored instead of converting the record.
        EXPECT_THROW(CatModel{stored}, UserDataFormatException);
    }
}

TEST(DiscoveredRelationshipMask, UndiscoveredThingsUpToTheLevel) {
    struct Case {
        Relationship r;
        std::uint8_t mask;
        bool undiscovered;
    };
    // A cat needs the bits from 0 up to its level: Zero needs 1, First needs 3. Last needs only
    // the five bits of 31, so 15 falls short by bit 4. The Fourth case has its top bit but lacks
    // bit 1, and such a gap lower down still counts as undiscovered.
    const std::vector<Case> cases = {
        {Relationship::Zero, 1, false}, {Relationship::Zero, 0, true},  {Relationship::First, 1, true},
        {Relationship::First, 3, false}, {Relationship::Last, 31, false}, {Relationship::Last, 15, true},
        {Relationship::Fourth, 0b11101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << " " << int(c.mask));
        CatModel cat = Cat(CatType::Nerd, c.r);
        cat.DiscoveredRelationship = c.mask;
        EXPECT_EQ(cat.HasUndiscoveredThing(), c.undiscovered);
    }
    DiscoveredRelationshipMask mask;
    mask.MarkAsCatDiscovered();
    mask.MarkAsSecretDiscovered();
    EXPECT_TRUE(mask.IsTagRevealed(Relationship::Third));
    EXPECT_FALSE(mask.IsDiaryDiscovered());
    // Together with the two marks above, this sets bits 0, 3 and 4: 1 + 8 + 16 = 25, printed as
    // eight binary digits.
    mask.MarkAsTagDiscovered(Relationship::Fourth);
    EXPECT_TRUE(mask.IsDiaryDiscovered());
    EXPECT_EQ(mask.ToString(), "00011001");
    mask.MarkAllDiscovered();
    EXPECT_EQ(mask.GetValue(), 31);
}

TEST(CatRepo, FloorsLookupsAndAdding) {
    CatRepo repo = CatRepo::CreateInitialState(StandardTime(5));
    EXPECT_EQ(repo.Count(), 1);
    EXPECT_TRUE(CatRepoUtils::IsOnBaseFloor(repo, CatType::Normal));
    EXPECT_TRUE(CatRepoUtils::IsOnTopFloor(repo, CatType::Normal));
    EXPECT_EQ(repo.IndexOf(CatType::Rock), -1);  // builds the index map
    CatModel& normal = repo[CatType::Normal];

    // These cats arrive after the index map was built, so Add has to keep the map current.
    // Otherwise Rock would still be answered with -1.
    repo.Add(Cat(CatType::Rock, Relationship::First, 0b111));
    repo.Add(Cat(CatType::Nerd, Relationship::Third, 0b1));
    EXPECT_EQ(&normal, &repo[0]);  // earlier cats stay where they were
    EXPECT_EQ(repo.IndexOf(CatType::Rock), 1);
    EXPECT_EQ(repo.IndexOf(CatType::Nerd), 2);
    EXPECT_EQ(repo.Last().Type, CatType::Nerd);
    EXPECT_EQ(CatRepoUtils::FloorUp(repo, CatType::Rock).Type, CatType::Nerd);
    EXPECT_EQ(CatRepoUtils::FloorDown(repo, CatType::Rock).Type, CatType::Normal);
    // The top floor has nothing above it, and the lookup throws instead of wrapping round or
    // returning the same cat.
    EXPECT_THROW(CatRepoUtils::FloorUp(repo, CatType::Nerd), Core::ArgumentOutOfRangeException);
    // One bit per cat type, not per floor: Normal, Rock and Nerd are bits 0, 1 and 2.
    EXPECT_EQ(repo.BakeBitField().Flat(), 0b111u);
    // Normal owns no interiors, Rock three and Nerd one.
    EXPECT_EQ(repo.CalculateAllInteriorCount(), 4);
    EXPECT_EQ(repo.CountCatWithRelationshipAtLeast(Relationship::First), 2);
    EXPECT_TRUE(repo.HasCatWithRelationship(Relationship::Third));
    // This query wants the exact level. Nerd at Third is above Second and still does not match.
    EXPECT_FALSE(repo.HasCatWithRelationship(Relationship::Second));
    EXPECT_EQ(repo.SelectCatsWithRelationship(Relationship::Zero).Flat(), 0b1u);

    try {
        (void)repo[CatType::Boss];
        FAIL();
    } catch (const Core::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Boss");
    }
    try {
        // The duplicate is refused before anything is stored, as the count of 3 below confirms.
        repo.Add(Cat(CatType::Rock, Relationship::Zero));
        FAIL();
    } catch (const Core::Exception& e) {
        EXPECT_STREQ(e.what(), "이미 동일한 고양이를 가지고 있습니다: Rock");
    }
    EXPECT_EQ(repo.Count(), 3);
    const CatModel* found = nullptr;
    EXPECT_FALSE(std::as_const(repo).TryGet(CatType::Boss, found));
    EXPECT_EQ(found, nullptr);
    // A number selects by position and throws a range error, while a cat type selects by identity
    // and throws a key error.
    EXPECT_THROW((void)repo[3], Core::ArgumentOutOfRangeException);

    std::vector<CatType> order;
    for (const CatModel& cat : repo) order.push_back(cat.Type);
    EXPECT_EQ(order, (std::vector<CatType>{CatType::Normal, CatType::Rock, CatType::Nerd}));
}

TEST(CatRepo, RandomPicksAmongTheLevel) {
    // A fixed seed makes the draws the same on each run.
    Engine::Random::SetSource(std::make_shared<Engine::XoshiroRandom>(7));
    CatRepo repo(std::vector<CatModel>{Cat(CatType::Normal, Relationship::Zero), Cat(CatType::Rock, Relationship::Second),
                                       Cat(CatType::Boss, Relationship::Last)});
    // Starts as a cat not in the repo, so the Normal found after the failed pick must have been
    // written by the call.
    CatType picked = CatType::Wizard;
    EXPECT_FALSE(repo.RandomCatWithRelationship(Relationship::First, picked));
    EXPECT_EQ(picked, CatType::Normal);
    EXPECT_TRUE(repo.RandomCatWithRelationship(Relationship::Second, picked));
    EXPECT_EQ(picked, CatType::Rock);
    // Repeated draws give both eligible cats a chance to come up. Normal is below the level and
    // must not appear.
    for (int i = 0; i < 20; ++i) {
        const GameBase::OptionalCatType atLeast = repo.RandomCatWithRelationshipAtLeast(Relationship::Second);
        ASSERT_TRUE(atLeast.HasValue());
        EXPECT_TRUE(atLeast.Value() == CatType::Rock || atLeast.Value() == CatType::Boss);
    }
    const GameBase::OptionalCatType top = repo.RandomCatWithRelationshipAtLeast(Relationship::Fourth);
    ASSERT_TRUE(top.HasValue());
    EXPECT_EQ(top.Value(), CatType::Boss);
    CatRepo zero = CatRepo::CreateInitialState(StandardTime(1));
    EXPECT_FALSE(zero.RandomCatWithRelationshipAtLeast(Relationship::First).HasValue());
    // The source is shared by the process, so the seeded one must not stay behind for later tests.
    Engine::Random::SetSource(nullptr);
}

TEST(CatRepoUtils, NextCatToUnlockIsTheFirstUnownedRow) {
    const GameData::TowerFloorTable table = FloorTable({CatType::Normal, CatType::Rock, CatType::Nerd, CatType::Boss});
    CatRepo repo = CatRepo::CreateInitialState(StandardTime(1));
    repo.Add(Cat(CatType::Nerd, Relationship::Zero));  // a later row's cat is owned
    CatType next{};
    GameBase::TowerLevel level{};
    std::optional<GameBase::Gold> price;
    // Rows are searched from the first. Normal is owned, so row 1 with Rock wins, at level 1 + 4 =
    // 5 and price 1 * 10 = 10.
    ASSERT_TRUE(CatRepoUtils::TryGetNextCatToUnlock(repo, table, next, level, price));
    EXPECT_EQ(next, CatType::Rock);
    EXPECT_EQ(level, static_cast<GameBase::TowerLevel>(5));
    EXPECT_EQ(price, GameBase::Gold(10));

    CatRepo first = CatRepo::CreateInitialState(StandardTime(1));
    const GameData::TowerFloorTable freeFirst = FloorTable({CatType::Rock, CatType::Normal});
    ASSERT_TRUE(CatRepoUtils::TryGetNextCatToUnlock(first, freeFirst, next, level, price));
    EXPECT_EQ(next, CatType::Rock);
    EXPECT_FALSE(price.has_value());  // a price of 0 is free

    repo.Add(Cat(CatType::Rock, Relationship::Zero));
    repo.Add(Cat(CatType::Boss, Relationship::Zero));
    // With all four cats owned nothing is left. The outputs are still written: next held Rock
    // before and now reads Normal.
    EXPECT_FALSE(CatRepoUtils::TryGetNextCatToUnlock(repo, table, next, level, price));
    EXPECT_EQ(next, CatType::Normal);
    EXPECT_FALSE(price.has_value());

    // A free floor but every row's cat owned is a broken table.
    CatRepo three(std::vector<CatModel>{Cat(CatType::Normal, Relationship::Zero), Cat(CatType::Wizard, Relationship::Zero)});
    // Two cats against three rows leaves a floor free, but the third row repeats Normal, so no
    // unowned cat can be found.
    const GameData::TowerFloorTable broken = FloorTable({CatType::Normal, CatType::Wizard, CatType::Normal});
    try {
        CatRepoUtils::TryGetNextCatToUnlock(three, broken, next, level, price);
        FAIL();
    } catch (const Core::Exception& e) {
        EXPECT_STREQ(e.what(), "모든 고양이를 가지지 않았으나 언락할 고양이가 없습니다.");
    }
}

TEST(CatFavoriteRegistry, AddsOnlyTheFavouriteCatsGifts) {
    CatFavoriteRegistry registry;
    GameData::GiftInfo gift;
    gift._key = 5;
    gift.FavoriteCat = std::optional<CatType>(CatType::Rock);
    // Giving the gift to another cat is silently ignored and leaves the registry unchanged.
    CatFavoriteRegistryUtils::TryAdd(registry, gift, CatType::Nerd);
    EXPECT_FALSE(registry.Contains(static_cast<GameBase::GiftKey>(5)));
    CatFavoriteRegistryUtils::TryAdd(registry, gift, CatType::Rock);
    EXPECT_TRUE(registry.Contains(static_cast<GameBase::GiftKey>(5)));
    // The gift's key is its bit position, so key 5 is stored as 32.
    EXPECT_EQ(registry.Flat(), 1ull << 5);
    GameData::GiftInfo noFavourite;
    noFavourite._key = 6;
    // Normal has the value 0, so this also shows that an absent favourite is not mistaken for cat
    // 0.
    CatFavoriteRegistryUtils::TryAdd(registry, noFavourite, CatType::Normal);
    EXPECT_EQ(registry.Flat(), 1ull << 5);
}
