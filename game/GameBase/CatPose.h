#pragma once
// The poses a cat actor can take, and sets of them.
#include <cstdint>

#include "Core/BitField32.h"

namespace GameBase {

enum class CatPoseType : std::uint8_t {
    Sit = 0,
    Lie = 1,
    Bread = 2,
    Bindoong = 3,
};

// A set of poses: bit (1 << pose).
enum class CatPoseMask : std::uint8_t {
    Sit = 1,
    Lie = 2,
    Bread = 4,
    Bindoong = 8,
    All = 15,
};

constexpr CatPoseMask operator|(CatPoseMask a, CatPoseMask b) {
    return static_cast<CatPoseMask>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CatPoseMask operator&(CatPoseMask a, CatPoseMask b) {
    return static_cast<CatPoseMask>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

class CatPoseUtils {
public:
    // The vertical offset of the cat's animation inside its actor in that pose;
    // throws ArgumentOutOfRange ("thiz") for 4 or more.
    static float GetOffsetY(CatPoseType pose);
    // 1 << pose. A pose of 32 (what an empty mask converts to) names nothing: debug
    // builds stop on it.
    static CatPoseMask ToPoseMask(CatPoseType pose);
    // The pose of the lowest bit of the mask; the empty mask gives 32, which is no pose.
    static constexpr CatPoseType ToPoseType(CatPoseMask mask) {
        const std::uint32_t m = static_cast<std::uint8_t>(mask);
        if (m == 0) return static_cast<CatPoseType>(32);
        std::uint8_t i = 0;
        while (((m >> i) & 1u) == 0) ++i;
        return static_cast<CatPoseType>(i);
    }
    static Core::BitField32 ToBitField(CatPoseMask mask) {
        return Core::BitField32(static_cast<std::uint32_t>(static_cast<std::uint8_t>(mask)));
    }
    static constexpr bool HasFlagFast(CatPoseMask mask, CatPoseMask other) {
        return (static_cast<std::uint8_t>(mask) & static_cast<std::uint8_t>(other)) != 0;
    }
    static constexpr bool HasFlagFast(CatPoseMask mask, CatPoseType pose) {
        return (static_cast<std::uint8_t>(mask) & (1u << (static_cast<std::uint8_t>(pose) & 31u))) != 0;
    }
};

}  // namespace GameBase
