/*
 * Moves four HUD groups in and out as the hide flags change. Awake builds one tweener per group,
 * Start subscribes to the flags, and each flag value passes through a SetImmersiveMode method that
 * calls Hide or Show only when the group's Shown state has to change. The tweeners keep their
 * finished tweens and replay them from the current position or alpha, so OnDestroy has to kill
 * them explicitly. The left group also drives the quest message's pop block.
 */
#include "GameFeature.TowerWidgets/WidgetVisibilityDaemon.h"

#include "GameBase/GameFlagContainer.h"
#include "GameFeature.TowerWidgets/QuestWidget.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::TowerWidgets {

// ---- top and bottom ----

TopBottomWidgetGroupTweener::TopBottomWidgetGroupTweener(Engine::RectTransform* target, float hideY)
    : _target(target), _hideY(hideY) {}

void TopBottomWidgetGroupTweener::Show() {
    // Records the wanted state at once, before any movement, and even without a target. The daemon
    // compares against it, so a change in mid-animation is still recognised.
    Shown = true;
    if (!_target) return;
    // Both tweens move the same y. Pausing the hide also keeps its completion callback from
    // deactivating the group that is being shown.
    if (_hideTween) _hideTween.Pause();
    _target->gameObject()->SetActive(true);
    // Auto-kill is off, so a finished tween stays active and is replayed here. Only its start
    // value changes, so a group caught at 200 on its way out slides back from 200.
    if (_showTween.IsActive()) {
        _showTween.ChangeStartValue(_target->anchoredPosition().y);
        _showTween.Restart();
        return;
    }
    _showTween = Engine::DOAnchorPosY(*_target, 0, 0.38f).SetEase(Engine::Ease::OutBack, 0.9f).SetAutoKill(false);
}

void TopBottomWidgetGroupTweener::Hide() {
    Shown = false;
    if (!_target) return;
    if (_showTween) _showTween.Pause();
    if (_hideTween.IsActive()) {
        _hideTween.ChangeStartValue(_target->anchoredPosition().y);
        _hideTween.Restart();
        return;
    }
    // The group is deactivated only at the end of the slide, and through a ref, since it may be
    // destroyed before then.
    const Engine::Ref<Engine::GameObject> group(_target->gameObject());
    // The library's default easing.
    _hideTween = Engine::DOAnchorPosY(*_target, _hideY, 0.4f).SetAutoKill(false).OnComplete([group] {
        if (group) group->SetActive(false);
    });
}

void TopBottomWidgetGroupTweener::Kill() {
    _showTween.Kill();
    _hideTween.Kill();
}

// ---- side columns ----

SideWidgetGroupTweener::SideWidgetGroupTweener(Engine::RectTransform* target, float hideX) : _target(target), _hideX(hideX) {
    if (!_target) return;
    _canvasGroup = _target->GetComponent<Engine::CanvasGroup>();
    // Added when the template has none, because Show and Hide read its alpha without a check.
    if (!_canvasGroup) _canvasGroup = _target->gameObject()->AddComponent<Engine::CanvasGroup>();
    // Both fades are built once and paused at once; otherwise they would start running on
    // construction, before a Show or Hide asks for them.
    _fadeInTween = Engine::DOFade(*_canvasGroup, 1, 0.35f).SetEase(Engine::Ease::OutQuad).SetAutoKill(false);
    _fadeInTween.Pause();
    _fadeOutTween = Engine::DOFade(*_canvasGroup, 0, 0.2f).SetEase(Engine::Ease::InQuad).SetAutoKill(false);
    _fadeOutTween.Pause();
}

// Tells Show and Hide whether their stored tweens still fit the visible widgets. Order does not
// matter: ids 5 and 3 give 6 either way. Ids 1 and 2 give 3, the same as a single id 3, which is
// why the callers compare counts too.
std::uint64_t SideWidgetGroupTweener::ActiveChildrenHash() const {
    std::uint64_t hash = 0;
    if (!_target) return hash;
    for (int i = 0; i < _target->childCount(); ++i) {
        Engine::GameObject* child = _target->GetChild(i)->gameObject();
        if (child->activeSelf()) hash ^= child->InstanceId();
    }
    return hash;
}

void SideWidgetGroupTweener::KillAll(std::vector<Engine::Tweener<float>>& tweens) {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
}

