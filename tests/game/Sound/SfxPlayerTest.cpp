/*
 * Plays short effects from a pool of sources that grows when all are busy and otherwise reuses the
 * first free one. A sound reaches the player either as a ready definition or as an address that
 * loads first and plays some frames later. The cache shares one load among callers, and the
 * catalog keeps two common sounds ready. Lifecycle, popup and animation components are driven
 * through the same installed player. Apart from the test of early requests, the audio master is
 * made ready first, because plays before that are dropped.
 */
#include "SoundFixture.h"

#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Task.h"

using namespace Framework;
using SoundTest::SoundFixture;

namespace {

class SfxPlayerTest : public SoundFixture {
protected:
    // The cast to the concrete player gives access to its pool, which the tests inspect. A failed
    // ASSERT leaves only this function, not the test that called it.
    void Start() {
        ReadyMaster();
        SfxPlayer::Initialize();
        P = dynamic_cast<SfxPlayerInstance*>(&SfxPlayer::Inst());
        ASSERT_NE(P, nullptr);
    }
    std::shared_ptr<SfxDef> Def(const std::string& name, float seconds) {
        auto d = std::make_shared<SfxDef>(name);
        d->Clip = SoundTest::Tone(name, seconds);
        return d;
    }
    int Sounding() const {
        int n = 0;
        for (std::size_t i = 0; i < P->PoolSize(); ++i) n += P->PoolSource(i)->isPlaying() ? 1 : 0;
        return n;
    }
    SfxPlayerInstance* P = nullptr;
};

// Three plays with no frame between them each find the existing sources busy, so the pool grows to
// three. After 0.5 s the 0.3 s clips are over, and two new plays take sources 0 and 1 while 2
// stays idle.
TEST_F(SfxPlayerTest, OverlappingPlaysGrowThePoolAndLaterPlaysReuseTheFirstFreeSource) {
    Start();
    auto tick = Def("Tick", 0.3f);
    for (int i = 0; i < 3; ++i) P->Play(tick);
    EXPECT_EQ(P->PoolSize(), 3u);
    EXPECT_EQ(Sounding(), 3);
    EXPECT_NE(Engine::GameObject::Find("SfxPlayer"), nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(P->PoolSource(i)->outputAudioMixerGroup(), AudioMaster::Sfx());
        EXPECT_FALSE(P->PoolSource(i)->loop());
    }
    Seconds(0.5);
    EXPECT_EQ(Sounding(), 0);
    P->Play(tick);
    P->Play(tick);
    EXPECT_EQ(P->PoolSize(), 3u);
    EXPECT_TRUE(P->PoolSource(0)->isPlaying());
    EXPECT_TRUE(P->PoolSource(1)->isPlaying());
    EXPECT_FALSE(P->PoolSource(2)->isPlaying());
}

TEST_F(SfxPlayerTest, DelayAndStartTimeShapeThePlay) {
    Start();
    auto late = Def("Late", 1.0f);
    late->Delay = 0.2f;
    P->Play(late);
    auto* source = P->PoolSource(0);
    Seconds(0.1);
    // A source has a negative voice id until its sound really begins. At 0.1 s the 0.2 s delay is
    // still running; at 0.25 s it is over.
    EXPECT_LT(source->CurrentVoice(), 0) << "no sound during the delay";
    Seconds(0.15);
    EXPECT_GE(source->CurrentVoice(), 0);
    auto skip = Def("Skip", 1.0f);
    skip->StartTime = 0.1f;
    P->Play(skip);
    // "Late" is still sounding on source 0, so the second play gets source 1. Its voice must begin
    // 0.1 s into the clip, at the start time, and not after a wait.
    auto* second = P->PoolSource(1);
    const auto* voice = Silent().Find(second->CurrentVoice());
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->Start.Position, 0.1, 1e-6);
}

