#pragma once
// How the mission runner fills the level-up popup it opens after a completion: the
// popup's template carries a component implementing this.
#include <vector>

#include "GameBase/MissionKey.h"

namespace GameData {
class InteriorInfo;
}

namespace GameFeature::MissionFlow {

class ITowerLevelUpContents {
public:
    virtual ~ITowerLevelUpContents() = default;
    virtual void LoadContents(GameBase::TowerLevel towerLevel, GameBase::MissionKey missionKey,
                              const std::vector<const GameData::InteriorInfo*>& unlockedInteriors) = 0;
};

}  // namespace GameFeature::MissionFlow
