#pragma once
// The capsule machine's views (dormant like the rest of the gacha): the machine that
// takes ten tokens, trembles with its capsules, shakes, opens its exit and drops a
// capsule that bounces and rights itself; the capsule's own tremble; the catalog of
// capsule looks; and the opening of the dropped capsule at the centre of the screen,
// which reveals the gift. GiftGachaTemplates draws them with the UI kit.
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace Engine

// One capsule: a round shell (its image) with a "Shadow" child under it.
class GiftGachaCapsule final : public Engine::Component {
public:
    static constexpr const char* TypeName = "GiftGachaCapsule";
    Engine::Ref<Engine::Image> _image;

    // Shakes the capsule (strength (8, 10)) and punches its rotation about Z by
    // punchRotation degrees over the duration. A tremble that starts while another runs
    // replaces it from the capsule's resting place, so that overlapping trembles never
    // leave the capsule displaced.
    void PlayTremble(float duration, float punchRotation);

protected:
    void OnDestroy() override;

private:
    Engine::Tweener<Engine::Vector3> _shake, _punch;
    bool _hasRest = false;
    Engine::Vector3 _restPosition, _restEuler;
};

// The capsules' looks: a random one of CapsuleColors tints each new shell.
class GiftGachaCatalog {
public:
    std::vector<Engine::Color> CapsuleColors;
    Engine::Prefab CapsulePrefab;  // has a GiftGachaCapsule

    GiftGachaCapsule* SpawnCapsule(Engine::Transform* parent) const;
};

class GiftGachaMachine final : public Engine::Component {
public:
    static constexpr const char* TypeName = "GiftGachaMachine";
    static constexpr int TokenCount = 10;
    static constexpr float TokenStartY = 140, TokenDrop = 500, TokenFadeSeconds = 0.3f, TokenMoveSeconds = 0.8f;
    static constexpr float ExitCoverRise = 200, ExitCoverSeconds = 0.6f;
    static constexpr float CapsuleStartY = 600, CapsuleDropSeconds = 1.6f, CapsuleScale = 0.8f;
    static constexpr float CapsuleRightingSeconds = 2.0f;

    // Set on the template.
    Engine::Prefab _tokenTemplate;
    Engine::Ref<Engine::Transform> _tokenRoot, _capsuleSlotParent, _exitRoot;
    Engine::Ref<Engine::RectTransform> _exitCover;
    std::shared_ptr<const GiftGachaCatalog> _catalog;

    // Tokens in, trembles, the shake, the exit opens and the capsule drops; the capsule
    // dropped (null when the machine went away meanwhile).
    Engine::Task<Engine::Ref<GiftGachaCapsule>> PlayGacha();
    // The machine trembles (awaited) while the capsules in it tremble three times.
    Engine::Task<void> PlayTrembleAsync();
    // A token falls into the slot, fading in, and goes when it lands.
    void InsertToken();
    // A capsule's punch: 12 to 19 degrees, either way.
    static float RandomPunchRotation();

    int TokensInFlight() const;

private:
    Engine::Task<void> TrembleCapsulesAsync();
};

// The opening of the dropped capsule: it moves to the centre anchor (its shadow fading),
// swells and bursts, and the gift shows in the contents image.
class GiftGachaCapsulePangEffectPlayer final : public Engine::Component {
public:
    static constexpr const char* TypeName = "GiftGachaCapsulePangEffectPlayer";
    static constexpr float MoveSeconds = 0.9f, ShadowFadeSeconds = 0.3f, BurstSeconds = 0.35f;

    Engine::Ref<Engine::Transform> _capsuleController, _centerAnchor;
    Engine::Ref<Engine::Image> _contentsImage;
    Engine::Ref<Engine::GameObject> _burst;  // the flash shown as the capsule bursts

    // Ends when the capsule has burst (and is gone) and the gift shows.
    Engine::Task<void> PlayAsync(GiftGachaCapsule& capsule, const std::string& giftSpriteName);
    Engine::Image* GetGiftImage() const;
};
