/*
 * Shows wrong guesses through components that work independently of each other. The popper creates
 * a bubble on the tried cell, and the bubble animates and destroys itself. The presenter and the
 * switcher follow the game model's wrong guess count from OnEnable to OnDisable. Their context and
 * target have to be set before they are enabled, since OnEnable otherwise returns without
 * subscribing.
 */
#include "GameFeature.NonogramGame/WrongGuessDisplay.h"

#include "Core/SmallNumberUtils.h"
#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "GameModels/GameSnapshot.h"
#include "GameUIBase/UiKit.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

void WrongGuessBubblePopper::Pop(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState mode) {
    if (!_context) return;
    Engine::GameObject* bubble = Engine::Instantiate(_bubblePrefab, transform());
    auto* rt = bubble->rectTransform();
    // With both anchors on the parent's lower-left corner, the anchored position is an offset from
    // that corner and the size delta is the full size, here one cell.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition(_context->BoardLayout.GetCoordCenterPosition(coord));
    const float cell = _context->BoardLayout.GetCellSize();
    rt->SetSizeDelta({cell, cell});
    if (Engine::Transform* red = bubble->transform()->Find("@Red")) {
        if (auto* image = red->gameObject()->GetComponent<Engine::Image>())
            image->SetSprite(mode == GameBase::Nonogram::FillState::Positive ? _positiveSprite : _negativeSprite);
    }
    if (auto* binder = bubble->GetComponent<ColorChipBinder>()) binder->Apply(_context->ColorChipset());
}

Engine::Prefab WrongGuessBubblePopper::DefaultBubblePrefab() {
    return Engine::Prefab::UI("WrongGuessBubble", [](Engine::GameObject& root) {
        root.rectTransform()->SetPivot({0.5f, 0.5f});
        auto* ring = root.AddComponent<Engine::Image>();
        ring->SetSprite(GameUIBase::UiKit::RoundedSprite(30));
        ring->SetType(Engine::Image::Type::Sliced);
        // The ring and the mark ignore raycasts, so a bubble does not take touches meant for the
        // board.
        ring->SetRaycastTarget(false);
        // Pop finds this child by its name, so both strings have to stay equal, or the mark gets
        // no sprite.
        auto* red = Engine::GameObject::CreateUI("@Red", root.transform());
        GameUIBase::UiKit::Stretch(red, {18, 18});
        auto* mark = red->AddComponent<Engine::Image>();
        mark->SetRaycastTarget(false);
        auto* binder = root.AddComponent<ColorChipBinder>();
        binder->Bindings = {{ColorChip::Board_CellError, ring}, {ColorChip::Board_Board, mark}};
        // WrongGuessBubble::Start looks for this group to fade the bubble out.
        root.AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
        root.AddComponent<WrongGuessBubble>();
    });
}

void WrongGuessBubble::Start() {
    Engine::Transform* t = transform();
    t->SetLocalScale({0.4f, 0.4f, 1});
    Engine::DOScale(*t, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack);
    // The fade runs from 0.6 to 0.9 seconds, so it is over before the object is destroyed at 1.0.
    if (auto* group = gameObject()->GetComponent<Engine::CanvasGroup>()) Engine::DOFade(*group, 0, 0.3f).SetDelay(0.6f);
    // The bubble can be destroyed earlier, for instance together with its parent, so the wait
    // holds a checked reference instead of a raw pointer.
    const Engine::Ref<Engine::GameObject> self(gameObject());
    // The reference is a parameter, not a capture: parameters are copied into the coroutine, while
    // captures would die with the temporary lambda at the first wait.
    [](Engine::Ref<Engine::GameObject> go) -> Engine::Task<void> {
        co_await Engine::Delay(1.0);
        if (go) Engine::Destroy(go.get());
    }(self).Forget();
}

void WrongGuessCountPresenter::OnEnable() {
    if (!_context || !_context->GameModel || !_text) return;
    // The format is read once per enable and kept by the callback, so a different text shows only
    // after the component is enabled again.
    const std::string format = NText(Localization::NonogramGame::WrongGuess_Format);
    const Engine::Ref<Engine::Text> text(_text);
    _subscription = _context->GameModel->WrongGuessCount().Subscribe([format, text](const int& n) {
        if (text) text->SetText(FormatText(format, Core::SmallNumberUtils::ToStringSmallNumber(n)));
    });
}

void WrongGuessCountPresenter::OnDisable() {
    if (_subscription) _subscription->Dispose();
    _subscription.reset();
}

void WrongGuessCountSwitcher::OnEnable() {
    if (!_context || !_context->GameModel || !_target) return;
    const auto difficulty = _context->LevelKey().Difficulty;
    auto threeStars = [difficulty](int n) { return GameModels::NonogramStarCalculator::Calculate(n, difficulty) == 3; };
    // Once three stars are lost there is nothing to wait for, so no subscription is made.
    if (!threeStars(_context->GameModel->WrongGuessCount().Value())) return;
    _target->SetAlpha(0.7f);
    const Engine::Ref<WrongGuessCountSwitcher> self(this);
    // Counts that still earn three stars change nothing. The first one that does not brings the
    // target back to full alpha in a quarter of a second.
    _subscription = _context->GameModel->WrongGuessCount().Subscribe([self, threeStars](const int& n) {
        if (!self || threeStars(n)) return;
        Engine::DOFade(*self->_target, 1, 0.25f);
        // Ends the subscription after this call (it cannot dispose itself inside it).
        if (self->_subscription) {
            // The copy keeps the subscription available for the next frame even if OnDisable
            // resets the member before then.
            auto sub = self->_subscription;
            [](Engine::DisposablePtr s) -> Engine::Task<void> {
                co_await Engine::NextFrame();
                s->Dispose();
            }(sub).Forget();
        }
    });
}

void WrongGuessCountSwitcher::OnDisable() {
    if (_subscription) _subscription->Dispose();
    _subscription.reset();
}

}  // namespace GameFeature::NonogramGame
