// The HUD's pencil-store and tower-skin widgets in the tower: when each shows, the
// pencil-store badge rule and its tap, the store and the selector opening from them,
// and a selected tower skin reloading the tower and dressing the title.
#include <gtest/gtest.h>

#include "App/SceneReloader.h"
#include "App/TitlePresenter.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "GameBase/TowerSkinKey.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameFeature.PencilStore/PencilStoreWidget.h"
#include "GameFeature.SkinSelector/SkinSelector.h"
#include "GameFeature.SkinSelector/TowerSkinWidgetController.h"
#include "GameModels/FlagList.h"
#include "GameModels/TowerSkinInven.h"
#include "PencilStoreFixture.h"
#include "GameBase/SceneNames.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"

namespace {

using GameFeature::PencilStore::PencilStorePopupProvider;
using GameFeature::PencilStore::PencilStorePresenter;
using GameFeature::PencilStore::PencilStoreWidget;
using GameFeature::PencilStore::PencilStoreWidgetController;
using GameFeature::SkinSelector::SkinSelector;
using GameFeature::SkinSelector::TowerSkinWidgetController;

// Finds a component even on an inactive object, so hidden widgets are found too. Objects already
// marked for destruction are passed over, since after a reload the old HUD's may still be listed.
template <class T>
T* Live() {
    for (auto* c : Engine::FindObjectsOfType<T>(true))
        if (!c->gameObject()->IsDestroyRequested()) return c;
    return nullptr;
}

// Stricter than Live: the object must also be active in the hierarchy, so a popup that exists but
// is hidden or closing does not count as open.
template <class T>
T* OpenPopupWith() {
    for (auto* c : Engine::FindObjectsOfType<T>(false))
        if (c->gameObject()->activeInHierarchy() && !c->gameObject()->IsDestroyRequested()) return c;
    return nullptr;
}

// Adds what the HUD tests need beyond the store fixture: a tower built again, and a widget
// switched off and on.
class HudWidgetsTest : public PencilStoreFixture {
protected:
    // Builds the tower again, as a skin or language change does.
    void ReloadTower() {
        // Only started here; the frames stepped next carry it to its end, and the check after them
        // fails if it is still running or has failed.
        auto reload = Get<App::SceneReloader>()->ReloadAsync();
        StepSeconds(4);  // the new tower's entrance hold ends too
        ASSERT_TRUE(reload.IsCompletedSuccessfully());
        // Fetched again so that the test goes on with the data the container hands out after the
        // reload.
        User = Get<GameModels::UserData>();
    }
    // Toggles the whole object rather than the component, so that the widget goes through being
    // disabled and enabled and reads its rule again.
    static void ReEnable(Engine::Component* c) {
        c->gameObject()->SetActive(false);
        c->gameObject()->SetActive(true);
    }
};

TEST_F(HudWidgetsTest, ThePencilStoreWidgetShowsOnceTheStoreWasOpenedAndOpensIt) {
    auto* controller = Live<PencilStoreWidgetController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->ForceGetContainer(), nullptr);
    EXPECT_FALSE(controller->ForceGetContainer()->activeSelf()) << "hidden before the store was ever opened";

    // Setting the flag does not by itself give the test a new HUD; the reload does, and the widget
    // is expected there.
    GameModels::FlagListUtils::SetPencilStoreOpen(*User->FlagList);
    ReloadTower();
    // The earlier pointer belongs to the HUD that was torn down and must not be used after the
    // reload.
    controller = Live<PencilStoreWidgetController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(Shown(controller->ForceGetContainer())) << "the next HUD shows it";
    Engine::GameObject* guide = nullptr;
    ASSERT_TRUE(Get<Framework::GameObjectRegistry>()->TryResolve(Framework::GameObjectIds::PencilStoreWidgetGuide, guide));
    EXPECT_TRUE(guide->transform()->IsChildOf(controller->ForceGetContainer()->transform()));

    auto* widget = controller->ForceGetContainer()->GetComponentInChildren<PencilStoreWidget>(true);
    ASSERT_NE(widget, nullptr);
    widget->_button->onClick.Invoke();
    StepSeconds(0.5);
    auto* store = OpenPopupWith<PencilStorePresenter>();
    ASSERT_NE(store, nullptr) << "the widget opens the store";
    // Compares the whole list, so a second opening event or another store event would fail as
    // well.
    EXPECT_EQ(EventNames("PencilStore_"), std::vector<std::string>{"PencilStore_PopupOpen"});
}

