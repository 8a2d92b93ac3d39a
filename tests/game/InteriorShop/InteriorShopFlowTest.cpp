// The interior shop in the tower entered from the title: opening for a cat over the
// dimmed tower and leaving with every hold given back, a scripted purchase checked
// against the player record and timed on injected frames (the shop closes 3.2 s after
// the delivery started; the delivery's tail waits 0.2 s or 0.6 s), refusals that show
// nothing bought, the single-flight start, unknown topics, and the tutorial. The
// shop, preview, popup and delivery are drawn to PNGs along the way.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "../NonogramStart/TowerFixture.h"
#include "CoreScene/ListView.h"
#include "CoreScene/CameraRegistry.h"
#include "engine/Render/Camera.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InputLock.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Tables.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/IInteriorShopServant.h"
#include "GameFeature.InteriorShop/InteriorCollectionView.h"
#include "GameFeature.InteriorShop/InteriorBoughtParticleController.h"
#include "GameFeature.InteriorShop/InteriorPurchase.h"
#include "engine/Animation/ParticleSystem.h"
#include "GameFeature.InteriorShop/InteriorShopActivity.h"
#include "GameFeature.InteriorShop/InteriorShopContext.h"
#include "GameFeature.InteriorShop/InteriorShopStarter.h"
#include "GameFeature.InteriorShop/SpeechBalloons.h"
#include "GameFeature.InteriorShop/TowerDimmedLayerFlag.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionProgressModel.h"
#include "GameUIBase/QuestCell.h"
#include "engine/UI/Text.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/Transactor.h"
#include "GameUtils/VisibilityFlags.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "engine/Assets/Addressables.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"

namespace {

using namespace GameFeature::InteriorShop;
using GameBase::CatType;
using GameBase::InteriorIndex;
using GameBase::InteriorKey;
using GameBase::InteriorOwnState;
using GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlow;

// Each test starts in a tower freshly entered from the title and drives the shop by calling its
// handlers directly, then steps frames to let the results appear. The lookups below find objects
// by address at the moment of the call, so a test asks again after stepping instead of trusting an
// older pointer to something that may have closed.
class InteriorShopFlowTest : public TowerFixture {
protected:
    // The interruption count is read last, once the entry has had a second to settle. Holds that
    // belong to the tower itself are then part of the baseline and are not blamed on the shop.
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1);
        System = Get<Framework::SystemContainer>();
        User = Get<GameModels::UserData>();
        Bus = Get<GameServices::GameEventBus>();
        // Each bus event is logged as its name, an @ and the frame time, so one list gives the
        // number, the order and the timing of events.
        Bus->OnInteriorPurchased = [this] { Events.push_back("purchased@" + Now()); };
        Bus->OnInteriorDeliveryTransition = [this] { Events.push_back("transition@" + Now()); };
        BaseInterruption = System->InterruptionLock->Count();
    }

    // Two decimals round the time by at most 0.005 s, well inside the 0.05 s tolerance of the test
    // that parses it back.
    static std::string Now() {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", Engine::Time::time());
        return b;
    }

    // The second of frames covers the loading and the opening camera move. The result is null if
    // no shop came up, so callers assert on it before use.
    InteriorShopActivity* Open(CatType cat = CatType::Normal) {
        auto starting = Get<GameServices::IInteriorShopStarter>()->StartAsync(cat);
        StepSeconds(1);
        return Shop();
    }
    static InteriorShopActivity* Shop() {
        auto* go = Engine::GameObject::Find(InteriorShopActivity::Address);
        return go ? go->GetComponent<InteriorShopActivity>() : nullptr;
    }
    // The search includes inactive children and the activity test comes afterwards, so a popup
    // that exists but is hidden counts as absent, just like one that was destroyed.
    static InteriorPurchasePopup* Popup() {
        auto* go = Engine::GameObject::Find(InteriorPurchasePopup::Address);
        auto* p = go ? go->GetComponentInChildren<InteriorPurchasePopup>(true) : nullptr;
        return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
    }
    // Unlike the popup lookups this one does not test for activity, so null means that no delivery
    // object was found at all.
    static InteriorDeliveryFlow* Delivery() {
        auto* go = Engine::GameObject::Find(InteriorDeliveryFlow::Address);
        return go ? go->GetComponent<InteriorDeliveryFlow>() : nullptr;
    }
    static Framework::YesNoPopup* Question() {
        auto* go = Engine::GameObject::Find("YesNoPopup");
        auto* q = go ? go->GetComponentInChildren<Framework::YesNoPopup>(true) : nullptr;
        return q && q->gameObject()->activeInHierarchy() ? q : nullptr;
    }
    // Gives the cell the list currently shows for the key, which the shop's click handlers take
    // together with the key itself.
    static InteriorCell* Cell(InteriorShopActivity* shop, InteriorKey key) { return shop->_collectionView->FindShownCell(key); }
    // The first interior the shop offers for sale.
    static InteriorKey FirstUnlocked(InteriorShopActivity* shop) {
        // Follows the shop's own order, so a piece the current mission requires is picked before
        // other unlocked ones. If nothing is for sale the test is marked failed and a default key
        // is returned.
        for (const auto& m : shop->CollectionModel().List)
            if (m.OwnState == InteriorOwnState::Unlocked) return m.InteriorKey();
        ADD_FAILURE() << "nothing to buy";
        return {};
    }
    int Gold() const { return User->Wallet->Gold().GetValue(); }
    // Writes the wallet directly, without a transaction. Tests do this before opening the shop, so
    // that its list is built with the intended gold.
    void SetGold(int g) { User->Wallet->SetGold(GameBase::Gold(g)); }

    std::shared_ptr<TowerDimmedLayerFlag> Dim() { return Get<TowerDimmedLayerFlag>(); }
    // Checks what a visit takes: the shop object, the dimmed layer, the interruption hold, the HUD
    // flag and the transactor. Callers step about a second after the back key first, since closing
    // takes frames.
    void ExpectShopClosedAndReleased() {
        EXPECT_EQ(Shop(), nullptr);
        EXPECT_FALSE(Dim()->IsSet());
        EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption);
        EXPECT_FALSE(Get<GameUtils::HideOnInteriorShopFlag>()->IsOn().Value());
        EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
    }

    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<GameServices::GameEventBus> Bus;
    // The log of bus events in the order they were raised. An empty log is the proof that a
    // refusal neither bought nor delivered anything.
    std::vector<std::string> Events;
    int BaseInterruption = 0;
};

