#pragma once
// The currency widgets: the gold and pencil numbers on the HUD and on screens that
// cover it. They show the displayed values (DisplayValues), not the wallet, so that
// earn effects can count them up as particles arrive; the pencil widget also shows the
// time to the next pencil. The registry tells earn effects which widget is on screen
// now (the most recently registered); when no screen shows one, the fallback widget is
// shown for a short time as the target. The registry lives in the runtime.
#include <cstdint>
#include <memory>

#include "GameBase/CurrencyType.h"
#include "GameBase/Money.h"
#include "Core/Semaphore.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class Text;
class Image;
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace GameAsset {
class CurrencyIconCatalog;
}

namespace GameUIBase {

class IMoneyWidget {
public:
    virtual ~IMoneyWidget() = default;
    // Where earn-effect particles fly to.
    virtual Engine::Transform* EffectAnchor() const = 0;
};

class GoldWidget : public Engine::Component, public IMoneyWidget {
public:
    Engine::Transform* _effectAnchor = nullptr;  // designer-set
    Engine::Text* Text = nullptr;                // designer-set
    std::shared_ptr<GameModels::DisplayValues> _displayValues;  // injected

    // The subscription goes with the widget also when it is freed without OnDestroy (the
    // runtime's teardown): the shown values outlive the HUD and are still told of
    // particles landing then.
    ~GoldWidget() override;
    Engine::Transform* EffectAnchor() const override;
    int DisplayingValue() const { return _displayingValue; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(int value);
    void HandleChange(const GameModels::GoldChange& change);

    int _displayingValue = 0;
    Engine::DisposablePtr _subscription;
};

class PencilWidget : public Engine::Component, public IMoneyWidget {
public:
    Engine::Transform* _effectAnchor = nullptr;  // designer-set
    Engine::Text* Count = nullptr;               // designer-set
    Engine::Text* Timer = nullptr;               // designer-set; its object is shown and hidden
    std::shared_ptr<GameModels::DisplayValues> _displayValues;       // injected
    std::shared_ptr<const GameModels::PencilState> _pencilState;     // injected (the record's)

    ~PencilWidget() override;  // lets the subscription go, as GoldWidget's does
    Engine::Transform* EffectAnchor() const override;
    // Shows the amount (a negative one as 0) unless it is already shown.
    void UpdateCount(GameBase::Pencil amount);
    void RefreshTimer();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::int32_t _oldPencilValue = -1;
    double _nextTimerRefresh = 0;
    Engine::DisposablePtr _subscription;
};

// The fade of a fallback widget, held by counting holders and by one timed hold.
class FallbackMoneyWidgetController : public Engine::Component {
public:
    Engine::CanvasGroup* _canvasGroup = nullptr;  // designer-set

    void SetVisible();
    void UnsetVisible();
    // The timed hold: one holder whose end moves to now + seconds (game clock).
    void SetVisibleForTime(float seconds);
    void SetVisibleForShortTime() { SetVisibleForTime(1.92f); }

    std::int32_t HolderCount() const { return _visibleFlag.Count(); }
    bool HasTimedHold() const { return _visibleTimer != 0; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Enter();
    void Exit();

    Core::Semaphore _visibleFlag;
    double _visibleTimer = 0;
    Engine::Tweener<float> _fadeInTweener;
    Engine::Tweener<Engine::Vector3> _scaleTweener;
    Engine::Tweener<float> _fadeOutTweener;
};

// Keeps a fallback widget visible (one holder) for as long as the scope lives; a
// destroyed widget is left alone. Move-only.
class FallbackVisibleScope {
public:
    FallbackVisibleScope() = default;
    explicit FallbackVisibleScope(FallbackMoneyWidgetController* controller);
    FallbackVisibleScope(FallbackVisibleScope&& other) noexcept;
    FallbackVisibleScope& operator=(FallbackVisibleScope&& other) noexcept;
    FallbackVisibleScope(const FallbackVisibleScope&) = delete;
    FallbackVisibleScope& operator=(const FallbackVisibleScope&) = delete;
    ~FallbackVisibleScope() { Dispose(); }
    void Dispose();

private:
    FallbackMoneyWidgetController* _controller = nullptr;
    std::weak_ptr<Engine::Detail::LifeState> _life;
};

class MoneyWidgetRegistry {
public:
    static void Register(GoldWidget* widget);
    static void Unregister(GoldWidget* widget);
    static void Register(PencilWidget* widget);
    static void Unregister(PencilWidget* widget);
    static void RegisterFallback(GoldWidget* gold, PencilWidget* pencil);
    static void UnregisterFallback();

    // The most recently registered widget; with none, the fallback widget, made visible
    // for 1.92 s. Null when there is neither (the fallback is not registered).
    static IMoneyWidget* GetCurrentGoldWidget();
    static IMoneyWidget* GetCurrentPencilWidget();
    // Pencil or gold; any other currency throws ArgumentOutOfRangeException("currencyType").
    static IMoneyWidget* GetCurrentMoneyWidget(GameBase::CurrencyType currencyType);

    // The fallback widget's controller when the widget is a registered fallback widget;
    // null otherwise.
    static FallbackMoneyWidgetController* FallbackControllerOf(const IMoneyWidget* widget);

    static GoldWidget* FallbackGoldWidget();
    static PencilWidget* FallbackPencilWidget();
    static FallbackMoneyWidgetController* FallbackGoldWidgetController();
    static FallbackMoneyWidgetController* FallbackPencilWidgetController();
};

// Registers its targets while its object is enabled.
class MoneyWidgetRegisterBehaviour : public Engine::Component {
public:
    GoldWidget* _targetGoldWidget = nullptr;
    PencilWidget* _targetPencilWidget = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Registers the fallback widgets for as long as its object exists.
class FallbackMoneyWidgetRegisterBehaviour : public Engine::Component {
public:
    GoldWidget* _fallbackGoldWidget = nullptr;
    PencilWidget* _fallbackPencilWidget = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A currency icon with an amount (lists, price tags).
class MoneyFill : public Engine::Component {
public:
    Engine::Image* _currencyIcon = nullptr;
    Engine::Text* _amountText = nullptr;
    std::shared_ptr<const GameAsset::CurrencyIconCatalog> _currencyIconCatalog;

    void LoadContents(const GameBase::Money& money);
};

// A currency icon alone.
class CurrencyIconFill : public Engine::Component {
public:
    Engine::Image* _image = nullptr;
    std::shared_ptr<const GameAsset::CurrencyIconCatalog> _currencyIconCatalog;

    void LoadContents(GameBase::CurrencyType currencyType);

protected:
    void Awake() override;
};

}  // namespace GameUIBase
