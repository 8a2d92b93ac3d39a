// The review prompt: prepared ahead, shown at most once per run, never for a store
// outside the available set; the desktop store records and opens nothing.
#include <gtest/gtest.h>

#include "InAppRating/InAppRatingManager.h"
#include "PlatformFixture.h"
#include "engine/Platform/AnalyticsServices.h"
#include "engine/Platform/StoreReview.h"

using namespace InAppRating;

namespace PlatformTest {
namespace {

// Puts a recording store in place of a real one. It counts requests and launches and writes both
// to a file, so the tests can tell a prompt that was refused from one that reached the store.
class ReviewPromptTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Store = std::make_shared<Engine::RecordedStoreReview>(Root() / "data" / "StoreReview.jsonl");
        Engine::StoreReview::SetService(Store);
    }
    std::shared_ptr<Engine::RecordedStoreReview> Store;
};

TEST_F(ReviewPromptTest, PreparedOnceAndPromptedOncePerRun) {
    EXPECT_FALSE(InAppRatingManager::Prompt()) << "nothing prepared";
    InAppRatingManager::Prepare();
    InAppRatingManager::Prepare();
    // The count rises at the call itself, while the answer comes with a later frame.
    EXPECT_EQ(Store->RequestCount(), 1) << "a second prepare keeps the first request";
    EXPECT_FALSE(InAppRatingManager::IsPrepared()) << "the request finishes on a later frame";
    Frame();
    EXPECT_TRUE(InAppRatingManager::IsPrepared());
    EXPECT_TRUE(InAppRatingManager::Prompt());
    EXPECT_FALSE(InAppRatingManager::Prompt()) << "once per run";
    EXPECT_EQ(Store->LaunchCount(), 1);
    // Purge drops the prepared request, so IsPrepared turns false again.
    InAppRatingManager::Purge();
    EXPECT_FALSE(InAppRatingManager::IsPrepared());
    const auto lines = Engine::JsonLinesFile::ReadLines(Root() / "data" / "StoreReview.jsonl");
    // One request and one launch: the repeated Prepare and the refused prompts wrote nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("requestFlow"), std::string::npos);
    EXPECT_NE(lines[1].find("launchFlow"), std::string::npos);
}

TEST_F(ReviewPromptTest, AFailedRequestOrAStoreOutsideTheSetNeverPrompts) {
    // The error is set before Prepare, so the request is made but ends without anything to show.
    Store->SetRequestError(Engine::ReviewErrorCode::ErrorRequestingFlow);
    InAppRatingManager::Prepare();
    Frame();
    EXPECT_FALSE(InAppRatingManager::IsPrepared());
    EXPECT_FALSE(InAppRatingManager::Prompt());
    // Only a prompt that was really shown uses up the one of this run.
    EXPECT_FALSE(InAppRatingManager::HasPrompted()) << "a failed prompt may be tried again later";

    for (auto market : {Framework::MarketType::AmazonAppstore, Framework::MarketType::OneStore, Framework::MarketType::GalaxyStore}) {
        // A flow is built directly for each market, since the manager offers no choice of one
        // here.
        InAppRatingFlowDesktop flow(market, Store);
        flow.Prepare();
        Frame();
        EXPECT_FALSE(flow.IsPrepared());
        EXPECT_FALSE(flow.Prompt());
    }
    // Counts over the whole test: neither the failed request nor any of the three markets reached
    // a launch.
    EXPECT_EQ(Store->LaunchCount(), 0);
    EXPECT_TRUE(InAppRatingFlowDesktop::IsAvailableFor(Framework::MarketType::Unknown)) << "the desktop's store";
}

}  // namespace
}  // namespace PlatformTest