TEST_F(InteriorShopFlowTest, OpensOverTheDimmedTowerAndGivesEverythingBackOnLeaving) {
    // The HUD keeps its top (the gold) and lets the play button and the side columns go.
    Engine::GameObject* hudHidden = Engine::GameObject::Find("HideOnInteriorShop");
    ASSERT_NE(hudHidden, nullptr);
    Engine::GameObject* topGroup = Engine::GameObject::Find("TopGroup");
    ASSERT_NE(topGroup, nullptr);
    // A checked reference, because the object has to outlive the whole visit. At the end it tells
    // a HUD part that was destroyed from one that was merely hidden.
    Engine::Ref<Engine::GameObject> hudSides(hudHidden);
    for (const char* part : {"BottomGroup", "LeftGroup", "RightGroup"})
        EXPECT_NE(hudHidden->transform()->Find(part), nullptr) << part;
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(hudHidden->activeSelf());
    EXPECT_TRUE(topGroup->activeInHierarchy());
    EXPECT_TRUE(Dim()->IsSet());
    EXPECT_EQ(Dim()->Count(), 1);
    EXPECT_TRUE(Get<GameUtils::HideOnInteriorShopFlag>()->IsOn().Value());
    // Exactly one more than the baseline: a second hold from the same visit would fail here,
    // before leaving is even tested.
    EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption + 1);
    EXPECT_TRUE(shop->Context()->CameraController->IsFocused());
    ASSERT_NE(shop->PresentingBox(), nullptr);
    EXPECT_EQ(shop->PresentingBox()->CatType(), CatType::Normal);
    {
        // The camera frames the shown floor (the frame's bottom 4.5 units under it) at the shop's size.
        auto* cam = Core::CameraRegistry::World();
        const auto& handler = shop->Context()->CameraController->Handler();
        ASSERT_NE(handler, nullptr);
        // The move has to be finished before the camera is compared with its end values, and the
        // second spent in Open is long enough for that.
        EXPECT_TRUE(handler->Timer().IsDone());
        EXPECT_NEAR(cam->transform()->position().y, shop->PresentingBox()->Position().y + handler->OffsetY(), 0.01f);
        EXPECT_NEAR(cam->orthographicSize(), handler->EndOrthoSize(), 0.01f);
        // The shop's handler is on top of the ownership stack, so no other owner is steering the
        // camera while the shop is shown.
        EXPECT_EQ(Get<Framework::CameraOwnership>()->Top(), handler.get());
    }
    // The list is the cat's whole room, in the shop's order, and its cells are shown.
    const auto& list = shop->CollectionModel().List;
    // Locked and owned pieces are listed as well, so the count equals the cat's full table and not
    // just what can be bought.
    EXPECT_EQ(static_cast<int>(list.size()), GameData::Tables::Instance().Interior[CatType::Normal].Count());
    ASSERT_FALSE(list.empty());
    EXPECT_NE(shop->_collectionView->FindShownCell(list.front().InteriorKey()), nullptr);
    Shot("interior_shop_open.png");

    // The list scrolls by the wheel over it (and only there), within its ends.
    {
        auto* content = shop->_collectionView->_listView->Content.get();
        ASSERT_NE(content, nullptr);
        const float x0 = content->anchoredPosition().x;
        Engine::Input::QueueMouseMove({540, 300});  // over the tray (screen y from the bottom)
        // Negative wheel values go towards the start. The list is already there, so the position
        // has to stay exactly equal, with no overshoot.
        Engine::Input::QueueScroll({0, -3});
        Step(2);
        EXPECT_EQ(content->anchoredPosition().x, x0) << "wheel towards the start at the start";
        Engine::Input::QueueScroll({0, 2});
        Step(2);
        // Going forward moves the content to the left, so its x falls. The margin of 100 rules out
        // a mere twitch.
        EXPECT_LT(content->anchoredPosition().x, x0 - 100);
        Engine::Input::QueueMouseMove({540, 1000});  // over the room: not the list's wheel
        const float x1 = content->anchoredPosition().x;
        Engine::Input::QueueScroll({0, 2});
        Step(2);
        EXPECT_EQ(content->anchoredPosition().x, x1);
        Engine::Input::QueueMouseMove({540, 300});
        // Winds back further than the list was moved and relies on the stop at the start, so the
        // first cells are shown again for the taps that follow.
        Engine::Input::QueueScroll({0, -10});
        Step(2);
    }

    // An unknown topic changes nothing and throws nothing.
    shop->HandleMessage("SomeOtherFeaturesTopic");
    EXPECT_EQ(Shop(), shop);

    // A tap on an offered interior previews it in the room; the same tap keeps the preview.
    const InteriorKey key = FirstUnlocked(shop);
    shop->HandleSelectInterior(Cell(shop, key), key);
    Engine::GameObject* preview = shop->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(shop->_collectionView->SelectedKey(), std::optional<InteriorKey>(key));
    shop->HandleSelectInterior(Cell(shop, key), key);
    // Comparing the pointers shows that the second tap kept the same object and did not build an
    // equal one.
    EXPECT_EQ(shop->Preview(), preview);
    StepSeconds(0.6);
    Shot("interior_shop_preview.png");
    // A locked one removes the preview.
    for (const auto& m : list)
        if (m.OwnState == InteriorOwnState::Locked) {
            shop->HandleSelectInterior(Cell(shop, m.InteriorKey()), m.InteriorKey());
            EXPECT_EQ(shop->Preview(), nullptr);
            break;
        }

    BackKey();
    StepSeconds(1);
    ExpectShopClosedAndReleased();
    ASSERT_TRUE(hudSides);
    EXPECT_TRUE(hudSides->activeSelf());
}

