/*
 * Covers the screen with a veil that fades in on Enter and out on Exit. The per-runtime slot holds
 * a weak reference to the veil, and Instance builds a new one from the registered template when
 * that reference is empty. Enter and Exit each pause the other's pair of tweens before restarting
 * their own, so the two directions do not write the same alphas at once. The tweens are made on
 * first use and kept for later runs until OnDestroy kills them.
 */
#include "App/SceneTransition.h"

#include <memory>

#include "App/StartupHooks.h"
#include "CoreScene/GlobalStage.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace App {

namespace {

// The veil of the current runtime.
struct VeilSlot {
    // Reads as null once the veil is destroyed, which is what makes Instance build another.
    Engine::Ref<SceneTransition> Instance;
    bool TemplateRegistered = false;
};
VeilSlot& Slot() { return Engine::Runtime::Current().Get<VeilSlot>(); }

float AlphaOf(const Engine::Graphic* g) { return g ? g->color().a : 0.0f; }
// Changes the alpha alone, leaving the palette colour as it was. A missing graphic is ignored, and
// AlphaOf reads one as 0.
void SetAlpha(Engine::Graphic* g, float a) {
    if (!g) return;
    Engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}

// Returns the tween paused and with auto-kill off, so that Enter and Exit can restart the same one
// each time. The graphic must exist, since it is dereferenced here.
Engine::Tweener<float> AlphaTween(Engine::Graphic* g, float end, float seconds, Engine::Ease ease) {
    auto tween = Engine::DOFade(*g, end, seconds);
    tween.SetEase(ease).SetAutoKill(false);
    tween.Pause();
    return tween;
}

void BuildTemplate(Engine::GameObject& root) {
    root.SetLayer(5);
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(900);  // above the tower's canvases and popups
    root.AddComponent<Engine::CanvasScaler>();
    root.AddComponent<Engine::GraphicRaycaster>();
    auto* veil = root.AddComponent<SceneTransition>();

    auto* bgGo = Engine::GameObject::CreateUI("Bg", root.transform());
    GameUIBase::UiKit::Stretch(bgGo);
    auto* bg = bgGo->AddComponent<Engine::Image>();
    bg->SetColor(GameUIBase::Palette::Cream());
    bg->SetRaycastTarget(true);  // the veil takes the taps while it covers the screen

    auto* titleGo = GameUIBase::UiKit::Box("Title", root.transform(), {0.5f, 0.5f}, {0, 80}, {680, 240});
    auto* title = titleGo->AddComponent<Engine::Image>();
    title->SetRaycastTarget(false);
    if (auto atlas = Engine::SpriteAtlas::Get("Title"); atlas && atlas->FindSprite("title_logo"))
        title->SetSprite(atlas->FindSprite("title_logo"));
    else
        title->SetColor(GameUIBase::Palette::Lilac());
    veil->_bg = bg;
    veil->_title = title;
    // Both alphas go to 0 after the colours are set, because SetColor replaces the alpha too.
    SetAlpha(bg, 0);
    SetAlpha(title, 0);
}

}  // namespace

void SceneTransition::RegisterTemplate() {
    if (Slot().TemplateRegistered) return;
    // The flag belongs to the runtime's slot, so a new runtime registers its own builder.
    Slot().TemplateRegistered = true;
    Engine::Resources::RegisterBuilder<Engine::Prefab>(TemplatePath, [] {
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI(TemplatePath, &BuildTemplate));
    });
}

SceneTransition& SceneTransition::Instance() {
    VeilSlot& slot = Slot();
    if (SceneTransition* live = slot.Instance.get()) return *live;
    RegisterTemplate();
    auto prefab = Engine::Resources::Load<Engine::Prefab>(TemplatePath);
    Engine::GameObject* go = Core::GlobalStage::InstantiateThroughStageInactive(*prefab, nullptr);
    // The veil stays inactive until Enter activates it, so fetching the instance shows nothing.
    go->SetActive(false);
    Engine::DontDestroyOnLoad(go);
    auto* veil = go->GetComponent<SceneTransition>();
    slot.Instance = veil;
    return *veil;
}

void SceneTransition::Enter(bool fadeOutBgm) {
    if (fadeOutBgm) StartupHooks::Call(StartupHooks::Current().Audio.FadeOutAndStopAllMusic);
    gameObject()->SetActive(true);
    // A fade-out left running would reach its completion callback and deactivate the veil in the
    // middle of this fade-in.
    _fadeOutBg.Pause();
    _fadeOutTitle.Pause();
    // The background tween stands for the pair, as both are made together.
    if (!_fadeInBg.IsActive()) {
        _fadeInBg = AlphaTween(_bg, 1, FadeInSeconds, Engine::Ease::OutQuad);
        _fadeInTitle = AlphaTween(_title, 1, FadeInSeconds, Engine::Ease::InOutSine);
    }
    // Entering starts from nothing even when a fade-out was cut short. The tweens' start values
    // are reset as well, since a kept tween would otherwise replay its earlier start.
    SetAlpha(_bg, 0);
    SetAlpha(_title, 0);
    _fadeInBg.ChangeStartValue(0.0f);
    _fadeInTitle.ChangeStartValue(0.0f);
    _fadeInBg.Restart();
    _fadeInTitle.Restart();
}

void SceneTransition::Exit() {
    _fadeInBg.Pause();
    _fadeInTitle.Pause();
    if (!_fadeOutBg.IsActive()) {
        _fadeOutBg = AlphaTween(_bg, 0, FadeOutSeconds, Engine::Ease::InOutSine);
        _fadeOutTitle = AlphaTween(_title, 0, FadeOutSeconds, Engine::Ease::InOutSine);
        Engine::Ref<SceneTransition> self = this;
        // Attached once, when the tween is made, and kept through each restart. The weak reference
        // keeps the callback harmless if the veil has gone.
        _fadeOutTitle.OnComplete([self] {
            if (SceneTransition* veil = self.get()) veil->gameObject()->SetActive(false);
        });
    }
    // Starting from the present alpha avoids a jump: an Enter interrupted at 0.6 fades from 0.6 to
    // 0, still over the full 0.2 s.
    _fadeOutBg.ChangeStartValue(AlphaOf(_bg));
    _fadeOutTitle.ChangeStartValue(AlphaOf(_title));
    _fadeOutBg.Restart();
    _fadeOutTitle.Restart();
}

void SceneTransition::OnDestroy() {
    _fadeInBg.Kill();
    _fadeInTitle.Kill();
    _fadeOutBg.Kill();
    _fadeOutTitle.Kill();
}

}  // namespace App
