/*
 * Runs one play from start to end: check, mark as playing, hold back loading, await the begin
 * callback, play, raise the end event. An exception from a callback is logged and the play goes
 * on; one from the source itself becomes a Failed result.
 */
#include "Ads/AdPlayer.h"

#include "Ads/AdAutoLoadLock.h"
#include "Ads/AdEventBus.h"
#include "Ads/AdGlobalState.h"
#include "Ads/AdsUtils.h"
#include "Core/DebugLogger.h"
#include "engine/Core/Runtime.h"

namespace Ads {

namespace {
struct AdPlayerState {
    bool IsPlaying = false;
};
AdPlayerState& S() { return Engine::Runtime::Current().Get<AdPlayerState>(); }
const Core::DebugLogger Logger("AdPlayer");

// Clears the playing flag on every way out of a play (also when the play is dropped).
struct PlayingScope {
    PlayingScope() { S().IsPlaying = true; }
    ~PlayingScope() {
        if (auto* s = Engine::Runtime::FindCurrent<AdPlayerState>()) s->IsPlaying = false;
    }
    PlayingScope(const PlayingScope&) = delete;
    PlayingScope& operator=(const PlayingScope&) = delete;
};
}  // namespace

bool AdPlayer::IsPlaying() { return S().IsPlaying; }

// The source is held by reference across the awaits, so the caller must keep it alive until the
// task finishes.
Engine::Task<PlayAdResult> AdPlayer::PlayAsync(IAdProvider& adProvider) {
    if (S().IsPlaying) Logger.Error("이미 재생 중인 광고가 있습니다. 무시하고 광고를 재생합니다.");
    if (AdsUtils::CannotPlay(adProvider)) {
        Logger.Error("플레이할 수 없는 광고를 재생하려했습니다.");
        // Leaves before the scopes below exist, so a refused play changes neither flag nor play
        // time and raises no events.
        co_return PlayAdResult::Failed;
    }
    PlayingScope playing;
    auto autoLoadLock = AdAutoLoadLock::Scope();
    // Taken before the begin callbacks, so time spent awaiting them counts towards the gap since
    // the last play.
    AdGlobalState::SetPlayTime();

    if (AdEventBus::HasBeginPlayAd()) {
        try {
            auto begin = AdEventBus::RaiseBeginPlayAd(adProvider);
            co_await begin;
        } catch (...) {
            Logger.Error("광고재생 전에 호출한 콜백에서 예외가 발생했습니다. 무시하고 진행합니다.");
            Logger.Exception(std::current_exception());
        }
    }

    std::optional<Engine::Task<PlayAdResult>> play;
    try {
        play.emplace(adProvider.Internal_PlayAsync());
    } catch (...) {
        Logger.Error("광고재생을 시작하던 중에 처리되지 않은 예외가 발생했습니다.");
        Logger.Exception(std::current_exception());
        // A finished Failed task stands in for the play, so the code below still runs and the end
        // event is raised.
        play.emplace(Engine::Tasks::FromResult(PlayAdResult::Failed));
    }

    PlayAdResult result = PlayAdResult::Failed;
    try {
        result = co_await *play;
    } catch (...) {
        Logger.Error("광고재생을 대기하던 중에 처리되지 않은 예외가 발생했습니다.");
        Logger.Exception(std::current_exception());
        result = PlayAdResult::Failed;
    }

    // Both scopes are still open here: end handlers see IsPlaying as true and the auto-load lock
    // held. On return the lock is released first, then the playing flag.
    if (AdEventBus::HasEndPlayAd()) {
        try {
            AdEventBus::RaiseEndPlayAd();
        } catch (...) {
            Logger.Error("광고재생 후에 호출한 콜백에서 예외가 발생했습니다. 무시하고 진행합니다.");
            Logger.Exception(std::current_exception());
        }
    }
    co_return result;
}

}  // namespace Ads
