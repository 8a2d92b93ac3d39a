#pragma once
// Deactivates a list of scene objects while anybody holds the flag: the first holder
// deactivates them, the last one to leave activates them again. Objects that were
// destroyed in the meantime are skipped (and dropped from the list). The count has no
// floor: an unmatched Unset drives it below zero, IsOn then reads true while the
// objects keep their state, and the next Set only brings it back to zero.
#include <vector>

#include "Core/Semaphore.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"

namespace GameBase {

class DeactivateFlag {
public:
    DeactivateFlag() = default;
    // One shared instance per binding: a copy would count its holders apart.
    DeactivateFlag(const DeactivateFlag&) = delete;
    DeactivateFlag& operator=(const DeactivateFlag&) = delete;
    virtual ~DeactivateFlag() = default;

    void Set();
    void Unset();
    // Appends the object and at once makes it active when the flag is off, inactive
    // when it is on.
    void ConnectGameObject(Engine::GameObject* object);
    // Removes the object's first occurrence.
    void DisconnectGameObject(Engine::GameObject* object);

    bool IsOn() const { return static_cast<bool>(_flag); }

private:
    void DropDestroyed();

    Core::Semaphore _flag;
    std::vector<Engine::Ref<Engine::GameObject>> _connectedGameObjects;
};

// The quest widget of the HUD.
class QuestWidgetDeactivateFlag final : public DeactivateFlag {};
// The root of the cat bubbles.
class BubbleDeactivateFlag final : public DeactivateFlag {};

}  // namespace GameBase
