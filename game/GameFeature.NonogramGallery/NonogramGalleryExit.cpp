/*
 * Closes the gallery, either plainly or once a level has been started from it. The two level exits
 * follow the same path: log the try, raise the request, wait for its answer, then leave and log
 * the start. LeaveForLevel sets a flag that DoExit reads to decide about the music.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryExit.h"

#include "App/BgmPlayerUtils.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryRules.h"
#include "GameServices/GameEventBus.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"

namespace GameFeature::NonogramGallery {

using GameBase::Nonogram::NonogramThemeKey;
using GameBase::Nonogram::NonogramThemeLevelKey;
using GameBase::Nonogram::NonogramThemeLevelUtils;

void NonogramGalleryExit::Inject(Engine::InjectContext& context) {
    // A bus that is already set is kept.
    if (!_eventBus) _eventBus = context.TryResolve<GameServices::GameEventBus>();
}

Engine::Task<void> NonogramGalleryExit::ExitToPlayNewOrContinueLevelAsync(NonogramThemeKey theme, int level) {
    // Levels count from 1 and indexes from 0, so level 3 becomes index 2.
    const NonogramThemeLevelKey key{theme, NonogramThemeLevelUtils::FromIndex(level - 1)};
    if (_context && _context->EventLogger) _context->EventLogger->LogPlayLevelTried(key);
    if (!_eventBus) co_return;
    GameServices::GameEventBus::OptionalTask answer =
        GameServices::GameEventBus::Raise(_eventBus->RequestNonogramPlayLevel, NonogramGalleryRules::ToLevelKey(theme, level));
    if (!answer) co_return;  // not started: the not-enough-pencil popup has opened instead
    // Taken before the wait, because the popup can be destroyed during it and members may be
    // touched afterwards only if the reference still holds.
    const Engine::Ref<NonogramGalleryExit> self(this);
    co_await std::move(*answer);
    if (!self) co_return;  // the popup went while the level started
    LeaveForLevel();
    if (_context && _context->EventLogger) _context->EventLogger->LogPlayLevelStarted(key);
}

Engine::Task<void> NonogramGalleryExit::ExitToReplayLevelAsync(NonogramThemeKey theme, int level) {
    const NonogramThemeLevelKey key{theme, NonogramThemeLevelUtils::FromIndex(level - 1)};
    if (_context && _context->EventLogger) _context->EventLogger->LogReplayLevelTried(key);
    if (!_eventBus) co_return;
    // Unlike the play request, this one yields a plain task and not an optional one, so there is
    // no refusal to handle before waiting.
    Engine::Task<void> answer =
        GameServices::GameEventBus::Raise(_eventBus->RequestNonogramReplayLevel, NonogramGalleryRules::ToLevelKey(theme, level));
    const Engine::Ref<NonogramGalleryExit> self(this);
    co_await std::move(answer);
    if (!self) co_return;
    LeaveForLevel();
    if (_context && _context->EventLogger) _context->EventLogger->LogReplayLevelStarted(key);
}

void NonogramGalleryExit::LeaveForLevel() {
    // The flag and the muted close sound must both be in place before Exit, since closing is what
    // consults them.
    _exitToNonogramGame = true;
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    Exit();
}

void NonogramGalleryExit::DoExit() {
    Engine::Destroy(gameObject());
    if (!_exitToNonogramGame) App::BgmPlayerUtils::PlayTowerScene();
}

}  // namespace GameFeature::NonogramGallery
