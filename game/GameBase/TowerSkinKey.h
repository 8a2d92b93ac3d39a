#pragma once
// The skins of the tower; each has two parts loaded as separate assets.
#include <array>
#include <cstdint>
#include <string>

namespace GameBase {

// The values 3, 4 and 5 are not used.
enum class TowerSkinKey : std::uint8_t {
    Day = 0,
    Night = 1,
    Sunset = 2,
    Autumn = 6,
    Winter = 7,
};

enum class TowerSkinElementType : std::uint8_t {
    RoofSet = 0,
    Lobby = 1,
};

class TowerSkinKeyUtils {
public:
    // Day, Night, Sunset, Autumn, Winter: value order and the selector's order.
    static constexpr std::array<TowerSkinKey, 5> All = {
        TowerSkinKey::Day, TowerSkinKey::Night, TowerSkinKey::Sunset, TowerSkinKey::Autumn, TowerSkinKey::Winter,
    };
    static constexpr TowerSkinKey Premium = TowerSkinKey::Sunset;

    // "Day" ... "Winter"; any other value throws ArgumentOutOfRange ("value").
    static const std::string& ToStringFast(TowerSkinKey key);
    // "RoofSet" or "Lobby"; any other value throws ArgumentOutOfRange ("value").
    static const std::string& ToStringFast(TowerSkinElementType type);
    static constexpr bool IsPremium(TowerSkinKey key) { return key == TowerSkinKey::Sunset; }
};

}  // namespace GameBase
