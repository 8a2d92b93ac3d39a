#include "Ads/AdInitializer.h"

#include <nlohmann/json.hpp>

#include "Ads/AdEventBus.h"
#include "Ads/AdRegistry.h"
#include "Ads/MediationRewardedAdProvider.h"
#include "Ads/WaterfallAdProvider.h"
#include "GameServices/TOSFlow.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Ads {

namespace {
struct AdInitializerState {
    bool Started = false;
    std::string RewardedUnitId = "3f9a2c7d81e04b56";
};
AdInitializerState& S() { return Engine::Runtime::Current().Get<AdInitializerState>(); }
}  // namespace

std::string AdIds::Max_RewardedVideo() { return S().RewardedUnitId; }
void AdIds::SetRewardedVideo(std::string unitId) { S().RewardedUnitId = std::move(unitId); }

void AdInitializer_Desktop::Initialize(const std::string& metadata, const std::string& adUnitIds, bool hasUserConsent) {
    // The native method's argument order: unit identifiers, metadata, consent, then
    // the service's callback object (here the service's own listeners).
    Engine::AdMediation::Service()->Initialize(adUnitIds, metadata, hasUserConsent);
}

std::string AdInitializer::BuildMetadata(int graphicsMemoryMegabytes) {
    // Built with the JSON library so that no value can break the text.
    nlohmann::ordered_json json;
    json[EngineVersionKey] = EngineVersion;
    json[GraphicsMemoryKey] = std::to_string(graphicsMemoryMegabytes);
    return json.dump();
}

int AdInitializer::GraphicsMemorySizeMegabytes() { return 0; }

void AdInitializer::Initialize() {
    auto& s = S();
    if (s.Started) return;
    s.Started = true;
    InitializeAsync().Forget();
}

Engine::Task<void> AdInitializer::InitializeAsync() {
    auto service = Engine::AdMediation::Service();
    auto paid = std::make_shared<Engine::AdMediationEvents>();
    paid->RewardedRevenuePaid = [](const std::string& unit, const Engine::AdInfo& info) {
        AdEventBus::Internal_Mediation_OnPaid(unit, info);
    };
    service->AddListener(paid);

    const std::string metadata = BuildMetadata(GraphicsMemorySizeMegabytes());
    const bool consent = GameServices::TOSFlow::IsAccepted();

    // The handler holds the only completion source: a service that goes away without
    // answering ends this wait instead of keeping it for ever.
    auto ready = std::make_shared<Engine::AdMediationEvents>();
    Engine::Task<void> wait = [&ready] {
        Engine::TaskCompletionSource<void> initialized;
        auto task = initialized.Task();
        ready->Initialized = [initialized]() mutable { initialized.TrySetResult(); };
        return task;
    }();
    service->AddListener(ready);

    const std::string unit = AdIds::Max_RewardedVideo();
    AdInitializer_Desktop::Initialize(metadata, unit, consent);

    co_await wait;
    // The event may come from another thread: go on from the main loop.
    co_await Engine::NextFrame();
    AdRegistry::RewardedVideo().RegisterAtFront(MediationRewardedAdProvider::Create(unit, service));
}

}  // namespace Ads
