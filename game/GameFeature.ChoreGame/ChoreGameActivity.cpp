/*
 * Shows a running chore on screen and turns each collected item into a small animation. Start
 * fills in the texts from the injected context and hooks the context's event bus; from then on a
 * progress report becomes a PlayEarnAsync run, which flies the item's picture to the icon before
 * the count moves. Injection must come before Start, which does nothing without a context. The
 * runs are started and not awaited, so several can overlap. The run that brings the required count
 * reveals the finish button, and Submit accepts one press of it.
 */
#include "GameFeature.ChoreGame/ChoreGameActivity.h"

#include <string>
#include <utility>

#include "CoreScene/CameraRegistry.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameData/Texts.h"
#include "GameFeature.ChoreGame/ChoreGame.h"
#include "GameUIBase/UiKit.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Resources.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenTask.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::ChoreGame {

namespace {

using GameUIBase::Palette;
using GameUIBase::UiKit;

// A point the world camera shows, in the local space of a full-screen rectangle.
Engine::Vector2 WorldToRect(Engine::Vector3 world, const Engine::RectTransform& rect) {
    // Viewport coordinates run from 0 to 1 across the view, so subtracting 0.5 moves the origin to
    // the middle: with a rectangle 1000 wide, v.x = 0.75 gives (0.75 - 0.5) * 1000 = 250. The
    // result is an offset from the centre, and without a world camera it is the centre itself.
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera) return {0, 0};
    const Engine::Vector3 v = camera->WorldToViewportPoint(world);
    const Engine::Rect r = rect.rect();
    return {(v.x - 0.5f) * r.width, (v.y - 0.5f) * r.height};
}

// Pops once each time it is enabled.
class PangEffect final : public Engine::Component {
protected:
    // The scale goes back to 0.4 on each enable, so a replay does not begin at the full size the
    // last one ended on. OutBack overshoots 1 a little before it settles.
    void OnEnable() override {
        transform()->SetLocalScale({0.4f, 0.4f, 1});
        Engine::DOScale(*transform(), {1, 1, 1}, 0.25f).SetEase(Engine::Ease::OutBack);
    }
};

}  // namespace

// A missing context is tolerated here, because Start and OnDestroy test _context before they use
// it.
void ChoreGameActivity::Inject(Engine::InjectContext& context) { _context = context.TryResolve<ChoreGameContext>(); }

// The body runs once and only with a context. _started also tells OnDestroy that the handler on
// the bus was set by this activity.
void ChoreGameActivity::Start() {
    if (!_context || _started) return;
    _started = true;
    const ChoreGameModel& model = _context->Model;
    if (_titleText)
        _titleText->SetText(Localization::Formatter::Format(GameData::Texts::Get(Localization::ChoreGame::Subtitle),
                                                            GameData::Texts::GetCatName(model.Suggester)));
    if (_goalText) _goalText->SetText(GameData::Texts::GetChoreGoal(model.ChoreType, model.ChoreSubKey));
    if (_itemIcon) _itemIcon->SetSprite(Engine::Resources::Load<Engine::Sprite>(_context->ChoreInfo.ItemIcon));
    if (_completeMark) _completeMark->SetActive(false);
    if (_progressText) _progressText->SetText("0/" + std::to_string(model.Requirement));
    Engine::Ref<ChoreGameActivity> self(this);
    // The handler holds a Ref and not a plain this, because the bus belongs to the shared context
    // and can outlive the activity. The item's position is read here, during the call, since the
    // item is destroyed right after the event; PlayEarnAsync gets only the resulting point.
    // Without an item or an effect root the flight starts at the centre.
    _context->EventBus->OnUpdateProgressWithEarnEffect = [self](int progress, Engine::GameObject* item,
                                                                 std::shared_ptr<Engine::Sprite> sprite) {
        if (!self) return;
        Engine::Vector2 start{0, 0};
        if (item && self->_effectRoot) start = WorldToRect(item->transform()->position(), *self->_effectRoot);
        self->PlayEarnAsync(progress, start, std::move(sprite)).Forget();
    };
}

// An activity destroyed before its Start has run leaves the bus untouched.
void ChoreGameActivity::OnDestroy() {
    if (_context && _started) _context->EventBus->OnUpdateProgressWithEarnEffect = nullptr;
}