TEST_F(InteriorShopFlowTest, EveryStartMakesItsOwnVisitAndReleasesTheStartingFlag) {
    // The test needs IsStarting from the concrete starter, so the service is cast down, and the
    // assert stops the test if another implementation is bound.
    auto starter = std::dynamic_pointer_cast<InteriorShopStarter>(Get<GameServices::IInteriorShopStarter>());
    ASSERT_NE(starter, nullptr);
    // Holding the last context keeps it alive, so a new one cannot be given the same address and
    // pass for a different visit by chance. On the first round this is null.
    std::shared_ptr<InteriorShopContext> previous;
    for (const CatType cat : {CatType::Normal, CatType::Normal}) {
        auto starting = starter->StartAsync(cat);
        // Checked before any frame is stepped: the flag is already down when the call returns, so
        // a later start is not turned away by it.
        EXPECT_FALSE(starter->IsStarting());
        StepSeconds(0.5);
        auto* shop = Shop();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(shop->Context()->InitialCatType.has_value());
        EXPECT_EQ(*shop->Context()->InitialCatType, cat);
        EXPECT_EQ(shop->Context()->BoxChooser->ChosenBox(), shop->PresentingBox());
        EXPECT_NE(shop->Context(), previous);
        previous = shop->Context();
        BackKey();
        StepSeconds(1);
        ExpectShopClosedAndReleased();
    }
}

