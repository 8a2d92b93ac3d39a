#pragma once
// Interactive controls. A selectable is interactable when its own flag is on and every
// canvas group above it (up to one that ignores its parents) is interactable; its target
// graphic is tinted by state (normal, pressed, disabled).
#include <vector>

#include "engine/UI/EventSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/UIEvent.h"

namespace Engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v);
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    Graphic* targetGraphic() const { return _target; }
    void SetTargetGraphic(Graphic* g) { _target = g; }
    ColorBlock colors;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyTint();

private:
    bool _interactable = true;
    bool _pressed = false;
    Graphic* _target = nullptr;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Shown while on (its enabled flag follows isOn).
    Graphic* graphic() const { return _graphic; }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return _group; }
    void SetGroup(ToggleGroup* g);
    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool _isOn = false;
    Graphic* _graphic = nullptr;
    ToggleGroup* _group = nullptr;
};

// At most one toggle of the group is on; with allowSwitchOff off, a click on the toggle
// that is on leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* toggle);
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    bool AnyTogglesOn() const;

private:
    std::vector<Toggle*> _toggles;
};

}  // namespace Engine
