/*
 * Keeps one entry per requested tower skin, with the load handles of its roof set and lobby. The
 * getters reach their entry through GetHandle and Reserve, which appends a missing entry and
 * starts both loads, so reserving a skin early is optional but gives its loads a head start.
 */
#include "GameAsset/TowerSkinCache.h"
#include "engine/Core/Runtime.h"

namespace GameAsset {

using namespace GameBase;

namespace {
// The handles of the current runtime.
struct CacheState {
    // Entries are held by pointer, so a reference from GetHandle stays valid when the vector
    // grows.
    std::vector<std::unique_ptr<TowerSkinCache::TowerSkinHandle>> _cache;
    Core::DebugLogger _logger{"TowerSkinCache"};
    std::unique_ptr<std::string> _sb;
};
CacheState& S() { return Engine::Runtime::Current().Get<CacheState>(); }
constexpr std::size_t PrefixLength = 10;  // "TowerSkin_"
}  // namespace

int TowerSkinCache::IndexOf(TowerSkinKey skinKey) {
    const auto& cache = S()._cache;
    for (std::size_t i = 0; i < cache.size(); ++i)
        if (cache[i]->Key == skinKey) return static_cast<int>(i);
    return -1;
}

int TowerSkinCache::Reserve(TowerSkinKey skinKey) {
    const int found = IndexOf(skinKey);
    if (found >= 0) return found;
    auto handle = std::make_unique<TowerSkinHandle>();
    handle->Key = skinKey;
    handle->RoofSetHandle = Core::AddressableAssetHandle<TowerSkinRoofSet>(GetAddress(skinKey, TowerSkinElementType::RoofSet));
    handle->LobbyHandle = Core::AddressableAssetHandle<Engine::Prefab>(GetAddress(skinKey, TowerSkinElementType::Lobby));
    handle->RoofSetHandle.Prewarm();
    handle->LobbyHandle.Prewarm();
    // Added only after both loads were started, so an exception above leaves no half-made entry.
    // Appending also keeps earlier positions unchanged.
    S()._cache.push_back(std::move(handle));
    return static_cast<int>(S()._cache.size()) - 1;
}

TowerSkinCache::TowerSkinHandle& TowerSkinCache::GetHandle(TowerSkinKey skinKey) {
    return *S()._cache[static_cast<std::size_t>(Reserve(skinKey))];
}

std::shared_ptr<TowerSkinRoofSet> TowerSkinCache::GetRoofSet(TowerSkinKey skinKey) { return GetHandle(skinKey).RoofSetHandle.Result(); }

std::shared_ptr<Engine::Prefab> TowerSkinCache::GetLobbyPrefab(TowerSkinKey skinKey) { return GetHandle(skinKey).LobbyHandle.Result(); }

// The result refers to the shared text, which the next call overwrites; copy it to hold two
// addresses at once.
const std::string& TowerSkinCache::GetAddress(TowerSkinKey skinKey, TowerSkinElementType elementType) {
    auto& sb = S()._sb;
    if (!sb) {
        sb = std::make_unique<std::string>("TowerSkin_");
        sb->reserve(64);
    }
    // Cuts the text back to its fixed prefix, dropping the names from the previous call.
    // PrefixLength must match the length of the prefix set above.
    sb->resize(PrefixLength);
    sb->append(TowerSkinKeyUtils::ToStringFast(skinKey));
    sb->push_back('_');
    sb->append(TowerSkinKeyUtils::ToStringFast(elementType));
    return *sb;
}

int TowerSkinCache::Count() { return static_cast<int>(S()._cache.size()); }

}  // namespace GameAsset
