// The cloud copy: the cloud text, the manager's one-at-a-time uploads with their
// Base64 made off the main thread, the saved-game provider's connection over the local
// cloud folder, hostile cloud files, and the games-service sign-in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "GameServices/CloudSaveManager.h"
#include "GameServices/SaveCompression.h"
#include "GameServices/SavedGameCloudStorageProvider.h"
#include "GameServices/SocialPlatformManager.h"
#include "SaveStoreSupport.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Platform/GamesSignIn.h"
#include "engine/Platform/SavedGameService.h"
#include "engine/Tasks/Tasks.h"

using namespace SaveStoreSupport;
using namespace GameServices;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Sign-in, service and social manager all work on one local folder, so a test can plant files
// there before connecting or read what an upload left. The provider stays null until a test
// creates it, because its wait starts with its creation.
class CloudSaveTest : public StoreFixture {
protected:
    // The base must run first, since the cloud folder is built under its _root. The sign-in comes
    // before the service and the social manager because both share that one instance; a test that
    // flips it changes what both see.
    void SetUp() override {
        StoreFixture::SetUp();
        Engine::FrameLoop::Main().ResetClocks();
        _cloud = _root / "cloud";
        _signIn = std::make_shared<Engine::LocalGamesSignIn>(_cloud);
        _service = std::make_shared<Engine::LocalSavedGameService>(_cloud, _signIn);
        _social = std::make_shared<GamesServiceSocialPlatformManager>(_signIn);
    }
    // Purge stops a connection loop that may still be waiting, before the base fixture is torn
    // down. Tests that never create a provider leave it null, hence the check.
    void TearDown() override {
        if (_provider) _provider->Purge();
        _provider.reset();
        StoreFixture::TearDown();
    }
    // Advances the main loop by simulated time, without sleeping. The 1e-9 keeps rounding in the
    // summed steps from adding one more: Run(2.75) makes 11 steps of 0.25, and Run(0.02, 0.02)
    // makes exactly one.
    static void Run(double seconds, double dt = 0.25) {
        for (double t = 0; t < seconds - 1e-9; t += dt) Engine::FrameLoop::Main().Step(dt);
    }
    // Four simulated seconds cover the 3 s wait and the open that follows when the player is
    // signed in and the service is available. Nothing is asserted here, because some tests expect
    // the connection to fail.
    void Connect() {
        _provider = SavedGameCloudStorageProvider::Create(_service, _social);
        Run(4);
    }
    std::string CloudText() const {
        const auto bytes = ReadFile(_cloud / "Data.bin");
        return std::string(bytes.begin(), bytes.end());
    }

    fs::path _cloud;
    std::shared_ptr<Engine::LocalGamesSignIn> _signIn;
    std::shared_ptr<Engine::LocalSavedGameService> _service;
    std::shared_ptr<GamesServiceSocialPlatformManager> _social;
    std::shared_ptr<SavedGameCloudStorageProvider> _provider;
    Engine::LogCapture _log;
};

}  // namespace

TEST_F(CloudSaveTest, CloudTextIsTheSaveIdAColonAndBase64) {
    const std::vector<std::uint8_t> three = {0x01, 0xFE, 0x7F};
    const std::string text = CloudSaveManager::EncodeContents(123, three);
    EXPECT_EQ(text, "123:" + SaveCompression::ToBase64(three));
    // Worked by hand, so that the check does not rest on ToBase64 alone: the bits of 01 FE 7F
    // split into the six-bit values 0, 31, 57 and 63, which are A, f, 5 and /.
    EXPECT_EQ(text, "123:Af5/");
    const auto decoded = CloudSaveManager::DecodeContents(text);
    EXPECT_EQ(decoded.SaveId, 123u);
    ASSERT_TRUE(decoded.Bytes);
    EXPECT_EQ(decoded.Bytes(), three);
    // This is 2^32 - 1, the largest id that fits 32 bits, and an empty payload does not spoil it.
    // The list below holds the next number, which must be refused and not wrap to 0 with a decoded
    // payload.
    EXPECT_EQ(CloudSaveManager::DecodeContents("4294967295:").SaveId, 4294967295u);

    // Texts the game never writes: save id 0 and the text's own bytes, which no loader
    // takes, so the caller keeps them as a faulted copy.
    for (const char* hostile : {"no colon", ":AAAA", "12a:AAAA", "-1:AAAA", "4294967296:AAAA", " 1:AAAA"}) {
        SCOPED_TRACE(hostile);
        const auto d = CloudSaveManager::DecodeContents(hostile);
        EXPECT_EQ(d.SaveId, 0u);
        EXPECT_EQ(d.Bytes(), Bytes(hostile));
    }
    // A bad payload does not cost the id: 77 is kept, while the bytes fall back to the whole text,
    // prefix included.
    const auto badBase64 = CloudSaveManager::DecodeContents("77:not base64!");
    EXPECT_EQ(badBase64.SaveId, 77u);
    EXPECT_EQ(badBase64.Bytes(), Bytes("77:not base64!"));
    // The prefix makes the text two characters longer than the limit, so it is refused for its
    // length although "5:" is a valid start.
    const std::string huge = "5:" + std::string(CloudSaveManager::MaxContentsLength, 'A');
    EXPECT_EQ(CloudSaveManager::DecodeContents(huge).SaveId, 0u);
}

