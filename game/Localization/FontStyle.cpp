#include "Localization/FontStyle.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/DebugLogger.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Core/Paths.h"
#include "engine/Text/Font.h"
#include "engine/UI/Text.h"
#include "engine/Core/Runtime.h"

#include <filesystem>
#include <map>

namespace Localization {

namespace {

const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("FontStyleSet");
    return logger;
}

// The style sets, fonts and current set of the current runtime.
struct FontState {
    std::array<std::shared_ptr<const FontStyleSet>, 13> Cache;
    FontStyleSet::Loader Loader;
    GameLanguage Language = GameLanguageUtils::Invalid;
    std::shared_ptr<const FontStyleSet> Current;
    // Opened once per font and fallbacks, by path, face and fallbacks.
    std::map<std::string, std::shared_ptr<Engine::Font>> Fonts;
};
FontState& S() { return Engine::Runtime::Current().Get<FontState>(); }


// Style sets are addressable data files, "FontStyleSets/<address>.json" below the
// addressable folders; their addresses are registered on first use.
std::shared_ptr<const FontStyleSet> LoadAddressable(const std::string& address) {
    if (!Engine::Addressables::IsRegistered(address))
        Engine::Addressables::RegisterFile(address, "FontStyleSets/" + address + ".json");
    auto handle = Engine::Addressables::LoadAssetAsync<Engine::TextAsset>(address);
    auto asset = handle.WaitForCompletion();
    if (!asset) {
        Logger().Error("cannot load the font style set " + address + ": " + handle.Error());
        handle.Release();
        return nullptr;
    }
    auto set = FontStyleSet::FromJson(asset->text(), address);
    handle.Release();
    return set;
}

FontAsset FontFromJson(const nlohmann::json& j) {
    FontAsset font;
    font.Path = j.at("Path").get<std::string>();
    font.FaceIndex = j.value("FaceIndex", 0);
    return font;
}

FontStyle StyleFromJson(const nlohmann::json& j) {
    FontStyle style;
    style.Font = FontFromJson(j.at("Font"));
    if (auto it = j.find("FallbackFonts"); it != j.end())
        for (const auto& f : *it) style.FallbackFonts.push_back(FontFromJson(f));
    style.FontSizeMultiplier = j.value("FontSizeMultiplier", 1.0f);
    style.LineSpacingMultiplier = j.value("LineSpacingMultiplier", 1.0f);
    return style;
}

// A font file among the built-in resources, on disk.
std::filesystem::path FontFile(const std::string& relativePath) {
    std::error_code ec;
    for (const auto& base : {Engine::Paths::AssetsFolder(), Engine::Paths::GeneratedAssetsFolder()}) {
        auto candidate = base / "Resources" / relativePath;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace

int FontStyle::ScaleSize(float multiplier, float size) {
    const float product = multiplier * size;
    return static_cast<int>(std::nearbyint(product));
}

std::shared_ptr<Engine::Font> FontStyle::LoadFont() const {
    // Opened once per font and fallbacks; the fallbacks are attached to this copy only.
    auto& fonts = S().Fonts;
    std::string key = Font.Path + "#" + std::to_string(Font.FaceIndex);
    for (const auto& f : FallbackFonts) key += "|" + f.Path + "#" + std::to_string(f.FaceIndex);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const auto file = FontFile(Font.Path);
    if (file.empty()) {
        Logger().Error("no font at " + Font.Path);
        return nullptr;
    }
    auto font = Engine::Font::Load(file.string(), Font.FaceIndex);
    if (!font) return nullptr;
    for (const auto& f : FallbackFonts) {
        const auto fallbackFile = FontFile(f.Path);
        if (fallbackFile.empty()) {
            Logger().Error("no font at " + f.Path);
            continue;
        }
        if (auto fallback = Engine::Font::Load(fallbackFile.string(), f.FaceIndex)) font->AddFallback(fallback);
    }
    fonts.emplace(key, font);
    return font;
}

void FontStyle::Apply(Engine::Text* text) const {
    if (!text) return;
    if (auto font = LoadFont()) text->SetFont(std::move(font));
    if (FontSizeMultiplier != 1) {
        text->SetFontSize(static_cast<float>(ScaleSize(FontSizeMultiplier, text->fontSize())));
        text->SetResizeTextMinSize(static_cast<float>(ScaleSize(FontSizeMultiplier, text->resizeTextMinSize())));
        text->SetResizeTextMaxSize(static_cast<float>(ScaleSize(FontSizeMultiplier, text->resizeTextMaxSize())));
    }
    if (LineSpacingMultiplier != 1) text->SetLineSpacing(text->lineSpacing() * LineSpacingMultiplier);
}

void FontStyle::Apply(std::span<Engine::Text* const> texts) const {
    for (Engine::Text* t : texts) Apply(t);
}

void FontStyle::Apply(TextStyleState& text) const {
    text.Font = Font;
    if (FontSizeMultiplier != 1) {
        text.FontSize = ScaleSize(FontSizeMultiplier, static_cast<float>(text.FontSize));
        text.AutoSizeMin = ScaleSize(FontSizeMultiplier, static_cast<float>(text.AutoSizeMin));
        text.AutoSizeMax = ScaleSize(FontSizeMultiplier, static_cast<float>(text.AutoSizeMax));
    }
    if (LineSpacingMultiplier != 1) text.LineSpacing = text.LineSpacing * LineSpacingMultiplier;
}

std::string FontStyleSet::Address(GameLanguage language) {
    return "FontStyleSet_" + std::string(GameLanguageUtils::ToStringFast(language));
}

std::shared_ptr<const FontStyleSet> FontStyleSet::FromJson(std::string_view json, std::string_view address) {
    try {
        const auto j = nlohmann::json::parse(json);
        auto set = std::make_shared<FontStyleSet>();
        set->Header = StyleFromJson(j.at("Header"));
        set->MainText = StyleFromJson(j.at("MainText"));
        return set;
    } catch (const nlohmann::json::exception& e) {
        Logger().Error("malformed font style set " + std::string(address) + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const FontStyleSet> FontStyleSet::Load(GameLanguage language) {
    const auto index = static_cast<std::size_t>(static_cast<std::uint8_t>(language));
    const std::string address = Address(language);  // throws for a value outside the 13
    auto& cache = S().Cache;
    if (cache[index]) return cache[index];
    auto set = S().Loader ? S().Loader(address) : LoadAddressable(address);
    if (set) cache[index] = set;
    return set;
}

void FontStyleSet::SetLoaderForTests(Loader loader) { S().Loader = std::move(loader); }

void FontStyleSet::ClearCacheForTests() {
    for (auto& s : S().Cache) s.reset();
}

void FontStyleProvider::SetLanguage(GameLanguage language) {
    FontState& s = S();
    if (language == s.Language && s.Current) return;
    s.Language = language;
    s.Current = FontStyleSet::Load(language);
}

std::shared_ptr<const FontStyleSet> FontStyleProvider::Get() { return S().Current; }

void FontStyleProvider::ClearCache() {
    S().Language = GameLanguageUtils::Invalid;
    S().Current.reset();
}

}  // namespace Localization
