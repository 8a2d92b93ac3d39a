// The achievement popup: claims pay once through the transactor (a refused one keeps
// the claim button), stamps lean the same way each time, the cards' stamps, arrow and
// progress per stage, the hidden and sorted rows, the HUD button's badge, and the
// popup as drawn.
#include <filesystem>

#include "AchievementFixture.h"
#include "CoreScene/ListView.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameFeature.Achievement/AchievementPopup.h"
#include "GameFeature.Achievement/AchievementStampEffect.h"
#include "GameFeature.Achievement/AchievementTemplates.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "support/TestRuntime.h"

using namespace AchievementTest;
using GameFeature::Achievement::AchievementCard;
using GameFeature::Achievement::AchievementPopup;
using GameFeature::Achievement::AchievementStampEffect;

namespace {

// Stands in for the flying coins and pencils: it notes the amounts and returns at once, so a test
// can tell that an effect was played, how often and for how much.
class RecordingEffect final : public GameFeature::Achievement::IAchievementEarnEffect {
public:
    void PlayGoldEarn(int amount, Engine::Vector3, float) override { Gold.push_back(amount); }
    void PlayPencilEarn(int amount, Engine::Vector3, float) override { Pencil.push_back(amount); }
    // One entry for each call, so {3} means a single effect of 3 and a repeated payout would show
    // as a second entry.
    std::vector<int> Gold, Pencil;
};

// Adds what the popup needs to the achievement fixture: bindings for its dependencies and its
// registered templates. Open shows the popup, and the static helpers look inside it for cards,
// stamps and stamp effects.
class AchievementPopupTest : public AchievementFixture {
protected:
    void SetUp() override {
        // Comes first, because the bindings below hand out the objects it creates.
        AchievementFixture::SetUp();
        Effect = std::make_shared<RecordingEffect>();
        PencilFlag = std::make_shared<GameBase::PencilUpdateFlag>();
        Container->BindInstance(Data);
        Container->BindInstance(Checker);
        Container->BindInstance(Storage);
        Container->BindInstance(Tx);
        Container->BindInstance(PencilFlag);
        // Cast to the interface, so that the binding is for IAchievementEarnEffect, while the test
        // keeps the concrete pointer to read the recorded amounts.
        Container->BindInstance(std::static_pointer_cast<GameFeature::Achievement::IAchievementEarnEffect>(Effect));
        GameFeature::Achievement::AchievementTemplates::Register(System, 0);
    }
    // Starts opening and runs three frames for it to finish. Gives null when the popup is not on
    // the stack by then, so callers assert the result first.
    AchievementPopup* Open() {
        // The task is held in a local so that it lives through the frames below.
        auto task = System->PopupOpener->OpenAsync("AchievementPopup");
        Frame(3);
        Engine::GameObject* go = Stack().FindOpenedByName("AchievementPopup");
        return go ? go->GetComponent<AchievementPopup>() : nullptr;
    }
    // Searches the rows the list view is showing at the moment. A row scrolled out of view gives
    // null even though it is in List(), so a test may have to scroll to it first.
    static AchievementCard* CardOf(AchievementPopup& popup, AchievementKey key) {
        for (auto& shown : popup._listView->IterateShownItems()) {
            auto* card = static_cast<AchievementCard*>(shown.get());
            if (card && card->Key() == key) return card;
        }
        return nullptr;
    }
    // The stamp effects now under the popup.
    static std::vector<AchievementStampEffect*> StampEffects(AchievementPopup& popup) {
        // Looks at the popup's direct children, which is where a claim puts its effect.
        std::vector<AchievementStampEffect*> out;
        Engine::Transform* t = popup.transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* fx = t->GetChild(i)->gameObject()->GetComponent<AchievementStampEffect>()) out.push_back(fx);
        return out;
    }
    static int StampsShown(const AchievementCard& card) {
        int n = 0;
        // Counts a stamp by its own active flag, whatever the state of its parents.
        for (auto& s : card._stamps) n += s->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    std::shared_ptr<RecordingEffect> Effect;
    std::shared_ptr<GameBase::PencilUpdateFlag> PencilFlag;
};

TEST(AchievementCardTest, AStampLeansTheSameWayEachTime) {
    // Key 0 at the first stage gives the low end of each range: -30 degrees and -1.5 both ways.
    const auto [angle, offset] = AchievementCard::StampTransform(AchievementKey{0}, AchievementStage::Stage0);
    EXPECT_FLOAT_EQ(angle, -30);
    EXPECT_FLOAT_EQ(offset.x, -1.5f);
    EXPECT_FLOAT_EQ(offset.y, -1.5f);
    // The same key and stage asked twice must agree, or a stamp would turn whenever its card is
    // redrawn.
    const auto a = AchievementCard::StampTransform(AchievementKey{7}, AchievementStage::Stage3);
    const auto b = AchievementCard::StampTransform(AchievementKey{7}, AchievementStage::Stage3);
    EXPECT_EQ(a.first, b.first);
    EXPECT_GE(a.first, -30);
    EXPECT_LE(a.first, 30);
}

TEST_F(AchievementPopupTest, AClaimPaysOnceStampsAndWatchesTheNextStage) {
    Start();
    Run({Gold(100)});  // gold earned: key 5 reaches its first goal
    // Read after the 100 gold has been added, so the later difference is the reward alone.
    const int goldBefore = static_cast<int>(Data->Wallet->Gold().Raw());
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->List().front().Key, AchievementKey{5}) << "the claimable one comes first";
    AchievementCard* card = CardOf(*popup, AchievementKey{5});
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->_claimRewardButton->activeSelf());

    // Refused while another transaction is open: nothing changes.
    ASSERT_TRUE(Tx->Begin(Framework::TransactionType::DebugMoneyPlus));
    card->HandleOnClickClaimReward();
    // Closes it again; otherwise the second click below would be refused as well.
    Tx->End();
    EXPECT_TRUE(card->_claimRewardButton->activeSelf()) << "keeps its claim button";
    EXPECT_EQ(popup->StampCount(), 0);
    EXPECT_EQ(Data->AchievementRepo->GetStage(AchievementKey{5}), AchievementStage::Stage0);

    // The checks that follow run before another frame: the payout, the stage and the button change
    // within the click, and the animation merely follows.
    card->HandleOnClickClaimReward();
    EXPECT_FALSE(card->_claimRewardButton->activeSelf());
    EXPECT_EQ(popup->StampCount(), 1);
    // rfind with position 0 matches at the start alone, so this tests for the prefix "1 / " and
    // leaves the total open.
    EXPECT_EQ(popup->_totalProgress->text().rfind("1 / ", 0), 0u);
    EXPECT_EQ(Data->AchievementRepo->GetStage(AchievementKey{5}), AchievementStage::Stage1);
    EXPECT_EQ(static_cast<int>(Data->Wallet->Gold().Raw()), goldBefore + 3);
    // Fulfilled is cleared by the claim, since the next stage asks for more than the 100 earned.
    EXPECT_FALSE((*Storage)[AchievementKey{5}]);
    EXPECT_TRUE(Flag->IsDirty);

    // The stamp comes down on the first cell, large at first, leaning as the cell's
    // stamp will, and lands at its size.
    ASSERT_EQ(StampEffects(*popup).size(), 1u);
    AchievementStampEffect* fx = StampEffects(*popup).front();
    // A weak handle to the effect's object: fx itself must not be touched once the object is
    // destroyed, and this tells when that has happened.
    const Engine::Ref<Engine::GameObject> fxObject(fx->gameObject());
    const auto [angle, offset] = AchievementCard::StampTransform(AchievementKey{5}, AchievementStage::Stage0);
    // The offset is in the cell's local space; turning it into world space gives the spot where
    // the effect should stand.
    const Engine::Vector3 cell = card->_cells[0]->transform()->TransformPoint({offset.x, offset.y, 0});
    EXPECT_NEAR(fx->transform()->position().x, cell.x, 0.01f);
    EXPECT_NEAR(fx->transform()->position().y, cell.y, 0.01f);
    // Euler angles are read back as 0 to 360, so a lean of -30 degrees is expected as 330.
    EXPECT_NEAR(fx->_stamp->transform()->localEulerAngles().z, angle < 0 ? angle + 360 : angle, 0.01f);
    EXPECT_GT(fx->_stamp->transform()->localScale().x, 1.5f);
    EXPECT_EQ(StampsShown(*card), 0) << "the cell's stamp waits for the press";
    // At 60 frames a second this is a third of a second, enough for the stamp to have landed.
    Frame(20);
    EXPECT_FLOAT_EQ(fx->_stamp->transform()->localScale().x, 1.0f);
    EXPECT_GT(fx->_ring->color().a, 0.0f) << "the ink ring spreads";
    // One second since the claim: the earn effect has been played and the card now shows its own
    // stamp beneath the fading effect.
    Frame(40);  // the stamp, then the earn effect
    EXPECT_EQ(Effect->Gold, std::vector<int>{3});
    EXPECT_EQ(StampsShown(*card), 1);
    Frame(30);
    ASSERT_TRUE(fxObject);
    EXPECT_FLOAT_EQ(fx->_group->alpha(), 0.0f) << "faded over the cell's stamp";
    // Brings the total to 330 frames, or 5.5 seconds, past the effect's life.
    Frame(4 * 60);
    EXPECT_FALSE(fxObject) << "gone after five seconds";
    EXPECT_NE(card->_progressText->text().find(" / 500"), std::string::npos) << "the next stage's goal";
    // Two clicks but one applause: the refused claim made no sound.
    EXPECT_EQ(std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Applause"), 1);
    EXPECT_EQ(Framework::TouchLock::Count(), 0) << "the input lock is given back";
}

