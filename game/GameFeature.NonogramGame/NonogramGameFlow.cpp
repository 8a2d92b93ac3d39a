/*
 * Moves the player between levels. The starter gathers everything a level needs into one setup and
 * hands it to the screen builder. The exit saves or loads the snapshot to go on from, tears the
 * old level down and then calls the starter again, or passes control to the tower hook. The
 * context's IsExiting flag keeps two exits of one level from overlapping, and an input lock covers
 * the gap between levels. The servant's calls, for the hint refill and the result screen, run
 * while a level is still open.
 */
#include "GameFeature.NonogramGame/NonogramGameFlow.h"

#include <exception>

#include "Core/Exceptions.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"

namespace GameFeature::NonogramGame {

namespace NG = GameBase::Nonogram;
using Mode = NG::NonogramGameExitMode;

// --- starter ---

bool NonogramGameStarter::IsReplayedFromGallery(NG::NonogramLevelKey key, bool isReplay, NG::NonogramLevelIndex progress,
                                                bool nextHasSnapshot) {
    // With the level at index 4 and progress at 5, the level is the newest one completed. It then
    // counts as a gallery replay only if level 5 already has a snapshot, meaning it was begun. Any
    // older completed level counts straight away.
    if (!isReplay) return false;
    const int next = static_cast<int>(key.LevelIndex) + 1;
    if (next == static_cast<int>(progress)) return nextHasSnapshot;
    return true;
}

NonogramGameContext* NonogramGameStarter::StartGame(NG::NonogramLevelKey levelKey, NG::LevelData levelData,
                                                    std::optional<GameModels::GameSnapshot> snapshot) {
    // Counts every start in this session, including the replays and restarts that come through the
    // exit.
    if (_sessionStore) ++_sessionStore->NonogramGameStartCount;
    NonogramLevelSetup setup;
    setup.LevelKey = levelKey;
    setup.Level = std::move(levelData);
    setup.Snapshot = std::move(snapshot);
    setup.Pref = GameModels::UserNonogramGamePref(GameModels::UserPrefAccessor::Get(_saveId));
    // The skin chosen in the per-save settings, when the record owns it.
    setup.SkinKey = _skinKey;
    const GameBase::NonogramSkinKey chosen = setup.Pref->SelectedSkinKey();
    // The range test comes first, so a stored key outside the known skins never reaches the
    // inventory. A skin the record does not own leaves the starter's default in place.
    if (_userData && static_cast<int>(chosen) < GameBase::NonogramSkinKeyUtils::Count && _userData->NonogramSkinInven->Has(chosen))
        setup.SkinKey = chosen;
    setup.ControlType = _controlType;
    setup.UserData = _userData;
    setup.Analytics = _analytics;
    // Without a record both replay flags keep the defaults of the setup.
    if (_userData) {
        // Read before this play can be won, so it tells whether the level had been completed
        // earlier.
        setup.IsReplay = _userData->NonogramResult().IsCompleted(levelKey);
        const NG::NonogramLevelIndex progress = (*_userData->NonogramProgress)[levelKey.Difficulty];
        const bool nextHasSnapshot = GameModels::GameSnapshotIO::Exists(levelKey.Next());
        setup.IsReplayedFromGallery = IsReplayedFromGallery(levelKey, setup.IsReplay, progress, nextHasSnapshot);
    }
    setup.Exit = _exit;
    setup.Servant = _servant;
    setup.System = _system;
    setup.Transactor = _transactor;
    setup.DisplayValues = _displayValues;
    NonogramGameContext* context = NonogramLevelScreen::Create(_activityRoot, std::move(setup));
    // Create has already built the screen and put it under the activity root when the hook runs.
    if (context && _onLevelCreated) _onLevelCreated(*context);
    return context;
}

// --- exit ---

void NonogramGameExit::AfterTransition(Engine::GameObject* activity) {
    // The result panel goes first, while the level it was shown for still exists.
    if (_resultPanelManager) _resultPanelManager->TryHide();
    if (activity) {
        // Switching the object off makes the old level inactive from here on, whenever its
        // destruction takes effect.
        activity->SetActive(false);
        Engine::Destroy(activity);
    }
}

Engine::Task<void> NonogramGameExit::ExitAsync(Engine::GameObject* activity, Mode mode, std::any arg) {
    if (!activity) co_return;
    auto* context = activity->GetComponent<NonogramGameContext>();
    // Set until the exit fails or is refused; a second tap on an exit button ends here.
    if (!context || context->IsExiting) co_return;
    // Checked before the flag is set, so a bad mode leaves the level free to exit normally.
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 6)
        throw Core::ArgumentOutOfRangeException("exitMode", static_cast<int>(mode));
    context->IsExiting = true;
    // The core may destroy the activity before something throws, for instance while starting the
    // next level. The context lives on that object, so the handler may touch it only while the
    // reference still holds.
    const Engine::Ref<Engine::GameObject> ref(activity);
    try {
        auto run = ExitCoreAsync(activity, *context, mode, std::move(arg));
        co_await run;
    } catch (...) {
        // A failed exit lets the level be left again.
        if (ref) context->IsExiting = false;
        throw;
    }
}

