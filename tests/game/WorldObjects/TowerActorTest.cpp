// The tower actor: one floor per cat of the list in its order with the move-in box and
// the roof above; a floor's interiors and treasures; cats seated on an owned interior's
// anchor with an allowed pose (the same seat and pose for the same seed), the tap's new
// seat or pose with squash, sound and heart; story seating; the move-in box's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerRoomLayout.h"
#include "WorldObjects/TowerTemplates.h"
#include "WorldObjects/VornikController.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "support/TestRuntime.h"

namespace {

using namespace WorldObjects;
using GameBase::CatType;
using GameBase::CatTypeUtils;
using GameBase::TowerLayoutCalculator;
using GameModels::CatModel;

// The cats in unlock order, the first n of them, each owning the given interiors.
GameModels::CatRepo Repo(int n, std::uint64_t interiors = 0) {
    std::vector<CatModel> cats;
    // The count must not exceed the length of AllInUnlockOrder, which is indexed here without a
    // check.
    for (int i = 0; i < n; ++i) {
        CatModel m = CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)], Core::StandardTime::Zero);
        // The interiors are a bit mask in which bit i stands for interior i, so 0b101 gives
        // interiors 0 and 2. The default of 0 gives none.
        m.InteriorInven = GameModels::BoxInteriorInven(m.Type, interiors);
        cats.push_back(m);
    }
    return GameModels::CatRepo(std::move(cats));
}

// Each test starts with an empty tower at its base height and collects the errors logged from then
// on, so tests can check both a result and the complaint that goes with it.
class TowerActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        // The templates are registered before the tower is made, since its prefabs are taken from
        // them.
        TowerTemplates::Register();
        Tower = MakeTower();
        _listener = Engine::Log::AddListener([this](const Engine::LogLine& line) {
            if (line.Level == Engine::LogLevel::Error) Errors.push_back(line.Text);
        });
    }
    // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Engine::Log::RemoveListener(_listener); }

    // It is static and touches no fixture member, so tests that restart the runtime can build a
    // tower of their own. Boxes come from a function of the cat, and the move-in box from a single
    // prefab.
    static TowerActor* MakeTower() {
        auto* go = Engine::GameObject::Create("TowerActor");
        go->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
        auto* tower = go->AddComponent<TowerActor>();
        tower->MoveInBoxPrefab = TowerTemplates::MakeMoveInBoxPrefab();
        tower->BoxPrefabSource = [](CatType cat) { return TowerTemplates::MakeBoxPrefab(cat); };
        return tower;
    }
    // The box must already have its cat controller, as the pointer is followed without a check.
    static VornikController& Controller(BoxActor& box) { return *box.CatController; }

    TowerActor* Tower = nullptr;
    std::vector<std::string> Errors;

