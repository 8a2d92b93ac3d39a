/*
 * Plain values that describe how a story is staged; they are copied and compared member by member.
 * A locator is a strategy with two integers, and the metadata adds an optional camera size and a
 * music flag to it. Default-constructed metadata equals the totem mission's default.
 */
#pragma once
// Per-story settings kept beside a story: where the cat sits while it plays, the
// camera size of its zoom and whether the cat's theme music plays.
#include <cstdint>
#include <optional>

#include "GameBase/CatPose.h"

namespace ScenarioPlayer {

// With Fixed, Arg1 is the anchor index and Arg2 the pose number. CreateRandom sets both to 0, so
// two random locators made by it compare equal.
struct CatAnchorLocator {
    enum class EStrategy : std::int32_t { Random = 0, Fixed = 1 };

    EStrategy Strategy = EStrategy::Random;
    std::int32_t Arg1 = 0;
    std::int32_t Arg2 = 0;

    static CatAnchorLocator CreateRandom() { return {EStrategy::Random, 0, 0}; }
    static CatAnchorLocator CreateFixed(int anchorIndex, GameBase::CatPoseType poseType) {
        return {EStrategy::Fixed, anchorIndex, static_cast<std::int32_t>(poseType)};
    }

    int _fixed_Arg1() const { return Arg1; }
    void Set_fixed_Arg1(int value) { Arg1 = value; }
    // Only the low byte counts: an Arg2 of 258 (0x102) reads as pose 2. Equality compares the full
    // integer, so 258 and 2 still differ.
    GameBase::CatPoseType _fixed_Arg2() const { return static_cast<GameBase::CatPoseType>(Arg2 & 0xFF); }
    void Set_fixed_Arg2(GameBase::CatPoseType pose) { Arg2 = static_cast<std::int32_t>(pose); }
    void DeconstructFixed(int& anchorIndex, GameBase::CatPoseType& poseType) const {
        anchorIndex = _fixed_Arg1();
        poseType = _fixed_Arg2();
    }
    bool operator==(const CatAnchorLocator&) const = default;
};

struct ScenarioMetadata {
    static constexpr float DefaultCameraSize = 5.4f;

    ::ScenarioPlayer::CatAnchorLocator CatAnchorLocator;
    // Tells a given size from none, since CameraSize is 0 when no size was given. A given 5.4 and
    // no size yield the same camera size but compare unequal.
    bool CameraSize_Override = false;
    float CameraSize = 0;
    bool ChangeBgm = false;

    ScenarioMetadata() = default;
    ScenarioMetadata(::ScenarioPlayer::CatAnchorLocator locator, std::optional<float> cameraSize, bool changeBgm)
        : CatAnchorLocator(locator),
          CameraSize_Override(cameraSize.has_value()),
          CameraSize(cameraSize.value_or(0)),
          ChangeBgm(changeBgm) {}

    // Read the size through this method; the bare field holds 0 when there is no override.
    float GetCameraSizeOrDefault() const { return CameraSize_Override ? CameraSize : DefaultCameraSize; }

    // Differs from the totem default only in changing the music.
    static ScenarioMetadata CreateDefaultForCatMission() {
        return ScenarioMetadata(CatAnchorLocator::CreateRandom(), std::nullopt, true);
    }
    static ScenarioMetadata CreateDefaultForTotemMission() {
        return ScenarioMetadata(CatAnchorLocator::CreateRandom(), std::nullopt, false);
    }
    bool operator==(const ScenarioMetadata&) const = default;
};

}  // namespace ScenarioPlayer
