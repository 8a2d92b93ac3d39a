#pragma once
// What the start flow asks of the tower scene while the tower's own flags are built
// elsewhere: hiding and showing the tower's objects behind the veil (keyed, counted by
// the tower), and where the camera rests when a level is left. Empty hooks do nothing.
// The hooks belong to the current Engine::Runtime.
#include <functional>

namespace GameFeature::NonogramStart {

struct NonogramStartSeams {
    std::function<void(const void* key)> SetTowerDeactivate;
    std::function<void(const void* key)> UnsetTowerDeactivate;
    // Called when a level has been left for the tower (after the level is gone).
    std::function<void()> PlaceTowerCamera;

    static NonogramStartSeams& Current();
};

}  // namespace GameFeature::NonogramStart
