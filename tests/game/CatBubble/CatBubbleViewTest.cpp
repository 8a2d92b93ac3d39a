// The bubble views over real scene objects: a reservation shows its view above the cat,
// a winning reservation hides the older view (which goes 10 s later), hidden types and
// removals of views that are not shown, taps reaching the manager only while the view
// is presented, speech balloons replaced by newer ones, and the bubble positions by
// pose and mirroring.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "FrameworkScene/TapHandler.h"
#include "GameBase/DeactivateFlag.h"
#include "GameFeature.CatBubble/BubbleServiceContainer.h"
#include "GameFeature.CatBubble/CatBubbleGameObjectManager.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"
#include "GameFeature.CatBubble/CatBubbleViews.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/CatPoseConfig.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace {

using namespace GameFeature::CatBubble;
using GameBase::CatType;

// Holds plain pointers to actors that belong to their scene objects, so it does not keep a cat
// alive. The lookup is a linear search by type.
struct FakeCats final : WorldObjects::ICatActorProvider {
    std::vector<WorldObjects::CatActor*> cats;
    int Count() const override { return static_cast<int>(cats.size()); }
    WorldObjects::CatActor* operator[](CatType cat) const override {
        for (auto* c : cats)
            if (c->Type() == cat) return c;
        // A cat that was never added gives null, not an exception.
        return nullptr;
    }
    std::vector<WorldObjects::CatActor*> Enumerate() const override { return cats; }
};

// At the default step ten frames make one second, which is how the frame counts in the tests below
// are to be read.
void Frames(int n, double dt = 0.1) { Engine::FrameLoop::Main().StepFrames(n, dt); }

// Real views under a real root object, with only the list of cats faked. The members build on each
// other in declaration order: cats and root go into objects, and objects goes into manager.
struct CatBubbleViewTest : ::testing::Test {
    std::shared_ptr<FakeCats> cats = std::make_shared<FakeCats>();
    Engine::GameObject* root = Engine::GameObject::Create("CatBubbles");
    std::shared_ptr<CatBubbleGameObjectManager> objects = std::make_shared<CatBubbleGameObjectManager>(
        std::weak_ptr<Engine::DiContainer>{}, root->transform(), cats, std::make_shared<CatBubbleResourceCatalog>());
    std::optional<CatBubbleManager> manager{std::in_place, objects};

    // Creates a cat and enters it in the fake provider. Mirroring is a local X scale of -1. The
    // tests add a cat before they reserve for it, so that the bubble has an actor to stand above.
    WorldObjects::CatActor* AddCat(CatType type, Engine::Vector3 at, bool mirrored = false) {
        auto* go = Engine::GameObject::Create("Cat");
        go->transform()->SetPosition(at);
        if (mirrored) go->transform()->SetLocalScale({-1, 1, 1});
        auto* actor = go->AddComponent<WorldObjects::CatActor>();
        actor->Init(GameModels::CatModel(type, Core::StandardTime{}, GameBase::Relationship::First, {},
                                         GameModels::BoxInteriorInven(type), GameModels::BoxTreasureInven(type)));
        cats->cats.push_back(actor);
        return actor;
    }
    // Gets from the manager's bubble to the scene component behind it. A null bubble, or one that
    // is not a view handle, gives null. The result is a plain pointer, so tests that outlive the
    // view put it in an Engine::Ref.
    static CatBubbleBase* ViewOf(const std::shared_ptr<ICatBubble>& bubble) {
        auto* handle = dynamic_cast<CatBubbleViewHandle*>(bubble.get());
        return handle ? handle->View() : nullptr;
    }
};