TEST_F(InteriorShopFlowTest, ScriptedPurchaseChangesTheRecordAndDeliversOnTime) {
    auto transactor = Get<GameServices::Transactor>();
    // Starting the first mission gives the cat a requirement, which can make the offered piece a
    // required one and lengthen the delivery's ending.
    ASSERT_TRUE(transactor->ExecuteMissionStart(GameBase::MissionKey::First));
    SetGold(500);
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    const InteriorKey key = FirstUnlocked(shop);
    const int price = GameData::Tables::Instance().Interior[key].Price().GetValue();
    // Remembered before the purchase, because buying changes the piece's state while the timing
    // and the quest checks at the end still depend on it.
    const bool required = shop->CollectionModel()[key].IsRequiredByMission;
    auto missionFlag = Get<GameFeature::InteriorDeliveryFlow::MissionFlagEarnFlow>();

    // This opens the confirmation popup and spends nothing. Gold changes after the popup's own
    // purchase button is pressed.
    shop->HandleOnClickBuy(Cell(shop, key), key, true);
    StepSeconds(0.5);
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->CurrentModel(), nullptr);
    EXPECT_EQ(popup->CurrentModel()->InteriorKey(), key);
    EXPECT_FALSE(popup->_prevButton->activeSelf());
    Shot("interior_shop_purchase_popup.png");

    popup->HandleOnClickPurchase();
    // Time moves only when frames are stepped, so this is the very frame of the click and serves
    // as zero for the 3.2 s.
    const double boughtAt = Engine::Time::time();
    Step();
    // One frame is enough: the record changes at once, and the animation and the delivery follow a
    // purchase that is already booked.
    EXPECT_EQ(Gold(), 500 - price);
    EXPECT_TRUE((*User->CatRepo)[key.CatType()].InteriorInven.Owns(key.Index()));
    ASSERT_EQ(Events.size(), 1u);
    // A search limited to position 0 works as a test for the beginning of the text, leaving the
    // time after the @ aside.
    EXPECT_EQ(Events[0].rfind("purchased", 0), 0u);
    // The shop stays until 3.2 s after the delivery started, then closes.
    StepSeconds(3.0);
    EXPECT_EQ(Events.size(), 1u);
    EXPECT_NE(Shop(), nullptr);
    auto* delivery = Delivery();
    ASSERT_NE(delivery, nullptr);
    StepSeconds(0.4);
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_EQ(Events[1].rfind("transition", 0), 0u);
    // The tolerance is three frames at 60 a second, enough for the start of the delivery and the
    // rounding of the logged time.
    EXPECT_NEAR(std::stod(Events[1].substr(Events[1].find('@') + 1)) - boughtAt, 3.2, 0.05);
    StepSeconds(0.5);
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_FALSE(Dim()->IsSet());

    // The delivery: the box waits for five taps; the fast-forward button is hidden for
    // the very first piece of the first cat.
    delivery = Delivery();
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->_fastForwardButton->activeSelf(), !(key == InteriorKey(CatType::Normal, InteriorIndex::First)))
        << key.ToString();
    // Left untouched for two seconds, the box shows its guide. The taps below have to make it go
    // away again.
    StepSeconds(2);
    EXPECT_TRUE(delivery->IsTouchGuideShown());
    Shot("interior_delivery_box.png");
    // Recording begins before the first tap, so the opening is seen from its first step. The
    // callback writes into this local list, which has to live until the delivery is gone.
    std::vector<std::pair<std::string, double>> steps;
    *delivery->OnStep = [&steps](const std::string& s) { steps.emplace_back(s, Engine::Time::time()); };
    // Four taps leave the phase at 0 and the fifth opens the box. The count then stays at 5, so an
    // eager extra tap cannot start the opening twice.
    for (int i = 0; i < 4; ++i) delivery->HandleOnClickBox();
    EXPECT_EQ(delivery->Phase(), 0);
    EXPECT_FALSE(delivery->IsTouchGuideShown());
    delivery->HandleOnClickBox();
    EXPECT_EQ(delivery->Phase(), 1);
    delivery->HandleOnClickBox();  // a sixth tap is ignored
    EXPECT_EQ(delivery->BoxTapCount(), 5);
    StepSeconds(0.5);
    Shot("interior_delivery_open.png");
    StepSeconds(3);
    EXPECT_EQ(Delivery(), nullptr);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0].first, "placed");
    // The place of the cats step is searched for, since other steps may come between it and the
    // placing.
    std::size_t cats = 0;
    while (cats < steps.size() && steps[cats].first != "cats") ++cats;
    ASSERT_LT(cats, steps.size());
    // A required piece waits 0.6 s to leave room for the mission flag, any other 0.2 s. The
    // tolerance of 0.03 s is a little under two frames, so the two cases cannot be confused.
    EXPECT_NEAR(steps[cats].second - steps[0].second, required ? 0.6 : 0.2, 0.03);
    EXPECT_NEAR(steps[cats + 1].second - steps[cats].second, 0.2, 0.03);
    EXPECT_EQ(steps[cats + 1].first, "heart");
    EXPECT_EQ(missionFlag->PlayedCount(), required ? 1 : 0);
    if (required) {
        // The flag reached the HUD's quest cell, which counts the piece.
        auto* questCell = Engine::FindObjectOfType<GameUIBase::QuestCell>(true);
        ASSERT_NE(questCell, nullptr);
        EXPECT_EQ(questCell->_progressText->text(), "1 / 1");
    }
    // The piece now shows in the room.
    WorldObjects::BoxActor* box = nullptr;
    ASSERT_TRUE(Get<WorldObjects::TowerActor>()->TryGet(key.CatType(), box));
    // The room may have no object for this piece, so its activity is checked only when there is
    // one.
    if (Engine::GameObject* piece = box->GetInterior(key.Index())) EXPECT_TRUE(piece->activeSelf());
    // The long take of the delivery is over too.
    EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption);
    EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
}

