/*
 * Turns fulfilled achievements into toasts. The storage's callback calls Reserve, which queues the
 * key and starts a run if none is active; the run then takes keys from the front and awaits one
 * toast at a time. The running flag keeps two runs from sharing the queue.
 */
#include "GameFeature.Achievement/AchievementToastDaemon.h"

#include <algorithm>

#include "GameFeature.Achievement/AchievementToast.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameModels/AchievementRepo.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::Achievement {

std::shared_ptr<AchievementToastDaemon> AchievementToastDaemon::Create(
    std::shared_ptr<FulfilledAchievementStorage> storage, std::shared_ptr<AchievementToastLock> lock,
    std::shared_ptr<GameModels::AchievementRepo> achievementRepo) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<AchievementToastDaemon> daemon(new AchievementToastDaemon());
    daemon->_storage = std::move(storage);
    daemon->_lock = std::move(lock);
    daemon->_achievementRepo = std::move(achievementRepo);
    // The daemon owns the storage and the storage keeps this callback, so a strong pointer here
    // would form a cycle.
    const std::weak_ptr<AchievementToastDaemon> weak = daemon;
    daemon->_onSetId = daemon->_storage->AddOnSet([weak](GameBase::AchievementKey key) {
        if (auto self = weak.lock()) self->Reserve(key);
    });
    return daemon;
}

AchievementToastDaemon::~AchievementToastDaemon() { Dispose(); }

void AchievementToastDaemon::Dispose() {
    if (_disposed) return;
    _disposed = true;
    _storage->RemoveOnSet(_onSetId);
}

Engine::GameObject* AchievementToastDaemon::CurrentToast() const { return _current.get(); }

// Looks at waiting keys alone: a key whose toast is on screen has left the queue and can be
// reserved again.
void AchievementToastDaemon::Reserve(GameBase::AchievementKey key) {
    if (std::find(_queue.begin(), _queue.end(), key) != _queue.end()) {
        Logger.Error("이미 예약된 업적입니다: " + std::to_string(static_cast<int>(key)));
        return;
    }
    _queue.push_back(key);
    if (!_isRunning) RunAsync().Forget();
}

Engine::Task<void> AchievementToastDaemon::RunAsync() {
    // Keeps the daemon alive across the waits, and being declared before the scope, it is released
    // after the scope has cleared the flag.
    auto self = shared_from_this();
    _isRunning = true;
    // Failures end the run (and reach the handler of detached tasks); the next
    // fulfilled achievement starts a new one.
    struct RunningScope {
        AchievementToastDaemon* Daemon;
        ~RunningScope() { Daemon->_isRunning = false; }
    } running{this};
    if (*_lock) co_await _lock->WaitAsync();
    while (!_queue.empty()) {
        const GameBase::AchievementKey key = _queue.front();
        // Removed before it is shown, so a toast that fails is not tried again by the next run.
        _queue.pop_front();
        co_await ShowToastAsync(key);
        if (_disposed) {
            _queue.clear();
            co_return;
        }
    }
}

Engine::Task<void> AchievementToastDaemon::ShowToastAsync(GameBase::AchievementKey key) {
    auto self = shared_from_this();
    if (!_template) _template = co_await Engine::Addressables::LoadAssetAsync<Engine::Prefab>("AchievementToast");
    Engine::GameObject* instance = Engine::Instantiate(*_template, nullptr);
    _current = instance;
    auto* toast = instance->GetComponent<AchievementToast>();
    toast->Evaluate(0);
    // The stage is read when the toast appears, not when its key was reserved.
    toast->LoadContents(key, _achievementRepo->GetStage(key));
    Engine::FrameLoop::Main().RequestFrame();
    const Engine::Ref<Engine::GameObject> ref(instance);
    const Engine::Ref<AchievementToast> toastRef(toast);
    const double start = Engine::Time::unscaledTime();
    // The object may be destroyed from outside during a wait, so both references are tested every
    // frame. The animation takes 3 s, so the time limit matters when it stalls.
    while (ref && toastRef && !toastRef->IsFinished && Engine::Time::unscaledTime() - start < ToastLifeSeconds) {
        co_await Engine::NextFrame();
    }
    if (ref) Engine::Destroy(ref.get());
    _current = nullptr;
}

}  // namespace GameFeature::Achievement
