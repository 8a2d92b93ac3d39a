#pragma once
// Binds the money earn effect in a container, made from the container's DisplayValues
// and PencilUpdateFlag, so that features receive it as a dependency.
#include "engine/DI/Installer.h"

namespace GameServices {

class MoneyEarnEffectInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace GameServices
