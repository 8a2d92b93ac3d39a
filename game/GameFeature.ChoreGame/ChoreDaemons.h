#pragma once
// The chore schedule's two watchers:
// - ChoreBootstrapDaemon starts the schedule once: at once when three or more cats
//   live in the tower and no chore was ever scheduled, else when a cat's arrival
//   brings the count to three. It schedules through the delayed reschedule
//   transaction (the first chore 1800 s later), waiting a second at a time while
//   another transaction is open.
// - ChoreBubbleShowDaemon reserves a chore bubble above a random cat with some bond
//   each time its object is enabled again (the first enabling only counts), when a
//   chore is due by the wall clock and the pencils are below 8 or from 15 on.
#include <memory>

#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class InjectContext;
}
namespace Framework {
class TransactionNotifier;
}
namespace GameFeature::CatBubble {
class CatBubbleManager;
}
namespace GameModels {
class CatRepo;
class ChoreScheduleModel;
class UserData;
}
namespace GameServices {
class Transactor;
}
namespace WorldObjects {
class TowerActor;
}

namespace GameFeature::ChoreGame {

class ChoreBootstrapDaemon final : public Engine::IDisposable, public std::enable_shared_from_this<ChoreBootstrapDaemon> {
public:
    static inline const Core::DebugLogger Logger{"ChoreBootstrapDaemon"};

    ChoreBootstrapDaemon(std::shared_ptr<Framework::TransactionNotifier> notifier, std::shared_ptr<GameServices::Transactor> transactor,
                         std::shared_ptr<GameModels::CatRepo> catRepo, std::shared_ptr<GameModels::ChoreScheduleModel> schedule);
    explicit ChoreBootstrapDaemon(Engine::InjectContext& context);
    ~ChoreBootstrapDaemon() override;

    void Dispose() override;
    bool AlreadyBootstrapped() const { return _alreadyBootstrapped; }

private:
    void Start();
    static Engine::Task<void> RescheduleLoopAsync(std::shared_ptr<ChoreBootstrapDaemon> self);

    std::shared_ptr<Framework::TransactionNotifier> _notifier;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameModels::CatRepo> _catRepo;
    std::shared_ptr<GameModels::ChoreScheduleModel> _schedule;
    bool _alreadyBootstrapped = false;
    bool _isDisposed = false;
    bool _started = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // the first loop start holds it weakly
};

class ChoreBubbleShowDaemon final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"ChoreBubbleShowDaemon"};

    WorldObjects::TowerActor* _towerActor = nullptr;  // else the scene's tower
    std::shared_ptr<GameFeature::CatBubble::CatBubbleManager> _catBubbleManager;
    std::shared_ptr<GameModels::UserData> _userData;

    void Inject(Engine::InjectContext& context) override;
    // What an enabling after the first does; true when a bubble was reserved.
    bool TryShowBubble();

protected:
    void OnEnable() override;

private:
    bool _onEnabled = false;
};

}  // namespace GameFeature::ChoreGame
