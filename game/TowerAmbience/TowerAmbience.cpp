/*
 * Runs the tower's background life: cat thoughts, a passing sled, entrance tweens and two web
 * links. The thought daemon and the sled controller each start a coroutine when enabled, and these
 * can outlive the enabling that started them. The daemon stops its loop through a cancellation
 * token, while the sled compares a counter that changes on enabling, disabling and destruction.
 * Both coroutines hold a weak reference to their component and test it after a wait before
 * touching its members. The objects they show must be built or assigned first; without them
 * nothing appears.
 */
#include "TowerAmbience/TowerAmbience.h"

#include <vector>

#include "Core/Exceptions.h"
#include "CoreScene/CameraRegistry.h"
#include "GameData/Texts.h"
#include "GameFeature.CatBubble/BubbleServiceContainer.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"
#include "GameUtils/TowerSentinels.h"
#include "Localization/TextSetType.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"
#include "engine/DI/DiContainer.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace TowerAmbience {

using Engine::GameObject;

// ---- random cat thoughts ----

void CatRandomThoughtDaemon::Inject(Engine::InjectContext& context) {
    // Services assigned beforehand are kept. If the container has none, the pointer stays null and
    // the loop keeps waiting without showing anything.
    if (!_bubbleServices) _bubbleServices = context.TryResolve<GameFeature::CatBubble::BubbleServiceContainer>();
}

double CatRandomThoughtDaemon::NextWait() { return 10.0 + 30.0 * Engine::Random::Value(); }

void CatRandomThoughtDaemon::BuildThoughtObject() {
    auto* canvasGo = GameObject::CreateUI("CatRandomThought", transform());
    auto* canvas = canvasGo->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
    canvas->SetSortingOrder(420);
    auto* rootRect = canvasGo->rectTransform();
    // At the scale of 0.01 set below, 440 by 120 canvas units come to 4.4 by 1.2 units in the
    // parent's space.
    rootRect->SetSizeDelta({440, 120});
    rootRect->SetLocalScale({0.01f, 0.01f, 1});
    auto* inst = GameObject::CreateUI("Thought", canvasGo->transform());
    _inst = inst->rectTransform();
    _inst->SetSizeDelta({440, 120});
    // It stands on its point above the cat's head.
    _inst->SetPivot({0.5f, 0});
    _canvasGroup = inst->AddComponent<Engine::CanvasGroup>();
    auto* panelGo = GameObject::CreateUI("Panel", inst->transform());
    auto* panelRect = panelGo->rectTransform();
    panelRect->SetAnchorMin({0, 0});
    panelRect->SetAnchorMax({1, 1});
    // With the anchors stretched to the corners, the size delta is added to the parent's size, so
    // zero makes the panel fill it.
    panelRect->SetSizeDelta({0, 0});
    auto* panel = panelGo->AddComponent<Engine::Image>();
    panel->SetSprite(GameFeature::CatBubble::CatBubbleResourceCatalog::Sprite("thought_panel"));
    panel->SetType(Engine::Image::Type::Sliced);
    auto* textGo = GameObject::CreateUI("Text", inst->transform());
    auto* textRect = textGo->rectTransform();
    textRect->SetAnchorMin({0, 0});
    textRect->SetAnchorMax({1, 1});
    // Stretched anchors again, here with a margin: 440 − 40 leaves 400 for the width and 120 − 16
    // leaves 104 for the height.
    textRect->SetSizeDelta({-40, -16});
    _text = textGo->AddComponent<Engine::Text>();
    _text->SetFontSize(32);
    _text->SetFontStyle(Engine::FontStyle::Italic);
    _text->SetResizeTextForBestFit(true);
    _text->SetResizeTextMinSize(18);
    _text->SetResizeTextMaxSize(32);
    _text->SetColor({0.42f, 0.33f, 0.55f, 1});
    _text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    _textShadow = textGo->AddComponent<Engine::Shadow>();
    _textShadow->SetEffectColor({1, 1, 1, 0.8f});
}

bool CatRandomThoughtDaemon::IsShowing() const { return _inst && _inst->gameObject()->activeSelf(); }

