/*
 * Loads, migrates and repairs the next play level of both difficulties and the easy-mode
 * switch-off level. The stored forms pass through the same two range checks, and the older ones
 * get defaults for what they did not hold. FixPlayLevel is a separate step that runs on a finished
 * model and compares it with the results in the same user data. The switch-off level is held as a
 * raw 16-bit value whose default means that easy mode is still on, and the accessors turn it into
 * an optional.
 */
#include "GameModels/NonogramProgressModel.h"

#include <algorithm>

#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/StoredValueCheck.h"

namespace GameModels {

using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramDifficultyUtils;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelIndexUtils;
using GameBase::Nonogram::NonogramThemeCollection;
using GameBase::Nonogram::NonogramThemeIndex;

namespace {
// A play level may stand one past the last level once every level is cleared.
NonogramLevelIndex StoredPlayLevel(std::uint16_t value, NonogramDifficulty difficulty, const char* what) {
    // The comparison is with the count, not the last index: with 100 levels, 99 is the last level,
    // 100 passes as "all cleared" and 101 fails.
    if (value > NonogramThemeCollection::LevelCount(difficulty)) StoredValueCheck::Fail(what, value);
    return static_cast<NonogramLevelIndex>(value);
}

// The default 0xFFFF lies outside the level range but means that easy mode is on, so it is let
// through before the range check.
std::uint16_t StoredEasySwitchOffLevel(std::uint16_t value) {
    if (value != NonogramProgressModel::_easySwitchOffLevelDefault && value > NonogramThemeCollection::LastNormalLevelIndex)
        StoredValueCheck::Fail("easy-mode switch-off level", value);
    return value;
}
}  // namespace

// An empty optional is stored as the 0xFFFF default, the reverse of what EasySwitchOffLevel does
// when reading.
NonogramProgressModel::NonogramProgressModel(NonogramLevelIndex normalLevel, NonogramLevelIndex hardLevel,
                                             std::optional<NonogramLevelIndex> easySwitchOffLevel)
    : NormalLevel(normalLevel),
      HardLevel(hardLevel),
      _easySwitchOffLevel(easySwitchOffLevel ? static_cast<std::uint16_t>(*easySwitchOffLevel) : _easySwitchOffLevelDefault) {}

NonogramProgressModel::NonogramProgressModel(const FlatBufGen::NonogramProgressModelV6& stored)
    : NormalLevel(StoredPlayLevel(stored.NormalLevel(), NonogramDifficulty::Normal, "normal play level")),
      HardLevel(StoredPlayLevel(stored.HardLevel(), NonogramDifficulty::Hard, "hard play level")),
      _easySwitchOffLevel(StoredEasySwitchOffLevel(stored.EasySwitchOffLevel())) {}

// This form holds a single play level, which is taken as the Normal one. The default passed last
// is a std::uint16_t, so the raw-value constructor is chosen, not the one taking an optional.
NonogramProgressModel NonogramProgressModel::MigrateFrom(const FlatBufGen::NonogramProgressModelV1& stored) {
    return NonogramProgressModel(StoredPlayLevel(stored.PlayLevelIndex(), NonogramDifficulty::Normal, "normal play level"),
                                 NonogramLevelIndex::First, _easySwitchOffLevelDefault);
}

NonogramProgressModel NonogramProgressModel::MigrateFrom(const FlatBufGen::NonogramProgressModelV4& stored) {
    return NonogramProgressModel(StoredPlayLevel(stored.PlayLevelIndex(), NonogramDifficulty::Normal, "normal play level"),
                                 NonogramLevelIndex::First, StoredEasySwitchOffLevel(stored.EasySwitchOffLevel()));
}

NonogramProgressModel NonogramProgressModel::MigrateFrom(const FlatBufGen::NonogramProgressModelV6& stored) {
    return NonogramProgressModel(stored);
}

// Changes the model passed in and returns that same object. Each difficulty is repaired on its
// own, and a play level that is not yet completed stays where it is, even if higher levels are
// cleared. With levels 0 to 7 cleared, a play level of 3 becomes 8.
NonogramProgressModel& NonogramProgressModel::FixPlayLevel(NonogramProgressModel& model,
                                                           const FlatBufGen::IUserData& userData) {
    const NonogramResultRepo normal = NonogramResultRepo::CreateNormalMode(userData);
    const NonogramResultRepo hard = NonogramResultRepo::CreateHardMode(userData);
    // IsCompleted is false for a level past the last one, so a play level that already stands
    // there is left alone.
    if (normal.IsCompleted(model.NormalLevel)) model.NormalLevel = normal.CalculateLevelToPlay();
    if (hard.IsCompleted(model.HardLevel)) model.HardLevel = hard.CalculateLevelToPlay();
    return model;
}

NonogramLevelIndex& NonogramProgressModel::operator[](NonogramDifficulty difficulty) {
    return NonogramDifficultyUtils::IsNormal(difficulty) ? NormalLevel : HardLevel;
}

NonogramLevelIndex NonogramProgressModel::operator[](NonogramDifficulty difficulty) const {
    return NonogramDifficultyUtils::IsNormal(difficulty) ? NormalLevel : HardLevel;
}

NonogramThemeIndex NonogramProgressModel::GetThemeIndex(NonogramDifficulty difficulty) const {
    return NonogramLevelIndexUtils::GetThemeIndex((*this)[difficulty], difficulty);
}

// Once every level is cleared the play level stands past the last one, and the theme worked out
// from it can lie past the last theme; the minimum keeps the result usable as a theme of this
// difficulty.
NonogramThemeIndex NonogramProgressModel::GetThemeIndexOrLast(NonogramDifficulty difficulty) const {
    return std::min(GetThemeIndex(difficulty), NonogramThemeCollection::LastThemeIndex(difficulty));
}

// Callers get an empty optional instead of the 0xFFFF default, which would otherwise look like a
// very high level.
std::optional<NonogramLevelIndex> NonogramProgressModel::EasySwitchOffLevel() const {
    if (IsEasySwitchOn()) return std::nullopt;
    return static_cast<NonogramLevelIndex>(_easySwitchOffLevel);
}

// The switch-off level itself still counts as easy: with 12 stored, level 12 is easy and level 13
// is not.
bool NonogramProgressModel::IsEasySwitchOnAt(NonogramLevelIndex levelIndex) const {
    return NonogramEasySwitch::IsEasySwitchOnAt(EasySwitchOffLevel(), levelIndex);
}

// The error is only logged and the new level replaces the old one. The level must not be 0xFFFF,
// since that would read back as easy mode being on.
void NonogramProgressModel::TurnOffEasySwitch(NonogramLevelIndex levelIndex) {
    if (IsEasySwitchOff()) Logger.Error("이미 EasySwitch 가 꺼져있는 상태입니다.");
    _easySwitchOffLevel = static_cast<std::uint16_t>(levelIndex);
}

}  // namespace GameModels