TEST_F(CloudSaveTest, ManagerReadsNothingWhileOffOrEmpty) {
    auto provider = std::make_shared<FakeProvider>();
    auto manager = std::make_shared<CloudSaveManager>(provider);
    provider->IsEnabled = false;
    // The text is valid on purpose, so the missing Bytes below can only come from the provider
    // being off.
    provider->Text = "1:AAAA";
    EXPECT_FALSE(manager->Enabled());
    EXPECT_FALSE(manager->GetUserData().Bytes);
    provider->IsEnabled = true;
    provider->Text = "";
    EXPECT_FALSE(manager->GetUserData().Bytes);
    provider->Text = "9:AQID";
    EXPECT_EQ(manager->GetUserData().SaveId, 9u);
    EXPECT_EQ(manager->GetUserData().Bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(CloudSaveTest, OneUploadAtATimeWithTheTextMadeOffTheMainThread) {
    auto provider = std::make_shared<FakeProvider>();
    auto manager = std::make_shared<CloudSaveManager>(provider);
    // No frame runs between the two calls, so the first upload is surely still pending when the
    // second arrives.
    auto first = manager->SetUserDataAsync(5, {1, 2, 3});
    auto second = manager->SetUserDataAsync(6, {4});
    EXPECT_TRUE(manager->IsSaving());
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result()) << "dropped: the next save uploads again";
    EXPECT_TRUE(provider->Sent.empty()) << "the text is handed back to the main loop first";
    // The sleep gives the worker real time to make the text, and the step lets the main loop take
    // it over. Both are needed. The bound of 5000 rounds turns a lost completion into a failed
    // assertion instead of a hang.
    for (int i = 0; i < 5000 && !first.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Run(0.02, 0.02);
    }
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.Result());
    // A single entry also proves that the dropped save with id 6 never reached the provider.
    EXPECT_EQ(provider->Sent, std::vector<std::string>{"5:AQID"});
    EXPECT_FALSE(manager->IsSaving());

    provider->IsEnabled = false;
    // With the provider off the task is complete on return, so no frame is run before the check.
    auto off = manager->SetUserDataAsync(5, {1});
    ASSERT_TRUE(off.IsCompleted());
    EXPECT_FALSE(off.Result());
}

TEST_F(CloudSaveTest, ProviderConnectsAfterTheWaitAndSignIn) {
    _signIn->SetSignedIn(false);
    _provider = SavedGameCloudStorageProvider::Create(_service, _social);
    // One 0.25 s step short of the 3 s wait.
    Run(2.75);
    EXPECT_FALSE(_provider->Enabled());
    Run(10);
    EXPECT_FALSE(_provider->Enabled()) << "waits for sign-in";
    auto upload = _provider->SetUserDataAsync("1:AA==");
    Run(0.5);
    ASSERT_TRUE(upload.IsCompleted());
    EXPECT_FALSE(upload.Result()) << "signed out: the service refuses";

    _signIn->SetSignedIn(true);
    // Nobody calls the provider here: it has to notice the sign-in by itself while frames run.
    Run(5.5);
    EXPECT_TRUE(_provider->Enabled()) << "a new saved game is available without a read";
    // This is the text of the upload that was refused above, so the cache says what was last asked
    // for, not what the cloud holds.
    EXPECT_EQ(_provider->GetUserData(), "1:AA==") << "the cached text follows the last request";

    auto write = _provider->SetUserDataAsync("42:AQID");
    Run(1);
    ASSERT_TRUE(write.IsCompleted());
    EXPECT_TRUE(write.Result());
    EXPECT_EQ(CloudText(), "42:AQID");
    const auto meta = nlohmann::json::parse(ReadFile(_cloud / "Data.bin.meta.json"));
    EXPECT_EQ(meta["description"], "placeholder");
    // The length counts the characters of the stored text "42:AQID", not the three bytes it
    // encodes.
    EXPECT_EQ(meta["length"], 7);

    // A second write opens the saved game again (a commit closes it).
    auto again = _provider->SetUserDataAsync("42:BAUG");
    Run(1);
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(CloudText(), "42:BAUG");
}