// The purchase animation: gold bursts from the purchase button and every coin lands in
// the card as its life ends; the popup's closing waits for it, then the popup goes.
TEST_F(InteriorShopFlowTest, APurchaseSendsItsGoldIntoTheCardBeforeThePopupCloses) {
    SetGold(500);
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    const InteriorKey key = FirstUnlocked(shop);
    shop->HandleOnClickBuy(Cell(shop, key), key, true);
    StepSeconds(0.5);
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->_boughtParticles, nullptr);
    auto* controller = popup->_boughtParticles->gameObject()->GetComponent<InteriorBoughtParticleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(popup->_boughtParticles->particleCount(), 0) << "nothing before the purchase";
    // The popup is expected to disappear during the test, so it is watched through a checked
    // reference that turns false when the object is destroyed.
    const Engine::Ref<Engine::GameObject> popupObject(popup->gameObject());
    const auto corners = popup->InteriorCellToClone->rectTransform()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre. It is taken before
    // the click and serves as the fixed target for both measurements.
    const Engine::Vector3 cardCentre = (corners[0] + corners[2]) * 0.5f;
    // The coins' mean distance to the card's centre, in world units.
    auto meanDistance = [&] {
        float sum = 0;
        int n = 0;
        for (const auto& p : popup->_boughtParticles->Particles()) {
            // Particle positions are relative to their system, so they are turned into world
            // positions before being compared with the card.
            const Engine::Vector3 w = popup->_boughtParticles->transform()->TransformPoint(p.position);
            sum += std::hypot(w.x - cardCentre.x, w.y - cardCentre.y);
            ++n;
        }
        // With no coins the mean is 0 instead of a division by zero. That would look like a
        // perfect landing, so the particle count is asserted before the first measurement.
        return n ? sum / n : 0.0f;
    };

    popup->HandleOnClickPurchase();
    Step(4);
    EXPECT_TRUE(controller->IsRunning()) << "the timeline's clip drives the coins";
    ASSERT_EQ(popup->_boughtParticles->particleCount(), InteriorPurchasePopup::BoughtParticleCount);
    const float atBurst = meanDistance();
    Shot("interior_purchase_gold_burst.png");
    // After 0.15 s the mean distance has to be below 70 percent of the first one: a burst
    // averaging 1 unit must have come within 0.7.
    StepSeconds(0.15);
    ASSERT_TRUE(popupObject);
    const float later = meanDistance();
    EXPECT_LT(later, atBurst * 0.7f) << "the coins fly into the card";
    Shot("interior_purchase_gold_flying.png");
    // Four frames, 0.15 s and 0.1 s make about 0.32 s since the click, well beyond the popup's
    // usual exit.
    StepSeconds(0.1);
    Shot("interior_purchase_gold_landing.png");
    // Without the wait the popup's 0.18 s exit would have ended by now.
    ASSERT_TRUE(popupObject) << "the closing waits for the coins";
    EXPECT_TRUE(popupObject->activeInHierarchy());
    StepSeconds(1.5);
    EXPECT_FALSE(controller->IsRunning()) << "the clip ended and forgot its coins";
    EXPECT_EQ(Popup(), nullptr) << "the popup closed after the animation";
}

