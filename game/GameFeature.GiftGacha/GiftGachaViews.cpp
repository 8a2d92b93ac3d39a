/*
 * Plays the gacha and the opening as coroutines that start tweens and pace themselves with
 * separate delays, so changing a tween's length does not change the wait beside it. PlayGacha
 * sends in the tokens, trembles and shakes the machine, opens the exit and returns the dropped
 * capsule; PlayAsync then takes such a capsule, carries it to the centre, destroys it and reveals
 * the gift. Objects may be destroyed during a wait, so the coroutines hold Ref handles and test
 * them before going on, and the tweens carry an alive test of their own.
 */
#include "GameFeature.GiftGacha/GiftGachaViews.h"

#include "GameAsset/SpriteLoaders.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

// The shake and the punch both end where they began, so the pose at their start matters. A tremble
// cut short leaves the capsule off its place, and starting from there would let it drift a little
// further with each overlap.
void GiftGachaCapsule::PlayTremble(float duration, float punchRotation) {
    Engine::Transform* t = transform();
    const Engine::Ref<Engine::GameObject> self(gameObject());
    auto alive = [self] { return self.alive(); };
    // Read before the kills below, which end the very tweens it asks about.
    const bool running = (_shake && _shake.IsPlaying()) || (_punch && _punch.IsPlaying());
    if (_shake) _shake.Kill(false);
    if (_punch) _punch.Kill(false);
    // Interrupted: go back to the stored pose. A capsule resting at (50, 0) and hit again 0.08
    // seconds into a tremble returns to (50, 0) first.
    if (running && _hasRest) {
        t->SetLocalPosition(_restPosition);
        t->SetLocalEulerAngles(_restEuler);
    } else {
        // Idle: the present pose becomes the resting one, so a capsule moved between trembles
        // keeps its new place.
        _restPosition = t->localPosition();
        _restEuler = t->localEulerAngles();
        _hasRest = true;
    }
    _shake = Engine::DOShakePosition(*t, duration, {8, 10, 0}, 8, 50, true).SetEase(Engine::Ease::InExpo).SetTarget(t, alive);
    _punch = Engine::DOPunchRotation(*t, {0, 0, punchRotation}, duration, 8, 0.1f).SetEase(Engine::Ease::InExpo).SetTarget(t, alive);
}

void GiftGachaCapsule::OnDestroy() {
    if (_shake) _shake.Kill(false);
    if (_punch) _punch.Kill(false);
}

// The integer Range leaves out its upper bound, so six colours give an index of 0 to 5. With no
// colours the prefab's own tint stays. A null capsule is passed on to the caller.
GiftGachaCapsule* GiftGachaCatalog::SpawnCapsule(Engine::Transform* parent) const {
    auto* capsule = Engine::Instantiate<GiftGachaCapsule>(CapsulePrefab, parent);
    if (capsule && capsule->_image && !CapsuleColors.empty()) {
        capsule->_image->SetColor(CapsuleColors[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(CapsuleColors.size())))]);
    }
    return capsule;
}

// A draw of 15 gives 15 or -15. PlayGacha doubles the result, so the dropped capsule starts tilted
// by 24 to 38 degrees.
float GiftGachaMachine::RandomPunchRotation() {
    const float magnitude = static_cast<float>(Engine::Random::Range(12, 20));
    return Engine::Random::Value() > 0.5f ? magnitude : -magnitude;
}

// Counts the children of the token root, which works because each token is destroyed on landing;
// anything else placed there would be counted too.
int GiftGachaMachine::TokensInFlight() const { return _tokenRoot ? _tokenRoot->childCount() : 0; }

// Returns at once and leaves the token to its tweens. Without a root or a template it does
// nothing, and PlayGacha keeps its timing all the same.
void GiftGachaMachine::InsertToken() {
    if (!_tokenRoot || !_tokenTemplate.build) return;
    Engine::GameObject* token = Engine::Instantiate(_tokenTemplate, _tokenRoot.get());
    if (!token) return;
    const Engine::Ref<Engine::GameObject> ref(token);
    auto alive = [ref] { return ref.alive(); };
    auto* group = token->GetComponent<Engine::CanvasGroup>();
    if (!group) group = token->AddComponent<Engine::CanvasGroup>();
    // Set before the fade, which starts from the current alpha.
    group->SetAlpha(0);
    Engine::DOFade(*group, 1.0f, TokenFadeSeconds).SetEase(Engine::Ease::OutSine).SetTarget(group, alive);
    auto* rt = token->rectTransform();
    rt->SetAnchoredPosition({0, TokenStartY});
    Engine::DOAnchorPosY(*rt, TokenStartY - TokenDrop, TokenMoveSeconds)
        .SetEase(Engine::Ease::OutSine)
        .SetTarget(rt, alive)
        .OnComplete([ref] {
            // The handle is tested because the token may already have gone with the machine.
            if (ref) Engine::Destroy(ref.get());
        });
}

