#pragma once
// The totem zone inside the Otherland: a totem with a tree, one flower per kind of cat
// and a greeting button. Greeting the totem starts a cat's totem mission once its bond
// is at Fourth, and completes it once the bond is at Last: the cat's flower blooms and
// the player earns 5 gold. A bluebird sometimes sits by the tree and flies off when
// disturbed.
//
// Rewards go through checked transactions: a refused completion blooms nothing and
// shows no gold.
#include <array>
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameFeature.Otherland/OtherlandUtils.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace Engine
namespace Framework {
class InputLock;
class SystemContainer;
}  // namespace Framework
namespace GameServices {
class MoneyEarnEffect;
class Transactor;
}  // namespace GameServices
namespace ScenarioPlayer {
class DivineMessagePlayer;
}

namespace GameFeature::Otherland {

// Shared by the starter (which rebuilds the model on every entry) and the zone.
class OtherlandTotemZoneContext {
public:
    OtherlandTotemZoneModel Model;
    std::shared_ptr<GameServices::MoneyEarnEffect> EarnEffect;
    std::shared_ptr<GameServices::Transactor> Transactor;
    std::shared_ptr<ScenarioPlayer::DivineMessagePlayer> DivineMessagePlayer;

    // The target's mission starts; the model follows only when the transaction went
    // through. False when refused or when nothing is startable.
    bool TransactStarted();
    // The target becomes happy and 5 gold are paid; the model follows only when the
    // transaction went through. False when refused or nothing is completable.
    bool TransactCompleted();
};

class OtherlandTotemFlower : public Engine::Component {
public:
    Engine::GameObject* Bud = nullptr;
    Engine::GameObject* Flower = nullptr;

    void ShowFlower();
    void ShowBud();
    Engine::Task<void> PlayBudToFlowerAsync();
};

class OtherlandTotemFlowerBloomFx : public Engine::Component {
public:
    static constexpr const char* Address = "FlowerBloomFx";
    static constexpr float Duration = 1.2f;
    Engine::Transform* _bud = nullptr;
    Engine::Transform* _flower = nullptr;

    void Sync(const OtherlandTotemFlower& flower);
    // The bud shrinks away and the flower opens in its place.
    Engine::Task<void> PlayAsync();
};

class BluebirdActor : public Engine::Component {
public:
    static constexpr const char* FlapSfx = "Sfx_Bluebird_Flap";
    Engine::Animator* _animator = nullptr;

    void Fly();
    bool IsFlying() const { return _isFlying; }
    // A tap on the bird.
    void HandleOnClick() { Fly(); }

protected:
    void Start() override;

private:
    bool _isFlying = false;
};

class OtherlandTotemZone : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"OtherlandTotemZone"};
    static constexpr const char* ApplauseSfx = "Sfx_Applause";
    static constexpr const char* BushSfx = "Sfx_Totem_Bush";
    static constexpr float BluebirdChance = 0.2f;

    Engine::CanvasGroup* _totemEnergetic = nullptr;
    Engine::Transform* _tree = nullptr;
    Engine::ParticleSystem* _treeLeafParticle = nullptr;
    std::array<OtherlandTotemFlower*, GameBase::CatTypeUtils::Count> _flowers{};
    Engine::GameObject* _helloButtonContainer = nullptr;
    Engine::Image* _helloButton = nullptr;
    BluebirdActor* _bluebird = nullptr;
    std::shared_ptr<Engine::Sprite> _energeticButtonSprite;

    void Inject(Engine::InjectContext& context) override;

    void SetEnergetic(bool value, bool animate);
    bool IsEnergetic() const { return _energetic; }
    OtherlandTotemFlower* GetFlowerForCat(GameBase::CatType cat) const;
    void HandleOnClickTree();
    void HandleOnClickHelloButton();
    Engine::Task<void> PlayDivineMessage(std::string text);
    static std::string GetInProgressDivineMessage(GameBase::CatType cat);
    static std::string GetThanksMessage(GameBase::CatType cat);
    // The greeting sequence itself (HandleOnClickHelloButton detaches it).
    Engine::Task<void> GreetAsync();
    bool IsGreeting() const { return _greeting; }
    const std::shared_ptr<OtherlandTotemZoneContext>& Context() const { return _context; }

protected:
    void Start() override;

private:
    std::shared_ptr<OtherlandTotemZoneContext> _context;
    std::shared_ptr<Framework::SystemContainer> _system;
    bool _energetic = false;
    bool _greeting = false;
};

}  // namespace GameFeature::Otherland
