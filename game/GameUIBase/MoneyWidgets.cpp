/*
 * Keeps the gold and pencil counters in step with the display values and picks the counter that
 * currency effects should use. Enabled widgets subscribe to change events, while register
 * behaviours enter them in a registry held by the current runtime, where the newest live entry
 * wins. With no live entry, the registry returns the fallback widget and has its controller show
 * it briefly. Registry entries and visibility scopes pair raw pointers with life tokens, because
 * the objects they point to can be destroyed first.
 */
#include "GameUIBase/MoneyWidgets.h"

#include <algorithm>
#include <vector>

#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "Core/Second.h"
#include "Core/SmallNumberUtils.h"
#include "Core/StandardTime.h"
#include "GameAsset/Catalogs.h"
#include "GameBase/Config.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameUIBase {

namespace {

// Values from 0 to 99 use the shared small-number strings; 100 and up, and negatives, are
// formatted on each call.
std::string NumberText(int value) {
    if (value >= 0 && value < 100) return Core::SmallNumberUtils::Cached(value);
    return std::to_string(value);
}

// Never dereferences the component, so it may be asked about a pointer whose object is gone. The
// destroyed flag covers an object already destroyed while something still holds its token.
bool Alive(const Engine::Component* c, const std::weak_ptr<Engine::Detail::LifeState>& life) {
    auto l = life.lock();
    return c && l && !l->destroyed;
}

template <class W>
struct Entry {
    W* Widget = nullptr;
    std::weak_ptr<Engine::Detail::LifeState> Life;
    bool alive() const { return Alive(Widget, Life); }
};

template <class W>
Entry<W> MakeEntry(W* w) {
    // A null widget gets an empty token, so its entry is never alive.
    return {w, w ? std::weak_ptr<Engine::Detail::LifeState>(w->LifeToken()) : std::weak_ptr<Engine::Detail::LifeState>()};
}

// The registry of the current runtime.
struct RegistryState {
    // Order matters: the last live entry is the current widget, and removing it brings back the
    // one registered before it.
    std::vector<Entry<GoldWidget>> _goldWidgets;
    std::vector<Entry<PencilWidget>> _pencilWidgets;
    Entry<GoldWidget> FallbackGold;
    Entry<PencilWidget> FallbackPencil;
    Entry<FallbackMoneyWidgetController> FallbackGoldController;
    Entry<FallbackMoneyWidgetController> FallbackPencilController;
};
RegistryState& S() { return Engine::Runtime::Current().Get<RegistryState>(); }

// Removes one registration, the newest: taking A out of [A, B, A] leaves [A, B]. A widget that is
// not listed changes nothing.
template <class W>
void RemoveLast(std::vector<Entry<W>>& list, W* widget) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->Widget == widget) {
            // A reverse iterator's base() points one element past the one it refers to, so it is
            // advanced first to erase the match itself.
            list.erase(std::next(it).base());
            return;
        }
    }
}

template <class W, class Fallback>
IMoneyWidget* Current(std::vector<Entry<W>>& list, Fallback& fallback, Entry<FallbackMoneyWidgetController>& controller) {
    // Entries whose objects were destroyed without unregistering are dropped.
    std::erase_if(list, [](const Entry<W>& e) { return !e.alive(); });
    if (!list.empty()) return list.back().Widget;
    // Asking for the current widget has a visible effect here, so callers that only want to
    // inspect the fallback should use the Fallback getters.
    if (controller.alive()) controller.Widget->SetVisibleForShortTime();
    return fallback.alive() ? fallback.Widget : nullptr;
}

}  // namespace

// ---- gold

Engine::Transform* GoldWidget::EffectAnchor() const { return _effectAnchor ? _effectAnchor : transform(); }

void GoldWidget::Show(int value) {
    // Stored even without a label, since the counting tween reads its starting point from here.
    _displayingValue = value;
    if (Text) Text->SetText(NumberText(value));
}

void GoldWidget::OnEnable() {
    if (!_displayValues) return;
    // Written without animation, which also catches up on changes missed while disabled.
    Show(_displayValues->Gold.Raw());
    _subscription = _displayValues->OnGoldChanged.Subscribe([this](const GameModels::GoldChange& c) { HandleChange(c); });
}

void GoldWidget::OnDisable() {
    if (Text) Engine::Tweens::Kill(Text);
    // The member is cleared before disposal, so OnDisable, OnDestroy and the destructor can follow
    // one another and dispose only once.
    if (_subscription) std::exchange(_subscription, nullptr)->Dispose();
}

void GoldWidget::OnDestroy() { OnDisable(); }

GoldWidget::~GoldWidget() {
    if (_subscription) std::exchange(_subscription, nullptr)->Dispose();
}

