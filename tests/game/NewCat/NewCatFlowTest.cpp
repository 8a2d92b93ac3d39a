// The new cat: its popup's offer (price, free, affordability decided on opening), the
// purchase through the flow with its long take, the new floor and the next move-in box,
// refusals that buy nothing, and the holds released on every path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../NonogramStart/TowerFixture.h"
#include "CoreScene/WorldCameraDisableFlag.h"
#include "Framework/CameraUpdateLock.h"
#include "Framework/Command.h"
#include "Framework/InterruptionLock.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Tables.h"
#include "GameFeature.NewCatLongtake/NewCatFlow.h"
#include "GameFeature.NewCatLongtake/NewCatLongtake.h"
#include "GameFeature.NewCatPopup/NewCatPopup.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/INewCatFlow.h"
#include "GameServices/Transactor.h"
#include "GameUtils/LongtakeFlag.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/Render/Texture.h"
#include "engine/UI/Canvas.h"
#include "GameServices/GameEventBus.h"

namespace {

using GameBase::CatType;
using GameFeature::NewCatLongtake::NewCatFlow;
using GameFeature::NewCatLongtake::NewCatLongtake;
using GameFeature::NewCatPopup::NewCatPopup;

// Drives the purchase from popup to moved-in cat inside a running tower. SetUp collects the
// services that the helpers and tests share. Tests then open the popup or call the flow directly,
// play the sequence with PlayThrough, and finish with ExpectHoldsReleased to show that nothing
// stays locked.
class NewCatFlowTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        // The hook runs after the base setup and before the tower is entered, so a subclass can
        // swap the tables in time for the tower to be built from them.
        BeforeTower();
        EnterTowerFromTitle();
        StepSeconds(1);
        User = Get<GameModels::UserData>();
        // The service is registered under its interface. The tests need the concrete flow for
        // RunAsync and IsRunning, and a failed cast ends SetUp here, which also keeps the test
        // body from running.
        Flow = std::dynamic_pointer_cast<NewCatFlow>(Get<GameServices::INewCatFlow>());
        ASSERT_NE(Flow, nullptr);
        Tower = Engine::FindObjectOfType<WorldObjects::TowerActor>(true);
        ASSERT_NE(Tower, nullptr);
        System = Get<Framework::SystemContainer>();
        // Taken once the tower stands, because other holders may already have the lock.
        // ExpectHoldsReleased compares with this count and not with zero.
        BaseInterruption = System->InterruptionLock->Count();
    }

    virtual void BeforeTower() {}

    // Half a second is given for the popup to come in. The result is null if it is not active by
    // then.
    NewCatPopup* OpenPopup() {
        auto opening = Get<Framework::PopupOpener>()->OpenAsync(NewCatPopup::Address);
        StepSeconds(0.5);
        return FindPopup();
    }
    // A popup object that exists but is inactive counts as closed, so a null result is what the
    // tests use to check that it has gone.
    static NewCatPopup* FindPopup() {
        auto* go = Engine::GameObject::Find(NewCatPopup::Address);
        return go && go->activeInHierarchy() ? go->GetComponentInChildren<NewCatPopup>(true) : nullptr;
    }
    static Engine::Button* FindButton(const char* name) {
        auto* go = Engine::GameObject::Find(name);
        return go && go->activeInHierarchy() ? go->GetComponent<Engine::Button>() : nullptr;
    }
    // Steps frames until the condition holds (at most the seconds).
    static bool StepUntil(const std::function<bool()>& done, double seconds) {
        // At 60 frames a second, 3 seconds allow 180 steps. The condition is tested before each
        // step, so one that already holds costs no frame, and once more after the loop to catch a
        // change made by the last step.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Looked up afresh on each call, because the view exists for just part of the flow. Callers
    // test for null before asking it anything.
    static NewCatLongtake* Longtake() { return Engine::FindObjectOfType<NewCatLongtake>(true); }

    // Plays the sequence through: opens the box with a click where the player sees its
    // button (through the input and the canvases' raycasts), confirms both pages, waits
    // for the end.
    void PlayThrough(bool shoot = false) {
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void, and a failed wait leaves PlayThrough but not the calling test.
        ASSERT_TRUE(StepUntil([] { return FindButton("OpenButton") != nullptr; }, 3));
        StepSeconds(0.5);  // the box comes in; a player taps it once it has
        if (shoot) Shot("newcat_box_open.png");
        // Corners 0 and 2 are diagonally opposite, so their average is the button's centre.
        // Corners at (100, 200) and (300, 260) would give a click at (200, 230).
        const auto corners = FindButton("OpenButton")->gameObject()->rectTransform()->GetWorldCorners();
        Click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        ASSERT_TRUE(StepUntil([] { return Longtake() && Longtake()->WaitingForSubmit(); }, 3));
        StepSeconds(1.2);
        if (shoot) Shot("newcat_longtake_page1.png");
        Longtake()->Submit(nullptr);
        ASSERT_TRUE(StepUntil([] { return Longtake() && Longtake()->WaitingForSubmit(); }, 3));
        StepSeconds(0.8);
        if (shoot) Shot("newcat_longtake_page2.png");
        Longtake()->Submit(nullptr);
        // The flow has up to 8 seconds to end after the second page. Two more seconds of frames
        // then run before the callers look at the tower.
        ASSERT_TRUE(StepUntil([this] { return !Flow->IsRunning(); }, 8));
        StepSeconds(2);
    }

    // Everything the flow may take while running has to be given back: the transaction, the
    // interruption lock, the camera's update lock, the world camera's disable flag and the long
    // take flag. It is called after successful and refused purchases alike, so a new kind of hold
    // should be checked here too.
    void ExpectHoldsReleased() {
        EXPECT_FALSE(Flow->IsRunning());
        EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
        EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption);
        EXPECT_EQ(Get<Framework::CameraOwnership>()->UpdateLock().Count(), 0);
        EXPECT_EQ(Core::WorldCameraDisableFlag::Count(), 0);
        EXPECT_EQ(std::dynamic_pointer_cast<GameUtils::LongtakeFlag>(Get<GameUtils::ILongtakeFlag>())->HolderCount(), 0);
        EXPECT_EQ(Longtake(), nullptr);
    }

    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<NewCatFlow> Flow;
    std::shared_ptr<Framework::SystemContainer> System;
    WorldObjects::TowerActor* Tower = nullptr;
    int BaseInterruption = 0;
};

