// The tower's side of the dormant gift giving: which cat a HUD point finds (only in
// the screen's middle band, the nearest head winning, the first of equals on a tie, an
// error with no cats), what a given gift earns and marks, the pouch popup opened
// without waiting, the cat's speech; the pouch servant's shown money per currency, its
// transaction that records nothing and its input hold that ends also when the popup
// goes; and the installer binding them over the registered "PouchRewardPopup".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "CoreScene/CameraRegistry.h"
#include "FrameworkFixture.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/SaveFlag.h"
#include "GameData/GiftTable.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.GiftGive/GiftGive.h"
#include "GameFeature.GiftGive/PouchRewardViews.h"
#include "GameModels/CatFavoriteRegistry.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "TowerScene/TowerGiftGiveAdapters.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace {

using GameBase::CatType;
using GameBase::CurrencyType;
using TowerScene::GiftGiveActivityServant;
using TowerScene::PouchRewardPopupServant;

// Runs the tower's servants against a small world of two cameras, hand-placed cats and an opener
// that records its calls. A HUD point goes through the cameras to find a cat, the gift given to
// that cat yields a pouch count and perhaps a favourite mark, and the opener receives the cat and
// the count. The pouch servant is tested apart, for shown money, its transaction and its input
// hold. The last test installs the real bindings and follows a gift into an opened popup. Cats are
// listed in the order they were made, which decides ties.
class ListedCats final : public WorldObjects::ICatActorProvider {
public:
    int Count() const override { return static_cast<int>(Actors.size()); }
    // Skips empty entries and gives null for a cat that is not listed, so callers have to handle
    // an absent cat.
    WorldObjects::CatActor* operator[](CatType cat) const override {
        for (WorldObjects::CatActor* a : Actors)
            if (a && a->Type() == cat) return a;
        return nullptr;
    }
    // Hands out the list as it is, empty entries included; the search has to cope with them.
    std::vector<WorldObjects::CatActor*> Enumerate() const override { return Actors; }
    std::vector<WorldObjects::CatActor*> Actors;
};

// Records each opening; the opening never ends, as a popup still loading.
class PendingOpener final : public IPouchRewardPopupOpener {
public:
    // Records before its first wait, so the entry is there as soon as the call returns, although
    // the task is still open.
    Engine::Task<Engine::GameObject*> OpenAsync(CatType cat, int count) override {
        Opened.emplace_back(cat, count);
        // The running coroutine holds its own share of the source, which therefore lives until the
        // wait is over even if the opener is gone.
        auto source = Source;
        Engine::GameObject* popup = co_await source->Task();
        co_return popup;
    }
    std::vector<std::pair<CatType, int>> Opened;
    // Shared by all openings: setting its result once ends every one that is waiting.
    std::shared_ptr<Engine::TaskCompletionSource<Engine::GameObject*>> Source =
        std::make_shared<Engine::TaskCompletionSource<Engine::GameObject*>>();
};

class GiftGiveAdaptersTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Both cameras see 20 units of height; the world camera 20 units higher, so a
        // HUD point (x, y) shows the world point (x, y + 20), and a HUD height y is
        // the viewport height (y + 10) / 20.
        Hud = MakeCamera("HUDCamera", 0);
        World = MakeCamera("WorldCamera", 20);
        // The servant is not handed the cameras, so they are registered here under the two types
        // before a test uses it.
        Core::CameraRegistry::RegisterCamera(Core::CameraType::HUD, Hud);
        Core::CameraRegistry::RegisterCamera(Core::CameraType::World, World);
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Tx = std::make_shared<GameServices::Transactor>();
        // Built over the same save and flag that the fixture keeps, so a test can see whether a
        // commit changed either.
        Tx->Construct(Data, std::make_shared<Framework::TransactionNotifier>(), std::make_shared<GameServices::SessionStore>(),
                      Flag);
    }
    static Engine::Camera* MakeCamera(const char* name, float y) {
        auto* camera = Engine::GameObject::Create(name)->AddComponent<Engine::Camera>();
        // The orthographic size is half the visible height, so 10 gives the 20 units reckoned with
        // above.
        camera->SetOrthographicSize(10);
        camera->transform()->SetPosition({0, y, -10});
        return camera;
    }
    // A cat whose head (1.8 above it) is at the world point.
    WorldObjects::CatActor* CatWithHeadAt(CatType type, Engine::Vector2 head) {
        auto* actor = Engine::GameObject::Create("Cat")->AddComponent<WorldObjects::CatActor>();
        actor->Init(GameModels::CatModel::CreateNewlyMovedIn(type, Core::StandardTime::Zero));
        // The actor is set below the wanted point by the servant's own offset. A head at height 20
        // puts the cat at 18.2.
        actor->transform()->SetPosition({head.x, head.y - GiftGiveActivityServant::CatHeadOffsetY, 0});
        // Added at the end, so the order of these calls is the order in which the search meets the
        // cats.
        Cats->Actors.push_back(actor);
        return actor;
    }
    // Each servant works on the fixture's shared objects, so cats added later and marks made by it
    // are visible on both sides.
    GiftGiveActivityServant Servant() {
        return GiftGiveActivityServant({Cats, Favorites, Opener, Bubbles});
    }
    // An empty favourite means that no cat prefers the gift.
    static GameData::GiftInfo Gift(int key, std::optional<CatType> favourite) {
        GameData::GiftInfo gift;
        gift._key = key;
        gift.FavoriteCat = favourite;
        return gift;
    }

    // The cameras belong to their game objects; these pointers merely refer to them.
    Engine::Camera* Hud = nullptr;
    Engine::Camera* World = nullptr;
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameBase::SaveFlag> Flag = std::make_shared<GameBase::SaveFlag>();
    std::shared_ptr<GameServices::Transactor> Tx;
    std::shared_ptr<ListedCats> Cats = std::make_shared<ListedCats>();
    std::shared_ptr<GameModels::CatFavoriteRegistry> Favorites = std::make_shared<GameModels::CatFavoriteRegistry>();
    std::shared_ptr<PendingOpener> Opener = std::make_shared<PendingOpener>();
    std::shared_ptr<GameFeature::CatBubble::CatBubbleManager> Bubbles = std::make_shared<GameFeature::CatBubble::CatBubbleManager>(
        std::make_shared<GameFeature::CatBubble::NoViewCatBubbleGameObjectManager>());
};

TEST_F(GiftGiveAdaptersTest, ACatIsFoundOnlyInTheMiddleBandAndTheNearestHeadWins) {
    // Twenty units lower in HUD space, the three heads are at (-2, 0), (2, 0) and (0, 7), which
    // are the points the table expects back.
    CatWithHeadAt(CatType::Normal, {-2, 20});
    CatWithHeadAt(CatType::Rock, {2, 20});
    CatWithHeadAt(CatType::Nerd, {0, 27});
    struct Case {
        const char* What;
        Engine::Vector2 Hud;
        bool Found;
        CatType Cat;
        Engine::Vector2 Head;  // in the HUD camera's space
    };
    // The band runs from 0.2 to 0.8 of the viewport height: -6.2 is 0.19 and falls outside, -5.8
    // is 0.21 and counts, and 5.8 and 6.2 are 0.79 and 0.81 at the top. From (3, 5) the upper cat
    // is about 3.6 away and the right one about 5.1, so the upper one wins although the point lies
    // to the right.
    const Case cases[] = {
        {"the bottom fifth finds none", {0, -6.2f}, false, {}, {}},
        {"just above the bottom fifth", {-3, -5.8f}, true, CatType::Normal, {-2, 0}},
        {"the top fifth finds none", {0, 6.2f}, false, {}, {}},
        {"just below the top fifth", {0, 5.8f}, true, CatType::Nerd, {0, 7}},
        {"nearer the right cat", {1.5f, 0}, true, CatType::Rock, {2, 0}},
        {"a tie goes to the first found", {0, 0}, true, CatType::Normal, {-2, 0}},
        {"nearest by distance, not by side", {3, 5}, true, CatType::Nerd, {0, 7}},
    };
    auto servant = Servant();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Neither this cat nor the head at (99, 99) is in the scene, so an answer that was not
        // written would be noticed.
        CatType cat = CatType::Space;
        Engine::Vector2 head{99, 99};
        ASSERT_EQ(servant.GetNearestCat(c.Hud, cat, head), c.Found);
        // Without a find, the two outputs carry no promise and are not read.
        if (!c.Found) continue;
        EXPECT_EQ(cat, c.Cat);
        EXPECT_NEAR(head.x, c.Head.x, 1e-3);
        EXPECT_NEAR(head.y, c.Head.y, 1e-3);
    }
    // This is the cat's own place in the world, not its head and not in HUD space. A cat that is
    // not there is an error here, not an empty answer.
    EXPECT_NEAR(servant.GetCatPosition(CatType::Rock).y, 20 - GiftGiveActivityServant::CatHeadOffsetY, 1e-4);
    EXPECT_THROW(servant.GetCatPosition(CatType::Space), Core::KeyNotFoundException);
}