// Covers three kinds of refused play. A play before the master is ready is dropped without a log
// and is not queued, since the pool is still empty after the mixer arrives. A null definition is
// logged. A play after Dispose creates no source.
TEST_F(SfxPlayerTest, RequestsBeforeTheMasterOrAfterDisposeAndMissingDefinitions) {
    ProvideMixer();
    SfxPlayer::Initialize();
    auto* p = dynamic_cast<SfxPlayerInstance*>(&SfxPlayer::Inst());
    p->Play(Def("Early", 0.3f));  // master not ready: dropped silently
    EXPECT_EQ(p->PoolSize(), 0u);
    EXPECT_TRUE(Errors.empty());
    Frames(1);
    p->Play(nullptr);
    EXPECT_TRUE(Logged("플레이하려는 SFX가 존재하지 않습니다."));
    p->Dispose();
    p->Play(Def("Late", 0.3f));
    EXPECT_EQ(p->PoolSize(), 0u);
}

TEST_F(SfxPlayerTest, LoadAndPlayByAddressAndAFailedLoadReportsItsAddress) {
    Start();
    AddSfx("Sfx_Good", 0.3f);
    AddFailingSfx("Sfx_Broken");
    P->LoadAndPlayAsync("Sfx_Good");
    P->LoadAndPlayAsync("Sfx_Broken");
    P->LoadAndPlayAsync("Sfx_NotThere");
    Frames(2);
    // Only the good address takes a source. Each failure must name its address in the log, because
    // the caller does not wait for a result here.
    EXPECT_EQ(P->PoolSize(), 1u);
    EXPECT_EQ(P->PoolSource(0)->clip()->GetName(), "Sfx_Good");
    EXPECT_TRUE(Logged("Sfx_Broken"));
    EXPECT_TRUE(Logged("Sfx_NotThere"));
}

// The second request arrives while the first load is still running and joins it, so both get the
// same definition from one build. Once held, a definition is returned in a completed task without
// stepping a frame.
TEST_F(SfxPlayerTest, CacheLoadsOnceForCallersInOneFrame) {
    Start();
    AddSfx("Sfx_A", 0.3f);
    auto first = GlobalSfxCache::GetAsync("Sfx_A");
    auto second = GlobalSfxCache::GetAsync("Sfx_A");
    Frames(3);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(Loads["Sfx_A"], 1);
    auto third = GlobalSfxCache::GetAsync("Sfx_A");
    EXPECT_TRUE(third.IsCompletedSuccessfully()) << "a held definition is given at once";
    EXPECT_EQ(third.Result(), first.Result());
}

// Both callers share one failed load and both must be told. The failure is not kept: the cache
// stays empty, so a later request builds again and the load count goes from 1 to 2.
TEST_F(SfxPlayerTest, AFailedCacheLoadFailsEveryWaiterAndTheNextRequestLoadsAgain) {
    Start();
    AddFailingSfx("Sfx_Bad");
    auto first = GlobalSfxCache::GetAsync("Sfx_Bad");
    auto second = GlobalSfxCache::GetAsync("Sfx_Bad");
    Frames(4);
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(second.IsFaulted()) << "a waiter of a failed load must not wait for ever";
    EXPECT_TRUE(Logged("Sfx_Bad"));
    EXPECT_EQ(Loads["Sfx_Bad"], 1);
    auto again = GlobalSfxCache::GetAsync("Sfx_Bad");
    Frames(2);
    EXPECT_TRUE(again.IsFaulted());
    EXPECT_EQ(Loads["Sfx_Bad"], 2);
    EXPECT_EQ(GlobalSfxCache::Count(), 0u);
}

TEST_F(SfxPlayerTest, CommonCatalogPrewarmsAndGivesItsTwoSounds) {
    Start();
    AddSfx("Sfx_Bbong", 0.2f);
    AddSfx("Sfx_CoinEarn", 0.2f);
    CommonSfxCatalog::Prewarm();
    CommonSfxCatalog::Prewarm();
    // No frame has been stepped since Prewarm, so the getter has to finish the load itself. The
    // counts below show that neither this nor the second Prewarm loads a sound twice.
    ASSERT_NE(CommonSfxCatalog::Bbong(), nullptr);  // waits synchronously if needed
    Frames(2);
    ASSERT_NE(CommonSfxCatalog::CoinEarn(), nullptr);
    EXPECT_EQ(CommonSfxCatalog::CoinEarn()->GetName(), "Sfx_CoinEarn");
    EXPECT_EQ(Loads["Sfx_Bbong"], 1);
    EXPECT_EQ(Loads["Sfx_CoinEarn"], 1);
}

