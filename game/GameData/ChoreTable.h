#pragma once
// The chores a cat can suggest: what the player cleans or collects and with which items.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace GameData {

enum class ChoreType : std::int32_t {
    CleanRoom = 0,
    CollectThings = 2,
};

class ChoreInfo {
public:
    GameData::ChoreType ChoreType = GameData::ChoreType::CleanRoom;
    std::uint8_t SubKey = 0;
    std::string ItemIcon;                  // resource path of the icon
    std::vector<std::string> ItemPrefabs;  // resource paths of item templates; one is picked at random
    std::vector<std::string> ItemSprites;  // resource paths of item pictures; one is picked at random
};

class ChoreTable {
public:
    std::vector<ChoreInfo> _data;

    // The rows of that type in list order.
    std::vector<const ChoreInfo*> operator[](GameData::ChoreType type) const;
    // The first row of that type and sub-key; throws Core::InvalidOperationException when none.
    const ChoreInfo& operator[](std::pair<GameData::ChoreType, std::uint8_t> key) const { return Get(key.first, key.second); }
    const ChoreInfo& Get(GameData::ChoreType type, std::uint8_t subKey) const;

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }
};

}  // namespace GameData
