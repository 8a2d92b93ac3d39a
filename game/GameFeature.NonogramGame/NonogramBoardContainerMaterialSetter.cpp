/*
 * Chooses how one image blends when its object wakes: multiplying if the skin's chipset asks for
 * it, plain alpha otherwise. The material is fetched through the addressables registry only once a
 * chipset wants it, and just its blend mode reaches the image.
 */
#include "GameFeature.NonogramGame/NonogramBoardContainerMaterialSetter.h"

#include "GameAsset/Catalogs.h"
#include "GameFeature.NonogramGame/ColorChip.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "engine/Assets/Addressables.h"
#include "engine/UI/Graphic.h"

namespace GameFeature::NonogramGame {

std::shared_ptr<GameAsset::MaterialCatalog> NonogramBoardContainerMaterialSetter::Catalog() {
    using GameAsset::MaterialCatalog;
    // A builder that is already registered for this address is kept; the one below only fills the
    // gap.
    if (!Engine::Addressables::IsRegistered(MaterialCatalog::Address)) {
        Engine::Addressables::RegisterBuilder<MaterialCatalog>(MaterialCatalog::Address, [] {
            auto catalog = std::make_shared<MaterialCatalog>();
            catalog->UIMultiplyMaterial =
                std::make_shared<GameAsset::Material>("UIMultiply", GameAsset::Material::BlendMode::Multiply);
            return catalog;
        });
    }
    return MaterialCatalog::Instance();
}

void NonogramBoardContainerMaterialSetter::ApplyMaterial(Engine::Image& image, const GameAsset::Material* material) {
    // A null material ends as Alpha, so a catalogue that has no multiplying material gives plain
    // blending.
    const bool multiply = material && material->Mode == GameAsset::Material::BlendMode::Multiply;
    image.SetBlendMode(multiply ? Engine::BlendMode::Multiply : Engine::BlendMode::Alpha);
}

void NonogramBoardContainerMaterialSetter::Apply(const ColorChipset& chipset) {
    if (!_image) return;
    if (!chipset.Board_Container_UseMultiply) {
        // Alpha is set outright, so a plain chipset applied after a multiplying one resets the
        // image.
        ApplyMaterial(*_image, nullptr);
        return;
    }
    // Looked up on first need and kept; a catalogue set beforehand takes precedence.
    if (!_materialCatalog) _materialCatalog = Catalog();
    ApplyMaterial(*_image, _materialCatalog ? _materialCatalog->UIMultiplyMaterial.get() : nullptr);
}

void NonogramBoardContainerMaterialSetter::Awake() {
    // Without a skin the image keeps the blending it already has, since the context's fallback
    // chipset is not applied.
    if (_context && _context->Skin) Apply(_context->ColorChipset());
}

}  // namespace GameFeature::NonogramGame
