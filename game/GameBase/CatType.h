#pragma once
// The fifteen cats that can live in the tower, one floor each, with their text forms,
// asset addresses and unlock order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace GameBase {

enum class CatType : std::uint8_t {
    Normal = 0,
    Rock = 1,
    Nerd = 2,
    Unicorn = 3,
    Boss = 4,
    Dino = 5,
    Tropical = 6,
    Detective = 7,
    Space = 8,
    Wizard = 9,
    Artist = 10,
    Farmer = 11,
    Cartoonist = 12,
    Camper = 13,
    Scientist = 14,
};

class CatTypeUtils {
public:
    static constexpr int Count = 15;

    // The fifteen cats in value order.
    static constexpr std::array<CatType, Count> All = {
        CatType::Normal, CatType::Rock,   CatType::Nerd,   CatType::Unicorn, CatType::Boss,
        CatType::Dino,   CatType::Tropical, CatType::Detective, CatType::Space, CatType::Wizard,
        CatType::Artist, CatType::Farmer, CatType::Cartoonist, CatType::Camper, CatType::Scientist,
    };
    // The order in which cats join the tower; the album and the mission flow walk it.
    static constexpr std::array<CatType, Count> AllInUnlockOrder = {
        CatType::Normal,    CatType::Rock,  CatType::Nerd,   CatType::Boss,   CatType::Tropical,
        CatType::Unicorn,   CatType::Detective, CatType::Dino, CatType::Space, CatType::Wizard,
        CatType::Artist,    CatType::Farmer, CatType::Cartoonist, CatType::Camper, CatType::Scientist,
    };

    // The value as an index, 0 to 14 (debug builds stop on a value that names no cat).
    static int ToIndex(CatType cat);
    // The cat of that value: the low byte, unchecked.
    static constexpr CatType FromIndex(int index) { return static_cast<CatType>(static_cast<std::uint8_t>(index)); }
    static constexpr std::uint32_t ToMask(CatType cat) { return 1u << (static_cast<std::uint32_t>(cat) & 31u); }

    // "Normal" ... "Scientist"; throws ArgumentOutOfRange ("catType") for 15 or more.
    static const std::string& ToStringFast(CatType cat);
    // "00_Normal" ... "14_Scientist"; throws ArgumentOutOfRange ("thiz") for 15 or more.
    static const std::string& ToResourceKeyString(CatType cat);
    // The cat named exactly (case-sensitive) by the text; any other text throws an
    // argument error whose message is the text.
    static CatType Parse(std::string_view text);

    static constexpr CatType RotateRight(CatType cat) {
        return static_cast<CatType>((static_cast<int>(cat) + 1) % Count);
    }
    static constexpr CatType RotateLeft(CatType cat) {
        return static_cast<CatType>((static_cast<int>(cat) + Count - 1) % Count);
    }

    static std::string GetBoxAddress(CatType cat);          // "Box_" + resource key
    static std::string GetCatAddress(CatType cat);          // "Cat_" + resource key
    static std::string GetCatClipAddress(CatType cat);      // "CatAnimation_" + resource key
    static std::string GetCatThumbnailPath(CatType cat);    // "CatThumbnails/" + resource key
    static std::string GetTotemMissionScenario(CatType cat);  // "TotemMission_" + name + "_Complete"
};

}  // namespace GameBase
