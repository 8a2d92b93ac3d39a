#pragma once
// The settings popup ("SettingsPopup"): the language (its native name on the button
// that opens the language popup), the music, sound-effect and haptics switches, the
// cloud sign-in switch, the community page with its one-time reward bubble, help, the
// open-source licences, the save history, and the "Version: " and "ID: " lines.
// References are set on the template; services are injected. The set-up runs once, on
// the first frame after the popup is enabled.
#include <memory>

#include "GameFeature.Settings/ISettingsServant.h"
#include "GameFeature.Settings/ToggleButton.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Animator;
class GameObject;
class Text;
}  // namespace Engine
namespace GameModels {
class UserData;
}
namespace GameServices {
class GamesServiceSocialPlatformManager;
class SessionStore;
}  // namespace GameServices
namespace GameServicesScene {
class SettingsEventLogger;
}

namespace GameFeature::Settings {

class SettingsPopup final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "SettingsPopup";

    // Set on the template.
    Engine::Ref<Engine::Text> _languageText;
    Engine::Ref<ToggleButton> _bgmButton, _sfxButton, _hapticButton;
    Engine::Ref<Engine::GameObject> _visitCommunityButton;
    Engine::Ref<Engine::GameObject> _visitCommunityRewardBubble;
    Engine::Ref<ToggleButton> _connectToGPGS;
    Engine::Ref<Engine::Text> _versionText, _idText;
    SettingsLinks _links;

    // Injected (the support screens and the games service are optional).
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::SessionStore> _sessionStore;
    std::shared_ptr<ISettingsServant> _servant;
    std::shared_ptr<ISettingsSupportScreens> _supportScreens;
    std::shared_ptr<GameServices::GamesServiceSocialPlatformManager> _socialPlatform;
    std::shared_ptr<GameServicesScene::SettingsEventLogger> _eventLogger;

    void Inject(Engine::InjectContext& context) override;

    void SetUp();
    bool IsSetUp() const { return _isSetUp; }
    void RefreshLanguageText();

    void HandleOnClickHelp();
    void HandleOnClickLicense();
    void HandleOnClickVisitCommunity();
    void HandleOnClickSaveHistory();
    void HandleOnClickConnectToGPGS(bool shouldOn, IToggleConfirmReceiver& receiver);

protected:
    void Start() override;

private:
    bool _isSetUp = false;
};

}  // namespace GameFeature::Settings
