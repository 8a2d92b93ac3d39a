#pragma once
// Background music: one piece at a time, requested by address, with a one-second
// cross-fade between two alternating sources. An address holds a BgmDef (one clip
// that loops) or a BgmTrack (items in random order without repeats, each with extra
// plays, and a pause of real time between different items). VolumeMultiplier ducks
// the music without touching the fades.
//
// Every play, stop and dispose raises Token; a load, a wait for the audio master or a
// track loop that finds the token changed gives up, so an overtaken request does
// nothing. The object "BgmPlayer" with the two sources survives scene loads.
//
// BgmPlayer::Initialize/Dispose are called by the application's service manager, which
// also calls Inst()->Update() once a frame. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Framework {

class BgmDef;
class BgmTrack;
class MusicAsset;

class BgmPlayerInstance : public std::enable_shared_from_this<BgmPlayerInstance> {
public:
    static constexpr float CrossFadeSeconds = 1.0f;
    static constexpr float StopAllFadeSeconds = 2.0f;
    static constexpr double TrackPollSeconds = 0.05;

    BgmPlayerInstance();
    ~BgmPlayerInstance();
    BgmPlayerInstance(const BgmPlayerInstance&) = delete;
    BgmPlayerInstance& operator=(const BgmPlayerInstance&) = delete;

    int Token = 0;
    bool IsDisposed = false;
    std::string AddressToPlay;
    float VolumeMultiplier = 1;

    // The new request's token, or -1 when ignored (disposed, or the address already asked for).
    int Play(const std::string& address);
    void Stop();
    void FadeOutAndStopAll();
    Engine::Tweener<float> DOImposeDucking(float targetMultiplier, float duration);
    Engine::Tweener<float> DOLiftDucking(float duration);
    void Update();
    void Dispose();

    // For tests and diagnostics.
    bool IsInitialized() const { return _isInitialized; }
    int CurrentIndex() const { return _currentIndex; }
    float BaseVolume() const { return _baseVolume; }
    Engine::AudioSource* Source(int index) const;

private:
    void Initialize();
    void Load(int token, std::string address);
    void OnLoaded(int token, const std::shared_ptr<MusicAsset>& asset);
    void PlayDef(Engine::AudioSource* source, const BgmDef& def, bool fadeIn);
    void KillSourceTweens(Engine::AudioSource* source);
    void FadeOutAndRelease(Engine::AudioSource* source, float seconds);
    bool Current(int token) const { return !IsDisposed && token == Token; }
    friend struct BgmTrackLoop;
    friend class BgmPlayer;

    Engine::Ref<Engine::GameObject> _object;
    std::vector<Engine::Ref<Engine::AudioSource>> _audioSources;
    bool _isInitialized = false;
    int _currentIndex = -1;
    float _baseVolume = 1;
};

class BgmPlayer {
public:
    static void Initialize();
    static void Dispose();
    // Null before Initialize and after Dispose.
    static BgmPlayerInstance* Inst();
};

// Requests _clipToPlay when enabled.
class BgmPlayBehaviour : public Engine::Component {
public:
    std::string _clipToPlay;

protected:
    void OnEnable() override;
};

// Requests ClipToPlay when enabled; when disabled, asks again for what played before,
// unless another request took over in between.
class BgmPlayRestoreBehaviour : public Engine::Component {
public:
    std::string ClipToPlay;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _clipToRestore;
    int _token = -1;
};

// Ducks the music while enabled.
class BgmDuckingBehaviour : public Engine::Component {
public:
    float _fadeOutDuration = 1;
    float _fadeInDuration = 1;
    float _targetVolume = 0.7f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Framework
