#pragma once
// The UI kit of the game: popup frames, ribbons, buttons, toasts and icons from the
// "UI" atlas that the art pipeline draws at build time (assets-src/art/UI), in the warm
// pastel palette of the house style, text in the palette's dark. The palette here is
// the one of assets-src/art/style.json. When the atlas is missing (an error logged
// once) panels fall back to rounded rectangles drawn in code.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"

#include "engine/Scene/Component.h"

namespace Engine {
class Image;
class Text;
class Button;
class Selectable;
class RectTransform;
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

enum class ButtonSize { Large, Medium, Small };

// Shows a kit button's drawn pressed and disabled looks: the pressed sprite with the
// label sunk onto the lip, and the grey disabled sprite drawn untinted.
class ButtonLook : public Engine::Component {
public:
    Engine::Selectable* _selectable = nullptr;
    Engine::Image* _image = nullptr;
    Engine::RectTransform* _label = nullptr;
    std::shared_ptr<Engine::Sprite> _pressedSprite, _disabledSprite;
    float _pressedOffset = 0;  // how far the face and label sink when pressed

protected:
    void LateUpdate() override;

private:
    int _state = 0;  // 0 normal, 1 pressed, 2 disabled
    Engine::Color _tint = Engine::Color::white();
    Engine::Vector2 _labelPosition{};
};

class UiKit {
public:
    // The sprite of that name in the "UI" atlas (loaded on first use); null when the
    // atlas or the sprite is missing.
    static std::shared_ptr<Engine::Sprite> Sprite(std::string_view name);
    // A 9-sliced image of a kit sprite in colour (white shows the sprite as drawn); a
    // rounded rectangle of fallbackRadius in fallbackColor when the sprite is missing.
    static Engine::Image* SlicedImage(Engine::GameObject* go, std::string_view sprite, Engine::Color color,
                                      Engine::Color fallbackColor, int fallbackRadius);
    // The popup card (cream, soft shadow) and the title ribbon.
    static Engine::Image* PopupFrame(Engine::GameObject* go);
    static Engine::Image* Ribbon(Engine::GameObject* go);
    // An icon ("icon_gold", ...) kept at its aspect inside the rectangle.
    static Engine::Image* Icon(Engine::GameObject* go, std::string_view sprite);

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
    // A kit button of the size tinted by color, with a centred label and its pressed
    // and disabled looks; returns the button (the label is its child).
    static Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                      Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                      const std::string& label, Engine::Text** labelOut = nullptr,
                                      ButtonSize buttonSize = ButtonSize::Large);
    // The kit's round close button ("button_close"); a small kit button labelled "X"
    // when the atlas is missing.
    static Engine::Button* MakeCloseButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                           Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace GameUIBase
