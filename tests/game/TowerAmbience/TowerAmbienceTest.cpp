// The tower's ambience: thoughts come only over cats without reserved bubbles and go
// when the daemon is disabled; the sled shows only while the camera looks high enough
// above the roof, keeps its time once shown, and goes at once when disabled; the
// entrance animations end at the target's own scale; the web pages go to the link
// opener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreScene/CameraRegistry.h"
#include "GameFeature.CatBubble/BubbleServiceContainer.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameModels/CatModel.h"
#include "GameUtils/TowerSentinels.h"
#include "TowerAmbience/TowerAmbience.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace {

using namespace TowerAmbience;
using GameBase::CatType;
using GameFeature::CatBubble::CatBubbleType;

// Steps the engine's frame loop by hand, so that waits of many seconds pass as simulated time; at
// the default step four frames make one second. The thought and sled fixtures add their component
// to an inactive object, hand it its services, build its visuals and only then activate it. Their
// tests change a bubble reservation, the camera or the active state, step on and look at what is
// shown. The camera registry and the link opener are process-wide, so whoever sets an entry there
// also takes it out again.
void Frames(int n, double dt = 0.25) { Engine::FrameLoop::Main().StepFrames(n, dt); }

struct FakeCats final : WorldObjects::ICatActorProvider {
    std::vector<WorldObjects::CatActor*> cats;
    int Count() const override { return static_cast<int>(cats.size()); }
    // Gives the first listed cat of the type, or null when there is none.
    WorldObjects::CatActor* operator[](CatType cat) const override {
        for (auto* c : cats)
            if (c->Type() == cat) return c;
        return nullptr;
    }
    std::vector<WorldObjects::CatActor*> Enumerate() const override { return cats; }
};

// Places the object before the actor is made and adds the actor to the fake provider, which the
// daemon reaches through services->Cats. A cat left out of that list could not be picked.
WorldObjects::CatActor* MakeCat(FakeCats& cats, CatType type, Engine::Vector3 at) {
    auto* go = Engine::GameObject::Create("Cat");
    go->transform()->SetPosition(at);
    auto* actor = go->AddComponent<WorldObjects::CatActor>();
    actor->Init(GameModels::CatModel::CreateNewlyMovedIn(type, Core::StandardTime::Zero));
    cats.cats.push_back(actor);
    return actor;
}

struct ThoughtTest : ::testing::Test {
    std::shared_ptr<FakeCats> cats = std::make_shared<FakeCats>();
    // Runs as a member initializer, so cats has to stay declared above it: members are built in
    // declaration order, and the lambda copies the pointer.
    std::shared_ptr<GameFeature::CatBubble::BubbleServiceContainer> services = [this] {
        auto s = std::make_shared<GameFeature::CatBubble::BubbleServiceContainer>();
        s->Cats = cats;
        s->CatBubbleManager = std::make_shared<GameFeature::CatBubble::CatBubbleManager>(
            std::make_shared<GameFeature::CatBubble::NoViewCatBubbleGameObjectManager>());
        return s;
    }();
    Engine::GameObject* holder = nullptr;
    CatRandomThoughtDaemon* daemon = nullptr;

    // The object stays inactive until the services are set and the thought object is built, so the
    // daemon starts with both in place.
    void Make() {
        holder = Engine::GameObject::Create("Ambience");
        holder->SetActive(false);
        daemon = holder->AddComponent<CatRandomThoughtDaemon>();
        daemon->_bubbleServices = services;
        daemon->BuildThoughtObject();
        holder->SetActive(true);
    }
    // Steps until the thought shows (at most the given seconds); false when it did not.
    bool WaitForThought(double seconds) {
        // The step must match the default dt of Frames: 45 s are 180 turns of 0.25 s. The check
        // after the loop catches a thought that shows on the very last step.
        for (double t = 0; t < seconds; t += 0.25) {
            if (daemon->IsShowing()) return true;
            Frames(1);
        }
        return daemon->IsShowing();
    }
};

