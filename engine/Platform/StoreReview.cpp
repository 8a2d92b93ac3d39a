/*
 * Keeps one review service per runtime and supplies the default one, which appends a JSON line for
 * each request and launch. A request hands back its result object at once, unfinished, and a small
 * coroutine finishes it on the next frame, so IsDone must be true before Error and Info mean
 * anything. Launching answers directly.
 */
#include "engine/Platform/StoreReview.h"

#include <nlohmann/json.hpp>

#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/WallClock.h"
#include "engine/Platform/AnalyticsServices.h"
#include "engine/Tasks/FrameWaits.h"

namespace Engine {

namespace {
struct StoreReviewState {
    std::shared_ptr<IStoreReviewService> Service;
};

void Record(const std::filesystem::path& file, const char* what, int count) {
    JsonLinesFile out(file);
    out.Append(nlohmann::json({{"review", what}, {"count", count}, {"unixSeconds", WallClock::Current().UtcNowSeconds()}})
                   .dump());
}
}  // namespace

RecordedStoreReview::RecordedStoreReview(std::filesystem::path file) : _file(std::move(file)) {}

std::shared_ptr<ReviewFlowRequest> RecordedStoreReview::RequestReviewFlow() {
    ++_requests;
    Record(_file, "requestFlow", _requests);
    auto request = std::make_shared<ReviewFlowRequest>();
    // The request and the error go in as parameters, not captures: parameters are copied into the
    // coroutine frame, while captures would die with the temporary lambda.
    [](std::shared_ptr<ReviewFlowRequest> request, ReviewErrorCode error) -> Task<void> {
        co_await NextFrame();
        if (error == ReviewErrorCode::NoError) {
            request->Finish(error, ReviewInfo{"desktop"});
        } else {
            request->Finish(error, std::nullopt);
        }
    }(request, _requestError).Forget();
    return request;
}

ReviewErrorCode RecordedStoreReview::LaunchReviewFlow(const ReviewInfo&) {
    ++_launches;
    Record(_file, "launchFlow", _launches);
    return ReviewErrorCode::NoError;
}

std::shared_ptr<IStoreReviewService> StoreReview::Service() {
    auto& s = Runtime::Current().Get<StoreReviewState>();
    // Built on first use; after SetService(nullptr) the next call builds a new recorder whose
    // counts start at zero.
    if (!s.Service) s.Service = std::make_shared<RecordedStoreReview>(Paths::DataFolder() / "StoreReview.jsonl");
    return s.Service;
}

void StoreReview::SetService(std::shared_ptr<IStoreReviewService> service) {
    Runtime::Current().Get<StoreReviewState>().Service = std::move(service);
}

}  // namespace Engine
