/*
 * Runs the tutorial that belongs to a nonogram level. AddTo hangs the flow and its layout helper
 * under the level's activity, and Start picks the mode: nothing, the action button tour, or an
 * opening story with an ending story after the reward. While the opening runs, the flow holds a
 * completion block, the fill whitelist, a back key entry and a custom command player, and
 * EndBeginningScenario gives them all back. Skipping, by button or back key, asks first, then ends
 * the story, clears the tutorial flag and moves on to the tour. Coroutines hold a Ref to the flow
 * and test it after waiting, since the level can go meanwhile.
 */
#include "GameFeature.NonogramTutorial/NonogramTutorialFlow.h"

#include <exception>
#include <string>

#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"
#include "GameFeature.NonogramTutorial/NonogramScenarioCommandPlayer.h"
#include "GameModels/FlagList.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPrefAccessor.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "ScenarioPlayer/ScenarioCommandUtils.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::NonogramTutorial {

namespace NG = GameBase::Nonogram;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using SkipKeys = ::Localization::NonogramTutorial_SkipPopup;

namespace {

// The type behind an exception_ptr can only be found by rethrowing it. The pointer must not be
// null, which the caller checks first.
bool IsCancellation(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const Engine::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Depth-first search that tests the root itself before its children, so with duplicate names the
// first in hierarchy order wins. Gives null when nothing matches.
Engine::Transform* FindNamed(Engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->GetName() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* found = FindNamed(root->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

// --- layout ---

void TutorialLayoutSetup::Apply() {
    // The group is null when AddTo found no "Controls" object; the buttons are then left as they
    // are. One CanvasGroup dims and disables everything below it, so the buttons needn't be
    // touched one by one.
    if (auto* group = _actionButtonContainer.get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        group->SetAlpha(0.6f);
    }
    for (auto& go : _hideGameObjects)
        if (go) go->SetActive(false);
}

// Mirrors Apply with fixed values, not remembered ones: the group goes back to alpha 1 and the
// listed objects become active whatever they were before.
void TutorialLayoutSetup::Revert() {
    if (auto* group = _actionButtonContainer.get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
        group->SetAlpha(1);
    }
    for (auto& go : _hideGameObjects)
        if (go) go->SetActive(true);
}

// --- flow ---

NonogramTutorialFlow* NonogramTutorialFlow::AddTo(NonogramGame::NonogramGameContext& context) {
    Engine::GameObject* activity = context.Activity;
    auto* go = Engine::GameObject::CreateUI("NonogramTutorialFlow", activity->transform());
    UiKit::Stretch(go);
    auto* layout = go->AddComponent<TutorialLayoutSetup>();
    if (Engine::Transform* controls = FindNamed(activity->transform(), "Controls")) {
        auto* group = controls->gameObject()->GetComponent<Engine::CanvasGroup>();
        // Reuses a CanvasGroup already on the controls and adds one only when there is none.
        layout->_actionButtonContainer = group ? group : controls->gameObject()->AddComponent<Engine::CanvasGroup>();
    }
    if (Engine::Transform* hint = FindNamed(activity->transform(), "HintButton")) layout->_hideGameObjects.emplace_back(hint->gameObject());

    auto* flow = go->AddComponent<NonogramTutorialFlow>();
    // Must be set before Start runs: without a context SelectTutorialMode answers None and Start
    // destroys the object.
    flow->_context = &context;
    flow->_tutorialLayoutSetup = layout;
    Engine::Text* label = nullptr;
    Engine::Button* skip = UiKit::MakeButton("SkipButton", go->transform(), {1, 1}, {-150, -230}, {240, 96}, Palette::Sky(),
                                             GameData::Texts::Get(SkipKeys::Tutorial_Skip_Button), &label,
                                             GameUIBase::ButtonSize::Small);
    const Engine::Ref<NonogramTutorialFlow> ref(flow);
    skip->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickSkipButton();
    });
    flow->_skipButton = skip->gameObject();
    // Hidden until the opening story is running. The button's active state also decides whether
    // the back key may ask to skip.
    skip->gameObject()->SetActive(false);
    return flow;
}

bool NonogramTutorialFlow::IsActionButtonTutorialDone(std::uint32_t saveId) {
    // Kept per save, with false as the default, so a save that never stored the value counts as
    // not done.
    return GameModels::UserPrefAccessor::Get(saveId).CreateProperty(ActionButtonTutorialDoneKey, false).Value();
}

Engine::DiContainer* NonogramTutorialFlow::SceneContainer() const {
    return _context && _context->System ? _context->System->Container() : nullptr;
}

// Gives null when the context, its system, the container or the registration is missing; callers
// log a warning and play nothing.
std::shared_ptr<ScenarioPlayer::IScenarioPlayer> NonogramTutorialFlow::ResolveScenarioPlayer() const {
    Engine::DiContainer* container = SceneContainer();
    return container ? container->TryResolve<ScenarioPlayer::IScenarioPlayer>() : nullptr;
}

std::string NonogramTutorialFlow::ScenarioName() const {
    // Level indices start at 0 and story names at 1, so index 0 loads NONOGRAM_INTRO_1. The ending
    // story adds "_DONE" to the same name.
    return "NONOGRAM_INTRO_" + std::to_string(static_cast<int>(_context->LevelKey().LevelIndex) + 1);
}

// Only the first three Normal levels have a tutorial, and not in a replay: indices 0 and 1 play
// stories, index 2 runs the button tour, and higher ones give None.
NonogramTutorialFlow::ETutorialMode NonogramTutorialFlow::SelectTutorialMode() const {
    if (!_context || _context->IsReplay) return ETutorialMode::None;
    const NG::NonogramLevelKey key = _context->LevelKey();
    const int index = static_cast<int>(key.LevelIndex);
    if (key.Difficulty != NG::NonogramDifficulty::Normal || index > 2) return ETutorialMode::None;
    if (index == 2) return ETutorialMode::ActionButtonTutorial;
    return ETutorialMode::ScenarioPlay;
}

void NonogramTutorialFlow::Start() {
    const ETutorialMode mode = SelectTutorialMode();
    if (mode == ETutorialMode::None) {
        // A level without a tutorial keeps no flow object, so Update and the skip button go with
        // it.
        Engine::Destroy(gameObject());
        return;
    }
    SetSkipButtonShown(false);
    if (mode == ETutorialMode::ActionButtonTutorial) {
        TryRunActionButtonTutorialAsync(0.5f).Forget();
        return;
    }
    const bool flagOn = _context->Record && _context->Record->FlagList->IsOn(GameBase::FlagKey::NonogramTutorial);
    // The opening needs the tutorial flag on and a board not completed yet. The ending below is
    // hooked up without regard to the flag.
    if (flagOn && !_context->GameModel->IsCompleted()) PlayBeginningScenarioAsync().Forget();
    const Engine::Ref<NonogramTutorialFlow> ref(this);
    // The event may fire after the flow is destroyed, so the handler holds a Ref and not a bare
    // this.
    _context->EventBus.OnAfterReceiveReward.Add([ref] {
        if (ref) ref->PlayEndingScenario();
    });
}

void NonogramTutorialFlow::Update() {
    if (!_isPlayingBeginningScenario || !_skipButton || !_skipButton->activeSelf()) return;
    // Once the board is solved there is nothing left to skip, so the button goes although the
    // story plays on. The test above keeps the board from being checked when no button is showing.
    if (NonogramGame::CompletedLaneAnalyzer::IsComplete(_context->BoardModel(), _context->LevelData())) SetSkipButtonShown(false);
}

void NonogramTutorialFlow::OnDestroy() {
    // The level goes while its opening story runs: the story goes with it.
    if (_isPlayingBeginningScenario && _scenarioPlayer && _scenarioPlayer->IsPlaying()) _scenarioPlayer->Skip();
    // Called here as well because the coroutine leaves this step out once its Ref to the flow is
    // empty.
    EndBeginningScenario();
}

void NonogramTutorialFlow::SetSkipButtonShown(bool shown) {
    if (_skipButton) _skipButton->SetActive(shown);
}

void NonogramTutorialFlow::HandleOnClickSkipButton() { AskAndQuitTutorialAsync().Forget(); }

// Answers true whether or not it asked, so while the skip button is hidden the key is still taken
// and nothing opens.
bool NonogramTutorialFlow::Invoke() {
    if (_skipButton && _skipButton->activeSelf()) AskAndQuitTutorialAsync().Forget();
    return true;
}

Engine::Task<void> NonogramTutorialFlow::PlayBeginningScenarioAsync() {
    const Engine::Ref<NonogramTutorialFlow> self(this);
    _scenarioPlayer = ResolveScenarioPlayer();
    if (!_scenarioPlayer) {
        _logger.Warning("스토리 플레이어가 없어 튜토리얼을 재생하지 않습니다");
        co_return;
    }
    // Local copies, because the coroutine can outlive the flow: after the wait it must still
    // unregister the command player without touching members.
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> player = _scenarioPlayer;
    _commandPlayer = std::make_shared<NonogramScenarioCommandPlayer>(*_context);
    const std::shared_ptr<NonogramScenarioCommandPlayer> commandPlayer = _commandPlayer;
    // Registered before PlayAsync so that the story's own board commands find their player from
    // the first command on.
    player->RegisterCustomCommandPlayer(commandPlayer);
    ScenarioPlayer::Scenario scenario = ScenarioPlayer::ScenarioLoader::Load(ScenarioName());
    ScenarioPlayer::ScenarioCommandUtils::DecorateNonogramTutorial(scenario.Commands);
    // Keyed by this flow's address and held until EndBeginningScenario resets it, so the block
    // spans the whole opening story.
    _completeBlock.emplace(_context->CompleteBlockFlag.Scope(Core::FlagKey(static_cast<const void*>(this))));
    _context->FillWhitelist.SetEnabled(true);
    // Records that the whitelist was switched on here, so that the end undoes it once and leaves
    // it alone if the story never got this far.
    _whitelistOn = true;
    if (_context->System) _backKeyInputManager = _context->System->BackKeyInputManager;
    if (_backKeyInputManager) {
        _backKeyInputManager->Add(this, BackKeyPriority);
        _backKeyRegistered = true;
    }
    if (_tutorialLayoutSetup) _tutorialLayoutSetup->Apply();
    SetSkipButtonShown(true);
    _isPlayingBeginningScenario = true;

    // The exception is kept and not handled at once, so that unregistering and the cleanup run for
    // success, failure and cancellation alike.
    std::exception_ptr failure;
    try {
        auto play = player->PlayAsync(std::move(scenario));
        co_await play;
    } catch (...) {
        failure = std::current_exception();
    }
    // Unregistered once the story is over, also when the level went first.
    player->UnregisterCustomCommandPlayer(commandPlayer);
    if (self) EndBeginningScenario();
    // Being cancelled is a normal way for the story to end and stays quiet; other failures are
    // passed on after the cleanup.
    if (failure && !IsCancellation(failure)) std::rethrow_exception(failure);
}

// Can be reached from both the coroutine and OnDestroy, so it must stand being called twice: each
// exchange clears its field or flag, and a second call finds nothing left to undo.
void NonogramTutorialFlow::EndBeginningScenario() {
    _isPlayingBeginningScenario = false;
    // The story player unregisters it when the story is over; its effects and the
    // whitelist are undone now.
    if (auto commandPlayer = std::exchange(_commandPlayer, nullptr)) commandPlayer->Cleanup();
    _completeBlock.reset();
    if (std::exchange(_whitelistOn, false) && _context) {
        // The cells are cleared before switching off, so the next user of the whitelist doesn't
        // start with this story's cells.
        _context->FillWhitelist.Clear();
        _context->FillWhitelist.SetEnabled(false);
    }
    if (std::exchange(_backKeyRegistered, false) && _backKeyInputManager) _backKeyInputManager->TryRemove(this);
    SetSkipButtonShown(false);
}

// Plays the closing story without a custom command player, whitelist or back key entry, so its
// script can't rely on the commands registered for the opening.
void NonogramTutorialFlow::PlayEndingScenario() {
    auto player = ResolveScenarioPlayer();
    if (!player) {
        _logger.Warning("스토리 플레이어가 없어 마무리 스토리를 재생하지 않습니다");
        return;
    }
    ScenarioPlayer::Scenario scenario = ScenarioPlayer::ScenarioLoader::Load(ScenarioName() + "_DONE");
    ScenarioPlayer::ScenarioCommandUtils::DecorateNonogramTutorial(scenario.Commands);
    player->PlayAsync(std::move(scenario)).Forget();
}

Engine::Task<void> NonogramTutorialFlow::AskAndQuitTutorialAsync() {
    const Engine::Ref<NonogramTutorialFlow> self(this);
    if (!_context || !_context->System || !_context->System->GlobalPopupOpener) co_return;
    Framework::YesNoPopup& popup = Framework::GlobalPopupOpenerUtils::Alert_YesNo(
        *_context->System->GlobalPopupOpener, GameData::Texts::Get(SkipKeys::Tutorial_Skip_Message));
    popup.SetYesText(GameData::Texts::Get(SkipKeys::Tutorial_Skip_Yes)).SetNoText(GameData::Texts::Get(SkipKeys::Tutorial_Skip_No));
    auto answer = popup.WaitForInputAsync();
    const bool yes = co_await answer;
    // The level may have gone while the popup was open, so self is tested before a member is used.
    // Answering no changes nothing.
    if (!yes || !self) co_return;
    if (_context->EventLogger) _context->EventLogger->LogTutorialSkipped(_context->LevelKey());
    if (_tutorialLayoutSetup) _tutorialLayoutSetup->Revert();
    auto player = _scenarioPlayer;
    // Tested again after the answer, because the story runs on behind the popup and may have ended
    // by itself.
    if (_isPlayingBeginningScenario && player && player->IsPlaying()) player->Skip();
    if (_context->Record) {
        // With the flag off, Start no longer plays the opening on later levels of this save.
        _context->Record->FlagList->Unset(GameBase::FlagKey::NonogramTutorial);
        // The record changed outside a transaction: written with the next save.
        Engine::DiContainer* container = SceneContainer();
        if (auto flag = container ? container->TryResolve<GameBase::SaveFlag>() : nullptr) flag->IsDirty = true;
    }
    // The tour normally belongs to the third level; someone who skips gets it right away, and the
    // stored done value keeps it from running again there.
    TryRunActionButtonTutorialAsync(0.3f).Forget();
}

Engine::Task<void> NonogramTutorialFlow::TryRunActionButtonTutorialAsync(float delay) {
    const Engine::Ref<NonogramTutorialFlow> self(this);
    if (!_context || !_context->Record) co_return;
    // Copied before the waits, so the result can be stored at the end without going through the
    // context again.
    const std::uint32_t saveId = _context->Record->SaveId;
    if (IsActionButtonTutorialDone(saveId)) co_return;
    std::shared_ptr<Engine::Prefab> prefab;
    {
        // Starts out empty and takes the lock only if the system has one. It is released at the
        // end of this block, also when loading fails, so input is free again before the tour
        // starts.
        Framework::InputLock::LockScope lock;
        if (_context->System && _context->System->InputLock) lock = _context->System->InputLock->Lock();
        try {
            auto load = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(ActionButtonTutorialAddress);
            prefab = co_await load;
        } catch (const std::exception& e) {
            _logger.Error(std::string("버튼 튜토리얼 템플릿을 불러오지 못했습니다: ") + e.what());
        }
    }
    // Covers both a failed load, already logged, and a flow destroyed while the load was running.
    if (!prefab || !self) co_return;
    // Made a child of the flow, so the tour is destroyed along with it.
    Engine::GameObject* go = Engine::Instantiate(*prefab, transform());
    auto* tour = go->GetComponent<ActionButtonTutorial>();
    if (!tour) {
        _logger.Error("버튼 튜토리얼 템플릿에 ActionButtonTutorial이 없습니다");
        Engine::Destroy(go);
        co_return;
    }
    bool completed = false;
    try {
        auto run = tour->RunAsync(delay);
        completed = co_await run;
    } catch (const std::exception& e) {
        // The cross-key control has no toggle to show: tried again on the next start.
        _logger.Warning(std::string("버튼 튜토리얼을 끝내지 못했습니다: ") + e.what());
    }
    // Stored only when the tour reports that it was completed; after false or an exception it is
    // offered again. Key and default must match those in IsActionButtonTutorialDone.
    if (completed) GameModels::UserPrefAccessor::Get(saveId).CreateProperty(ActionButtonTutorialDoneKey, false).SetValue(true);
}

}  // namespace GameFeature::NonogramTutorial
