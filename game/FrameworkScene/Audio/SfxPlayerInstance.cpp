/*
 * Plays effects through pooled audio sources, and turns addresses into definitions first where
 * needed. A play by address runs as a detached coroutine that awaits the load and then hands the
 * result to the installed player, so both routes end in the same Play. GlobalSfxCache lets
 * concurrent requests for an address share one CacheLoad, while the catalog keeps two handles of
 * its own; both live in the current runtime. Loads started here register the sound assets
 * beforehand, because an address cannot resolve without its decoder and file entry. The two
 * components at the end only forward lifecycle and animation events.
 */
#include "FrameworkScene/Audio/SfxPlayerInstance.h"

#include <unordered_map>

#include "Core/DebugLogger.h"
#include "CoreScene/AddressableAssetHandle.h"
#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "engine/Assets/AssetError.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"

namespace Framework {

namespace {
const Core::DebugLogger g_logger("SfxPlayerInstance");
const Core::DebugLogger g_cacheLogger("GlobalSfxCache");

// One load of the cache, shared by everyone who waits for it.
struct CacheLoad {
    // Set on success and on failure alike: Done with a null Def means the load failed, and Error
    // then holds the reason.
    bool Done = false;
    std::shared_ptr<SfxDef> Def;
    std::string Error;
};

struct CacheState {
    std::unordered_map<std::string, std::shared_ptr<CacheLoad>> _cache;
    CacheState() { _cache.reserve(GlobalSfxCache::InitialCapacity); }
};
CacheState& Cache() { return Engine::Runtime::Current().Get<CacheState>(); }

struct CatalogState {
    Core::AddressableAssetHandle<SfxDef> _bbong{SfxKeys::Sfx_Bbong};
    Core::AddressableAssetHandle<SfxDef> _coinEarn{SfxKeys::Sfx_CoinEarn};
};
CatalogState& Catalog() {
    SoundAssets::Register();
    return Engine::Runtime::Current().Get<CatalogState>();
}

Engine::Task<std::shared_ptr<SfxDef>> LoadDef(std::string address) {
    SoundAssets::Register();
    return Core::AddressableUtils::LoadAssetAsync<SfxDef>(std::move(address));
}

// Address and task are taken by value because the coroutine outlives the call that started it. The
// address serves only the error text.
Engine::Task<void> PlayWhenLoaded(ISfxPlayer* self, std::string address, Engine::Task<std::shared_ptr<SfxDef>> pending) {
    std::shared_ptr<SfxDef> def;
    try {
        def = co_await std::move(pending);
    } catch (const std::exception& e) {
        throw Engine::AssetError("효과음을 불러올 수 없습니다: " + address + " (" + e.what() + ")");
    }
    // The installed player of this runtime plays it (the one that asked may be gone).
    (void)self;
    SfxPlayer::Inst().Play(def);
}
}  // namespace

SfxPlayerInstance::SfxPlayerInstance() {
    _audioSources.reserve(InitialCapacity);
    AudioMaster::EnsureSetUp();
}

Engine::AudioSource* SfxPlayerInstance::PoolSource(std::size_t i) const {
    return i < _audioSources.size() ? _audioSources[i].get() : nullptr;
}

Engine::AudioSource* SfxPlayerInstance::TakeSource() {
    auto addSource = [this](Engine::GameObject* go) {
        auto* source = go->AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(false);
        source->SetOutputAudioMixerGroup(AudioMaster::Sfx());
        _audioSources.emplace_back(source);
        return source;
    };
    // With no host object, on the first play or once it is gone, the old entries are useless
    // because they were components of that host. They are dropped before a new host gets its first
    // source.
    if (!_object) {
        _audioSources.clear();
        auto* go = Engine::GameObject::Create("SfxPlayer");
        Engine::DontDestroyOnLoad(go);
        _object = Engine::Ref<Engine::GameObject>(go);
        return addSource(go);
    }
    for (auto& s : _audioSources) {
        // Empty references are passed over but stay in the vector, so PoolSize still counts them.
        if (s && !s->isPlaying()) return s.get();
    }
    return addSource(_object.get());
}

void SfxPlayerInstance::Play(const std::shared_ptr<SfxDef>& def) {
    // This test comes before the null check, so a null definition is logged only while the player
    // can actually play.
    if (IsDisposed || AudioMaster::IsNotInitialized()) return;
    if (!def) {
        g_logger.Error("플레이하려는 SFX가 존재하지 않습니다.");
        return;
    }
    auto* source = TakeSource();
    // Every setting is written on each play, since a reused source still carries the values of its
    // previous effect.
    source->SetClip(def->Clip);
    source->SetTime(def->StartTime);
    source->SetVolume(def->Volume);
    source->SetPitch(def->Pitch);
    if (def->Delay != 0) source->PlayDelayed(def->Delay);
    else source->Play();
}

Engine::Task<std::shared_ptr<SfxDef>> SfxPlayerInstance::LoadAsync(const std::string& address) { return LoadDef(address); }

void SfxPlayerInstance::LoadAndPlayAsync(const std::string& address) {
    PlayWhenLoaded(this, address, LoadDef(address)).Forget();
}

void SfxPlayerInstance::LoadAndPlayAsync(Engine::Task<std::shared_ptr<SfxDef>> pending) {
    // The address of a load started elsewhere is unknown here, so this text takes its place in the
    // error message.
    PlayWhenLoaded(this, std::string("(pending load)"), std::move(pending)).Forget();
}

void SfxPlayerInstance::Dispose() {
    if (IsDisposed) return;
    // The flag makes a second call do nothing and stops later plays from building a new host
    // object.
    IsDisposed = true;
    if (_object) Engine::Destroy(_object.get());
    _audioSources.clear();
}

Engine::Task<std::shared_ptr<SfxDef>> GlobalSfxCache::GetAsync(std::string address) {
    std::shared_ptr<CacheLoad> load;
    {
        // The map reference and iterator end with this block. Other requests may insert and rehash
        // during an await, but the shared load pointer stays valid.
        auto& cache = Cache()._cache;
        auto it = cache.find(address);
        if (it != cache.end()) load = it->second;
    }
    if (load) {
        if (load->Done && load->Def) co_return load->Def;
        // Someone else's load: wait for it, once a frame.
        while (!load->Done) co_await Engine::NextFrame();
        // Waiters hold the load themselves, so they can read its error even after the entry has
        // left the map.
        if (!load->Def) throw Engine::AssetError("효과음을 불러올 수 없습니다: " + address + " (" + load->Error + ")");
        co_return load->Def;
    }
    load = std::make_shared<CacheLoad>();
    // The entry goes in before the await, so a request arriving meanwhile finds it and does not
    // start a second load.
    Cache()._cache[address] = load;
    try {
        load->Def = co_await LoadDef(address);
        // A load that ends without a definition is treated as a failure, so waiters get an error
        // text for it too.
        if (!load->Def) throw Engine::AssetError("empty definition");
    } catch (const std::exception& e) {
        load->Error = e.what();
    }
    // Waiters poll this flag, so it is set only once Def or Error has its final value.
    load->Done = true;
    if (!load->Def) {
        // A failed address is loaded again by the next request.
        if (auto* c = Engine::Runtime::FindCurrent<CacheState>()) {
            auto it = c->_cache.find(address);
            // Only this very load is removed; a newer one stored under the same address stays.
            if (it != c->_cache.end() && it->second == load) c->_cache.erase(it);
        }
        g_cacheLogger.Error("효과음을 불러올 수 없습니다: " + address);
        throw Engine::AssetError("효과음을 불러올 수 없습니다: " + address + " (" + load->Error + ")");
    }
    co_return load->Def;
}

std::size_t GlobalSfxCache::Count() { return Cache()._cache.size(); }

void CommonSfxCatalog::Prewarm() {
    auto& c = Catalog();
    c._bbong.Prewarm();
    c._coinEarn.Prewarm();
}
std::shared_ptr<SfxDef> CommonSfxCatalog::Bbong() { return Catalog()._bbong.Result(); }
std::shared_ptr<SfxDef> CommonSfxCatalog::CoinEarn() { return Catalog()._coinEarn.Result(); }

void PlaySfxOnLifecycleEvent::OnEnable() {
    // Null means no sound was assigned. Testing it here keeps Play from logging it as an error.
    if (_playOnEnable) SfxPlayer::Inst().Play(_playOnEnable);
}
void PlaySfxOnLifecycleEvent::OnDisable() {
    if (_playOnDisable) SfxPlayer::Inst().Play(_playOnDisable);
}

void AnimationCommonEventHandler::OnAnimationEvent(const Engine::AnimationEvent& e) {
    if (e.functionName == "PlaySfx") {
        SfxPlayer::SafePlay(e.stringParameter);
    } else if (e.functionName == "TapticImpact") {
        const int strength = e.intParameter;
        // The range is tested before the cast: 0, 1 and 2 map to Light, Medium and Heavy, while -1
        // or 3 gives no haptic.
        if (strength >= 0 && strength <= 2) Taptic::Impact(static_cast<ImpactFeedback>(strength));
    }
}

}  // namespace Framework
