#include "GameBase/NonogramSkinKey.h"

#include "Core/Exceptions.h"
#include "GameBase/IndexCheck.h"

namespace GameBase {

namespace {
const std::array<std::string, NonogramSkinKeyUtils::Count>& Names() {
    static const std::array<std::string, NonogramSkinKeyUtils::Count> table = {
        "SkyDay",   "SkyNight", "CheckGreen",        "CheckRed",            "CheckYellow",       "FruitApple",
        "FruitPineapple", "SkyDawn", "Premium",      "LacePink",            "LaceBlue",          "GinghamCheck_Pink",
        "GinghamCheck_Yellow", "GinghamCheck_Blue", "Jungle", "Pool", "Tropical",
    };
    return table;
}
}  // namespace

const std::array<NonogramSkinKey, NonogramSkinKeyUtils::Count> NonogramSkinKeyUtils::All = {
    NonogramSkinKey::SkyDay,     NonogramSkinKey::SkyNight,          NonogramSkinKey::CheckGreen,
    NonogramSkinKey::CheckRed,   NonogramSkinKey::CheckYellow,       NonogramSkinKey::FruitApple,
    NonogramSkinKey::FruitPineapple, NonogramSkinKey::SkyDawn,       NonogramSkinKey::Premium,
    NonogramSkinKey::LacePink,   NonogramSkinKey::LaceBlue,          NonogramSkinKey::GinghamCheck_Pink,
    NonogramSkinKey::GinghamCheck_Yellow, NonogramSkinKey::GinghamCheck_Blue, NonogramSkinKey::Jungle,
    NonogramSkinKey::Pool,       NonogramSkinKey::Tropical,
};

const std::array<NonogramSkinKey, NonogramSkinKeyUtils::Count> NonogramSkinKeyUtils::Ordered = {
    NonogramSkinKey::SkyDay,     NonogramSkinKey::SkyNight,   NonogramSkinKey::SkyDawn,
    NonogramSkinKey::CheckGreen, NonogramSkinKey::CheckRed,   NonogramSkinKey::CheckYellow,
    NonogramSkinKey::Premium,    NonogramSkinKey::LacePink,   NonogramSkinKey::LaceBlue,
    NonogramSkinKey::FruitApple, NonogramSkinKey::FruitPineapple, NonogramSkinKey::GinghamCheck_Pink,
    NonogramSkinKey::GinghamCheck_Yellow, NonogramSkinKey::GinghamCheck_Blue, NonogramSkinKey::Jungle,
    NonogramSkinKey::Pool,       NonogramSkinKey::Tropical,
};

const std::string& NonogramSkinKeyUtils::ToStringFast(NonogramSkinKey key) {
    const int v = static_cast<int>(key);
    if (v >= Count) throw Core::UnmatchedValueException(v);
    return Names()[v];
}

std::string NonogramSkinKeyUtils::GetAddress(NonogramSkinKey key) { return ToStringFast(key) + " - NonogramSkin"; }

int NonogramSkinKeyUtils::ToIndex(NonogramSkinKey key) { return CheckedIndex(static_cast<int>(key), Count); }

}  // namespace GameBase