Engine::Task<void> NonogramGameExit::ExitCoreAsync(Engine::GameObject* activity, NonogramGameContext& context, Mode mode,
                                                   std::any arg) {
    const Engine::Ref<Engine::GameObject> ref(activity);
    if (context.EventLogger) context.EventLogger->LogExit(context.LevelKey(), mode);
    // Copied, because the tower hook needs the key after the context has been destroyed with its
    // object.
    const NG::NonogramLevelKey oldKey = context.LevelKey();
    // Touches and the back key are blocked until the old level is gone.
    Framework::InputLock::LockScope lock;
    if (_system && _system->InputLock) lock = _system->InputLock->Lock();
    if (mode == Mode::PlayNextLevel || mode == Mode::Replay || mode == Mode::Restart) {
        NG::NonogramLevelKey key = oldKey;
        // Replay and restart play the same board again, so they reuse this copy; the next level
        // replaces it below.
        NG::LevelData data = context.LevelData();
        std::optional<GameModels::GameSnapshot> snapshot;
        if (mode == Mode::PlayNextLevel) {
            key = oldKey.Next();
            // A level with a stored snapshot was already begun, so it is entered without paying
            // again. The hook is called last, only when payment is really due.
            if (_tryPayLevel && !GameModels::GameSnapshotIO::Exists(key) && !_tryPayLevel(key)) {
                // Not affordable: the old level and its result screen stay.
                context.IsExiting = false;
                co_return;
            }
            std::optional<NG::NonogramLevelIndex> switchOff;
            if (_starter && _starter->_userData) switchOff = _starter->_userData->NonogramProgress->EasySwitchOffLevel();
            data = NonogramLevelDataFactory::Create(key, switchOff);
            GameModels::GameSnapshot stored;
            // The stored state must fit the board just built. If it does not, the snapshot stays
            // empty and the level begins afresh.
            if (GameModels::GameSnapshotIO::TryLoad(key, stored) && stored.IsValid(data)) snapshot = stored;
        } else if (mode == Mode::Restart) {
            // The pointer form of any_cast gives null for a wrong or empty argument, which is
            // turned into an exception here, before anything is torn down.
            const auto* restart = std::any_cast<GameModels::GameSnapshot>(&arg);
            if (!restart) throw std::bad_any_cast();
            snapshot = *restart;
        }
        // Replay always arrives here without a snapshot, so its saved blank state replaces earlier
        // progress on that level.
        if (!snapshot) {
            snapshot = GameModel(key, data).CreateSnapshot();
            GameModels::GameSnapshotIO::Save(key, *snapshot);
        }
        co_await Engine::NextFrame();
        // The activity may have been destroyed during the awaited frame, and then there is nothing
        // left to leave.
        if (!ref) co_return;
        AfterTransition(activity);
        // Runs after the teardown, so two levels are never active side by side. The input lock is
        // released only when this coroutine ends.
        if (_starter) _starter->StartGame(key, std::move(data), std::move(snapshot));
        co_return;
    }
    co_await Engine::NextFrame();
    if (!ref) co_return;
    AfterTransition(activity);
    // Released before the hook runs, so the tower side starts with input open.
    lock.Dispose();
    if (auto& toTower = NonogramGameSeams::Current().ExitToTower) toTower(mode, oldKey);
    else Logger.Info("타워로 돌아갑니다: " + std::to_string(static_cast<int>(mode)));
}

// --- servant ---

Engine::Task<bool> NonogramGameServant::RefillHintItemAsync() {
    if (!_system || !_system->GlobalPopupOpener) co_return false;
    Framework::YesNoPopup& popup =
        _system->GlobalPopupOpener->YesNo(NText(Localization::NonogramGame::HintRefill_Title),
                                          FormatText(NText(Localization::NonogramGame::HintRefill_Description), "10"));
    popup.SetYesText(NText(Localization::Common::Button_Confirm)).SetNoText(NText(Localization::Common::Button_Cancel));
    auto answer = popup.WaitForInputAsync();
    const bool yes = co_await answer;
    if (!yes) co_return false;
    NonogramGameSeams& seams = NonogramGameSeams::Current();
    // Both hooks must be filled before the availability question is asked, since calling an empty
    // std::function throws.
    const bool canPlay = seams.CanPlayRewardedAdvert && seams.PlayRewardedAdvert && seams.CanPlayRewardedAdvert();
    if (!canPlay) {
        Framework::Noticer::Show(NText(Localization::Common::Noti_TryLater));
        // Asks for an advert now, so that a later try may find one ready.
        if (seams.LoadRewardedAdvertIfNecessary) seams.LoadRewardedAdvertIfNecessary();
        co_return false;
    }
    PlayAdResult result = PlayAdResult::Failed;
    {
        // The inner scope ends the lock as soon as the advert returns, before any notice is shown.
        Framework::InputLock::LockScope lock;
        if (_system->InputLock) lock = _system->InputLock->Lock();
        auto play = seams.PlayRewardedAdvert();
        result = co_await play;
    }
    if (result == PlayAdResult::Success) {
        // True is returned only when the transaction went through; a watched advert with a failed
        // transaction shows the notice instead.
        if (_transactor && _transactor->ExecuteNonogramRefillHintItem()) co_return true;
        Framework::Noticer::Show(NText(Localization::Common::Noti_TryLater));
        co_return false;
    }
    // A cancelled advert ends silently, as the player chose it.
    if (result == PlayAdResult::Failed) Framework::Noticer::Show(NText(Localization::Common::Noti_TryLater));
    co_return false;
}

Engine::Task<NonogramResultPresenter*> NonogramGameServant::ShowResultAsync(Engine::Transform* parent,
                                                                           NonogramGameContext& context) {
    if (!_resultPanelManager) co_return nullptr;
    auto show = _resultPanelManager->ShowAsync(parent, context);
    NonogramResultPresenter* presenter = co_await show;
    co_return presenter;
}

}  // namespace GameFeature::NonogramGame
