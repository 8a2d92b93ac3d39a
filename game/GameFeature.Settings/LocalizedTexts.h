#pragma once
// Keeps the texts of one screen in the current language: each text is filled from its
// key when the screen starts and again in the first frame after the language changed,
// together with the screen's own refreshers (texts built from several pieces). So a
// language switch re-lays every visible text of the screen at once.
#include <functional>
#include <utility>
#include <vector>

#include "Localization/GameLanguage.h"
#include "Localization/TextKey.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Text;
}

namespace GameFeature::Settings {

class LocalizedTexts final : public Engine::Component {
public:
    static constexpr const char* TypeName = "LocalizedTexts";

    void Add(Engine::Text* text, Localization::TextKey key);
    void AddRefresher(std::function<void()> refresher);
    // Fills every text and runs every refresher now.
    void Apply();
    Localization::GameLanguage AppliedLanguage() const { return _applied; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<std::pair<Engine::Ref<Engine::Text>, Localization::TextKey>> _texts;
    std::vector<std::function<void()>> _refreshers;
    Localization::GameLanguage _applied = Localization::GameLanguageUtils::Invalid;
};

}  // namespace GameFeature::Settings
