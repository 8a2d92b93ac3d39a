/*
 * Turns a level key into a playable board: it loads the picture, then appends extra hint cells.
 * The key and the easy-mode switch decide how many cells, and a fixed-seed draw decides which.
 * Everything is computed from the arguments and the loaded data, with no state kept between calls.
 */
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"

#include <algorithm>

#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameData/NonogramLevelLoader.h"
#include "GameFeature.NonogramGame/SubtractiveRandom.h"
#include "GameModels/NonogramProgressModel.h"

namespace GameFeature::NonogramGame {

using namespace GameBase::Nonogram;

LevelData NonogramLevelDataFactory::Create(NonogramLevelKey levelKey, SwitchOffLevel switchOffLevel) {
    const NonogramThemeLevelKey themeLevel = NonogramLevelConverter::ToThemeLevelKey(levelKey);
    const bool tryEasy = levelKey.Difficulty == NonogramDifficulty::Normal &&
                         GameModels::NonogramEasySwitch::IsEasySwitchOnAt(switchOffLevel, levelKey.LevelIndex);
    GameData::NonogramLevelLoader::LevelTexture texture;
    LevelData levelData = GameData::NonogramLevelLoader::CreateLevelData(themeLevel, tryEasy, texture);
    return AddExtraHints(std::move(levelData), levelKey, switchOffLevel);
}

LevelData NonogramLevelDataFactory::AddExtraHints(LevelData levelData, NonogramLevelKey levelKey,
                                                  SwitchOffLevel switchOffLevel) {
    // Tests the size of the picture actually loaded, which may be the easy one.
    if (levelData.Size == 5) return levelData;
    const int count = CalculateExtraHintCount(levelKey, switchOffLevel);
    if (count == 0) return levelData;
    return levelData.AppendHints(CreateExtraHints(levelData, count));
}

int NonogramLevelDataFactory::CalculateExtraHintCount(NonogramLevelKey levelKey, SwitchOffLevel switchOffLevel) {
    const int index = static_cast<int>(levelKey.LevelIndex);
    // Hard level 3 gets 10 - 3 = 7 cells, and level 10 onwards gets none.
    if (levelKey.Difficulty == NonogramDifficulty::Hard) return index < 10 ? 10 - index : 0;
    if (GameModels::NonogramEasySwitch::IsEasySwitchOnAt(switchOffLevel, levelKey.LevelIndex)) return 30;
    // Reached only when easy mode is off at this level. With the switch at 5, level 8 gives d = 3
    // and 32 - 6 = 26 cells; from d = 16 on the count is 0.
    const int d = index - static_cast<int>(*switchOffLevel);
    return 2 * d <= 32 ? 32 - 2 * d : 0;
}

std::vector<Coord> NonogramLevelDataFactory::CreateExtraHints(const LevelData& levelData, int count) {
    const int size = levelData.Size;
    std::vector<Coord> candidates;
    candidates.reserve(static_cast<std::size_t>(size) * size);
    const auto* hints = levelData.Hints.get();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Coord c(x, y);
            if (!CellTypeUtils::IsEmpty(levelData(x, y))) continue;
            if (hints && std::find(hints->begin(), hints->end(), c) != hints->end()) continue;
            candidates.push_back(c);
        }
    int n = count;
    // With 52 candidates the limit is 20.8, cut to 20, so a request for 26 yields 20.
    const float limit = static_cast<float>(candidates.size()) * 0.4f;
    if (limit < static_cast<float>(count)) n = static_cast<int>(limit);
    SubtractiveRandom random(0);
    std::vector<Coord> result;
    result.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 0; k < n && !candidates.empty(); ++k) {
        const int i = random.Next(0, static_cast<int>(candidates.size()));
        result.push_back(candidates[static_cast<std::size_t>(i)]);
        // Removing the cell prevents duplicates. The erase also keeps the remaining order, on
        // which later draws depend; swapping in the last element would change the cells that
        // existing levels get.
        candidates.erase(candidates.begin() + i);
    }
    return result;
}

}  // namespace GameFeature::NonogramGame
