/*
 * Maps currencies to icons and particles, and gives access to the catalogues held per runtime. The
 * earn-effect catalogue loads through an asset handle that can be prewarmed, while the material
 * catalogue is either registered from outside or loaded on first request.
 */
#include "GameAsset/Catalogs.h"
#include "engine/Core/Runtime.h"

#include "Core/Exceptions.h"

namespace GameAsset {

using GameBase::CurrencyType;

const std::shared_ptr<Engine::Sprite>& CurrencyIconCatalog::operator[](CurrencyType currencyType) const {
    switch (currencyType) {
        case CurrencyType::Gold: return _goldIcon;
        case CurrencyType::GachaToken: return _gachaTokenIcon;
        case CurrencyType::Pencil: return _pencilIcon;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
}

namespace {
// The catalogues of the current runtime.
struct CatalogState {
    Core::AddressableAssetHandle<EarnEffectCatalog> EarnEffects{EarnEffectCatalog::Address};
    std::shared_ptr<MaterialCatalog> Materials;
};
CatalogState& S() { return Engine::Runtime::Current().Get<CatalogState>(); }
}  // namespace

Core::AddressableAssetHandle<EarnEffectCatalog>& EarnEffectCatalog::_handle() { return S().EarnEffects; }

void EarnEffectCatalog::Prewarm() { _handle().Prewarm(); }

std::shared_ptr<EarnEffectCatalog> EarnEffectCatalog::Instance() { return _handle().Result(); }

const std::shared_ptr<Engine::Prefab>& EarnEffectCatalog::operator[](CurrencyType currencyType) const {
    switch (currencyType) {
        case CurrencyType::Gold: return GoldParticle;
        case CurrencyType::Pencil: return PencilParticle;
        // GachaToken ends up here too: it has an icon but no particle.
        default: throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
    }
}

namespace {
std::shared_ptr<MaterialCatalog>& MaterialInstance() { return S().Materials; }
}  // namespace

std::shared_ptr<MaterialCatalog> MaterialCatalog::Instance() {
    // A reference to the runtime's slot, not a copy, so what Register stores below is what gets
    // returned. After a failed load the slot stays empty and the next call tries again.
    auto& instance = MaterialInstance();
    if (!instance) {
        auto loaded = Engine::Addressables::LoadAssetAsync<MaterialCatalog>(Address).WaitForCompletion();
        if (loaded) Register(std::move(loaded));
    }
    return instance;
}

void MaterialCatalog::Register(std::shared_ptr<MaterialCatalog> catalog) { MaterialInstance() = std::move(catalog); }

}  // namespace GameAsset
