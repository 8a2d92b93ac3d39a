#pragma once
// The in-game stand-ins of two platform screens, usable from any scene: the alert
// modal (the platform's alert dialog) and the full-screen simulated advert (a
// countdown over a dimmed screen with a close button). Both live on overlay canvases
// of their own that survive scene loads, above popups and the loading overlay, and
// take every touch while shown.
#include <memory>

#include "engine/Platform/AdMediationService.h"
#include "engine/Platform/NativeAlert.h"

namespace Engine {
class GameObject;
}

namespace GameServicesScene {

class NativeAlertModal final : public Engine::INativeAlertPresenter {
public:
    static constexpr int SortingOrder = 140;
    ~NativeAlertModal() override;
    // Shows the alert (one at a time: a new one replaces an open one).
    bool Show(Engine::NativeAlertRequest request) override;
    bool IsOpen() const;
    Engine::GameObject* Root() const;
    // Presses a button as the player would (tests): 0 neutral, 1 negative, 2 positive.
    bool Press(int button);
    void Close();

private:
    struct View;
    std::shared_ptr<View> _view;
};

class SimulatedAdView {
public:
    static constexpr int SortingOrder = 150;
    // Draws the session until it is over, then removes itself.
    static Engine::GameObject* Present(std::shared_ptr<Engine::SimulatedAdSession> session);
    // The advert on screen now, if any (tests).
    static Engine::GameObject* Current();
};

}  // namespace GameServicesScene
