#pragma once
// The framework's templates, registered under their addresses: "TouchBlock",
// "OkPopup", "YesNoPopup", "CanvasNoti", "PointerGuideLayer" and "LoadingIndicator".
// The popups play "Sfx_PopupOpen" and "Sfx_PopupClose" and animate in and out over
// popupAnimationSeconds (0 skips the animation).
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Math.h"

namespace Engine {
class Component;
class GameObject;
class IInjectable;
class RectTransform;
class Text;
class Transform;
}

namespace Framework {
class SystemContainer;
}

namespace GameUIBase {

struct FrameworkTemplateOptions {
    float popupAnimationSeconds = 0.18f;
};

class FrameworkTemplates {
public:
    static void Register(std::shared_ptr<Framework::SystemContainer> system, FrameworkTemplateOptions options = {});
    // An overlay canvas registered as the popup canvas (sorting order 28), as a root of
    // the scene being built or of the active scene; returns its rectangle.
    static Engine::RectTransform* CreatePopupCanvas();
    // An overlay canvas registered as the effect canvas (sorting order 50, over the
    // popups), made the same way; it takes no touches. Flying effects (earned currency,
    // the widgets that fly onto the HUD) are placed on it.
    static Engine::RectTransform* CreateEffectCanvas();
    // What every popup template adds to its root: the tweened fade and scale of the panel
    // in and out over seconds (the popup destroyed at the end of its exit, or kept for
    // the stage), the system's shared dimmed background while open, and the open and
    // close sounds.
    static void AddPopupBehaviours(Engine::GameObject& root, Engine::Transform* panel,
                                   std::shared_ptr<Framework::SystemContainer> system, float seconds, bool destroyOnExit);
    // The titled panel of the popups opened from the HUD (the developers' letter, the
    // achievements, the album, the note of coming updates): the root stretched over the
    // screen, a framed panel of that size in its middle, and the ribbon at the panel's top
    // with the title in bold.
    struct TitledPanel {
        Engine::GameObject* Panel = nullptr;
        Engine::GameObject* Ribbon = nullptr;
        Engine::Text* Title = nullptr;
    };
    static TitledPanel AddTitledPanel(Engine::GameObject& root, Engine::Vector2 size, const std::string& title);
    // Their closing: the close button at the panel's top right, the back key (handed to
    // backKeyDelegate first when set, a component implementing IBackKeyDelegate), no
    // visible touch block, the popup behaviours above (destroyed at the end of the exit)
    // and the components the opening injects.
    static void AddClosableHudPopupBehaviours(Engine::GameObject& root, Engine::Transform* panel,
                                              std::shared_ptr<Framework::SystemContainer> system, float seconds,
                                              std::vector<Engine::IInjectable*> injectTargets,
                                              Engine::Component* backKeyDelegate = nullptr);
    // A popup closed by its own button and the back key, without the shared background:
    // the close button at the panel's top right, the touch block, and the panel's tweened
    // exit (0.18 s; the popup destroyed at its end unless it is kept to be reopened). The
    // button sits at `closeOffset` from the panel's top right corner.
    static void AddClosablePopupBehaviours(Engine::GameObject& root, Engine::Transform* panel, bool destroyOnExit = true,
                                           Engine::Vector2 closeOffset = {-75, -75});
};

}  // namespace GameUIBase