// Stops the tweens before switching the object off, so that a fade or rise still under way cannot
// go on changing it into the next showing. The three kills match the three tween targets used by
// LoopAsync: the rectangle, the canvas group and the shadow. It does nothing while no thought
// object exists, which lets Awake call it unconditionally.
void CatRandomThoughtDaemon::Hide() {
    if (!_inst) return;
    Engine::Tweens::Kill(_inst);
    if (_canvasGroup) Engine::Tweens::Kill(_canvasGroup);
    if (_textShadow) Engine::Tweens::Kill(_textShadow);
    _inst->gameObject()->SetActive(false);
}

void CatRandomThoughtDaemon::Awake() { Hide(); }

void CatRandomThoughtDaemon::OnEnable() {
    // Each enabling gets a fresh source, because a cancelled one stays cancelled and would end the
    // new loop at its first wait.
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    LoopAsync(_cts->Token()).Forget();
}

void CatRandomThoughtDaemon::OnDisable() {
    if (_cts) _cts->Cancel();
    _cts.reset();
    Hide();
}

// Only the loop is cancelled here; the thought object is left alone.
void CatRandomThoughtDaemon::OnDestroy() {
    if (_cts) _cts->Cancel();
    _cts.reset();
}

// Draws one cat per round and shows its thought, or skips the round. Each path through the loop
// ends in a NextWait delay, so a skipped round costs a full wait and never spins. Cancelling the
// token makes the pending delay throw, which leaves the loop through the catch below.
Engine::Task<void> CatRandomThoughtDaemon::LoopAsync(Engine::CancellationToken token) {
    // The component can be destroyed while a delay is pending, so it is reached through this
    // reference, which then tests false.
    const Engine::Ref<CatRandomThoughtDaemon> self(this);
    try {
        co_await Engine::Delay(NextWait(), Engine::DelayType::Scaled, token);
        while (self && !token.IsCancellationRequested()) {
            auto services = self->_bubbleServices;
            std::vector<WorldObjects::CatActor*> cats =
                services && services->Cats ? services->Cats->Enumerate() : std::vector<WorldObjects::CatActor*>{};
            // Entries that are null or already destroyed are dropped before the draw, so the index
            // below picks among usable cats only.
            std::erase_if(cats, [](WorldObjects::CatActor* c) { return !c || c->IsDestroyed(); });
            // The order of the tests matters: without services the list is empty, so the first
            // test ends the condition before services is dereferenced.
            if (cats.empty() || !self->_inst || !services->CatBubbleManager) {
                co_await Engine::Delay(NextWait(), Engine::DelayType::Scaled, token);
                continue;
            }
            WorldObjects::CatActor* cat = cats[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(cats.size())))];
            const GameBase::CatType type = cat->Type();
            if (services->CatBubbleManager->AnyReserved(type)) {
                co_await Engine::Delay(NextWait(), Engine::DelayType::Scaled, token);
                continue;
            }
            // Show the thought above the cat, rising and fading in.
            Engine::RectTransform* inst = self->_inst;
            inst->gameObject()->SetActive(true);
            const Engine::Vector2 at = cat->Position();
            // The canvas is placed in the world while the thought moves inside it. For a cat at y
            // 10 the canvas goes to 13.4, and the rise of 50 canvas units at scale 0.01 adds 0.5
            // when the parents are unscaled.
            inst->parent()->SetPosition({at.x, at.y + HeightAboveCat, 0});
            inst->SetAnchoredPosition({0, 0});
            if (self->_text)
                self->_text->SetText(GameData::Texts::Get(Localization::TextSetType::CatRandomThought,
                                                          ThoughtKey(static_cast<int>(type))));
            Engine::DOAnchorPosY(*inst, 50, 2).SetEase(Engine::Ease::OutSine);
            if (self->_canvasGroup) {
                // The previous showing faded the group to 0 or was cut off part-way, so the start
                // value is set explicitly.
                self->_canvasGroup->SetAlpha(0);
                Engine::DOFade(*self->_canvasGroup, 1, 0.5f);
            }
            if (self->_textShadow) {
                Engine::Color c = self->_textShadow->effectColor();
                c.a = 0.8f;
                // The shadow's alpha is restored because the last fade-out left it at 0.
                self->_textShadow->SetEffectColor(c);
            }
            // 1.5 s here and the 0.5 s fade below add up to the 2 s of the rise, so the thought
            // vanishes as it reaches the top.
            co_await Engine::Delay(1.5, Engine::DelayType::Scaled, token);
            if (!self) co_return;
            if (self->_canvasGroup) Engine::DOFade(*self->_canvasGroup, 0, 0.5f).SetEase(Engine::Ease::OutQuart);
            if (Engine::Shadow* shadow = self->_textShadow) {
                // The tween's callbacks capture this reference rather than the raw pointer, since
                // the shadow may be destroyed while the tween still runs. Naming the shadow as the
                // tween's target is what lets Hide kill it.
                const Engine::Ref<Engine::Shadow> alive(shadow);
                Engine::Tweens::To([alive] { return alive ? alive->effectColor().a : 0.0f; },
                                   [alive](float a) {
                                       if (!alive) return;
                                       Engine::Color c = alive->effectColor();
                                       c.a = a;
                                       alive->SetEffectColor(c);
                                   },
                                   0.0f, 0.5f)
                    .SetEase(Engine::Ease::OutQuart)
                    .SetTarget(shadow, [alive] { return alive.alive(); });
            }
            co_await Engine::Delay(0.5, Engine::DelayType::Scaled, token);
            if (!self) co_return;
            self->Hide();
            co_await Engine::Delay(NextWait(), Engine::DelayType::Scaled, token);
        }
    } catch (const Engine::OperationCanceledException&) {
        // Disabled or destroyed: the thought is already hidden.
    }
}