TEST_F(HudWidgetsTest, TheBadgeAsksForTheDailyAdvertWhenPencilsRunLow) {
    GameModels::FlagListUtils::SetPencilStoreOpen(*User->FlagList);
    ReloadTower();
    auto* widget = Live<PencilStoreWidget>();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->_badge, nullptr);
    const Core::GameDateV2 today = Core::GameDateV2::Today();
    // The subtraction is done in int, so the result is cast back to the 16 bits the constructor
    // takes.
    const Core::GameDateV2 yesterday(static_cast<std::uint16_t>(today.Days() - 1));
    // The record and the advert's state to set up, then whether the badge must show. It needs all
    // three at once: fewer than two pencils, no daily advert watched today, and an advert ready to
    // play.
    struct Case {
        int Pencils;
        bool WatchedToday;
        bool AdvertReady;
        bool Badge;
    };
    const Case cases[] = {
        {1, false, true, true},   // low, not watched, advert ready
        {0, false, true, true},
        {2, false, true, false},  // two pencils are enough
        {1, true, true, false},   // today's advert is spent
        {1, false, false, false}, // nothing to watch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pencils << " pencils, watched " << c.WatchedToday << ", ready " << c.AdvertReady);
        SetPencils(c.Pencils);
        Pref->LastDailyAdsWatchDate.Set(c.WatchedToday ? today : yesterday);
        if (c.AdvertReady) {
            Ads->SetLoadSeconds(0.1);
            WaitAdvertLoaded();
        } else {
            // The long load time is set before the loaded advert expires, so that its replacement
            // cannot arrive while the row is being checked.
            Ads->SetLoadSeconds(1000);
            Ads->ExpireLoadedAds();
            Step(2);
            ASSERT_FALSE(Ads::AdsUtils::CanPlay(Ads::AdRegistry::RewardedVideo()));
        }
        // Comes last, because the badge is worked out when the widget is enabled; everything the
        // rule reads must be in place by then.
        ReEnable(widget);
        EXPECT_EQ(Shown(widget->_badge), c.Badge);
    }

    // A tap hides the badge until the widget is next enabled; the pencils changing in
    // between do not bring it back by themselves.
    SetPencils(0);
    // Builds a state in which the rule holds and keeps it so: after the tap, a hidden badge can
    // only come from the tap itself.
    Pref->LastDailyAdsWatchDate.Set(yesterday);
    Ads->SetLoadSeconds(0.1);
    WaitAdvertLoaded();
    ReEnable(widget);
    ASSERT_TRUE(Shown(widget->_badge));
    widget->_button->onClick.Invoke();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(widget->_badge));
    Step(5);
    EXPECT_FALSE(Shown(widget->_badge)) << "only enabling the widget reads the rule again";
    ReEnable(widget);
    EXPECT_TRUE(Shown(widget->_badge));
}

TEST_F(HudWidgetsTest, TheTowerSkinWidgetOpensTheSelectorAndASelectionReloadsTheTower) {
    auto* widget = Live<TowerSkinWidgetController>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(Shown(widget->_container)) << "every player owns the day and the premium skin";
    EXPECT_FALSE(Shown(widget->_notiBadge));
    // Kept only to be compared with the scene found after the selection; the reload makes it
    // unusable for anything else.
    Engine::Scene* before = Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene);

    // A stand-in for the title logo's shadow shows the switch.
    App::TitleTowerSkiner* skiner = App::TitleTowerSkiner::Instance();
    ASSERT_NE(skiner, nullptr);
    auto* shadowGo = Engine::GameObject::Create("TitleShadowStandIn", skiner->transform());
    skiner->TitleShadow = shadowGo->AddComponent<Engine::Image>();

    widget->_button->onClick.Invoke();
    StepSeconds(0.5);
    auto* selector = OpenPopupWith<SkinSelector>();
    ASSERT_NE(selector, nullptr);
    auto* sunset = selector->CellOf(static_cast<int>(GameBase::TowerSkinKey::Sunset));
    ASSERT_NE(sunset, nullptr);
    // Picks the cell directly. The selection has to store the key, close the selector and reload
    // the tower, all within the five seconds that follow.
    selector->HandleClick(sunset);
    StepSeconds(5);

    EXPECT_EQ(Get<GameModels::UserPref>()->SelectedTowerSkinKey.Get(), GameBase::TowerSkinKey::Sunset);
    Engine::Scene* after = Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the tower was built again";
    EXPECT_EQ(OpenPopupWith<SkinSelector>(), nullptr);
    // The title's skinner has to outlive the tower's reload, as the shadow image added above is
    // its child and is read next.
    ASSERT_EQ(App::TitleTowerSkiner::Instance(), skiner);
    ASSERT_TRUE(skiner->TitleShadow);
    const Engine::Color shadow = skiner->TitleShadow->color();
    // Colour channels run from 0 to 1, so each byte is divided by 255: 0x6B is 107, which gives
    // about 0.42.
    EXPECT_NEAR(shadow.r, 0x6B / 255.0f, 1e-3);
    EXPECT_NEAR(shadow.g, 0x3A / 255.0f, 1e-3);
    EXPECT_NEAR(shadow.b, 0x4A / 255.0f, 1e-3);
    EXPECT_NE(Live<TowerSkinWidgetController>(), nullptr) << "the new HUD has its widget";
}

}  // namespace
