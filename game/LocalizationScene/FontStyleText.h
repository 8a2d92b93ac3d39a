#pragma once
// Font styles on the engine's text components: the style's font with its fallbacks
// and its size and spacing factors.
#include <memory>
#include <span>

#include "Localization/FontStyle.h"

namespace Engine {
class Font;
class Text;
}  // namespace Engine

namespace Localization {

// Sets the style's font (when it loads) and scales the size, the auto-size bounds and
// the line spacing like FontStyle::Apply; absent components are skipped.
void ApplyFontStyle(const FontStyle& style, Engine::Text* text);
void ApplyFontStyle(const FontStyle& style, std::span<Engine::Text* const> texts);

// The style's font with its fallbacks, opened once per file and face; null (logged)
// when the file is missing.
std::shared_ptr<Engine::Font> LoadFont(const FontStyle& style);

// Makes the current language's main-text font (FontStyleProvider) the font of every text
// that names none, in this runtime, with its fallbacks opened only when a character first
// needs them; before a language is chosen, and when its font is missing, the engine's
// built-in default stays.
void UseLanguageFontAsDefault();

}  // namespace Localization
