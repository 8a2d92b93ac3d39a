/*
 * Builds the common UI pieces in code: boxes, panels, icons, labels and buttons. Art is looked up
 * by name in the UI atlas; where a sliced sprite is missing, a rounded sprite generated here and
 * tinted with a fallback colour takes its place, so the piece is still visible. The button builder
 * stacks these steps: box, image, button, label, and, only with drawn art, a look component. That
 * component then follows the button each frame and swaps sprite, tint and label position when its
 * state changes.
 */
#include "GameUIBase/UiKit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

namespace {

struct ButtonSprites {
    const char* Normal;
    const char* Pressed;
    const char* Disabled;
    // Also sets the label's shifts: with a lip of 14 the label rests 7 above the centre and sinks
    // by 10 when pressed.
    float Lip;  // height of the lip under the face, in sprite pixels
    float FontSize;
    int FallbackRadius;
};

ButtonSprites SpritesOf(ButtonSize size) {
    switch (size) {
    case ButtonSize::Medium: return {"button_medium", "button_medium_pressed", "button_medium_disabled", 12, 48, 32};
    case ButtonSize::Small: return {"button_small", "button_small_pressed", "button_small_disabled", 10, 40, 24};
    // Large leaves the switch and shares the return below with any value not listed.
    case ButtonSize::Large: break;
    }
    return {"button_large", "button_large_pressed", "button_large_disabled", 14, 56, Radii::Button};
}

}  // namespace

// States are 0 normal, 1 pressed and 2 disabled, with disabled winning over pressed. Work is done
// only on a change: first what the old state did is undone, then the new state is applied, so a
// direct step from pressed to disabled also puts the label back.
void ButtonLook::LateUpdate() {
    if (!_selectable || !_image) return;
    int state = !_selectable->IsInteractable() ? 2 : _selectable->IsPressed() ? 1 : 0;
    if (state == _state) return;
    // Only the saved red, green and blue return. The alpha is the current one, so a fade that ran
    // while the button was disabled is kept.
    if (_state == 2) {
        Engine::Color c = _tint;
        c.a = _image->color().a;
        _image->SetColor(c);
    }
    // The disabled sprite has its own colours, so the tint is put aside and the image drawn white.
    if (state == 2) {
        _tint = _image->color();
        _image->SetColor(Engine::Color(1, 1, 1, _tint.a));
    }
    if (_label) {
        if (_state == 1) _label->SetAnchoredPosition(_labelPosition);
        if (state == 1) {
            // The position is taken at each press, not once, so a label moved between presses
            // returns to its latest place.
            _labelPosition = _label->anchoredPosition();
            _label->SetAnchoredPosition({_labelPosition.x, _labelPosition.y - _pressedOffset});
        }
    }
    _image->SetOverrideSprite(state == 1 ? _pressedSprite : state == 2 ? _disabledSprite : nullptr);
    _state = state;
}

// Null when the atlas or the sprite is absent; callers test for this to choose their fallback.
std::shared_ptr<Engine::Sprite> UiKit::Sprite(std::string_view name) {
    auto atlas = Engine::SpriteAtlas::Get("UI");
    return atlas ? atlas->FindSprite(name) : nullptr;
}

Engine::Image* UiKit::SlicedImage(Engine::GameObject* go, std::string_view sprite, Engine::Color color,
                                  Engine::Color fallbackColor, int fallbackRadius) {
    if (auto s = Sprite(sprite)) {
        auto* image = go->AddComponent<Engine::Image>();
        image->SetSprite(std::move(s));
        image->SetType(Engine::Image::Type::Sliced);
        image->SetColor(color);
        return image;
    }
    return Panel(go, fallbackColor, fallbackRadius);
}

Engine::Image* UiKit::PopupFrame(Engine::GameObject* go) {
    return SlicedImage(go, "popup_frame", Engine::Color::white(), Palette::Cream(), Radii::Panel);
}

Engine::Image* UiKit::Ribbon(Engine::GameObject* go) {
    return SlicedImage(go, "title_ribbon", Engine::Color::white(), Palette::Rose(), Radii::Button);
}

Engine::Image* UiKit::Icon(Engine::GameObject* go, std::string_view sprite) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(Sprite(sprite));
    image->SetPreserveAspect(true);
    if (!image->sprite()) image->SetColor(Palette::Outline());
    return image;
}

// Makes a greyscale rounded square that the image colour tints, once per radius. The side is two
// radii plus 8 pixels: radius 24 gives 56.
std::shared_ptr<Engine::Sprite> UiKit::RoundedSprite(int radius) {
    static std::map<int, std::shared_ptr<Engine::Sprite>> cache;  // generated images only: kept for every runtime
    auto& slot = cache[radius];
    if (slot) return slot;
    const int n = radius * 2 + 8;
    auto t = std::make_shared<Engine::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance past the nearest corner centre, 0 in the straight part. With radius 24 the
            // centres lie at 24 and 32, so column 0 and column 55 both give 23.5.
            float dx = std::max({0.0f, radius - x - 0.5f, x + 0.5f - (n - radius)});
            float dy = std::max({0.0f, radius - y - 0.5f, y + 0.5f - (n - radius)});
            float d = std::sqrt(dx * dx + dy * dy);
            // Fades the edge over one pixel, with half alpha exactly on the radius.
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            // Rows count from the bottom: the top is a little lighter than the bottom.
            float shade = 0.90f + 0.10f * static_cast<float>(y) / static_cast<float>(n - 1);
            auto v = static_cast<std::uint8_t>(std::lround(255 * shade));
            t->SetPixel(x, y, Engine::Color32(v, v, v, static_cast<std::uint8_t>(std::lround(a * 255))));
        }
    t->Apply();
    // The slice border covers the corner and 2 pixels more, so corners keep their shape when
    // stretched: for radius 24, 26 on each side leaves a middle of 4.
    float b = static_cast<float>(radius + 2);
    slot = Engine::Sprite::Create(t, Engine::Rect(0, 0, static_cast<float>(n), static_cast<float>(n)), {0.5f, 0.5f},
                                  100, Engine::Vector4{b, b, b, b});
    return slot;
}

