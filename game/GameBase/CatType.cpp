/*
 * Maps cat values to names and resource keys, builds addresses from them, and parses names back.
 * Both text tables are indexed by the cat's value, so their order must follow the enum. The
 * address builders go through the checked lookups, so a value outside the tables throws there.
 */
#include "GameBase/CatType.h"

#include "Core/Exceptions.h"
#include "GameBase/IndexCheck.h"

namespace GameBase {

namespace {

const std::array<std::string, CatTypeUtils::Count>& Names() {
    // Parse turns a position here back into a cat. A name left out would compile and leave an
    // empty string at the end.
    static const std::array<std::string, CatTypeUtils::Count> table = {
        "Normal", "Rock",   "Nerd",   "Unicorn", "Boss",       "Dino",   "Tropical",  "Detective",
        "Space",  "Wizard", "Artist", "Farmer",  "Cartoonist", "Camper", "Scientist",
    };
    return table;
}

const std::array<std::string, CatTypeUtils::Count>& ResourceKeys() {
    // The two digits repeat the cat's value, as in "08_Space" at position 8.
    static const std::array<std::string, CatTypeUtils::Count> table = {
        "00_Normal", "01_Rock",   "02_Nerd",   "03_Unicorn", "04_Boss",       "05_Dino",   "06_Tropical",  "07_Detective",
        "08_Space",  "09_Wizard", "10_Artist", "11_Farmer",  "12_Cartoonist", "13_Camper", "14_Scientist",
    };
    return table;
}

}  // namespace

int CatTypeUtils::ToIndex(CatType cat) { return CheckedIndex(static_cast<int>(cat), Count); }

const std::string& CatTypeUtils::ToStringFast(CatType cat) {
    const int v = static_cast<int>(cat);
    // The enum is an unsigned byte, so v cannot be negative and the upper bound is enough.
    if (v >= Count) throw Core::ArgumentOutOfRangeException("catType", v);
    return Names()[v];
}

const std::string& CatTypeUtils::ToResourceKeyString(CatType cat) {
    const int v = static_cast<int>(cat);
    if (v >= Count) throw Core::ArgumentOutOfRangeException("thiz", v);
    return ResourceKeys()[v];
}

CatType CatTypeUtils::Parse(std::string_view text) {
    // "Rock" matches at 1 and gives CatType::Rock; "rock" and "01_Rock" match nothing and reach
    // the throw.
    for (int i = 0; i < Count; ++i)
        if (Names()[i] == text) return static_cast<CatType>(i);
    throw Core::ArgumentException(std::string(text));
}

std::string CatTypeUtils::GetBoxAddress(CatType cat) { return "Box_" + ToResourceKeyString(cat); }
std::string CatTypeUtils::GetCatAddress(CatType cat) { return "Cat_" + ToResourceKeyString(cat); }
std::string CatTypeUtils::GetCatClipAddress(CatType cat) { return "CatAnimation_" + ToResourceKeyString(cat); }
std::string CatTypeUtils::GetCatThumbnailPath(CatType cat) { return "CatThumbnails/" + ToResourceKeyString(cat); }
// Uses the plain name, not the numbered key: Rock gives "TotemMission_Rock_Complete".
std::string CatTypeUtils::GetTotemMissionScenario(CatType cat) {
    return "TotemMission_" + ToStringFast(cat) + "_Complete";
}

}  // namespace GameBase
