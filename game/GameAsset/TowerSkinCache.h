#pragma once
// The assets of the tower skins in use: each reserved skin's roof set and lobby stay
// loaded for the life of the engine runtime.
#include <memory>
#include <string>
#include <vector>

#include "CoreScene/AddressableAssetHandle.h"
#include "Core/DebugLogger.h"
#include "GameBase/TowerSkinKey.h"
#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Prefab.h"

namespace GameAsset {

// The roof, background and title look of one tower skin.
class TowerSkinRoofSet {
public:
    std::shared_ptr<Engine::Sprite> TitleGradiant;
    Engine::Color TitleShadowColor{1, 0, 1, 1};
    std::shared_ptr<Engine::Prefab> BGPrefab;
    std::shared_ptr<Engine::Prefab> RoofPrefab;
};

class TowerSkinCache {
public:
    class TowerSkinHandle {
    public:
        GameBase::TowerSkinKey Key = GameBase::TowerSkinKey::Day;
        Core::AddressableAssetHandle<TowerSkinRoofSet> RoofSetHandle;
        Core::AddressableAssetHandle<Engine::Prefab> LobbyHandle;
    };

    // Position of the skin's entry, -1 when it was never reserved.
    static int IndexOf(GameBase::TowerSkinKey skinKey);
    // The entry's position, making the entry (and starting both loads) when there is none.
    static int Reserve(GameBase::TowerSkinKey skinKey);
    static TowerSkinHandle& GetHandle(GameBase::TowerSkinKey skinKey);
    // Wait for the load when it has not finished; null when it failed.
    static std::shared_ptr<TowerSkinRoofSet> GetRoofSet(GameBase::TowerSkinKey skinKey);
    static std::shared_ptr<Engine::Prefab> GetLobbyPrefab(GameBase::TowerSkinKey skinKey);
    // "TowerSkin_" + skin name + "_" + element name, built in one reused text.
    static const std::string& GetAddress(GameBase::TowerSkinKey skinKey, GameBase::TowerSkinElementType elementType);

    static int Count();
};

}  // namespace GameAsset