// Rounds start at 0, 0.08 and 0.16 seconds while each tremble lasts 0.5, so they overlap and rely
// on PlayTremble's return to rest. The last one ends at about 0.66 seconds. The test at the top of
// each round covers the wait before it.
Engine::Task<void> GiftGachaMachine::TrembleCapsulesAsync() {
    const Engine::Ref<GiftGachaMachine> self(this);
    for (int round = 0; round < 3; ++round) {
        if (!self || !self->_capsuleSlotParent) co_return;
        Engine::Transform* slots = self->_capsuleSlotParent.get();
        for (int i = 0; i < slots->childCount(); ++i) {
            if (auto* capsule = slots->GetChild(i)->gameObject()->GetComponent<GiftGachaCapsule>())
                capsule->PlayTremble(0.5f, RandomPunchRotation());
        }
        co_await Engine::Delay(0.08);
    }
}

Engine::Task<void> GiftGachaMachine::PlayTrembleAsync() {
    const Engine::Ref<GiftGachaMachine> self(this);
    Engine::Transform* t = transform();
    Engine::DOShakePosition(*t, 0.5f, {2, 2, 0}, 8, 50, true).SetEase(Engine::Ease::InExpo).SetTarget(this, [self] { return self.alive(); });
    // Not awaited, so the capsules tremble alongside the machine. The 0.8 second wait outlasts
    // both the machine's 0.5 second shake and the capsules' 0.66, so the next tremble begins from
    // rest.
    TrembleCapsulesAsync().Forget();
    co_await Engine::Delay(0.8);
}

// The waits add up to about 5.07 seconds. The result is also null when there is no catalog, when
// no capsule could be made, or when the capsule is destroyed during the first wait of its drop.
Engine::Task<Engine::Ref<GiftGachaCapsule>> GiftGachaMachine::PlayGacha() {
    const Engine::Ref<GiftGachaMachine> self(this);
    auto alive = [self] { return self.alive(); };
    for (int i = 0; i < TokenCount; ++i) {
        if (!self) co_return Engine::Ref<GiftGachaCapsule>();
        self->InsertToken();
        co_await Engine::Delay(0.08);
    }
    // Tokens go in every 0.08 seconds and fall for 0.8, so the last ones are still falling when
    // the first tremble starts.
    co_await Engine::Delay(0.2);
    if (!self) co_return Engine::Ref<GiftGachaCapsule>();
    co_await self->PlayTrembleAsync();
    co_await Engine::Delay(0.02);
    if (!self) co_return Engine::Ref<GiftGachaCapsule>();
    co_await self->PlayTrembleAsync();
    if (!self) co_return Engine::Ref<GiftGachaCapsule>();

    Engine::DOShakePosition(*self->transform(), 0.5f, {10, 10, 0}, 8, 50, true).SetEase(Engine::Ease::InExpo).SetTarget(self.get(), alive);
    co_await Engine::Delay(0.5);
    if (!self) co_return Engine::Ref<GiftGachaCapsule>();

    if (self->_exitCover) {
        Engine::RectTransform* cover = self->_exitCover.get();
        Engine::DOAnchorPosY(*cover, cover->anchoredPosition().y + ExitCoverRise, ExitCoverSeconds).SetTarget(cover, alive);
    }
    // Only part of the cover's 0.6 second rise, so the capsule starts falling while the exit is
    // still opening.
    co_await Engine::Delay(0.15);
    if (!self || !self->_catalog) co_return Engine::Ref<GiftGachaCapsule>();

    GiftGachaCapsule* capsule = self->_catalog->SpawnCapsule(self->_exitRoot ? self->_exitRoot.get() : self->transform());
    if (!capsule) co_return Engine::Ref<GiftGachaCapsule>();
    // From here on the capsule's own handle is tested instead of the machine's, as the capsule is
    // what is returned.
    const Engine::Ref<GiftGachaCapsule> dropped(capsule);
    auto capsuleAlive = [dropped] { return dropped.alive(); };
    auto* rt = capsule->gameObject()->rectTransform();
    capsule->transform()->SetLocalScale({CapsuleScale, CapsuleScale, 1});
    rt->SetAnchoredPosition({0, CapsuleStartY});
    // It comes out tilted and bounces to the floor of the exit.
    capsule->transform()->SetLocalEulerAngles({0, 0, RandomPunchRotation() * 2});
    Engine::DOAnchorPosY(*rt, 0, CapsuleDropSeconds).SetEase(Engine::Ease::OutBounce).SetTarget(rt, capsuleAlive);
    // Shorter than the 1.6 second drop: the righting starts during the last bounces. The two can
    // overlap because one drives the position and the other the rotation.
    co_await Engine::Delay(1.0);
    if (!dropped) co_return Engine::Ref<GiftGachaCapsule>();
    Engine::DOLocalRotate(*dropped->transform(), {0, 0, 0}, CapsuleRightingSeconds)
        .SetEase(Engine::Ease::OutElastic, 1.05f, 1.0f)
        .SetTarget(dropped.get(), capsuleAlive);
    // The righting takes 2 seconds, so the caller receives the capsule while it is still turning
    // upright.
    co_await Engine::Delay(0.8);
    co_return dropped;
}

