// The save system's installer: the system is made from the container's bindings,
// ticked by the container, disposed with it, and asks the bound chooser.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/IConflictChooser.h"
#include "App/SaveSystemContainer.h"
#include "App/SocialPlatformAuthenticateBehaviour.h"
#include "GameServices/SocialPlatformManager.h"
#include "engine/Platform/GamesSignIn.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "GameServices/CloudSaveManager.h"
#include "GameServices/UserDataIO.h"
#include "SaveStoreSupport.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/DI/DiContainer.h"
#include "engine/Tasks/Tasks.h"

using namespace SaveStoreSupport;
namespace fs = std::filesystem;

namespace {

// Answers every question at once with "keep the device record" and counts the questions, so a test
// can tell a silent outcome from an asked one.
struct KeepDeviceChooser final : App::IConflictChooser {
    Engine::Task<bool> ChooseAsync(std::shared_ptr<GameModels::UserData>, std::shared_ptr<GameModels::UserData>) override {
        ++Asked;
        co_return true;
    }
    int Asked = 0;
};

class SaveSystemContainerTest : public StoreFixture {
protected:
    // The container is finalized with this loop, but the test never steps it: it calls the
    // container's Tick by hand to decide when the system acts.
    Engine::FrameLoop _loop;
    Engine::LogCapture _log;
};

}  // namespace

TEST_F(SaveSystemContainerTest, BuildsTicksAndDisposesTheSaveSystem) {
    auto record = RecordWithGold(100);
    auto flag = std::make_shared<GameBase::SaveFlag>();
    auto provider = std::make_shared<FakeProvider>();
    // With the cloud off the first Tick goes straight to the save; the cloud check is kept for the
    // second half of the test.
    provider->IsEnabled = false;
    auto chooser = std::make_shared<KeepDeviceChooser>();
    auto container = std::make_shared<Engine::DiContainer>();
    container->BindInstance(record);
    container->BindInstance(std::string(GameServices::UserDataIO::GetDefaultDataPath())).WithId("SavePath");
    container->BindInstance(flag);
    container->Bind<GameServices::ICloudSaveManager>().FromInstance(std::make_shared<GameServices::CloudSaveManager>(provider));
    container->Bind<App::IConflictChooser>().FromInstance(chooser);

    App::SaveSystemContainer installer;
    container->Install(installer);
    container->Finalize(&_loop);
    ASSERT_NE(installer.SaveSystem, nullptr);
    EXPECT_EQ(container->Resolve<GameServices::SaveSystem>(), installer.SaveSystem);
    EXPECT_EQ(installer.SaveSystem->SavePath, GameServices::UserDataIO::GetDefaultDataPath());

    flag->IsDirty = true;
    container->Tick();
    EXPECT_FALSE(flag->IsDirty);
    EXPECT_TRUE(fs::exists(GameServices::UserDataIO::GetDefaultDataPath()));

    // The cloud check asks the bound chooser when the cloud holds another device's record.
    auto other = RecordWithGold(7);
    // Both changes are needed for a question. With the same save id the device record would win
    // silently, and without the extra gold earned the cloud would not be ahead.
    other->SaveId = record->SaveId + 1;
    other->Statistics->GoldEarn = GameBase::Gold(record->Statistics->GoldEarn.Raw() + 1);
    provider->Text = GameServices::CloudSaveManager::EncodeContents(other->SaveId, other->Flat());
    // Switched on only after the text is in place, because the next Tick sees the change from off
    // to on and runs the check then.
    provider->IsEnabled = true;
    container->Tick();
    // No frame loop runs between the Tick and these checks, so the question, the answer and the
    // clearing of the conflict all have to happen inside that one Tick.
    EXPECT_EQ(chooser->Asked, 1);
    EXPECT_FALSE(flag->IsConflicted);

    container->Dispose();
    flag->IsDirty = true;
    installer.SaveSystem->Tick();
    EXPECT_TRUE(flag->IsDirty) << "disposed with its container";
}

namespace {

class SocialPlatformAuthenticateBehaviourTest : public StoreFixture {};

}  // namespace

TEST_F(SocialPlatformAuthenticateBehaviourTest, StartingTriesASilentSignIn) {
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        // to_string turns the bool into 1 or 0, so each pass has its own folder (cloud1, then
        // cloud0) and keeps no sign-in state from the other.
        auto signIn = std::make_shared<Engine::LocalGamesSignIn>(_root / ("cloud" + std::to_string(signedIn)));
        signIn->SetSignedIn(signedIn);
        auto manager = std::make_shared<GameServices::GamesServiceSocialPlatformManager>(signIn);
        // Set before the component exists, so that the attempt made on its first frame goes to
        // this pass's manager.
        GameServices::SocialPlatformProvider::SetInstanceForTests(manager);
        auto* go = Engine::GameObject::Create("SignIn");
        go->AddComponent<App::SocialPlatformAuthenticateBehaviour>();
        Engine::FrameLoop::Main().Step(1.0 / 60);
        // After one frame a signed-in account is already done, while a signed-out one is still
        // being tried; three more frames must end that attempt too.
        EXPECT_EQ(manager->IsAuthenticating(), !signedIn);
        Engine::FrameLoop::Main().StepFrames(3, 1.0 / 60);
        EXPECT_FALSE(manager->IsAuthenticating());
        EXPECT_EQ(manager->IsAuthenticated(), signedIn) << "a silent attempt never signs a player in";
        // Both passes step the same main loop, so the object has to be gone before the next one is
        // created.
        Engine::DestroyImmediate(go);
    }
}
