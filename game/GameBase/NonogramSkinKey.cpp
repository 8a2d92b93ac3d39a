/*
 * Finds a skin's name by using its key as a position in a fixed table, and builds the asset
 * address from that name. An unknown key therefore throws from GetAddress too.
 */
#include "GameBase/NonogramSkinKey.h"

#include "Core/Exceptions.h"
#include "GameBase/IndexCheck.h"

namespace GameBase {

namespace {
// Entries must stay in the order of the enum values, since position alone links name and key. The
// table is built on the first call and then kept, so returned references stay valid.
const std::array<std::string, NonogramSkinKeyUtils::Count>& Names() {
    static const std::array<std::string, NonogramSkinKeyUtils::Count> table = {
        "SkyDay",   "SkyNight", "CheckGreen",        "CheckRed",            "CheckYellow",       "FruitApple",
        "FruitPineapple", "SkyDawn", "Premium",      "LacePink",            "LaceBlue",          "GinghamCheck_Pink",
        "GinghamCheck_Yellow", "GinghamCheck_Blue", "Jungle", "Pool", "Tropical",
    };
    return table;
}
}  // namespace

const std::string& NonogramSkinKeyUtils::ToStringFast(NonogramSkinKey key) {
    const int v = static_cast<int>(key);
    // The enum is unsigned, so only the upper end needs a test.
    if (v >= Count) throw Core::UnmatchedValueException(v);
    return Names()[v];
}

std::string NonogramSkinKeyUtils::GetAddress(NonogramSkinKey key) { return ToStringFast(key) + " - NonogramSkin"; }

int NonogramSkinKeyUtils::ToIndex(NonogramSkinKey key) { return CheckedIndex(static_cast<int>(key), Count); }

}  // namespace GameBase
