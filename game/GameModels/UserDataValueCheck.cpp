#include "GameModels/UserDataValueCheck.h"

#include "GameBase/ConfigConstants.h"

namespace GameModels::UserDataValueCheck {

void Fail(const std::string& what, long long value) {
    throw UserDataFormatException("The save holds a value out of range: " + what + " " + std::to_string(value) + ".");
}

int MissionCountOf(int catType) {
    return catType == 0 ? GameBase::ConfigConstants::Mission_PerCatCountForNormal
                        : GameBase::ConfigConstants::Mission_PerCatCountExceptNormal;
}

bool IsStoredDateValid(std::uint16_t packed) {
    if (packed == 0) return true;
    const int year = 2020 + (packed >> 9);
    const int month = (packed >> 5) & 0x0F;
    const int day = packed & 0x1F;
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int inMonth = days[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= inMonth;
}

}  // namespace GameModels::UserDataValueCheck

namespace GameModels::UserDataValueCheck {

template void CheckTable(const FlatBufGen::UserDataV1&);
template void CheckTable(const FlatBufGen::UserDataV2&);
template void CheckTable(const FlatBufGen::UserDataV3&);
template void CheckTable(const FlatBufGen::UserDataV4&);
template void CheckTable(const FlatBufGen::UserDataV5&);
template void CheckTable(const FlatBufGen::UserDataV6&);
template void CheckTable(const FlatBufGen::UserDataV7&);
template void CheckTable(const FlatBufGen::UserDataV8&);
template void CheckTable(const FlatBufGen::UserDataV9&);
template void CheckTable(const FlatBufGen::UserDataV10&);

}  // namespace GameModels::UserDataValueCheck
