#pragma once
// The skins of the puzzle board.
#include <array>
#include <cstdint>
#include <string>

namespace GameBase {

enum class NonogramSkinKey : std::uint8_t {
    SkyDay = 0,
    SkyNight = 1,
    CheckGreen = 2,
    CheckRed = 3,
    CheckYellow = 4,
    FruitApple = 5,
    FruitPineapple = 6,
    SkyDawn = 7,
    Premium = 8,
    LacePink = 9,
    LaceBlue = 10,
    GinghamCheck_Pink = 11,
    GinghamCheck_Yellow = 12,
    GinghamCheck_Blue = 13,
    Jungle = 14,
    Pool = 15,
    Tropical = 16,
};

class NonogramSkinKeyUtils {
public:
    static constexpr int Count = 17;
    // The keys in value order.
    static constexpr std::array<NonogramSkinKey, Count> All = {
        NonogramSkinKey::SkyDay,     NonogramSkinKey::SkyNight,          NonogramSkinKey::CheckGreen,
        NonogramSkinKey::CheckRed,   NonogramSkinKey::CheckYellow,       NonogramSkinKey::FruitApple,
        NonogramSkinKey::FruitPineapple, NonogramSkinKey::SkyDawn,       NonogramSkinKey::Premium,
        NonogramSkinKey::LacePink,   NonogramSkinKey::LaceBlue,          NonogramSkinKey::GinghamCheck_Pink,
        NonogramSkinKey::GinghamCheck_Yellow, NonogramSkinKey::GinghamCheck_Blue, NonogramSkinKey::Jungle,
        NonogramSkinKey::Pool,       NonogramSkinKey::Tropical,
    };
    // The skin selector's display order.
    static constexpr std::array<NonogramSkinKey, Count> Ordered = {
        NonogramSkinKey::SkyDay,     NonogramSkinKey::SkyNight,   NonogramSkinKey::SkyDawn,
        NonogramSkinKey::CheckGreen, NonogramSkinKey::CheckRed,   NonogramSkinKey::CheckYellow,
        NonogramSkinKey::Premium,    NonogramSkinKey::LacePink,   NonogramSkinKey::LaceBlue,
        NonogramSkinKey::FruitApple, NonogramSkinKey::FruitPineapple, NonogramSkinKey::GinghamCheck_Pink,
        NonogramSkinKey::GinghamCheck_Yellow, NonogramSkinKey::GinghamCheck_Blue, NonogramSkinKey::Jungle,
        NonogramSkinKey::Pool,       NonogramSkinKey::Tropical,
    };

    // The key's name; 17 or more throws an unmatched-value error carrying the value.
    static const std::string& ToStringFast(NonogramSkinKey key);
    // Name + " - NonogramSkin": the address of the board skin asset.
    static std::string GetAddress(NonogramSkinKey key);
    static constexpr bool IsPremium(NonogramSkinKey key) { return key == NonogramSkinKey::Premium; }
    // The key as an array index (debug builds stop on a value that names no skin).
    static int ToIndex(NonogramSkinKey key);
};

}  // namespace GameBase
