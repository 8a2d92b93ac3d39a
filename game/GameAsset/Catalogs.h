#pragma once
// Small addressable catalogues: the currency icons, the earn-effect particles, the
// screen materials; and the (unused) list of random cat thoughts.
#include <memory>
#include <string>
#include <vector>

#include "CoreScene/AddressableAssetHandle.h"
#include "GameBase/CurrencyType.h"
#include "engine/Core/Object.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Prefab.h"

namespace GameAsset {

class CurrencyIconCatalog {
public:
    std::shared_ptr<Engine::Sprite> _goldIcon;
    std::shared_ptr<Engine::Sprite> _gachaTokenIcon;
    std::shared_ptr<Engine::Sprite> _pencilIcon;

    // Throws ArgumentOutOfRangeException("currencyType") outside the three currencies.
    const std::shared_ptr<Engine::Sprite>& operator[](GameBase::CurrencyType currencyType) const;
};

class EarnEffectCatalog {
public:
    static constexpr const char* Address = "EarnEffectCatalog";

    std::shared_ptr<Engine::Prefab> GoldParticle;
    std::shared_ptr<Engine::Prefab> PencilParticle;
    std::shared_ptr<Engine::Prefab> MissionFlagParticle;
    std::shared_ptr<Engine::Prefab> PangFx;

    // Starts the load unless one was requested (the project-wide installer at launch).
    static void Prewarm();
    // The loaded catalogue, waiting for it when needed; null when the load failed.
    static std::shared_ptr<EarnEffectCatalog> Instance();

    // GoldParticle for gold, PencilParticle for pencils; throws
    // ArgumentOutOfRangeException("currencyType") for any other currency.
    const std::shared_ptr<Engine::Prefab>& operator[](GameBase::CurrencyType currencyType) const;

private:
    static Core::AddressableAssetHandle<EarnEffectCatalog>& _handle();
};

// A screen material: how a picture blends with what lies beneath.
class Material : public Engine::Object {
public:
    enum class BlendMode { Normal, Multiply };
    explicit Material(std::string name, BlendMode mode = BlendMode::Normal) : Engine::Object(std::move(name)), Mode(mode) {}
    BlendMode Mode;
};

class MaterialCatalog {
public:
    static constexpr const char* Address = "MaterialCatalog";

    std::shared_ptr<Material> UIMultiplyMaterial;

    // The registered catalogue; when there is none, loads it by address, waits and
    // registers it. Null when the load failed.
    static std::shared_ptr<MaterialCatalog> Instance();
    // Called when a catalogue asset is loaded: it becomes the instance.
    static void Register(std::shared_ptr<MaterialCatalog> catalog);
};

class CatRandomThoughtTextRepo {
public:
    std::vector<std::string> _lines;
    const std::vector<std::string>& Get() const { return _lines; }
};

}  // namespace GameAsset
