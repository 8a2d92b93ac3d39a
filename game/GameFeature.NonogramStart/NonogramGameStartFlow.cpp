/*
 * Takes a level from its choice to a running game on screen. SummarizeUnlockSpecs gathers what a
 * start would cost and whether a board is stored, LoadOrUnlockLevel turns that summary into a
 * board and takes the payment if one is due, and ContinueLevelWithTransitionAsync starts the game
 * with that board behind the veil. Small scope types hold the HUD, tower and camera changes, so
 * that leaving the coroutine by any path gives them back.
 */
#include "GameFeature.NonogramStart/NonogramGameStartFlow.h"

#include <utility>

#include "App/BgmPlayerUtils.h"
#include "App/SceneTransition.h"
#include "App/StartupHooks.h"
#include "CoreScene/WorldCameraDisableFlag.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameFlow.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramStart/NonogramStartSeams.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserPref.h"
#include "GameServices/Transactor.h"
#include "GameUtils/PopupOpenerUtils.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramStart {

namespace NG = GameBase::Nonogram;

// Looked up in the current runtime on each call, so the seams belong to that runtime and not to
// the process.
NonogramStartSeams& NonogramStartSeams::Current() { return Engine::Runtime::Current().Get<NonogramStartSeams>(); }

namespace {

// Every HUD widget hidden while held.
class [[nodiscard]] HudHideScope {
public:
    // A null flag is accepted and makes the scope do nothing.
    explicit HudHideScope(std::shared_ptr<GameBase::HUDWidgetHideFlag> flag) : _flag(std::move(flag)) {
        if (_flag) _flag->SetAll();
    }
    // A copy would release the same hold a second time.
    HudHideScope(const HudHideScope&) = delete;
    HudHideScope& operator=(const HudHideScope&) = delete;
    ~HudHideScope() { Dispose(); }
    void Dispose() {
        // The pointer is emptied before the release, so the destructor does nothing after a
        // Dispose by hand, and each SetAll is matched by one UnsetAll.
        if (auto flag = std::exchange(_flag, nullptr)) flag->UnsetAll();
    }

private:
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _flag;
};

// The tower's objects hidden while held (the tower counts its holders by key).
class [[nodiscard]] TowerHideScope {
public:
    // The same key has to reach both the set and the unset call, so it is kept for the release.
    explicit TowerHideScope(const void* key) : _key(key) {
        if (auto& set = NonogramStartSeams::Current().SetTowerDeactivate) set(_key);
    }
    TowerHideScope(const TowerHideScope&) = delete;
    TowerHideScope& operator=(const TowerHideScope&) = delete;
    ~TowerHideScope() { Dispose(); }
    void Dispose() {
        if (!std::exchange(_held, false)) return;
        // The release also runs from the destructor, so seams that cannot be found are tolerated
        // here.
        auto* seams = Engine::Runtime::FindCurrent<NonogramStartSeams>();
        if (seams && seams->UnsetTowerDeactivate) seams->UnsetTowerDeactivate(_key);
    }

private:
    const void* _key;
    bool _held = true;
};

// Keeps the world camera disabled while held. Dispose can reach the token twice, once by hand and
// once from the destructor, so handling a repeated release is left to the token.
class [[nodiscard]] WorldCameraScope {
public:
    WorldCameraScope() : _token(Core::WorldCameraDisableFlag::Set()) {}
    WorldCameraScope(const WorldCameraScope&) = delete;
    WorldCameraScope& operator=(const WorldCameraScope&) = delete;
    ~WorldCameraScope() { _token.Dispose(); }
    void Dispose() { _token.Dispose(); }

private:
    Core::WorldCameraDisableToken _token;
};

}  // namespace

// A service that cannot be resolved stays null and does not fail here. Each method decides what
// its absence means: a default level, a refused payment, a skipped effect or, for the game
// starter, an exception.
NonogramGameStartFlow::NonogramGameStartFlow(Engine::InjectContext& context)
    : _pencilState(context.TryResolve<GameModels::PencilState>()),
      _nonogramProgressModel(context.TryResolve<GameModels::NonogramProgressModel>()),
      _nonogramResult(context.TryResolve<GameModels::NonogramResultAccessor>()),
      _userPref(context.TryResolve<GameModels::UserPref>()),
      _inputLock(context.TryResolve<Framework::InputLock>()),
      _hudWidgetHideFlag(context.TryResolve<GameBase::HUDWidgetHideFlag>()),
      _transactor(context.TryResolve<GameServices::Transactor>()),
      _displayValues(context.TryResolve<GameModels::DisplayValues>()),
      _popupOpener(context.TryResolve<Framework::PopupOpener>()),
      _resultPanelManager(context.TryResolve<NonogramGame::NonogramResultPanelManager>()),
      _gameStarter(context.TryResolve<NonogramGame::NonogramGameStarter>()) {}

