/*
 * Applies a font style to text components and opens the font files that styles name.
 * ApplyFontStyle gets its font from LoadFont, then scales the text's sizes and line spacing;
 * UseLanguageFontAsDefault installs a chooser that supplies the main-text font of the current
 * style set. Both routes keep opened fonts in the runtime's FontCache, under separate keys.
 */
#include "LocalizationScene/FontStyleText.h"

#include <filesystem>
#include <map>
#include <string>

#include "Core/DebugLogger.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "engine/Text/Font.h"
#include "engine/UI/Text.h"
#include "engine/UI/TextDefaults.h"

namespace Localization {

namespace {

const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("FontStyleSet");
    return logger;
}

// A font file among the built-in resources, on disk.
std::filesystem::path FontFile(const std::string& relativePath) {
    std::error_code ec;
    // The assets folder is tried first, so a file there wins over a generated one of the same
    // path. Passing ec makes a failed check count as not found instead of throwing.
    for (const auto& base : {Engine::Paths::AssetsFolder(), Engine::Paths::GeneratedAssetsFolder()}) {
        auto candidate = base / "Resources" / relativePath;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

// The fonts of the current runtime, opened once per font and fallbacks (by path, face
// and fallbacks).
struct FontCache {
    std::map<std::string, std::shared_ptr<Engine::Font>> Fonts;
};

// The size rule of FontStyle, on the engine's float sizes.
float ScaleSize(float multiplier, float value) { return static_cast<float>(FontStyle::ScaleSize(multiplier, value)); }

}  // namespace

std::shared_ptr<Engine::Font> LoadFont(const FontStyle& style) {
    const auto& Font = style.Font;
    const auto& FallbackFonts = style.FallbackFonts;
    // Opened once per font and fallbacks; the fallbacks are attached to this copy only.
    auto& fonts = Engine::Runtime::Current().Get<FontCache>().Fonts;
    // Face 0 of a.ttf with face 1 of b.ttf as fallback gives "a.ttf#0|b.ttf#1". The fallbacks and
    // their order are part of the key because they are attached to the font object itself.
    std::string key = Font.Path + "#" + std::to_string(Font.FaceIndex);
    for (const auto& f : FallbackFonts) key += "|" + f.Path + "#" + std::to_string(f.FaceIndex);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const auto file = FontFile(Font.Path);
    if (file.empty()) {
        Logger().Error("no font at " + Font.Path);
        // Failures are not cached here, so the next call looks for the file again and logs again.
        return nullptr;
    }
    auto font = Engine::Font::Load(file.string(), Font.FaceIndex);
    if (!font) return nullptr;
    for (const auto& f : FallbackFonts) {
        const auto fallbackFile = FontFile(f.Path);
        if (fallbackFile.empty()) {
            Logger().Error("no font at " + f.Path);
            // A missing fallback does not fail the font, which is cached without it.
            continue;
        }
        if (auto fallback = Engine::Font::Load(fallbackFile.string(), f.FaceIndex)) font->AddFallback(fallback);
    }
    fonts.emplace(key, font);
    return font;
}

void UseLanguageFontAsDefault() {
    // The chooser captures nothing and reads the current set on each call, so it follows a later
    // change of style set.
    Engine::TextDefaults::SetFontChooser([]() -> std::shared_ptr<Engine::Font> {
        const auto set = FontStyleProvider::Get();
        if (!set) return nullptr;
        const FontStyle& style = set->MainText;
        auto& fonts = Engine::Runtime::Current().Get<FontCache>().Fonts;
        // The prefix keeps these entries apart from those of LoadFont. A null font may be stored
        // here, and under a shared key LoadFont would return that null without looking for the
        // file.
        std::string key = "default:" + style.Font.Path + "#" + std::to_string(style.Font.FaceIndex);
        for (const auto& f : style.FallbackFonts) key += "|" + f.Path + "#" + std::to_string(f.FaceIndex);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        std::shared_ptr<Engine::Font> font;
        if (const auto file = FontFile(style.Font.Path); !file.empty()) font = Engine::Font::Load(file.string(), style.Font.FaceIndex);
        if (!font) {
            Logger().Error("no font at " + style.Font.Path + "; texts keep the built-in font");
        } else {
            for (const auto& f : style.FallbackFonts)
                if (const auto fallbackFile = FontFile(f.Path); !fallbackFile.empty()) font->AddFallback(fallbackFile.string(), f.FaceIndex);
        }
        // A missing font is looked for once: the built-in default stands in from then on.
        fonts.emplace(key, font);
        return font;
    });
}

void ApplyFontStyle(const FontStyle& style, Engine::Text* text) {
    if (!text) return;
    // Without a font the text keeps the one it has, but the scaling below still applies.
    if (auto font = LoadFont(style)) text->SetFont(std::move(font));
    if (style.FontSizeMultiplier != 1) {
        text->SetFontSize(ScaleSize(style.FontSizeMultiplier, text->fontSize()));
        text->SetResizeTextMinSize(ScaleSize(style.FontSizeMultiplier, text->resizeTextMinSize()));
        text->SetResizeTextMaxSize(ScaleSize(style.FontSizeMultiplier, text->resizeTextMaxSize()));
    }
    // Multiplies the current spacing, so repeated calls compound: with a multiplier of 1.2, a
    // spacing of 1 becomes 1.2 and then 1.44.
    if (style.LineSpacingMultiplier != 1) text->SetLineSpacing(text->lineSpacing() * style.LineSpacingMultiplier);
}

void ApplyFontStyle(const FontStyle& style, std::span<Engine::Text* const> texts) {
    for (Engine::Text* t : texts) ApplyFontStyle(style, t);
}

}  // namespace Localization
