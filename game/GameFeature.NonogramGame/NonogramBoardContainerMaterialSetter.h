#pragma once
// The board container's picture takes the multiplying material when the skin asks for
// it (its colours then glaze the background beneath instead of covering it), the
// picture's own material otherwise; applied once, when the object is created.
#include <memory>

#include "engine/Scene/Component.h"

namespace Engine {
class Image;
}
namespace GameAsset {
class Material;
class MaterialCatalog;
}  // namespace GameAsset

namespace GameFeature::NonogramGame {

class ColorChipset;
class NonogramGameContext;

class NonogramBoardContainerMaterialSetter : public Engine::Component {
public:
    // Set on the scene object.
    NonogramGameContext* _context = nullptr;
    Engine::Image* _image = nullptr;
    // The registered catalogue when none is set.
    std::shared_ptr<GameAsset::MaterialCatalog> _materialCatalog;

    // The image's blending for the material (none: its own, plain blending).
    static void ApplyMaterial(Engine::Image& image, const GameAsset::Material* material);
    void Apply(const ColorChipset& chipset);

    // The material catalogue of this runtime: its builder registered when missing, so
    // the multiplying material is always at hand.
    static std::shared_ptr<GameAsset::MaterialCatalog> Catalog();

protected:
    void Awake() override;
};

}  // namespace GameFeature::NonogramGame
