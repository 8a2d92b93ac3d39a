// The remote version configuration against a local HTTP server: a good document is
// read once per run and drives the review and language-pack steps; failures, time-outs
// and error statuses give nothing, log nothing and are tried again; a bad body is
// logged; nothing is fetched without an endpoint or from plain HTTP elsewhere.
#include <gtest/gtest.h>

#include "GameServices/VersionConfig.h"
#include "LocalHttpServer.h"
#include "Localization/LanguageDeferredUpdater.h"
#include "PlatformFixture.h"
#include "engine/Core/Log.h"

using namespace GameServices;

namespace PlatformTest {
namespace {

// Fetches the configuration over real HTTP from a server that lives as long as the test. The
// server has its own thread and port and starts with a count of 0, so RequestCount tells whether a
// call went out or was answered from what was kept.
class VersionConfigTest : public PlatformFixture {
protected:
    // Runs frames until the task ends (the request runs on a worker thread).
    template <class T>
    void Await(const Engine::Task<T>& task, int maxFrames = 900) {
        // With a sleep of 10 ms per frame, the default of 900 frames waits at least 9 seconds. The
        // sleep matters because the worker needs real time, which frames alone do not give it.
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(task.IsCompleted());
    }
    LocalHttpServer Server;
};

TEST_F(VersionConfigTest, AGoodDocumentIsReadCheckedAndKeptForTheRun) {
    VersionConfigUrl::SetEndpoint(Server.BaseUrl());
    // LangPackMap is a flat list of version and pack in turn: 0.9.0 has p09, 1.0.0 has p10, and
    // the last pair repeats 1.0.0. "Other" is an unknown field and must not spoil the reading.
    Server.Respond(200, R"({"ReviewingVersion":"1.0.0","LangPackMap":["0.9.0","p09","1.0.0","p10","1.0.0","second"],"Other":5})");
    auto fetch = VersionConfigFetcher::FetchAsync();
    Await(fetch);
    const auto config = fetch.Result();
    ASSERT_TRUE(config);
    EXPECT_EQ(Server.LastPath(), "/config_android_v2.json");
    EXPECT_EQ(config->ReviewingVersion, "1.0.0");
    std::string pack;
    EXPECT_TRUE(config->TryGetLangPack("1.0.0", pack));
    EXPECT_EQ(pack, "p10") << "the first pair wins";
    EXPECT_FALSE(config->TryGetLangPack("p09", pack)) << "names are not versions";
    // Finished without a frame and with the request count still at 1, so the answer did not come
    // from the server.
    auto again = VersionConfigFetcher::FetchAsync();
    ASSERT_TRUE(again.IsCompleted()) << "kept for the run";
    EXPECT_EQ(Server.RequestCount(), 1);
}

TEST(VersionConfigPairs, AreReadInPairsFromTheStart) {
    // "1.0" and "a" form a pair, while "2.0" stands at the end without a value. A lookup must not
    // read past the end for it.
    const std::vector<std::string> odd = {"1.0", "a", "2.0"};
    std::string value;
    EXPECT_FALSE(VersionConfig::TryGetValue(&odd, "2.0", value)) << "an unpaired last entry never matches";
    EXPECT_FALSE(VersionConfig::TryGetValue(nullptr, "1.0", value));
    EXPECT_TRUE(VersionConfig::TryGetValue(&odd, "1.0", value));
    EXPECT_EQ(value, "a");
    EXPECT_FALSE(VersionConfig::TryGetValue(&odd, "a", value)) << "odd positions are values";
    // A missing field is allowed and leaves its value empty. A field of the wrong type, a document
    // that is not an object, or broken JSON throws.
    const auto missing = VersionConfig::FromJson("{}");
    EXPECT_TRUE(missing.ReviewingVersion.empty());
    EXPECT_FALSE(missing.LangPackMap);
    for (const char* bad : {"[1,2]", R"({"ReviewingVersion":5})", R"({"LangPackMap":"x"})", R"({"LangPackMap":[1]})", "{"}) {
        EXPECT_ANY_THROW(VersionConfig::FromJson(bad)) << bad;
    }
}

TEST_F(VersionConfigTest, FailuresGiveNothingLogNothingAndAreTriedAgain) {
    VersionConfigUrl::SetEndpoint(Server.BaseUrl());
    Engine::LogCapture log;
    // The body is valid JSON, so it is the status alone that makes this a failure.
    Server.Respond(404, "{}");
    auto notFound = VersionConfigFetcher::FetchAsync();
    Await(notFound);
    EXPECT_FALSE(notFound.Result());
    // Even a complete record is not taken when it comes with an error status.
    Server.Respond(500, R"({"ReviewingVersion":"1.0.0"})");
    auto serverError = VersionConfigFetcher::FetchAsync();
    Await(serverError);
    EXPECT_FALSE(serverError.Result());
    EXPECT_EQ(Server.RequestCount(), 2) << "nothing was cached, so each call asked again";
    EXPECT_TRUE(log.Lines().empty()) << "failures are silent";
    EXPECT_FALSE(VersionConfigFetcher::HasCache());

    // No server at all (nothing listens on port 1).
    VersionConfigUrl::SetEndpoint("http://127.0.0.1:1/");
    // Here no connection is made at all, and this must be as silent as an error status.
    auto refused = VersionConfigFetcher::FetchAsync();
    Await(refused);
    EXPECT_FALSE(refused.Result());
    EXPECT_TRUE(log.Lines().empty());

    // A good answer later in the run is taken.
    VersionConfigUrl::SetEndpoint(Server.BaseUrl());
    // Earlier failures must not block the rest of the run: this call asks the server again and
    // keeps to its answer.
    Server.Respond(200, R"({"ReviewingVersion":"9.9.9"})");
    auto later = VersionConfigFetcher::FetchAsync();
    Await(later);
    ASSERT_TRUE(later.Result());
    EXPECT_EQ(later.Result()->ReviewingVersion, "9.9.9");
}

TEST_F(VersionConfigTest, ASlowServerTimesOutAfterFiveSeconds) {
    VersionConfigUrl::SetEndpoint(Server.BaseUrl());
    // The server answers after 8 seconds and the client gives up after 5. A result between 4.5 and
    // 7.5 seconds therefore comes from the time-out and not from the late answer.
    Server.Respond(200, R"({"ReviewingVersion":"1.0.0"})", std::chrono::milliseconds(8000));
    Engine::LogCapture log;
    // Real time is measured with the steady clock, because the game's wall clock is set by hand in
    // these tests.
    const auto start = std::chrono::steady_clock::now();
    auto slow = VersionConfigFetcher::FetchAsync();
    // The limit is raised to 2000 frames, at least 20 seconds, so that the wait does not end
    // before the time-out.
    Await(slow, 2000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(slow.Result());
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 7.5);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(VersionConfigFetcher::HasCache());
}

TEST_F(VersionConfigTest, ABodyThatIsNotTheRecordIsLoggedAndGivesNothing) {
    VersionConfigUrl::SetEndpoint(Server.BaseUrl());
    Engine::LogCapture log;
    // The status is good and the JSON is valid, but the version is a list. Unlike a failed
    // request, this points to a wrong document and is logged as an exception.
    Server.Respond(200, R"({"ReviewingVersion":["not","text"]})");
    auto bad = VersionConfigFetcher::FetchAsync();
    Await(bad);
    EXPECT_FALSE(bad.Result());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Exception);
    EXPECT_FALSE(VersionConfigFetcher::HasCache());
}

TEST_F(VersionConfigTest, NothingIsFetchedWithoutAnEndpointOrOverPlainHttpToAnotherMachine) {
    auto none = VersionConfigFetcher::FetchAsync();
    // Finished at once, without a frame: the address is checked before any work is handed to the
    // worker.
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_FALSE(none.Result());
    EXPECT_TRUE(VersionConfigUrl::Get().empty());
    VersionConfigUrl::SetEndpoint("http://example.com/");
    auto plain = VersionConfigFetcher::FetchAsync();
    ASSERT_TRUE(plain.IsCompleted());
    EXPECT_FALSE(plain.Result());
    EXPECT_TRUE(VersionConfigUrl::IsFetchable("https://example.com/config_android_v2.json"));
    EXPECT_TRUE(VersionConfigUrl::IsFetchable("http://127.0.0.1:8080/x"));
    EXPECT_FALSE(VersionConfigUrl::IsFetchable("http://127.0.0.1.example.com/x"));
    EXPECT_FALSE(VersionConfigUrl::IsFetchable("file:///etc/passwd"));
    VersionConfigUrl::SetEndpoint("https://cdn.example/z/");
    // The same endpoint serves both platforms, and only the file name differs.
    EXPECT_EQ(VersionConfigUrl::GetIOSUrl(), "https://cdn.example/z/config_ios_v2.json");
}

TEST_F(VersionConfigTest, TheFlowStartsTheLanguagePackOfTheRunningVersion) {
    VersionConfigUrl::SetEndpoint(Server.BaseUrl());
    Localization::LanguageDeferredUpdater::SetDomain(Server.BaseUrl());  // the pack download fails here
    // The running version is the key into LangPackMap, so 2.1.0 leads to pack21. It differs from
    // the ReviewingVersion 2.0.0.
    AppVersion::SetForTests("2.1.0");
    Server.Respond(200, R"({"ReviewingVersion":"2.0.0","LangPackMap":["2.1.0","pack21"]})");
    Engine::LogCapture log;
    auto flow = VersionConfigInitializationFlow::RunTask();
    Await(flow);
    EXPECT_TRUE(Localization::LanguageDeferredUpdater::IsProcessing()) << "the update of pack21 started";
    // The flow ends while the update is still going on, so the test waits for it separately. By
    // then the last request is the one for the pack and no longer the one for the configuration.
    for (int i = 0; i < 300 && Localization::LanguageDeferredUpdater::IsProcessing(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Server.LastPath(), "/pack21.zip");
}

}  // namespace
}  // namespace PlatformTest