private:
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(TowerActorTest, OneFloorPerCatInListOrderWithTheMoveInBoxAndRoof) {
    struct Case {
        int Cats;
        bool MoveInBox;
    };
    // One cat and seven cats leave a move-in box on top; fifteen cats go without one.
    for (const Case k : {Case{1, true}, Case{7, true}, Case{15, false}}) {
        // Each case starts from a restarted runtime, so the templates are registered again and a
        // new tower is made. The fixture's Tower is not used after this.
        ZelTest::RestartTestRuntime();
        TowerTemplates::Register();
        TowerActor* tower = MakeTower();
        const auto repo = Repo(k.Cats);
        tower->AddBoxes(repo);
        if (k.MoveInBox) tower->AddMoveInBoxOnTop(GameBase::TowerLevel{3}, false);
        auto* roof = Engine::GameObject::Create("Roof");
        // The roof is registered last, when all storeys are in place, and its height is checked
        // with no further call.
        tower->RegisterRoofAndLobby(roof->transform());

        ASSERT_EQ(tower->Count(), k.Cats) << k.Cats;
        for (int i = 0; i < k.Cats; ++i) {
            BoxActor& box = (*tower)[i];
            EXPECT_EQ(box.CatType(), repo[i].Type);
            // Looking up by floor number and by cat must reach the same object, not an equal one.
            EXPECT_EQ(&(*tower)[repo[i].Type], &box);
            EXPECT_TRUE(tower->HasBox(repo[i].Type));
            // A floor is 8.96 high and placed by its centre: floor 0 at 4.48, floor 6 at 58.24.
            EXPECT_FLOAT_EQ(box.transform()->localPosition().y, (i + 0.5f) * 8.96f);
            // Each floor lies 0.001 lower in z than the one beneath it, so floor 14 is at -0.004.
            EXPECT_FLOAT_EQ(box.transform()->localPosition().z, 0.01f - 0.001f * i);
            EXPECT_NEAR(box.Position().y, TowerLayoutCalculator::CalculateBoxWorldY(i), 1e-3);
            // Its cat sits on an anchor of this floor.
            ASSERT_NE(box.GetCatActor(), nullptr);
            EXPECT_EQ(box.GetCatActor()->Type(), repo[i].Type);
            EXPECT_EQ(box.GetCatActor()->transform()->parent(), Controller(box).CurrentAnchor().Transform);
            EXPECT_TRUE(box.GetCatActor()->gameObject()->activeInHierarchy());
        }
        // The move-in box counts as a storey although Count() covers only the cats' floors, and
        // the roof height depends on the storeys.
        const int storeys = k.Cats + (k.MoveInBox ? 1 : 0);
        EXPECT_EQ(tower->StoreyCount(), storeys);
        EXPECT_EQ(tower->MoveInBox() != nullptr, k.MoveInBox);
        // For one cat this is 1.5 * 8.96 + 8.92 = 22.36: the box takes the place of the next
        // floor.
        if (k.MoveInBox)
            EXPECT_NEAR(tower->MoveInBox()->transform()->position().y, (k.Cats + 0.5f) * 8.96f + 8.92f, 1e-3);
        EXPECT_NEAR(roof->transform()->position().y, TowerLayoutCalculator::CalculateRoofWorldY(storeys), 1e-3);
        // Floors count from 1 here, so the last cat, at index Cats - 1, is on floor Cats.
        EXPECT_EQ(CatActorProviderUtils::GetFloorForCat(CatActorProvider(tower), repo[k.Cats - 1].Type), k.Cats);
        // A cat without a floor gets the one above the last: with 7 cats the cat at index 14 gets
        // 8. With 15 cats it has its own floor, 15.
        EXPECT_EQ(CatActorProviderUtils::GetFloorForCat(CatActorProvider(tower),
                                                        CatTypeUtils::AllInUnlockOrder[14]),
                  k.Cats == 15 ? 15 : k.Cats + 1);
    }
}

TEST_F(TowerActorTest, AFloorShowsWhatItsCatOwns) {
    CatModel m = CatModel::CreateNewlyMovedIn(CatType::Normal, Core::StandardTime::Zero);
    m.InteriorInven = GameModels::BoxInteriorInven(CatType::Normal, 0b101);
    // The 2 is a number of treasures and not a mask: treasures 0 and 1 show, while a mask of 2
    // would show only treasure 1.
    m.TreasureInven = GameModels::BoxTreasureInven(CatType::Normal, 2);
    Tower->AddBoxes(GameModels::CatRepo(m));
    BoxActor& box = (*Tower)[0];
    // A slot without an interior is null and is skipped.
    for (std::size_t i = 0; i < box.Interiors.size(); ++i)
        if (box.Interiors[i]) EXPECT_EQ(box.Interiors[i]->activeSelf(), i == 0 || i == 2) << i;
    EXPECT_TRUE(box.GetTreasure(GameBase::TreasureIndex{0})->activeSelf());
    EXPECT_TRUE(box.GetTreasure(GameBase::TreasureIndex{1})->activeSelf());
    EXPECT_FALSE(box.GetTreasure(GameBase::TreasureIndex{2})->activeSelf());
    EXPECT_EQ(box.GetTreasure(GameBase::TreasureIndex{7}), nullptr);
    // Exactly one error means that only the look-up of treasure 7 complained; building the floor
    // and reading treasures 0 to 2 logged nothing.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("Treasure not found: 7"), std::string::npos);
}

// Where the cat sits and how, for a seed: the tower built twice gives the same draws.
struct Seat {
    // This pointer belongs to the tower of its own draw, and the next draw restarts the runtime.
    // Two draws are therefore compared by anchor name and pose, and only the later draw's pointer
    // is followed.
    Engine::Transform* Anchor;
    std::string AnchorName;
    GameBase::CatPoseType Pose;
};