TEST_F(ThoughtTest, ACatWithAReservedBubbleNeverThinksAndOthersDo) {
    MakeCat(*cats, CatType::Rock, {1, 2, 0});
    services->CatBubbleManager->Reserve(CatType::Rock, CatBubbleType::Chore);
    Make();
    EXPECT_FALSE(daemon->IsShowing()) << "hidden when it awakes";
    EXPECT_FALSE(WaitForThought(200)) << "the only cat has a chore bubble reserved";

    services->CatBubbleManager->Remove(CatType::Rock, CatBubbleType::Chore);
    ASSERT_TRUE(WaitForThought(45)) << "a thought within 10 to 40 s of the last pick";
    // The parent carries the world position over the cat, while _inst's own anchored position
    // carries the rise. That is why the place is read from the parent here and the rise from _inst
    // further down.
    const Engine::Vector3 at = daemon->_inst->parent()->position();
    EXPECT_FLOAT_EQ(at.x, 1);
    EXPECT_FLOAT_EQ(at.y, 2 + CatRandomThoughtDaemon::HeightAboveCat);
    EXPECT_FALSE(daemon->_text->text().empty()) << "the cat's thought text";
    Frames(4);  // 1 s: risen and faded in, still up
    EXPECT_TRUE(daemon->IsShowing());
    EXPECT_GT(daemon->_inst->anchoredPosition().y, 0);
    // With the four frames above this makes 2.5 s since the thought was first seen.
    Frames(6);  // past 2 s: gone again
    EXPECT_FALSE(daemon->IsShowing());
}

TEST_F(ThoughtTest, DisablingHidesAThoughtThatIsShowingAndStopsTheLoop) {
    MakeCat(*cats, CatType::Nerd, {0, 0, 0});
    Make();
    ASSERT_TRUE(WaitForThought(45));
    holder->SetActive(false);
    EXPECT_FALSE(daemon->IsShowing());
    // 50 s is longer than the longest wait of 40 s, so a loop still running would have picked a
    // cat by now.
    Frames(200);
    EXPECT_FALSE(daemon->IsShowing());
    holder->SetActive(true);
    EXPECT_TRUE(WaitForThought(45)) << "enabled again, it thinks again";
}

TEST(ThoughtKeyTest, ACatsThoughtIsKeyedByItsTypeTimesAHundred) {
    EXPECT_EQ(CatRandomThoughtDaemon::ThoughtKey(0), 0u);
    EXPECT_EQ(CatRandomThoughtDaemon::ThoughtKey(7), 700u);
    // The second argument is added to the hundreds and counts as 0 when left out: 14 * 100 + 1 =
    // 1401.
    EXPECT_EQ(CatRandomThoughtDaemon::ThoughtKey(14, 1), 1401u);
    // The wait is drawn at random, so many draws are held against the range, both ends included.
    for (int i = 0; i < 50; ++i) {
        const double wait = CatRandomThoughtDaemon::NextWait();
        EXPECT_GE(wait, 10);
        EXPECT_LE(wait, 40);
    }
}

struct SledTest : ::testing::Test {
    Engine::Camera* camera = nullptr;
    Engine::GameObject* roof = nullptr;
    std::shared_ptr<GameUtils::TowerSceneObjectRegistry> registry = std::make_shared<GameUtils::TowerSceneObjectRegistry>();
    Engine::GameObject* holder = nullptr;
    WinterSledController* sled = nullptr;

    void SetUp() override {
        camera = Engine::GameObject::Create("WorldCamera")->AddComponent<Engine::Camera>();
        Core::CameraRegistry::RegisterCamera(Core::CameraType::World, camera);
        auto* towerGo = Engine::GameObject::Create("TowerActor");
        auto* tower = towerGo->AddComponent<WorldObjects::TowerActor>();
        roof = Engine::GameObject::Create("Roof");
        // The roof at 40 puts the sled's limit at a camera height of 46.5; the tests write their
        // heights from this 40.
        roof->transform()->SetPosition({0, 40, 0});
        tower->SetRoof(roof->transform());
        holder = Engine::GameObject::Create("Sled");
        holder->SetActive(false);
        sled = holder->AddComponent<WinterSledController>();
        sled->_towerSceneObjectRegistry = registry;
        sled->BuildSled();
        holder->SetActive(true);
        // The camera is put low first, and the tower is registered only once the sled is active,
        // so the sled has to pick up a tower that arrives after its start.
        CameraY(0);
        registry->Register(GameUtils::TowerSceneObjectType::TowerActor, towerGo);
    }
    // The registry outlives the fixture, so without this the next test would find this camera
    // still entered.
    void TearDown() override { Core::CameraRegistry::UnregisterCamera(Core::CameraType::World, camera); }
    void CameraY(float y) { camera->transform()->SetPosition({0, y, -10}); }
    // Reads the target and not the holder, which stays active while the sled is hidden.
    bool Shown() const { return sled->_target->activeSelf(); }
};

