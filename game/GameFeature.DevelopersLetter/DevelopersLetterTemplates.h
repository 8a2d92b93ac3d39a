#pragma once
// The letter's template, drawn with the UI kit and registered under "DevelopersLetter":
// a card with two ruled pages (the first with its greeting and picture, the second
// with the closing words, the reward and its claim button) and a page-turn button.
// It plays "Sfx_PopupOpen" and "Sfx_PopupClose" and closes on the back key.
#include <memory>

namespace Framework {
class SystemContainer;
}

namespace GameFeature::DevelopersLetter {

class DevelopersLetterTemplates {
public:
    static constexpr const char* Address = "DevelopersLetter";
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

}  // namespace GameFeature::DevelopersLetter
