#pragma once
// The full-screen veil that covers a reload of the tower scene: a background over the
// whole screen and the title logo on it. Made once per run from the built-in template
// "SceneTransition" and kept across scene loads. Enter fades both in (0.417 s: the
// background OutQuad, the logo InOutSine); Exit fades both out from the alpha they have
// (0.2 s, InOutSine) and deactivates the veil when the logo's fade ends.
#include "engine/Scene/Component.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class Graphic;
}

namespace App {

class SceneTransition final : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "SceneTransition";
    static constexpr float FadeInSeconds = 0.417f;
    static constexpr float FadeOutSeconds = 0.2f;

    // Set on the template.
    Engine::Graphic* _bg = nullptr;
    Engine::Graphic* _title = nullptr;

    // The veil of the run: made on first use, or again when the last one was destroyed.
    static SceneTransition& Instance();
    // Registers the built-in template "SceneTransition" unless one is registered.
    static void RegisterTemplate();

    void Enter(bool fadeOutBgm);
    void Exit();

protected:
    void OnDestroy() override;

private:
    Engine::Tweener<float> _fadeInBg, _fadeInTitle, _fadeOutBg, _fadeOutTitle;
};

}  // namespace App
