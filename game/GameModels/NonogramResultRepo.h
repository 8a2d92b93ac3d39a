#pragma once
// The best stars of every level of one difficulty: one NonogramThemeResult word per
// theme, with cached counts of cleared levels, fully cleared themes and stars.
#include <cstdint>
#include <vector>

#include "FlatBufGen/IUserData.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameModels/NonogramThemeResult.h"
#include "flatbuffers/flatbuffers.h"

namespace GameModels {

class NonogramResultRepo {
public:
    // One zero word per theme of the difficulty.
    explicit NonogramResultRepo(GameBase::Nonogram::NonogramDifficulty difficulty);
    // Lengthened with zero words to the theme count when shorter; a longer array is
    // kept whole.
    NonogramResultRepo(std::vector<std::uint32_t> words, GameBase::Nonogram::NonogramDifficulty difficulty);
    static NonogramResultRepo CreateInitialState(GameBase::Nonogram::NonogramDifficulty difficulty) {
        return NonogramResultRepo(difficulty);
    }
    // The stored result vectors of any schema version; versions without a Hard vector
    // give an empty Hard repository. A non-zero word past the difficulty's last theme
    // throws UserDataFormatException.
    static NonogramResultRepo CreateNormalMode(const FlatBufGen::IUserData& userData);
    static NonogramResultRepo CreateHardMode(const FlatBufGen::IUserData& userData);

    GameBase::Nonogram::NonogramDifficulty Difficulty() const { return _difficulty; }
    int ThemeWordCount() const { return static_cast<int>(_data.size()); }

    // A theme index beyond the words throws ArgumentOutOfRange ("themeIndex").
    NonogramThemeResult operator[](GameBase::Nonogram::NonogramThemeIndex themeIndex) const;

    // False beyond the difficulty's last level and beyond the stored words.
    bool IsCompleted(GameBase::Nonogram::NonogramLevelIndex levelIndex) const;
    bool IsCompleted(GameBase::Nonogram::NonogramThemeIndex themeIndex, GameBase::Nonogram::NonogramThemeLevel level) const;
    bool IsNotCompleted(GameBase::Nonogram::NonogramLevelIndex levelIndex) const { return !IsCompleted(levelIndex); }
    bool HasPlayed(GameBase::Nonogram::NonogramThemeIndex themeIndex) const;

    int GetStarCount(GameBase::Nonogram::NonogramLevelIndex levelIndex) const;
    int GetStarCount(GameBase::Nonogram::NonogramThemeIndex themeIndex, GameBase::Nonogram::NonogramThemeLevel level) const;
    int CountThemeStars(GameBase::Nonogram::NonogramThemeIndex themeIndex) const;

    int CountCompletedLevel() const;
    int CountTotalStars() const;
    // Themes whose every level has stars.
    int CountCompletedTheme() const;

    // Replaces the level's stars (callers pass the better of old and new) and keeps
    // the caches up to date.
    void SetCompleted(GameBase::Nonogram::NonogramLevelIndex levelIndex, int stars);
    void SetCompleted(GameBase::Nonogram::NonogramThemeIndex themeIndex, GameBase::Nonogram::NonogramThemeLevel level,
                      int stars);

    // One past the highest cleared level (0 when none is cleared).
    GameBase::Nonogram::NonogramLevelIndex CalculateLevelToPlay() const;

    void ResetCache() const;

    // The words up to the last non-zero one (empty when all are zero).
    std::vector<std::uint32_t> Flat() const;
    flatbuffers::Offset<flatbuffers::Vector<std::uint32_t>> Flat(flatbuffers::FlatBufferBuilder& builder) const;

    // Developer tools.
    void DebugSetThemeResult(GameBase::Nonogram::NonogramThemeIndex themeIndex, std::uint32_t word);
    void DebugSetAsPerfect(GameBase::Nonogram::NonogramThemeIndex themeIndex);
    void DebugSetAsSolved(GameBase::Nonogram::NonogramLevelIndex levelIndex, int stars);
    void DebugSetAsUnsolved(GameBase::Nonogram::NonogramLevelIndex levelIndex);
    void DebugSetAllAsSolved(int stars);
    void DebugSetAllAsUnsolved();

    // The same difficulty and words; the caches are not compared.
    bool operator==(const NonogramResultRepo& other) const {
        return _difficulty == other._difficulty && _data == other._data;
    }

private:
    std::uint32_t& Word(GameBase::Nonogram::NonogramThemeIndex themeIndex);
    std::uint32_t Word(GameBase::Nonogram::NonogramThemeIndex themeIndex) const;
    void RecountLevelsAndStars() const;
    std::size_t StoredLength() const;

    std::vector<std::uint32_t> _data;
    GameBase::Nonogram::NonogramDifficulty _difficulty;
    mutable std::int32_t _completedLevelCount = -1;
    mutable std::int32_t _completedThemeCount = -1;
    mutable std::int32_t _starCount = -1;
};

// The two result repositories of one record.
class NonogramResultAccessor {
public:
    NonogramResultAccessor(NonogramResultRepo& normal, NonogramResultRepo& hard) : _normal(&normal), _hard(&hard) {}

    NonogramResultRepo& Normal() const { return *_normal; }
    NonogramResultRepo& Hard() const { return *_hard; }
    // Normal for Normal, Hard for any other value.
    NonogramResultRepo& operator[](GameBase::Nonogram::NonogramDifficulty difficulty) const {
        return GameBase::Nonogram::NonogramDifficultyUtils::IsNormal(difficulty) ? *_normal : *_hard;
    }

    bool IsCompleted(const GameBase::Nonogram::NonogramLevelKey& key) const {
        return (*this)[key.Difficulty].IsCompleted(key.LevelIndex);
    }
    int CountCompletedLevel() const { return _normal->CountCompletedLevel() + _hard->CountCompletedLevel(); }
    int CountCompletedTheme() const { return _normal->CountCompletedTheme() + _hard->CountCompletedTheme(); }
    int CountTotalStars() const { return _normal->CountTotalStars() + _hard->CountTotalStars(); }

private:
    NonogramResultRepo* _normal;
    NonogramResultRepo* _hard;
};

}  // namespace GameModels
