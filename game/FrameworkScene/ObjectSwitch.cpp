/*
 * On and Off share Apply, which writes the value for the requested state to each target that still
 * exists. The state itself is not recorded, so repeating a call simply writes the same values
 * again.
 */
#include "FrameworkScene/ObjectSwitch.h"

#include "engine/Scene/GameObject.h"
#include "engine/UI/Graphic.h"

namespace Framework {

void ObjectSwitch::On() { Apply(true); }
void ObjectSwitch::Off() { Apply(false); }

void ObjectSwitch::Apply(bool on) {
    for (const auto& e : _gameObjects) {
        // An entry with OnActive false works in reverse: hidden by On, shown by Off.
        if (Engine::GameObject* go = e.Target.get()) go->SetActive(on ? e.OnActive : !e.OnActive);
    }
    for (const auto& e : _components) {
        if (Engine::Component* c = e.Target.get()) c->SetEnabled(on ? e.OnActive : !e.OnActive);
    }
    for (const auto& e : _graphicColors) {
        if (Engine::Graphic* g = e.Target.get()) g->SetColor(on ? e.OnColor : e.OffColor);
    }
    for (const auto& e : _imageSprites) {
        if (Engine::Image* image = e.Image.get()) image->SetSprite(on ? e.OnSprite : e.OffSprite);
    }
}

void GraphicGroup::SetColor(Engine::Color color) {
    for (const auto& m : Members) {
        if (Engine::Graphic* g = m.get()) g->SetColor(color);
    }
}

}  // namespace Framework
