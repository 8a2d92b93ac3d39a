#pragma once
// The tower's smaller world objects: the covers that dim every floor but one while the
// interior shop is open, the floor frame's treasure button, the lobby's bushes that
// shake and drop leaves when tapped, and the background that zooms with the camera and
// lets its top band drift with the camera's height.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "GameBase/CatType.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/Core/Math.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace Engine
namespace Engine {
class DiContainer;
}
namespace Framework {
class TapHandler;
}
namespace GameModels {
class UserPref;
}

namespace WorldObjects {

class TowerActor;

class BoxCoverManager : public Engine::Component {
public:
    static constexpr float _maxAlpha = 0.76f;
    static constexpr float FadeInPerSecond = 3;
    static constexpr float FadeOutPerSecond = 5;

    // Set on the scene object; the default cover is the tower atlas's floor cover.
    Engine::Transform* _root = nullptr;
    std::shared_ptr<Engine::Prefab> CoverPrefab;

    // Makes the covers of the tower's floors (and of its move-in box) and places them.
    void Sync(const TowerActor& tower);
    void ShowOnlyOneBox(GameBase::CatType cat);
    void ShowAllBoxes();

    Engine::SpriteRenderer* Cover(GameBase::CatType cat) const { return _catBoxCovers[static_cast<std::size_t>(cat)].get(); }
    Engine::SpriteRenderer* MoveInBoxCover() const { return _moveInBoxCover.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::SpriteRenderer* MakeCover();

    std::array<Engine::Ref<Engine::SpriteRenderer>, GameBase::CatTypeUtils::Count> _catBoxCovers{};
    Engine::Ref<Engine::SpriteRenderer> _moveInBoxCover;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> _showCovers, _hideCovers;
};

// What shows per cat the news a floor has to tell (the treasure badge): it loads its
// contents by cat type.
class ICatTypeContentsLoader {
public:
    virtual ~ICatTypeContentsLoader() = default;
    virtual void LoadContents(GameBase::CatType cat) = 0;
};

// The frame of a floor: its treasure button reports to the world objects' event bus
// with the floor's cat (set on the floor template).
class BoxFrame : public Engine::Component, public Engine::IInjectable {
public:
    Framework::TapHandler* TreasureButton = nullptr;
    // The treasure badge; must load contents by cat type (ICatTypeContentsLoader).
    Engine::Component* NotiBadgeSwitcherCatTreasure = nullptr;
    std::shared_ptr<WorldObjectEventBus> EventBus;
    GameBase::CatType _catType = GameBase::CatType::Normal;

    void Inject(Engine::InjectContext& context) override;
    // Stores the cat and hands it to the badge; a badge that does not load contents by
    // cat type is an invalid-operation error.
    void LoadContents(GameBase::CatType cat);
    void HandleOnClickTreasureButton();

protected:
    void Start() override;
};

class BushFx : public Engine::Component {
public:
    static constexpr const char* ParticleAddress = "Tower_Object_BushParticle";
    Engine::Color ParticleColor{0.45f, 0.68f, 0.38f, 1};

    void Play();
    // Stops the node's tweens (completing them) and punches its scale.
    static void KillAndPlayPunch(Engine::Transform* node);
    Engine::Task<void> PlayBushParticleAsync();

    Engine::GameObject* Instance() const { return _inst.get(); }

private:
    Engine::Ref<Engine::GameObject> _inst;
    int _token = 0;
};

class TowerLobby : public Engine::Component {
public:
    BushFx* BushLeftFx = nullptr;
    BushFx* BushRightFx = nullptr;
    Framework::TapHandler* BushLeftTapHandler = nullptr;
    Framework::TapHandler* BushRightTapHandler = nullptr;

    void HandleOnTap(Engine::GameObject* tapped);

protected:
    void Start() override;
};

// Puts the lobby of the chosen tower skin under its own node, through the scene
// container (so that the lobby's components are injected), then removes itself.
class TowerLobbySpawner : public Engine::Component, public Engine::IInjectable {
public:
    std::weak_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<GameModels::UserPref> _userPref;

    void Inject(Engine::InjectContext& context) override;
    // The lobby made, or null (no template for the skin).
    Engine::GameObject* Spawn();

protected:
    void Awake() override;
};

class WorldBG : public Engine::Component {
public:
    Engine::Transform* _fullScreenScaled = nullptr;
    Engine::Transform* _top = nullptr;
    Engine::Transform* _bottom = nullptr;

    void Refresh();
    // 0.5 at the bottom of the world, falling to 0 at camera Y 180 and above.
    static float CalculateParallaxOffset(float cameraY);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    Engine::Camera* _camera = nullptr;
    float _initialOrthoSize = 16;
    float _lastOrthoSize = std::numeric_limits<float>::quiet_NaN();
    float _lastCameraY = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace WorldObjects
