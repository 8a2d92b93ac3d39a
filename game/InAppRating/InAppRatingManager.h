#pragma once
// A thin layer over the store's in-app review flow: prepare the request ahead, tell
// whether it is ready, prompt at most once per run (a failed prompt may be retried),
// drop the request.
#include <memory>

#include "Framework/MarketUtils.h"
#include "engine/Platform/StoreReview.h"

namespace InAppRating {

class IInAppRatingFlow {
public:
    virtual ~IInAppRatingFlow() = default;
    virtual void Prepare() = 0;
    virtual bool IsPrepared() const = 0;
    virtual bool Prompt() = 0;
    virtual void Purge() = 0;
};

// On the store's review service of the current runtime (the desktop one records).
class InAppRatingFlowDesktop final : public IInAppRatingFlow {
public:
    explicit InAppRatingFlowDesktop(Framework::MarketType market = Framework::MarketUtils::GetMarketType(),
                                    std::shared_ptr<Engine::IStoreReviewService> reviewManager = nullptr);
    void Prepare() override;
    bool IsPrepared() const override;
    bool Prompt() override;
    void Purge() override;
    bool IsAvailable() const { return _available; }
    // Whether a store is available to the app: the installer, the main store and unknown ones.
    static bool IsAvailableFor(Framework::MarketType market);

private:
    bool _available;
    std::shared_ptr<Engine::IStoreReviewService> _service;
    std::shared_ptr<Engine::IStoreReviewService> _reviewManager;
    std::shared_ptr<Engine::ReviewFlowRequest> _requestFlowOperation;
};

class InAppRatingManager {
public:
    static IInAppRatingFlow& Inst();
    static void Prepare();
    static bool IsPrepared();
    static bool Prompt();
    static void Purge();
    static bool HasPrompted();
    // Replaces the flow (tests).
    static void SetFlow(std::shared_ptr<IInAppRatingFlow> flow);
};

}  // namespace InAppRating
