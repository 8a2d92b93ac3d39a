#pragma once
// The checks a record part runs on the stored values it is built from: a cat number
// that names no cat, a relationship above the last level, an achievement key beyond
// the table and so on. A part refuses to be built from such a value, so the loader
// reports the save as unreadable instead of indexing a table with it. Each check
// returns the value when it is valid and otherwise throws UserDataFormatException.
#include <cstdint>
#include <string_view>

#include "GameModels/UserDataFormatException.h"

namespace GameModels {

namespace StoredValueCheck {
// Throws UserDataFormatException naming the value.
[[noreturn]] void Fail(std::string_view what, std::int64_t value);
// A cat number, 0 to 14.
std::uint8_t CatType(std::uint8_t value, std::string_view what);
// A cat number or the "none" byte 255.
std::uint8_t CatTypeOrNone(std::uint8_t value, std::string_view what);
// A relationship level, 0 to 5.
std::uint8_t Relationship(std::uint8_t value);
// A treasure count, 0 to 3.
std::uint8_t TreasureCount(std::uint8_t value);
// An achievement key, 0 to 31.
std::uint8_t AchievementKey(std::uint8_t value);
// An achievement stage, 0 to 5.
std::uint8_t AchievementStage(std::uint8_t value);
// A set of cats: no bit at 15 or above.
std::uint32_t CatSet(std::uint32_t value, std::string_view what);
// A packed calendar date (year since 2020 << 9 | month << 5 | day): a real calendar
// date, or the all-zero date of records that never stored one.
std::uint16_t PackedDate(std::uint16_t value);
}  // namespace StoredValueCheck

}  // namespace GameModels
