#pragma once
// The HUD's tower-skin button. Its container shows once the player owns two tower
// skins or has six cats (every player owns the day skin and the premium one, so it
// shows from the start) and stays shown. A tap opens the tower-skin selector; a skin
// selected there reloads the tower, which builds with the stored selection, and then
// dresses the title's tower in it.
#include <memory>

#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace App {
class SceneReloader;
}
namespace Engine {
class Button;
class GameObject;
}
namespace Framework {
class PopupOpener;
}
namespace GameModels {
class UserData;
class UserPref;
}

namespace GameFeature::SkinSelector {

class TowerSkinWidgetController final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr int ShowSkinCount = 2;

    // Set on the template.
    Engine::GameObject* _container = nullptr;
    Engine::Button* _button = nullptr;
    Engine::GameObject* _notiBadge = nullptr;
    // Injected.
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<App::SceneReloader> _sceneReloader;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;

    void Inject(Engine::InjectContext& context) override;
    void HandleOnClick();
    // Reserves the skin's assets, reloads the tower and then switches the title's tower
    // to the skin. The flow keeps what it needs: the widget goes with the old tower.
    static Engine::Task<void> ApplySkinAsync(std::shared_ptr<App::SceneReloader> reloader, int skinKey);

    // Puts the controller on the HUD's tower-skin slot (the host stays enabled).
    static void Attach(Engine::GameObject* host, Engine::GameObject* container, Engine::GameObject* button, Engine::GameObject* badge);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Task<void> OpenAsync();
};

}  // namespace GameFeature::SkinSelector
