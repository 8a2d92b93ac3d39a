/*
 * Creates and destroys an effect instance as two switches change: conscious, set by callers or a
 * scope, and enabled, set by the component's own events. Each switch is stored before the instance
 * is touched, and whichever turns on last creates it. Turning either off destroys the instance but
 * keeps the asset handle.
 */
#include "CoreScene/VolatileFxBehaviour.h"

#include "Core/DebugLogger.h"
#include "engine/Scene/GameObject.h"

namespace Core {

namespace {
const DebugLogger& Logger() {
    static const DebugLogger logger("VolatileFxBehaviour");
    return logger;
}
}  // namespace

// Deliberately once per scope: a second Dispose leaves a behaviour another holder woke alone.
void VolatileFxScope::Dispose() {
    if (VolatileFxBehaviour* target = _target.get()) target->SetUnconscious();
    _target.reset();
}

VolatileFxScope VolatileFxBehaviour::ConsciousScope() {
    SetConscious();
    return VolatileFxScope(this);
}

void VolatileFxBehaviour::SetConscious() {
    if (_conscious) return;
    // A flag, not a count: one SetUnconscious ends it however many scopes are open.
    _conscious = true;
    // A handle already requested or valid is reused, so the load is requested on the first waking
    // only.
    if (!_assetHandle.IsLoadRequested() && !_assetHandle.IsValid()) {
        _assetHandle = AddressableAssetHandle<Engine::Prefab>(_address);
        _assetHandle.Prewarm();
    }
    if (_enabled) Instantiate();
}

void VolatileFxBehaviour::SetUnconscious() {
    if (!_conscious) return;
    _conscious = false;
    DestroyInstance();
}

void VolatileFxBehaviour::OnEnable() {
    _enabled = true;
    if (_conscious) Instantiate();
}

void VolatileFxBehaviour::OnDisable() {
    _enabled = false;
    // The conscious flag stays set, so the next OnEnable brings the effect back.
    if (_conscious) DestroyInstance();
}

void VolatileFxBehaviour::Instantiate() {
    if (_inst) return;
    std::shared_ptr<Engine::Prefab> prefab = _assetHandle.Result();
    // A failed load leaves both switches as they are and no instance; the next waking or enabling
    // tries again.
    if (!prefab) {
        Logger().Error("No effect template at \"" + _address + "\"");
        return;
    }
    _inst = Engine::Instantiate(*prefab, transform());
}

void VolatileFxBehaviour::DestroyInstance() {
    if (Engine::GameObject* inst = _inst.get()) Engine::Destroy(inst);
    _inst.reset();
}

}  // namespace Core
