#pragma once
// The taps on the tower's world objects, raised by the objects and handled by the
// tower's event handler: a tap on the move-in box (given the tower level that unlocks
// the box; the answer says whether the box shakes as locked or opens) and a tap on a
// floor's treasure button. Made once per tower scene.
#include <functional>

#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"

namespace WorldObjects {

// What the move-in box does after a tap.
enum class MoveInBoxActionType : int { LockAnimation = 0, Impact = 1 };

class WorldObjectEventBus {
public:
    std::function<MoveInBoxActionType(GameBase::TowerLevel unlockLevel)> OnClickMoveInBox;
    std::function<void(GameBase::CatType cat)> OnClickTreasureButton;

    // An unhandled tap on the box plays the locked animation.
    MoveInBoxActionType RaiseClickMoveInBox(GameBase::TowerLevel unlockLevel) const {
        return OnClickMoveInBox ? OnClickMoveInBox(unlockLevel) : MoveInBoxActionType::LockAnimation;
    }
    void RaiseClickTreasureButton(GameBase::CatType cat) const {
        if (OnClickTreasureButton) OnClickTreasureButton(cat);
    }
};

}  // namespace WorldObjects
