#pragma once
// Opens the mission information popup for a mission. The popup is loaded once and the
// same instance is reopened each time; every opening tells the game event bus that the
// quest was checked (the HUD's quest widget and the new-cat popup listen).
#include <memory>
#include <optional>

#include "GameBase/MissionKey.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace Framework {
class PopupOpener;
class PopupSingletonHandle;
}
namespace GameServices {
class GameEventBus;
}

namespace GameUtils {

class MissionInfoPopupOpener {
public:
    static constexpr const char* Address = "MissionInfoPopup";

    MissionInfoPopupOpener(std::shared_ptr<Framework::PopupOpener> popupOpener,
                           std::shared_ptr<GameServices::GameEventBus> gameEventBus);
    ~MissionInfoPopupOpener();

    // The opened popup, filled with the mission (through its mission-key contents
    // loader, given a MissionInfoPopupOptions).
    Engine::Task<Engine::GameObject*> OpenAsync(GameBase::MissionKey missionKey, bool forceActiveSingleConfirmButton);

private:
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::unique_ptr<Framework::PopupSingletonHandle> _handle;
};

}  // namespace GameUtils
