/*
 * Loads font style sets from JSON and applies a style's font and factors to a text's values.
 * FontStyleProvider::SetLanguage asks FontStyleSet::Load for the language's set, which comes from
 * the per-runtime cache, a replaced loader or the addressable file, and keeps it as the current
 * one for Get. The cache and the current set are separate, and a failed load leaves the current
 * set null.
 */
#include "Localization/FontStyle.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/DebugLogger.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Core/Runtime.h"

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
};
FontState& S() { return Engine::Runtime::Current().Get<FontState>(); }

// Style sets are addressable data files, "FontStyleSets/<address>.json" below the
// addressable folders; their addresses are registered on first use.
std::shared_ptr<const FontStyleSet> LoadAddressable(const std::string& address) {
    // Checking first keeps the address from being registered again when a failed load is retried.
    if (!Engine::Addressables::IsRegistered(address))
        Engine::Addressables::RegisterFile(address, "FontStyleSets/" + address + ".json");
    auto handle = Engine::Addressables::LoadAssetAsync<Engine::TextAsset>(address);
    auto asset = handle.WaitForCompletion();
    if (!asset) {
        Logger().Error("cannot load the font style set " + address + ": " + handle.Error());
        handle.Release();
        return nullptr;
    }
    // The set is built from the text before the handle is released, so it needs nothing of the
    // asset afterwards.
    auto set = FontStyleSet::FromJson(asset->text(), address);
    handle.Release();
    return set;
}

// `at` throws when Path is missing, which FromJson turns into a null set; a missing FaceIndex
// falls back to 0.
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

}  // namespace

int FontStyle::ScaleSize(float multiplier, float size) {
    const float product = multiplier * size;
    return static_cast<int>(std::nearbyint(product));
}

void FontStyle::Apply(TextStyleState& text) const {
    text.Font = Font;
    // With a factor of 1.5 the default 14, 10 and 40 become 21, 15 and 60.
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
    // The address is built before the cache is indexed, so a value that Address rejects never
    // reaches the array.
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
    // The same language is skipped only while a set is held, so calling again after a failed load
    // retries it.
    if (language == s.Language && s.Current) return;
    s.Language = language;
    s.Current = FontStyleSet::Load(language);
}

std::shared_ptr<const FontStyleSet> FontStyleProvider::Get() { return S().Current; }

// Drops only the provider's choice; the sets in the cache stay, so the next SetLanguage can reuse
// them without loading.
void FontStyleProvider::ClearCache() {
    S().Language = GameLanguageUtils::Invalid;
    S().Current.reset();
}

}  // namespace Localization
