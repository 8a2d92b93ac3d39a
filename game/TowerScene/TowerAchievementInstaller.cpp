/*
 * Sets up achievement watching and toasts for one tower scene. Install resolves the user data and
 * the notifier, binds a checker, a storage and a toast lock, and builds two daemons around those
 * same instances. The daemons share the storage and are handed to the container in one disposable
 * wrapper, which ends them together.
 */
#include "TowerScene/TowerAchievementInstaller.h"

#include <memory>

#include "Framework/TransactionNotifier.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementChecker.h"
#include "GameFeature.Achievement/AchievementFulfillCheckDaemon.h"
#include "GameFeature.Achievement/AchievementToastDaemon.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameModels/UserData.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

namespace {

using namespace GameFeature::Achievement;

// The watch and the toasts of one tower scene; both stop when the scene goes.
class TowerAchievementDaemons final : public Engine::IDisposable {
public:
    // Takes sole ownership of the watch and a share of the toasts.
    TowerAchievementDaemons(std::unique_ptr<AchievementFulfillCheckDaemon> watch, std::shared_ptr<AchievementToastDaemon> toasts)
        : _watch(std::move(watch)), _toasts(std::move(toasts)) {}
    ~TowerAchievementDaemons() override { Dispose(); }
    // The toasts are stopped before the watch. Resetting both pointers makes a second call
    // harmless, which matters because the destructor calls this again after an explicit Dispose.
    void Dispose() override {
        if (_toasts) _toasts->Dispose();
        if (_watch) _watch->Dispose();
        _toasts.reset();
        _watch.reset();
    }

private:
    std::unique_ptr<AchievementFulfillCheckDaemon> _watch;
    std::shared_ptr<AchievementToastDaemon> _toasts;
};

}  // namespace

void TowerAchievementInstaller::Install(Engine::DiContainer& container) {
    auto userData = container.TryResolve<GameModels::UserData>();
    auto notifier = container.TryResolve<Framework::TransactionNotifier>();
    // If either is absent nothing is bound, so users of the checker, storage or lock must cope
    // with a failed resolve.
    if (!userData || !notifier) return;
    auto checker = std::make_shared<AchievementChecker>(GameData::Tables::Achievement(), userData);
    auto storage = std::make_shared<FulfilledAchievementStorage>();
    auto lock = std::make_shared<AchievementToastLock>();
    container.BindInstance(checker);
    container.BindInstance(storage);
    container.BindInstance(lock);
    auto watch = std::make_unique<AchievementFulfillCheckDaemon>(userData->AchievementRepo, checker, storage, notifier);
    auto toasts = AchievementToastDaemon::Create(storage, lock, userData->AchievementRepo);
    // Bound as IDisposable, the wrapper is held by the container, which keeps the daemons alive
    // after Install returns.
    container.BindInterfacesTo<TowerAchievementDaemons, Engine::IDisposable>().FromInstance(
        std::make_shared<TowerAchievementDaemons>(std::move(watch), std::move(toasts)));
}

}  // namespace TowerScene