// The runtime ends (the app quits) with a claim's input hold still running: the hold
// goes with the runtime's tasks after the framework's locks are gone, and must give
// itself back without reaching them (the sanitizer sees any use of a freed lock).
TEST_F(AchievementPopupTest, TheRuntimeEndingMidClaimDropsTheClaimsInputHold) {
    Start();
    // Makes key 5 claimable, as a claim needs a reached goal to take the input hold.
    Run({Gold(100)});
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    AchievementCard* card = CardOf(*popup, AchievementKey{5});
    ASSERT_NE(card, nullptr);
    card->HandleOnClickClaimReward();
    Frame(6);  // 0.1 s into the 0.4 s hold
    ASSERT_EQ(Framework::TouchLock::Count(), 1) << "the claim holds the input";
    // Called by hand to set the order, and run once more by the test framework afterwards, so
    // teardown has to bear a second call.
    TearDown();  // the framework's containers go first, as at the runtime's end
    // Destroys the tasks still waiting, among them the claim's hold, which then releases itself
    // with the framework already gone.
    ZelTest::EndTestRuntime();
}

TEST_F(AchievementPopupTest, ConsecutivePlayDaysPayAPencil) {
    // Written to the record without a transaction, so it has to be in place before Start.
    Data->Statistics->ConsecutivePlayDays = 3;
    Start();
    const int before = static_cast<int>(Data->PencilState->Pencil().Raw());
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    AchievementCard* card = CardOf(*popup, AchievementKey{6});
    ASSERT_NE(card, nullptr);
    card->HandleOnClickClaimReward();
    // Checked before a frame runs: the pause must begin with the click, or the counter would jump
    // ahead of the flying pencil.
    EXPECT_TRUE(PencilFlag->IsPaused()) << "the display waits for the effect";
    // One second, long enough for the effect to be played and the pause lifted.
    Frame(60);
    EXPECT_EQ(static_cast<int>(Data->PencilState->Pencil().Raw()), before + 1);
    EXPECT_EQ(Effect->Pencil, std::vector<int>{1});
    EXPECT_FALSE(PencilFlag->IsPaused());
}

