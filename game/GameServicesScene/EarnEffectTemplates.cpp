/*
 * Registers a builder that makes the earn effect catalogue in code: two particle prefabs that
 * differ in name and icon, and one prefab for the pop. Register hands over the builder, and the
 * catalogue and its prefabs are made when that builder runs. Each prefab carries a lambda that
 * sets up its root object. The pop runs itself from Start and destroys its own object once faded,
 * so the code that spawns it has nothing to clean up.
 */
#include "GameServicesScene/EarnEffectTemplates.h"

#include "GameAsset/Catalogs.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameServices {

namespace {

// The pop where a particle lands: a soft gold disc growing and fading in 0.3 s.
class PangFx : public Engine::Component {
protected:
    void Start() override {
        auto* image = GetComponent<Engine::Image>();
        transform()->SetLocalScale({0.4f, 0.4f, 1});
        // On the 120-unit root the disc grows from 48 to 192 units. The time equals the fade's, so
        // growth and fade end together.
        Engine::DOScale(*transform(), 1.6f, 0.3f).SetEase(Engine::Ease::OutQuad);
        if (image) {
            // The object may be gone before the fade completes, so the callback holds a Ref and
            // tests it instead of keeping a raw pointer.
            Engine::Ref<Engine::GameObject> self(gameObject());
            Engine::DOFade(*image, 0.0f, 0.3f).SetEase(Engine::Ease::InQuad).OnComplete([self] {
                if (Engine::GameObject* go = self.get()) Engine::Destroy(go);
            });
        }
    }
};

std::shared_ptr<Engine::Prefab> Particle(const char* name, const char* sprite) {
    // The lambda captures the sprite pointer, not its text, so pass a literal or a string that
    // outlives the prefab.
    return std::make_shared<Engine::Prefab>(Engine::Prefab::UI(name, [sprite](Engine::GameObject& root) {
        root.rectTransform()->SetSizeDelta({84, 84});
        GameUIBase::UiKit::Icon(&root, sprite);
    }));
}

}  // namespace

void EarnEffectTemplates::Register() {
    Engine::Addressables::RegisterBuilder<GameAsset::EarnEffectCatalog>(GameAsset::EarnEffectCatalog::Address, [] {
        auto catalog = std::make_shared<GameAsset::EarnEffectCatalog>();
        catalog->GoldParticle = Particle("GoldParticle", "icon_gold");
        catalog->PencilParticle = Particle("PencilParticle", "icon_pencil");
        catalog->PangFx = std::make_shared<Engine::Prefab>(Engine::Prefab::UI("PangFx", [](Engine::GameObject& root) {
            root.rectTransform()->SetSizeDelta({120, 120});
            auto* image = root.AddComponent<Engine::Image>();
            image->SetSprite(GameUIBase::UiKit::DiscSprite());
            image->SetColor(GameUIBase::Palette::Hex(0xFFE9A8, 0.9f));
            // PangFx looks for the Image on its own object, and the fade of that Image is what
            // leads to Destroy, so keep both on this root.
            root.AddComponent<PangFx>();
        }));
        return catalog;
    });
}

}  // namespace GameServices
