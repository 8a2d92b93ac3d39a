#pragma once
// Flips sets of objects and looks between two states: objects to activate, components
// to enable, graphic colours and image sprites, each with its on and off values.
#include <memory>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Graphic;
class Image;
}  // namespace Engine

namespace Framework {

class ObjectSwitch : public Engine::Component {
public:
    struct GameObjectActive {
        Engine::Ref<Engine::GameObject> Target;
        bool OnActive = true;
    };
    struct ComponentEnable {
        Engine::Ref<Engine::Component> Target;
        bool OnActive = true;
    };
    struct GraphicColor {
        Engine::Ref<Engine::Graphic> Target;
        Engine::Color OnColor;
        Engine::Color OffColor;
    };
    struct ImageSprite {
        Engine::Ref<Engine::Image> Image;
        std::shared_ptr<Engine::Sprite> OnSprite;
        std::shared_ptr<Engine::Sprite> OffSprite;
    };

    std::vector<GameObjectActive> _gameObjects;
    std::vector<ComponentEnable> _components;
    std::vector<GraphicColor> _graphicColors;
    std::vector<ImageSprite> _imageSprites;

    void Set(bool on) { on ? On() : Off(); }
    // Objects, components, colours, then sprites, each in list order. Entries whose
    // target is gone are skipped.
    void On();
    void Off();

private:
    void Apply(bool on);
};

// Colours every member graphic at once.
class GraphicGroup : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Graphic>> Members;
    void SetColor(Engine::Color color);
};

}  // namespace Framework