TEST_F(AchievementPopupTest, CardsShowTheirStagesStampsAndProgress) {
    (*Data->AchievementRepo)[AchievementKey{0}].CurrentStage = AchievementStage::Stage3;        // five stages
    (*Data->AchievementRepo)[AchievementKey{8}].CurrentStage = AchievementStage::AllCompleted;  // three stages
    // Run before Start, so the daemons do not exist yet and no toast appears over the popup. With
    // the cat a new player has, the count is 3.
    Run({Cat(GameBase::CatType::Rock), Cat(GameBase::CatType::Nerd)});  // 3 cats: the board-skin row shows
    Start();
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    AchievementCard* cats = CardOf(*popup, AchievementKey{0});
    ASSERT_NE(cats, nullptr);
    // Stage3 is the fourth stage, so the three before it are claimed and stamped.
    EXPECT_EQ(StampsShown(*cats), 3);
    EXPECT_EQ(cats->_progressText->text(), "3 / 11");
    // The arrow stands at cell index 3, the first one without a stamp.
    EXPECT_FLOAT_EQ(cats->_progressCellArrow->gameObject()->rectTransform()->anchoredPosition().x,
                    AchievementCard::CellPosition(true, 3).x);

    // The list puts the completed one last; scroll there to see it.
    EXPECT_EQ(popup->List().back().Key, AchievementKey{8});
    // CardOf sees shown rows alone, so the last index, size - 1, is brought into view before
    // asking for its card.
    popup->_listView->SnapToItem(static_cast<int>(popup->List().size()) - 1, 0, 0, true);
    Frame(2);
    AchievementCard* skins = CardOf(*popup, AchievementKey{8});
    ASSERT_NE(skins, nullptr);
    // AllCompleted shows a stamp for each of the three stages; the ribbon takes the place of the
    // progress slot and the claim button.
    EXPECT_EQ(StampsShown(*skins), 3);
    EXPECT_TRUE(skins->_completedRibbon->activeSelf());
    EXPECT_FALSE(skins->_progressSlotImage->gameObject()->activeSelf());
    EXPECT_FALSE(skins->_claimRewardButton->activeSelf());
}

