#pragma once
// The tower as the tower scene's start-up builds it: one floor per owned cat in the
// order of the cat list, the move-in box on top while a cat is left to move in, and
// the roof and lobby taken over from the title scene.
#include "GameBase/MissionKey.h"

namespace Engine {
class Transform;
}
namespace GameModels {
class CatRepo;
}

namespace WorldObjects {

class ITowerActor {
public:
    virtual ~ITowerActor() = default;
    virtual void AddBoxes(const GameModels::CatRepo& catRepo) = 0;
    // The box that the next cat moves into, above the top floor; it opens at the tower
    // level given.
    virtual void AddMoveInBoxOnTop(GameBase::TowerLevel unlockTowerLevel, bool repositionRoof) = 0;
    virtual void RegisterRoofAndLobby(Engine::Transform* roofAnchor) = 0;
};

}  // namespace WorldObjects