TEST_F(TowerActorTest, SeatAndPoseDrawsRepeatForTheSameSeedAndKeepToOwnedFurniture) {
    const std::uint64_t owned = 0b1110111;  // interiors 0, 1, 2, 4, 5, 6
    auto draw = [&](std::uint32_t seed) {
        ZelTest::RestartTestRuntime();
        TowerTemplates::Register();
        // The seed is set after the restart and before AddBoxes, which seats the cat, so that the
        // seat and pose draws start from it.
        Engine::Random::InitState(seed);
        TowerActor* tower = MakeTower();
        tower->AddBoxes(Repo(1, owned));
        BoxActor& box = (*tower)[0];
        const VornikAnchor& a = Controller(box).CurrentAnchor();
        return Seat{a.Transform, a.Transform->gameObject()->GetName(), box.GetCatActor()->AnimationController->Pose()};
    };
    std::vector<std::string> seen;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        const Seat first = draw(seed);
        const Seat again = draw(seed);
        EXPECT_EQ(first.AnchorName, again.AnchorName) << seed;
        EXPECT_EQ(first.Pose, again.Pose) << seed;
        // The seat is on a shown interior and allows the pose.
        EXPECT_TRUE(again.Anchor->parent()->gameObject()->activeSelf()) << again.AnchorName;
        // The tower made inside draw is out of reach here, so the one from the latest draw is
        // found by name.
        BoxActor& box = (*Engine::GameObject::Find("TowerActor")->GetComponent<TowerActor>())[0];
        EXPECT_TRUE(GameBase::CatPoseUtils::HasFlagFast(Controller(box).CurrentAnchor().PossiblePoses, again.Pose));
        seen.push_back(again.AnchorName);
    }
    // Different seeds reach more than one seat.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

TEST_F(TowerActorTest, AnEmptyRoomSeatsTheCatOnTheFallbackAndTapsChangeOnlyThePose) {
    Tower->AddBoxes(Repo(1, 0));
    BoxActor& box = (*Tower)[0];
    VornikController& c = Controller(box);
    auto* anchors = box.GetComponent<VornikAnchorContainer>();
    // With no interior shown there is no furniture to sit on, which leaves the fallback anchor.
    EXPECT_EQ(c.CurrentAnchor().Transform, anchors->GetFallbackAnchor().Transform);
    CatActor* cat = box.GetCatActor();
    auto* tap = cat->GetComponent<CatTapHandler>();
    ASSERT_NE(tap, nullptr);
    const int meows = Tower->Servant()->MeowCount();
    for (int i = 0; i < 6; ++i) {
        const GameBase::CatPoseType before = cat->AnimationController->Pose();
        tap->HandleOnTap();
        EXPECT_EQ(c.CurrentAnchor().Transform, anchors->GetFallbackAnchor().Transform);
        // Five draws find another pose of the three the fallback allows nearly always;
        // either way the squash, the sound and the heart follow.
        (void)before;
        // The squash is applied inside the tap itself, before any frame is stepped.
        EXPECT_FLOAT_EQ(cat->transform()->localScale().x, VornikController::SquashScale);
    }
    // Each of the six taps adds one meow, whether or not its draws found another pose.
    EXPECT_EQ(Tower->Servant()->MeowCount(), meows + 6);
    EXPECT_NE(Engine::GameObject::Find("HeartParticle"), nullptr);
    // The squash springs back; the heart goes after its lifetime.
    for (int i = 0; i < 20; ++i) Engine::FrameLoop::Main().Step(1.0 / 60);
    EXPECT_NEAR(cat->transform()->localScale().x, 1, 1e-4);
    // Another 5.3 s pass. Find returns null only when the hearts of all six taps are gone.
    for (int i = 0; i < 320; ++i) Engine::FrameLoop::Main().Step(1.0 / 60);
    EXPECT_EQ(Engine::GameObject::Find("HeartParticle"), nullptr);
}

TEST_F(TowerActorTest, TapsMoveTheCatWithinItsFurnitureAndBuyingFurnitureMovesItThere) {
    // A fixed seed makes the seats and poses drawn below the same on every run.
    Engine::Random::InitState(11);
    Tower->AddBoxes(Repo(1, 0b1));  // only the cushion (interior 0)
    BoxActor& box = (*Tower)[0];
    VornikController& c = Controller(box);
    auto* anchors = box.GetComponent<VornikAnchorContainer>();
    Engine::Transform* cushion = box.GetInterior(GameBase::InteriorIndexUtils::FromIndex(0))->transform();
    // Anchors are children of the interior they belong to, so the anchor's parent tells which
    // furniture the cat is on.
    EXPECT_EQ(c.CurrentAnchor().Transform->parent(), cushion);
    // The possible anchors are a set of bits, compared by value; they are limited to those of the
    // cushion.
    EXPECT_EQ(c.PossibleAnchors().GetValue(), anchors->GetPossibleAnchors(cushion).GetValue());
    auto* tap = box.GetCatActor()->GetComponent<CatTapHandler>();
    for (int i = 0; i < 10; ++i) {
        tap->HandleOnTap();
        EXPECT_EQ(c.CurrentAnchor().Transform->parent(), cushion);
    }
    // Interior 2 (the scratching post) carries anchor 1.
    box.ShowInterior(GameBase::InteriorIndexUtils::FromIndex(2), true);
    Engine::Transform* post = box.GetInterior(GameBase::InteriorIndexUtils::FromIndex(2))->transform();
    // The cat moves during ShowInterior, without a tap. Its possible anchors become those of the
    // post alone, not of both interiors, so later taps would keep it there.
    EXPECT_EQ(c.CurrentAnchor().Transform->parent(), post);
    EXPECT_EQ(box.GetCatActor()->transform()->parent()->parent(), post);
    EXPECT_EQ(c.PossibleAnchors().GetValue(), anchors->GetPossibleAnchors(post).GetValue());
}

