#include "GameAsset/Catalogs.h"

#include "Core/Exceptions.h"

namespace GameAsset {

using GameBase::CurrencyType;

const std::shared_ptr<Engine::Sprite>& CurrencyIconCatalog::operator[](CurrencyType currencyType) const {
    switch (currencyType) {
        case CurrencyType::Gold: return _goldIcon;
        case CurrencyType::GachaToken: return _gachaTokenIcon;
        case CurrencyType::Pencil: return _pencilIcon;
    }
    throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
}

Core::AddressableAssetHandle<EarnEffectCatalog>& EarnEffectCatalog::_handle() {
    static Core::AddressableAssetHandle<EarnEffectCatalog> handle(Address);
    return handle;
}

void EarnEffectCatalog::Prewarm() { _handle().Prewarm(); }

std::shared_ptr<EarnEffectCatalog> EarnEffectCatalog::Instance() { return _handle().Result(); }

void EarnEffectCatalog::ResetForTests() { _handle() = Core::AddressableAssetHandle<EarnEffectCatalog>(Address); }

const std::shared_ptr<Engine::Prefab>& EarnEffectCatalog::operator[](CurrencyType currencyType) const {
    switch (currencyType) {
        case CurrencyType::Gold: return GoldParticle;
        case CurrencyType::Pencil: return PencilParticle;
        default: throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
    }
}

namespace {
std::shared_ptr<MaterialCatalog>& MaterialInstance() {
    static std::shared_ptr<MaterialCatalog> instance;
    return instance;
}
}  // namespace

std::shared_ptr<MaterialCatalog> MaterialCatalog::Instance() {
    auto& instance = MaterialInstance();
    if (!instance) {
        auto loaded = Engine::Addressables::LoadAssetAsync<MaterialCatalog>(Address).WaitForCompletion();
        if (loaded) Register(std::move(loaded));
    }
    return instance;
}

void MaterialCatalog::Register(std::shared_ptr<MaterialCatalog> catalog) { MaterialInstance() = std::move(catalog); }

void MaterialCatalog::ResetForTests() { MaterialInstance().reset(); }

}  // namespace GameAsset