TEST_F(InteriorShopFlowTest, DeliveryDucksTheMusicAndFadesTheBroomOut) {
    // The player may already exist from an earlier test, so it is set up only when there is none.
    if (!Framework::BgmPlayer::Inst()) Framework::BgmPlayer::Initialize();
    // The broom: a two-second tone at the delivery's address.
    const std::string broomAddress = GameFeature::InteriorDeliveryFlow::InteriorDeliverySoundCatalog{}.Broom;
    // The address is captured by value because the registered builder can be called after this
    // scope has ended. The tone lasts two seconds, longer than the broom is heard, so its end
    // comes from the fade and not from the clip running out.
    Engine::Addressables::RegisterBuilder<Framework::SfxDef>(broomAddress, [broomAddress] {
        auto def = std::make_shared<Framework::SfxDef>(broomAddress);
        def->Clip = Engine::AudioClip::CreateTone(broomAddress, Engine::ToneShape::Sine, 440, 2, 0.5f, 0, 8000);
        def->Volume = 0.8f;
        return def;
    });
    auto* bgm = Framework::BgmPlayer::Inst();
    ASSERT_NE(bgm, nullptr);
    auto starter = Get<GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlowStarter>();
    const InteriorKey key(CatType::Normal, static_cast<InteriorIndex>(1));
    // Runs a delivery by itself, with no shop and no purchase. Loading gets up to 120 frames and
    // null is returned if it takes longer. The run is then left on its own and advances with the
    // frames the test steps.
    auto start = [&]() -> InteriorDeliveryFlow* {
        auto instantiating = starter->InstantiateAsync();
        for (int i = 0; i < 120 && !instantiating.IsCompleted(); ++i) Step();
        if (!instantiating.IsCompleted()) return nullptr;
        InteriorDeliveryFlow* flow = instantiating.Result();
        starter->RunAsync(*flow, key, false).Forget();
        return flow;
    };
    {
        SCOPED_TRACE("a whole delivery: ducked while the box is there, lifted after it opened");
        EXPECT_FLOAT_EQ(bgm->VolumeMultiplier, 1);
        InteriorDeliveryFlow* flow = start();
        ASSERT_NE(flow, nullptr);
        int frames = 0;
        // Counts the frames until the broom is heard, so that the next wait can subtract them and
        // still end at a known moment of the delivery.
        for (; frames < 20 && !flow->BroomSource(); ++frames) Step();
        // The delivery lets go of its source when the fade begins, so the test keeps a reference
        // of its own to follow the sound to its end.
        Engine::Ref<Engine::AudioSource> broom(flow->BroomSource());
        ASSERT_TRUE(broom) << "the broom plays on a source of its own";
        const float loud = broom->volume();
        EXPECT_GT(loud, 0.0f);
        EXPECT_TRUE(flow->IsDuckingMusic());
        // Box in view at 0.5 s: the broom fades to silence over 0.5 s and goes.
        StepSeconds(0.75 - frames / 60.0);
        EXPECT_NEAR(bgm->VolumeMultiplier, InteriorDeliveryFlow::DuckVolume, 1e-3);
        EXPECT_EQ(flow->BroomSource(), nullptr);
        ASSERT_TRUE(broom);
        EXPECT_GT(broom->volume(), 0.0f);
        EXPECT_LT(broom->volume(), loud);
        // Reaches 1.1 s, just past the end of the fade at 1.0 s.
        StepSeconds(0.35);
        EXPECT_FALSE(broom) << "destroyed 0.5 s after the fade began";
        for (int i = 0; i < 5; ++i) flow->HandleOnClickBox();
        // Late enough for the opened box to have released the music and early enough to catch the
        // volume still rising.
        StepSeconds(0.85);
        EXPECT_FALSE(flow->IsDuckingMusic());
        EXPECT_LT(bgm->VolumeMultiplier, 1.0f) << "lifts over a second";
        StepSeconds(1.1);
        EXPECT_FLOAT_EQ(bgm->VolumeMultiplier, 1);
        StepSeconds(3);
        EXPECT_EQ(Delivery(), nullptr);
    }
    {
        SCOPED_TRACE("a delivery gone while the music is ducked lifts it; unknown notifications do nothing");
        InteriorDeliveryFlow* flow = start();
        ASSERT_NE(flow, nullptr);
        // Past the 0.5 s at which the box comes into view, so the music is fully ducked when the
        // delivery is taken away.
        StepSeconds(0.8);
        flow->HandleNotification("SomethingElse", 3, 0.1f);
        EXPECT_NEAR(bgm->VolumeMultiplier, InteriorDeliveryFlow::DuckVolume, 1e-3);
        // Destroyed in the middle, the delivery does not reach the step that lifts the music, so
        // the volume has to return by way of its removal. The 1.2 s that follow cover the
        // one-second rise.
        Engine::Destroy(flow->gameObject());
        StepSeconds(1.2);
        EXPECT_FLOAT_EQ(bgm->VolumeMultiplier, 1);
    }
    // The destroyed delivery's run was started without anyone waiting for it. These frames let
    // anything still pending come up inside this test and not after it.
    StepSeconds(10);
}