TEST_F(AchievementPopupTest, HiddenAndLockedRows) {
    Run({Cat(GameBase::CatType::Rock)});  // 2 cats, only the first skins, the store never opened
    *Data->NonogramSkinInven = GameModels::NonogramSkinInven(1u << static_cast<int>(GameBase::NonogramSkinKey::SkyDay));
    *Data->TowerSkinInven = GameModels::TowerSkinInven(1u << static_cast<int>(GameBase::TowerSkinKey::Day));
    // The skin inventories were just replaced by bit sets with one bit on, so they hold a single
    // skin each whatever a new player is given.
    Start();
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Walks the popup's whole list and not the shown cards, so a row that is merely scrolled out
    // of view would still be caught.
    for (const auto& row : popup->List()) {
        EXPECT_NE(row.ConditionType, GameData::AchievementConditionType::NonogramSkinCount);
        EXPECT_NE(row.ConditionType, GameData::AchievementConditionType::TowerSkinCount);
    }
    const auto& table = GameData::Tables::Achievement();
    // Asked of the table's entries, since locking is judged apart from whether a row is listed.
    EXPECT_TRUE(popup->IsUnlocked(table[AchievementKey{11}])) << "the Rock cat lives here";
    EXPECT_FALSE(popup->IsUnlocked(table[AchievementKey{12}])) << "no Nerd cat yet";
}

TEST_F(AchievementPopupTest, TheHudBadgeFollowsTheFulfilledSet) {
    Start();
    auto* button = Engine::GameObject::Create("AchievementButton");
    auto* container = Engine::GameObject::Create("Container", button->transform());
    auto* badge = Engine::GameObject::Create("Badge", button->transform());
    // Inactive while the controller is added and its fields are filled by hand, so it is first
    // enabled with everything in place.
    button->SetActive(false);
    auto* controller = button->AddComponent<GameFeature::Achievement::AchievementWidgetController>();
    controller->_container = container;
    controller->_notiBadge = badge;
    controller->_storage = Storage;
    controller->_userData = Data;
    button->SetActive(true);
    Frame(2);
    // With nothing fulfilled, the button's content stays hidden altogether.
    EXPECT_FALSE(container->activeSelf()) << "nothing reached or viewed yet";
    // 100 gold fulfils key 5; the daemon puts it in the storage and the controller follows, with
    // no frame run in between.
    Run({Gold(100)});
    EXPECT_TRUE(container->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    controller->HandleOnClick();
    // Viewing takes the badge away although key 5 is still unclaimed.
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(container->activeSelf()) << "the button stays";
}

TEST_F(AchievementPopupTest, TheStampAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    // The root canvases must be laid out before a frame is drawn, as in the running app.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    Start();
    Run({Gold(100)});
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    AchievementCard* card = CardOf(*popup, AchievementKey{5});
    ASSERT_NE(card, nullptr);
    card->HandleOnClickClaimReward();
    // About 0.13 seconds into the claim, before the stamp reaches its final size.
    Frame(8);  // coming down
    Engine::RenderPipeline::RenderFrame(*renderer);
    // The picture is saved for looking at; the test itself checks that it could be written, not
    // what it shows.
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_achievement_stamp_drop.png").string()));
    // 20 frames in all, the same moment at which the claim test finds the stamp landed.
    Frame(12);  // pressed, the ring spreading
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_achievement_stamp_press.png").string()));
    // Without these frames the test would end with the claim still holding the input.
    Frame(60);  // the claim ends, giving back its input lock
}

TEST_F(AchievementPopupTest, ThePopupAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    (*Data->AchievementRepo)[AchievementKey{0}].CurrentStage = AchievementStage::Stage2;
    // Together with the gold below this gives two claimable rows, keys 6 and 5, beside key 0 with
    // its first two stages stamped.
    Data->Statistics->ConsecutivePlayDays = 3;
    Start();
    Run({Gold(100)});
    AchievementPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Frame(2);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_achievement_popup.png").string()));
    // A toast over it.
    Run({Cat(GameBase::CatType::Rock)});
    // A third of a second for the toast to come in. The daemons are running here, so the new cat
    // can raise one, unlike cats added before Start.
    Frame(20);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_achievement_toast.png").string()));
}

}  // namespace
