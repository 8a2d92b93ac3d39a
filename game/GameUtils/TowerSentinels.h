#pragma once
// Indicators of the tower kept in step with the player record: the sentinel that shows
// registered objects while the player can pay for the next cat, the badge components
// that show a target while a badge category is marked, the owned state of an interior
// for the shop, the registry that hands the tower actor to code outside the scene, and
// the designer action that asks whether to guide the player to the interior shop.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "Framework/CallbackChain.h"
#include "Framework/Command.h"
#include "GameBase/CatType.h"
#include "GameBase/Gold.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"
#include "GameModels/NotiBadgeId.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Framework {
class NotiBadgeEventBus;
class NotiBadgeLinker;
class TransactionNotifier;
}  // namespace Framework
namespace GameData {
class BoxInteriorTable;
}
namespace GameModels {
class BoxInteriorInven;
class MissionResultRepo;
class UserData;
class Wallet;
}  // namespace GameModels
namespace GameServices {
class QuestProvider;
}

namespace GameUtils {

class NewCatAffordableSentinel final : public Framework::ICommandReceiver {
public:
    static inline const Core::DebugLogger _logger{"NewCatAffordableSentinel"};
    enum class Mode { None = 0, Mission = 1, Gold = 2 };

    NewCatAffordableSentinel(std::shared_ptr<GameServices::QuestProvider> questProvider,
                             std::shared_ptr<GameModels::Wallet> wallet,
                             std::shared_ptr<Framework::TransactionNotifier> transactionNotifier);
    ~NewCatAffordableSentinel() override;
    NewCatAffordableSentinel(const NewCatAffordableSentinel&) = delete;
    NewCatAffordableSentinel& operator=(const NewCatAffordableSentinel&) = delete;

    void RegisterGameObject(Engine::GameObject* object);
    void UnregisterGameObject(Engine::GameObject* object);
    void OnReceived(const Framework::Command& command) override;

    Mode CurrentMode() const { return _mode; }
    bool IsAffordable() const { return _isAffordable; }
    const std::optional<GameBase::Gold>& Price() const { return _price; }

private:
    void Decide();
    void SwitchToMission();
    void SwitchToGold(std::optional<GameBase::Gold> price);
    void SetObjects(bool affordable, bool force = false);
    void Subscribe(Framework::CommandType type);
    void Unsubscribe(Framework::CommandType type);

    std::shared_ptr<GameServices::QuestProvider> _questProvider;
    std::shared_ptr<GameModels::Wallet> _wallet;
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;
    std::vector<Engine::Ref<Engine::GameObject>> _registeredObjects;
    Mode _mode = Mode::None;
    std::optional<GameBase::Gold> _price;
    bool _isAffordable = false;
    std::vector<Framework::CommandType> _subscribed;
};

// Registers its target with the sentinel while enabled.
class NewCatAffordableSwitcher final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "NewCatAffordableSwitcher";
    Engine::GameObject* _target = nullptr;
    std::shared_ptr<NewCatAffordableSentinel> _sentinel;

    void Inject(Engine::InjectContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::GameObject> _registered;
};

// Shows its target while the player's badge registry has any badge of its category
// marked, following the category's broadcasts while it is active and enabled.
class NotiBadgeCategoryLinker final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "NotiBadgeCategoryLinker";
    Engine::GameObject* _target = nullptr;

    void Inject(Engine::InjectContext& context) override;
    void Construct(std::shared_ptr<GameModels::UserData> userData, std::shared_ptr<Framework::NotiBadgeEventBus> bus);

    void Activate(GameModels::NotiBadgeCategory category);
    void Deactivate();
    bool IsActivated() const { return _activated; }
    bool IsSubscribing() const { return _subscribing; }
    GameModels::NotiBadgeCategory Category() const { return _category; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Apply();

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<Framework::NotiBadgeEventBus> _bus;
    bool _activated = false;
    bool _subscribing = false;
    GameModels::NotiBadgeCategory _category = GameModels::NotiBadgeCategory::NewShard;
};

// When enabled: the badge is shown exactly while a Normal or Hard theme-done badge is
// marked.
class NotiBadgeSwitcher_NonogramThemeDone final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "NotiBadgeSwitcher_NonogramThemeDone";
    Engine::GameObject* _badge = nullptr;
    std::shared_ptr<GameModels::UserData> _userData;

    void Inject(Engine::InjectContext& context) override;

protected:
    void OnEnable() override;
};

// Points its badge linker at one cat's treasure badge (a floor frame's badge).
class NotiBadgeSwitcher_CatTreasure final : public Engine::Component, public WorldObjects::ICatTypeContentsLoader {
public:
    static constexpr const char* TypeName = "NotiBadgeSwitcher_CatTreasure";
    Framework::NotiBadgeLinker* _linker = nullptr;

    void LoadContents(GameBase::CatType cat) override;
};

enum class InteriorOwnState { Locked = 0, Unlocked = 1, Owned = 2 };

class InteriorOwnStateResolver {
public:
    InteriorOwnStateResolver(const GameData::BoxInteriorTable& interiorTable, const GameModels::BoxInteriorInven& interiorInven,
                             GameBase::InteriorBitField forceUnlockedInteriors,
                             const GameModels::MissionResultRepo& missionResultRepo);
    InteriorOwnState Resolve(GameBase::InteriorIndex index) const;

private:
    const GameData::BoxInteriorTable* _interiorTable;
    const GameModels::BoxInteriorInven* _interiorInven;
    GameBase::InteriorBitField _forceUnlockedInteriors;
    const GameModels::MissionResultRepo* _missionResultRepo;
};

enum class TowerSceneObjectType { TowerActor = 1 };

// Hands scene objects to code outside the scene; only the tower actor so far.
class TowerSceneObjectRegistry {
public:
    Engine::Ref<Engine::GameObject> TowerActor;

    // Another type is an argument-out-of-range error ("type").
    void Register(TowerSceneObjectType type, Engine::GameObject* target);
};

class TowerSceneObjectRegisterBehaviour final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "TowerSceneObjectRegisterBehaviour";
    struct Binding {
        TowerSceneObjectType ObjectType = TowerSceneObjectType::TowerActor;
        Engine::GameObject* Target = nullptr;
    };
    std::vector<Binding> _bindings;
    std::shared_ptr<TowerSceneObjectRegistry> _registry;

    // Takes the scene's registry when none is set; registers at once when already awake.
    void Inject(Engine::InjectContext& context) override;

protected:
    void Awake() override;

private:
    void RegisterAll();
    bool _awake = false;
    bool _registered = false;
};

// Runs its callback when the interior shop guide should be shown: the first mission is
// in progress, Normal level 1 is completed and the Normal cat's room does not yet own
// its first interior.
class ActionBehaviour_IfShouldGuideInteriorShop final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "ActionBehaviour_IfShouldGuideInteriorShop";
    std::shared_ptr<GameModels::UserData> _userData;
    std::function<void()> _callback;

    void Inject(Engine::InjectContext& context) override;
    void Execute();
    static bool ShouldShowInteriorGuide(const GameModels::UserData& userData);
};

}  // namespace GameUtils
