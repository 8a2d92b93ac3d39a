/*
 * Registers the factory that makes the money earn effect, resolving both of its dependencies from
 * the container that runs the factory.
 */
#include "GameServicesScene/MoneyEarnEffectInstaller.h"

#include "GameServicesScene/MoneyEarnEffect.h"
#include "engine/DI/DiContainer.h"

namespace GameServices {

void MoneyEarnEffectInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<MoneyEarnEffect>().FromFactory([](Engine::DiContainer& c) {
        return std::make_shared<MoneyEarnEffect>(c.Resolve<GameModels::DisplayValues>(), c.Resolve<GameBase::PencilUpdateFlag>());
    });
}

}  // namespace GameServices
