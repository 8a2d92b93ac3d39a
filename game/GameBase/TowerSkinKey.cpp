/*
 * Turns skin keys and part types into fixed names, returned by reference to strings that live
 * inside each function.
 */
#include "GameBase/TowerSkinKey.h"

#include "Core/Exceptions.h"

namespace GameBase {

const std::string& TowerSkinKeyUtils::ToStringFast(TowerSkinKey key) {
    // Built on the first call and kept until the program exits, so callers may hold the returned
    // reference.
    static const std::string day = "Day", night = "Night", sunset = "Sunset", autumn = "Autumn", winter = "Winter";
    switch (key) {
        case TowerSkinKey::Day: return day;
        case TowerSkinKey::Night: return night;
        case TowerSkinKey::Sunset: return sunset;
        case TowerSkinKey::Autumn: return autumn;
        case TowerSkinKey::Winter: return winter;
    }
    // Reached by values without a name, such as 3 cast to the enum.
    throw Core::ArgumentOutOfRangeException("value", static_cast<int>(key));
}

const std::string& TowerSkinKeyUtils::ToStringFast(TowerSkinElementType type) {
    static const std::string roofSet = "RoofSet", lobby = "Lobby";
    switch (type) {
        case TowerSkinElementType::RoofSet: return roofSet;
        case TowerSkinElementType::Lobby: return lobby;
    }
    throw Core::ArgumentOutOfRangeException("value", static_cast<int>(type));
}

}  // namespace GameBase
