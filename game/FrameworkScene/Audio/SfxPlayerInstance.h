#pragma once
// The game's sound-effect player: plays definitions on a pool of audio sources routed
// to the effect group (the object "SfxPlayer", made on the first play, survives scene
// loads). A free source (first in pool order) is reused; when every source sounds, one
// more is added, so frequent effects make no objects. Requests before the audio master
// is ready, or after Dispose, are dropped without a message.
//
// GlobalSfxCache keeps definitions loaded by address for the whole run; the first
// request of an address loads it, requests during that load wait for it, and a failed
// load fails every waiter (the next request loads again). CommonSfxCatalog holds the
// two sounds of the earn effects, prewarmed at launch.
//
// State of the current Engine::Runtime; main thread only.
#include <memory>
#include <string>
#include <vector>

#include "FrameworkScene/SfxPlayer.h"
#include "engine/Animation/AnimationEvent.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Framework {

class SfxDef;

class SfxPlayerInstance final : public ISfxPlayer {
public:
    static constexpr std::size_t InitialCapacity = 8;
    SfxPlayerInstance();

    bool IsDisposed = false;

    void Play(const std::shared_ptr<SfxDef>& def) override;
    // Starts loading the definition at the address.
    Engine::Task<std::shared_ptr<SfxDef>> LoadAsync(const std::string& address);
    // Detached: loads and plays. A failed load goes to the handler of unobserved task
    // failures, with the address in its message.
    void LoadAndPlayAsync(const std::string& address) override;
    void LoadAndPlayAsync(Engine::Task<std::shared_ptr<SfxDef>> pending);
    void Dispose();

    // The pool (tests, diagnostics).
    std::size_t PoolSize() const { return _audioSources.size(); }
    Engine::AudioSource* PoolSource(std::size_t i) const;

private:
    Engine::AudioSource* TakeSource();
    Engine::Ref<Engine::GameObject> _object;
    std::vector<Engine::Ref<Engine::AudioSource>> _audioSources;
};

// The effect addresses the code plays by name.
struct SfxKeys {
    static constexpr const char* Sfx_Applause = "Sfx_Applause";
    static constexpr const char* Sfx_Bbong = "Sfx_Bbong";
    static constexpr const char* Sfx_BookClose = "Sfx_BookClose";
    static constexpr const char* Sfx_Bush = "Sfx_Bush";
    static constexpr const char* Sfx_Cling = "Sfx_Cling";
    static constexpr const char* Sfx_CoinEarn = "Sfx_CoinEarn";
    static constexpr const char* Sfx_Mystery = "Sfx_Mystery";
    static constexpr const char* Sfx_Reveal = "Sfx_Reveal";
    static constexpr const char* Sfx_CartoonSpringBounce = "Sfx_CartoonSpringBounce";
    static constexpr const char* Sfx_DrumHitBounce = "Sfx_DrumHitBounce";
    static constexpr const char* Sfx_PurchaseSuccess = "Sfx_PurchaseSuccess";
    static constexpr const char* Sfx_OtherlandEntrance_StatueDrag = "Sfx_OtherlandEntrance_StatueDrag";
    static constexpr const char* Sfx_OtherlandEntrance_SecretRevealed = "Sfx_OtherlandEntrance_SecretRevealed";
    static constexpr const char* Sfx_NonogramSkin_Premium_Bush = "Sfx_NonogramSkin_Premium_Bush";
};

class GlobalSfxCache {
public:
    static constexpr std::size_t InitialCapacity = 32;
    static Engine::Task<std::shared_ptr<SfxDef>> GetAsync(std::string address);
    // Addresses held or loading (tests).
    static std::size_t Count();
};

class CommonSfxCatalog {
public:
    // Starts both loads unless they were requested already.
    static void Prewarm();
    // The loaded definition, waiting synchronously for a load still running; null
    // (logged) when it failed.
    static std::shared_ptr<SfxDef> Bbong();
    static std::shared_ptr<SfxDef> CoinEarn();
};

// Plays a definition when its object is enabled and another when it is disabled.
class PlaySfxOnLifecycleEvent : public Engine::Component {
public:
    std::shared_ptr<SfxDef> _playOnEnable;
    std::shared_ptr<SfxDef> _playOnDisable;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Animation events: "PlaySfx" (an address in the string parameter) loads and plays it;
// "TapticImpact" (the strength in the int parameter) gives an impact haptic.
class AnimationCommonEventHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    void OnAnimationEvent(const Engine::AnimationEvent& e) override;
};

}  // namespace Framework
