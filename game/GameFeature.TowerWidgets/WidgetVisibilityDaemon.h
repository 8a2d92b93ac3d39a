#pragma once
// Slides the HUD's four widget groups out while the hide flags of their edges are held
// (scripted sequences, full-screen features) and back in when released. Top and
// bottom slide as a whole; a side column fades and slides each of its widgets with a
// small stagger. Show and hide interrupt each other and continue from wherever the
// widgets are. While the left column is hidden the quest cell's message waits.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DI/Lifecycle.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}
namespace GameBase {
class GameFlagContainer;
}

namespace GameFeature::TowerWidgets {

class QuestWidget;

class TopBottomWidgetGroupTweener {
public:
    TopBottomWidgetGroupTweener() = default;
    TopBottomWidgetGroupTweener(Engine::RectTransform* target, float hideY);

    void Show();
    void Hide();
    void Kill();
    bool Shown = true;

private:
    Engine::RectTransform* _target = nullptr;
    float _hideY = 0;
    Engine::Tweener<float> _showTween;
    Engine::Tweener<float> _hideTween;
};

class SideWidgetGroupTweener {
public:
    SideWidgetGroupTweener() = default;
    // The group must carry a canvas group.
    SideWidgetGroupTweener(Engine::RectTransform* target, float hideX);

    void Show();
    void Hide();
    void Kill();
    bool Shown = true;

    // The XOR of the instance ids of the group's children that are active themselves.
    std::uint64_t ActiveChildrenHash() const;

private:
    static void KillAll(std::vector<Engine::Tweener<float>>& tweens);

    Engine::RectTransform* _target = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    float _hideX = 0;
    Engine::Tweener<float> _fadeInTween;
    Engine::Tweener<float> _fadeOutTween;
    std::vector<Engine::Tweener<float>> _showTweens;
    std::vector<Engine::Tweener<float>> _hideTweens;
    std::uint64_t _showTweenHash = 0;
    std::uint64_t _hideTweenHash = 0;
};

class WidgetVisibilityDaemon final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr float TopHideY = 450;
    static constexpr float BottomHideY = -450;
    static constexpr float RightHideX = 180;
    static constexpr float LeftHideX = -180;
    static constexpr float LeftPopMessageDelay = 0.2f;

    // Set on the template.
    Engine::RectTransform* _topGroup = nullptr;
    Engine::RectTransform* _bottomGroup = nullptr;
    Engine::RectTransform* _rightGroup = nullptr;
    Engine::RectTransform* _leftGroup = nullptr;
    QuestWidget* _questWidget = nullptr;

    void Inject(Engine::InjectContext& context) override;

    void SetImmersiveModeForTop(bool enable);
    void SetImmersiveModeForBottom(bool enable);
    void SetImmersiveModeForRight(bool enable);
    void SetImmersiveModeForLeft(bool enable);
    // Lifts the quest cell's pop block if the left column is still shown.
    void PopMessage();

    bool TopShown() const { return _top.Shown; }
    bool BottomShown() const { return _bottom.Shown; }
    bool RightShown() const { return _right.Shown; }
    bool LeftShown() const { return _left.Shown; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<GameBase::GameFlagContainer> _gameFlags;
    TopBottomWidgetGroupTweener _top, _bottom;
    SideWidgetGroupTweener _right, _left;
    std::vector<Engine::DisposablePtr> _subscriptions;
    Engine::Sequence _popMessage;
};

}  // namespace GameFeature::TowerWidgets
