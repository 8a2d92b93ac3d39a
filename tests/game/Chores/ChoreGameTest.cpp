// The chore mini-games and their runner: the sampler's choice and size, the factory,
// slot selection with its fallbacks, the marking of covered item parts, each game's
// win path from the bubble to the reward, and the paths that fail with everything
// given back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "ChoreFixture.h"
#include "Core/Exceptions.h"
#include "Framework/Command.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TapHandler.h"
#include "GameData/Tables.h"
#include "GameFeature.ChoreGame/ChoreGame.h"
#include "GameFeature.ChoreGame/ChoreGameActivity.h"
#include "GameFeature.ChoreGame/ChoreGameUtils.h"
#include "GameFeature.ChoreGame/ChoreGames.h"
#include "GameFeature.ChoreGame/ChoreRunner.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/Wallet.h"
#include "GameServices/IChoreRunner.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace {

using namespace GameFeature::ChoreGame;
using GameBase::CatType;
using GameData::ChoreType;

// Plays whole chores in a running tower and also checks the sampler, the factory, the slot choice
// and the item marking on their own. PlayChore starts a run through IChoreRunner, taps the items
// and submits the finish button, while the calling test checks the reward. ExpectReleased then
// compares the shared lock, masks and flags with their state outside a run. A FixedRandom decides
// what the sampler picks, so a caller can state the item count beforehand. OwnCats relaunches the
// game, so tower pointers, lock counts and pencils have to be taken or set after it.
class ChoreGameTest : public ChoreFixture {
protected:
    static WorldObjects::TowerActor* TowerActor() { return Engine::FindObjectOfType<WorldObjects::TowerActor>(true); }
    static ChoreGameActivity* Activity() { return Engine::FindObjectOfType<ChoreGameActivity>(true); }
    static std::vector<Framework::TapHandler*> Items() {
        std::vector<Framework::TapHandler*> out;
        // The search covers every tap handler in the scene, inactive ones included, so the layer
        // is what tells chore items from other things that can be tapped.
        for (auto* h : Engine::FindObjectsOfType<Framework::TapHandler>(true))
            if (h->gameObject()->layer() == static_cast<int>(Core::LayerIndex::ChoreItem)) out.push_back(h);
        return out;
    }
    // The limit is counted in steps, 60 to the second, so 4 seconds allow at most 240. The
    // condition is asked before each step and once more after the last, so one met by the final
    // step still counts.
    static bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The lock count is compared with the one the caller took before the run, not with zero, so
    // locks that have nothing to do with the chore do not disturb the check.
    void ExpectReleased(int baseInterruption) {
        auto system = Get<Framework::SystemContainer>();
        EXPECT_EQ(system->InterruptionLock->Count(), baseInterruption);
        EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
        EXPECT_EQ(static_cast<Core::LayerMask>(*system->GlobalTapGestureMask), Core::LayerMask::AllInteractable);
        EXPECT_FALSE(Get<GameBase::HUDWidgetHideFlag>()->IsOnTop().Value());
        EXPECT_EQ(std::dynamic_pointer_cast<ChoreRunner>(Get<GameServices::IChoreRunner>())->ChoreGame(), nullptr);
        EXPECT_EQ(Activity(), nullptr);
    }
    // Runs a chore of the type through: taps every item, waits for the finish button, presses it.
    void PlayChore(CatType suggester, float randomValue, int expectItems, const char* shot, std::function<void()> whileRunning = {}) {
        // The source has to be in place before RunAsync, because the run draws its game from it.
        // With three cats 0.9 gives CleanRoom with 5 items; with four cats 0.3 gives CollectThings
        // with 3.
        Engine::Random::SetSource(std::make_shared<FixedRandom>(randomValue));
        auto runner = Get<GameServices::IChoreRunner>();
        bool done = false;
        // The lambda captures nothing and takes all it needs as parameters. Parameters are copied
        // into the coroutine's frame, while captures would live in the lambda object and could be
        // gone when the coroutine resumes.
        auto run = [](std::shared_ptr<GameServices::IChoreRunner> r, CatType c, bool* d) -> Engine::Task<void> {
            *d = co_await r->RunAsync(c);
        };
        run(runner, suggester, &done).Forget();
        ASSERT_TRUE(StepUntil([] { return Activity() != nullptr && !Items().empty(); }, 4));
        StepSeconds(0.5);
        // The callback runs before the first tap, and the progress is read after it, so whatever
        // it does must leave the game at zero collected items.
        if (whileRunning) whileRunning();
        auto* activity = Activity();
        EXPECT_EQ(activity->_progressText->text(), "0/" + std::to_string(expectItems));
        EXPECT_FALSE(activity->_finishButton->gameObject()->activeSelf());
        EXPECT_EQ(static_cast<Core::LayerMask>(*Get<Framework::SystemContainer>()->GlobalTapGestureMask), Core::LayerMask::ChoreItem);
        Shot(shot);
        // The finish button does nothing while hidden.
        activity->Submit(nullptr);
        EXPECT_FALSE(activity->Finished());
        auto items = Items();
        ASSERT_EQ(static_cast<int>(items.size()), expectItems);
        // The last item is left out because its tap starts the ending, which is timed separately.
        // Writing i + 1 < size avoids size() - 1, which would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            items[i]->HandleOnTap();
            items[i]->HandleOnTap();  // a second tap on the same item is not counted
            StepSeconds(0.3);
        }
        items.back()->HandleOnTap();
        // The last item flies for 0.2 + 0.6 s, then the mark, and 0.3 s later the button.
        StepSeconds(0.7);
        // Counted from the last tap: at 0.7 s the item is still flying, as it needs 0.8 s; at 1.0
        // s it is counted and the mark shows, but the button is due only at 1.1 s; at 1.35 s the
        // button is there.
        EXPECT_NE(activity->_progressText->text(), std::to_string(expectItems) + "/" + std::to_string(expectItems));
        StepSeconds(0.3);
        EXPECT_EQ(activity->_progressText->text(), std::to_string(expectItems) + "/" + std::to_string(expectItems));
        EXPECT_TRUE(activity->_completeMark->activeSelf());
        EXPECT_FALSE(activity->_finishButton->gameObject()->activeSelf());
        StepSeconds(0.35);
        ASSERT_TRUE(activity->_finishButton->gameObject()->activeSelf());
        // Submitting twice stands for a double press. The second one must not pay again, which the
        // exact reward checks in the calling tests would reveal.
        activity->Submit(nullptr);
        activity->Submit(nullptr);
        ASSERT_TRUE(StepUntil([&done] { return done; }, 4));
        StepSeconds(1);
        Engine::Random::SetSource(nullptr);
    }
};