TEST_F(InteriorShopFlowTest, RefusalsShowNothingBought) {
    {
        SCOPED_TRACE("not enough gold: the question, and No keeps the shop open");
        SetGold(0);
        auto* shop = Open();
        ASSERT_NE(shop, nullptr);
        const InteriorKey key = FirstUnlocked(shop);
        // The last argument says whether the piece can be afforded. It is false to match the empty
        // wallet, and leads to the question in place of the purchase popup.
        shop->HandleOnClickBuy(Cell(shop, key), key, false);
        StepSeconds(0.5);
        EXPECT_EQ(Popup(), nullptr);
        ASSERT_NE(Question(), nullptr);
        Question()->HandleClickNo();
        StepSeconds(0.5);
        EXPECT_EQ(Shop(), shop);
        EXPECT_FALSE((*User->CatRepo)[key.CatType()].InteriorInven.Owns(key.Index()));
        EXPECT_TRUE(Events.empty());
        // The visit is closed completely so that the next case opens a shop of its own from the
        // same baseline.
        BackKey();
        StepSeconds(1);
        ExpectShopClosedAndReleased();
    }
    {
        SCOPED_TRACE("a refused transaction: nothing bought, nothing delivered, the shop stays");
        SetGold(500);
        auto* shop = Open();
        ASSERT_NE(shop, nullptr);
        const InteriorKey key = FirstUnlocked(shop);
        shop->HandleOnClickBuy(Cell(shop, key), key, true);
        StepSeconds(0.5);
        ASSERT_NE(Popup(), nullptr);
        auto transactor = Get<GameServices::Transactor>();
        // Another transaction is held open from outside, so the transactor is busy when the
        // purchase asks for its turn and turns it down.
        ASSERT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
        Popup()->HandleOnClickPurchase();
        // Longer than the 3.2 s after which a successful purchase closes the shop, so a delivery
        // that had wrongly begun would show by now.
        StepSeconds(4);
        // Ended before the closing checks, which require an idle transactor.
        transactor->End();
        EXPECT_EQ(Gold(), 500);
        EXPECT_FALSE((*User->CatRepo)[key.CatType()].InteriorInven.Owns(key.Index()));
        EXPECT_TRUE(Events.empty());
        EXPECT_EQ(Delivery(), nullptr);
        EXPECT_EQ(Shop(), shop);
        // The popup goes away even though nothing was bought, while the shop beneath it stays
        // usable.
        EXPECT_EQ(Popup(), nullptr);
        BackKey();
        StepSeconds(1);
        ExpectShopClosedAndReleased();
    }
}