// Level indexes start at 0, so Hard index 0 costs One while it is not completed, and Hard index 1
// costs the normal Hard price. LoadOrUnlockLevel does not charge the cost of a completed level.
GameBase::Pencil NonogramGameStartFlow::UnlockCostOf(NG::NonogramLevelKey levelKey, bool isCompleted) {
    if (!isCompleted && levelKey.Difficulty == NG::NonogramDifficulty::Hard && static_cast<int>(levelKey.LevelIndex) == 0)
        return GameBase::Pencil::One;
    return NG::NonogramDifficultyUtils::UnlockCost(levelKey.Difficulty);
}

// Progress is kept per difficulty, so the selected difficulty is read first. Without preferences
// it is Normal, and without a progress model the index is First.
NG::NonogramLevelKey NonogramGameStartFlow::PlayLevelKey() const {
    const NG::NonogramDifficulty difficulty = _userPref ? _userPref->NonogramGame.SelectedDifficulty() : NG::NonogramDifficulty::Normal;
    const NG::NonogramLevelIndex index = _nonogramProgressModel ? (*_nonogramProgressModel)[difficulty] : NG::NonogramLevelIndex::First;
    return NG::NonogramLevelKey{difficulty, index};
}

Engine::Task<void> NonogramGameStartFlow::OpenNotEnoughPencilAsync() {
    if (!_popupOpener) {
        Logger.Warning("팝업 오프너가 없습니다");
        // Already finished, so a caller awaiting the popup goes on at once.
        return Engine::Tasks::CompletedTask();
    }
    return GameUtils::PopupOpenerUtils::OpenNotEnoughPencilAsync(*_popupOpener);
}

GameServices::NonogramLevelUnlockSpecs NonogramGameStartFlow::SummarizeUnlockSpecs(NG::NonogramLevelKey levelKey) {
    GameServices::NonogramLevelUnlockSpecs specs;
    specs.LevelKey = levelKey;
    // Found before the cost, which depends on it. Without a result accessor the level counts as
    // not completed.
    specs.IsCompleted = _nonogramResult && _nonogramResult->IsCompleted(levelKey);
    specs.UnlockCost = UnlockCostOf(levelKey, specs.IsCompleted);
    // Compares only the cost with the pencils, so it can be false for a level that starts free
    // because it is completed or has a stored board. Without a pencil state it is false.
    specs.IsUnlockCostAffordable = _pencilState && _pencilState->CheckAffordable(specs.UnlockCost);
    specs.SnapshotPath = GameModels::GameSnapshotPath::Get(levelKey);
    // Tells only that the file is there; whether it can be read and fits the level is checked in
    // LoadOrUnlockLevel.
    specs.WasSnapshotExist = GameModels::GameSnapshotIO::Exists(specs.SnapshotPath);
    return specs;
}

// Returns nothing only when a due payment fails. A stored board is resumed, or replaced if
// unusable, without payment; a completed level without one gets a fresh board free; any other
// level is paid for first.
std::optional<GameModels::GameSnapshot> NonogramGameStartFlow::LoadOrUnlockLevel(const NG::LevelData& levelData,
                                                                                 const GameServices::NonogramLevelUnlockSpecs& specs) {
    if (specs.WasSnapshotExist) {
        GameModels::GameSnapshot stored;
        if (GameModels::GameSnapshotIO::TryLoad(specs.SnapshotPath, stored) && stored.IsValid(levelData)) return stored;
        // Unreadable or of another board: a fresh board, free.
        GameModels::GameSnapshot fresh(levelData);
        // Replaces the unusable file, so the next start can resume from this board.
        GameModels::GameSnapshotIO::Save(specs.SnapshotPath, fresh.Bytes);
        return fresh;
    }
    GameModels::GameSnapshot fresh(levelData);
    if (!specs.IsCompleted) {
        // The payment is checked against the pencils of now, not of the summary: a
        // refused payment starts nothing, charges nothing and writes no board (a board
        // on disk would make the level free the next time).
        const bool affordable = _pencilState && _pencilState->CheckAffordable(specs.UnlockCost);
        // The order matters: the transaction runs only if the pencils suffice and a transactor is
        // present, so an earlier refusal cannot charge anything.
        if (!affordable || !_transactor || !_transactor->ExecuteNonogramUnlockLevel(specs.UnlockCost)) {
            Logger.Warning("연필 결제에 실패했습니다: " + specs.LevelKey.ToString());
            return std::nullopt;
        }
        // The displayed count is lowered separately, and only after the transaction succeeded.
        if (_displayValues) _displayValues->DecreasePencil(specs.UnlockCost);
    }
    // Written as soon as the level is paid for: an interrupted start leaves the board
    // behind, and the level starts free the next time.
    GameModels::GameSnapshotIO::Save(specs.SnapshotPath, fresh.Bytes);
    return fresh;
}

