// The parts' vectors written straight into a save builder: element order and the
// alignment of the elements within the finished buffer.
#include <gtest/gtest.h>

#include <cstdint>

#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramResultRepo.h"

using namespace GameModels;

namespace {
// Distance of a pointer into the builder from the end of the buffer: the finished
// buffer is laid out from its end, so this decides the alignment there.
template <class V>
std::size_t FromEnd(const flatbuffers::FlatBufferBuilder& builder, const V* vector) {
    const std::uint8_t* end = builder.GetCurrentBufferPointer() + builder.GetSize();
    return static_cast<std::size_t>(end - reinterpret_cast<const std::uint8_t*>(vector->Data()));
}
}  // namespace

TEST(BuilderVectors, OrderAndAlignment) {
    flatbuffers::FlatBufferBuilder builder(1024);
    builder.PushElement<std::uint8_t>(10);  // the version byte goes first, as in a save

    CatRepo cats = CatRepo::CreateInitialState(Core::StandardTime(5));
    cats.Add(CatModel::CreateNewlyMovedIn(GameBase::CatType::Nerd, Core::StandardTime(6)));
    const auto catOffset = cats.Flat(builder);
    const auto* catVector = flatbuffers::GetTemporaryPointer(builder, catOffset);
    ASSERT_EQ(catVector->size(), 2u);
    EXPECT_EQ(static_cast<int>(catVector->Get(1)->Type()), 2);
    EXPECT_EQ(catVector->Get(0)->FirstMetTime(), 5u);
    EXPECT_EQ(FromEnd(builder, catVector) % 8, 0u);

    MissionResultRepo missions = MissionResultRepo::CreateInitialState();
    missions.SetMissionCompleted({GameBase::CatType::Rock, GameBase::MissionSubIndex::Second});
    const auto* missionVector = flatbuffers::GetTemporaryPointer(builder, missions.Flat(builder));
    ASSERT_EQ(missionVector->size(), 15u);
    EXPECT_EQ(missionVector->Get(1), 2);

    NonogramResultRepo results(GameBase::Nonogram::NonogramDifficulty::Normal);
    results.SetCompleted(static_cast<GameBase::Nonogram::NonogramLevelIndex>(30), 3);
    const auto* resultVector = flatbuffers::GetTemporaryPointer(builder, results.Flat(builder));
    ASSERT_EQ(resultVector->size(), 3u);
    EXPECT_EQ(resultVector->Get(2), 3u << 12);
    EXPECT_EQ(FromEnd(builder, resultVector) % 4, 0u);
    const NonogramResultRepo none(GameBase::Nonogram::NonogramDifficulty::Hard);
    EXPECT_EQ(flatbuffers::GetTemporaryPointer(builder, none.Flat(builder))->size(), 0u);  // present but empty

    AchievementRepo achievements;
    achievements[static_cast<GameBase::AchievementKey>(3)].CurrentStage = GameBase::AchievementStage::Stage1;
    achievements[static_cast<GameBase::AchievementKey>(1)];
    achievements[static_cast<GameBase::AchievementKey>(8)].CurrentStage = GameBase::AchievementStage::Stage4;
    const auto* achievementVector = flatbuffers::GetTemporaryPointer(builder, achievements.Flat(builder));
    ASSERT_EQ(achievementVector->size(), 2u);
    EXPECT_EQ(achievementVector->Get(0)->Key(), 3);
    EXPECT_EQ(achievementVector->Get(1)->Key(), 8);
    EXPECT_EQ(achievementVector->Get(1)->CurrentStage(), 4);

    InteriorUnlockRegistry unlocks;
    unlocks.Set(GameBase::InteriorKey(201), true);
    const auto* unlockVector = flatbuffers::GetTemporaryPointer(builder, unlocks.Flat(builder));
    ASSERT_EQ(unlockVector->size(), 3u);
    EXPECT_EQ(unlockVector->Get(2), 2u);
    EXPECT_EQ(unlockVector->Get(0), 0u);
    EXPECT_EQ(FromEnd(builder, unlockVector) % 8, 0u);
}
