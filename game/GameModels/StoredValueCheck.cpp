/*
 * Guards the stored values from which the record parts are built. Each check passes a valid value
 * through, so it can sit inside an initializer, and sends a bad one to Fail, which always throws.
 */
#include "GameModels/StoredValueCheck.h"

#include <string>

#include "GameBase/AchievementKey.h"
#include "GameBase/CatType.h"
#include "GameBase/Relationship.h"
#include "GameBase/TreasureKey.h"

namespace GameModels {

namespace {
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}
}  // namespace

namespace StoredValueCheck {

void Fail(std::string_view what, std::int64_t value) {
    std::string text = "The save holds a value out of range: ";
    text += what;
    text += " ";
    text += std::to_string(value);
    text += ".";
    throw UserDataFormatException(text);
}

std::uint8_t CatType(std::uint8_t value, std::string_view what) {
    if (value >= GameBase::CatTypeUtils::Count) Fail(what, value);
    return value;
}

std::uint8_t CatTypeOrNone(std::uint8_t value, std::string_view what) {
    // 255 has to pass before CatType, which would reject it.
    if (value == 255) return value;
    return CatType(value, what);
}

std::uint8_t Relationship(std::uint8_t value) {
    if (value > static_cast<std::uint8_t>(GameBase::Relationship::Last)) Fail("relationship", value);
    return value;
}

std::uint8_t TreasureCount(std::uint8_t value) {
    // This is a count, not an index, so the limit itself is valid.
    if (value > GameBase::TreasureIndexUtils::TreasureCount) Fail("treasure count", value);
    return value;
}

std::uint8_t AchievementKey(std::uint8_t value) {
    if (value >= 32) Fail("achievement key", value);
    return value;
}

std::uint8_t AchievementStage(std::uint8_t value) {
    if (value > static_cast<std::uint8_t>(GameBase::AchievementStage::AllCompleted))
        Fail("achievement stage", value);
    return value;
}

std::uint32_t CatSet(std::uint32_t value, std::string_view what) {
    // A shift by the number of cats leaves just the bits that name no cat.
    if ((value >> GameBase::CatTypeUtils::Count) != 0) Fail(what, value);
    return value;
}

std::uint16_t PackedDate(std::uint16_t value) {
    if (value == 0) return value;
    // For 2141 this gives year 2020 + 4, month 2 and day 29, a valid leap day.
    const int year = 2020 + (value >> 9);
    const int month = (value >> 5) & 0x0F;
    const int day = value & 0x1F;
    // The month range is tested before DaysInMonth, which would otherwise index its table out of
    // bounds for month 0 or 13.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        Fail("date", value);
    return value;
}

}  // namespace StoredValueCheck

}  // namespace GameModels
