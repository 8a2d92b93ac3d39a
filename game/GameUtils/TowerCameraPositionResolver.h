#pragma once
// Where the tower camera rests now (its world Y), asked on entering the tower and on
// leaving a level. The first rule that applies gives the answer:
//   1. a pending mission, or one in progress whose interiors are all owned: its
//      requester's floor;
//   2. the Otherland entrance has progress to offer (its new mark): Y 5;
//   3. a mission in progress: its requester's floor;
//   4. a cat left to move in: the move-in box (the floor above the top one);
//   5. a cat in progress at the totem: that cat's floor;
//   6. the top floor.
#include <functional>
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"

namespace Engine {
class InjectContext;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class QuestProvider;
}

namespace GameUtils {

// Whether the Otherland entrance shows its new mark; bound into the tower scene by the
// Otherland entrance. Without a binding the mark is off.
struct OtherlandEntranceNewMarkQuery {
    std::function<bool()> IsOn;
};

class TowerCameraPositionResolver {
public:
    static inline const Core::DebugLogger Logger{"TowerCameraPositionResolver"};
    static constexpr float OtherlandEntranceY = 5.0f;

    TowerCameraPositionResolver(std::shared_ptr<GameModels::UserData> userData,
                                std::shared_ptr<GameServices::QuestProvider> questProvider,
                                std::function<bool()> isOtherlandNewMarkOn = {});
    explicit TowerCameraPositionResolver(Engine::InjectContext& context);

    float ResolveY();
    // The world Y of the floor that holds the cat (the top floor, logged, for a cat the
    // record does not hold).
    float GetTowerY(GameBase::CatType cat) const;

private:
    float TopFloorY() const;

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::QuestProvider> _questProvider;
    std::function<bool()> _isOtherlandNewMarkOn;
};

}  // namespace GameUtils
