#pragma once
// The tower as it stands until the tower's own actor is built: one labelled floor per
// owned cat (its floor number and name on a panel of the UI kit, in a world-space
// canvas at the floor's height) and, while a cat is left to move in, the move-in box on
// top; a tap on the box goes to the world objects' tap bus, and the box shakes when it
// is locked or bounces when it opens.
#include <memory>
#include <vector>

#include "WorldObjects/ITowerActor.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class GameObject;
class Transform;
}

namespace TowerScene {

class StandInTowerActor final : public Engine::Component, public WorldObjects::ITowerActor, public Engine::IInjectable {
public:
    static constexpr float FloorWidth = 11.0f;  // world units

    void Inject(Engine::InjectContext& context) override;

    void AddBoxes(const GameModels::CatRepo& catRepo) override;
    void AddMoveInBoxOnTop(GameBase::TowerLevel unlockTowerLevel, bool repositionRoof) override;
    void RegisterRoofAndLobby(Engine::Transform* roofAnchor) override;

    int FloorCount() const { return static_cast<int>(_floors.size()); }
    Engine::GameObject* Floor(int index) const { return _floors.at(static_cast<std::size_t>(index)); }
    Engine::GameObject* MoveInBox() const { return _moveInBox; }
    // What a tap on the move-in box does (the box's button calls it).
    WorldObjects::MoveInBoxActionType ClickMoveInBox();

private:
    std::shared_ptr<WorldObjects::WorldObjectEventBus> _objectEventBus;
    std::vector<Engine::GameObject*> _floors;
    Engine::GameObject* _moveInBox = nullptr;
    GameBase::TowerLevel _moveInBoxUnlockLevel{};
    Engine::Transform* _roofAnchor = nullptr;
    Engine::GameObject* _roof = nullptr;
};

}  // namespace TowerScene