TEST_F(CatBubbleViewTest, AWinningReservationHidesTheOlderViewWhichGoesLater) {
    AddCat(CatType::Rock, {2, 10, 0});
    manager->Reserve(CatType::Rock, CatBubbleType::Chore);
    // Held as a Ref because the object is destroyed later in the test: the Ref then tests false,
    // where a plain pointer would dangle.
    Engine::Ref<CatBubbleBase> chore = ViewOf(manager->PresentingView(CatType::Rock));
    ASSERT_TRUE(chore);
    auto* choreBubble = dynamic_cast<CatBubble*>(chore.get());
    ASSERT_NE(choreBubble, nullptr);
    EXPECT_EQ(choreBubble->BubbleType(), CatBubbleType::Chore);
    EXPECT_EQ(choreBubble->_iconImage->sprite(), CatBubbleResourceCatalog::Sprite("icon_chore"));
    EXPECT_NE(choreBubble->_iconImage->sprite(), nullptr) << "the bubbles' atlas holds the chore icon";
    EXPECT_TRUE(chore->gameObject()->activeInHierarchy());
    // Placed above the sitting cat, under the cat's node of the bubbles' root.
    const Engine::Vector3 p = chore->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 2);
    // The cat's Y of 10 plus 3, the same offset the pose table further down expects for Sit. X has
    // no offset.
    EXPECT_FLOAT_EQ(p.y, 13);
    EXPECT_EQ(chore->transform()->parent()->parent(), root->transform());

    manager->Reserve(CatType::Rock, CatBubbleType::MissionAccept);
    Engine::Ref<CatBubbleBase> mission = ViewOf(manager->PresentingView(CatType::Rock));
    ASSERT_TRUE(mission);
    EXPECT_EQ(dynamic_cast<CatBubble*>(mission.get())->BubbleType(), CatBubbleType::MissionAccept);
    // The chore view plays its hide: no more taps, fading, gone 10 s later.
    EXPECT_FALSE(chore->_collider->enabled());
    // Half a second: long enough for the fade to be practically over, yet the object must still
    // exist.
    Frames(5);
    ASSERT_TRUE(chore);
    EXPECT_LT(chore->_fader.Alpha(), 0.01f);
    // Together with the five frames above this makes 10.5 s since the hide, just past the 10 s
    // delay.
    Frames(100);
    EXPECT_FALSE(chore) << "destroyed 10 s after its hide";
    EXPECT_TRUE(mission);

    // Removing the winner brings the waiting chore back as a new view.
    manager->Remove(CatType::Rock, CatBubbleType::MissionAccept);
    // Has to be a new view, since the first chore view was destroyed above.
    Engine::Ref<CatBubbleBase> again = ViewOf(manager->PresentingView(CatType::Rock));
    ASSERT_TRUE(again);
    EXPECT_EQ(dynamic_cast<CatBubble*>(again.get())->BubbleType(), CatBubbleType::Chore);
}

// Covers the hide mask on existing views, on views spawned later and when cleared, and the removal
// of a view that is inactive.
TEST_F(CatBubbleViewTest, HiddenTypesStartInactiveAndInactiveViewsGoAtOnce) {
    AddCat(CatType::Rock, {0, 0, 0});
    AddCat(CatType::Nerd, {0, 9, 0});
    manager->Reserve(CatType::Rock, CatBubbleType::Chore);
    manager->Reserve(CatType::Nerd, CatBubbleType::MissionAccept);
    manager->SetHideMask(CatBubbleType::Chore);
    Engine::Ref<CatBubbleBase> chore = ViewOf(manager->PresentingView(CatType::Rock));
    Engine::Ref<CatBubbleBase> mission = ViewOf(manager->PresentingView(CatType::Nerd));
    EXPECT_FALSE(chore->gameObject()->activeSelf());
    EXPECT_TRUE(mission->gameObject()->activeSelf());

    // The mission has the lower value, so no chore view exists for this cat until the mission is
    // removed on the next line. That makes the spawn happen after the mask was set.
    manager->Reserve(CatType::Nerd, CatBubbleType::Chore);  // waits behind the mission
    manager->Remove(CatType::Nerd, CatBubbleType::MissionAccept);
    Engine::Ref<CatBubbleBase> laterChore = ViewOf(manager->PresentingView(CatType::Nerd));
    EXPECT_FALSE(laterChore->gameObject()->activeSelf()) << "a view spawned later follows the stored mask";

    manager->Remove(CatType::Rock, CatBubbleType::Chore);
    // A single frame is enough here, against the 10 s that a visible view is given to fade out.
    Frames(1);
    EXPECT_FALSE(chore) << "a view that is not shown is destroyed at once";

    // Clearing the mask must also wake the view that is already there, not just affect later
    // spawns.
    manager->SetHideMask(CatBubbleType::None);
    EXPECT_TRUE(laterChore->gameObject()->activeSelf());
}