std::shared_ptr<Engine::Sprite> UiKit::DiscSprite() {
    static std::shared_ptr<Engine::Sprite> sprite;  // a generated image only: kept for every runtime
    if (sprite) return sprite;
    const int n = 128;
    auto t = std::make_shared<Engine::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            // Alpha falls from 1 to 0 between 63 and 64 pixels from the centre.
            float a = std::clamp(n / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->SetPixel(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255)));
        }
    t->Apply();
    sprite = Engine::Sprite::Create(t, 100);
    return sprite;
}

Engine::GameObject* UiKit::Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    auto* rt = go->rectTransform();
    // Both anchors are the same point, which makes the size delta the plain size, whatever the
    // parent's size.
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

void UiKit::Stretch(Engine::GameObject* go, Engine::Vector2 inset) {
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // With anchors on the parent's corners the size delta is relative to the parent: an inset of
    // 16 by 8 gives -32 by -16, a margin of 16 at each side and 8 above and below.
    rt->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    rt->SetAnchoredPosition({});
}

Engine::Image* UiKit::Panel(Engine::GameObject* go, Engine::Color color, int radius) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(RoundedSprite(radius));
    image->SetType(Engine::Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

// The parent's image must be in place before the label is made, since the ribbon is recognised by
// the sprite it shows. A ribbon drawn with the generated fallback is not recognised, and its label
// keeps the default wrapping.
Engine::Text* UiKit::Label(Engine::Transform* parent, const std::string& text, float size, Engine::Color color,
                           Engine::Vector2 inset) {
    auto* go = Engine::GameObject::CreateUI("Text", parent);
    Stretch(go, inset);
    auto* t = go->AddComponent<Engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The label lies over its button and must not take the pointer from it.
    t->SetRaycastTarget(false);
    // A title on a ribbon keeps to the band's one line: a translation too long for it
    // shrinks (down to 60%) instead of wrapping out of the band.
    if (Engine::Image* band = parent ? parent->gameObject()->GetComponent<Engine::Image>() : nullptr;
        band && band->sprite() && band->sprite() == Sprite("title_ribbon")) {
        t->SetWrap(false);
        t->SetResizeTextForBestFit(true);
        t->SetResizeTextMinSize(std::round(size * 0.6f));
        t->SetResizeTextMaxSize(size);
    }
    return t;
}

Engine::Button* UiKit::MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                  Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                  const std::string& label, Engine::Text** labelOut, ButtonSize buttonSize) {
    const ButtonSprites look = SpritesOf(buttonSize);
    auto* go = Box(name, parent, anchor, position, size);
    // Tells whether the art exists, the same test SlicedImage makes. Without it the button keeps
    // its default colour tints and gets no look component.
    auto normal = Sprite(look.Normal);
    Engine::Image* image = SlicedImage(go, look.Normal, color, color, look.FallbackRadius);
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    Engine::Text* text = Label(go->transform(), label, look.FontSize, Palette::Dark(), {16, 8});
    // A label too long for the face in some language shrinks (down to 60%) rather than
    // breaking inside a word or spilling over the edge. A caller that sizes the label
    // itself sets the bounds too.
    text->SetResizeTextForBestFit(true);
    // The bounds are 34 to 56 for a large button, 29 to 48 for medium and 24 to 40 for small.
    text->SetResizeTextMinSize(std::round(look.FontSize * 0.6f));
    text->SetResizeTextMaxSize(look.FontSize);
    if (labelOut) *labelOut = text;
    if (normal) {
        // The drawn looks replace the tints; the label sits on the face, above the lip.
        button->colors.pressedColor = Engine::Color::white();
        button->colors.disabledColor = Engine::Color::white();
        auto* rt = text->gameObject()->rectTransform();
        rt->SetAnchoredPosition({0, look.Lip / 2});
        auto* buttonLook = go->AddComponent<ButtonLook>();
        buttonLook->_selectable = button;
        buttonLook->_image = image;
        // Set after the label was raised, so the position saved at a press includes the shift
        // above the lip.
        buttonLook->_label = rt;
        buttonLook->_pressedSprite = Sprite(look.Pressed);
        buttonLook->_disabledSprite = Sprite(look.Disabled);
        buttonLook->_pressedOffset = look.Lip - 4;
    }
    return button;
}

Engine::Button* UiKit::MakeCloseButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                       Engine::Vector2 position, Engine::Vector2 size) {
    // Without the drawn cross, a small button labelled X is built, because an icon with no sprite
    // would be a plain block.
    if (!Sprite("button_close"))
        return MakeButton(name, parent, anchor, position, size, Palette::Rose(), "X", nullptr, ButtonSize::Small);
    auto* go = Box(name, parent, anchor, position, size);
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(Icon(go, "button_close"));
    return button;
}

}  // namespace GameUIBase