void GoldWidget::HandleChange(const GameModels::GoldChange& change) {
    // A running count is stopped and the next starts from the number on screen: if a count from
    // 100 to 200 has reached 150 when 300 arrives, it goes from 150 to 300 in 0.5 s.
    if (Text) Engine::Tweens::Kill(Text);
    const int final = change.Value.Raw();
    if (!change.Animate || !Text) {
        Show(final);
        return;
    }
    std::weak_ptr<Engine::Detail::LifeState> life = LifeToken();
    // The label is the tween's target so that Kill(Text) finds it. The life check is on the widget
    // instead, because the getter and setter capture this.
    Engine::Tweens::To([this] { return _displayingValue; }, [this](int v) { Show(v); }, final, 0.5f)
        .SetTarget(Text, [life] {
            auto l = life.lock();
            return l && !l->destroyed;
        });
}

// ---- pencils

Engine::Transform* PencilWidget::EffectAnchor() const { return _effectAnchor ? _effectAnchor : transform(); }

void PencilWidget::OnEnable() {
    if (!_displayValues) return;
    _subscription = _displayValues->OnPencilChanged.Subscribe([this](const GameModels::PencilChange& c) { UpdateCount(c.Value); });
    UpdateCount(_displayValues->Pencil);
    // Needed besides UpdateCount, which returns early when the count is the same as before the
    // widget was disabled.
    RefreshTimer();
    _nextTimerRefresh = Engine::Time::time() + 1.0;
    Engine::FrameLoop::Main().RequestFrameAfter(1.0, true);
}

void PencilWidget::OnDisable() {
    if (_subscription) std::exchange(_subscription, nullptr)->Dispose();
}

void PencilWidget::OnDestroy() { OnDisable(); }

PencilWidget::~PencilWidget() {
    if (_subscription) std::exchange(_subscription, nullptr)->Dispose();
}

void PencilWidget::Update() {
    if (!_displayValues) return;
    const double now = Engine::Time::time();
    // The small tolerance accepts a frame that lands a rounding error early. Whole seconds are
    // then added until the due time is ahead: due at 10.0 and now 12.3, the text is refreshed
    // once, the next is due at 13.0 and a frame is requested in 0.7 s.
    if (now + 1e-9 >= _nextTimerRefresh) {
        RefreshTimer();
        while (_nextTimerRefresh <= now + 1e-9) _nextTimerRefresh += 1.0;
    }
    Engine::FrameLoop::Main().RequestFrameAfter(std::max(0.0, _nextTimerRefresh - now), true);
}

void PencilWidget::UpdateCount(GameBase::Pencil amount) {
    const std::int32_t value = std::max(0, amount.Raw());
    if (value == _oldPencilValue) return;
    _oldPencilValue = value;
    const int max = GameBase::Config::Pencil_Max.Raw();
    // With a maximum of 5, a count of 3 reads "3/5" and a count of 7 reads "7".
    if (Count) Count->SetText(value >= max ? NumberText(value) : NumberText(value) + "/" + NumberText(max));
    // Reaching or leaving the maximum hides or shows the timer at once, not at the next one-second
    // refresh.
    RefreshTimer();
}

void PencilWidget::RefreshTimer() {
    if (!Timer) return;
    Engine::GameObject* timerObject = Timer->gameObject();
    const auto next = _pencilState ? _pencilState->NextFillTime() : std::nullopt;
    if (_oldPencilValue < GameBase::Config::Pencil_Max.Raw() && next) {
        timerObject->SetActive(true);
        const Core::Second remain = *next - Core::Chrono::Now();
        // Once the fill time has passed, the text holds at "00:00" until the pencil state gives a
        // new time or none.
        Timer->SetText(remain.Value() > 0 ? remain.ToStr_HHMMSS(true) : std::string("00:00"));
    } else {
        // The timer needs an object of its own below the widget; on the widget's object, this
        // would disable the widget too.
        timerObject->SetActive(false);
    }
}

// ---- fallback visibility

void FallbackMoneyWidgetController::SetVisible() {
    if (_visibleFlag.Set()) Enter();
}

void FallbackMoneyWidgetController::UnsetVisible() {
    if (_visibleFlag.Unset()) Exit();
}

void FallbackMoneyWidgetController::SetVisibleForTime(float seconds) {
    // One timed hold takes the flag once, however often it is extended, to match the single Unset
    // in Update. Calls for 2 s at time 10 and again at 11 end the hold at 13; the latest call sets
    // the end.
    if (_visibleTimer == 0) {
        if (_visibleFlag.Set()) Enter();
    }
    _visibleTimer = Engine::Time::time() + seconds;
    if (_visibleTimer == 0) _visibleTimer = 1e-9;  // 0 means no timed hold
    // Asks for a frame at the end of the hold, so that Update can notice it even if nothing else
    // is moving.
    Engine::FrameLoop::Main().RequestFrameAfter(seconds, true);
}

