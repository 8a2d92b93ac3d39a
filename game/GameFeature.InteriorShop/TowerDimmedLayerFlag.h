#pragma once
// The dimming sprite over the tower while the interior shop is open, held by holders:
// the first holder fades it in (alpha 0.67 over 0.6 s), the last one leaving fades it
// out (over 0.6 s) and deactivates it. A holder that holds nothing unsets nothing.
#include "Core/FlagKey.h"
#include "Core/GroupFlag.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class SpriteRenderer;
}

namespace GameFeature::InteriorShop {

class TowerDimmedLayerFlag {
public:
    static constexpr const char* ObjectName = "@TowerDimmedLayer";
    static constexpr float DimmedAlpha = 0.67f;
    static constexpr float FadeSeconds = 0.6f;
    static constexpr int DimmedSortingOrder = -50;  // above the sky (-100..-80), below the floors

    // The start-up binds the world camera's "@TowerDimmedLayer" sprite; without one the
    // flag only counts its holders.
    explicit TowerDimmedLayerFlag(Engine::SpriteRenderer* spriteRenderer);

    void Set(const Core::FlagKey& holder);
    void Unset(const Core::FlagKey& holder);
    bool TrySet(const Core::FlagKey& holder);
    bool IsSet() const { return static_cast<bool>(_flag); }
    int Count() const { return _flag.Count(); }
    Engine::SpriteRenderer* Sprite() const { return _spriteRenderer.get(); }

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Core::GroupFlag _flag = Core::GroupFlag::Create();
};

}  // namespace GameFeature::InteriorShop