namespace {
// The part that slides is the widget's first child, not the widget itself. The result is null when
// there is no child or it is not a RectTransform.
Engine::RectTransform* Slider(Engine::Transform* widget) {
    if (widget->childCount() == 0) return nullptr;
    return dynamic_cast<Engine::RectTransform*>(widget->GetChild(0));
}

// Pairs tweens and sliders by index, so both lists must have been gathered in the same child
// order.
void RestartFromCurrent(std::vector<Engine::Tweener<float>>& tweens, const std::vector<Engine::RectTransform*>& sliders) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        if (i < sliders.size() && sliders[i]) tweens[i].ChangeStartValue(sliders[i]->anchoredPosition().x);
        tweens[i].Restart();
    }
}
}  // namespace

void SideWidgetGroupTweener::Show() {
    Shown = true;
    if (!_target) return;
    _target->gameObject()->SetActive(true);
    _fadeOutTween.Pause();
    _fadeInTween.ChangeStartValue(_canvasGroup->alpha());
    _fadeInTween.Restart();
    // A hide tween left running would fight over x, and the last one would deactivate the column
    // on completion.
    for (auto& t : _hideTweens) t.Pause();

    std::vector<Engine::RectTransform*> sliders;
    for (int i = 0; i < _target->childCount(); ++i) {
        Engine::Transform* child = _target->GetChild(i);
        if (child->gameObject()->activeSelf()) sliders.push_back(Slider(child));
    }
    const std::uint64_t hash = ActiveChildrenHash();
    // Null sliders are counted here but get no tween, so a column containing one fails the size
    // check and has its tweens rebuilt. An empty column matches straight away, with nothing to
    // restart.
    if (hash == _showTweenHash && sliders.size() == _showTweens.size()) {
        RestartFromCurrent(_showTweens, sliders);
        return;
    }
    _showTweenHash = hash;
    KillAll(_showTweens);
    // Each slider starts 0.02 s after the one before: three of them start at 0, 0.02 and 0.04 s.
    float delay = 0;
    for (Engine::RectTransform* slider : sliders) {
        if (!slider) continue;
        _showTweens.push_back(
            Engine::DOAnchorPosX(*slider, 0, 0.35f).SetEase(Engine::Ease::OutBack, 1.5f).SetDelay(delay).SetAutoKill(false));
        delay += 0.02f;
    }
}

void SideWidgetGroupTweener::Hide() {
    Shown = false;
    if (!_target) return;
    _fadeInTween.Pause();
    _fadeOutTween.ChangeStartValue(_canvasGroup->alpha());
    _fadeOutTween.Restart();
    for (auto& t : _showTweens) t.Pause();

    std::vector<Engine::RectTransform*> sliders;
    // Walks the children backwards, so the last widget leaves first, the reverse of Show.
    for (int i = _target->childCount() - 1; i >= 0; --i) {
        Engine::Transform* child = _target->GetChild(i);
        if (child->gameObject()->activeSelf()) sliders.push_back(Slider(child));
    }
    const std::uint64_t hash = ActiveChildrenHash();
    // The check for an empty list matters: a column without active widgets has hash 0 and no
    // tweens, just like the initial state, and would return here without being deactivated.
    if (hash == _hideTweenHash && sliders.size() == _hideTweens.size() && !_hideTweens.empty()) {
        RestartFromCurrent(_hideTweens, sliders);
        return;
    }
    _hideTweenHash = hash;
    KillAll(_hideTweens);
    float delay = 0;
    for (Engine::RectTransform* slider : sliders) {
        if (!slider) continue;
        _hideTweens.push_back(
            Engine::DOAnchorPosX(*slider, _hideX, 0.23f).SetEase(Engine::Ease::OutQuad).SetDelay(delay).SetAutoKill(false));
        delay += 0.02f;
    }
    const Engine::Ref<Engine::GameObject> group(_target->gameObject());
    auto deactivate = [group] {
        if (group) group->SetActive(false);
    };
    // The last tween has the longest delay and so ends last: with three sliders they end at 0.23,
    // 0.25 and 0.27 s, all after the 0.2 s fade. With no sliders nothing would trigger the
    // callback, so the column is switched off immediately.
    if (_hideTweens.empty())
        _target->gameObject()->SetActive(false);
    else
        _hideTweens.back().OnComplete(deactivate);
}

