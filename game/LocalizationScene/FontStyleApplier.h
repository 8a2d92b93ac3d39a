#pragma once
// Applies the current language's font styles to the text components a screen lists:
// the header style to Headers, the main-text style to MainTexts, once, when the
// component awakes.
#include <vector>

#include "Localization/FontStyle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Text.h"

namespace Localization {

class FontStyleApplier : public Engine::Component {
public:
    static constexpr const char* TypeName = "FontStyleApplier";

    FontStyleApplier() = default;
    FontStyleApplier(std::vector<Engine::Ref<Engine::Text>> headers, std::vector<Engine::Ref<Engine::Text>> mainTexts)
        : Headers(std::move(headers)), MainTexts(std::move(mainTexts)) {}

    std::vector<Engine::Ref<Engine::Text>> Headers;
    std::vector<Engine::Ref<Engine::Text>> MainTexts;

    void ForceApply(const FontStyleSet& set);
    // With FontStyleProvider's current set; without one it is a programming error
    // (the title screen selects a set before any other screen comes up).
    void ForceApply();

protected:
    void Awake() override { ForceApply(); }
};

}  // namespace Localization