TEST_F(CatBubbleViewTest, TapsReachTheManagerOnlyWhilePresented) {
    AddCat(CatType::Rock, {0, 0, 0});
    std::vector<std::pair<CatBubbleType, CatType>> taps;
    manager->SetOnTap([&](ICatBubble&, CatBubbleType type, CatType cat) { taps.emplace_back(type, cat); });
    manager->Reserve(CatType::Rock, CatBubbleType::CatRelationshipMaxEvent);
    Engine::Ref<CatBubbleBase> view = ViewOf(manager->PresentingView(CatType::Rock));
    ASSERT_TRUE(view);
    // Taken once and used again after the removal below. That works because the view still exists
    // while it fades and no frames are stepped in between.
    auto* tap = view->GetComponent<Framework::TapHandler>();
    ASSERT_NE(tap, nullptr);
    tap->HandleOnTap();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], std::make_pair(CatBubbleType::CatRelationshipMaxEvent, CatType::Rock));

    // Ends in the same callback as a real tap, so the list grows by one.
    manager->DebugForceTapBubble(CatType::Rock);
    ASSERT_EQ(taps.size(), 2u) << "the developer aid taps the presented bubble";
    manager->DebugForceTapBubble(CatType::Nerd);
    EXPECT_EQ(taps.size(), 2u) << "no bubble, no tap";

    manager->Remove(CatType::Rock, CatBubbleType::CatRelationshipMaxEvent);
    ASSERT_TRUE(view) << "still fading";
    // The component can still be called directly, so a disabled collider alone would not stop this
    // tap. The count staying at two shows that the hidden view no longer passes it on.
    tap->HandleOnTap();
    EXPECT_EQ(taps.size(), 2u) << "a view being hidden no longer reports taps";
}

