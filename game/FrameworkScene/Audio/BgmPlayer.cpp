/*
 * Plays the requested music on two alternating sources. Play fades out the old source, picks the
 * other one and raises the token; Load fetches the asset, and OnLoaded either loops a single piece
 * through PlayDef or hands a track to BgmTrackLoop. The playing source's volume is _baseVolume,
 * moved by the fades, times VolumeMultiplier, moved by ducking, and Update writes the product each
 * time it is called. A source being left behind is faded on its own volume instead. Callbacks and
 * coroutines hold weak references and check the token after waiting.
 */
#include "FrameworkScene/Audio/BgmPlayer.h"

#include <cmath>

#include "Core/DebugLogger.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "engine/Assets/Addressables.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tweens.h"

namespace Framework {

namespace {
const Core::DebugLogger g_logger("BgmPlayer");

struct PlayerState {
    std::shared_ptr<BgmPlayerInstance> Inst;
    void OnRuntimeShutdown() {
        if (Inst) Inst->Dispose();
        Inst.reset();
    }
};
PlayerState* FindState() { return Engine::Runtime::FindCurrent<PlayerState>(); }

// Draws an item of the track: a new cycle when every item has played.
const BgmTrack::Item& Draw(BgmTrack& track) {
    // With three items, flags 0, 1 and 2 are set and each draw clears one; the fourth draw finds
    // none and sets them again. An item may therefore end one cycle and open the next. The list
    // must not be empty, as the draw indexes into it.
    if (!track.PlayableFlag.Any()) {
        for (int i = 0; i < static_cast<int>(track.List.size()); ++i) track.PlayableFlag.Set(i);
    }
    int index = track.PlayableFlag.Random();
    track.PlayableFlag.Unset(index);
    return track.List[static_cast<std::size_t>(index)];
}
}  // namespace

// The loop that plays a track on one source for as long as its request is current.
struct BgmTrackLoop {
    static Engine::Task<void> Run(std::weak_ptr<BgmPlayerInstance> weak, int token, Engine::Ref<Engine::AudioSource> source,
                                  std::shared_ptr<BgmTrack> track) {
        // Returns a plain pointer without keeping the player alive, so it must be asked again
        // after each co_await and its result not kept across one.
        auto alive = [&]() -> BgmPlayerInstance* {
            auto p = weak.lock();
            if (!p || !p->Current(token) || !source) return nullptr;
            return p.get();
        };
        const BgmTrack::Item* item = &Draw(*track);
        std::shared_ptr<BgmDef> def = item->BgmDef;
        // Repeat counts the plays after the first: with 2, the first item is heard here and twice
        // more as the count falls to 1 and 0, and then a new item is drawn.
        int repeats = item->Repeat;
        if (auto* p = alive()) p->PlayDef(source.get(), *def, true);
        else co_return;
        for (;;) {
            // The moment one second before the item ends. A 60 second clip at pitch 1 with a delay
            // of 0.5 gives 59.5 seconds from now; at pitch 2 it gives 29.5. The floor of 0.05
            // keeps a zero or negative pitch out of the division, and a clip shorter than the fade
            // gives a negative wait, which is cut to 0 below.
            const double target = Engine::Time::time() + def->Clip->length() / std::max(0.05f, def->Pitch) + def->Delay -
                                  BgmPlayerInstance::CrossFadeSeconds;
            // A delay on the game clock rather than a per-frame check, so that the frame
            // loop may sleep while the item plays.
            co_await Engine::Delay(std::max(0.0, target - Engine::Time::time()), Engine::DelayType::Scaled);
            if (!alive()) co_return;
            std::shared_ptr<BgmDef> next = def;
            if (repeats <= 0) {
                item = &Draw(*track);
                next = item->BgmDef;
                repeats = item->Repeat;
            }
            // A destroyed source counts as stopped, so these waits cannot hang on one.
            auto stopped = [&source] { return !source || !source->isPlaying(); };
            // The same piece again runs to its natural end and restarts at full volume, without a
            // fade or an intermission.
            if (next == def) {
                while (!stopped()) {
                    co_await Engine::Delay(BgmPlayerInstance::TrackPollSeconds, Engine::DelayType::Realtime);
                    if (!alive()) co_return;
                }
                --repeats;
                // alive() cannot be null here: it was checked after the last co_await, and nothing
                // has given up control since.
                alive()->PlayDef(source.get(), *def, false);
                continue;
            }
            if (source->isPlaying()) {
                // The item fades out through the fade volume, which the per-frame step
                // carries into the source, so the two never fight over the volume.
                std::weak_ptr<BgmPlayerInstance> w = weak;
                Engine::Ref<Engine::AudioSource> src = source;
                Engine::Tweens::To([w] { auto q = w.lock(); return q ? q->_baseVolume : 0.0f; },
                                   [w](float v) { if (auto q = w.lock()) q->_baseVolume = v; }, 0.0f,
                                   BgmPlayerInstance::CrossFadeSeconds)
                    .SetTarget(source.get(), [src] { return static_cast<bool>(src); })
                    .OnComplete([w, src, token] {
                        // The token is checked again because the sources alternate, and a later
                        // request may by now be playing on this one.
                        auto q = w.lock();
                        if (q && q->Current(token) && src) src->Stop();
                    });
            }
            while (!stopped()) {
                co_await Engine::Delay(BgmPlayerInstance::TrackPollSeconds, Engine::DelayType::Realtime);
                if (!alive()) co_return;
            }
            // The next item's own Delay, applied by PlayDef, comes on top of this pause.
            co_await Engine::Delay(track->IntermissionTime, Engine::DelayType::Realtime);
            if (!alive()) co_return;
            def = next;
            alive()->PlayDef(source.get(), *def, true);
        }
    }
};


BgmPlayerInstance::BgmPlayerInstance() {
    auto* go = Engine::GameObject::Create("BgmPlayer");
    for (int i = 0; i < 2; ++i) {
        auto* source = go->AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(false);
        _audioSources.emplace_back(source);
    }
    Engine::DontDestroyOnLoad(go);
    _object = Engine::Ref<Engine::GameObject>(go);
    // Made through BgmPlayer::Initialize, which waits for the audio master when needed.
    if (AudioMaster::IsInitialized()) Initialize();
}

// The scene object is destroyed by Dispose, not here, so the owner calls Dispose before dropping
// its pointer.
BgmPlayerInstance::~BgmPlayerInstance() = default;

// Setting the flag also releases a request made earlier, as the waiting loop in Play polls it.
void BgmPlayerInstance::Initialize() {
    _isInitialized = true;
    for (auto& s : _audioSources) {
        if (s) s->SetOutputAudioMixerGroup(AudioMaster::Bgm());
    }
}

Engine::AudioSource* BgmPlayerInstance::Source(int index) const {
    if (index < 0 || index >= static_cast<int>(_audioSources.size())) return nullptr;
    return _audioSources[static_cast<std::size_t>(index)].get();
}

// Touches the current source alone. The other one may be fading out on its own volume, which a
// write from here would undo.
void BgmPlayerInstance::Update() {
    if (_currentIndex == -1) return;
    if (auto* s = Source(_currentIndex)) s->SetVolume(VolumeMultiplier * _baseVolume);
}

// The fades of a source use that source as their target, so one call ends them whether they move
// its own volume or _baseVolume. Ducking has the player as its target and goes on.
void BgmPlayerInstance::KillSourceTweens(Engine::AudioSource* source) { Engine::Tweens::Kill(source); }

void BgmPlayerInstance::FadeOutAndRelease(Engine::AudioSource* source, float seconds) {
    // A fade-in still running must end first: it moves _baseVolume, which the next piece is about
    // to use.
    KillSourceTweens(source);
    Engine::Ref<Engine::AudioSource> src(source);
    // Starts from the volume heard now, ducking included, so the fade begins without a jump.
    Engine::Tweens::To([src] { return src ? src->volume() : 0.0f; }, [src](float v) { if (src) src->SetVolume(v); }, 0.0f, seconds)
        .SetTarget(source, [src] { return static_cast<bool>(src); })
        .OnComplete([src] {
            if (!src) return;
            src->Stop();
            src->SetClip(nullptr);
        });
}

int BgmPlayerInstance::Play(const std::string& address) {
    if (IsDisposed || address == AddressToPlay) return -1;
    AddressToPlay = address;
    if (_currentIndex != -1) {
        auto* current = Source(_currentIndex);
        if (current && current->isPlaying()) FadeOutAndRelease(current, CrossFadeSeconds);
    }
    // Goes from -1 to 0, then 1, then 0 again.
    _currentIndex = (_currentIndex + 1) % 2;
    if (auto* next = Source(_currentIndex)) {
        // Two quick changes come back to a source that is still fading: A on 0, B on 1, then C on
        // 0 within a second. A is cut off there, and its fade is killed so that its completion
        // cannot stop C.
        if (next->isPlaying()) {
            KillSourceTweens(next);
            next->Stop();
            next->SetClip(nullptr);
        }
        next->SetVolume(0);
    }
    const int token = ++Token;
    if (_isInitialized) {
        Load(token, address);
    } else {
        std::weak_ptr<BgmPlayerInstance> weak = weak_from_this();
        // The lambda captures nothing and takes its values as parameters, which the coroutine
        // copies; captures would die with the lambda at the end of this statement.
        [](std::weak_ptr<BgmPlayerInstance> w, int t, std::string a) -> Engine::Task<void> {
            for (;;) {
                auto p = w.lock();
                if (!p || !p->Current(t)) co_return;
                if (p->_isInitialized) {
                    p->Load(t, std::move(a));
                    co_return;
                }
                // Lets go of the player before waiting, so that the wait does not keep a dropped
                // one alive.
                p.reset();
                co_await Engine::NextFrame();
            }
        }(weak, token, address).Forget();
    }
    return token;
}

void BgmPlayerInstance::Load(int token, std::string address) {
    std::weak_ptr<BgmPlayerInstance> weak = weak_from_this();
    auto op = Engine::Addressables::LoadAssetAsync<MusicAsset>(std::move(address));
    op.Completed([weak, token](const Engine::AsyncOperationHandle<MusicAsset>& h) {
        auto p = weak.lock();
        if (!p || !p->Current(token) || h.Status() != Engine::AsyncOperationStatus::Succeeded) return;
        p->OnLoaded(token, h.Result());
    });
}

void BgmPlayerInstance::OnLoaded(int token, const std::shared_ptr<MusicAsset>& asset) {
    // Still the source that Play chose: Load has checked the token, and a change of _currentIndex
    // comes with a new token.
    auto* source = Source(_currentIndex);
    if (!source || !asset) return;
    if (auto def = std::dynamic_pointer_cast<BgmDef>(asset)) {
        source->SetLoop(true);
        PlayDef(source, *def, true);
    } else if (auto track = std::dynamic_pointer_cast<BgmTrack>(asset)) {
        // The track loop waits for the source to stop playing, which a looping source would not do
        // by itself.
        source->SetLoop(false);
        BgmTrackLoop::Run(weak_from_this(), token, Engine::Ref<Engine::AudioSource>(source), track).Forget();
    } else {
        g_logger.Error(std::string("알 수 없는 음원 타입입니다: ") + asset->KindName());
    }
}

void BgmPlayerInstance::PlayDef(Engine::AudioSource* source, const BgmDef& def, bool fadeIn) {
    // Ends the earlier fades before _baseVolume is set, or they would go on moving it.
    KillSourceTweens(source);
    source->Stop();
    if (fadeIn) {
        _baseVolume = 0;
        std::weak_ptr<BgmPlayerInstance> w = weak_from_this();
        Engine::Ref<Engine::AudioSource> src(source);
        // The fade is delayed by the same Delay as the sound below, so it begins when the piece is
        // heard and not during the silence before it.
        Engine::Tweens::To([w] { auto q = w.lock(); return q ? q->_baseVolume : 0.0f; },
                           [w](float v) { if (auto q = w.lock()) q->_baseVolume = v; }, def.Volume, def.FadeInDuration)
            .SetDelay(def.Delay)
            .SetTarget(source, [src] { return static_cast<bool>(src); });
    } else {
        _baseVolume = def.Volume;
    }
    // Written at once, so that the piece does not start at the source's previous volume and wait
    // for the next Update.
    source->SetVolume(_baseVolume * VolumeMultiplier);
    source->SetClip(def.Clip);
    source->SetPitch(def.Pitch);
    if (def.Delay != 0) source->PlayDelayed(def.Delay);
    else source->Play();
}

void BgmPlayerInstance::Stop() {
    // Clearing the address lets the same piece be requested again; Play ignores an address equal
    // to this one.
    AddressToPlay.clear();
    _currentIndex = -1;
    ++Token;
    for (auto& s : _audioSources) {
        if (!s || !s->isPlaying()) continue;
        KillSourceTweens(s.get());
        s->Stop();
        s->SetClip(nullptr);
        s->SetVolume(0);
    }
}

void BgmPlayerInstance::FadeOutAndStopAll() {
    AddressToPlay.clear();
    // With no current source, Update leaves the volumes alone and the fades below can run down.
    _currentIndex = -1;
    ++Token;
    for (auto& s : _audioSources) {
        if (s && s->isPlaying()) FadeOutAndRelease(s.get(), StopAllFadeSeconds);
    }
}

Engine::Tweener<float> BgmPlayerInstance::DOImposeDucking(float targetMultiplier, float duration) {
    // Replaces a ducking still under way. The new one starts from the present multiplier, so
    // lifting halfway through a duck goes back up without a jump.
    Engine::Tweens::Kill(this);
    std::weak_ptr<BgmPlayerInstance> w = weak_from_this();
    auto tween = Engine::Tweens::To([w] { auto q = w.lock(); return q ? q->VolumeMultiplier : 1.0f; },
                                    [w](float v) { if (auto q = w.lock()) q->VolumeMultiplier = v; }, targetMultiplier, duration);
    tween.SetTarget(this, [w] { return !w.expired(); });
    return tween;
}

Engine::Tweener<float> BgmPlayerInstance::DOLiftDucking(float duration) { return DOImposeDucking(1.0f, duration); }

void BgmPlayerInstance::Dispose() {
    if (IsDisposed) return;
    // From here Current is false whatever the token, so pending loads, waits and track loops give
    // up when they next check.
    IsDisposed = true;
    Engine::Tweens::Kill(this);
    for (auto& s : _audioSources) {
        if (s) KillSourceTweens(s.get());
    }
    if (_object) Engine::Destroy(_object.get());
    ++Token;
}

void BgmPlayer::Initialize() {
    auto& s = Engine::Runtime::Current().Get<PlayerState>();
    // A second call replaces the player; the old one is disposed first so that its object and
    // fades do not linger.
    if (s.Inst) s.Inst->Dispose();
    s.Inst = std::shared_ptr<BgmPlayerInstance>(new BgmPlayerInstance());
    // The constructor could not hand out a weak reference yet: wait for the master now.
    if (!s.Inst->IsInitialized()) {
        std::weak_ptr<BgmPlayerInstance> weak = s.Inst;
        [](std::weak_ptr<BgmPlayerInstance> w) -> Engine::Task<void> {
            co_await AudioMaster::WaitForInitializationAsync();
            // Checked again after the wait, during which the player may have been dropped or
            // disposed.
            if (auto p = w.lock(); p && !p->IsDisposed && !p->IsInitialized()) p->Initialize();
        }(weak).Forget();
    }
}

void BgmPlayer::Dispose() {
    if (auto* s = FindState()) {
        if (s->Inst) s->Inst->Dispose();
        s->Inst.reset();
    }
}

BgmPlayerInstance* BgmPlayer::Inst() {
    auto* s = FindState();
    return s ? s->Inst.get() : nullptr;
}

void BgmPlayBehaviour::OnEnable() {
    if (auto* p = BgmPlayer::Inst()) p->Play(_clipToPlay);
}

void BgmPlayRestoreBehaviour::OnEnable() {
    auto* p = BgmPlayer::Inst();
    if (!p) return;
    // Read before Play, which overwrites it.
    _clipToRestore = p->AddressToPlay;
    _token = p->Play(ClipToPlay);
}

void BgmPlayRestoreBehaviour::OnDisable() {
    auto* p = BgmPlayer::Inst();
    if (!p) return;
    // If Play returned 5 and another request has since raised the token to 6, nothing is restored.
    // The same holds when ClipToPlay was already the requested piece: Play gave -1, which Token,
    // counting up from 0, does not match. With nothing requested before, the address is empty and
    // the present music goes on.
    if (p->Token == _token && !_clipToRestore.empty()) p->Play(_clipToRestore);
}

void BgmDuckingBehaviour::OnEnable() {
    // _targetVolume is a multiplier, not a final volume: 0.7 on a piece with volume 0.5 gives
    // 0.35.
    if (auto* p = BgmPlayer::Inst()) p->DOImposeDucking(_targetVolume, _fadeOutDuration);
}

void BgmDuckingBehaviour::OnDisable() {
    if (auto* p = BgmPlayer::Inst()) p->DOLiftDucking(_fadeInDuration);
}

}  // namespace Framework
