#pragma once
// The game-wide visibility flags of the tower:
// - TowerSceneVisibilityFlag swaps the tower's objects out while anybody holds it (a
//   level covers the screen): counted per holder key, one entry per set.
// - AUIDisableFlag switches the HUD's animated widgets off while any key holds it.
// - HideOnInteriorShopFlag hides objects during the interior shop; not counted, the
//   last set or unset wins.
// Main thread only.
#include <memory>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/FlagKey.h"
#include "Core/GroupFlag.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"

namespace GameUtils {

// The objects swapped by the visibility flag: deactivating hides `_visibles` and shows
// `_invisibles`; activating does the opposite. Objects destroyed meanwhile are skipped;
// once the list itself is destroyed it does nothing.
class TowerSceneVisibilityList final : public Engine::Component {
public:
    static inline const Core::DebugLogger _logger{"TowerSceneVisibilityList"};

    std::vector<Engine::Ref<Engine::GameObject>> _visibles;
    std::vector<Engine::Ref<Engine::GameObject>> _invisibles;

    void Deactivate() { Apply(false); }
    void Activate() { Apply(true); }

protected:
    void OnDestroy() override { _isDestroyed = true; }

private:
    void Apply(bool visible);
    bool _isDestroyed = false;
};

class TowerSceneVisibilityFlag {
public:
    // An absent list makes the flag inert from the start.
    explicit TowerSceneVisibilityFlag(Engine::Ref<TowerSceneVisibilityList> list);

    void SetDeactivate(const Core::FlagKey& key);
    void UnsetDeactivate(const Core::FlagKey& key);
    void Dispose() { _disposed = true; }

    bool IsDeactivated() const { return static_cast<bool>(_groupFlag); }

private:
    Engine::Ref<TowerSceneVisibilityList> _list;
    Core::GroupFlag _groupFlag = Core::GroupFlag::Create();
    bool _disposed;
};

class AUIDisableFlag {
public:
    static inline const Core::DebugLogger _logger{"AUIDisableFlag"};

    const Engine::ReadOnlyReactiveProperty<bool>& IsOn() const { return _isOn; }
    void Set(const Core::FlagKey& key);
    void Unset(const Core::FlagKey& key);

private:
    Core::GroupFlag _flag = Core::GroupFlag::Create();
    Engine::ReactiveProperty<bool> _isOn{false};
};

class HideOnInteriorShopFlag {
public:
    const Engine::ReadOnlyReactiveProperty<bool>& IsOn() const { return _isOn; }
    void Set() { _isOn.SetValue(true); }
    void Unset() { _isOn.SetValue(false); }

private:
    Engine::ReactiveProperty<bool> _isOn{false};
};

}  // namespace GameUtils