// Plays one flight and then shows the count it was given. That count was fixed at the tap, so
// overlapping runs show 1, 2, 3 in turn and not the latest number three times. The number changes
// about 0.8 s after the tap: 0.2 s of delay and 0.6 s of flight. Activity and objects may be gone
// after a wait, so the Refs must be tested before members are touched again.
Engine::Task<void> ChoreGameActivity::PlayEarnAsync(int progress, Engine::Vector2 start, std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Ref<ChoreGameActivity> self(this);
    if (!_effectRoot) co_return;
    Engine::Ref<Engine::RectTransform> root(_effectRoot);
    if (_puffParticle) {
        Engine::Ref<Engine::GameObject> puff(Engine::Instantiate(*_puffParticle, root.get()));
        puff->rectTransform()->SetAnchoredPosition(start);
        // The puff is a parameter and not a capture, because a coroutine keeps its parameters in
        // its own frame, while captures would go with the lambda object when this block ends, long
        // before the 5 seconds are over. The template built in CreatePrefab has faded out after
        // 0.4 s, so the rest of the wait is unseen.
        auto removePuff = [](Engine::Ref<Engine::GameObject> puff) -> Engine::Task<void> {
            co_await Engine::Delay(5.0);
            if (puff) Engine::Destroy(puff.get());
        };
        removePuff(puff).Forget();
    }
    co_await Engine::Delay(0.2);
    if (!self || !root) co_return;

    auto* flying = Engine::GameObject::CreateUI("", root.get());
    Engine::Ref<Engine::GameObject> flyingRef(flying);
    auto* rect = flying->rectTransform();
    // Anchors at the centre match the origin WorldToRect uses, so start can serve as the anchored
    // position unchanged.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(_itemIcon ? _itemIcon->gameObject()->rectTransform()->sizeDelta() : Engine::Vector2{120, 120});
    rect->SetAnchoredPosition(start);
    flying->transform()->SetAsFirstSibling();
    auto* image = flying->AddComponent<Engine::Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    // The picture crosses the screen while play goes on, and must not take taps meant for what
    // lies under it.
    image->SetRaycastTarget(false);
    Engine::Vector3 end{0, 0, 0};
    // The icon hangs under a different parent, so its world position is converted into the local
    // space of the effect root, which is the space DOLocalMove works in.
    if (_itemIcon) end = root->InverseTransformPoint(_itemIcon->transform()->position());
    auto move = Engine::DOLocalMove(*flying->transform(), {end.x, end.y, 0}, 0.6f);
    move.SetEase(Engine::Ease::InQuad);
    co_await Engine::AwaitCompletion(move);
    if (!self || !flyingRef) co_return;
    Engine::DOFade(*image, 0, 0.15f);
    // Nothing awaits this last 0.15 s of fading and growing, so the method goes on at once and the
    // completion callback removes the picture. It holds a Ref in case the picture has gone earlier
    // with its parent.
    Engine::DOScale(*flying->transform(), {1.2f, 1.2f, 1}, 0.15f).SetEase(Engine::Ease::Linear).OnComplete([flyingRef] {
        if (flyingRef) Engine::Destroy(flyingRef.get());
    });

    if (_pangEffect) {
        // The pop plays on enable only, and after the first item the object is already active, so
        // it has to be switched off before it is switched on.
        _pangEffect->SetActive(false);
        _pangEffect->SetActive(true);
    }
    _shownProgress = progress;
    const int requirement = _context ? _context->Model.Requirement : 0;
    if (_progressText) _progressText->SetText(std::to_string(progress) + "/" + std::to_string(requirement));
    // With a requirement of 5, the runs for 1 to 4 skip this branch and the run for 5 takes it.
    if (progress == requirement) {
        if (_completeMark) _completeMark->SetActive(true);
        co_await Engine::Delay(0.3);
        if (!self) co_return;
        if (_finishButton) _finishButton->gameObject()->SetActive(true);
        Framework::SfxPlayer::SafePlay(_sfxSuccess);
    }
}

// A press counts only while the button is visible and interactable. Interactable is turned off
// before OnFinish is raised, so a second press, even one made from inside the callback, stops at
// the first test.
void ChoreGameActivity::Submit(Engine::GameObject*) {
    if (!_finishButton || !_finishButton->gameObject()->activeInHierarchy() || !_finishButton->interactable()) return;
    _finishButton->SetInteractable(false);
    _finished = true;
    if (OnFinish) OnFinish();
}