// ---- winter sled ----

void WinterSledController::Inject(Engine::InjectContext& context) {
    if (!_towerSceneObjectRegistry) _towerSceneObjectRegistry = context.TryResolve<GameUtils::TowerSceneObjectRegistry>();
}

void WinterSledController::BuildSled() {
    auto* sled = GameObject::Create("WinterSled", transform());
    sled->transform()->SetLocalScale({100.0f / 60.0f, 100.0f / 60.0f, 1});
    auto* sr = sled->AddComponent<Engine::SpriteRenderer>();
    sr->SetSprite(GameFeature::CatBubble::CatBubbleResourceCatalog::Sprite("sled"));
    sr->SetSortingOrder(15);
    _target = sled;
}

void WinterSledController::Awake() {
    if (_target) _target->SetActive(false);
}

// The counter ties a coroutine to one enabling. Raising it makes every older ArmAsync or ShowAsync
// fail its Current test at its next check, so only the newly started one can change the flags.
void WinterSledController::OnEnable() {
    ++_token;
    _armed = false;
    _showing = false;
    ArmAsync(_token).Forget();
}

void WinterSledController::OnDisable() {
    ++_token;
    _armed = false;
    _showing = false;
    if (_target) {
        Engine::Tweens::Kill(_target->transform());
        _target->SetActive(false);
    }
}

void WinterSledController::OnDestroy() {
    ++_token;
    _destroyed = true;
}

// Polls until the tower actor is registered, waits 3 s more, then looks up the roof and arms
// Update. These waits take no token; a stale run simply ends after its current delay.
Engine::Task<void> WinterSledController::ArmAsync(int token) {
    const Engine::Ref<WinterSledController> self(this);
    auto registry = _towerSceneObjectRegistry;
    // The tower actor is registered by the scene a moment after it loads.
    while (self && self->Current(token) && !(registry && registry->TowerActor)) co_await Engine::Delay(0.25);
    // The loop above ends either because the actor is there or because this run is stale; only the
    // first may go on. It also means registry is not null from here on.
    if (!self || !self->Current(token)) co_return;
    co_await Engine::Delay(3);
    if (!self || !self->Current(token)) co_return;
    auto* towerObject = registry->TowerActor.get();
    auto* tower = towerObject ? towerObject->GetComponent<WorldObjects::TowerActor>() : nullptr;
    // Without a tower component the roof stays null and Update returns before showing the sled.
    self->_roof = tower ? tower->Roof() : nullptr;
    self->_armed = true;
    self->_nextCheck = Engine::Time::time() + 0.5;
}

