// The generic readers of the record parts, over a stand-in for a version's root table.
#include <gtest/gtest.h>

#include <vector>

#include "Core/Exceptions.h"
#include "FlatBufGen/IUserData.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserDataFormatException.h"

using namespace GameModels;
using GameBase::AchievementKey;
using GameBase::AchievementStage;
using GameBase::CatType;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;

namespace {
// The vectors of one stored table; a version without hard results or achievements
// answers as those versions do.
class StoredVectors final : public FlatBufGen::IUserData {
public:
    std::vector<FlatBufGen::CatModel> Cats;
    std::vector<std::uint32_t> Normal, Hard;
    std::vector<FlatBufGen::AchievementModelV3> Achievements;
    std::vector<std::uint64_t> Unlocks;
    // When a flag is false, its length method answers 0 whatever the vector holds, and reading an
    // element throws. A reader must therefore go by the length before it touches an element.
    bool HasHard = true, HasAchievements = true;

    int CatModelLength() const override { return static_cast<int>(Cats.size()); }
    std::optional<FlatBufGen::CatModel> CatModel(int j) const override {
        // A bad index gives no value here, while the plain number vectors below throw
        // std::out_of_range through at().
        if (j < 0 || j >= CatModelLength()) return std::nullopt;
        return Cats[static_cast<std::size_t>(j)];
    }
    int NonogramNormalModeResultLength() const override { return static_cast<int>(Normal.size()); }
    std::uint32_t NonogramNormalModeResult(int i) const override { return Normal.at(static_cast<std::size_t>(i)); }
    int NonogramHardModeResultLength() const override { return HasHard ? static_cast<int>(Hard.size()) : 0; }
    std::uint32_t NonogramHardModeResult(int i) const override {
        if (!HasHard) throw Core::NotSupportedException();
        return Hard.at(static_cast<std::size_t>(i));
    }
    int AchievementModelLength() const override { return HasAchievements ? static_cast<int>(Achievements.size()) : 0; }
    void AchievementModel(int j, std::uint8_t& key, std::uint8_t& stage) const override {
        if (!HasAchievements) throw Core::NotSupportedException();
        key = Achievements.at(static_cast<std::size_t>(j)).Key();
        stage = Achievements.at(static_cast<std::size_t>(j)).CurrentStage();
    }
    int NotiBadgeLength() const override { return 0; }
    std::optional<FlatBufGen::NotiBadgeId> NotiBadge(int) const override { return std::nullopt; }
    int InteriorUnlockLength() const override { return static_cast<int>(Unlocks.size()); }
    std::uint64_t InteriorUnlock(int i) const override { return Unlocks.at(static_cast<std::size_t>(i)); }
    int ReservedLength() const override { return 0; }
    std::optional<FlatBufGen::ReservedRecord> Reserved(int) const override { return std::nullopt; }
};

// FirstMetTime becomes ten times the type, so a test can tell which cat landed in a slot. Raw
// bytes let a test store types and relationships that the reader must refuse.
FlatBufGen::CatModel StoredCat(std::uint8_t type, std::uint8_t relationship = 0) {
    return FlatBufGen::CatModel(static_cast<FlatBufGen::CatType>(type), 10u * type, relationship, 1, 0b11, 1);
}

// Theme words with the given Normal levels cleared at one star.
std::vector<std::uint32_t> Cleared(const std::vector<int>& levels) {
    // Going through the repository leaves the packing of levels into words to the model's own
    // code, so no test has to repeat it for Normal levels.
    NonogramResultRepo repo(NonogramDifficulty::Normal);
    for (int level : levels) repo.SetCompleted(static_cast<NonogramLevelIndex>(level), 1);
    return repo.Flat();
}
}  // namespace

TEST(StoredReaders, CatsComeInFloorOrderAndAreChecked) {
    StoredVectors stored;
    stored.Cats = {StoredCat(0), StoredCat(2, 3), StoredCat(1)};
    const CatRepo repo = CatRepo::Create(stored);
    ASSERT_EQ(repo.Count(), 3);
    EXPECT_EQ(repo[1].Type, CatType::Nerd);
    EXPECT_EQ(repo[1].Relationship, GameBase::Relationship::Third);
    // IndexOf gives the place in stored order, not the type's number: Rock is type 1 but was
    // stored third, at index 2.
    EXPECT_EQ(repo.IndexOf(CatType::Rock), 2);
    EXPECT_EQ(repo.Flat().size(), 3u);
    EXPECT_EQ(repo.Flat()[2].FirstMetTime(), 10u);

    stored.Cats.push_back(StoredCat(15));
    EXPECT_THROW(CatRepo::Create(stored), UserDataFormatException);
    // Replaces the cat of type 15 with one of type 3, so that relationship 6 alone causes the
    // exception.
    stored.Cats.back() = StoredCat(3, 6);
    EXPECT_THROW(CatRepo::Create(stored), UserDataFormatException);
}

