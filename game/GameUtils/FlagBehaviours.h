#pragma once
// Scene components that hold a counted flag while they are enabled, so that designers
// can attach them to popups and sequences: each takes its hold when enabled and gives
// it back when disabled (or destroyed while enabled). A component gives back only a
// hold it took, so a flag that arrives late or a disable without an enable changes
// nothing. The flags are injected (or set directly by the code that builds the object).
#include <cstdint>
#include <memory>

#include "engine/DI/Lifecycle.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"

namespace GameBase {
class BubbleDeactivateFlag;
class GameFlagContainer;
class HUDWidgetHideFlag;
class QuestWidgetDeactivateFlag;
}

namespace GameUtils {

class AUIDisableFlag;
class HideOnInteriorShopFlag;
class ILongtakeFlag;

// The shared shape: Hold when enabled, Release when disabled, each at most once.
class FlagHoldingBehaviour : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    // Takes the hold; false when the flag is absent (nothing to give back).
    virtual bool Hold() = 0;
    virtual void Release() = 0;
    bool IsHolding() const { return _holding; }

private:
    bool _holding = false;
};

class LongtakeFlagBehaviour final : public FlagHoldingBehaviour, public Engine::IInjectable {
public:
    std::shared_ptr<ILongtakeFlag> _longtakeFlag;
    void Inject(Engine::InjectContext& context) override;

protected:
    bool Hold() override;
    void Release() override;
};

class BubbleDeactivateBehaviour final : public FlagHoldingBehaviour, public Engine::IInjectable {
public:
    std::shared_ptr<GameBase::BubbleDeactivateFlag> _flag;
    void Inject(Engine::InjectContext& context) override;

protected:
    bool Hold() override;
    void Release() override;
};

class QuestWidgetDeactivateBehaviour final : public FlagHoldingBehaviour, public Engine::IInjectable {
public:
    std::shared_ptr<GameBase::QuestWidgetDeactivateFlag> _flag;
    void Inject(Engine::InjectContext& context) override;

protected:
    bool Hold() override;
    void Release() override;
};

class HUDWidgetHideBehaviour final : public FlagHoldingBehaviour, public Engine::IInjectable {
public:
    enum class HideFlag : std::uint8_t { Top = 1, Bottom = 2, Right = 4, Left = 8, All = 15 };

    HideFlag _hideFlags = HideFlag::All;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _flag;
    void Inject(Engine::InjectContext& context) override;

protected:
    // The bits of _hideFlags in the order top, bottom, right, left.
    bool Hold() override;
    void Release() override;

private:
    HideFlag _heldFlags = HideFlag::All;  // the bits taken, so a changed field cannot unbalance them
};

class AUIDisableBehaviour final : public FlagHoldingBehaviour, public Engine::IInjectable {
public:
    std::shared_ptr<AUIDisableFlag> _flag;
    void Inject(Engine::InjectContext& context) override;

protected:
    // The component itself is the holder key.
    bool Hold() override;
    void Release() override;
};

// Shows its object while the interior shop is closed and hides it while it is open,
// from its start for as long as it lives (the current value is applied at once).
class HideOnInteriorShopBehaviour final : public Engine::Component, public Engine::IInjectable {
public:
    std::shared_ptr<HideOnInteriorShopFlag> _flag;
    void Inject(Engine::InjectContext& context) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::DisposablePtr _subscription;
};

}  // namespace GameUtils
