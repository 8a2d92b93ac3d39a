// The pencil store in the tower: opening marks the store open and saves the mark, the
// daily advert page's two states across local midnight, the watch and its failures,
// and closing by every way.
#include <gtest/gtest.h>

#include "GameFeature.PencilStore/PencilStore.h"
#include "GameBase/SaveFlag.h"
#include "GameModels/FlagList.h"
#include "GameServices/Transactor.h"
#include "GameServices/UserDataIO.h"
#include "PencilStoreFixture.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Text.h"

namespace {

using namespace GameFeature::PencilStore;

// Opens the store in a running tower, watches the daily advert with each outcome and closes the
// store again, checking pencils, saved marks and logged events. OpenStore gathers the objects of
// one opening in a Store, which the other helpers then take. The wall clock moves only by Advance,
// while stepping runs frames, so waiting for an animation never changes the local day. Two plain
// tests at the end need no tower and check the countdown text and the page definitions.
class PencilStoreTest : public PencilStoreFixture {
protected:
    // Root is a reference that can be tested after the store is destroyed. Presenter and Page are
    // plain pointers into the same object, so they may be used only while Root is alive.
    struct Store {
        Engine::Ref<Engine::GameObject> Root;
        PencilStorePresenter* Presenter = nullptr;
        ProductPage_DailyAds* Page = nullptr;
    };
    Store OpenStore(Engine::InjectArgs args = {}) {
        Store s;
        s.Root = Engine::Ref<Engine::GameObject>(Open(PencilStorePopupProvider::Address, std::move(args)));
        // A failed opening returns with both pointers null, which is why the tests assert on Page
        // or Presenter before going on.
        if (!s.Root) return s;
        s.Presenter = s.Root->GetComponentInChildren<PencilStorePresenter>(true);
        s.Page = s.Root->GetComponentInChildren<ProductPage_DailyAds>(true);
        return s;
    }
    static bool IsOpen(const Store& s) { return s.Root && s.Root->activeInHierarchy() && !s.Root->IsDestroyRequested(); }
    static std::string Timer(const Store& s) { return s.Page->_timerText->text(); }
    // The outcome is set before the click so that it applies to this advert. The 2.5 s cover the
    // fixture's 1 s advert and what follows it, be it the reward and closing or a toast. The store
    // must be open, since Page is used directly.
    void Watch(const Store& s, Engine::SimulatedAdOutcome outcome) {
        Ads->SetOutcome(outcome);
        s.Page->HandleClickPlay();
        StepSeconds(2.5);
    }
};

TEST_F(PencilStoreTest, OpeningMarksTheStoreOpenAndSavesTheMark) {
    ASSERT_FALSE(GameModels::FlagListUtils::HasOpenPencilStore(*User->FlagList));
    Store s = OpenStore();
    ASSERT_NE(s.Presenter, nullptr);
    EXPECT_TRUE(GameModels::FlagListUtils::HasOpenPencilStore(*User->FlagList));
    // The save is given two frames to reach the disk. The data is then loaded into a separate
    // object, so the check below reads the file and not the live user data.
    Step(2);
    std::shared_ptr<GameModels::UserData> saved;
    ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                  GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
    EXPECT_TRUE(GameModels::FlagListUtils::HasOpenPencilStore(*saved->FlagList)) << "the mark reaches the file";
    EXPECT_EQ(EventNames("PencilStore_"), std::vector<std::string>{"PencilStore_PopupOpen"});
    EXPECT_FALSE(Shown(s.Presenter->_dailyAdsBadge));
    EXPECT_EQ(s.Presenter->_tabGroup->Selected(), 0);
}

TEST_F(PencilStoreTest, WithOrWithoutAPageArgumentTheStoreShowsTheDailyPage) {
    for (bool withArgument : {false, true}) {
        SCOPED_TRACE(withArgument);
        Store s = withArgument ? OpenStore(Engine::InjectArgs::Of(ProductPageType::DailyAds)) : OpenStore();
        ASSERT_NE(s.Page, nullptr);
        EXPECT_TRUE(Shown(s.Page->_state0));
        EXPECT_FALSE(Shown(s.Page->_state1));
        BackKey();
        StepSeconds(0.5);
        EXPECT_FALSE(IsOpen(s));
    }
}

TEST_F(PencilStoreTest, DailyAdvertOncePerLocalDayAcrossMidnight) {
    Store s = OpenStore();
    ASSERT_NE(s.Page, nullptr);
    WaitAdvertLoaded();
    // The page gets two frames to replace its loading view with the play button once the advert is
    // ready.
    Step(2);
    EXPECT_TRUE(Shown(s.Page->_adPlayButton));
    EXPECT_FALSE(Shown(s.Page->_loading));
    StepSeconds(2.5);  // the shopkeeper has typed her line
    Shot("pencil_store_daily.png");

    // Taken before the clock moves. It is compared with the saved watch date, and after midnight
    // it proves that the day really changed.
    const auto today = Core::GameDateV2::Today();
    const int before = Pencils();
    Watch(s, Engine::SimulatedAdOutcome::Completed);
    EXPECT_EQ(Pencils(), before + 8);
    EXPECT_EQ(Pref->LastDailyAdsWatchDate.Property().Value(), today.Days());
    EXPECT_FALSE(IsOpen(s)) << "a paid advert closes the store";
    EXPECT_EQ(LastParam("PencilStore_PlayDailyAdResult", "Success"), 1);

    // Watched at 23:59: the same day shows the countdown, twice.
    Clock->Advance(1);
    // The clock now reads 23:59:01 local, so 59 seconds remain and the page shows 0:00:59. The
    // second opening shows that looking at the countdown does not use it up or reset it.
    for (int opening = 0; opening < 2; ++opening) {
        Store again = OpenStore();
        ASSERT_NE(again.Page, nullptr);
        EXPECT_TRUE(Shown(again.Page->_state1));
        EXPECT_FALSE(Shown(again.Page->_state0));
        EXPECT_EQ(Timer(again), "0:00:59");
        if (opening == 0) {
            StepSeconds(2.5);
            Shot("pencil_store_watched.png");
        }
        // The countdown reaches 0:00:00 at midnight.
        Clock->Advance(59);
        Step();
        EXPECT_EQ(Timer(again), "0:00:00");
        // The clock goes back to 23:59:01, so the next opening still falls on the day of the
        // watch.
        Clock->Advance(-59);
        BackKey();
        StepSeconds(0.5);
    }

    // After local midnight the next opening offers the advert again.
    Clock->Advance(60);
    // From 23:59:01 a minute more gives 00:00:01 of the next day. The test stops here if the date
    // did not change, as the checks below would then mean nothing.
    ASSERT_NE(Core::GameDateV2::Today(), today);
    Store tomorrow = OpenStore();
    ASSERT_NE(tomorrow.Page, nullptr);
    EXPECT_TRUE(Shown(tomorrow.Page->_state0));
    EXPECT_FALSE(Shown(tomorrow.Page->_state1));
}

TEST_F(PencilStoreTest, AnAdvertThatDoesNotPayLeavesTheDayOpenAndThePageResumes) {
    struct Case {
        const char* Name;
        Engine::SimulatedAdOutcome Outcome;
        // When false, the loaded advert is expired just before the click. That row keeps the
        // outcome Completed, so an advert that did play would pay and the unchanged count would
        // fail.
        bool Loaded;
    };
    const Case cases[] = {
        {"not loaded", Engine::SimulatedAdOutcome::Completed, false},
        {"failed", Engine::SimulatedAdOutcome::Failed, true},
        {"cancelled", Engine::SimulatedAdOutcome::Cancelled, true},
    };
    Store s = OpenStore();
    ASSERT_NE(s.Page, nullptr);
    // All cases use one opening of the store, so each later case also shows that the page
    // recovered from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WaitAdvertLoaded();
        if (!c.Loaded) Ads->ExpireLoadedAds();
        const int before = Pencils();
        Watch(s, c.Outcome);
        EXPECT_EQ(Pencils(), before);
        // No case may write a watch date, or the day's advert would be lost without a reward.
        EXPECT_EQ(Pref->LastDailyAdsWatchDate.Property().Value(), GameModels::UserPrefProperty_DailyAdsWatchDate::Never);
        EXPECT_TRUE(IsOpen(s));
        EXPECT_TRUE(s.Page->NeedUpdate()) << "the loading view resumes";
        EXPECT_EQ(LastParam("PencilStore_PlayDailyAdResult", "Success"), 0);
        EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
        StepSeconds(3);  // the toast goes
    }
}

