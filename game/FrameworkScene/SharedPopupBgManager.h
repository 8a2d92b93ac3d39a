#pragma once
// The counted dim background shared by every popup that asks for it: the first hold
// fades it in to alpha 0.77 (0.15 s) and lets it swallow touches; the last release
// fades it out (0.15 s) and lets touches pass at once. It stands as the first child of
// the popup root, behind every container.
#include <memory>

#include "Framework/CountedScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
class Transform;
}

namespace Framework {

class SystemContainer;

class SharedPopupBgManager {
public:
    using Scope = CountedScope<SharedPopupBgManager>;

    // A new inactive child "SharedPopupBg" of parent: a black image at alpha 0 that
    // reaches 500 units past every edge, made the first sibling.
    static Engine::Image* CreateBg(Engine::Transform* parent);

    explicit SharedPopupBgManager(Engine::Image* targetImage);

    void Set();
    void Unset();
    [[nodiscard]] Scope Lock() {
        Set();
        return Scope::Adopt(*this);
    }
    int Count() const { return _flag; }
    Engine::Image* Image() const { return _targetImage.get(); }

private:
    Engine::Ref<Engine::GameObject> _targetGO;
    Engine::Ref<Engine::Image> _targetImage;
    int _flag = 0;
    Engine::Tweener<Engine::Color> _fadeIn;
    Engine::Tweener<Engine::Color> _fadeOut;
};

// Holds the shared background of its _system while enabled.
class SharedPopupBgActiveScopeBehaviour : public Engine::Component {
public:
    std::shared_ptr<SystemContainer> _system;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SharedPopupBgManager::Scope _scope;
};

}  // namespace Framework