void FallbackMoneyWidgetController::Update() {
    if (_visibleTimer != 0 && Engine::Time::time() >= _visibleTimer) {
        // Cleared first, so a later SetVisibleForTime takes the flag anew.
        _visibleTimer = 0;
        if (_visibleFlag.Unset()) Exit();
    }
}

void FallbackMoneyWidgetController::OnDestroy() {
    // These tweens are created with SetAutoKill(false), so finishing does not remove them and they
    // must be killed with their controller.
    _fadeInTweener.Kill();
    _scaleTweener.Kill();
    _fadeOutTweener.Kill();
}

void FallbackMoneyWidgetController::Enter() {
    gameObject()->SetActive(true);
    // Stops the fade-out from writing the same alpha as the fade-in.
    if (_fadeOutTweener.IsActive()) _fadeOutTweener.Pause();
    // After the first entrance both tweens still exist and are replayed; otherwise they are
    // created below.
    if (_fadeInTweener.IsActive() && _scaleTweener.IsActive()) {
        _fadeInTweener.Restart();
        _scaleTweener.Restart();
        return;
    }
    if (!_canvasGroup) return;
    // Both run from their start values on every restart: alpha from 0, scale from 0.7.
    _canvasGroup->SetAlpha(0);
    transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    _fadeInTweener = Engine::DOFade(*_canvasGroup, 1.0f, 0.167f).ChangeStartValue(0.0f).SetEase(Engine::Ease::InOutSine).SetAutoKill(false);
    _scaleTweener = Engine::DOScale(*transform(), Engine::Vector3{1, 1, 1}, 0.25f)
                        .ChangeStartValue(Engine::Vector3{0.7f, 0.7f, 0.7f})
                        .SetEase(Engine::Ease::OutBack)
                        .SetAutoKill(false);
}

void FallbackMoneyWidgetController::Exit() {
    // Paused, not killed, so that the next Enter can restart it.
    if (_fadeInTweener.IsActive()) _fadeInTweener.Pause();
    if (!_canvasGroup) return;
    if (_fadeOutTweener.IsActive()) {
        // From the alpha the widget has now.
        _fadeOutTweener.Kill();
    }
    _fadeOutTweener = Engine::DOFade(*_canvasGroup, 0.0f, 0.167f).SetEase(Engine::Ease::InOutSine).SetAutoKill(false);
}

// ---- registry

void MoneyWidgetRegistry::Register(GoldWidget* widget) { S()._goldWidgets.push_back(MakeEntry(widget)); }
void MoneyWidgetRegistry::Unregister(GoldWidget* widget) { RemoveLast(S()._goldWidgets, widget); }
void MoneyWidgetRegistry::Register(PencilWidget* widget) { S()._pencilWidgets.push_back(MakeEntry(widget)); }
void MoneyWidgetRegistry::Unregister(PencilWidget* widget) { RemoveLast(S()._pencilWidgets, widget); }

// Replaces any earlier pair. A null widget, or one without a controller, leaves an entry that is
// not alive.
void MoneyWidgetRegistry::RegisterFallback(GoldWidget* gold, PencilWidget* pencil) {
    auto& s = S();
    s.FallbackGold = MakeEntry(gold);
    s.FallbackPencil = MakeEntry(pencil);
    s.FallbackGoldController = MakeEntry(gold ? gold->GetComponent<FallbackMoneyWidgetController>() : nullptr);
    s.FallbackPencilController = MakeEntry(pencil ? pencil->GetComponent<FallbackMoneyWidgetController>() : nullptr);
}

void MoneyWidgetRegistry::UnregisterFallback() {
    // Uses FindCurrent because this runs on destruction, when the runtime may no longer hold a
    // registry; there is then nothing to clear.
    auto* s = Engine::Runtime::FindCurrent<RegistryState>();
    if (!s) return;
    s->FallbackGold = {};
    s->FallbackPencil = {};
    s->FallbackGoldController = {};
    s->FallbackPencilController = {};
}

IMoneyWidget* MoneyWidgetRegistry::GetCurrentGoldWidget() {
    auto& s = S();
    return Current(s._goldWidgets, s.FallbackGold, s.FallbackGoldController);
}

IMoneyWidget* MoneyWidgetRegistry::GetCurrentPencilWidget() {
    auto& s = S();
    return Current(s._pencilWidgets, s.FallbackPencil, s.FallbackPencilController);
}

IMoneyWidget* MoneyWidgetRegistry::GetCurrentMoneyWidget(GameBase::CurrencyType currencyType) {
    switch (currencyType) {
        case GameBase::CurrencyType::Pencil: return GetCurrentPencilWidget();
        case GameBase::CurrencyType::Gold: return GetCurrentGoldWidget();
        default: break;
    }
    // Reached for any currency without a widget of its own.
    throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
}