// The level data and snapshot are taken by value because the coroutine outlives the caller's
// statement. The flow itself is not kept alive by the task, and its members are read after the
// waits, so it has to outlive the transition.
Engine::Task<Engine::GameObject*> NonogramGameStartFlow::ContinueLevelWithTransitionAsync(NG::NonogramLevelKey levelKey,
                                                                                         NG::LevelData levelData,
                                                                                         GameModels::GameSnapshot snapshot,
                                                                                         VeilCallback onVeiled) {
    // Starts empty, so a missing input lock leaves a scope that holds nothing.
    Framework::InputLock::LockScope inputLock;
    if (_inputLock) inputLock = _inputLock->Lock();
    HudHideScope hudHide(_hudWidgetHideFlag);
    if (_resultPanelManager) _resultPanelManager->Prewarm();
    // Read once before the music is stopped and used again below: going from one level to another
    // leaves the level music playing without a restart.
    const bool levelMusic = App::BgmPlayerUtils::IsPlayingNonogramGameScene();
    if (!levelMusic) App::StartupHooks::Call(App::StartupHooks::Current().Audio.FadeOutAndStopAllMusic);
    App::SceneTransition::Instance().Enter(false);
    // Gives the veil 0.6 seconds to close, so the camera and tower are switched off only after
    // that wait.
    co_await Engine::Delay(VeilWaitSeconds);
    WorldCameraScope worldCamera;
    TowerHideScope towerHide(this);
    // Runs after the veil wait and before the new level exists, so the caller can change the
    // screen at this point.
    if (onVeiled) onVeiled();
    co_await Engine::NextFrame();
    // The level's template and skin are built in code: nothing is pending here.
    if (!_gameStarter) throw std::logic_error("NonogramGameStartFlow: no game starter");
    NonogramGame::NonogramGameContext* context = _gameStarter->StartGame(levelKey, std::move(levelData), std::move(snapshot));
    Engine::GameObject* activity = context ? context->Activity : nullptr;
    if (!activity) throw std::logic_error("NonogramGameStartFlow: the level was not made");
    // The level can be destroyed during the frame wait below. The canvas and group are raw
    // pointers into it, so they are used after that wait only if this reference still holds.
    const Engine::Ref<Engine::GameObject> activityRef(activity);
    Engine::Canvas* canvas = activity->GetComponent<Engine::Canvas>();
    if (!canvas) canvas = activity->AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // Until the veil is told to leave, the level has its own sorting order and zero alpha;
    // afterwards the override is dropped and the alpha fades in.
    canvas->SetSortingOrder(VeiledSortingOrder);
    Engine::CanvasGroup* group = activity->GetComponent<Engine::CanvasGroup>();
    if (!group) group = activity->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0);
    if (!levelMusic) App::BgmPlayerUtils::PlayNonogramGameScene();
    // Lets one frame pass with the level in place but still transparent before the veil opens.
    co_await Engine::NextFrame();
    App::SceneTransition::Instance().Exit();
    if (activityRef) {
        canvas->SetOverrideSorting(false);
        (void)Engine::DOFade(*group, 1, FadeInSeconds);
    }
    // Released by hand to fix the order, input first; the destructors would go in reverse order of
    // declaration. The fade is not awaited, so input returns while the level is still fading in.
    inputLock.Dispose();
    hudHide.Dispose();
    towerHide.Dispose();
    worldCamera.Dispose();
    // Null tells the caller that the level was destroyed during the transition.
    co_return activityRef ? activity : nullptr;
}

}  // namespace GameFeature::NonogramStart