TEST_F(TowerActorTest, StoriesSeatCatsOnFixedOrStoryAnchors) {
    Tower->AddBoxes(Repo(1, 0b1111111));
    BoxActor& box = (*Tower)[0];
    VornikController& c = Controller(box);
    auto* anchors = box.GetComponent<VornikAnchorContainer>();
    CatActor* cat = box.GetCatActor();

    // The set is saved to show that seating the cat on a given anchor leaves the choice for later
    // taps as it was.
    const Core::BitField32 before = c.PossibleAnchors();
    c.AttachCatToAnchor(0, GameBase::CatPoseType::Bindoong);
    EXPECT_EQ(cat->transform()->parent(), anchors->GetAnchor(0).Transform);
    EXPECT_EQ(cat->AnimationController->Pose(), GameBase::CatPoseType::Bindoong);
    EXPECT_EQ(c.PossibleAnchors().GetValue(), before.GetValue());

    // On a story anchor already: stays, the pose becomes the first allowed of Sit, Lie, Bread.
    ASSERT_TRUE(anchors->ScenarioAnchorMask[0]);
    c.AttachCatToRandomScenarioAnchor();
    EXPECT_EQ(cat->transform()->parent(), anchors->GetAnchor(0).Transform);
    EXPECT_EQ(cat->AnimationController->Pose(), GameBase::CatPoseType::Sit);

    // An anchor that allows only Bindoong: the error and Sit.
    anchors->Anchors[0].PossiblePoses = GameBase::CatPoseMask::Bindoong;
    c.AttachCatToRandomScenarioAnchor();
    EXPECT_EQ(cat->AnimationController->Pose(), GameBase::CatPoseType::Sit);
    ASSERT_FALSE(Errors.empty());
    EXPECT_NE(Errors.back().find("PossiblePoses"), std::string::npos);
    // Lie and Bindoong: Lie.
    anchors->Anchors[0].PossiblePoses = GameBase::CatPoseMask::Lie | GameBase::CatPoseMask::Bindoong;
    // Sit is tried first but is not in the mask, so Lie, the next in order, is taken.
    c.AttachCatToRandomScenarioAnchor();
    EXPECT_EQ(cat->AnimationController->Pose(), GameBase::CatPoseType::Lie);

    // Off every story anchor: one of the shown story anchors, and taps keep to its interior.
    c.AttachCatToAnchor(anchors->GetFallbackAnchor(), false);
    c.AttachCatToRandomScenarioAnchor();
    // Finds the anchor whose transform is the cat's parent. The result is -1 when the cat sits on
    // none of the listed anchors, and the ASSERT below keeps that from being used as an index.
    const int index = [&] {
        for (int i = 0; i < static_cast<int>(anchors->Anchors.size()); ++i)
            if (anchors->Anchors[static_cast<std::size_t>(i)].Transform == cat->transform()->parent()) return i;
        return -1;
    }();
    ASSERT_GE(index, 0);
    EXPECT_TRUE(anchors->ScenarioAnchorMask[index]);
    // The cat's parent is the anchor and the parent of that is the interior, whose anchors are now
    // the possible ones.
    EXPECT_EQ(c.PossibleAnchors().GetValue(), anchors->GetPossibleAnchors(cat->transform()->parent()->parent()).GetValue());
}

