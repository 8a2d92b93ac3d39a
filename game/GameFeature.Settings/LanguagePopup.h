#pragma once
// The language popup ("LanguagePopup"): one cell per language, the one the system
// language maps to first, then the rest in the game's order; each cell shows the
// language's native name, the current language in the kit's gold and the others in
// the off look. Choosing a language switches the pack (and with it every text on the
// screen) and reloads the tower scene when one is shown; choosing the current language
// does nothing.
#include <functional>
#include <memory>
#include <vector>

#include "Localization/GameLanguage.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Button;
class RectTransform;
class Transform;
}  // namespace Engine
namespace App {
class SceneReloader;
}
namespace GameServicesScene {
class SettingsEventLogger;
}

namespace GameFeature::Settings {

class LanguagePopup final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "LanguagePopup";

    // Set on the template: the cells' parent and the cell template (a button with the
    // language's name as its label, laid out at its index).
    Engine::Ref<Engine::RectTransform> _container;
    std::function<Engine::Button*(Engine::Transform* parent, int index, Localization::GameLanguage language)> _cellTemplate;

    // Injected; the reloader only where a tower scene is shown.
    std::shared_ptr<App::SceneReloader> _sceneReloader;
    std::shared_ptr<GameServicesScene::SettingsEventLogger> _eventLogger;

    void Inject(Engine::InjectContext& context) override;

    // The languages in the order listed.
    static std::vector<Localization::GameLanguage> ListedLanguages();
    const std::vector<Engine::Ref<Engine::Button>>& Cells() const { return _cells; }
    const std::vector<Localization::GameLanguage>& Languages() const { return _languages; }

    // True when the language changed.
    bool SetLanguage(Localization::GameLanguage language);
    void RefreshCells();

protected:
    void Awake() override;

private:
    std::vector<Localization::GameLanguage> _languages;
    std::vector<Engine::Ref<Engine::Button>> _cells;
};

}  // namespace GameFeature::Settings
