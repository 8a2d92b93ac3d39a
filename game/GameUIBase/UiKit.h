#pragma once
// The UI kit of the game until drawn art replaces it: panels and buttons made from
// rounded rectangles with a soft vertical gradient (no outline on UI panels), in the
// warm pastel palette of the house style, text in the palette's dark.
#include <memory>
#include <string>

#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"

namespace Engine {
class Image;
class Text;
class Button;
}

namespace GameUIBase {

struct Palette {
    static Engine::Color Cream() { return Hex(0xFFF6E5); }
    static Engine::Color Peach() { return Hex(0xF7C59F); }
    static Engine::Color Sage() { return Hex(0xA8C69F); }
    static Engine::Color Sky() { return Hex(0x9EC5E6); }
    static Engine::Color Lilac() { return Hex(0xB9A7D9); }
    static Engine::Color Rose() { return Hex(0xE88D97); }
    static Engine::Color Gold() { return Hex(0xF2C14E); }
    static Engine::Color Dark() { return Hex(0x3A2F3A); }
    static Engine::Color Outline() { return Hex(0x4A3B47); }
    static Engine::Color Hex(unsigned rgb, float a = 1) {
        return Engine::Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a);
    }
};

struct Radii {
    static constexpr int Panel = 48;
    static constexpr int Button = 36;
    static constexpr int Toast = 40;
};

class UiKit {
public:
    // A white rounded rectangle, lighter at the top, for 9-slicing (tinted by the image).
    static std::shared_ptr<Engine::Sprite> RoundedSprite(int radius);
    // A soft round spot (the pointer guide's vignette hole and pointer tip).
    static std::shared_ptr<Engine::Sprite> DiscSprite();

    static Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                   Engine::Vector2 position, Engine::Vector2 size);
    static void Stretch(Engine::GameObject* go, Engine::Vector2 inset = {});
    static Engine::Image* Panel(Engine::GameObject* go, Engine::Color color, int radius = Radii::Panel);
    static Engine::Text* Label(Engine::Transform* parent, const std::string& text, float size, Engine::Color color,
                               Engine::Vector2 inset = {24, 12});
    // A rounded button with a centred label; returns the button (the label is its child).
    static Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                      Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                      const std::string& label, Engine::Text** labelOut = nullptr);
};

}  // namespace GameUIBase