// The draw picks the type: 0.8 itself still gives CollectThings, and only values above it give
// CleanRoom. CleanRoom asks for 5 items with three cats as with nine. CollectThings asks for one
// less than the number of cats, up to 5: three cats give 2, six give 5 and nine still give 5.
TEST_F(ChoreGameTest, SamplerPicksTheTypeAndSize) {
    const struct {
        float R;
        int Cats;
        ChoreType Type;
        int Requirement;
    } cases[] = {
        {0.81f, 3, ChoreType::CleanRoom, 5},      {0.8f, 3, ChoreType::CollectThings, 2},
        {0.1f, 6, ChoreType::CollectThings, 5},   {0.0f, 9, ChoreType::CollectThings, 5},
        {0.99f, 9, ChoreType::CleanRoom, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.R);
        std::vector<GameModels::CatModel> cats;
        for (int i = 0; i < c.Cats; ++i)
            cats.push_back(GameModels::CatModel::CreateNewlyMovedIn(GameBase::CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)],
                                                                   Core::StandardTime(0)));
        const GameModels::CatRepo repo(std::move(cats));
        Engine::Random::SetSource(std::make_shared<FixedRandom>(c.R));
        const ChoreGameModel model = ChoreGameSampler::Sample(CatType::Normal, repo);
        Engine::Random::SetSource(nullptr);
        EXPECT_EQ(model.ChoreType, c.Type);
        EXPECT_EQ(model.Requirement, c.Requirement);
        EXPECT_EQ(model.Suggester, CatType::Normal);
        // The sampled type and sub key must name an existing row of the chore table, since Get
        // would throw otherwise.
        EXPECT_NO_THROW(GameData::Tables::Chore().Get(model.ChoreType, static_cast<std::uint8_t>(model.ChoreSubKey)));
    }
}

