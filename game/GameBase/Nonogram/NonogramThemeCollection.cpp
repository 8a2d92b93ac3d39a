/*
 * Answers theme lookups from fixed tables: position to key, key to position and key to name. Only
 * the two play orders and the names are written out; the typed key lists and the reverse table are
 * computed from them at compile time, so both directions change together. The header's counts,
 * last keys and IsHard ranges are written separately and must be kept in step with the tables. A
 * level key stores a position, so reordering themes makes existing level keys name other levels.
 */
#include "GameBase/Nonogram/NonogramThemeCollection.h"

#include <array>
#include <string_view>

#include "Core/Exceptions.h"

namespace GameBase::Nonogram {

namespace {

using K = NonogramThemeKey;

// Theme keys by theme index, in the Normal play order.
constexpr std::array<std::uint16_t, NonogramThemeCollection::NormalThemeCount> kNormalOrder = {
    1, 4, 3, 2, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 21, 22, 23, 24, 10, 25, 26, 27, 28, 29, 30, 31, 32, 33,
    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 46, 45, 47, 48, 49,
    50, 51, 60, 61, 63, 64, 65, 62, 90, 91, 92, 121, 124, 127, 129, 130,
    131,
};

// Theme keys by theme index, in the Hard play order.
constexpr std::array<std::uint16_t, NonogramThemeCollection::HardThemeCount> kHardOrder = {
    55, 52, 53, 54, 56, 57, 58, 59, 66, 67, 68, 69, 70, 71, 72, 73,
    74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
    93, 94, 95, 96, 97, 103, 98, 99, 100, 101, 102, 104, 105, 106, 107, 108,
    109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 122, 123, 125, 126,
    128, 132,
};

// Theme names by theme key; the name is the theme's part of its level picture names.
constexpr std::array<std::string_view, NonogramThemeCollection::MaxThemeKey + 1> kNames = {
    "", "Nature", "Animals", "Farm", "Foods", "Desserts",
    "Spring", "Summer", "Fall", "Winter", "Insects", "Dinosaur",
    "Desert", "Arctic", "Ocean", "Fantasy", "Medieval", "Pirate",
    "Space", "Transportation", "", "Fashion", "Music", "Sports",
    "Toy", "Fruits", "Holiday", "Circus", "Cleaning", "Arcade",
    "Literature", "Birds", "Science", "Britain", "Halloween", "Mythology",
    "Apocalypse", "HauntedHouse", "DeepSea", "Hospital", "Festival", "CatsFavorites",
    "Flower", "Weather", "Playground", "Western", "Cooking", "Knitting",
    "Hotel", "Party", "Gardening", "Camping", "BoardGames_Hard", "Vegetable_Hard",
    "Fitness_Hard", "Furniture_Hard", "Nuts_Hard", "Magic_Hard", "Museum_Hard", "Movie_Hard",
    "Cafe", "AmusementPark", "ArtLesson", "Mart", "Constellation", "Finance",
    "Classroom_Hard", "Dinosaur_Hard", "Fairytale_Hard", "Mushroom_Hard", "Laundry_Hard", "Instruments_Hard",
    "Driving_Hard", "CandyStore_Hard", "Office_Hard", "Toy_Hard", "Farm_Hard", "Gems_Hard",
    "Manga_Hard", "Palace_Hard", "Fruits_Hard", "Cave_Hard", "Desserts_Hard", "Ocean_Hard",
    "ValentinesDay_Hard", "Spring_Hard", "Baby_Hard", "Space_Hard", "Picnic_Hard", "Pirates_Hard",
    "Forest", "BathTime", "RockNRoll", "CatThings_Hard", "Jungle_Hard", "Craft_Hard",
    "Stationery_Hard", "BeautySalon_Hard", "Bakery_Hard", "Breakfast_Hard", "Savanna_Hard", "Sleep_Hard",
    "Accessory_Hard", "Summer_Hard", "FastFoods_Hard", "Serenity_Hard", "Fall_Hard", "Dungeon_Hard",
    "Restaurant_Hard", "Flowers_Hard", "Hobbies_Hard", "MedievalCloth_Hard", "Desert_Hard", "SurvivalBackpack_Hard",
    "NightMarket_Hard", "Arctic_Hard", "Art_Hard", "Vehicles_Hard", "Jobs_Hard", "Cupboard_Hard",
    "Winter_Hard", "Dungeon", "ForestAnimals_Hard", "SportsDay_Hard", "TropicalIsland", "Appliances_Hard",
    "Ancient_Hard", "Toolbox", "Birds_Hard", "Countryside", "Movie", "Vegetable",
    "Festival_Hard",
};

// The orders are written as plain numbers, which do not convert to the scoped enum by themselves,
// so each entry is cast here in the same order.
template <std::size_t N>
constexpr std::array<K, N> ToKeys(const std::array<std::uint16_t, N>& raw) {
    std::array<K, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = static_cast<K>(raw[i]);
    return keys;
}

// These arrays live as long as the program, which lets the accessors return spans over them
// without copying.
constexpr std::array<K, NonogramThemeCollection::NormalThemeCount> _indexToKey_Normal = ToKeys(kNormalOrder);
constexpr std::array<K, NonogramThemeCollection::HardThemeCount> _indexToKey_Hard = ToKeys(kHardOrder);

// The inverse of the two play orders: each key's index within its own difficulty.
constexpr std::array<std::uint8_t, NonogramThemeCollection::MaxThemeKey + 1> MakeKeyToIndex() {
    std::array<std::uint8_t, NonogramThemeCollection::MaxThemeKey + 1> table{};
    // Filling with 255 first makes keys found in neither order, 0 and 20, read as NoThemeIndex.
    // Left at zero they would look like the first theme. Real positions end at 65, so 255 cannot
    // clash with one.
    for (auto& v : table) v = 255;
    // Swaps value and position: kNormalOrder[1] is 4, so table[4] becomes 1.
    for (std::size_t i = 0; i < kNormalOrder.size(); ++i) table[kNormalOrder[i]] = static_cast<std::uint8_t>(i);
    // Both orders can share one table because no key is in both; a repeated key would overwrite
    // the earlier position. Positions do repeat between difficulties: key 1 and key 55 both get 0.
    for (std::size_t i = 0; i < kHardOrder.size(); ++i) table[kHardOrder[i]] = static_cast<std::uint8_t>(i);
    return table;
}
constexpr std::array<std::uint8_t, NonogramThemeCollection::MaxThemeKey + 1> _keyToIndex = MakeKeyToIndex();

}  // namespace

NonogramThemeKey NonogramThemeCollection::ToKey(NonogramThemeIndex index, NonogramDifficulty d) {
    const auto list = GetList(d);
    const std::size_t i = static_cast<std::size_t>(index);
    // The limit is the length of the chosen list: index 65 gives key 132 in Hard but throws in
    // Normal. NoThemeIndex, 255, throws in both.
    if (i >= list.size()) throw Core::IndexOutOfRangeException();
    return list[i];
}

// The result carries no difficulty; take that from the key itself before going back through ToKey.
NonogramThemeIndex NonogramThemeCollection::ToIndex(NonogramThemeKey key) {
    const std::size_t k = static_cast<std::size_t>(key);
    // Guards only against keys past the table. Keys 0 and 20 pass and return 255, so callers that
    // may hold them must test for NoThemeIndex.
    if (k >= _keyToIndex.size()) throw Core::IndexOutOfRangeException();
    return static_cast<NonogramThemeIndex>(_keyToIndex[k]);
}

std::span<const NonogramThemeKey> NonogramThemeCollection::NormalArr() { return _indexToKey_Normal; }
std::span<const NonogramThemeKey> NonogramThemeCollection::HardArr() { return _indexToKey_Hard; }
// Whatever IsNormal rejects gets the Hard list, the same split as in the header's counts and
// limits.
std::span<const NonogramThemeKey> NonogramThemeCollection::GetList(NonogramDifficulty d) {
    return NonogramDifficultyUtils::IsNormal(d) ? NormalArr() : HardArr();
}

// Unlike the index lookups, this never throws for an unknown key: 133 gives "Unknown:133". Hard
// names carry their own suffix, which keeps themes on the same subject apart: key 121 is "Dungeon"
// and key 107 is "Dungeon_Hard".
std::string NonogramThemeCollection::ToStringFast(NonogramThemeKey key) {
    const std::size_t k = static_cast<std::size_t>(key);
    if (k >= kNames.size()) return "Unknown:" + std::to_string(k);
    return std::string(kNames[k]);
}

}  // namespace GameBase::Nonogram
