/*
 * Routes taps on the lobby bush and on the bubble through one handler, and runs the stage change
 * as a coroutine beside it. The handler picks its outcome from the stage manager's current stage
 * and looks up the service it needs at tap time through a weak container. The advance flow changes
 * the stage itself and calls back into the controller just for the view's animations. It keeps the
 * new mark suppressed from before the stage change until the camera is back, so the bubble does
 * not reappear in mid-sequence.
 */
#include "GameFeature.Otherland/OtherlandEntranceController.h"

#include <utility>

#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/OtherlandEntranceStage.h"
#include "GameFeature.Otherland/OtherlandActivity.h"
#include "GameFeature.Otherland/OtherlandEntranceStageManager.h"
#include "GameFeature.Otherland/OtherlandUtils.h"
#include "GameUtils/LongtakeFlag.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "WorldObjects/OtherlandEntrance.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TweenTask.h"
#include "engine/Tween/Tweens.h"
#include "engine/Tween/TransformTweens.h"

namespace GameFeature::Otherland {

using GameBase::OtherlandEntranceStage;

// ---- controller ----

void OtherlandEntranceController::Start() {
    // These three are required; without them nothing is subscribed. The lobby and the bubble
    // manager are optional and checked where they are used.
    if (!_view || !_stageManager || !_newMark) {
        Logger.Error("입구 컨트롤러에 필요한 항목이 없습니다.");
        return;
    }
    _view->SetStage(_stageManager->Stage());
    _lobby = GetComponentInParent<WorldObjects::TowerLobby>(true);
    if (_lobby && _lobby->BushRightTapHandler) {
        _bushListener = _lobby->BushRightTapHandler->OnTap.AddListener([this](Engine::GameObject*) { HandleOnTap(); });
        // This flag, not the listener id, tells OnDestroy whether there is a listener to remove,
        // since the id starts at a plain 0.
        _listensBush = true;
    }
    if (_bubbleManager)
        _bubbleManager->OnTap = [this](Engine::GameObject*) {
            // A tap on the bubble plays the bush effect here first; a tap on the bush goes
            // straight to HandleOnTap.
            if (_lobby && _lobby->BushRightFx) _lobby->BushRightFx->Play();
            HandleOnTap();
        };
    // The bubble's place is taken from the stage at the moment the mark reports. As the flow
    // changes the stage while the mark is suppressed, a mark that comes back on puts the bubble at
    // the new stage's offset.
    _markSubscription = _newMark->Value().Subscribe([this](const bool& on) {
        if (_view) _view->SetAnyNew(on);
        if (!_bubbleManager) return;
        if (on) _bubbleManager->ShowBubble(_stageManager->Stage());
        else _bubbleManager->HideBubble();
    });
}

// The mark, the bush and the bubble manager hold callbacks that capture this as a raw pointer, so
// each one is detached before the controller goes.
void OtherlandEntranceController::OnDestroy() {
    if (_markSubscription) _markSubscription->Dispose();
    _markSubscription.reset();
    if (_listensBush && _lobby && _lobby->BushRightTapHandler) _lobby->BushRightTapHandler->OnTap.RemoveListener(_bushListener);
    _listensBush = false;
    if (_bubbleManager) _bubbleManager->OnTap = nullptr;
}

void OtherlandEntranceController::HandleOnTap() {
    if (!_stageManager) return;
    if (_view) WorldObjects::BushFx::KillAndPlayPunch(_view->BushLocal);
    auto container = _container.lock();
    const OtherlandEntranceStage stage = _stageManager->Stage();
    // Open has to be tested first: CanAdvance is false for it, so it would otherwise fall through
    // to the hint.
    if (stage == OtherlandEntranceStage::Open) {
        _newMark->Unset();
        if (auto starter = container ? container->TryResolve<OtherlandActivityStarter>() : nullptr) starter->StartAsync();
        return;
    }
    if (_stageManager->CanAdvance(stage)) {
        auto flow = container ? container->TryResolve<OtherlandEntranceStageAdvanceFlow>() : nullptr;
        // A tap during a running advance is dropped; the return below also keeps it from starting
        // a hint.
        if (flow && !flow->IsRunning()) {
            auto run = flow->RunAdvanceAsync(*this);
            run.Forget();
        }
        return;
    }
    auto player = container ? container->TryResolve<ScenarioPlayer::DivineMessagePlayer>() : nullptr;
    if (!player) return;
    // The player is kept alive by the running hint.
    auto hint = [](std::shared_ptr<ScenarioPlayer::DivineMessagePlayer> p, OtherlandEntranceStage s) -> Engine::Task<void> {
        // The player and the stage are parameters because the coroutine frame owns those. Captures
        // would live in the lambda object, which is gone once HandleOnTap returns.
        co_await OtherlandUtils::PlayMessageForEntranceStageAsync(p.get(), s, true);
    };
    hint(std::move(player), stage).Forget();
}

Engine::Task<void> OtherlandEntranceController::PlayHidingToObstructingAsync() {
    if (_view) co_await _view->PlayHidingToObstructingAsync();
}

Engine::Task<void> OtherlandEntranceController::PlayObstructingToOpenAsync() {
    if (_view) co_await _view->PlayObstructingToOpenAsync();
}

// ---- camera walk ----

OtherlandEntranceStageAdvanceFlow::CameraWalk::CameraWalk(Engine::Camera* camera) : _camera(camera) {}
OtherlandEntranceStageAdvanceFlow::CameraWalk::~CameraWalk() = default;

// Saves the camera's position and size, which OutAsync uses as its destination, so this has to run
// first.
Engine::Task<void> OtherlandEntranceStageAdvanceFlow::CameraWalk::InAsync(Engine::Transform* target) {
    if (!_camera || !target) co_return;
    Engine::Transform* t = _camera->transform();
    const Engine::Vector3 from = t->position();
    _x = from.x;
    _y = from.y;
    _z = from.z;
    _size = _camera->orthographicSize();
    Engine::Vector3 to = target->TransformPoint({0, 2, 0});
    // The camera keeps its own depth and pans in x and y alone.
    to.z = from.z;
    // The fallback also avoids a division by zero below. At 9:16 the zoom target is 3.375 / 0.5625
    // = 6; size times aspect stays 3.375 on other screens.
    const float aspect = _camera->aspect() > 0 ? _camera->aspect() : 9.0f / 16.0f;
    const Engine::Ref<Engine::Camera> camera = _camera;
    auto move = Engine::DOMove(*t, to, 0.6f).SetTarget(t);
    auto zoom = Engine::Tweens::To([camera] { return camera ? camera->orthographicSize() : 0.0f; },
                                   [camera](float v) {
                                       if (camera) camera->SetOrthographicSize(v);
                                   },
                                   3.375f / aspect, 0.6f)
                    .SetTarget(t);
    (void)move;
    (void)zoom;
    // Waits by time, not on the tweens: 0.6 s of movement, then 0.2 s of rest.
    co_await Engine::Delay(0.8);
}

Engine::Task<void> OtherlandEntranceStageAdvanceFlow::CameraWalk::OutAsync() {
    if (!_camera) co_return;
    Engine::Transform* t = _camera->transform();
    const Engine::Ref<Engine::Camera> camera = _camera;
    auto move = Engine::DOMove(*t, {_x, _y, _z}, 1).SetTarget(t);
    auto zoom = Engine::Tweens::To([camera] { return camera ? camera->orthographicSize() : 0.0f; },
                                   [camera](float v) {
                                       if (camera) camera->SetOrthographicSize(v);
                                   },
                                   _size, 1)
                    .SetTarget(t);
    (void)move;
    (void)zoom;
    // The extra 0.2 s after the 1 s tweens lets the camera settle before the caller releases its
    // locks.
    co_await Engine::Delay(1.2);
}

// ---- advance flow ----

OtherlandEntranceStageAdvanceFlow::OtherlandEntranceStageAdvanceFlow(Engine::InjectContext& context)
    : _longtakeFlag(context.Resolve<GameUtils::ILongtakeFlag>()),
      _inputLock(context.Resolve<Framework::InputLock>()),
      _cameraOwnership(context.TryResolve<Framework::CameraOwnership>()),
      _divineMessagePlayer(context.TryResolve<ScenarioPlayer::DivineMessagePlayer>()),
      _stageManager(context.Resolve<OtherlandEntranceStageManager>()),
      _newMark(context.Resolve<OtherlandEntranceNewMark>()) {}

namespace {

// Clears the flow's running mark on every path out.
struct RunningMark {
    explicit RunningMark(bool& flag) : Flag(&flag) { flag = true; }
    // A copy would clear the flag when it died, while the flow was still running.
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    ~RunningMark() { *Flag = false; }
    bool* Flag;
};

}  // namespace

Engine::Task<void> OtherlandEntranceStageAdvanceFlow::RunAdvanceAsync(OtherlandEntranceController& controller) {
    // Declared before the lock scopes, so on an early exit the flag clears after they are
    // released.
    const RunningMark running(_running);
    // The controller can be destroyed during the waits, so it is tested again before each use.
    const Engine::Ref<OtherlandEntranceController> self(&controller);
    // Released at the end in reverse order, also when a step throws.
    Framework::InputLock::LockScope input = _inputLock->Lock();
    GameUtils::LongtakeLock longtake = _longtakeFlag->Lock();
    Framework::CameraUpdateLock::Scope cameraLock;
    if (_cameraOwnership) cameraLock = _cameraOwnership->UpdateLock().Lock();

    const OtherlandEntranceStage oldStage = _stageManager->Stage();
    if (auto* bgm = Framework::BgmPlayer::Inst()) bgm->DOImposeDucking(0.5f, 1);
    CameraWalk walk(_cameraOwnership ? _cameraOwnership->Camera() : nullptr);
    co_await walk.InAsync(self ? self->transform() : nullptr);

    // Must come before the stage change, which can raise OnCanAdvance and set the mark at once.
    _newMark->Suppress();
    co_await Engine::Delay(0.2);

    if (oldStage == OtherlandEntranceStage::Hiding) {
        _stageManager->TransactEntranceStageToObstructing();
        if (self) co_await self->PlayHidingToObstructingAsync();
    } else if (_stageManager->TransactEntranceStageToOpen()) {
        // Reached when the opening was accepted; a refusal leaves the stage as it was and skips
        // the animation.
        if (self) co_await self->PlayObstructingToOpenAsync();
    }
    co_await Engine::Delay(0.05);

    Framework::SfxPlayer::SafePlay(SecretRevealedSfx);
    co_await Engine::Delay(1.3);

    const OtherlandEntranceStage newStage = _stageManager->Stage();
    // Plays when the stage changed and the new one cannot advance yet. Hiding to Obstructing with
    // enough cats already there skips it; a successful opening passes, as Open never advances.
    if (newStage != oldStage && !_stageManager->CanAdvance(newStage)) {
        // Input is free while the message plays and locked again before the camera moves; the
        // other two locks stay held.
        input.Dispose();
        co_await OtherlandUtils::PlayMessageForEntranceStageAsync(_divineMessagePlayer.get(), newStage, false);
        input = _inputLock->Lock();
    }

    if (auto* bgm = Framework::BgmPlayer::Inst()) bgm->DOLiftDucking(1);
    co_await walk.OutAsync();

    // Reset recomputes the mark while it is still hidden, then Unsuppress publishes the result.
    // Swapped, a mark left over from the old stage could show briefly.
    _newMark->Reset();
    _newMark->Unsuppress();
    cameraLock.Dispose();
    longtake.Dispose();
    input.Dispose();
}

}  // namespace GameFeature::Otherland