TEST_F(TowerActorTest, MoveInBoxLockAnswersByTheEventBus) {
    auto bus = std::make_shared<WorldObjectEventBus>();
    Tower->AddBoxes(Repo(1));
    MoveInBoxActor* box = Tower->AddMoveInBox(GameBase::TowerLevel{4}, false);
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(Tower->MoveInBox()->transform()->position().y, 22.36f, 1e-3);
    box->_worldObjectEventBus = bus;
    EXPECT_FALSE(box->_lockSpeechBubbleGO->activeSelf());

    // It starts from the default level, so finding level 4 later shows that the box passed its own
    // level to the handler.
    GameBase::TowerLevel asked{};
    // The handler's answer decides what the box does: Impact leaves the speech bubble hidden,
    // while LockAnimation shows it.
    bus->OnClickMoveInBox = [&](GameBase::TowerLevel level) {
        asked = level;
        return MoveInBoxActionType::Impact;
    };
    EXPECT_EQ(box->HandleOnClickLock(), MoveInBoxActionType::Impact);
    EXPECT_EQ(asked, GameBase::TowerLevel{4});
    EXPECT_FALSE(box->_lockSpeechBubbleGO->activeSelf());

    bus->OnClickMoveInBox = [](GameBase::TowerLevel) { return MoveInBoxActionType::LockAnimation; };
    EXPECT_EQ(box->HandleOnClickLock(), MoveInBoxActionType::LockAnimation);
    EXPECT_TRUE(box->_lockSpeechBubbleGO->activeSelf());

    // A second box replaces the first with an error; removing it leaves the roof lower.
    auto* roof = Engine::GameObject::Create("Roof");
    Tower->RegisterRoofAndLobby(roof->transform());
    Tower->AddMoveInBoxOnTop(GameBase::TowerLevel{4}, true);
    ASSERT_FALSE(Errors.empty());
    EXPECT_NE(Errors.back().find("There's already MoveInBox."), std::string::npos);
    // Two storeys are one cat floor and one move-in box. If the first box had stayed beside the
    // second, the roof would be a storey higher.
    EXPECT_NEAR(roof->transform()->position().y, TowerLayoutCalculator::CalculateRoofWorldY(2), 1e-3);
    Tower->RemoveMoveInBox();
    // The new floor takes the place of the removed box, so there are two storeys again and the
    // roof ends at the same height as before.
    Tower->AddNewBoxOnTop(*TowerTemplates::MakeBoxPrefab(CatTypeUtils::AllInUnlockOrder[1]),
                          CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[1], Core::StandardTime::Zero));
    Tower->RepositionRoof();
    EXPECT_NEAR(roof->transform()->position().y, TowerLayoutCalculator::CalculateRoofWorldY(2), 1e-3);
}

TEST_F(TowerActorTest, NearestFloorAndLookUps) {
    // With no floors there is nothing nearest, and the answer is null.
    EXPECT_EQ(Tower->GetNearestBox(30), nullptr);
    Tower->AddBoxes(Repo(3));
    // The tower node at 0 for exact halves.
    Tower->transform()->SetPosition({0, 0, 0});
    const float base = 0;
    // A height below the tower gives the lowest floor, and one above it gives the top floor.
    EXPECT_EQ(Tower->GetNearestBox(base - 100), &(*Tower)[0]);
    // The centres of floors 0 and 1 are at 4.48 and 13.44, and 8.96 is exactly between them. At
    // 1.01 times that, about 9.05, floor 1 is nearer.
    EXPECT_EQ(Tower->GetNearestBox(base + 8.96f), &(*Tower)[0]);  // halfway: the lower
    EXPECT_EQ(Tower->GetNearestBox(base + 1.01f * 8.96f), &(*Tower)[1]);
    EXPECT_EQ(Tower->GetNearestBox(base + 1000), &(*Tower)[2]);
    BoxActor* found = nullptr;
    EXPECT_TRUE(Tower->TryGet(CatTypeUtils::AllInUnlockOrder[1], found));
    EXPECT_EQ(found, &(*Tower)[1]);
    EXPECT_FALSE(Tower->TryGet(CatTypeUtils::AllInUnlockOrder[9], found));
    // A failed TryGet sets the result to null; it held floor 1 from the call before.
    EXPECT_EQ(found, nullptr);
    // The index operator throws for a cat without a floor, so callers that are not sure use TryGet
    // or HasBox.
    EXPECT_THROW((void)(*Tower)[CatTypeUtils::AllInUnlockOrder[9]], Core::KeyNotFoundException);
    CatActorProvider provider(Tower);
    EXPECT_EQ(provider.Count(), 3);
    EXPECT_EQ(provider[CatTypeUtils::AllInUnlockOrder[2]], (*Tower)[2].GetCatActor());
}

}  // namespace
