#pragma once
// A colour without alpha.
#include <tuple>

#include "engine/Core/Math.h"

namespace GameBase {

struct ColorRGB {
    float R = 0, G = 0, B = 0;

    static const ColorRGB Red;

    constexpr ColorRGB() = default;
    constexpr ColorRGB(float r, float g, float b) : R(r), G(g), B(b) {}
    // The alpha is dropped.
    constexpr explicit ColorRGB(const Engine::Color& c) : R(c.r), G(c.g), B(c.b) {}
    // Each of red, green and blue / 255; the alpha is dropped.
    constexpr explicit ColorRGB(const Engine::Color32& c) : R(c.r / 255.0f), G(c.g / 255.0f), B(c.b / 255.0f) {}

    constexpr std::tuple<float, float, float> Deconstruct() const { return {R, G, B}; }
    constexpr Engine::Color WithAlpha(float a) const { return {R, G, B, a}; }
    constexpr bool operator==(const ColorRGB&) const = default;
};

inline constexpr ColorRGB ColorRGB::Red{1.0f, 0.0f, 0.0f};

class ColorRGBUtils {
public:
    static constexpr ColorRGB WithoutAlpha(const Engine::Color& c) { return ColorRGB(c); }
    // Sets a UI graphic's colour to rgb, keeping the graphic's current alpha. Takes any
    // graphic with color() and SetColor(Color) (Engine::Graphic), so this header does not
    // pull in the UI library.
    template <class TGraphic>
    static void SetColor(TGraphic& graphic, ColorRGB rgb) {
        graphic.SetColor(rgb.WithAlpha(graphic.color().a));
    }
};

}  // namespace GameBase