TEST_F(GiftGiveAdaptersTest, WithoutCatsTheSearchIsAnError) {
    auto servant = Servant();
    CatType cat{};
    Engine::Vector2 head{};
    // Caught by hand because the message is checked as well as the type, which EXPECT_THROW alone
    // does not do.
    try {
        servant.GetNearestCat({0, 0}, cat, head);
        ADD_FAILURE() << "no error";
    } catch (const Core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "고양이가 한마리도 없습니다.");
    }
    // A cat that went counts as none.
    Engine::DestroyImmediate(CatWithHeadAt(CatType::Normal, {0, 20})->gameObject());
    // The list now has one entry, but an empty one. The count is not zero and the search must
    // still end in the same error.
    Cats->Actors = {nullptr};
    EXPECT_THROW(servant.GetNearestCat({0, 0}, cat, head), Core::InvalidOperationException);
    // Height 8 is 0.9 of the viewport. The band is tested before the cats are, so a point outside
    // it gives a plain no even with nobody there.
    EXPECT_FALSE(servant.GetNearestCat({0, 8}, cat, head)) << "outside the band nothing is looked for";
}

TEST_F(GiftGiveAdaptersTest, AGiftEarnsItsPouchesMarksAFavouriteAndOpensThePopupWithoutWaiting) {
    auto servant = Servant();
    struct Case {
        const char* What;
        GameData::GiftInfo Gift;
        CatType To;
        int Pouches;
        bool Marked;
    };
    // Each gift has its own key, since the registry is shared by the cases and a mark left by one
    // would otherwise show in the next.
    const Case cases[] = {
        {"a plain gift", Gift(6, std::nullopt), CatType::Normal, 2, false},
        {"someone else's favourite", Gift(7, CatType::Rock), CatType::Normal, 2, false},
        {"the cat's favourite", Gift(5, CatType::Normal), CatType::Normal, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Cleared for each case, so exactly one opening has to come from the call below.
        Opener->Opened.clear();
        servant.ProcessAfterGiftGive(c.Gift, c.To);  // returns while the popup still loads
        ASSERT_EQ(Opener->Opened.size(), 1u);
        EXPECT_EQ(Opener->Opened[0].first, c.To);
        // Two pouches for an ordinary gift and four for the favourite of the very cat that
        // receives it.
        EXPECT_EQ(Opener->Opened[0].second, c.Pouches);
        EXPECT_EQ(Favorites->Contains(c.Gift.Key()), c.Marked);
    }
    // Ends the three openings still waiting, with no popup, so none is left hanging while the test
    // goes on.
    Opener->Source->TrySetResult(static_cast<Engine::GameObject*>(nullptr));

    servant.ShowCatSpeechBubble(CatType::Normal, "Thank you!", 0.5f);
    EXPECT_EQ(Bubbles->Presenting(CatType::Normal), GameFeature::CatBubble::CatBubbleType::SpeechBubble);
    // Half a second is 30 frames; ten more leave room for the bubble to be taken away.
    Frame(40);
    EXPECT_EQ(Bubbles->Presenting(CatType::Normal), GameFeature::CatBubble::CatBubbleType::None) << "gone after its time";
}

TEST_F(GiftGiveAdaptersTest, ThePouchServantShowsGoldOnlyRecordsNothingAndHoldsInputAroundTheEffect) {
    // The shown amounts start from the wallet and the pencils but are counted apart from them,
    // which lets the display run ahead of the record.
    auto display = std::make_shared<GameModels::DisplayValues>(Data->Wallet, Data->PencilState);
    PouchRewardPopupServant servant(display, Tx, System->InputLock);
    const int gold0 = static_cast<int>(display->Gold.Raw()), pencils0 = static_cast<int>(display->Pencil.Raw());
    struct Case {
        CurrencyType Currency;
        int Gold;
    };
    // Every currency is accepted, but gold alone raises a shown amount, by one for each call. The
    // pencils shown stay at their first value throughout.
    for (const Case& c : {Case{CurrencyType::Gold, 1}, Case{CurrencyType::Pencil, 0}, Case{CurrencyType::GachaToken, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.Currency));
        const int before = static_cast<int>(display->Gold.Raw());
        servant.IncreaseDisplayingMoney(c.Currency);
        EXPECT_EQ(static_cast<int>(display->Gold.Raw()), before + c.Gold);
        EXPECT_EQ(static_cast<int>(display->Pencil.Raw()), pencils0);
    }
    EXPECT_THROW(servant.IncreaseDisplayingMoney(static_cast<CurrencyType>(3)), Core::ArgumentOutOfRangeException);
    // One up from the whole loop, and the refused currency has added nothing.
    EXPECT_EQ(static_cast<int>(display->Gold.Raw()), gold0 + 1);
    EXPECT_EQ(static_cast<int>(Data->Wallet->Gold().Raw()), gold0) << "the record's gold is untouched";

    // The save in flat form, taken before the commits and compared as a whole afterwards, so a
    // change anywhere in it would be seen.
    const auto flat = Data->Flat();
    servant.CommitPouchReward(GameBase::PouchReward(CurrencyType::Gold, 5));
    servant.CommitPouchReward(GameBase::PouchReward(GameBase::ShardKey(CatType::Normal, GameBase::TreasureIndex{0}, GameBase::ShardIndex{2})));
    EXPECT_EQ(Data->Flat(), flat) << "the pouch's transaction records nothing";
    // The transaction must be closed again after each commit; one left running would be found
    // here. The flag shows that no save was asked for either.
    EXPECT_FALSE(Tx->IsRunning());
    EXPECT_FALSE(Flag->IsDirty);
    EXPECT_THROW(servant.GetPuzzlePieceTweenViewportPosition(CatType::Normal), Core::NotSupportedException);

    servant.BeforeEffect();
    servant.BeforeEffect();
    // The hold is not counted per call: the second request changes nothing, so a single release is
    // enough. Touch and the back key are held together.
    EXPECT_EQ(Framework::TouchLock::Count(), 1) << "one hold however often it is asked";
    EXPECT_EQ(System->BackKeyLock->Count(), 1);
    servant.AfterEffect();
    // A second release finds nothing to let go and must not push a count below zero or free a hold
    // that belongs to others.
    servant.AfterEffect();
    ExpectNothingHeld("after the effect");
    servant.BeforeEffect();
    // Disposing lets go of a hold that AfterEffect was never called for.
    servant.Dispose();
    ExpectNothingHeld("disposed mid-effect");
}

TEST_F(GiftGiveAdaptersTest, TheStarterIsNotBuilt) {
    GiftGiveActivityStarter starter;
    // The call refuses at once, so a gift handed to it starts nothing.
    EXPECT_THROW(starter.StartAsync(GameBase::GiftKey{3}), Core::NotSupportedException);
}

TEST_F(GiftGiveAdaptersTest, TheInstalledServantsOpenTheRegisteredPopupWhoseEffectEndsWithIt) {
    // A container of its own below the fixture's, so the bindings made here stay out of the parent
    // and end with the scene.
    auto scene = Container->CreateSubContainer();
    scene->BindInstance(Tx);
    // Cast to the interface because the binding goes by the pointer's type; the servant asks for
    // the provider, not for this list.
    scene->BindInstance(std::static_pointer_cast<WorldObjects::ICatActorProvider>(Cats));
    // The popups open through this container, so they are injected from it.
    scene->BindInstance(std::make_shared<Framework::PopupOpener>(Stack(), scene, System->_loadingIndicator));
    TowerScene::GiftGiveActivityInstaller installer;
    scene->Install(installer);
    // Done after all the bindings are in, and on the main loop, which Frame() then runs.
    scene->Finalize(&Engine::FrameLoop::Main());

    auto giving = scene->Resolve<IGiftGiveActivityServant>();
    auto pouches = scene->Resolve<IPouchRewardPopupServant>();
    giving->ProcessAfterGiftGive(Gift(5, CatType::Normal), CatType::Normal);
    // Opening is not waited for by the giving, so a few frames are run before the popup is looked
    // for.
    Frame(3);
    // This registry comes from the container, not from the fixture, whose own one plays no part
    // here.
    EXPECT_TRUE(scene->Resolve<GameModels::CatFavoriteRegistry>()->Contains(GameBase::GiftKey{5}));
    Engine::GameObject* opened = Stack().FindOpenedByName(PouchRewardPopupOpener::Address);
    ASSERT_NE(opened, nullptr);
    auto* popup = opened->GetComponentInChildren<PouchRewardPopup>();
    ASSERT_NE(popup, nullptr);
    // The popup and the test hold the same servant, so an effect begun on the popup takes its hold
    // through the object bound here.
    EXPECT_EQ(popup->_servant, pouches);
    {
        // As it would show: the card over the shared dimmed background.
        auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
        ASSERT_TRUE(renderer);
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        // Filled by hand with one reward of each kind, which makes the picture independent of what
        // the sampler would draw.
        popup->LayOut({GameBase::PouchReward(CurrencyType::Gold, 5), GameBase::PouchReward(CurrencyType::Pencil, 1),
                       GameBase::PouchReward(CurrencyType::GachaToken, 1),
                       GameBase::PouchReward(GameBase::ShardKey(CatType::Normal, GameBase::TreasureIndex{0}, GameBase::ShardIndex{1}))});
        Frame(20);  // past the popup's 0.18 s fade-in
        Engine::RenderPipeline::RenderFrame(*renderer);
        ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_pouch_popup_opened.png").string()));
    }

    popup->BeginEffect();
    EXPECT_EQ(Framework::TouchLock::Count(), 1);
    // AfterEffect is not reached on this path, so the popup's end has to release the hold;
    // otherwise touch would stay locked with nothing on screen to free it.
    Engine::Destroy(opened);  // the popup goes before its effect ends
    Frame(2);
    ExpectNothingHeld("the popup went mid-effect");

    TowerScene::GiftGiveActivityInstaller unbound;
    // With the switch off, neither servant is bound, which leaves room for a scene to bind its
    // own.
    unbound.bindServant = false;
    // Made from the fixture's container and not from the scene's, where the servants bound above
    // could be found.
    auto bare = Container->CreateSubContainer();
    bare->Install(unbound);
    EXPECT_FALSE(bare->HasBinding<IGiftGiveActivityServant>());
    EXPECT_FALSE(bare->HasBinding<IPouchRewardPopupServant>());
    scene->Dispose();
}

}  // namespace
