#include "GameUIBase/UiKit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

std::shared_ptr<Engine::Sprite> UiKit::RoundedSprite(int radius) {
    static std::map<int, std::shared_ptr<Engine::Sprite>> cache;  // generated images only: kept for every runtime
    auto& slot = cache[radius];
    if (slot) return slot;
    const int n = radius * 2 + 8;
    auto t = std::make_shared<Engine::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = std::max({0.0f, radius - x - 0.5f, x + 0.5f - (n - radius)});
            float dy = std::max({0.0f, radius - y - 0.5f, y + 0.5f - (n - radius)});
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            // Rows count from the bottom: the top is a little lighter than the bottom.
            float shade = 0.90f + 0.10f * static_cast<float>(y) / static_cast<float>(n - 1);
            auto v = static_cast<std::uint8_t>(std::lround(255 * shade));
            t->SetPixel(x, y, Engine::Color32(v, v, v, static_cast<std::uint8_t>(std::lround(a * 255))));
        }
    t->Apply();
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

Engine::Text* UiKit::Label(Engine::Transform* parent, const std::string& text, float size, Engine::Color color,
                           Engine::Vector2 inset) {
    auto* go = Engine::GameObject::CreateUI("Text", parent);
    Stretch(go, inset);
    auto* t = go->AddComponent<Engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(Engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

Engine::Button* UiKit::MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                  Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                  const std::string& label, Engine::Text** labelOut) {
    auto* go = Box(name, parent, anchor, position, size);
    auto* image = Panel(go, color, Radii::Button);
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    Engine::Text* text = Label(go->transform(), label, 56, Palette::Dark(), {16, 8});
    if (labelOut) *labelOut = text;
    return button;
}

}  // namespace GameUIBase
