/*
 * Resolves the stored key once on awake and skips a missing text component.
 */
#include "LocalizationScene/TextLocalizeBehaviour.h"

#include "Localization/LangPackCache.h"

namespace Localization {

void TextLocalizeBehaviour::Awake() {
    if (Engine::Text* text = Text.get()) text->SetText(LangPackCache::TextSetDB().Get(TextKey()));
}

}  // namespace Localization