Engine::Prefab ChoreGameActivity::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* activity = root.AddComponent<ChoreGameActivity>();
        auto* effects = UiKit::Box("Effects", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The effect root has to fill its parent, because WorldToRect scales by this rectangle's
        // size; a smaller one would pull the start points towards the centre.
        UiKit::Stretch(effects);
        activity->_effectRoot = effects->rectTransform();

        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 1}, {0, -190}, {1000, 300});
        UiKit::PopupFrame(panel);
        activity->_titleText = UiKit::Label(panel->transform(), "", 44, Palette::Outline(), {40, 0});
        activity->_titleText->gameObject()->rectTransform()->SetAnchoredPosition({-90, 80});
        activity->_titleText->SetFontStyle(Engine::FontStyle::Bold);
        activity->_goalText = UiKit::Label(panel->transform(), "", 36, Palette::Outline(), {40, 0});
        activity->_goalText->gameObject()->rectTransform()->SetAnchoredPosition({-90, 10});
        auto* iconBack = UiKit::Box("ItemIconBack", panel->transform(), {1, 0.5f}, {-140, 10}, {170, 170});
        UiKit::Panel(iconBack, Palette::Hex(0xFFFFFF, 0.7f), 85)->SetRaycastTarget(false);
        auto* icon = UiKit::Box("ItemIcon", iconBack->transform(), {0.5f, 0.5f}, {0, 0}, {130, 130});
        activity->_itemIcon = icon->AddComponent<Engine::Image>();
        activity->_itemIcon->SetPreserveAspect(true);
        activity->_itemIcon->SetRaycastTarget(false);
        auto* mark = UiKit::Box("CompleteMark", iconBack->transform(), {1, 0}, {-20, 20}, {80, 80});
        UiKit::Panel(mark, Palette::Sage(), 40)->SetRaycastTarget(false);
        UiKit::Icon(UiKit::Box("Check", mark->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}), "icon_check")->SetRaycastTarget(false);
        activity->_completeMark = mark;
        auto* progressBack = UiKit::Box("Progress", panel->transform(), {0.5f, 0}, {-90, 60}, {260, 80});
        UiKit::Panel(progressBack, Palette::Cream(), 40)->SetRaycastTarget(false);
        activity->_progressText = UiKit::Label(progressBack->transform(), "0/0", 44, Palette::Outline(), {0, 0});
        activity->_progressText->SetFontStyle(Engine::FontStyle::Bold);
        auto* pang = UiKit::Box("Pang", progressBack->transform(), {1, 0.5f}, {30, 0}, {70, 70});
        UiKit::Icon(pang, "icon_star_full")->SetRaycastTarget(false);
        pang->AddComponent<PangEffect>();
        pang->SetActive(false);
        activity->_pangEffect = pang;

        auto* finish = UiKit::MakeButton("FinishButton", root.transform(), {0.5f, 0}, {0, 260}, {560, 160}, Palette::Gold(),
                                         GameData::Texts::Get(Localization::ChoreGame::Button_Complete));
        finish->gameObject()->AddComponent<Framework::SubmitButton>();
        // Stays hidden until the last item has arrived, and Submit refuses a press while it is
        // inactive.
        finish->gameObject()->SetActive(false);
        activity->_finishButton = finish;

        // The puff starts its own growing and fading as it is built, but does not remove itself;
        // PlayEarnAsync destroys the instance.
        activity->_puffParticle = std::make_shared<Engine::Prefab>(Engine::Prefab::UI("ChorePuff", [](Engine::GameObject& puff) {
            auto* rect = puff.rectTransform();
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetSizeDelta({160, 160});
            auto* image = UiKit::Panel(&puff, Palette::Hex(0xFFFFFF, 0.8f), 80);
            image->SetRaycastTarget(false);
            Engine::DOScale(*puff.transform(), {1.6f, 1.6f, 1}, 0.4f);
            Engine::DOFade(*image, 0, 0.4f);
        }));
        root.AddComponent<Framework::InjectTargetList>()->Targets = {activity};
    });
}

}  // namespace GameFeature::ChoreGame
