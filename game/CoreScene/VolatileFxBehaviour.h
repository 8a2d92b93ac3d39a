#pragma once
// Shows an effect template, loaded by address, only while it is wanted ("conscious")
// and the component is enabled: an instance exists exactly while both switches are on.
// The template is loaded the first time the effect is wanted and kept for the life of
// the component, so later showings instantiate without loading again.
#include <string>
#include <utility>

#include "CoreScene/AddressableAssetHandle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Core {

class VolatileFxBehaviour;

// Keeps a VolatileFxBehaviour conscious until disposed (or destroyed). Move-only;
// disposing again does nothing.
class VolatileFxScope {
public:
    VolatileFxScope() = default;
    explicit VolatileFxScope(VolatileFxBehaviour* target) : _target(target) {}
    VolatileFxScope(VolatileFxScope&& other) noexcept : _target(std::exchange(other._target, nullptr)) {}
    VolatileFxScope& operator=(VolatileFxScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _target = std::exchange(other._target, nullptr);
        }
        return *this;
    }
    VolatileFxScope(const VolatileFxScope&) = delete;
    VolatileFxScope& operator=(const VolatileFxScope&) = delete;
    ~VolatileFxScope() { Dispose(); }

    void Dispose();

private:
    Engine::Ref<VolatileFxBehaviour> _target;
};

class VolatileFxBehaviour : public Engine::Component {
public:
    // Scene data: the address of the effect template.
    void SetAddress(std::string address) { _address = std::move(address); }
    const std::string& Address() const { return _address; }

    // Makes the behaviour conscious until the scope is disposed.
    [[nodiscard]] VolatileFxScope ConsciousScope();
    void SetConscious();
    void SetUnconscious();

    bool IsConscious() const { return _conscious; }
    bool IsEnabledRecorded() const { return _enabled; }
    // The live instance, or null.
    Engine::GameObject* Instance() const { return _inst.get(); }
    const AddressableAssetHandle<Engine::Prefab>& AssetHandle() const { return _assetHandle; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Instantiate();
    void DestroyInstance();

    std::string _address;
    bool _enabled = false;
    bool _conscious = false;
    AddressableAssetHandle<Engine::Prefab> _assetHandle;
    Engine::Ref<Engine::GameObject> _inst;
};

}  // namespace Core
