/*
 * Stores the stars of one difficulty as packed words indexed by theme and derives completion,
 * totals and the next play level from them. Level indexes are split into a theme and a level
 * within it, and NonogramThemeResult does the packing and unpacking of the word. Three lazily
 * filled caches hold the totals, with -1 meaning not counted yet. Code that changes a word must
 * therefore either adjust the caches by the difference, as SetCompleted does, or drop them with
 * ResetCache. Saving cuts trailing zero words, and the constructor puts them back on loading.
 */
#include "GameModels/NonogramResultRepo.h"

#include "Core/Exceptions.h"
#include "GameModels/FlatVectorWriter.h"
#include "GameModels/StoredValueCheck.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"

namespace GameModels {

using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramDifficultyUtils;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelIndexUtils;
using GameBase::Nonogram::NonogramThemeCollection;
using GameBase::Nonogram::NonogramThemeIndex;
using GameBase::Nonogram::NonogramThemeLevel;

namespace {
// A stored word past the difficulty's last theme would name levels beyond the
// catalogue (and move the play level there), so only zero words may stand there.
std::vector<std::uint32_t> ReadWords(int length, NonogramDifficulty difficulty, auto&& word) {
    // Zero words past the last theme are accepted and kept, so the result can be longer than the
    // theme count. A negative length gives an empty vector.
    const int themes = NonogramThemeCollection::ThemeCount(difficulty);
    std::vector<std::uint32_t> words;
    words.reserve(static_cast<std::size_t>(length > 0 ? length : 0));
    for (int i = 0; i < length; ++i) {
        const std::uint32_t value = word(i);
        if (i >= themes && value != 0) StoredValueCheck::Fail("result word beyond the last theme", i);
        words.push_back(value);
    }
    return words;
}
}  // namespace

NonogramResultRepo::NonogramResultRepo(NonogramDifficulty difficulty)
    : _data(static_cast<std::size_t>(NonogramThemeCollection::ThemeCount(difficulty)), 0u), _difficulty(difficulty) {}

NonogramResultRepo::NonogramResultRepo(std::vector<std::uint32_t> words, NonogramDifficulty difficulty)
    : _data(std::move(words)), _difficulty(difficulty) {
    const auto count = static_cast<std::size_t>(NonogramThemeCollection::ThemeCount(difficulty));
    // Padding gives each theme of the difficulty a word, so themes that were cut off as trailing
    // zeros when saved can be read and written again.
    if (_data.size() < count) _data.resize(count, 0u);
}

NonogramResultRepo NonogramResultRepo::CreateNormalMode(const FlatBufGen::IUserData& userData) {
    return NonogramResultRepo(ReadWords(userData.NonogramNormalModeResultLength(), NonogramDifficulty::Normal,
                                        [&](int i) { return userData.NonogramNormalModeResult(i); }),
                              NonogramDifficulty::Normal);
}

NonogramResultRepo NonogramResultRepo::CreateHardMode(const FlatBufGen::IUserData& userData) {
    return NonogramResultRepo(ReadWords(userData.NonogramHardModeResultLength(), NonogramDifficulty::Hard,
                                        [&](int i) { return userData.NonogramHardModeResult(i); }),
                              NonogramDifficulty::Hard);
}

// The single bounds check for reading and writing words by theme. The reference it returns
// bypasses the caches, so a caller that writes through it must bring them up to date.
std::uint32_t& NonogramResultRepo::Word(NonogramThemeIndex themeIndex) {
    const auto index = static_cast<std::size_t>(themeIndex);
    if (index >= _data.size()) throw Core::ArgumentOutOfRangeException("themeIndex", static_cast<int>(index));
    return _data[index];
}

// The const_cast only shares the bounds check; the word is returned by value and nothing is
// changed.
std::uint32_t NonogramResultRepo::Word(NonogramThemeIndex themeIndex) const {
    return const_cast<NonogramResultRepo&>(*this).Word(themeIndex);
}

NonogramThemeResult NonogramResultRepo::operator[](NonogramThemeIndex themeIndex) const {
    return NonogramThemeResult(Word(themeIndex), _difficulty);
}

bool NonogramResultRepo::IsCompleted(NonogramLevelIndex levelIndex) const {
    // Tested before the index is split, because a play level may stand one past the last level.
    // NonogramProgressModel::FixPlayLevel relies on getting false for it.
    if (levelIndex > NonogramThemeCollection::LastLevelIndex(_difficulty)) return false;
    const auto [theme, level] = NonogramLevelIndexUtils::Deconstruct(levelIndex, _difficulty);
    return IsCompleted(theme, level);
}

// An index beyond the words means not completed here, whereas operator[] would throw for it.
bool NonogramResultRepo::IsCompleted(NonogramThemeIndex themeIndex, NonogramThemeLevel level) const {
    if (static_cast<std::size_t>(themeIndex) >= _data.size()) return false;
    return (*this)[themeIndex].IsCompleted(level);
}

bool NonogramResultRepo::HasPlayed(NonogramThemeIndex themeIndex) const {
    const auto index = static_cast<std::size_t>(themeIndex);
    return index < _data.size() && _data[index] != 0;
}

// Unlike IsCompleted, this has no range test of its own; a level whose theme lies beyond the words
// throws from Word.
int NonogramResultRepo::GetStarCount(NonogramLevelIndex levelIndex) const {
    const auto [theme, level] = NonogramLevelIndexUtils::Deconstruct(levelIndex, _difficulty);
    return GetStarCount(theme, level);
}

int NonogramResultRepo::GetStarCount(NonogramThemeIndex themeIndex, NonogramThemeLevel level) const {
    return (*this)[themeIndex].GetStarCount(level);
}

int NonogramResultRepo::CountThemeStars(NonogramThemeIndex themeIndex) const { return (*this)[themeIndex].CountStars(); }

// Fills both caches in one pass, since CountStars gives the star total and the level count of a
// word together. It is const because the caches are mutable and the words stay untouched.
void NonogramResultRepo::RecountLevelsAndStars() const {
    _completedLevelCount = 0;
    _starCount = 0;
    for (std::uint32_t word : _data) {
        // A zero word holds no stars and no cleared levels, so it can add nothing.
        if (word == 0) continue;
        int levels = 0;
        _starCount += NonogramThemeResult(word, _difficulty).CountStars(levels);
        _completedLevelCount += levels;
    }
}

int NonogramResultRepo::CountCompletedLevel() const {
    if (_completedLevelCount < 0 || _starCount < 0) RecountLevelsAndStars();
    return _completedLevelCount;
}

int NonogramResultRepo::CountTotalStars() const {
    if (_completedLevelCount < 0 || _starCount < 0) RecountLevelsAndStars();
    return _starCount;
}

// Cached apart from the level and star counts, so asking for those does not pay for the theme
// check, nor the reverse.
int NonogramResultRepo::CountCompletedTheme() const {
    if (_completedThemeCount < 0) {
        _completedThemeCount = 0;
        for (std::uint32_t word : _data)
            if (NonogramThemeResult(word, _difficulty).IsCompletedAll()) ++_completedThemeCount;
    }
    return _completedThemeCount;
}

void NonogramResultRepo::SetCompleted(NonogramLevelIndex levelIndex, int stars) {
    const auto [theme, level] = NonogramLevelIndexUtils::Deconstruct(levelIndex, _difficulty);
    SetCompleted(theme, level, stars);
}

void NonogramResultRepo::SetCompleted(NonogramThemeIndex themeIndex, NonogramThemeLevel level, int stars) {
    std::uint32_t& word = Word(themeIndex);
    NonogramThemeResult result(word, _difficulty);
    // The old stars and the old full-theme state must be read before SetStarCount overwrites them;
    // the cache changes below are differences against these two values.
    const int old = result.GetStarCount(level);
    const bool wasCompletedAll = result.IsCompletedAll();
    result.SetStarCount(level, stars);
    word = result.GetValue();

    // Each cache follows the change it sees: a level counts while it has stars, and a
    // theme counts while every one of its levels has stars, whatever order they were
    // won in.
    if (_completedLevelCount >= 0) _completedLevelCount += (stars != 0 ? 1 : 0) - (old != 0 ? 1 : 0);
    // Comparing the state before and after means that improving a level in a full theme adds 0,
    // filling the last gap adds 1, and setting a level of a full theme to 0 stars takes 1 away.
    if (_completedThemeCount >= 0) _completedThemeCount += (result.IsCompletedAll() ? 1 : 0) - (wasCompletedAll ? 1 : 0);
    // Going from 2 to 3 stars adds 1 star and no level; going from 0 to 3 adds 3 stars and one
    // level. A cache at -1 is left so and is counted in full when next asked for.
    if (_starCount >= 0) _starCount += stars - old;
}

// Searches from the last theme and its last level downwards, so the first cleared level found is
// the highest. Uncleared levels below it are ignored.
NonogramLevelIndex NonogramResultRepo::CalculateLevelToPlay() const {
    const int perTheme = NonogramDifficultyUtils::LevelPerTheme(_difficulty);
    for (std::size_t t = _data.size(); t-- > 0;) {
        if (_data[t] == 0) continue;
        const NonogramThemeResult result(_data[t], _difficulty);
        // Levels within a theme count from 1 and themes from 0. With 10 levels per theme, level 4
        // of theme 2 has index 2 * 10 + 4 - 1 = 23, and the extra 1 gives 24 as the level to play.
        // If the last level of the last theme is cleared, the result is one past the catalogue.
        for (int level = perTheme; level >= 1; --level) {
            if (result.IsCompleted(level))
                return static_cast<NonogramLevelIndex>(
                    static_cast<std::uint16_t>(static_cast<int>(t) * perTheme + level - 1 + 1));
        }
    }
    return NonogramLevelIndex::First;
}

// All three go back to -1, so the next count call works them out again from the words.
void NonogramResultRepo::ResetCache() const {
    _completedLevelCount = -1;
    _completedThemeCount = -1;
    _starCount = -1;
}

// Only zeros at the end are dropped. The words 5, 0, 7, 0, 0 give length 3: the zero in the middle
// must stay, because a word's position is its theme.
std::size_t NonogramResultRepo::StoredLength() const {
    std::size_t length = _data.size();
    while (length > 0 && _data[length - 1] == 0) --length;
    return length;
}

std::vector<std::uint32_t> NonogramResultRepo::Flat() const {
    const std::size_t length = StoredLength();
    return std::vector<std::uint32_t>(_data.begin(), _data.begin() + static_cast<std::ptrdiff_t>(length));
}

flatbuffers::Offset<flatbuffers::Vector<std::uint32_t>> NonogramResultRepo::Flat(
    flatbuffers::FlatBufferBuilder& builder) const {
    // Writes the same words as the vector form of Flat, read straight from _data without a
    // temporary copy.
    return FlatVectorWriter::Scalars<std::uint32_t>(builder, StoredLength(), [&](std::size_t i) { return _data[i]; });
}

// The new word may change any number of levels at once, so the caches are dropped instead of
// adjusted.
void NonogramResultRepo::DebugSetThemeResult(NonogramThemeIndex themeIndex, std::uint32_t word) {
    Word(themeIndex) = word;
    ResetCache();
}

void NonogramResultRepo::DebugSetAsPerfect(NonogramThemeIndex themeIndex) {
    DebugSetThemeResult(themeIndex, NonogramThemeResult::Perfect(_difficulty));
}

void NonogramResultRepo::DebugSetAsSolved(NonogramLevelIndex levelIndex, int stars) {
    const auto [theme, level] = NonogramLevelIndexUtils::Deconstruct(levelIndex, _difficulty);
    // This is a copy of the theme's word, so the changed value has to be written back through
    // DebugSetThemeResult, which also drops the caches.
    NonogramThemeResult result = (*this)[theme];
    result.SetStarCount(level, stars);
    DebugSetThemeResult(theme, result.GetValue());
}

void NonogramResultRepo::DebugSetAsUnsolved(NonogramLevelIndex levelIndex) { DebugSetAsSolved(levelIndex, 0); }

void NonogramResultRepo::DebugSetAllAsSolved(int stars) {
    const int perTheme = NonogramDifficultyUtils::LevelPerTheme(_difficulty);
    for (std::size_t t = 0; t < _data.size(); ++t)
        for (int level = 1; level <= perTheme; ++level)
            SetCompleted(static_cast<NonogramThemeIndex>(static_cast<std::uint8_t>(t)),
                         static_cast<NonogramThemeLevel>(static_cast<std::uint8_t>(level)), stars);
    ResetCache();
}

// With every word zero the totals are known, so the caches are set to 0 directly and need no
// recount.
void NonogramResultRepo::DebugSetAllAsUnsolved() {
    for (std::uint32_t& word : _data) word = 0;
    _completedLevelCount = 0;
    _completedThemeCount = 0;
    _starCount = 0;
}

}  // namespace GameModels
