#pragma once
// Scene objects registered under text ids, through which code and stories find objects
// that designers placed. Only registered ids resolve: an id nobody registered, or one
// whose object has been destroyed, is never handed out. Installing the registry binds it
// in the installing container and empties it, so each installation starts afresh.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DebugLogger.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}

namespace Framework {

class GameObjectRegistry final : public Engine::Installer, public std::enable_shared_from_this<GameObjectRegistry> {
public:
    static inline const Core::DebugLogger _logger{"GameObjectRegistry"};

    void InstallBindings(Engine::DiContainer& container) override;

    // An id already registered (to an object still alive) throws ArgumentException.
    void Register(const std::string& id, Engine::GameObject* sceneObject);
    // Removes the id if present.
    void Unregister(const std::string& id);
    // The registered object; an id not registered throws KeyNotFoundException.
    Engine::GameObject* operator[](const std::string& id) const;
    bool TryResolve(const std::string& id, Engine::GameObject*& sceneObject) const;
    // Checks at once, then once per frame (the update timing), until the id is
    // registered. No time-out; the token ends the wait with a cancellation.
    Engine::Task<Engine::GameObject*> ResolveAsync(std::string id, Engine::CancellationToken token = {});
    int Count() const { return static_cast<int>(_registry.size()); }

private:
    std::map<std::string, Engine::Ref<Engine::GameObject>, std::less<>> _registry;
};

// Registers its pairs while enabled.
class GameObjectRegisterBehaviour : public Engine::Component {
public:
    struct Pair {
        std::string Id;
        Engine::Ref<Engine::GameObject> GameObject;
    };
    std::shared_ptr<GameObjectRegistry> _registry;
    std::vector<Pair> _list;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The ids that code looks up.
struct GameObjectIds {
    static constexpr const char* NonogramPlayButton = "NonogramPlayButton";
    static constexpr const char* QuestCell = "QuestCell";
    static constexpr const char* NonogramPlayButtonFingerGuide = "NonogramPlayButtonFingerGuide";
    static constexpr const char* InteriorShopButtonFingerGuide = "InteriorShopButtonFingerGuide";
    static constexpr const char* PencilStoreWidgetGuide = "PencilStoreWidgetGuide";
    static constexpr const char* TowerSkinWidgetGuide = "TowerSkinWidgetGuide";
    static constexpr const char* NonogramGoldWidget = "NonogramGoldWidget";
    static constexpr const char* NonogramPencilWidget = "NonogramPencilWidget";
    static constexpr const char* BoardEffectRoot = "BoardEffectRoot";
};

}  // namespace Framework