TEST_F(CloudSaveTest, ExistingCloudTextIsReadOnce) {
    // Both files are planted before the provider exists, so the text can only come from its own
    // read and not from an upload's cache.
    WriteFile(_cloud / "Data.bin", Bytes("7:AQID"));
    WriteFile(_cloud / "Data.bin.meta.json", Bytes(R"({"description":"placeholder"})"));
    Connect();
    ASSERT_TRUE(_provider->Enabled());
    auto manager = std::make_shared<CloudSaveManager>(_provider);
    EXPECT_EQ(manager->GetUserData().SaveId, 7u);
    EXPECT_EQ(manager->GetUserData().Bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(CloudSaveTest, HostileCloudFilesNeverCrashTheConnection) {
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Content;
        std::string Meta;
        bool Enabled;
        bool HasText;
    };
    // Unusable metadata does not block the connection, and neither does content that is no cloud
    // text; judging the text is left to the manager's decoding. Only content one byte over the
    // service's limit keeps the provider off.
    const Case cases[] = {
        {"metadata that is not JSON, content present", Bytes("3:AQID"), "{{{", true, true},
        {"metadata of the wrong type", Bytes("3:AQID"), R"({"description": 5})", true, true},
        {"random content", {0xFF, 0x00, 0x13, 0x37}, R"({"description":"placeholder"})", true, true},
        {"content too large to be ours", std::vector<std::uint8_t>(Engine::LocalSavedGameService::MaxContentSize + 1, 'A'),
         R"({"description":"placeholder"})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(_cloud);
        WriteFile(_cloud / "Data.bin", c.Content);
        WriteFile(_cloud / "Data.bin.meta.json", Bytes(c.Meta));
        // The previous case's provider must be stopped before Connect replaces it, or its loop
        // could run on beside the new one.
        if (_provider) _provider->Purge();
        Connect();
        // With Connect's 4 s this passes the 10 s retry, so a provider that is still off has
        // failed more than its first attempt.
        Run(11);
        EXPECT_EQ(_provider->Enabled(), c.Enabled);
        EXPECT_EQ(_provider->GetUserData().has_value(), c.HasText);
    }
}

TEST_F(CloudSaveTest, PurgeStopsTheConnectionAndForceInitializeStartsOver) {
    _signIn->SetSignedIn(false);
    _provider = SavedGameCloudStorageProvider::Create(_service, _social);
    Run(4);
    _provider->Purge();
    // Signing in is what the loop was waiting for, so without the Purge these 20 s would have
    // enabled the provider.
    _signIn->SetSignedIn(true);
    Run(20);
    EXPECT_FALSE(_provider->Enabled()) << "the loop stopped";

    _provider->ForceInitialize();
    Run(2.75);
    EXPECT_FALSE(_provider->Enabled()) << "from the 3 s wait again";
    Run(1.5);
    EXPECT_TRUE(_provider->Enabled());
    // Purging a connected provider also drops its cached text, not just the enabled state.
    _provider->Purge();
    EXPECT_FALSE(_provider->Enabled());
    EXPECT_FALSE(_provider->GetUserData());
}

TEST_F(CloudSaveTest, OpenIsRetriedEveryTenSeconds) {
    _service->SetAvailable(false);
    Connect();
    // The first open comes after about 3 s and the next about 10 s later, near 13 s. This stops at
    // 12 s, so the service returns just before the second attempt, and the 3 s below reach it.
    Run(8);
    EXPECT_FALSE(_provider->Enabled());
    _service->SetAvailable(true);
    Run(3);
    EXPECT_TRUE(_provider->Enabled());
}

TEST_F(CloudSaveTest, SignInSharesOnePendingAttempt) {
    std::vector<std::string> socialIds;
    _social->SetSocialIdHandler([&](const std::string& id) { socialIds.push_back(id); });
    _social->Initialize();
    EXPECT_TRUE(_social->IsAuthenticated());
    auto signedIn = _social->AuthenticateAsync(0);
    ASSERT_TRUE(signedIn.IsCompleted());
    EXPECT_TRUE(signedIn.Result());
    EXPECT_TRUE(socialIds.empty()) << "already signed in: the platform is not asked";

    _signIn->SetSignedIn(false);
    auto silent = _social->AuthenticateAsync(0);
    Run(0.5);
    EXPECT_FALSE(silent.Result()) << "a silent attempt does not show the sign-in screen";

    // Both calls come before any frame, so the second finds the first pending. Both tasks succeed,
    // yet the handler below has received one id: the platform was asked once.
    auto a = _social->AuthenticateAsync(1);
    auto b = _social->AuthenticateAsync(1);
    EXPECT_TRUE(_social->IsAuthenticating());
    Run(0.5);
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted());
    EXPECT_TRUE(a.Result());
    EXPECT_TRUE(b.Result());
    EXPECT_FALSE(_social->IsAuthenticating());
    ASSERT_EQ(socialIds.size(), 1u);
    EXPECT_EQ(socialIds[0], _signIn->PlayerId());

    // The state is kept for the next run.
    EXPECT_TRUE(Engine::LocalGamesSignIn(_cloud).IsSignedIn());
    // A fresh object on the same folder sees the sign-out too, so both states are stored and not
    // only the signed-in one.
    _signIn->SetSignedIn(false);
    EXPECT_FALSE(Engine::LocalGamesSignIn(_cloud).IsSignedIn());
    _signIn->SetRefuseInteractive(true);
    auto refused = _social->AuthenticateAsync(1);
    Run(0.5);
    EXPECT_FALSE(refused.Result());

    // The dummy reports itself authenticated but its attempts fail, and at once: the result is
    // read without running a frame.
    SocialPlatformManager_Dummy dummy;
    EXPECT_TRUE(dummy.IsAuthenticated());
    EXPECT_FALSE(dummy.AuthenticateAsync(1).Result());
}
