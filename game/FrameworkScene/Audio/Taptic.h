#pragma once
// Haptic feedback: Taptic is the one entry to the platform's haptic device and applies
// the player's choice "Taptic_Enabled" (default on; read once per run, then cached).
// The desktop has no haptics: its device reports no support, accepts every call and
// keeps a record of them (tests read it; the platform layer may install another
// device through SetDevice).
//
// UIFeedback gives a button a haptic and a sound per pointer-down and click;
// TapticEmitter forwards designer event bindings to Taptic.
//
// State of the current Engine::Runtime; main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Selectable;
}

namespace Framework {

class SfxDef;

enum class ImpactFeedback : int { Light = 0, Medium = 1, Heavy = 2 };
enum class NotificationFeedback : int { Success = 0, Warning = 1, Error = 2 };

class IHapticDevice {
public:
    virtual ~IHapticDevice() = default;
    virtual void Impact(ImpactFeedback strength) = 0;
    virtual void Notification(NotificationFeedback kind) = 0;
    virtual void Selection() = 0;
    virtual bool IsSupport() const = 0;
};

// The desktop's device: no haptics, every call recorded ("Impact:0", "Notification:1",
// "Selection").
class DesktopHapticDevice final : public IHapticDevice {
public:
    void Impact(ImpactFeedback strength) override { Calls.push_back("Impact:" + std::to_string(static_cast<int>(strength))); }
    void Notification(NotificationFeedback kind) override {
        Calls.push_back("Notification:" + std::to_string(static_cast<int>(kind)));
    }
    void Selection() override { Calls.push_back("Selection"); }
    bool IsSupport() const override { return false; }
    std::vector<std::string> Calls;
};

class Taptic {
public:
    static bool Enabled();
    // Stores the preference and the cached choice at once.
    static void SetEnabled(bool enabled);
    static void Impact(ImpactFeedback strength);
    static void Notification(NotificationFeedback kind);
    static void Selection();
    static bool IsSupport();

    // The device calls go to (a DesktopHapticDevice until another is set; null restores it).
    static void SetDevice(std::shared_ptr<IHapticDevice> device);
    static IHapticDevice& Device();
};

class UIFeedback : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerClickHandler {
public:
    enum class TapticFeedbackType : int { None = 0, Light = 1, Medium = 2, Heavy = 3, Success = 4, Warning = 5, Error = 6, Selection = 7 };
    static void Give(TapticFeedbackType type);

    TapticFeedbackType PointerDownImpactFeedback = TapticFeedbackType::None;
    TapticFeedbackType PointerClickImpactFeedback = TapticFeedbackType::None;
    std::shared_ptr<SfxDef> PointerDownSfx;
    std::shared_ptr<SfxDef> PointerClickSfx;
    // Addresses played by address when no definition is set (templates made in code).
    std::string PointerDownSfxAddress;
    std::string PointerClickSfxAddress;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    void Feedback(TapticFeedbackType type, const std::shared_ptr<SfxDef>& sfx, const std::string& address);
    Engine::Selectable* _button = nullptr;
    bool _hasButton = false;
};

class TapticEmitter : public Engine::Component {
public:
    void EmitImpact(ImpactFeedback strength) { Taptic::Impact(strength); }
    void EmitNotification(NotificationFeedback kind) { Taptic::Notification(kind); }
    void EmitSelection() { Taptic::Selection(); }
};

}  // namespace Framework
