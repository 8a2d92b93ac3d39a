/*
 * Shows one toast at a time on a single reused object. Initialize loads the prefab in a detached
 * task; the first Show after that creates the object, and later calls kill its running tweens and
 * start again. Each Show drives a fade sequence on the canvas group, which hides the object at its
 * end, and a vertical stretch on the transform. The tween callbacks hold Refs and test them, since
 * the objects may be gone before the tweens end.
 */
#include "FrameworkScene/Noticer.h"

#include <memory>

#include "CoreScene/AddressableUtils.h"
#include "Localization/GameLanguage.h"
#include "Localization/LangPackCache.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace Framework {

namespace {
// The toast of the current runtime.
struct State {
    std::shared_ptr<Engine::Prefab> prefab;
    bool loading = false;
    Engine::Ref<Engine::GameObject> instance;
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> text;
    // Show compares this with the current language to decide whether to rebuild the object.
    Localization::GameLanguage languageOnInstantiate{};
};
State& S() { return Engine::Runtime::Current().Get<State>(); }

void Instantiate() {
    State& s = S();
    Engine::GameObject* go = Engine::Instantiate(*s.prefab);
    Engine::DontDestroyOnLoad(go);
    s.instance = go;
    s.transform = go->transform();
    s.canvasGroup = go->GetComponentInChildren<Engine::CanvasGroup>(true);
    s.text = go->GetComponentInChildren<Engine::Text>(true);
    // Stays inactive until Show has set its text and position.
    go->SetActive(false);
    s.languageOnInstantiate = Localization::LangPackCache::Language();
}
}  // namespace

void Noticer::Initialize() {
    State& s = S();
    // After a failed load all three are unset, so another call starts a new load.
    if (s.instance || s.prefab || s.loading) return;
    s.loading = true;
    // The load runs among the runtime's tasks, so it never finishes in another runtime.
    []() -> Engine::Task<void> {
        std::shared_ptr<Engine::Prefab> prefab;
        try {
            prefab = co_await Core::AddressableUtils::LoadPrefabAsync("CanvasNoti");
        } catch (...) {
            // A load broken off while the runtime goes finds the toast gone.
            if (State* state = Engine::Runtime::FindCurrent<State>()) state->loading = false;
            throw;
        }
        S().prefab = prefab;
        S().loading = false;
    }().Forget();
}

void Noticer::Show(const std::string& message, float offsetY) {
    State& s = S();
    if (s.instance && Localization::LangPackCache::Language() != s.languageOnInstantiate) {
        Engine::Destroy(s.instance.get());
        // Cleared at once so that the test below builds the replacement within this same call,
        // from the prefab kept in the state.
        s.instance.reset();
    }
    if (!s.instance) {
        if (!s.prefab) return;
        Instantiate();
    }
    Engine::CanvasGroup* group = s.canvasGroup.get();
    Engine::Transform* t = s.transform.get();
    Engine::GameObject* go = s.instance.get();
    // Stops the previous toast's tweens, found by the targets set below. Left running, the old
    // sequence would reach its callback and hide the new message early.
    if (group) Engine::Tweens::Kill(group, false);
    if (t) Engine::Tweens::Kill(t, false);
    if (auto* text = s.text.get()) text->SetText(message);
    if (t) {
        Engine::Vector3 p = t->localPosition();
        p.y = offsetY;
        t->SetLocalPosition(p);
    }
    if (!go->activeSelf()) go->SetActive(true);
    if (!group) return;
    group->SetAlpha(0);
    // Captured by the closing callback, which runs about 1.95 s from now (0.15 + 1.5 + 0.3).
    Engine::Ref<Engine::GameObject> instance = go;
    Engine::Ref<Engine::Text> text = s.text;
    auto sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::DOFade(*group, 1, 0.15f))
        .AppendInterval(1.5f)
        .Append(Engine::DOFade(*group, 0, 0.3f))
        .AppendCallback([instance, text] {
            if (instance) instance->SetActive(false);
            if (text) text->SetText("");
        });
    Engine::Ref<Engine::CanvasGroup> groupRef = group;
    // Makes the whole sequence killable through the group, with a check that tells whether the
    // group still exists.
    sequence.SetTarget(group, [groupRef] { return static_cast<bool>(groupRef); });
    if (t) {
        Engine::Vector3 scale = t->localScale();
        // Starts flat and grows to full height in 0.15 s, alongside the fade-in; x and z keep
        // their values.
        scale.y = 0;
        t->SetLocalScale(scale);
        Engine::Ref<Engine::Transform> tr = t;
        // A missing transform reads as 1, the end value of the stretch.
        Engine::Tweens::To([tr] { return tr ? tr->localScale().y : 1.0f; },
                           [tr](float y) {
                               if (!tr) return;
                               Engine::Vector3 s3 = tr->localScale();
                               s3.y = y;
                               tr->SetLocalScale(s3);
                           },
                           1.0f, 0.15f)
            .SetEase(Engine::Ease::OutQuad)
            .SetTarget(t, [tr] { return static_cast<bool>(tr); });
    }
}

Engine::GameObject* Noticer::Instance() { return S().instance.get(); }
std::string Noticer::CurrentText() {
    auto* text = S().text.get();
    return text ? text->text() : std::string();
}
float Noticer::CurrentAlpha() {
    auto* group = S().canvasGroup.get();
    // An inactive toast reads as 0, whatever alpha its group still has.
    return group && S().instance && S().instance->activeSelf() ? group->alpha() : 0.0f;
}

}  // namespace Framework
