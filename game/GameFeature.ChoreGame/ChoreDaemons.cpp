/*
 * Gets the chore schedule going once enough cats live in the tower, and reserves a chore bubble
 * when a chore can be offered. The two daemons do not call each other; they meet in the player's
 * chore schedule, which the first has set up through a transaction and the second asks whether a
 * chore is available. The bootstrap daemon must be owned by a shared_ptr, because its waiting loop
 * holds a reference to it.
 */
#include "GameFeature.ChoreGame/ChoreDaemons.h"

#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "Framework/Command.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/Config.h"
#include "GameBase/ConfigConstants.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::ChoreGame {

// --- bootstrap ---

ChoreBootstrapDaemon::ChoreBootstrapDaemon(std::shared_ptr<Framework::TransactionNotifier> notifier,
                                           std::shared_ptr<GameServices::Transactor> transactor,
                                           std::shared_ptr<GameModels::CatRepo> catRepo,
                                           std::shared_ptr<GameModels::ChoreScheduleModel> schedule)
    : _notifier(std::move(notifier)), _transactor(std::move(transactor)), _catRepo(std::move(catRepo)), _schedule(std::move(schedule)) {
    Start();
}

ChoreBootstrapDaemon::ChoreBootstrapDaemon(Engine::InjectContext& context)
    : _notifier(context.Resolve<Framework::TransactionNotifier>()), _transactor(context.Resolve<GameServices::Transactor>()) {
    auto userData = context.Resolve<GameModels::UserData>();
    _catRepo = userData->CatRepo;
    _schedule = userData->ChoreSchedule;
    Start();
}

ChoreBootstrapDaemon::~ChoreBootstrapDaemon() { Dispose(); }

void ChoreBootstrapDaemon::Start() {
    if (_schedule->IsBootstrapped()) {
        _alreadyBootstrapped = true;
        return;
    }
    // The flag is set here although the schedule is not bootstrapped yet: it also records that no
    // CatAdd subscription was made, which Dispose relies on.
    if (_catRepo->Count() >= GameBase::ConfigConstants::Chore_UnlockCatCount) {
        _alreadyBootstrapped = true;
        _started = true;
        // Made by the container, which holds it; the loop keeps a reference of its own
        // from its first resume on, so it is started on the next frame.
        auto begin = [](ChoreBootstrapDaemon* daemon, std::weak_ptr<int> alive) -> Engine::Task<void> {
            // No shared_ptr owns the object while its constructor runs, so shared_from_this would
            // throw at this point; the wait gives the owner time to take hold.
            co_await Engine::NextFrame();
            // The weak pointer is tested first because daemon is a raw pointer: if the object died
            // during the wait, reading _isDisposed would touch freed memory.
            if (alive.expired() || daemon->_isDisposed) co_return;
            co_await RescheduleLoopAsync(daemon->shared_from_this());
        };
        begin(this, _alive).Forget();
        return;
    }
    _notifier->SubscribeCommand(this, Framework::CommandType::CatAdd, [this] {
        // _started covers the time in which the loop waits for another transaction and
        // IsBootstrapped is still false; without it, a further cat arriving then would start a
        // second loop.
        if (_catRepo->Count() < GameBase::ConfigConstants::Chore_UnlockCatCount || _schedule->IsBootstrapped() || _started) return;
        _started = true;
        RescheduleLoopAsync(shared_from_this()).Forget();
    });
}

// Taking self by value keeps the daemon alive across the waits. The destructor therefore cannot
// end the loop; an explicit Dispose does, seen at the next check.
Engine::Task<void> ChoreBootstrapDaemon::RescheduleLoopAsync(std::shared_ptr<ChoreBootstrapDaemon> self) {
    while (true) {
        if (self->_isDisposed) co_return;
        if (self->_transactor->IsRunning()) {
            co_await Engine::Delay(1.0);
            if (self->_isDisposed) co_return;
            // Back to the top to test again, since another transaction may have opened during the
            // delay.
            continue;
        }
        if (!self->_transactor->BeginChoreReschedule(false)) throw Core::InvalidOperationException("잘못된 로직입니다.");
        self->_transactor->End();
        co_return;
    }
}

void ChoreBootstrapDaemon::Dispose() {
    if (_isDisposed) return;
    _isDisposed = true;
    // The subscribed callback holds a raw this, so it has to be removed before the object goes;
    // the destructor calls Dispose for that reason.
    if (!_alreadyBootstrapped && _notifier) _notifier->UnsubscribeCommand(this, Framework::CommandType::CatAdd);
}

// --- bubble ---

void ChoreBubbleShowDaemon::Inject(Engine::InjectContext& context) {
    // Either lookup may come back null, in which case TryShowBubble returns false.
    _catBubbleManager = context.TryResolve<GameFeature::CatBubble::CatBubbleManager>();
    _userData = context.TryResolve<GameModels::UserData>();
}

void ChoreBubbleShowDaemon::OnEnable() {
    if (!_onEnabled) {
        _onEnabled = true;
        return;
    }
    TryShowBubble();
}

bool ChoreBubbleShowDaemon::TryShowBubble() {
    if (!_userData || !_catBubbleManager) return false;
    if (!_userData->ChoreSchedule->IsAvailable(Core::Chrono::Now())) return false;
    const int pencils = _userData->PencilState->Pencil().Raw();
    // With a maximum of 8 and an upper bound of 15, 7 pencils pass, 8 to 14 stop here, and 15
    // passes again.
    if (pencils >= GameBase::Config::Pencil_Max.Raw() && pencils < GameBase::Config::Chore_ShowBubble_PencilUpperBound.Raw()) return false;
    if (_catBubbleManager->AnyReserved(GameFeature::CatBubble::CatBubbleType::Chore)) return false;
    const GameBase::OptionalCatType cat = _userData->CatRepo->RandomCatWithRelationshipAtLeast(GameBase::Relationship::First);
    if (!cat.HasValue()) return false;
    WorldObjects::TowerActor* tower = _towerActor ? _towerActor : Engine::FindObjectOfType<WorldObjects::TowerActor>(true);
    // The cat is drawn only once: if it has no box in the tower, no other cat is tried and the
    // bubble waits for a later call.
    if (!tower || !tower->HasBox(cat.Value())) return false;
    _catBubbleManager->Reserve(cat.Value(), GameFeature::CatBubble::CatBubbleType::Chore);
    return true;
}

}  // namespace GameFeature::ChoreGame
