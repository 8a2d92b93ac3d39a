/*
 * Keeps a theme's stars packed as two-bit fields in _data. The accessors shift a level's field
 * down by Shift(level) and mask it with 3. GetStarCount and SetStarCount go through CheckLevel
 * first, while the scanning methods loop over 1 to _levelCount and so need no check.
 */
#include "GameModels/NonogramThemeResult.h"

#include "Core/Exceptions.h"

namespace GameModels {

void NonogramThemeResult::CheckLevel(int themeLevel) const {
    // Must run before Shift: level 0 would give -2 turned into a huge unsigned shift count, which
    // is undefined for a 32-bit word.
    if (themeLevel < 1 || themeLevel > _levelCount) throw Core::ArgumentOutOfRangeException("themeLevel", themeLevel);
}

int NonogramThemeResult::GetStarCount(int themeLevel) const {
    CheckLevel(themeLevel);
    return static_cast<int>((_data >> Shift(themeLevel)) & 3u);
}

bool NonogramThemeResult::IsCompletedAll() const {
    for (int level = 1; level <= _levelCount; ++level)
        if (((_data >> Shift(level)) & 3u) == 0) return false;
    return true;
}

void NonogramThemeResult::SetStarCount(int themeLevel, int stars) {
    CheckLevel(themeLevel);
    // A value of 4 needs a third bit and would spill into the next level's field.
    if (stars < 0 || stars > 3) throw Core::ArgumentOutOfRangeException("stars", stars);
    const unsigned shift = Shift(themeLevel);
    // Clears the old field before setting the new one, so a lower count can replace a higher one.
    // Level 3 with 2 stars: shift is 4, bits 4 and 5 are cleared, then 32 is put in.
    _data = (_data & ~(3u << shift)) | (static_cast<std::uint32_t>(stars) << shift);
}

int NonogramThemeResult::CountStars() const {
    int completed = 0;
    return CountStars(completed);
}

int NonogramThemeResult::CountStars(int& completedLevelCount) const {
    if (_data == NotPlayed) {
        completedLevelCount = 0;
        return 0;
    }
    if (IsPerfect()) {
        completedLevelCount = _levelCount;
        return 3 * _levelCount;
    }
    int stars = 0;
    completedLevelCount = 0;
    for (int level = 1; level <= _levelCount; ++level) {
        const int field = static_cast<int>((_data >> Shift(level)) & 3u);
        stars += field;
        if (field != 0) ++completedLevelCount;
    }
    return stars;
}

int NonogramThemeResult::GetLastCompletedLevelOrFirstLevel() const {
    // Scans downwards, so gaps do not matter: with only levels 1 and 4 cleared the result is 4.
    for (int level = _levelCount; level >= 1; --level)
        if (((_data >> Shift(level)) & 3u) != 0) return level;
    return 1;
}

bool NonogramThemeResult::TryGetLastNotCompletedLevel(int& level) const {
    for (int l = 1; l <= _levelCount; ++l) {
        if (((_data >> Shift(l)) & 3u) == 0) {
            level = l;
            return true;
        }
    }
    level = 0;
    return false;
}

std::string NonogramThemeResult::ToString() const {
    std::string text;
    text.reserve(static_cast<std::size_t>(_levelCount));
    for (int level = 1; level <= _levelCount; ++level)
        text.push_back(static_cast<char>('0' + ((_data >> Shift(level)) & 3u)));
    return text;
}

}  // namespace GameModels
