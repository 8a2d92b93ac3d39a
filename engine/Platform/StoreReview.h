#pragma once
// The store's in-app review flow: request a review flow (it finishes with an error
// code and, without error, a review information object), then launch it with that
// information (it reports an error code). The desktop stand-in records each request
// and launch in "<data folder>/StoreReview.jsonl" and opens nothing; a request
// finishes one frame later without error. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

struct ReviewInfo {
    std::string Token;
};

class ReviewFlowRequest {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    const std::optional<ReviewInfo>& Info() const { return _info; }
    void Finish(ReviewErrorCode error, std::optional<ReviewInfo> info) {
        _done = true;
        _error = error;
        _info = std::move(info);
    }

private:
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> _info;
};

class IStoreReviewService {
public:
    virtual ~IStoreReviewService() = default;
    virtual std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() = 0;
    // Launches the review flow; the error known at the moment of the call.
    virtual ReviewErrorCode LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class RecordedStoreReview final : public IStoreReviewService {
public:
    explicit RecordedStoreReview(std::filesystem::path file);
    std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() override;
    ReviewErrorCode LaunchReviewFlow(const ReviewInfo& info) override;
    int RequestCount() const { return _requests; }
    int LaunchCount() const { return _launches; }
    const std::filesystem::path& File() const { return _file; }
    // The error the next requests finish with (tests).
    void SetRequestError(ReviewErrorCode error) { _requestError = error; }

private:
    std::filesystem::path _file;
    int _requests = 0;
    int _launches = 0;
    ReviewErrorCode _requestError = ReviewErrorCode::NoError;
};

class StoreReview {
public:
    static std::shared_ptr<IStoreReviewService> Service();
    static void SetService(std::shared_ptr<IStoreReviewService> service);
};

}  // namespace Engine
