#pragma once
// The tower: a stack of floors (boxes), one per owned cat in the order of the cat list,
// the base floor first; while a next cat can move in, the locked move-in box stands on
// the top floor, and the roof above it all. Floors are placed in the tower node's local
// space (floor n at Y (n + 0.5) x 8.96) and the move-in box in world space; the two
// agree with the tower node at world Y 8.92, the tower's base.
//
// A floor (BoxActor) shows the interiors and treasures its cat owns and holds the cat's
// controller; the cat actor is the spawned cat. The move-in box reports taps on its lock
// to the world objects' event bus, whose answer picks the reaction.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/CatTypeBitField.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameBase/TreasureKey.h"
#include "GameModels/CatModel.h"
#include "WorldObjects/ITowerActor.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class DiContainer;
class GameObject;
class SpriteRenderer;
class Text;
class Transform;
class VectorClip;
}  // namespace Engine
namespace GameBase {
class TransformContainer;
}
namespace GameModels {
class UserPref;
}

namespace WorldObjects {

class CatActorServant;
class CatPoseAnimationController;
class VornikController;

class CatActor : public Engine::Component {
public:
    std::optional<GameModels::CatModel> Model;
    Engine::VectorClip* Renderer = nullptr;
    CatPoseAnimationController* AnimationController = nullptr;

    void Init(const GameModels::CatModel& model) { Model = model; }
    GameBase::CatType Type() const { return Model ? Model->Type : GameBase::CatType::Normal; }
    Engine::Vector2 Position() const;
    bool IsDestroyed() const;
    void SetActive(bool active);
};

class BoxActor : public Engine::Component {
public:
    static inline const Core::DebugLogger _logger{"BoxActor"};

    // Set on the template.
    GameBase::CatType _catType = GameBase::CatType::Normal;
    VornikController* CatController = nullptr;
    std::vector<Engine::GameObject*> Interiors;  // by interior index; a slot may be empty
    std::vector<Engine::Transform*> ChoreItemSlots;
    Engine::Transform* ChoreItemSlotFallback = nullptr;

    std::optional<GameModels::CatModel> Model;

    GameBase::CatType CatType() const { return _catType; }
    Engine::Vector2 Position() const;
    CatActor* GetCatActor() const { return _catActor.get(); }
    void SetActive(bool active);
    void LoadContents(const GameModels::CatModel& model);
    CatActor* SpawnCatActor(const GameModels::CatModel& model, std::shared_ptr<CatActorServant> servant);
    Engine::GameObject* GetInterior(GameBase::InteriorIndex index) const;
    void ShowInterior(GameBase::InteriorIndex index, bool tryAttachCat);
    void ShowTreasure(GameBase::TreasureIndex index);
    Engine::GameObject* GetTreasure(GameBase::TreasureIndex index) const;

private:
    Engine::Ref<CatActor> _catActor;
};

class MoveInBoxActor : public Engine::Component, public Engine::IInjectable {
public:
    // Set on the template.
    Engine::GameObject* _boxGO = nullptr;
    Engine::GameObject* _lockGO = nullptr;
    Engine::GameObject* _lockSpeechBubbleGO = nullptr;
    Engine::Text* _lockSpeechBubbleText = nullptr;
    Engine::GameObject* _lockGlow = nullptr;
    std::shared_ptr<WorldObjectEventBus> _worldObjectEventBus;

    void Inject(Engine::InjectContext& context) override;

    void Decorate(GameBase::TowerLevel unlockLevel);
    GameBase::TowerLevel UnlockLevel() const { return _unlockLevel; }
    void DisableLockInteraction();
    void HideLock();
    void ShakeBoxAndLock();
    void PlayLockAppear();
    void ForceDeactivateLockGlow();
    // The lock's tap: what the event bus answered.
    MoveInBoxActionType HandleOnClickLock();
    bool LockInteractable() const { return _lockInteractable; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameBase::TowerLevel _unlockLevel{};
    bool _lockInteractable = true;
};

class TowerActor : public Engine::Component, public ITowerActor, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger _logger{"TowerActor"};
    static constexpr int Capacity = 16;

