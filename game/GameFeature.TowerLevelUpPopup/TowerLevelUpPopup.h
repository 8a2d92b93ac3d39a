#pragma once
// The popup "TowerLevelUpPopup": plays its timeline, shows the new tower level and
// reveals the interiors a completed mission unlocked, one cell after another; the
// confirm (a press or the back key, through the submit handler) is refused until every
// cell is shown. Its exit lets the shared background go, waits a moment and destroys
// the popup, which is what the mission runner waits for.
#include <memory>
#include <vector>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/PopupExits.h"
#include "GameFeature.MissionFlow/TowerLevelUpContents.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Button;
class PlayableDirector;
class Prefab;
class Text;
class Transform;
}
namespace Framework {
class SharedPopupBgActiveScopeBehaviour;
class SystemContainer;
}

namespace GameFeature::TowerLevelUpPopup {

class TowerLevelUpPopup final : public Framework::PopupExitAsyncBase,
                                public Framework::ISubmitHandler,
                                public MissionFlow::ITowerLevelUpContents {
public:
    static constexpr const char* Address = "TowerLevelUpPopup";
    static constexpr const char* TooltipName = "@Tooltip";

    Engine::PlayableDirector* _director = nullptr;
    Engine::Text* _levelText = nullptr;
    Engine::Transform* _cellContainer4 = nullptr;
    Engine::Transform* _cellContainer6 = nullptr;
    Engine::Button* _confirmButton = nullptr;
    Framework::SharedPopupBgActiveScopeBehaviour* _sharedPopupBgActiveScopeBehaviour = nullptr;
    float _interiorUnlockDelay = 1.5f;
    float _interiorUnlockInterval = 0.3f;
    std::shared_ptr<Engine::Prefab> _cellPrefab;

    void LoadContents(GameBase::TowerLevel towerLevel, GameBase::MissionKey missionKey,
                      const std::vector<const GameData::InteriorInfo*>& unlockedInteriors) override;
    void Submit(Engine::GameObject* sender) override;
    bool Confirmed() const { return _confirmed; }

    // The template and its registration under Address (the system gives the shared
    // background; it is held weakly).
    static Engine::Prefab CreatePrefab(std::weak_ptr<Framework::SystemContainer> system);
    static void Register(std::shared_ptr<Framework::SystemContainer> system);

protected:
    Engine::Task<void> DoExitAsync() override;

private:
    Engine::Task<void> ActivateCellOneByOneAsync();
    bool _confirmed = false;
};

}  // namespace GameFeature::TowerLevelUpPopup
