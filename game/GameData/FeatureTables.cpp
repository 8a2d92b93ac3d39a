/*
 * Holds the lookups of several feature tables and the stage rules of achievements. The chore and
 * skin lookups scan their rows in order and return pointers or references into the table, so a
 * result lasts only as long as the rows stay in place. A lookup of a single row throws when
 * nothing matches, while the list of chores by type may be empty.
 */
#include <string>

#include "Core/Exceptions.h"
#include "GameData/AchievementTable.h"
#include "GameData/CatColorSchemeTable.h"
#include "GameData/ChoreTable.h"
#include "GameData/SkinTables.h"

namespace GameData {

using namespace GameBase;

const Engine::Color& CatColorScheme::operator[](CatColorKey key) const {
    switch (key) {
        case CatColorKey::InteriorWall: return InteriorWall;
        case CatColorKey::RibbonFront: return RibbonFront;
        case CatColorKey::RibbonBack: return RibbonBack;
        case CatColorKey::RibbonShadow: return RibbonShadow;
        default: throw Core::ArgumentOutOfRangeException("key", static_cast<std::int32_t>(key));
    }
}

// The pointers refer to elements of _data; adding or removing rows can leave them dangling.
std::vector<const ChoreInfo*> ChoreTable::operator[](GameData::ChoreType type) const {
    std::vector<const ChoreInfo*> rows;
    for (const auto& row : _data)
        if (row.ChoreType == type) rows.push_back(&row);
    return rows;
}

// When two rows share type and sub-key, the earlier one wins.
const ChoreInfo& ChoreTable::Get(GameData::ChoreType type, std::uint8_t subKey) const {
    for (const auto& row : _data)
        if (row.ChoreType == type && row.SubKey == subKey) return row;
    throw Core::InvalidOperationException("Sequence contains no matching element");
}

// Searches by key instead of indexing, because the key values have a gap: Autumn is 6 but fourth
// in order.
const TowerSkinInfo& TowerSkinTable::operator[](TowerSkinKey key) const {
    for (const auto& row : Data)
        if (row.Key == key) return row;
    // The key may be outside the named values; its name then is its number.
    std::string name;
    // ToStringFast throws for unnamed values, which would replace the KeyNotFoundException below;
    // key 4 is therefore reported as "4".
    switch (key) {
        case TowerSkinKey::Day: case TowerSkinKey::Night: case TowerSkinKey::Sunset:
        case TowerSkinKey::Autumn: case TowerSkinKey::Winter: name = TowerSkinKeyUtils::ToStringFast(key); break;
        default: name = std::to_string(static_cast<int>(key));
    }
    throw Core::KeyNotFoundException(name);
}

// Is5 is not consulted: the stored goal is returned for whichever stage is asked.
int AchievementInfo::GetGoalForStage(AchievementStage stage) const {
    switch (stage) {
        case AchievementStage::Stage0: return Goal0;
        case AchievementStage::Stage1: return Goal1;
        case AchievementStage::Stage2: return Goal2;
        case AchievementStage::Stage3: return Goal3;
        case AchievementStage::Stage4: return Goal4;
        case AchievementStage::AllCompleted:
            Logger().Error("GetGoalForStage가 AllCompleted 에 대해서 호출되었습니다: " +
                           std::to_string(static_cast<int>(Key)));
            return 50000;
    }
    throw Core::ArgumentOutOfRangeException("stage", static_cast<int>(stage));
}

AchievementStage AchievementInfo::GetNextStage(AchievementStage stage) const {
    // A three-stage achievement ends at Stage2, so it skips Stage3 and Stage4.
    if (stage == AchievementStage::Stage2 && !Is5) return AchievementStage::AllCompleted;
    // Relies on the stages having consecutive values in the enum.
    return static_cast<AchievementStage>(static_cast<std::uint8_t>(static_cast<int>(stage) + 1));
}

const Core::DebugLogger& AchievementInfo::Logger() {
    static const Core::DebugLogger logger("AchievementInfo");
    return logger;
}

int AchievementTable::CalculateTotalStampCount() const {
    int total = 0;
    // One stamp per stage: two five-stage rows and one three-stage row give 13.
    for (const auto& row : _data) total += row.Is5 ? 5 : 3;
    return total;
}

}  // namespace GameData
