#pragma once
// Shows one toast for each achievement that becomes fulfilled during play, one after
// another, first in first out and without duplicates. A run of toasts waits for the
// toast lock once, when it starts; a toast lasts until its animation ends or 5 seconds
// pass. After Dispose the toast on screen finishes, the run ends and queued keys are
// dropped.
#include <deque>
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/AchievementKey.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Prefab;
}
namespace GameModels {
class AchievementRepo;
}

namespace GameFeature::Achievement {

class AchievementToastLock;
class FulfilledAchievementStorage;

class AchievementToastDaemon final : public std::enable_shared_from_this<AchievementToastDaemon> {
public:
    static inline const Core::DebugLogger Logger{"AchievementToastDaemon"};
    static constexpr double ToastLifeSeconds = 5;

    // Made and listening to the storage's OnSet.
    static std::shared_ptr<AchievementToastDaemon> Create(std::shared_ptr<FulfilledAchievementStorage> storage,
                                                          std::shared_ptr<AchievementToastLock> lock,
                                                          std::shared_ptr<GameModels::AchievementRepo> achievementRepo);
    ~AchievementToastDaemon();

    void Dispose();
    void Reserve(GameBase::AchievementKey key);

    bool IsRunning() const { return _isRunning; }
    const std::deque<GameBase::AchievementKey>& Queue() const { return _queue; }
    // The toast on screen, or null.
    Engine::GameObject* CurrentToast() const;

private:
    AchievementToastDaemon() = default;
    Engine::Task<void> RunAsync();
    Engine::Task<void> ShowToastAsync(GameBase::AchievementKey key);

    std::shared_ptr<FulfilledAchievementStorage> _storage;
    std::shared_ptr<AchievementToastLock> _lock;
    std::shared_ptr<GameModels::AchievementRepo> _achievementRepo;
    std::deque<GameBase::AchievementKey> _queue;
    bool _isRunning = false;
    bool _disposed = false;
    int _onSetId = 0;
    std::shared_ptr<Engine::Prefab> _template;
    Engine::Ref<Engine::GameObject> _current;
};

}  // namespace GameFeature::Achievement
