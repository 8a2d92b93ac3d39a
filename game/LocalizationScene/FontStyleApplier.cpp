/*
 * Hands each listed text, with the header or main-text style, to ApplyFontStyle, which skips null
 * texts.
 */
#include "LocalizationScene/FontStyleApplier.h"

#include "Core/Exceptions.h"
#include "LocalizationScene/FontStyleText.h"

namespace Localization {

namespace {
void ApplyAll(const FontStyle& style, const std::vector<Engine::Ref<Engine::Text>>& texts) {
    for (const auto& t : texts) ApplyFontStyle(style, t.get());
}
}  // namespace

// Sizes and spacing are scaled from their current values, so a second call on the same texts
// scales them again.
void FontStyleApplier::ForceApply(const FontStyleSet& set) {
    ApplyAll(set.Header, Headers);
    ApplyAll(set.MainText, MainTexts);
}

void FontStyleApplier::ForceApply() {
    const auto set = FontStyleProvider::Get();
    if (!set) throw Core::InvalidOperationException("FontStyleApplier: no font style set is selected");
    ForceApply(*set);
}

}  // namespace Localization
