/*
 * Shows the entrance's stage through an animator, either at once or by a transition that can be
 * awaited. SetStage jumps to the stage's state, while the two Play methods fire a trigger, keep
 * puff or smoke effects going and wait until the target state is reached. All of them record the
 * stage first, and OnEnable restores the animator from that record.
 */
#include "WorldObjects/OtherlandEntrance.h"

#include "Core/Exceptions.h"
#include "CoreScene/SceneExtensionMethods.h"
#include "CoreScene/VolatileFxBehaviour.h"
#include "FrameworkScene/SfxPlayer.h"
#include "engine/Animation/Animator.h"
#include "engine/Scene/GameObject.h"

namespace WorldObjects {

using GameBase::OtherlandEntranceStage;

const std::string& OtherlandEntrance::StateNameForStage(OtherlandEntranceStage stage) {
    // The strings are static, so the returned reference stays valid after the call.
    static const std::string hidden = "State_Hidden", obstructing = "State_Obstructing", open = "State_Open";
    switch (stage) {
        case OtherlandEntranceStage::Hiding: return hidden;
        case OtherlandEntranceStage::Obstructing: return obstructing;
        case OtherlandEntranceStage::Open: return open;
    }
    throw Core::ArgumentOutOfRangeException("stage", static_cast<int>(stage));
}

void OtherlandEntrance::SetStage(OtherlandEntranceStage stage) {
    _stage = stage;
    ResetAnimator(stage);
}

void OtherlandEntrance::ResetAnimator(OtherlandEntranceStage stage) {
    if (!_animator) return;
    _animator->Play(StateNameForStage(stage));
    // An update of zero time makes the animator take up the new state now, without advancing the
    // animation.
    _animator->Update(0);
}

void OtherlandEntrance::OnEnable() {
    // The animator forgets its state while disabled.
    if (_stage) ResetAnimator(*_stage);
}

void OtherlandEntrance::SetAnyNew(bool anyNew) {
    if (_entranceEyes) _entranceEyes->SetActive(anyNew);
}

Engine::Task<void> OtherlandEntrance::PlayHidingToObstructingAsync() {
    // The target stage is recorded before the transition plays, so an entrance that is disabled
    // and enabled again midway comes back in the obstructing state.
    _stage = OtherlandEntranceStage::Obstructing;
    if (!_animator) co_return;
    _animator->SetTrigger("Trigger_Obstruct");
    // A missing effect gets an empty scope, which lets the code after the wait dispose both
    // without checking. The scopes are locals of the coroutine and so last through the wait.
    Core::VolatileFxScope center = _puffCenter ? _puffCenter->ConsciousScope() : Core::VolatileFxScope();
    Core::VolatileFxScope side = _puffSide ? _puffSide->ConsciousScope() : Core::VolatileFxScope();
    co_await Core::SceneExtensionMethods::WaitUntilStateAsync(*_animator, StateNameForStage(OtherlandEntranceStage::Obstructing));
    side.Dispose();
    center.Dispose();
}

Engine::Task<void> OtherlandEntrance::PlayObstructingToOpenAsync() {
    _stage = OtherlandEntranceStage::Open;
    // Without an animator the stage still changes, but there is no state to wait for and no smoke
    // is started.
    if (!_animator) co_return;
    _animator->SetTrigger("Trigger_Open");
    Core::VolatileFxScope smoke = _smoke ? _smoke->ConsciousScope() : Core::VolatileFxScope();
    co_await Core::SceneExtensionMethods::WaitUntilStateAsync(*_animator, StateNameForStage(OtherlandEntranceStage::Open));
    smoke.Dispose();
}

void OtherlandEntrance::Anim_PlaySfx(const std::string& address) { Framework::SfxPlayer::SafePlay(address); }

}  // namespace WorldObjects