    // Set on the scene object.
    std::shared_ptr<Engine::Prefab> MoveInBoxPrefab;
    // The floor template of a cat (the floor cache's by default).
    std::function<std::shared_ptr<Engine::Prefab>(GameBase::CatType)> BoxPrefabSource;

    Engine::GameObject* MoveInBox() const { return _moveInBox.get(); }
    void SetMoveInBox(Engine::GameObject* box) { _moveInBox = box; }
    Engine::Transform* Roof() const { return _roof.get(); }
    void SetRoof(Engine::Transform* roof) { _roof = roof; }

    void Inject(Engine::InjectContext& context) override;

    int Count() const { return static_cast<int>(_boxes.size()); }
    BoxActor& operator[](int index) const { return *_boxes.at(static_cast<std::size_t>(index)); }
    BoxActor& operator[](GameBase::CatType cat) const;
    bool HasBox(GameBase::CatType cat) const { return _boxMask[cat]; }
    bool TryGet(GameBase::CatType cat, BoxActor*& box) const;
    // Floors plus one while the move-in box stands.
    int StoreyCount() const { return Count() + (_moveInBox ? 1 : 0); }

    BoxActor* AddBox(const Engine::Prefab& prefab, int floor, const GameModels::CatModel& model);
    void AddBoxes(const GameModels::CatRepo& catRepo) override;
    BoxActor* AddNewBoxOnTop(const Engine::Prefab& prefab, const GameModels::CatModel& model) {
        return AddBox(prefab, Count(), model);
    }
    void AddMoveInBoxOnTop(GameBase::TowerLevel unlockLevel, bool repositionRoof) override;
    MoveInBoxActor* AddMoveInBox(GameBase::TowerLevel unlockLevel, bool repositionRoof);
    void RemoveMoveInBox();
    void RegisterRoofAndLobby(Engine::Transform* roof) override;
    void RepositionRoof();
    BoxActor* GetNearestBox(float worldY) const;

    const std::vector<BoxActor*>& AsEnumerable() const { return _boxes; }
    std::vector<BoxActor*>::const_iterator begin() const { return _boxes.begin(); }
    std::vector<BoxActor*>::const_iterator end() const { return _boxes.end(); }

    const std::shared_ptr<CatActorServant>& Servant() const { return _catActorServant; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string SkinName() const;

    std::shared_ptr<GameBase::TransformContainer> _transforms;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<WorldObjectEventBus> _eventBus;
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<CatActorServant> _catActorServant;
    std::vector<BoxActor*> _boxes;
    std::array<int, GameBase::CatTypeUtils::Count> _catTypeToBoxIndexMap{};
    GameBase::CatTypeBitField _boxMask;
    Engine::Ref<Engine::GameObject> _moveInBox;
    Engine::Ref<Engine::Transform> _roof;
};

// The cats of the tower, read only.
class ICatActorProvider {
public:
    virtual ~ICatActorProvider() = default;
    virtual int Count() const = 0;
    virtual CatActor* operator[](GameBase::CatType cat) const = 0;
    virtual std::vector<CatActor*> Enumerate() const = 0;
};

class CatActorProvider final : public ICatActorProvider {
public:
    explicit CatActorProvider(TowerActor* tower) : _tower(tower) {}
    int Count() const override;
    CatActor* operator[](GameBase::CatType cat) const override;
    std::vector<CatActor*> Enumerate() const override;

private:
    Engine::Ref<TowerActor> _tower;
};

class CatActorProviderUtils {
public:
    // The 1-based floor number of the cat; Count + 1 when it is absent.
    static int GetFloorForCat(const ICatActorProvider& provider, GameBase::CatType cat);
};

}  // namespace WorldObjects
