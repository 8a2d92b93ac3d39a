/*
 * Counts holds on one dim image and fades it when the count leaves zero or returns to it. Set and
 * Unset each have a tween that is made on first use and later restarted from the current color, so
 * a change of direction in mid-fade does not jump. The behaviour at the end ties one hold to the
 * time a component is enabled.
 */
#include "FrameworkScene/SharedPopupBgManager.h"

#include "FrameworkScene/SystemContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"

namespace Framework {

Engine::Image* SharedPopupBgManager::CreateBg(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("SharedPopupBg", parent);
    go->SetActive(false);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // The anchors stretch to the parent, so this is added to its size: a parent 1920 wide gives an
    // image 2920 wide.
    rt->SetSizeDelta({1000, 1000});
    rt->SetAnchoredPosition({});
    go->transform()->SetAsFirstSibling();
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color(0, 0, 0, 0));
    return image;
}

SharedPopupBgManager::SharedPopupBgManager(Engine::Image* targetImage)
    : _targetGO(targetImage ? targetImage->gameObject() : nullptr), _targetImage(targetImage) {}

namespace {
Engine::Tweener<Engine::Color> FadeTo(Engine::Image* image, float alpha) {
    Engine::Ref<Engine::Image> ref(image);
    Engine::Color end = image->color();
    end.a = alpha;
    auto tween = Engine::Tweens::To([ref] { return ref ? ref->color() : Engine::Color(); },
                                    [ref](const Engine::Color& c) {
                                        if (ref) ref->SetColor(c);
                                    },
                                    end, 0.15f);
    // Without auto-kill the finished tween stays active, which is what lets Set and Unset restart
    // it.
    tween.SetTarget(image, [ref] { return static_cast<bool>(ref); }).SetAutoKill(false);
    return tween;
}
}  // namespace

void SharedPopupBgManager::Set() {
    // Counted before the image check, so holds and releases stay paired even when the image is
    // gone.
    if (_flag++ != 0) return;
    Engine::Image* image = _targetImage.get();
    if (!image) return;
    // A fade-out left running would fight the fade-in over the color and switch the object off at
    // its end.
    _fadeOut.Pause();
    if (_fadeIn.IsActive()) {
        _fadeIn.ChangeStartValue(image->color());
        _fadeIn.Restart();
    } else {
        _fadeIn = FadeTo(image, 0.77f);
    }
    image->SetRaycastTarget(true);
    image->gameObject()->SetActive(true);
}

void SharedPopupBgManager::Unset() {
    // From 2 to 1 nothing happens; from 1 to 0 the fade-out starts.
    if (_flag-- != 1) return;
    Engine::Image* image = _targetImage.get();
    if (!image) return;
    _fadeIn.Pause();
    if (_fadeOut.IsActive()) {
        _fadeOut.ChangeStartValue(image->color());
        _fadeOut.Restart();
    } else {
        _fadeOut = FadeTo(image, 0);
        Engine::Ref<Engine::GameObject> go = _targetGO;
        _fadeOut.OnComplete([go] {
            if (go) go->SetActive(false);
        });
    }
    image->SetRaycastTarget(false);
}

void SharedPopupBgActiveScopeBehaviour::OnEnable() {
    if (_system && _system->SharedPopupBgManager) _scope = _system->SharedPopupBgManager->Lock();
}

void SharedPopupBgActiveScopeBehaviour::OnDisable() { _scope.Dispose(); }

}  // namespace Framework
