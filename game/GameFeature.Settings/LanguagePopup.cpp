/*
 * Fills the language popup with one button for each listed language and carries out the choice.
 * Inject comes before Awake, which logs the opening, builds the cells through the template and
 * colours them. A click goes to SetLanguage, which switches the language, recolours the cells and
 * starts the scene reload if there is a reloader.
 */
#include "GameFeature.Settings/LanguagePopup.h"

#include <algorithm>

#include "App/SceneReloader.h"
#include "GameModels/UserData.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameUIBase/UiKit.h"
#include "Localization/LangPackCache.h"
#include "Localization/LanguageManager.h"
#include "engine/DI/DiContainer.h"
#include "engine/Platform/SystemLanguage.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::Settings {

using Localization::GameLanguage;
using Localization::GameLanguageUtils;

// Without a shared logger one is made from the user data. If that is missing too, the logger stays
// null, so each use tests it.
void LanguagePopup::Inject(Engine::InjectContext& context) {
    _sceneReloader = context.TryResolve<App::SceneReloader>();
    _eventLogger = context.TryResolve<GameServicesScene::SettingsEventLogger>();
    if (!_eventLogger) {
        if (auto userData = context.TryResolve<GameModels::UserData>()) {
            _eventLogger = std::make_shared<GameServicesScene::SettingsEventLogger>(std::move(userData));
        }
    }
}

std::vector<GameLanguage> LanguagePopup::ListedLanguages() {
    std::vector<GameLanguage> list(GameLanguageUtils::Ordered.begin(), GameLanguageUtils::Ordered.end());
    const GameLanguage system = Localization::LanguageResolver::ResolveGameLanguage(Engine::SystemLocale::Language());
    const auto it = std::find(list.begin(), list.end(), system);
    // Moves the system's language to the front and keeps the others in order: with C as the
    // system's, A B C D becomes C A B D. A language that is not in the list changes nothing.
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
    return list;
}

void LanguagePopup::Awake() {
    if (_eventLogger) _eventLogger->LogLanguagePopupOpen(Engine::SystemLocale::Language(), Localization::LangPackCache::Language());
    _languages = ListedLanguages();
    // Without a template or a container the languages are still listed, but there are no cells.
    if (!_cellTemplate || !_container) return;
    for (int i = 0; i < static_cast<int>(_languages.size()); ++i) {
        const GameLanguage language = _languages[static_cast<size_t>(i)];
        Engine::Button* cell = _cellTemplate(_container->transform(), i, language);
        cell->gameObject()->SetName(std::string(GameLanguageUtils::ToStringFast(language)));
        const Engine::Ref<LanguagePopup> self(this);
        cell->onClick.AddListener([self, language] {
            if (self) self->SetLanguage(language);
        });
        _cells.emplace_back(cell);
    }
    RefreshCells();
}

void LanguagePopup::RefreshCells() {
    const GameLanguage current = Localization::LangPackCache::Language();
    // Cells and languages share their index, so both must be filled in the same order.
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (!_cells[i]) continue;
        if (auto* graphic = _cells[i]->targetGraphic()) {
            graphic->SetColor(_languages[i] == current ? GameUIBase::Palette::Gold() : GameUIBase::Palette::Cream());
        }
    }
}

bool LanguagePopup::SetLanguage(GameLanguage language) {
    // Read before the switch, because afterwards the cache gives the new language and the log
    // needs both.
    const GameLanguage old = Localization::LangPackCache::Language();
    if (!Localization::LanguageManager::ChangeLanguage(language)) return false;
    if (_eventLogger) _eventLogger->LogLanguageChanged(Engine::SystemLocale::Language(), language, old);
    RefreshCells();
    // The whole tower is rebuilt in the new language; screens without a tower re-lay
    // their texts themselves (LocalizedTexts).
    if (_sceneReloader) _sceneReloader->ReloadAsync().Forget();
    return true;
}

}  // namespace GameFeature::Settings
