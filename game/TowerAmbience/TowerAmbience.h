#pragma once
// The tower's ambience.
//
// CatRandomThoughtDaemon: while enabled, every 10 to 40 s a random cat of the tower that
// has no bubble reserved shows its thought above it for two seconds (rising and fading);
// a cat with a bubble reserved is skipped and another is drawn after the next wait.
// WinterSledController: once the tower actor is registered, the sled passes above the
// roof for 12 s whenever the world camera looks at least 6.5 above the roof, then rests
// 30 s. The camera is looked at every 0.5 s of the frames that run anyway (the camera
// only moves in frames of its own), so an idle tower still sleeps. Both stop at once
// when disabled; their other waits are frame-loop timers.
// TweenBank: the popup and button entrance animations. LinkOpener: the two fixed pages.
#include <memory>
#include <string>

#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class CanvasGroup;
class Shadow;
class Text;
class Transform;
class RectTransform;
}  // namespace Engine
namespace GameFeature::CatBubble {
class BubbleServiceContainer;
}
namespace GameUtils {
class TowerSceneObjectRegistry;
}

namespace TowerAmbience {

class CatRandomThoughtDaemon final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "CatRandomThoughtDaemon";
    static constexpr float HeightAboveCat = 3.4f;

    std::shared_ptr<GameFeature::CatBubble::BubbleServiceContainer> _bubbleServices;
    // The thought object: a rectangle (on a world-space canvas) with a canvas group, a
    // text and the text's shadow.
    Engine::RectTransform* _inst = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::Text* _text = nullptr;
    Engine::Shadow* _textShadow = nullptr;

    void Inject(Engine::InjectContext& context) override;
    // Builds the thought object under this component's object (scene data otherwise).
    void BuildThoughtObject();
    bool IsShowing() const;

    static std::uint32_t ThoughtKey(int catType, int n = 0) { return static_cast<std::uint32_t>(catType * 100 + n); }
    // 10 + 30 r seconds.
    static double NextWait();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<void> LoopAsync(Engine::CancellationToken token);
    void Hide();
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

class WinterSledController final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "WinterSledController";
    static constexpr float AboveRoof = 6.5f;
    static constexpr double ShowSeconds = 12;
    static constexpr double RestSeconds = 30;

    Engine::GameObject* _target = nullptr;  // the sled
    std::shared_ptr<GameUtils::TowerSceneObjectRegistry> _towerSceneObjectRegistry;

    void Inject(Engine::InjectContext& context) override;
    // Builds the sled under this component's object (scene data otherwise).
    void BuildSled();
    int Token() const { return _token; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    Engine::Task<void> ArmAsync(int token);
    Engine::Task<void> ShowAsync(int token, float roofY);
    bool Current(int token) const { return !_destroyed && _token == token; }
    int _token = 0;
    bool _destroyed = false;
    bool _armed = false;    // the tower and its roof are known
    bool _showing = false;  // showing or resting
    double _nextCheck = 0;
    Engine::Ref<Engine::Transform> _roof;
};

enum class TweenKey { None = 0, PopupSalposhi = 1, ButtonBoing = 2 };

class TweenBank {
public:
    // From 0.9 of its scale over 0.3 s (OutBack); a canvas group fades in over 0.15 s.
    static void PlayPopupSalposhi(Engine::Transform& target);
    // From 0.96 of its scale over 0.9 s (OutElastic); the same fade.
    static void PlayButtonBoing(Engine::Transform& target);
    // The animation of the key; None or another value is an argument-out-of-range
    // error ("TweenKey").
    static void Play(TweenKey key, Engine::Transform& target);
};

class TweenBankPlayBehaviour final : public Engine::Component {
public:
    static constexpr const char* TypeName = "TweenBankPlayBehaviour";
    Engine::Transform* Target = nullptr;
    TweenKey Key = TweenKey::None;

protected:
    void OnEnable() override;
};

class LinkOpener {
public:
    static constexpr const char* CommunityUrl = "https://zelmora.example/community";
    static constexpr const char* OpenSourceLicenseUrl = "https://zelmora.example/licenses";
    // The maker's community channel page and the open-source licence listing, in the
    // desktop's browser.
    static bool OpenCommunity();
    static bool OpenOpenSourceLicense();
};

}  // namespace TowerAmbience
