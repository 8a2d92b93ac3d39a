#pragma once
// The tower's mission runner. Accepting: asks the player (the mission's accept story,
// then the mission information popup, or the popup alone), runs the start transaction
// and opens the requester's interior shop. Completing: opens the completion
// transaction, plays the completion story, shows the level-up popup, ends the
// transaction (pencil reward included) and announces the completion.
//
// Both flows run detached; every hold they take (interruption lock, long-take mode,
// achievement toasts, the busy flag, the tap mask, an open completion transaction) is
// a scope released on every path, also when a step throws (the failure then goes to
// the global handler of detached task failures).
#include <memory>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameServices/IMissionRunner.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class DiContainer;
class InjectContext;
}
namespace GameData {
class InteriorInfo;
class TableContainer;
}

namespace GameFeature::MissionFlow {

class MissionRunner final : public GameServices::IMissionRunner, public std::enable_shared_from_this<MissionRunner> {
public:
    static inline const Core::DebugLogger Logger{"MissionRunner"};
    static constexpr const char* LevelUpPopupAddress = "TowerLevelUpPopup";
    static constexpr const char* FingerGuideTopic = "FINGERGUIDE_NONOGRAM";
    static constexpr const char* NewCatSoundAddress = "Sfx_Mystery";

    // Keeps the container; the collaborators are resolved when a flow runs, so the
    // runner can be bound before them.
    explicit MissionRunner(Engine::InjectContext& context);

    void RunAcceptMissionAsync(GameBase::MissionKey missionKey) override;
    void RunCompleteMissionAsync(GameBase::MissionKey missionKey) override;

    // The flows themselves (the interface's operations detach them).
    Engine::Task<void> AcceptMissionAsync(GameBase::MissionKey missionKey);
    Engine::Task<void> CompleteMissionAsync(GameBase::MissionKey missionKey);

    // The announcement of a cat that became available: the music ducks, the camera
    // walks up to the move-in box, the box shakes, a sound and the toast follow.
    Engine::Task<void> PlayNewCatAvailableLongtakeAsync(float delayBeforeCameraWalk);
    int NewCatAnnouncements() const { return _newCatAnnouncements; }

    Engine::Task<bool> Internal_AskAcceptMissionWithScenarioAsync(GameBase::MissionKey missionKey);
    Engine::Task<bool> Internal_AskAcceptMissionWithoutScenarioAsync(GameBase::MissionKey missionKey);

    // The interiors a completion unlocks, cats in reverse unlock order, within a cat
    // those some mission of that cat requires first, then by sorting order.
    static std::vector<const GameData::InteriorInfo*> CollectAndSortUnlockedInteriors(const GameData::TableContainer& tables,
                                                                                     GameBase::MissionKey missionKey);

    // True from the start of a completion until its transaction has ended, and while
    // an accept question is open.
    bool IsRunning() const { return _isRunning; }

private:
    // Clears the busy flag once, when released or destroyed.
    class [[nodiscard]] BusyScope {
    public:
        explicit BusyScope(bool& flag) : _flag(&flag) { flag = true; }
        BusyScope(BusyScope&& other) noexcept : _flag(other._flag) { other._flag = nullptr; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        BusyScope& operator=(BusyScope&&) = delete;
        ~BusyScope() { Release(); }
        void Release() {
            if (_flag) *_flag = false;
            _flag = nullptr;
        }

    private:
        bool* _flag;
    };

    std::shared_ptr<Engine::DiContainer> Container() const;

    std::weak_ptr<Engine::DiContainer> _container;
    bool _isRunning = false;
    int _newCatAnnouncements = 0;
};

}  // namespace GameFeature::MissionFlow
