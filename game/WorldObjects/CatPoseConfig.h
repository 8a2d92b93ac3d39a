#pragma once
// The pose table: for each cat pose, the clip sequences a cat plays while it holds
// that pose and their weights, and a weight per pose for a random pose choice. One
// table for every cat, loaded from the address "CatPoseConfig" (a JSON file):
//
//   {"PoseDefs": [{"Type": "Sit", "SequenceNames": ["Sit_Idle", ...], "Weights": [8, ...]}, ...],
//    "Weights": [4, 2, 2, 1]}
//
// The table of the current runtime is held once loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameBase/CatPose.h"

namespace WorldObjects {

struct CatPoseDef {
    GameBase::CatPoseType Type = GameBase::CatPoseType::Sit;
    std::vector<std::string> SequenceNames;
    std::vector<int> Weights;
};

class CatPoseConfig {
public:
    static constexpr const char* Address = "CatPoseConfig";

    // At the index of their pose type's number.
    std::vector<CatPoseDef> PoseDefs;
    // The weight of each pose type for PickRandom.
    std::vector<int> Weights;

    // Reads a table; throws std::runtime_error with the reason for a malformed one
    // (unknown pose, definitions out of pose order, names and weights of different
    // lengths, a weight that is not positive, no sequences).
    static std::shared_ptr<CatPoseConfig> FromJson(std::string_view json);

    // The held table, loading it from its address (waiting for the load) when none is
    // held; throws InvalidOperationException when it cannot be loaded.
    static CatPoseConfig& Instance();
    // A table loaded by other means becomes the held one if none is held yet.
    static void OnLoaded(std::shared_ptr<CatPoseConfig> table);

    // The first definition of the pose; KeyNotFoundException when there is none.
    const CatPoseDef& Item(GameBase::CatPoseType pose) const;
    // A pose of the mask chosen by the table's pose weights (the shared generator).
    const CatPoseDef& PickRandom(GameBase::CatPoseMask mask) const;
    // A pose of the mask, each equally likely.
    const CatPoseDef& PickRandom_NoWeight(GameBase::CatPoseMask mask) const;

private:
    // Scratch space for the weighted choice, all 0 between uses.
    mutable int _weightBuffer[8] = {};
};

}  // namespace WorldObjects
