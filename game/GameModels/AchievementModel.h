/*
 * Pairs one achievement key with its stage and converts the pair to and from the stored struct. A
 * model made from a key alone starts at Stage0, the same stage a missing model stands for in the
 * repository's queries.
 */
#pragma once
// The stage one achievement has reached.
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/AchievementKey.h"

namespace GameModels {

class AchievementModel {
public:
    explicit AchievementModel(GameBase::AchievementKey key) : Key(key) {}
    AchievementModel(GameBase::AchievementKey key, GameBase::AchievementStage stage) : Key(key), CurrentStage(stage) {}
    // A key above 31 or a stage above AllCompleted throws UserDataFormatException.
    explicit AchievementModel(const FlatBufGen::AchievementModelV3& stored);

    GameBase::AchievementKey Key;
    GameBase::AchievementStage CurrentStage = GameBase::AchievementStage::Stage0;

    bool IsAllCompleted() const { return CurrentStage == GameBase::AchievementStage::AllCompleted; }

    FlatBufGen::AchievementModelV3 Flat() const {
        // Each enum is narrowed to one byte, and the constructor that takes the stored struct
        // turns the bytes back into enums after checking their range.
        return FlatBufGen::AchievementModelV3(static_cast<std::uint8_t>(Key), static_cast<std::uint8_t>(CurrentStage));
    }

    bool operator==(const AchievementModel&) const = default;
};

}  // namespace GameModels
