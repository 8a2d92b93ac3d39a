#include "Ads/MediationRewardedAdProvider.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "Ads/AdsUtils.h"
#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"

namespace Ads {

namespace {
const Core::DebugLogger Logger("MediationRewardedAdProvider");

// The sources of this runtime, to drop their waits when it ends. A running load or play
// keeps its source alive while it waits on the source's own completion source, and the
// service that would complete it stops with the runtime: without this, neither would
// ever go.
struct LiveAdSources {
    struct Entry {
        std::weak_ptr<void> Source;
        std::function<void()> DropWaits;  // holds the source weakly
    };
    std::vector<Entry> Sources;

    void Add(std::weak_ptr<void> source, std::function<void()> dropWaits) {
        std::erase_if(Sources, [](const Entry& e) { return e.Source.expired(); });
        Sources.push_back({std::move(source), std::move(dropWaits)});
    }
    void OnRuntimeShutdown() {
        auto sources = std::move(Sources);
        for (auto& e : sources) e.DropWaits();
    }
};
}  // namespace

std::shared_ptr<MediationRewardedAdProvider> MediationRewardedAdProvider::Create(
    std::string adUnitId, std::shared_ptr<Engine::IAdMediationService> service) {
    std::shared_ptr<MediationRewardedAdProvider> provider(new MediationRewardedAdProvider(std::move(adUnitId), std::move(service)));
    std::weak_ptr<MediationRewardedAdProvider> weak = provider;
    auto events = std::make_shared<Engine::AdMediationEvents>();
    // The service does not filter its events by unit: with one rewarded unit every
    // event belongs to this source.
    events->RewardedLoaded = [weak](const std::string&) {
        if (auto p = weak.lock()) p->OnLoaded();
    };
    events->RewardedLoadFailed = [weak](const std::string&) {
        if (auto p = weak.lock()) p->OnLoadFailed();
    };
    events->RewardReceived = [weak](const std::string&) {
        if (auto p = weak.lock()) p->OnRewardReceived();
    };
    events->RewardedDisplayFailed = [weak](const std::string&) {
        if (auto p = weak.lock()) p->OnDisplayFailed();
    };
    events->RewardedHidden = [weak](const std::string&) {
        if (auto p = weak.lock()) p->OnHidden();
    };
    provider->_events = events;
    provider->_service->AddListener(events);
    // The dropped completion sources end their waits cancelled, which lets the sources go.
    Engine::Runtime::Current().Get<LiveAdSources>().Add(weak, [weak] {
        if (auto p = weak.lock()) {
            p->_loadTCS.reset();
            p->_playTCS.reset();
        }
    });
    return provider;
}

MediationRewardedAdProvider::MediationRewardedAdProvider(std::string adUnitId,
                                                         std::shared_ptr<Engine::IAdMediationService> service)
    : _adUnitId(std::move(adUnitId)),
      _service(std::move(service)),
      _eventLogger(AdType::RewardedVideo, static_cast<std::int32_t>(AdMediationType::Mediation)) {}

MediationRewardedAdProvider::~MediationRewardedAdProvider() {
    if (_service && _events) _service->RemoveListener(_events);
}

bool MediationRewardedAdProvider::IsLoadedAdValid() const { return _service->IsRewardedAdReady(_adUnitId); }

std::string MediationRewardedAdProvider::ToString() const {
    return "Max:" + _adUnitId + ":" + std::string(Ads::ToString(_state));
}

Engine::Task<bool> MediationRewardedAdProvider::LoadAsync() {
    // The source stays alive while its load runs, whoever drops it meanwhile.
    auto self = shared_from_this();
    if (_loadTCS) Logger.Error("이미 광고를 로드 중입니다.");
    if (!AdsUtils::IsLoadRequired(*this)) {
        throw Core::InvalidOperationException("로드가 필요한 상태가 아닙니다: " + ToString());
    }
    _state = AdProviderState::Loading;
    _loadTCS.emplace();
    auto loaded = _loadTCS->Task();
    if (_playTCS) {
        Logger.Error("광고 재생 도중에 로드 요청이 들어왔습니다. 재생완료를 대기합니다.");
        auto play = _playTCS->Task();
        try {
            co_await play;
        } catch (...) {
            // Only the play's end matters here.
        }
    }
    _eventLogger.LogLoadBegan();
    _service->LoadRewardedAd(_adUnitId);
    const bool success = co_await loaded;
    _loadTCS.reset();
    co_await Engine::NextFrame();
    if (_state != AdProviderState::Loading) throw Core::InvalidOperationException("광고가 로드 중이 아닌 상태입니다.");
    if (success) {
        _state = AdProviderState::LoadedAnyway;
        _consecutiveLoadFailCount = 0;
    } else {
        _state = AdProviderState::Empty;
        ++_consecutiveLoadFailCount;
    }
    co_return success;
}

Engine::Task<PlayAdResult> MediationRewardedAdProvider::Internal_PlayAsync() {
    auto self = shared_from_this();
    if (_playTCS) Logger.Error("이미 광고를 재생 중입니다.");
    if (AdsUtils::CannotPlay(*this)) {
        Logger.Error("아직 광고를 재생할 수 있는 상태가 아닙니다: " + ToString());
        co_return PlayAdResult::Failed;
    }
    _state = AdProviderState::Empty;  // this play uses the loaded advert up
    _eventLogger.LogPlayBegan();
    _playTCS.emplace();
    auto played = _playTCS->Task();
    _service->ShowRewardedAd(_adUnitId);
    const PlayAdResult result = co_await played;
    _playTCS.reset();
    co_await Engine::NextFrame();
    co_return result;
}

void MediationRewardedAdProvider::OnLoaded() {
    _eventLogger.LogLoadEnded(true);
    if (_loadTCS) {
        auto tcs = *_loadTCS;  // completing may resume the load, which resets the field
        tcs.TrySetResult(true);
    }
}

void MediationRewardedAdProvider::OnLoadFailed() {
    _eventLogger.LogLoadEnded(false);
    if (_loadTCS) {
        auto tcs = *_loadTCS;
        tcs.TrySetResult(false);
    }
}

void MediationRewardedAdProvider::OnRewardReceived() {
    _eventLogger.LogPlayEnded(PlayAdResult::Success);
    if (_playTCS) {
        auto tcs = *_playTCS;
        tcs.TrySetResult(PlayAdResult::Success);
    } else {
        Logger.Error("현재 광고를 재생 중이지 않습니다: " + _adUnitId);
    }
}

void MediationRewardedAdProvider::OnDisplayFailed() {
    _eventLogger.LogPlayEnded(PlayAdResult::Failed);
    if (!_playTCS) return;
    [](Engine::TaskCompletionSource<PlayAdResult> tcs) -> Engine::Task<void> {
        co_await Engine::Delay(1.0);
        tcs.TrySetResult(PlayAdResult::Failed);
    }(*_playTCS).Forget();
}

void MediationRewardedAdProvider::OnHidden() {
    if (!_playTCS) return;
    _eventLogger.LogPlayEnded(PlayAdResult::Cancelled);
    auto tcs = *_playTCS;
    tcs.TrySetResult(PlayAdResult::Cancelled);
}

}  // namespace Ads
