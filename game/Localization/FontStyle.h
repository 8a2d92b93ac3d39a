#pragma once
// Font styles per language: one style for headers and one for main texts, each a
// font and two factors for the size and the line spacing. The sets are data,
// "FontStyleSet_" + language name, loaded once per language.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Localization/GameLanguage.h"

namespace Localization {

// A font among the built-in resources: the file and the face inside a collection.
struct FontAsset {
    std::string Path;
    int FaceIndex = 0;
    friend bool operator==(const FontAsset&, const FontAsset&) = default;
};

// The values of a text component that a style changes.
struct TextStyleState {
    FontAsset Font;
    int FontSize = 14;
    int AutoSizeMin = 10;
    int AutoSizeMax = 40;
    float LineSpacing = 1;
};

// A text component a style can be applied to: TextStyleState, or any type that
// gives access to its style values through StyleState().
template <class T>
concept FontStyleTarget = requires(T& t) {
    { t.StyleState() } -> std::same_as<TextStyleState&>;
};

enum class FontStyleType { Universal = 0, Header = 1, MainText = 2 };

struct FontStyle {
    FontAsset Font;
    float FontSizeMultiplier = 1;
    float LineSpacingMultiplier = 1;
    // Fonts asked for characters that Font lacks (the native names of the other
    // languages in the language list, for one).
    std::vector<FontAsset> FallbackFonts;

    // Sets the font; a size factor other than 1 scales the size and the auto-size
    // bounds (rounded half to even); a spacing factor other than 1 scales the line
    // spacing. The values are multiplied, so each component is styled once.
    void Apply(TextStyleState& text) const;
    template <FontStyleTarget T>
    void Apply(T* text) const {
        if (text) Apply(text->StyleState());
    }
    template <FontStyleTarget T>
    void Apply(std::span<T* const> texts) const {
        for (T* t : texts) Apply(t);
    }
    // The engine's text components are styled by LocalizationScene/FontStyleText.h.

    // The one size rule of every Apply: multiplier x size in single precision, to the
    // nearest integer with halves to even (15 x 1.5 gives 22, 17 x 1.5 gives 26).
    static int ScaleSize(float multiplier, float size);
};

class FontStyleSet {
public:
    FontStyle Header;
    FontStyle MainText;

    static std::string Address(GameLanguage language);
    // The cached set of the language, or a load of its data; null when the data
    // does not load (nothing is cached then, so the next call tries again).
    static std::shared_ptr<const FontStyleSet> Load(GameLanguage language);
    // Reads a set from its JSON data; null (and a logged error) when it is malformed.
    static std::shared_ptr<const FontStyleSet> FromJson(std::string_view json, std::string_view address);

    // Tests: replace the loader (address -> set) and empty the cache.
    using Loader = std::function<std::shared_ptr<const FontStyleSet>(const std::string& address)>;
    static void SetLoaderForTests(Loader loader);
    static void ClearCacheForTests();
};

class FontStyleProvider {
public:
    static void SetLanguage(GameLanguage language);
    // The current set; null before the first SetLanguage.
    static std::shared_ptr<const FontStyleSet> Get();
    static void ClearCache();
};

}  // namespace Localization