Engine::Image* GiftGachaCapsulePangEffectPlayer::GetGiftImage() const { return _contentsImage.get(); }

// Takes over the capsule and destroys it at the burst, so the caller must not use it afterwards.
// Both reference parameters are read only before the first wait; later steps go through the
// handles.
Engine::Task<void> GiftGachaCapsulePangEffectPlayer::PlayAsync(GiftGachaCapsule& capsule, const std::string& giftSpriteName) {
    const Engine::Ref<GiftGachaCapsulePangEffectPlayer> self(this);
    const Engine::Ref<GiftGachaCapsule> shell(&capsule);
    auto alive = [self] { return self.alive(); };
    // Hides what an earlier opening left showing. If the sprite cannot be loaded, the image keeps
    // the one it had.
    if (_burst) _burst->SetActive(false);
    if (_contentsImage) {
        _contentsImage->gameObject()->SetActive(false);
        if (auto sprite = GameAsset::GiftSpriteLoader::Load(giftSpriteName)) _contentsImage->SetSprite(sprite);
    }
    if (!_capsuleController) co_return;
    Engine::Transform* controller = _capsuleController.get();
    // The controller is put on the capsule before adopting it, and the adoption keeps the
    // capsule's world pose. Without this the capsule would end beside the anchor by whatever
    // distance lay between the two.
    controller->SetPosition(capsule.transform()->position());
    controller->SetLocalScale({1, 1, 1});
    capsule.transform()->SetParent(controller, true);

    if (_centerAnchor) Engine::DOMove(*controller, _centerAnchor->position(), MoveSeconds).SetEase(Engine::Ease::OutQuad).SetTarget(controller, alive);
    for (int i = 0; i < capsule.transform()->childCount(); ++i) {
        Engine::GameObject* child = capsule.transform()->GetChild(i)->gameObject();
        if (child->GetName() != "Shadow") continue;
        if (auto* image = child->GetComponent<Engine::Image>()) Engine::DOFade(*image, 0.0f, ShadowFadeSeconds).SetTarget(image, [shell] { return shell.alive(); });
    }
    co_await Engine::Delay(MoveSeconds);
    if (!self) co_return;

    // The shell swells, bursts in a flash, and the gift shows in its place.
    Engine::DOPunchScale(*self->_capsuleController, {0.35f, 0.35f, 0}, BurstSeconds, 6, 0.5f).SetTarget(self.get(), alive);
    co_await Engine::Delay(BurstSeconds);
    if (!self) co_return;
    // The destruction has to be immediate: the loop ends only when the child count falls, and a
    // deferred destroy would leave it unchanged.
    Engine::Transform* c = self->_capsuleController.get();
    while (c->childCount() > 0) Engine::DestroyImmediate(c->GetChild(c->childCount() - 1)->gameObject());
    if (self->_burst) self->_burst->SetActive(true);
    if (self->_contentsImage) {
        self->_contentsImage->gameObject()->SetActive(true);
        Engine::Transform* gift = self->_contentsImage->transform();
        // Starts small and grows past full size before settling. The task ends without waiting for
        // these 0.4 seconds.
        gift->SetLocalScale({0.3f, 0.3f, 1});
        Engine::DOScale(*gift, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack).SetTarget(gift, alive);
    }
}
