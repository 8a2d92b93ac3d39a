#pragma once
// A floor's cat in its room: the anchors where it can sit (each on an interior of the
// room, with the poses it allows), the controller that spawns the floor's cat, seats it
// on an anchor of one owned interior (the fallback anchor in an empty room) with a pose
// drawn by weight, and answers a tap with another seat or pose, a squash, a cat sound
// and a heart. Stories seat a cat on a fixed anchor or on a random story anchor.
//
// The anchors' layout: every anchor node's parent is an interior object, and all those
// objects are children of one interiors node, where their sibling index names them.
#include <memory>
#include <vector>

#include "Core/BitField32.h"
#include "Core/DebugLogger.h"
#include "FrameworkScene/ITapHandler.h"
#include "GameBase/CatPose.h"
#include "WorldObjects/CatPoseConfig.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Transform;
}
namespace Framework {
class SfxDefGroup;
}
namespace GameModels {
class CatModel;
}

namespace WorldObjects {

class CatActor;
class VornikController;

struct VornikAnchor {
    Engine::Transform* Transform = nullptr;
    GameBase::CatPoseMask PossiblePoses = GameBase::CatPoseMask::Sit;
    int CatSortingOrder = 100;  // the cat's drawing order on this seat

    bool operator==(const VornikAnchor& other) const { return Transform == other.Transform; }
};

class VornikAnchorContainer : public Engine::Component {
public:
    // Set on the template.
    std::vector<VornikAnchor> Anchors;  // position = anchor index (0..31)
    VornikAnchor FallbackAnchor;
    Core::BitField32 ScenarioAnchorMask;

    const std::vector<VornikAnchor>& GetAllAnchors() const { return Anchors; }
    const VornikAnchor& GetAnchor(int index) const { return Anchors.at(static_cast<std::size_t>(index)); }
    const VornikAnchor& GetFallbackAnchor() const { return FallbackAnchor; }
    // The anchors of one owned interior drawn at random; empty when no interior with
    // anchors is shown.
    Core::BitField32 GetPossibleAnchors() const;
    // The anchors standing on exactly that interior.
    Core::BitField32 GetPossibleAnchors(const Engine::Transform* interior) const;
    // The anchor at a random member; the fallback anchor for an empty set.
    const VornikAnchor& GetRandomAnchorOrDefault(Core::BitField32 set) const;
    bool IsAttachedToScenarioAnchor(const Engine::Transform* parent, VornikAnchor& anchor) const;
    bool TryGetRandomPossibleScenarioAnchor(VornikAnchor& anchor) const;
};

// The cat sound and the heart of a tap.
class CatActorServant {
public:
    static constexpr const char* MeowGroupAddress = "Sfx_Meow";
    static constexpr float HeartLifetime = 5;

    // One sound of the group through the effect player (the group is loaded on first use).
    void PlayMeow();
    // A heart that floats up from the position and fades; destroyed after 5 s.
    Engine::GameObject* SpawnHeartParticle(Engine::Vector3 position);

    // Counts what was asked, for tests and logs.
    int MeowCount() const { return _meowCount; }

private:
    std::shared_ptr<Framework::SfxDefGroup> _meowSfxGroup;
    bool _meowRequested = false;
    int _meowCount = 0;
};

// The tap handler on each spawned cat: calls back with itself and its payload.
class CatTapHandler : public Engine::Component, public Framework::ITapHandler {
public:
    using Callback = void (*)(CatTapHandler& handler, VornikController& payload);

    void Init(VornikController* payload, Callback onTap) {
        _payload = payload;
        _onTap = onTap;
    }
    // A 2D box with offset (0, 1.5) and size (5, 4) in the cat's units.
    void AttachBoxCollider();
    void HandleOnTap() override;

private:
    Engine::Ref<VornikController> _payload;
    Callback _onTap = nullptr;
};

class VornikController : public Engine::Component {
public:
    static inline const Core::DebugLogger _logger{"VornikController"};
    static constexpr float SquashScale = 0.94f;
    static constexpr float SquashSeconds = 0.2f;
    static constexpr int TapDraws = 5;

    // Set on the template.
    std::shared_ptr<Engine::Prefab> _catActorPrefab;
    VornikAnchorContainer* _catAnchorContainer = nullptr;

    CatActor* SpawnCatActor(const GameModels::CatModel& model, std::shared_ptr<CatActorServant> servant);
    void AttachCatToRandomAnchorOrDefault(Core::BitField32 possibleAnchors, bool playPose);
    void AttachCatToAnchor(const VornikAnchor& anchor, bool playRandomPose);
    // Stories: a fixed anchor and pose; _possibleAnchors stays.
    void AttachCatToAnchor(int anchorIndex, GameBase::CatPoseType pose);
    void AttachCatToRandomScenarioAnchor();
    void TryAttachCatToInterior(const Engine::Transform* interior);
    void HandleOnTap(CatTapHandler& handler);

    CatActor* GetCatActor() const;
    const VornikAnchor& CurrentAnchor() const { return _currentAnchor; }
    Core::BitField32 PossibleAnchors() const { return _possibleAnchors; }

protected:
    void OnEnable() override;

private:
    static void HandleOnTapShared(CatTapHandler& handler, VornikController& controller);
    const CatPoseConfig& PoseConfig() const;

    Engine::Ref<CatActor> _catActor;
    std::shared_ptr<CatActorServant> _catActorServant;
    VornikAnchor _currentAnchor;
    Core::BitField32 _possibleAnchors;
    bool _spawned = false;
};

}  // namespace WorldObjects
