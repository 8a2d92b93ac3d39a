/*
 * Gives CheckTable its per-cat limit and its throwing helper, and instantiates that template for
 * the ten root table versions.
 */
#include "GameModels/UserDataValueCheck.h"

#include "GameBase/ConfigConstants.h"

namespace GameModels::UserDataValueCheck {

void Fail(const std::string& what, long long value) {
    throw UserDataFormatException("The save holds a value out of range: " + what + " " + std::to_string(value) + ".");
}

// Every number but 0 gets the second limit, even one above 14, so CheckTable replaces it with 0
// there.
int MissionCountOf(int catType) {
    return catType == 0 ? GameBase::ConfigConstants::Mission_PerCatCountForNormal
                        : GameBase::ConfigConstants::Mission_PerCatCountExceptNormal;
}

}  // namespace GameModels::UserDataValueCheck

namespace GameModels::UserDataValueCheck {

// A table type with no MissionResult accessor gets an empty body, as the requires test drops the
// loop at compile time.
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
