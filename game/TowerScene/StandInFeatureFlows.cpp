/*
 * Answers the tower's service calls with a log line and an empty result, so callers run through
 * their normal paths without a feature starting. The start flow is the one that computes
 * something: it picks a level from the user's preference and progress, reports it as affordable,
 * makes a new snapshot from the level data, and then ends the chain with a null object. Tasks are
 * returned already completed, so an awaiting caller is not held up.
 */
#include "TowerScene/StandInFeatureFlows.h"

#include <string>

#include "GameModels/GameSnapshotIO.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/UserPref.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Prefab.h"

namespace TowerScene {

namespace {

// The leading space is part of the text, so it can be appended straight to a message.
const std::string NotBuilt = " (아직 만들어지지 않은 기능입니다)";

std::string CatName(GameBase::CatType cat) { return GameBase::CatTypeUtils::ToStringFast(cat); }
// A sub-index of 2 gives the requester's name followed by "_2".
std::string MissionName(GameBase::MissionKey key) { return CatName(key.Requester) + "_" + std::to_string(static_cast<int>(key.SubIndex)); }

}  // namespace

// Both models are optional. A null one is kept and dealt with in PlayLevelKey.
StandInNonogramGameStartFlow::StandInNonogramGameStartFlow(Engine::InjectContext& context)
    : _userPref(context.TryResolve<GameModels::UserPref>()),
      _progress(context.TryResolve<GameModels::NonogramProgressModel>()) {}

// The difficulty is settled first because progress is looked up by it. With progress but no
// preference, the index is the one stored for Normal; with neither, the key is Normal and First.
GameBase::Nonogram::NonogramLevelKey StandInNonogramGameStartFlow::PlayLevelKey() const {
    const auto difficulty = _userPref ? _userPref->NonogramGame.SelectedDifficulty() : GameBase::Nonogram::NonogramDifficulty::Normal;
    const auto index = _progress ? (*_progress)[difficulty] : GameBase::Nonogram::NonogramLevelIndex::First;
    return GameBase::Nonogram::NonogramLevelKey{difficulty, index};
}

Engine::Task<void> StandInNonogramGameStartFlow::OpenNotEnoughPencilAsync() {
    Logger.Info("연필 부족 팝업" + NotBuilt);
    return Engine::Tasks::CompletedTask();
}

// No cost is worked out: the affordable flag is set for any key, and fields not assigned here keep
// their defaults.
GameServices::NonogramLevelUnlockSpecs StandInNonogramGameStartFlow::SummarizeUnlockSpecs(
    GameBase::Nonogram::NonogramLevelKey levelKey) {
    GameServices::NonogramLevelUnlockSpecs specs;
    specs.LevelKey = levelKey;
    specs.IsUnlockCostAffordable = true;
    specs.SnapshotPath = GameModels::GameSnapshotPath::Get(levelKey);
    return specs;
}

// The result always holds a value. The snapshot comes from the level data alone; the path in the
// specs is not read, and the specs serve only the log line.
std::optional<GameModels::GameSnapshot> StandInNonogramGameStartFlow::LoadOrUnlockLevel(
    const GameBase::Nonogram::LevelData& levelData, const GameServices::NonogramLevelUnlockSpecs& specs) {
    Logger.Info("레벨 잠금 해제: " + specs.LevelKey.ToString() + NotBuilt);
    return GameModels::GameSnapshot(levelData);
}

// The veil callback is never called, so a caller must not wait for it, and must accept a null
// object as the result.
Engine::Task<Engine::GameObject*> StandInNonogramGameStartFlow::ContinueLevelWithTransitionAsync(
    GameBase::Nonogram::NonogramLevelKey levelKey, GameBase::Nonogram::LevelData, GameModels::GameSnapshot, VeilCallback) {
    Logger.Info("레벨 시작: " + levelKey.ToString() + NotBuilt);
    return Engine::Tasks::FromResult<Engine::GameObject*>(nullptr);
}

// Returns as soon as the line is logged; no mission state changes.
void StandInMissionRunner::RunAcceptMissionAsync(GameBase::MissionKey missionKey) {
    Logger.Info("미션 수락: " + MissionName(missionKey) + NotBuilt);
}

void StandInMissionRunner::RunCompleteMissionAsync(GameBase::MissionKey missionKey) {
    Logger.Info("미션 완료: " + MissionName(missionKey) + NotBuilt);
}

Engine::GameObject* StandInInteriorShopStarter::Start(const Engine::Prefab&, GameBase::CatType cat) {
    Logger.Info("인테리어 상점: " + CatName(cat) + NotBuilt);
    return nullptr;
}

Engine::Task<Engine::GameObject*> StandInInteriorShopStarter::StartAsync(GameBase::CatType cat) {
    Logger.Info("인테리어 상점: " + CatName(cat) + NotBuilt);
    return Engine::Tasks::FromResult<Engine::GameObject*>(nullptr);
}

Engine::GameObject* StandInNonogramGalleryPopupOpener::Open(const Engine::Prefab&, ThemeLevel) {
    Logger.Info("갤러리" + NotBuilt);
    return nullptr;
}

// The template task is not awaited, so a failed or slow load has no effect on the result.
Engine::Task<Engine::GameObject*> StandInNonogramGalleryPopupOpener::OpenAsync(Engine::Task<std::shared_ptr<Engine::Prefab>>,
                                                                              ThemeLevel) {
    Logger.Info("갤러리" + NotBuilt);
    return Engine::Tasks::FromResult<Engine::GameObject*>(nullptr);
}

Engine::Task<Engine::GameObject*> StandInNonogramGalleryPopupOpener::OpenAsync() {
    Logger.Info("갤러리" + NotBuilt);
    return Engine::Tasks::FromResult<Engine::GameObject*>(nullptr);
}

}  // namespace TowerScene
