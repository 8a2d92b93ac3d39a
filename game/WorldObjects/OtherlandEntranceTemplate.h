#pragma once
// The Otherland entrance placed in the lobby beside the right-hand bush: a stone arch
// hidden behind a bush of its own, a boulder that blocks it until it opens, the glowing
// way through, the eyes shown while the entrance has news, the indicator bubble and the
// effects of its stage changes. The animator has one state per stage and the two moves
// between them.
//
// Whoever runs the entrance (its controller, built with the tower's services) sets the
// placement hook: it is called with each entrance view that a lobby gets. Without it the
// view shows its first stage and does nothing.
#include <functional>

namespace Engine {
class Transform;
}

namespace WorldObjects {

class OtherlandEntrance;

struct OtherlandEntrancePlacement {
    std::function<void(OtherlandEntrance& view)> OnPlaced;

    // One per engine runtime.
    static OtherlandEntrancePlacement& Current();
};

class OtherlandEntranceTemplate {
public:
    static constexpr const char* Atlas = "Otherland";
    static constexpr const char* PuffCenterAddress = "OtherlandEntrance_PuffCenter";
    static constexpr const char* PuffSideAddress = "OtherlandEntrance_PuffSide";
    static constexpr const char* SmokeAddress = "OtherlandEntrance_Smoke";
    // The node that holds the indicator bubble (its first child).
    static constexpr const char* BubbleContainerName = "OtherlandEntranceBubbleContainer";
    // Where the entrance stands in the lobby (world units from the tower's base).
    static constexpr float X = 5.9f;
    static constexpr float Y = -5.1f;

    // Builds the view under the lobby (once) and hands it to the placement hook.
    static OtherlandEntrance* AddTo(Engine::Transform* lobby);
};

}  // namespace WorldObjects