TEST_F(SledTest, ShowsOnlyHighAboveTheRoofAndKeepsItsTime) {
    EXPECT_FALSE(Shown()) << "hidden when it awakes";
    Frames(40);  // 10 s looking at the tower's floors
    EXPECT_FALSE(Shown());
    // Armed and idle, it asks for no frame of its own: the tower can sleep.
    EXPECT_FALSE(Engine::FrameLoop::Main().FrameRequested());
    EXPECT_FALSE(Engine::FrameLoop::Main().NextFrameAt());
    CameraY(40 + 6.4f);
    Frames(8);
    EXPECT_FALSE(Shown()) << "not quite 6.5 above the roof";
    CameraY(40 + 6.5f);
    Frames(3);
    ASSERT_TRUE(Shown());
    CameraY(0);  // scrolling down does not cut it short
    // The sled came up within the three frames before, so after these 10 s it has been up for less
    // than 11 of its 12 s. The ten frames that follow bring it to at least 12.5 s.
    Frames(40);
    EXPECT_TRUE(Shown());
    Frames(10);  // past its 12 s
    EXPECT_FALSE(Shown());
    CameraY(50);
    // These 15 s end about halfway through the rest, although the camera is already 10 above the
    // roof. The next 15 s carry it just past 30 s.
    Frames(60);  // resting 30 s
    EXPECT_FALSE(Shown());
    Frames(60);
    EXPECT_TRUE(Shown()) << "again after its rest";

    // A camera that does not draw layer 0 looks at something else.
    holder->SetActive(false);
    EXPECT_FALSE(Shown()) << "disabling hides it at once";
    camera->SetCullingMask(1 << 5);
    holder->SetActive(true);
    // The camera still stands at 50, so its height does not explain the sled staying away.
    Frames(80);
    EXPECT_FALSE(Shown());
}

TEST(TweenBankTest, EntrancesEndAtTheTargetsOwnScaleAndUnknownKeysFail) {
    auto* go = Engine::GameObject::CreateUI("Popup");
    // A rest scale other than 1 tells an entrance that ends at the target's own scale from one
    // that ends at 1.
    go->transform()->SetLocalScale({2, 2, 1});
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    TweenBank::PlayPopupSalposhi(*go->transform());
    // The start pose is applied by the call itself, before a frame is stepped: 0.9 of the scale 2
    // is 1.8, with the group fully transparent.
    EXPECT_NEAR(go->transform()->localScale().x, 1.8f, 1e-4);
    EXPECT_EQ(group->alpha(), 0);
    Engine::FrameLoop::Main().StepFrames(20, 0.05);
    EXPECT_NEAR(go->transform()->localScale().x, 2, 1e-4);
    EXPECT_EQ(group->alpha(), 1);
    TweenBank::PlayButtonBoing(*go->transform());
    TweenBank::PlayButtonBoing(*go->transform());  // a replay starts from the rest scale
    // 1.5 s for the replay. Had the second call taken the scale in mid-animation as its rest
    // scale, the end would miss 2.
    Engine::FrameLoop::Main().StepFrames(30, 0.05);
    EXPECT_NEAR(go->transform()->localScale().x, 2, 1e-3);

    EXPECT_THROW(TweenBank::Play(TweenKey::None, *go->transform()), std::exception);
    EXPECT_THROW(TweenBank::Play(static_cast<TweenKey>(3), *go->transform()), std::exception);
    // The behaviour plays its key on its target when enabled.
    auto* holder = Engine::GameObject::Create("Behaviour");
    holder->SetActive(false);
    auto* play = holder->AddComponent<TweenBankPlayBehaviour>();
    play->Key = TweenKey::PopupSalposhi;
    play->Target = go->transform();
    holder->SetActive(true);
    // Read without stepping a frame, so enabling has to start the animation at once.
    EXPECT_NEAR(go->transform()->localScale().x, 1.8f, 1e-4);
}

TEST(LinkOpenerTest, ThePagesGoToTheDesktopsLinkOpener) {
    std::vector<std::string> opened;
    // Engine::LinkOpener is the hook that receives the address; the unqualified LinkOpener below
    // is the one from TowerAmbience.
    Engine::LinkOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(LinkOpener::OpenCommunity());
    EXPECT_TRUE(LinkOpener::OpenOpenSourceLicense());
    // Cleared before the ASSERT, which may leave the test early: the lambda refers to the local
    // vector and must not stay installed after it.
    Engine::LinkOpener::SetOpener(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], LinkOpener::CommunityUrl);
    EXPECT_EQ(opened[1], LinkOpener::OpenSourceLicenseUrl);
}

}  // namespace
