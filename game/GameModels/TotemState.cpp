/*
 * Rebuilds the totem state from its stored struct; the byte 255 leaves CatInProgress as its
 * default constructor made it, without a cat.
 */
#include "GameModels/TotemState.h"

#include "GameModels/StoredValueCheck.h"

namespace GameModels {

TotemState::TotemState(const FlatBufGen::TotemStateV5& stored)
    : HappyCats(StoredValueCheck::CatSet(stored.HappyCats(), "happy cats")) {
    const std::uint8_t cat = StoredValueCheck::CatTypeOrNone(stored.CatInProgress(), "totem cat");
    if (cat != 255) CatInProgress = static_cast<GameBase::CatType>(cat);
}

}  // namespace GameModels
