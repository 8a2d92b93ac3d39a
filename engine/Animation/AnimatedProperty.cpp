/*
 * Turns a binding string and a number into one setter call on a scene object. Apply resolves an
 * optional child prefix to the target object, tries the whole-word bindings, then splits the rest
 * into a property and a one-letter component. Vectors and colours are read, changed in one
 * component and written back, so bindings for x and y of one object can be applied in turn without
 * undoing each other. Nothing is kept between calls.
 */
#include "engine/Animation/AnimatedProperty.h"

#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

namespace Engine {

namespace AnimatedProperty {

namespace {
bool SetAxis(Vector3& v, char axis, float value) {
    switch (axis) {
        case 'x': v.x = value; return true;
        case 'y': v.y = value; return true;
        case 'z': v.z = value; return true;
        default: return false;
    }
}
bool SetChannel(Color& c, char ch, float value) {
    switch (ch) {
        case 'r': c.r = value; return true;
        case 'g': c.g = value; return true;
        case 'b': c.b = value; return true;
        case 'a': c.a = value; return true;
        default: return false;
    }
}
}  // namespace

bool Apply(GameObject& root, std::string_view binding, float value) {
    GameObject* target = &root;
    // "Body/Eye:color.a" finds "Body/Eye" under the root and leaves "color.a" for the tests below.
    if (auto colon = binding.find(':'); colon != std::string_view::npos) {
        Transform* t = root.transform()->Find(binding.substr(0, colon));
        if (!t) return false;
        target = t->gameObject();
        binding = binding.substr(colon + 1);
    }
    Transform* t = target->transform();
    if (binding == "active") {
        bool active = value > 0.5f;
        if (target->activeSelf() != active) target->SetActive(active);
        return true;
    }
    if (binding == "alpha") {
        auto* group = target->GetComponent<CanvasGroup>();
        if (!group) return false;
        group->SetAlpha(value);
        return true;
    }
    auto dot = binding.find('.');
    // Exactly one character must follow the first dot: "scale.x" passes (5 + 2 == 7), "scale.xy"
    // does not.
    if (dot == std::string_view::npos || dot + 2 != binding.size()) return false;
    std::string_view what = binding.substr(0, dot);
    char part = binding[dot + 1];
    if (what == "position") {
        Vector3 v = t->localPosition();
        if (!SetAxis(v, part, value)) return false;
        t->SetLocalPosition(v);
        return true;
    }
    if (what == "scale") {
        Vector3 v = t->localScale();
        if (!SetAxis(v, part, value)) return false;
        t->SetLocalScale(v);
        return true;
    }
    if (what == "rotation") {
        Vector3 v = t->localEulerAngles();
        if (!SetAxis(v, part, value)) return false;
        t->SetLocalEulerAngles(v);
        return true;
    }
    if (what == "color") {
        // A sprite renderer takes precedence over a graphic on the same object, and an unknown
        // channel letter fails here without trying the graphic.
        if (auto* sprite = target->GetComponent<SpriteRenderer>()) {
            Color c = sprite->color();
            if (!SetChannel(c, part, value)) return false;
            sprite->SetColor(c);
            return true;
        }
        if (auto* graphic = target->GetComponent<Graphic>()) {
            Color c = graphic->color();
            if (!SetChannel(c, part, value)) return false;
            graphic->SetColor(c);
            return true;
        }
    }
    return false;
}

}  // namespace AnimatedProperty

}  // namespace Engine
