/*
 * Ties scene components and a shared hold counter to cats, badges and the player's flags.
 * CatActorHideFlag counts its holders in a semaphore and touches the cats and the bubble flag when
 * the first holder comes and the last one goes, fading through FadeCat. NotiBadgeOnOff subscribes
 * in Awake, so Inject has to run before it. The flag actions work on the user data's flag list
 * when Execute is called and do nothing if that data is missing.
 */
#include "GameUtils/SceneFlagActions.h"

#include "FrameworkScene/Noticer.h"
#include "Framework/NotiBadgeEventBus.h"
#include "GameBase/DeactivateFlag.h"
#include "GameBase/SaveFlag.h"
#include "GameModels/FlagList.h"
#include "GameModels/UserData.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tween/Tweens.h"

namespace GameUtils {

namespace {

// Fades the cat's drawing to alpha over seconds; then runs done (when given).
void FadeCat(WorldObjects::CatActor& cat, float alpha, float seconds, std::function<void()> done = {}) {
    WorldObjects::CatPoseAnimationController* pose = cat.AnimationController;
    // Without a pose controller there is nothing to fade, but done still runs, so a hidden cat is
    // deactivated all the same.
    if (!pose) {
        if (done) done();
        return;
    }
    const Engine::Ref<WorldObjects::CatPoseAnimationController> alive(pose);
    // An Unset within 0.15 s of Set finds the fade-out still running. Left alive, the old tween
    // would write the same alpha as the new one and could deactivate the cat when it completes.
    Engine::Tweens::Kill(pose);
    auto tween = Engine::Tweens::To([alive] { return alive ? alive->Tint().a : 0.0f; },
                                    [alive](float a) {
                                        if (!alive) return;
                                        // The tint is read again at each step and only its alpha
                                        // replaced, so a colour change made during the fade is
                                        // kept.
                                        Engine::Color c = alive->Tint();
                                        c.a = a;
                                        alive->SetTint(c);
                                    },
                                    alpha, seconds)
                     .SetTarget(pose, [alive] { return alive.alive(); });
    if (done) tween.OnComplete(std::move(done));
}

}  // namespace

// ---- cat-hide flag ----

CatActorHideFlag::CatActorHideFlag(std::shared_ptr<WorldObjects::ICatActorProvider> catActorProvider,
                                   std::shared_ptr<GameBase::BubbleDeactivateFlag> bubbleDeactivateFlag)
    : _catActorProvider(std::move(catActorProvider)), _bubbleDeactivateFlag(std::move(bubbleDeactivateFlag)) {}

CatActorHideFlag::CatActorHideFlag(Engine::InjectContext& context)
    : CatActorHideFlag(context.TryResolve<WorldObjects::ICatActorProvider>(),
                       context.TryResolve<GameBase::BubbleDeactivateFlag>()) {}

void CatActorHideFlag::Set() {
    // After disposal the semaphore is no longer touched, so later calls leave the hold count as it
    // was.
    if (_isDisposed || !_semaphore.Set()) return;
    if (_catActorProvider) {
        for (WorldObjects::CatActor* cat : _catActorProvider->Enumerate()) {
            if (!cat || cat->IsDestroyed()) continue;
            const Engine::Ref<WorldObjects::CatActor> alive(cat);
            FadeCat(*cat, 0, FadeOutSeconds, [alive] {
                if (alive) alive->SetActive(false);
            });
        }
    }
    // Stands outside the provider check, as its counterpart in Unset does, so the bubble flag
    // stays paired even when there are no cats to fade.
    if (_bubbleDeactivateFlag) _bubbleDeactivateFlag->Set();
}

void CatActorHideFlag::Unset() {
    if (_isDisposed || !_semaphore.Unset()) return;
    if (_catActorProvider) {
        for (WorldObjects::CatActor* cat : _catActorProvider->Enumerate()) {
            if (!cat || cat->IsDestroyed()) continue;
            // The cat is activated before the fade so that the fade can be seen. It starts from
            // the present alpha: a fade-out stopped at 0.4 goes from 0.4 to 1 over the full 0.2 s.
            cat->SetActive(true);
            FadeCat(*cat, 1, FadeInSeconds);
        }
    }
    if (_bubbleDeactivateFlag) _bubbleDeactivateFlag->Unset();
}

// ---- badge on/off ----

void NotiBadgeOnOff::Inject(Engine::InjectContext& context) {
    _bus = context.TryResolve<Framework::NotiBadgeEventBus>();
}

void NotiBadgeOnOff::Awake() {
    if (!_target) _target = gameObject();
    if (!_bus) return;
    const Engine::Ref<NotiBadgeOnOff> self(this);
    // The callback holds a weak reference and looks up _target when it runs, so a target that is
    // changed later is followed.
    _bus->Subscribe(this, _badgeId, [self](bool on) {
        NotiBadgeOnOff* me = self.get();
        if (!me) return;
        if (!me->_target) {
            _logger.Error("Target is null: name=" + me->gameObject()->GetName());
            return;
        }
        me->_target->SetActive(on);
    });
    _subscribed = true;
}

void NotiBadgeOnOff::OnDestroy() {
    if (_subscribed && _bus) _bus->Unsubscribe(this, _badgeId);
    _subscribed = false;
}

void ActivateOnlyOnTestDevices::Awake() {
    for (Engine::GameObject* object : _objects) Engine::Destroy(object);
}

// ---- designer actions ----

void ActionBehaviour_IfFlagOn::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
}

void ActionBehaviour_IfFlagOn::Execute() {
    if (_userData && _userData->FlagList && _userData->FlagList->IsOn(_flagKey) && _callback) _callback();
}

void ActionBehaviour_SetFlag::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
    _saveFlag = context.TryResolve<GameBase::SaveFlag>();
}

void ActionBehaviour_SetFlag::Execute() {
    // Leaves before the save is marked, so a missing flag list does not cause a write.
    if (!_userData || !_userData->FlagList) return;
    _userData->FlagList->Set(_flagKey);
    if (_saveFlag) _saveFlag->IsDirty = true;
}

void ActionBehaviour_UnsetFlag::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
    _saveFlag = context.TryResolve<GameBase::SaveFlag>();
}

void ActionBehaviour_UnsetFlag::Execute() {
    if (!_userData || !_userData->FlagList) return;
    _userData->FlagList->Unset(_flagKey);
    if (_saveFlag) _saveFlag->IsDirty = true;
}

void ActionBehaviour_Notice::Execute() { Framework::Noticer::Show(_notiText, 0); }

}  // namespace GameUtils