void WinterSledController::Update() {
    if (!_armed || _showing || Engine::Time::time() < _nextCheck) return;
    // The next check is scheduled before the tests, so a failed one also waits half a second.
    _nextCheck = Engine::Time::time() + 0.5;
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera || !_roof || !_target) return;
    // An enabled camera whose culling mask lacks the lowest bit does not start a pass. The mask is
    // not consulted for a disabled camera.
    if (camera->isActiveAndEnabled() && (camera->cullingMask() & 1) == 0) return;
    const float roofY = _roof->position().y;
    // With the roof at y 40 the camera must be at 46.5 or higher, and the sled then crosses at
    // 49.5.
    if (camera->transform()->position().y < roofY + AboveRoof) return;
    // Set before the coroutine starts and cleared only after the rest, so Update cannot start a
    // second pass for 12 + 30 = 42 s.
    _showing = true;
    ShowAsync(_token, roofY).Forget();
}

Engine::Task<void> WinterSledController::ShowAsync(int token, float roofY) {
    const Engine::Ref<WinterSledController> self(this);
    GameObject* sled = _target;
    // Across the sky above the roof, from one side to the other.
    sled->SetActive(true);
    sled->transform()->SetPosition({-14, roofY + AboveRoof + 3, 0});
    // From −14 to 14 is 28 units in 12 s, about 2.3 units a second at constant speed.
    Engine::DOMoveX(*sled->transform(), 14, static_cast<float>(ShowSeconds)).SetEase(Engine::Ease::Linear);
    co_await Engine::Delay(ShowSeconds);
    // A stale run must not touch the sled: OnDisable has already hidden it, and a newer enabling
    // may be showing it again.
    if (!self || !self->Current(token)) co_return;
    sled->SetActive(false);
    co_await Engine::Delay(RestSeconds);
    if (!self || !self->Current(token)) co_return;
    self->_showing = false;
    self->_nextCheck = Engine::Time::time() + 0.5;
}

// ---- entrance animations ----

namespace {

// Targets without a canvas group get no fade, only the scale animation of the caller.
void FadeInGroup(Engine::Transform& target) {
    if (auto* group = target.gameObject()->GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(0);
        Engine::DOFade(*group, 1, 0.15f);
    }
}

}  // namespace

void TweenBank::PlayPopupSalposhi(Engine::Transform& target) {
    Engine::Tweens::Kill(&target, true);  // a replay starts from the rest scale
    // Read after the kill, which has completed any running tween. Read earlier, a half-grown 0.95
    // would be taken for the rest scale and the target would shrink with each interrupted replay.
    const Engine::Vector3 scale = target.localScale();
    target.SetLocalScale(scale * 0.9f);
    Engine::DOScale(target, scale, 0.3f).SetEase(Engine::Ease::OutBack);
    FadeInGroup(target);
}

void TweenBank::PlayButtonBoing(Engine::Transform& target) {
    Engine::Tweens::Kill(&target, true);  // a replay starts from the rest scale
    const Engine::Vector3 scale = target.localScale();
    target.SetLocalScale(scale * 0.96f);
    Engine::DOScale(target, scale, 0.9f).SetEase(Engine::Ease::OutElastic);
    FadeInGroup(target);
}

void TweenBank::Play(TweenKey key, Engine::Transform& target) {
    switch (key) {
        case TweenKey::PopupSalposhi: PlayPopupSalposhi(target); return;
        case TweenKey::ButtonBoing: PlayButtonBoing(target); return;
        default: throw Core::ArgumentOutOfRangeException("TweenKey", static_cast<int>(key));
    }
}

// Key has to be set before the component is enabled, because its default of None makes Play throw.
// Without a Target the component animates its own transform.
void TweenBankPlayBehaviour::OnEnable() { TweenBank::Play(Key, Target ? *Target : *transform()); }

// ---- web pages ----

bool LinkOpener::OpenCommunity() { return Engine::LinkOpener::Open(CommunityUrl); }

bool LinkOpener::OpenOpenSourceLicense() { return Engine::LinkOpener::Open(OpenSourceLicenseUrl); }

}  // namespace TowerAmbience