TEST_F(InteriorShopFlowTest, TutorialPlaysTheIntroAndPointsAtTheFirstPiece) {
    {
        SCOPED_TRACE("condition false: no story, no lock");
        auto* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying());
        EXPECT_EQ(System->BackKeyLock->Count(), 0);
        BackKey();
        StepSeconds(1);
    }
    ASSERT_TRUE(Get<GameServices::Transactor>()->ExecuteMissionStart(GameBase::MissionKey::First));
    // Together with the started mission this completed level makes the guide due. The condition is
    // asserted directly, so a wrong setup is told apart from a tutorial that fails to start.
    User->NonogramNormalModeResultRepo->SetCompleted(static_cast<GameBase::Nonogram::NonogramLevelIndex>(1), 3);
    ASSERT_TRUE(InteriorShopTutorialFlow::ShouldShowInteriorGuide(*User));
    // The story points at the cell through the scene's object registry.
    auto registry = Tower().TryResolve<Framework::GameObjectRegistry>();
    // The tower may have no registry bound. One is then made and installed before the shop starts,
    // because the tutorial has to find it in order to register the cell.
    if (!registry) {
        registry = std::make_shared<Framework::GameObjectRegistry>();
        registry->InstallBindings(Tower());
    }
    auto starting = Get<GameServices::IInteriorShopStarter>()->StartAsync(CatType::Normal);
    Step(3);
    auto* shop = Shop();
    ASSERT_NE(shop, nullptr);
    auto player = Get<ScenarioPlayer::IScenarioPlayer>();
    StepSeconds(1);
    ASSERT_TRUE(player->IsPlaying());
    Engine::GameObject* registered = nullptr;
    // The id has to lead to the very cell the list shows for the first piece, which is what the
    // pointer comparison below establishes.
    ASSERT_TRUE(registry->TryResolve(InteriorShopTutorialFlow::CellId, registered));
    InteriorCell* first = shop->_collectionView->FindShownCellByInteriorId(InteriorIndex::First);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registered, first->gameObject());
    Shot("interior_shop_tutorial.png");
    // Skip is repeated each frame because one call need not end the whole story. The limit of 600
    // frames, ten seconds at 60 a second, keeps a stuck story from hanging the test.
    for (int i = 0; i < 600 && player->IsPlaying(); ++i) {
        player->Skip();
        Step();
    }
    StepSeconds(1.5);
    // The cell's registration ends with the story, while the highlight on its buy button stays to
    // lead the player on.
    EXPECT_FALSE(registry->TryResolve(InteriorShopTutorialFlow::CellId, registered));
    EXPECT_TRUE(first->_buyButtonHighlight->activeSelf());
    // The story's hold on the back key has to be gone, otherwise the key press that follows could
    // not close the shop.
    EXPECT_EQ(System->BackKeyLock->Count(), 0);
    BackKey();
    StepSeconds(1);
    ExpectShopClosedAndReleased();
}

}  // namespace
