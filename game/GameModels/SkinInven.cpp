/*
 * Builds the starting masks of both skin kinds and adds skins to them. Each Own looks up the key's
 * name just when the skin is already owned, because the shared template logs it in that case
 * alone.
 */
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/TowerSkinInven.h"

namespace GameModels {

namespace {
// Key value 3 gives 1 << 3 = 8; values must stay below 32.
template <class Key>
constexpr std::uint32_t Bit(Key key) {
    return 1u << static_cast<unsigned>(key);
}
}  // namespace

TowerSkinInven TowerSkinInven::CreateInitialState() {
    return TowerSkinInven(Bit(GameBase::TowerSkinKey::Day) | Bit(GameBase::TowerSkinKey::Sunset));
}

void TowerSkinInven::Own(GameBase::TowerSkinKey key) {
    SkinInven::Own(key, Logger, Has(key) ? GameBase::TowerSkinKeyUtils::ToStringFast(key) : std::string());
}

NonogramSkinInven NonogramSkinInven::CreateInitialState() {
    return NonogramSkinInven(Bit(GameBase::NonogramSkinKey::SkyDay) | Bit(GameBase::NonogramSkinKey::Premium));
}

void NonogramSkinInven::Own(GameBase::NonogramSkinKey key) {
    SkinInven::Own(key, Logger, Has(key) ? GameBase::NonogramSkinKeyUtils::ToStringFast(key) : std::string());
}

}  // namespace GameModels
