#pragma once
// The level the play button starts next in each difficulty, and the Normal level at
// which easy mode (pre-crossed cells) was switched off.
#include <cstdint>
#include <optional>

#include "Core/DebugLogger.h"
#include "FlatBufGen/IUserData.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"

namespace GameModels {

class NonogramProgressModel {
public:
    static inline const Core::DebugLogger Logger{"NonogramProgressModel"};
    static constexpr std::uint16_t _easySwitchOffLevelDefault = 0xFFFF;

    // Levels 0 and 0, easy mode on.
    NonogramProgressModel() = default;
    NonogramProgressModel(GameBase::Nonogram::NonogramLevelIndex normalLevel,
                          GameBase::Nonogram::NonogramLevelIndex hardLevel,
                          std::optional<GameBase::Nonogram::NonogramLevelIndex> easySwitchOffLevel);
    NonogramProgressModel(GameBase::Nonogram::NonogramLevelIndex normalLevel,
                          GameBase::Nonogram::NonogramLevelIndex hardLevel, std::uint16_t easySwitchOffLevel)
        : NormalLevel(normalLevel), HardLevel(hardLevel), _easySwitchOffLevel(easySwitchOffLevel) {}
    // Versions 6 to 10. A play level more than one past its difficulty's last level,
    // or an easy-mode limit that names no Normal level, throws UserDataFormatException.
    explicit NonogramProgressModel(const FlatBufGen::NonogramProgressModelV6& stored);
    static NonogramProgressModel CreateInitialState() { return NonogramProgressModel(); }

    // Older stored forms (checked as above): versions 1 to 3 and 4 to 5 start Hard at 0.
    static NonogramProgressModel MigrateFrom(const FlatBufGen::NonogramProgressModelV1& stored);
    static NonogramProgressModel MigrateFrom(const FlatBufGen::NonogramProgressModelV4& stored);
    static NonogramProgressModel MigrateFrom(const FlatBufGen::NonogramProgressModelV6& stored);
    // The play-level repair of versions 1 to 6: a play level that is already completed
    // moves one past the highest completed level of its difficulty.
    static NonogramProgressModel& FixPlayLevel(NonogramProgressModel& model, const FlatBufGen::IUserData& userData);

    GameBase::Nonogram::NonogramLevelIndex NormalLevel = GameBase::Nonogram::NonogramLevelIndex::First;
    GameBase::Nonogram::NonogramLevelIndex HardLevel = GameBase::Nonogram::NonogramLevelIndex::First;

    // NormalLevel for Normal, HardLevel for any other value.
    GameBase::Nonogram::NonogramLevelIndex& operator[](GameBase::Nonogram::NonogramDifficulty difficulty);
    GameBase::Nonogram::NonogramLevelIndex operator[](GameBase::Nonogram::NonogramDifficulty difficulty) const;

    GameBase::Nonogram::NonogramThemeIndex GetThemeIndex(GameBase::Nonogram::NonogramDifficulty difficulty) const;
    // Never past the difficulty's last theme.
    GameBase::Nonogram::NonogramThemeIndex GetThemeIndexOrLast(GameBase::Nonogram::NonogramDifficulty difficulty) const;

    std::optional<GameBase::Nonogram::NonogramLevelIndex> EasySwitchOffLevel() const;
    bool IsEasySwitchOn() const { return _easySwitchOffLevel == _easySwitchOffLevelDefault; }
    bool IsEasySwitchOff() const { return !IsEasySwitchOn(); }
    bool IsEasySwitchOnAt(GameBase::Nonogram::NonogramLevelIndex levelIndex) const;
    // Already off logs "이미 EasySwitch 가 꺼져있는 상태입니다." and stores the new level.
    void TurnOffEasySwitch(GameBase::Nonogram::NonogramLevelIndex levelIndex);

    FlatBufGen::NonogramProgressModelV6 Flat() const {
        return FlatBufGen::NonogramProgressModelV6(static_cast<std::uint16_t>(NormalLevel),
                                                   static_cast<std::uint16_t>(HardLevel), _easySwitchOffLevel);
    }

    bool operator==(const NonogramProgressModel&) const = default;

private:
    std::uint16_t _easySwitchOffLevel = _easySwitchOffLevelDefault;
};

// Whether a level is played in easy mode: always while no switch-off level is set,
// otherwise up to and including that level.
class NonogramEasySwitch {
public:
    static bool IsEasySwitchOnAt(std::optional<GameBase::Nonogram::NonogramLevelIndex> offLevel,
                                 GameBase::Nonogram::NonogramLevelIndex levelIndex) {
        return !offLevel || levelIndex <= *offLevel;
    }
};

}  // namespace GameModels