void SideWidgetGroupTweener::Kill() {
    _fadeInTween.Kill();
    _fadeOutTween.Kill();
    KillAll(_showTweens);
    KillAll(_hideTweens);
}

// ---- the daemon ----

void WidgetVisibilityDaemon::Inject(Engine::InjectContext& context) {
    // The flags are optional; without them Start subscribes to nothing and the groups stay shown.
    _gameFlags = context.TryResolve<GameBase::GameFlagContainer>();
}

void WidgetVisibilityDaemon::Awake() {
    // Built here because the group pointers come from the template, and before Start, so that flag
    // callbacks find the tweeners ready.
    _top = TopBottomWidgetGroupTweener(_topGroup, TopHideY);
    _bottom = TopBottomWidgetGroupTweener(_bottomGroup, BottomHideY);
    _right = SideWidgetGroupTweener(_rightGroup, RightHideX);
    _left = SideWidgetGroupTweener(_leftGroup, LeftHideX);
}

void WidgetVisibilityDaemon::Start() {
    if (!_gameFlags || !_gameFlags->HUDWidgetHideFlag) return;
    GameBase::HUDWidgetHideFlag& flag = *_gameFlags->HUDWidgetHideFlag;
    // The flag can outlive the daemon (a flow still holding it when the runtime ends
    // tears the scene down without OnDestroy): each callback checks the daemon is alive.
    const Engine::Ref<WidgetVisibilityDaemon> self(this);
    _subscriptions.push_back(flag.IsOnTop().Subscribe([self](const bool& on) {
        if (self) self->SetImmersiveModeForTop(on);
    }));
    _subscriptions.push_back(flag.IsOnBottom().Subscribe([self](const bool& on) {
        if (self) self->SetImmersiveModeForBottom(on);
    }));
    _subscriptions.push_back(flag.IsOnRight().Subscribe([self](const bool& on) {
        if (self) self->SetImmersiveModeForRight(on);
    }));
    _subscriptions.push_back(flag.IsOnLeft().Subscribe([self](const bool& on) {
        if (self) self->SetImmersiveModeForLeft(on);
    }));
}

void WidgetVisibilityDaemon::SetImmersiveModeForTop(bool enable) {
    // Acting only on a real change keeps a repeated value from restarting the slide. Groups begin
    // as shown, so a first value of false does nothing.
    if (enable && _top.Shown) _top.Hide();
    else if (!enable && !_top.Shown) _top.Show();
}

void WidgetVisibilityDaemon::SetImmersiveModeForBottom(bool enable) {
    if (enable && _bottom.Shown) _bottom.Hide();
    else if (!enable && !_bottom.Shown) _bottom.Show();
}

void WidgetVisibilityDaemon::SetImmersiveModeForRight(bool enable) {
    if (enable && _right.Shown) _right.Hide();
    else if (!enable && !_right.Shown) _right.Show();
}

void WidgetVisibilityDaemon::SetImmersiveModeForLeft(bool enable) {
    if (enable && _left.Shown) {
        _left.Hide();
        if (_questWidget) _questWidget->SetMessagePopBlock(true);
    } else if (!enable && !_left.Shown) {
        _left.Show();
        // Drops the wait of an earlier show. With shows at 0 and 0.1 s and a hide between them,
        // the message is released at 0.3 s, not at 0.2 s.
        _popMessage.Kill();
        const Engine::Ref<WidgetVisibilityDaemon> self(this);
        _popMessage = Engine::Tweens::Sequence()
                          .AppendInterval(LeftPopMessageDelay)
                          .AppendCallback([self] {
                              if (self) self->PopMessage();
                          })
                          .SetTarget(this, [self] { return static_cast<bool>(self); });
    }
}

void WidgetVisibilityDaemon::PopMessage() {
    // Hiding does not kill the pending wait, so it can fire while the column is out. After a show
    // at 0 and a hide at 0.1 s, the call at 0.2 s finds Shown false and leaves the block in place.
    if (_left.Shown && _questWidget) _questWidget->SetMessagePopBlock(false);
}

void WidgetVisibilityDaemon::OnDestroy() {
    // Subscriptions go first, so that no flag change can start a tween after the kills below.
    for (auto& s : _subscriptions)
        if (s) s->Dispose();
    _subscriptions.clear();
    _popMessage.Kill();
    _top.Kill();
    _bottom.Kill();
    _right.Kill();
    _left.Kill();
}

}  // namespace GameFeature::TowerWidgets