// Timeline in seconds: the first balloon starts at 0, the second replaces it at 1. At 2.5 the
// first one's two seconds are over but the second one's are not, and at 3.5 both are.
TEST_F(CatBubbleViewTest, SpeechBalloonsShowTheirLineAndANewerOneReplacesTheOlder) {
    AddCat(CatType::Rock, {0, 0, 0});
    Engine::Ref<CatBubbleBase> first = ViewOf(manager->ShowSpeechBubbleImmediate(CatType::Rock, "Hello", 2));
    auto* balloon = dynamic_cast<CatBubbleDummy*>(first.get());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->Text(), "Hello");
    Frames(10);
    Engine::Ref<CatBubbleBase> second = ViewOf(manager->ShowSpeechBubbleImmediate(CatType::Rock, "Again", 2));
    EXPECT_EQ(dynamic_cast<CatBubbleDummy*>(second.get())->Text(), "Again");
    // The first view can still be read here: it was replaced a moment ago and no frame has passed
    // since.
    EXPECT_FALSE(first->_collider) << "the balloon takes no taps";
    Frames(15);  // the first balloon's time is over: the second stays
    EXPECT_EQ(manager->Presenting(CatType::Rock), CatBubbleType::SpeechBubble);
    EXPECT_TRUE(second->gameObject()->activeInHierarchy());
    Frames(10);
    EXPECT_EQ(manager->Presenting(CatType::Rock), CatBubbleType::None);
    // Eleven more seconds. Both balloons were hidden before this point, so the 10 s delay runs out
    // for each of them.
    Frames(110);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(CatBubbleViewTest, BubblesFollowTheirCatsPoseAndMirroring) {
    // x and y are offsets from the cat's position, not world coordinates. Mirroring flips the sign
    // of x and leaves y alone: Lie goes from 0.9 to -0.9 with y at 2.2 both times.
    struct Case {
        GameBase::CatPoseType pose;
        bool mirrored;
        float x, y;
    };
    const Case cases[] = {
        {GameBase::CatPoseType::Sit, false, 0, 3},       {GameBase::CatPoseType::Lie, false, 0.9f, 2.2f},
        {GameBase::CatPoseType::Lie, true, -0.9f, 2.2f}, {GameBase::CatPoseType::Bread, false, -0.8f, 2.2f},
        {GameBase::CatPoseType::Bread, true, 0.8f, 2.2f}, {GameBase::CatPoseType::Bindoong, false, 0.9f, 2.2f},
    };
    // Loaded before any controller is given a pose. The four definitions cover the poses used in
    // the table above.
    WorldObjects::CatPoseConfig::OnLoaded(WorldObjects::CatPoseConfig::FromJson(R"({"PoseDefs": [
        {"Type": "Sit", "SequenceNames": ["S"], "Weights": [1]}, {"Type": "Lie", "SequenceNames": ["L"], "Weights": [1]},
        {"Type": "Bread", "SequenceNames": ["R"], "Weights": [1]}, {"Type": "Bindoong", "SequenceNames": ["D"], "Weights": [1]}],
        "Weights": [1, 1, 1, 1]})"));
    for (const Case& c : cases) {
        auto* go = Engine::GameObject::Create("Cat");
        // Away from the origin, so that a result without the cat's own position would fail. Lie
        // gives (5.9, 22.2) and mirrored Lie (4.1, 22.2).
        go->transform()->SetPosition({5, 20, 0});
        if (c.mirrored) go->transform()->SetLocalScale({-1, 1, 1});
        auto* actor = go->AddComponent<WorldObjects::CatActor>();
        auto* poseGo = Engine::GameObject::Create("Pose", go->transform());
        actor->AnimationController = poseGo->AddComponent<WorldObjects::CatPoseAnimationController>();
        actor->AnimationController->SetPose(c.pose, "", 0);
        // Static and given the actor directly, so these cats need no entry in the provider and no
        // reservation.
        const Engine::Vector3 at = CatBubbleGameObjectManager::BubblePosition(*actor);
        EXPECT_NEAR(at.x, 5 + c.x, 1e-5) << static_cast<int>(c.pose) << " mirrored " << c.mirrored;
        EXPECT_NEAR(at.y, 20 + c.y, 1e-5) << static_cast<int>(c.pose);
        // Removes the cat and its pose child right away, before the next case builds its own.
        Engine::DestroyImmediate(go);
    }
    // A value outside the known poses throws and does not fall back to some default offset.
    EXPECT_THROW(CatBubbleGameObjectManager::PoseOffset(static_cast<GameBase::CatPoseType>(9)), std::exception);

    // The presented bubbles move with their cats each late tick.
    auto* cat = AddCat(CatType::Rock, {1, 1, 0});
    manager->Reserve(CatType::Rock, CatBubbleType::Chore);
    // Moved only after the bubble was placed, so the new position can come from nothing but the
    // late tick: X 4, and Y 2 + 3 = 5.
    cat->transform()->SetPosition({4, 2, 0});
    manager->LateTick();
    const Engine::Vector3 p = ViewOf(manager->PresentingView(CatType::Rock))->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 5);
}

// Goes through the container as the game would, and shows that the flag hides bubbles by way of
// their shared root without touching the reservations.
TEST_F(CatBubbleViewTest, TheInstalledManagerSitsUnderTheDeactivateFlagsRoot) {
    auto container = std::make_shared<Engine::DiContainer>();
    auto flag = std::make_shared<GameBase::BubbleDeactivateFlag>();
    container->BindInstance(flag);
    // The cast turns the pointer into one of the interface type, so that the instance is bound as
    // the provider and not as FakeCats.
    container->BindInstance(std::static_pointer_cast<WorldObjects::ICatActorProvider>(cats));
    BubbleServiceContainer::Install(*container);
    auto services = container->Resolve<BubbleServiceContainer>();
    auto installed = container->Resolve<CatBubbleManager>();
    // Both ways of getting the manager must give the same object. Otherwise reservations made
    // through one would be unknown to the other.
    EXPECT_EQ(installed, services->CatBubbleManager);
    ASSERT_TRUE(services->Root);
    AddCat(CatType::Rock, {0, 0, 0});
    installed->Reserve(CatType::Rock, CatBubbleType::MissionAccept);
    CatBubbleBase* view = ViewOf(installed->PresentingView(CatType::Rock));
    ASSERT_NE(view, nullptr);
    flag->Set();
    // Checked in the hierarchy because the flag works on the root above the view. Unsetting it
    // shows the same view again, with no new reservation.
    EXPECT_FALSE(view->gameObject()->activeInHierarchy());
    flag->Unset();
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    container->Dispose();
}

}  // namespace