TEST_F(NewCatFlowTest, PopupOffersTheNextCatAtItsPrice) {
    // The new player owns a single cat, which is what makes Rock the next one offered below.
    ASSERT_EQ(User->CatRepo->Count(), 1);
    struct Case {
        const char* Name;
        int Gold;
        bool Purchasable;
    };
    const Case cases[] = {{"short by one", 7, false}, {"exact price", 8, true}, {"plenty", 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Gold is set before opening because the popup decides then whether the cat can be bought.
        // Against the price of 8, 7 falls one short and 8 is just enough.
        User->Wallet->SetGold(GameBase::Gold(c.Gold));
        auto* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->CatTypeToUnlock(), CatType::Rock);
        EXPECT_TRUE(popup->_priceText->gameObject()->activeSelf());
        EXPECT_EQ(popup->_priceText->text(), "8");
        EXPECT_FALSE(popup->_freeText->activeSelf());
        EXPECT_EQ(popup->Purchasable(), c.Purchasable);
        // Compares two truth values, so it checks both directions: the disabled sprite must be
        // there when gold is short and must be absent otherwise.
        EXPECT_EQ(popup->_buttonImage->overrideSprite() == popup->_buttonDisabledSprite, !c.Purchasable);
        if (!c.Purchasable) Shot("newcat_popup_short.png");
        else if (c.Gold == 500) Shot("newcat_popup.png");
        // Gold arriving while it is open does not change the decision.
        User->Wallet->SetGold(GameBase::Gold(c.Purchasable ? 0 : 999));
        // By now the gold contradicts the decision: 7 has become 999, and 8 or 500 has become 0.
        // The frame gives the popup a chance to react, which it must not do.
        Step();
        EXPECT_EQ(popup->Purchasable(), c.Purchasable);
        // The popup has to be gone before the next case, because OpenPopup finds it by name and
        // would otherwise pick up the old one with its old decision.
        BackKey();
        StepSeconds(0.5);
        EXPECT_EQ(FindPopup(), nullptr);
    }
}