TEST_F(PencilStoreTest, EveryWayOfClosingLogsTheClose) {
    Store s = OpenStore();
    ASSERT_NE(s.Root, nullptr);
    auto* exit = s.Root->GetComponent<PencilStoreExit>();
    ASSERT_NE(exit, nullptr);
    // The first closing goes through the exit component, the second through the back key. Each
    // must log one close, so opens and closes alternate in the list below.
    exit->Exit({true, true});
    StepSeconds(0.5);
    EXPECT_FALSE(IsOpen(s));
    s = OpenStore();
    BackKey();
    StepSeconds(0.5);
    EXPECT_FALSE(IsOpen(s));
    // The longer prefix keeps other store events, such as the advert result, out of the
    // comparison.
    const auto names = EventNames("PencilStore_Popup");
    EXPECT_EQ(names, (std::vector<std::string>{"PencilStore_PopupOpen", "PencilStore_PopupClose", "PencilStore_PopupOpen",
                                              "PencilStore_PopupClose"}));
}

// The input is in ticks, so the seconds are multiplied up first. 5 * 3600 + 7 * 60 + 9 gives
// 5:07:09, with the hour left unpadded. A negative rest, as when midnight has just passed, is
// shown as zero.
TEST(PencilStoreCountdown, ShowsUnpaddedHoursAndPaddedMinutesAndSeconds) {
    struct Case {
        std::int64_t Seconds;
        const char* Text;
    };
    const Case cases[] = {{5 * 3600 + 7 * 60 + 9, "5:07:09"}, {0, "0:00:00"}, {59, "0:00:59"}, {23 * 3600 + 59 * 60 + 59, "23:59:59"},
                          {-3, "0:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ProductPage_DailyAds::FormatCountdown(c.Seconds * Core::DateTime::TicksPerSecond), c.Text) << c.Seconds;
}

TEST(PencilStoreDefinitions, ThePageStateTakesItsTextsAndAnUnknownPageThrows) {
    ProductPageDefCollection::Register();
    auto handle = Engine::Addressables::LoadAssetAsync<ProductPageDefCollection>(ProductPageDefCollection::Address);
    auto defs = handle.WaitForCompletion();
    ASSERT_NE(defs, nullptr);
    const ProductPageDef& daily = (*defs)[ProductPageType::DailyAds];
    EXPECT_EQ(daily.PagePrefabAddress, "ProductPage_DailyAds");
    EXPECT_EQ(&daily.GetStateDef(0), &daily.StateDef0);
    EXPECT_EQ(&daily.GetStateDef(1), &daily.StateDef1);
    // An index other than 0 or 1 falls back to the second state: 7 gives StateDef1. Addresses are
    // compared, so the method must return the collection's own definition and not an equal copy.
    EXPECT_EQ(&daily.GetStateDef(7), &daily.StateDef1);
    EXPECT_FALSE(daily.StateDef0.TadaEffectActive);
    EXPECT_TRUE(daily.StateDef1.TadaEffectActive);
    // The value 3 has no definition, and the lookup must throw rather than hand back some default
    // page.
    EXPECT_THROW((*defs)[static_cast<ProductPageType>(3)], std::exception);
}

}  // namespace