TEST(StoredReaders, ResultsAreLengthenedAndOlderVersionsHaveNoHardResults) {
    StoredVectors stored;
    stored.Normal = {1, 2, 3};
    stored.HasHard = false;
    const NonogramResultRepo normal = NonogramResultRepo::CreateNormalMode(stored);
    // Three stored words are padded to 65 in memory, and Flat() gives back the three without the
    // padding.
    EXPECT_EQ(normal.ThemeWordCount(), 65);
    EXPECT_EQ(normal.Flat(), (std::vector<std::uint32_t>{1, 2, 3}));
    // Reading a hard word would throw here, so the reader must stop at length 0 and return the
    // same state as a newly made Hard repository.
    const NonogramResultRepo hard = NonogramResultRepo::CreateHardMode(stored);
    EXPECT_EQ(hard.Difficulty(), NonogramDifficulty::Hard);
    EXPECT_EQ(hard, NonogramResultRepo(NonogramDifficulty::Hard));

    // Words past the last theme would name levels beyond the catalogue.
    stored.HasHard = true;
    stored.Hard = std::vector<std::uint32_t>(66, 0);
    // This word, at index 66, is surplus: as 0 it is tolerated, but once set to 1 it makes the
    // reader throw. Length alone does not decide.
    stored.Hard.push_back(0);
    EXPECT_NO_THROW(NonogramResultRepo::CreateHardMode(stored));
    stored.Hard.back() = 1;
    EXPECT_THROW(NonogramResultRepo::CreateHardMode(stored), UserDataFormatException);
    stored.Normal = std::vector<std::uint32_t>(66, 0);
    // Index 64 is the last of the 65 Normal theme words and may hold results; index 65 is the
    // first past them and may not.
    stored.Normal[64] = 1;
    EXPECT_NO_THROW(NonogramResultRepo::CreateNormalMode(stored));
    stored.Normal[65] = 1;
    EXPECT_THROW(NonogramResultRepo::CreateNormalMode(stored), UserDataFormatException);
}

TEST(StoredReaders, AchievementsKeepOrderAndAreChecked) {
    StoredVectors stored;
    stored.HasAchievements = false;  // version 1
    EXPECT_TRUE(AchievementRepo::Create(stored).ExposeData().empty());
    stored.HasAchievements = true;
    // Key 7 is stored before key 3 and must stay first, so a reader that sorted by key would fail
    // here.
    stored.Achievements = {{7, 2}, {3, 5}};
    const AchievementRepo repo = AchievementRepo::Create(stored);
    ASSERT_EQ(repo.ExposeData().size(), 2u);
    EXPECT_EQ(repo.ExposeData()[0].Key, static_cast<AchievementKey>(7));
    EXPECT_EQ(repo.GetStage(static_cast<AchievementKey>(3)), AchievementStage::AllCompleted);
    stored.Achievements.push_back({32, 1});
    EXPECT_THROW(AchievementRepo::Create(stored), UserDataFormatException);
    stored.Achievements.back() = {4, 9};
    EXPECT_THROW(AchievementRepo::Create(stored), UserDataFormatException);
}

TEST(StoredReaders, InteriorUnlocksAreLengthened) {
    StoredVectors stored;
    // Key 304 is answered by bit 4 of the word at index 3. The registry holds 15 words in memory
    // but writes back just these four.
    stored.Unlocks = {0, 0, 0, 1u << 4};
    const InteriorUnlockRegistry registry = InteriorUnlockRegistry::Create(stored);
    EXPECT_EQ(registry.ExposeData().size(), 15u);
    EXPECT_TRUE(registry[GameBase::InteriorKey(304)]);
    EXPECT_EQ(registry.Flat().size(), 4u);
}

// A play level that is already completed moves past the highest completed level of its
// difficulty; one that is not completed stays.
TEST(StoredReaders, PlayLevelRepairOfOlderVersions) {
    struct Case {
        std::vector<int> cleared;
        int stored, expected;
    };
    // In the first row level 4 is completed and the highest completed level is 10, so play moves
    // to 11, not to the gap at 7. In the second row 7 is not completed and stays. With nothing
    // cleared 0 stays too, and 779 moves on to 780.
    const std::vector<Case> cases = {
        {{4, 5, 6, 10}, 4, 11},
        {{4, 5, 6, 10}, 7, 7},
        {{}, 0, 0},
        {{779}, 779, 780},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredVectors stored;
        stored.Normal = Cleared(c.cleared);
        // Without hard results the repair has to leave the hard level at First; an attempt to read
        // a hard word would throw.
        stored.HasHard = false;
        NonogramProgressModel progress =
            NonogramProgressModel::MigrateFrom(FlatBufGen::NonogramProgressModelV4(static_cast<std::uint16_t>(c.stored), 65535));
        NonogramProgressModel::FixPlayLevel(progress, stored);
        EXPECT_EQ(progress.NormalLevel, static_cast<NonogramLevelIndex>(c.expected));
        EXPECT_EQ(progress.HardLevel, NonogramLevelIndex::First);
    }
    StoredVectors withHard;
    withHard.Hard = {0b0101};  // Hard levels 0 and 1
    // Two bits belong to each level, so 0b0101 holds 1 for level 0 and 1 for level 1. The stored
    // hard level is 1, which is completed and also the highest, so the repair moves it to 2.
    NonogramProgressModel progress(FlatBufGen::NonogramProgressModelV6(0, 1, 65535));
    NonogramProgressModel::FixPlayLevel(progress, withHard);
    EXPECT_EQ(progress.HardLevel, static_cast<NonogramLevelIndex>(2));
}