TEST_F(NewCatFlowTest, PurchaseWelcomesTheCatOnItsNewFloor) {
    User->Wallet->SetGold(GameBase::Gold(20));
    // Pencils and floors are noted first, since the checks below are on the change: two pencils
    // and one floor more.
    const int pencils = User->PencilState->Pencil().Raw();
    const int floors = Tower->Count();
    int heard = 0;
    auto notifier = Get<Framework::TransactionNotifier>();
    // The handler writes to a local of this test, so the subscription is taken off again at the
    // end with the same owner and command type.
    notifier->SubscribeCommand(this, Framework::CommandType::CatAdd, [&heard] { ++heard; });
    std::vector<CatType> movedIn;
    Get<GameServices::GameEventBus>()->OnAfterCatMoveIn = [&movedIn](CatType cat) { movedIn.push_back(cat); };

    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FindButton("PurchaseButton")->onClick.Invoke();
    Step();
    // Bought at once: the gold is spent and shown spent, the transaction still open.
    EXPECT_TRUE(Flow->IsRunning());
    // The purchase takes effect on the first frame, before any of the sequence is shown: 20 gold
    // less the price of 8 leaves 12, in the wallet and in the displayed value. The CatAdd
    // listeners have heard nothing yet, and the transaction stays open until the sequence has
    // played.
    EXPECT_TRUE(User->CatRepo->Has(CatType::Rock));
    EXPECT_EQ(User->Wallet->Gold().Raw(), 12);
    EXPECT_EQ(Get<GameModels::DisplayValues>()->Gold.Raw(), 12);
    EXPECT_EQ(User->PencilState->Pencil().Raw(), pencils + 2);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(Get<GameServices::Transactor>()->IsRunning());

    PlayThrough(true);
    Shot("newcat_after.png");
    // Exactly one notification for the whole purchase, delivered after the long take and not at
    // the moment of buying.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(movedIn, std::vector<CatType>{CatType::Rock});
    EXPECT_EQ(Tower->Count(), floors + 1);
    EXPECT_TRUE(Tower->HasBox(CatType::Rock));
    ASSERT_NE(Tower->MoveInBox(), nullptr);  // the box for the following cat
    // With Rock moved in, the next cat in the unlock order is Nerd, so the new box must carry the
    // tower level that unlocks Nerd.
    EXPECT_EQ(Tower->MoveInBox()->GetComponent<WorldObjects::MoveInBoxActor>()->UnlockLevel(),
              GameData::Tables::TowerFloor().GetCatUnlockingTowerLevelOnNormalPlay(CatType::Nerd));
    ExpectHoldsReleased();
    notifier->UnsubscribeCommand(this, Framework::CommandType::CatAdd);
}

TEST_F(NewCatFlowTest, LongtakePagesAndRenderTextureFollowThePlayer) {
    User->Wallet->SetGold(GameBase::Gold(20));
    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    FindButton("PurchaseButton")->onClick.Invoke();
    // This test invokes the button directly and adds no waiting of its own, unlike PlayThrough,
    // because it needs the first page while it is still coming in.
    ASSERT_TRUE(StepUntil([] { return FindButton("OpenButton") != nullptr; }, 3));
    FindButton("OpenButton")->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Longtake() && Longtake()->WaitingForSubmit(); }, 3));
    auto* view = Longtake();
    EXPECT_EQ(view->Phase(), 0);
    // The cat is drawn into a texture the size of the canvas, 1080 by 1920 at the start.
    ASSERT_NE(view->_catRenderer->Texture(), nullptr);
    EXPECT_EQ(view->_catRenderer->Texture()->width(), 1080);
    EXPECT_EQ(view->_catRenderer->Texture()->height(), 1920);
    // A taller screen: once a frame is drawn at the new size (which lays the canvases
    // out again), the next frame makes a texture of the new canvas size.
    Engine::Screen::SetResolution(1080, 2160);
    Engine::Canvas::UpdateAllRootLayouts();
    Step(2);
    EXPECT_EQ(view->_catRenderer->Texture()->height(), 2160);
    // Going back to the first size shows that the texture also follows a shrinking screen, and
    // leaves the resolution as it was for the rest of the test.
    Engine::Screen::SetResolution(1080, 1920);
    Engine::Canvas::UpdateAllRootLayouts();
    Step(2);
    EXPECT_EQ(view->_catRenderer->Texture()->height(), 1920);
    // Confirmed while the first page still comes in: on to the second page at once.
    ASSERT_LT(view->_director->time(), 1.2);
    view->Submit(nullptr);
    EXPECT_EQ(view->Phase(), 1);
    // The time was below 1.2 just before the submit and no frame has been stepped since, so a
    // value of 1.25 or more can come from nothing but a jump in the timeline.
    EXPECT_GE(view->_director->time(), 1.25);
    ASSERT_TRUE(StepUntil([] { return Longtake() && Longtake()->WaitingForSubmit(); }, 3));
    view->Submit(nullptr);
    // The second submit moves on to phase 2 within the call. The flow itself ends later, once the
    // remaining sequence has played.
    EXPECT_EQ(view->Phase(), 2);
    ASSERT_TRUE(StepUntil([this] { return !Flow->IsRunning(); }, 8));
    StepSeconds(1);
    EXPECT_TRUE(Tower->HasBox(CatType::Rock));
    ExpectHoldsReleased();
}