// Returns null for ordinary widgets, so a FallbackVisibleScope built from the result does nothing
// for them.
FallbackMoneyWidgetController* MoneyWidgetRegistry::FallbackControllerOf(const IMoneyWidget* widget) {
    if (!widget) return nullptr;
    auto& s = S();
    // Liveness is checked before the addresses are compared, since a new object could occupy a
    // destroyed widget's address.
    if (s.FallbackGold.alive() && widget == static_cast<const IMoneyWidget*>(s.FallbackGold.Widget))
        return s.FallbackGoldController.alive() ? s.FallbackGoldController.Widget : nullptr;
    if (s.FallbackPencil.alive() && widget == static_cast<const IMoneyWidget*>(s.FallbackPencil.Widget))
        return s.FallbackPencilController.alive() ? s.FallbackPencilController.Widget : nullptr;
    return nullptr;
}

FallbackVisibleScope::FallbackVisibleScope(FallbackMoneyWidgetController* controller) : _controller(controller) {
    if (!_controller) return;
    // The token lets the scope outlive its controller: Dispose checks it before calling
    // UnsetVisible.
    _life = _controller->LifeToken();
    _controller->SetVisible();
}

FallbackVisibleScope::FallbackVisibleScope(FallbackVisibleScope&& other) noexcept
    : _controller(std::exchange(other._controller, nullptr)), _life(std::move(other._life)) {}

FallbackVisibleScope& FallbackVisibleScope::operator=(FallbackVisibleScope&& other) noexcept {
    if (this != &other) {
        // Gives up the hold this scope already has before taking the other's. Without the
        // self-check above, assigning a scope to itself would end its own hold.
        Dispose();
        _controller = std::exchange(other._controller, nullptr);
        _life = std::move(other._life);
    }
    return *this;
}

void FallbackVisibleScope::Dispose() {
    // Emptying the pointer first pairs each SetVisible with at most one UnsetVisible, even if
    // Dispose is called again.
    FallbackMoneyWidgetController* c = std::exchange(_controller, nullptr);
    if (c && Alive(c, _life)) c->UnsetVisible();
}

// Unlike GetCurrentGoldWidget, this lookup does not make the fallback appear.
GoldWidget* MoneyWidgetRegistry::FallbackGoldWidget() {
    auto& e = S().FallbackGold;
    return e.alive() ? e.Widget : nullptr;
}
PencilWidget* MoneyWidgetRegistry::FallbackPencilWidget() {
    auto& e = S().FallbackPencil;
    return e.alive() ? e.Widget : nullptr;
}
FallbackMoneyWidgetController* MoneyWidgetRegistry::FallbackGoldWidgetController() {
    auto& e = S().FallbackGoldController;
    return e.alive() ? e.Widget : nullptr;
}
FallbackMoneyWidgetController* MoneyWidgetRegistry::FallbackPencilWidgetController() {
    auto& e = S().FallbackPencilController;
    return e.alive() ? e.Widget : nullptr;
}

void MoneyWidgetRegisterBehaviour::OnEnable() {
    if (_targetGoldWidget) MoneyWidgetRegistry::Register(_targetGoldWidget);
    if (_targetPencilWidget) MoneyWidgetRegistry::Register(_targetPencilWidget);
}

void MoneyWidgetRegisterBehaviour::OnDisable() {
    // During shutdown the registry may be gone before this behaviour is disabled.
    if (!Engine::Runtime::FindCurrent<RegistryState>()) return;
    if (_targetGoldWidget) MoneyWidgetRegistry::Unregister(_targetGoldWidget);
    if (_targetPencilWidget) MoneyWidgetRegistry::Unregister(_targetPencilWidget);
}

// Tied to Awake and OnDestroy rather than enabling, so the pair stays registered while its holder
// is inactive.
void FallbackMoneyWidgetRegisterBehaviour::Awake() { MoneyWidgetRegistry::RegisterFallback(_fallbackGoldWidget, _fallbackPencilWidget); }

void FallbackMoneyWidgetRegisterBehaviour::OnDestroy() { MoneyWidgetRegistry::UnregisterFallback(); }

// ---- fills

void MoneyFill::LoadContents(const GameBase::Money& money) {
    // The icon needs both its image and the catalog; the amount is written even when either is
    // missing.
    if (_currencyIcon && _currencyIconCatalog) _currencyIcon->SetSprite((*_currencyIconCatalog)[money.CurrencyType]);
    if (_amountText) _amountText->SetText(NumberText(money.Amount));
}

void CurrencyIconFill::Awake() {
    if (!_image) _image = GetComponent<Engine::Image>();
}

void CurrencyIconFill::LoadContents(GameBase::CurrencyType currencyType) {
    if (_image && _currencyIconCatalog) _image->SetSprite((*_currencyIconCatalog)[currencyType]);
}

}  // namespace GameUIBase
