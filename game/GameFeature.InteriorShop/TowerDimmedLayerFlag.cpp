/*
 * Counts who needs the tower dimmed and fades one sprite to match: Set fades it in when the hold
 * begins, Unset fades it out and stops drawing it when no hold is left. Both kill the running fade
 * first, so that two fades do not drive the alpha at once.
 */
#include "GameFeature.InteriorShop/TowerDimmedLayerFlag.h"

#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tween/Tweens.h"

namespace GameFeature::InteriorShop {

namespace {

// Only the alpha changes; the current colour is read afresh at each step. The renderer is set as
// the target so that Kill finds this fade.
Engine::Tweener<float> FadeAlpha(Engine::SpriteRenderer& sr, float to, float seconds) {
    Engine::Ref<Engine::SpriteRenderer> ref(&sr);
    return Engine::Tweens::To([ref] { return ref ? ref->color().a : 0.0f; },
                              [ref](float a) {
                                  if (!ref) return;
                                  Engine::Color c = ref->color();
                                  c.a = a;
                                  ref->SetColor(c);
                              },
                              to, seconds)
        .SetTarget(&sr, [ref] { return static_cast<bool>(ref); });
}

}  // namespace

TowerDimmedLayerFlag::TowerDimmedLayerFlag(Engine::SpriteRenderer* spriteRenderer) : _spriteRenderer(spriteRenderer) {
    // Dims what lies behind the floors (the sky, the roof's surroundings): the shown room
    // stays clear and the other floors have their own covers.
    if (spriteRenderer) spriteRenderer->SetSortingOrder(DimmedSortingOrder);
}

void TowerDimmedLayerFlag::Set(const Core::FlagKey& holder) {
    if (!_flag.Set(holder)) return;
    Engine::SpriteRenderer* sr = _spriteRenderer.get();
    if (!sr) return;
    sr->gameObject()->SetActive(true);
    sr->SetEnabled(true);
    // A fade-out still running would go on to its completion and switch the renderer off under the
    // new holder.
    Engine::Tweens::Kill(sr);
    FadeAlpha(*sr, DimmedAlpha, FadeSeconds);
}

void TowerDimmedLayerFlag::Unset(const Core::FlagKey& holder) {
    if (!_flag.Contains(holder)) return;
    if (!_flag.Unset(holder) && _flag) return;
    Engine::SpriteRenderer* sr = _spriteRenderer.get();
    if (!sr || !sr->gameObject()->activeSelf()) return;
    Engine::Tweens::Kill(sr);
    Engine::Ref<Engine::SpriteRenderer> ref(sr);
    FadeAlpha(*sr, 0, FadeSeconds).OnComplete([ref] {
        // Drawn only while held; the object stays where the start-up put it.
        if (ref) ref->SetEnabled(false);
    });
}

// True means this call added the hold, so the caller knows it has one to give back.
bool TowerDimmedLayerFlag::TrySet(const Core::FlagKey& holder) {
    if (_flag.Contains(holder)) return false;
    Set(holder);
    return true;
}

}  // namespace GameFeature::InteriorShop