TEST_F(NewCatFlowTest, RefusedPurchasesBuyNothing) {
    auto transactor = Get<GameServices::Transactor>();
    struct Case {
        const char* Name;
        int Gold;
        bool OpenTransaction;
    };
    // Each case has one reason to be refused. 50 gold is plenty for a price of 8, so there the
    // open transaction alone stops the purchase; with 3 gold the transactor is free.
    const Case cases[] = {{"another transaction open", 50, true}, {"gold short", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        User->Wallet->SetGold(GameBase::Gold(c.Gold));
        if (c.OpenTransaction) ASSERT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
        // The flow is started directly and not from the popup, so the refusal has to come from the
        // flow itself.
        Flow->RunAsync(CatType::Rock);
        StepSeconds(1);
        // The test's own transaction is closed first, because ExpectHoldsReleased demands that
        // none is running.
        if (c.OpenTransaction) transactor->End();
        EXPECT_FALSE(User->CatRepo->Has(CatType::Rock));
        EXPECT_EQ(User->Wallet->Gold().Raw(), c.Gold);
        // The box's button is absent altogether, so a refused purchase does not even start the
        // sequence.
        EXPECT_EQ(Engine::GameObject::Find("OpenButton"), nullptr);
        ExpectHoldsReleased();
    }
}

TEST_F(NewCatFlowTest, GoldShortAsksToPlayAndNoKeepsThePopup) {
    User->Wallet->SetGold(GameBase::Gold(2));
    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    // The button still reacts when gold is short, but it leads to a question and not to the flow,
    // which is why IsRunning stays false.
    FindButton("PurchaseButton")->onClick.Invoke();
    StepSeconds(0.5);
    EXPECT_FALSE(Flow->IsRunning());
    // The yes/no question is on top: the back key answers no.
    BackKey();
    StepSeconds(0.5);
    // The back key reached the question alone. The cat popup underneath is still open, and neither
    // cats nor gold have changed.
    EXPECT_NE(FindPopup(), nullptr);
    EXPECT_FALSE(User->CatRepo->Has(CatType::Rock));
    EXPECT_EQ(User->Wallet->Gold().Raw(), 2);
}

// Tables where the last cat of the unlock order moves in for free.
class NewCatFreeFloorTest : public NewCatFlowTest {
protected:
    void BeforeTower() override {
        // A freshly loaded container of our own, changed before it is installed.
        auto tables = std::const_pointer_cast<GameData::TableContainer>(
            GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        // Just the last cat's price becomes zero; the other floors keep theirs.
        for (auto& row : tables->TowerFloor.Data)
            if (row.CatType == CatType::Scientist) row._price = 0;
        // Has to happen before the tower is entered, which is when the base SetUp calls this hook.
        GameData::Tables::Install(tables);
    }
};

TEST_F(NewCatFreeFloorTest, FreeFloorAndTheLastCat) {
    // The last cat: free here, and after it no move-in box follows.
    for (CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder)
        if (cat != CatType::Scientist && !User->CatRepo->Has(cat))
            User->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime(0)));
    // With no gold at all, a free cat must still be purchasable. Adding every other cat above,
    // skipping those already owned, is what makes Scientist the next on offer.
    User->Wallet->SetGold(GameBase::Gold(0));
    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CatTypeToUnlock(), CatType::Scientist);
    EXPECT_FALSE(popup->_priceText->gameObject()->activeSelf());
    EXPECT_TRUE(popup->_freeText->activeSelf());
    EXPECT_TRUE(popup->Purchasable());
    Shot("newcat_popup_free.png");
    FindButton("PurchaseButton")->onClick.Invoke();
    Step();
    EXPECT_TRUE(User->CatRepo->Has(CatType::Scientist));
    PlayThrough();
    // The unlock order ends here, so the tower has no following cat to make a box for.
    EXPECT_EQ(Tower->MoveInBox(), nullptr);
    EXPECT_TRUE(Tower->HasBox(CatType::Scientist));
    ExpectHoldsReleased();
}

}  // namespace