TEST_F(SfxPlayerTest, LifecycleComponentPlaysOnEnableAndDisableAndNothingWithoutDefinitions) {
    Start();
    auto* go = Engine::GameObject::Create("Bell");
    // Inactive while components are added and filled in, so that enabling happens once, with the
    // definitions already set.
    go->SetActive(false);
    auto* empty = go->AddComponent<PlaySfxOnLifecycleEvent>();
    (void)empty;
    go->SetActive(true);
    go->SetActive(false);
    EXPECT_EQ(P->PoolSize(), 0u);
    EXPECT_TRUE(Errors.empty());
    auto* ring = go->AddComponent<PlaySfxOnLifecycleEvent>();
    ring->_playOnEnable = Def("On", 0.5f);
    ring->_playOnDisable = Def("Off", 0.5f);
    go->SetActive(true);
    go->SetActive(false);
    // No time passes between enabling and disabling, so "On" still holds source 0 and "Off" needs
    // a second one. The off sound can play although its object is inactive, because the sources
    // belong to the player.
    ASSERT_EQ(P->PoolSize(), 2u);
    EXPECT_EQ(P->PoolSource(0)->clip()->GetName(), "On");
    EXPECT_EQ(P->PoolSource(1)->clip()->GetName(), "Off");
}

TEST_F(SfxPlayerTest, PopupsClickThroughTheInstalledPlayer) {
    Start();
    AddSfx("Sfx_PopupOpen", 0.2f);
    AddSfx("Sfx_PopupClose", 0.2f);
    auto* go = Engine::GameObject::Create("Popup");
    go->SetActive(false);
    auto* sfx = go->AddComponent<PopupSfxPlayBehaviour>();
    sfx->_open = "Sfx_PopupOpen";
    sfx->_close = "Sfx_PopupClose";
    Frames(1);
    go->SetActive(true);
    Frames(2);
    // Closing starts a load whose sound must still play after the popup has become inactive, hence
    // the two frames that follow. One load per address and two starts in total mean one sound for
    // opening and one for closing.
    go->SetActive(false);
    Frames(2);
    std::vector<std::string> played;
    for (const auto& [id, voice] : Silent().Voices()) played.push_back(voice.Start.Clip->GetName());
    EXPECT_EQ(Loads["Sfx_PopupOpen"], 1);
    EXPECT_EQ(Loads["Sfx_PopupClose"], 1);
    EXPECT_EQ(Silent().StartCount(), 2);
}

// The handler picks the action by functionName and takes the address from the string parameter or
// the impact from the integer. The list must hold exactly "Impact:2", so the sound event may not
// touch the haptic device. The reference cast throws if another kind of device is installed.
TEST_F(SfxPlayerTest, AnimationEventsPlayByAddressAndGiveImpacts) {
    Start();
    AddSfx("Sfx_Bush", 0.2f);
    auto* go = Engine::GameObject::Create("Tree");
    auto* handler = go->AddComponent<AnimationCommonEventHandler>();
    Engine::AnimationEvent play;
    play.functionName = "PlaySfx";
    play.stringParameter = "Sfx_Bush";
    handler->OnAnimationEvent(play);
    Engine::AnimationEvent impact;
    impact.functionName = "TapticImpact";
    impact.intParameter = 2;
    handler->OnAnimationEvent(impact);
    Frames(2);
    EXPECT_EQ(Loads["Sfx_Bush"], 1);
    auto& device = dynamic_cast<DesktopHapticDevice&>(Taptic::Device());
    EXPECT_EQ(device.Calls, std::vector<std::string>{"Impact:2"});
}

}  // namespace
