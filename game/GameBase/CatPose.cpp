#include "GameBase/CatPose.h"

#include "Core/Exceptions.h"
#include "GameBase/IndexCheck.h"

namespace GameBase {

float CatPoseUtils::GetOffsetY(CatPoseType pose) {
    switch (pose) {
        case CatPoseType::Sit: return 0.0f;
        case CatPoseType::Lie: return 0.0f;
        case CatPoseType::Bread: return 0.2f;
        case CatPoseType::Bindoong: return 0.0f;
    }
    throw Core::ArgumentOutOfRangeException("thiz", static_cast<int>(pose));
}

CatPoseMask CatPoseUtils::ToPoseMask(CatPoseType pose) {
    // Only the poses below 8 have a bit in the one-byte mask. The shift count is
    // taken modulo 32, so the release value for a stray pose stays defined.
    const int p = CheckedIndex(static_cast<int>(pose), 8);
    return static_cast<CatPoseMask>(static_cast<std::uint8_t>(1u << (static_cast<unsigned>(p) & 31u)));
}

}  // namespace GameBase