TEST_F(ChoreGameTest, FactoryMakesTheGameOfTheType) {
    const auto& row = *GameData::Tables::Chore()[ChoreType::CleanRoom].front();
    auto make = [&](ChoreType type) {
        // The same CleanRoom row goes into every context, so only the type in the model can decide
        // which class is made. The two null arguments show that creating a game does not need them
        // yet.
        return ChoreGameFactory::Create(std::make_shared<ChoreGameContext>(ChoreGameModel(type, 0, CatType::Normal, 1), row, nullptr, nullptr));
    };
    EXPECT_NE(std::dynamic_pointer_cast<ChoreGameCleanRoom>(make(ChoreType::CleanRoom)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ChoreGameCollectThings>(make(ChoreType::CollectThings)), nullptr);
    EXPECT_THROW(make(static_cast<ChoreType>(1)), Core::ArgumentOutOfRangeException);
}

TEST_F(ChoreGameTest, SlotsThenFallbacksThenNone) {
    OwnCats(3);
    auto* tower = TowerActor();
    ASSERT_EQ(tower->Count(), 3);
    // Of the two other floors, one active slot is left in all.
    for (auto* box : *tower)
        for (std::size_t i = 0; i < box->ChoreItemSlots.size(); ++i)
            box->ChoreItemSlots[i]->gameObject()->SetActive(box->CatType() == CatType::Rock && i == 0);
    // Normal is the suggester, and its floor offers neither slots nor a fallback. That leaves
    // Rock's single active slot and the fallbacks of Rock and Nerd, so three calls succeed and the
    // fourth throws.
    auto slots = ChoreGameUtils::SelectAvailableSlots(*tower, CatType::Normal);
    std::set<Engine::Transform*> taken;
    EXPECT_EQ(slots.Next(), (*tower)[CatType::Rock].ChoreItemSlots[0]);
    const std::set<Engine::Transform*> fallbacks{(*tower)[CatType::Rock].ChoreItemSlotFallback, (*tower)[CatType::Nerd].ChoreItemSlotFallback};
    // The order of the two fallbacks is left open, so the test only asks that each is one of the
    // pair and that none comes twice.
    for (int i = 0; i < 2; ++i) {
        Engine::Transform* next = slots.Next();
        EXPECT_TRUE(fallbacks.count(next)) << i;
        EXPECT_TRUE(taken.insert(next).second) << "a fallback used twice";
    }
    try {
        slots.Next();
        FAIL() << "no slot left";
    } catch (const Core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No available slot.");
    }
}

TEST_F(ChoreGameTest, FurnitureInFrontMarksTheItem) {
    OwnCats(3);
    auto* tower = TowerActor();
    auto& floor = (*tower)[CatType::Rock];
    Engine::Transform* slot = floor.ChoreItemSlots[0];
    // A square piece of furniture over the slot, at its z, then behind it.
    auto furnitureTexture = std::make_shared<Engine::Texture>(400, 400, Engine::Color32(90, 60, 40, 255));
    auto* piece = Engine::GameObject::Create("Piece", floor.transform());
    piece->transform()->SetPosition(slot->position());
    piece->AddComponent<Engine::SpriteRenderer>()->SetSprite(Engine::Sprite::Create(furnitureTexture, 100));
    // The piece has to be listed in the floor's Interiors as well as placed in the scene, as the
    // floor's own furniture is.
    floor.Interiors.push_back(piece);
    auto itemTexture = std::make_shared<Engine::Texture>(40, 40, Engine::Color32(200, 0, 0, 255));
    auto itemSprite = Engine::Sprite::Create(itemTexture, 100);

    struct Case {
        const char* Name;
        // A smaller z is nearer to the viewer. Furniture at exactly the slot's z counts as
        // covering the item, so only the piece at +0.5 leaves it unmarked.
        float DZ;
        bool Marked;
    } cases[] = {{"at the slot's z", 0, true}, {"in front", -0.5f, true}, {"behind", 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The position is taken from the slot in each round, not from the piece, so the offsets of
        // earlier cases do not add up.
        const Engine::Vector3 at = slot->position();
        piece->transform()->SetPosition({at.x, at.y, at.z + c.DZ});
        Engine::GameObject* item = ChoreGameUtils::InstantiateItemInSlot(slot, itemSprite);
        auto* sr = item->GetComponent<Engine::SpriteRenderer>();
        // Even an unmarked item gets a sprite of its own, so the marking does not write into the
        // sprite passed in.
        ASSERT_NE(sr->sprite(), itemSprite);
        // This is the middle of the 40 by 40 item, whose own colour is opaque with no green. Lower
        // alpha or some green can therefore only come from the marking.
        const Engine::Color32 p = sr->sprite()->texture()->GetPixel(20, 20);
        EXPECT_EQ(p.a < 255, c.Marked);
        EXPECT_EQ(p.g > 0, c.Marked);
        EXPECT_EQ(item->layer(), static_cast<int>(Core::LayerIndex::ChoreItem));
        EXPECT_EQ(item->transform()->parent(), slot);
        ChoreGameUtils::DestroyItemInSlot(item);
        Step();
    }
}

TEST_F(ChoreGameTest, CleanRoomWinPaysAPencilAndReschedules) {
    OwnCats(3);
    const int base = Get<Framework::SystemContainer>()->InterruptionLock->Count();
    // Three pencils leave room for more, so the reward is a pencil: 3 becomes 4 and the gold stays
    // as it was.
    SetPencils(3);
    const int gold = User()->Wallet->Gold().Raw();
    PlayChore(CatType::Rock, 0.9f, 5, "chore_cleanroom.png");
    EXPECT_EQ(User()->PencilState->Pencil().Raw(), 4);
    EXPECT_EQ(User()->Wallet->Gold().Raw(), gold);
    EXPECT_EQ(User()->ChoreSchedule->StartTime(), Core::Chrono::Now() + Core::Second(1800));
    // The run is started with Forget, so an exception in it would not reach this test directly; it
    // ends up in Failures.
    EXPECT_TRUE(Failures.empty()) << (Failures.empty() ? "" : Failures.front());
    ExpectReleased(base);
}

TEST_F(ChoreGameTest, CollectThingsWinPaysGoldWhenPencilsAreFullAndHidesTheCats) {
    OwnCats(4);
    const int base = Get<Framework::SystemContainer>()->InterruptionLock->Count();
    // At 8 pencils the reward turns into gold: the pencils stay at 8 and the gold grows by 3.
    SetPencils(8);
    const int gold = User()->Wallet->Gold().Raw();
    auto* tower = TowerActor();
    PlayChore(CatType::Normal, 0.3f, 3, "chore_collect.png", [tower] {
        // activeInHierarchy also turns false when a parent is switched off, so the check holds
        // however the cats are hidden.
        for (auto* box : *tower) EXPECT_FALSE(box->GetCatActor()->gameObject()->activeInHierarchy());
    });
    EXPECT_EQ(User()->PencilState->Pencil().Raw(), 8);
    EXPECT_EQ(User()->Wallet->Gold().Raw(), gold + 3);
    for (auto* box : *tower) EXPECT_TRUE(box->GetCatActor()->gameObject()->activeInHierarchy());
    ExpectReleased(base);
}

TEST_F(ChoreGameTest, FailedRunsGiveEverythingBack) {
    OwnCats(3);
    const int base = Get<Framework::SystemContainer>()->InterruptionLock->Count();
    auto runner = Get<GameServices::IChoreRunner>();
    auto transactor = Get<GameServices::Transactor>();
    // Another transaction open: refused before anything else is touched.
    ASSERT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
    runner->RunAsync(CatType::Rock).Forget();
    // The test's own transaction must end before ExpectReleased, which requires that none is
    // running.
    transactor->End();
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0], "Transaction failed.");
    Failures.clear();
    ExpectReleased(base);

    // A second run while one plays fails alone; the first goes on to its end.
    PlayChore(CatType::Rock, 0.9f, 5, "chore_cleanroom_busy.png", [&] {
        runner->RunAsync(CatType::Nerd).Forget();
        ASSERT_EQ(Failures.size(), 1u);
        // The message names the suggester of the refused run, Nerd, and not Rock, whose chore is
        // being played.
        EXPECT_EQ(Failures[0], "There's already ongoing quest: Nerd");
        Failures.clear();
        // The refused run must not release what the first one holds, so the lock count still has
        // to be above the base here.
        EXPECT_GT(Get<Framework::SystemContainer>()->InterruptionLock->Count(), base);
    });
    ExpectReleased(base);
}

}  // namespace
