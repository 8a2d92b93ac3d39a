#pragma once
// The gallery popup's exit. Leaving for a level raises the play or replay request on
// the game event bus; when the level has been shown the popup closes without starting
// the tower music again. Any other close destroys the popup and restarts the tower
// music.
#include <memory>

#include "FrameworkScene/PopupExits.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Tasks/Task.h"

namespace GameServices {
class GameEventBus;
}

namespace GameFeature::NonogramGallery {

class NonogramGalleryContext;

class NonogramGalleryExit final : public Framework::PopupExitBase, public Engine::IInjectable {
public:
    NonogramGalleryContext* _context = nullptr;
    std::shared_ptr<GameServices::GameEventBus> _eventBus;
    bool _exitToNonogramGame = false;

    void Inject(Engine::InjectContext& context) override;

    // Fire and forget: a level that cannot be paid for leaves the gallery open.
    Engine::Task<void> ExitToPlayNewOrContinueLevelAsync(GameBase::Nonogram::NonogramThemeKey theme, int level);
    Engine::Task<void> ExitToReplayLevelAsync(GameBase::Nonogram::NonogramThemeKey theme, int level);

protected:
    void DoExit() override;

private:
    void LeaveForLevel();
};

}  // namespace GameFeature::NonogramGallery
