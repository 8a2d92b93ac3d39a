/*
 * Drives one store review request from preparation to prompt. The static manager forwards to a
 * flow held in the current runtime's state and created on first use; Prepare starts the request,
 * IsPrepared polls it, and Prompt launches it once it has finished without error. The prompted
 * mark lives beside the flow, so Purge and SetFlow leave it set.
 */
#include "InAppRating/InAppRatingManager.h"

#include "engine/Core/Runtime.h"

namespace InAppRating {

namespace {
struct InAppRatingState {
    std::shared_ptr<IInAppRatingFlow> _inst;
    bool _hasPrompted = false;
};
InAppRatingState& S() { return Engine::Runtime::Current().Get<InAppRatingState>(); }
}  // namespace

bool InAppRatingFlowDesktop::IsAvailableFor(Framework::MarketType market) {
    using M = Framework::MarketType;
    return market == M::PackageInstaller || market == M::GooglePlay || market == M::Unknown;
}

InAppRatingFlowDesktop::InAppRatingFlowDesktop(Framework::MarketType market,
                                               std::shared_ptr<Engine::IStoreReviewService> reviewManager)
    : _available(IsAvailableFor(market)), _service(std::move(reviewManager)) {}

void InAppRatingFlowDesktop::Prepare() {
    // A set `_reviewManager` means a request was already made, so repeated calls start no second
    // one; after a failed request, Purge must come before Prepare can ask again.
    if (!_available || _reviewManager) return;
    _reviewManager = _service ? _service : Engine::StoreReview::Service();
    _requestFlowOperation = _reviewManager->RequestReviewFlow();
}

bool InAppRatingFlowDesktop::IsPrepared() const {
    return _available && _requestFlowOperation && _requestFlowOperation->IsDone() &&
           _requestFlowOperation->Error() == Engine::ReviewErrorCode::NoError;
}

bool InAppRatingFlowDesktop::Prompt() {
    if (!_requestFlowOperation || !_requestFlowOperation->IsDone() ||
        _requestFlowOperation->Error() != Engine::ReviewErrorCode::NoError || !_requestFlowOperation->Info()) {
        return false;
    }
    // `_reviewManager` is set here, because Prepare fills it before the request and Purge drops
    // both together.
    return _reviewManager->LaunchReviewFlow(*_requestFlowOperation->Info()) == Engine::ReviewErrorCode::NoError;
}

void InAppRatingFlowDesktop::Purge() {
    _reviewManager.reset();
    _requestFlowOperation.reset();
}

IInAppRatingFlow& InAppRatingManager::Inst() {
    auto& s = S();
    if (!s._inst) s._inst = std::make_shared<InAppRatingFlowDesktop>();
    return *s._inst;
}

void InAppRatingManager::Prepare() { Inst().Prepare(); }
bool InAppRatingManager::IsPrepared() { return Inst().IsPrepared(); }
void InAppRatingManager::Purge() { Inst().Purge(); }
bool InAppRatingManager::HasPrompted() { return S()._hasPrompted; }
void InAppRatingManager::SetFlow(std::shared_ptr<IInAppRatingFlow> flow) { S()._inst = std::move(flow); }

bool InAppRatingManager::Prompt() {
    auto& s = S();
    if (s._hasPrompted) return false;
    // Only a launch that succeeded is recorded, so a call made before the request is done leaves
    // later calls free.
    s._hasPrompted = Inst().Prompt();
    return s._hasPrompted;
}

}  // namespace InAppRating
