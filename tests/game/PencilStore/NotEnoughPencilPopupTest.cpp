// The not-enough-pencil popup in the tower: its advert cell follows the advert source,
// a paid advert adds six pencils and closes it silently, and every closing announces
// whether pencils were obtained.
#include <gtest/gtest.h>

#include <optional>

#include "GameFeature.PencilPopup/NotEnoughPencilPopup.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/Transactor.h"
#include "GameUtils/PopupOpenerUtils.h"
#include "PencilStoreFixture.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"

namespace {

using GameFeature::PencilPopup::NotEnoughPencilPopup;
using GameFeature::PencilPopup::NotEnoughPencilPopupCell;
using State = NotEnoughPencilPopupCell::StateType;

// Opens the popup in a running tower and plays simulated adverts to their end, checking what the
// player sees and what is announced. SetUp hangs a recorder on the event bus, so each closing adds
// an entry to Announced. OpenPopup remembers the popup's root object, and IsOpen judges later from
// that reference whether it is still there. Time passes by stepping frames, so each wait has to
// outlast the advert load or playback it covers.
class NotEnoughPencilPopupTest : public PencilStoreFixture {
protected:
    // The base SetUp has to run first: it launches the game and enters the tower, and the bus is
    // taken from that running game. A list is kept rather than a flag, so that a closing announced
    // twice shows up too.
    void SetUp() override {
        PencilStoreFixture::SetUp();
        Get<GameServices::GameEventBus>()->OnNotEnoughPencilPopupClosed = [this](bool took) { Announced.push_back(took); };
    }
    // The half second of steps lets the opening finish before the object is looked up by its
    // address. Returns null when the popup did not appear, so callers assert on the result before
    // using it.
    NotEnoughPencilPopup* OpenPopup() {
        auto open = GameUtils::PopupOpenerUtils::OpenNotEnoughPencilAsync(*Get<Framework::SystemContainer>()->PopupOpener);
        StepSeconds(0.5);
        auto* go = Engine::GameObject::Find(NotEnoughPencilPopup::Address);
        Root = Engine::Ref<Engine::GameObject>(go);
        return go ? go->GetComponentInChildren<NotEnoughPencilPopup>(true) : nullptr;
    }
    // A popup whose destruction has been requested counts as closed, even while its object still
    // exists and is active.
    bool IsOpen() const { return Root && Root->activeInHierarchy() && !Root->IsDestroyRequested(); }
    static bool ShowsDisabledSprite(NotEnoughPencilPopupCell& cell) {
        auto* image = dynamic_cast<Engine::Image*>(cell.Button->targetGraphic());
        // The last operand rejects a missing sprite. Without it, a cell with no disabled sprite
        // and an image with no override would compare null with null and pass.
        return image && image->overrideSprite() == cell.ButtonDisabledSprite && cell.ButtonDisabledSprite;
    }
    // An empty group gives true for either value of active.
    static bool AllActive(const std::vector<Engine::GameObject*>& group, bool active) {
        for (auto* go : group)
            if (go->activeSelf() != active) return false;
        return true;
    }
    Engine::Ref<Engine::GameObject> Root;
    std::vector<bool> Announced;
};

TEST_F(NotEnoughPencilPopupTest, TheCellFollowsTheAdvertSource) {
    // Three seconds outlast the 0.5 s that OpenPopup steps, so the cell is met in the middle of a
    // load. The fixture's 0.1 s would be over by then.
    Ads->SetLoadSeconds(3);
    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    NotEnoughPencilPopupCell& cell = *popup->_playAdsCell;
    // A load runs: the loading group with the disabled look, and no second load.
    ASSERT_EQ(cell.State(), State::Loading);
    EXPECT_TRUE(AllActive(cell.LoadingGroup, true));
    EXPECT_TRUE(AllActive(cell.LoadedGroup, false));
    EXPECT_TRUE(AllActive(cell.LoadFailedGroup, false));
    EXPECT_TRUE(ShowsDisabledSprite(cell));
    EXPECT_TRUE(cell.Button->interactable()) << "the cell never disables its button";
    Shot("not_enough_pencil_loading.png");
    StepSeconds(3);
    ASSERT_EQ(cell.State(), State::Loaded);
    EXPECT_TRUE(AllActive(cell.LoadedGroup, true));
    EXPECT_FALSE(ShowsDisabledSprite(cell));
    EXPECT_FALSE(cell.SetAsLoaded()) << "the same state changes nothing";
    Shot("not_enough_pencil_loaded.png");
    // The loaded advert expires: load failed, then a new load is asked for.
    Ads->ExpireLoadedAds();
    Step();
    // Either state is accepted here, as the reload may already have begun within this one step.
    // After the next step it must be loading.
    EXPECT_TRUE(cell.IsLoadFailed() || cell.IsLoading());
    Step();
    EXPECT_EQ(Ads::AdRegistry::RewardedVideo().State(), Ads::AdProviderState::Loading) << "the next refresh reloads";
    EXPECT_TRUE(cell.IsLoading());
    StepSeconds(3.5);  // the load ends before the runtime does
    EXPECT_EQ(cell.State(), State::Loaded);
}

TEST_F(NotEnoughPencilPopupTest, EveryWayOfClosingAnnouncesWhetherPencilsWereObtained) {
    struct Case {
        const char* Name;
        std::optional<Engine::SimulatedAdOutcome> Watch;  // none: closed by the back key
        bool Took;
    };
    const Case cases[] = {
        {"back key", std::nullopt, false},
        {"failed advert then back key", Engine::SimulatedAdOutcome::Failed, false},
        {"cancelled advert then back key", Engine::SimulatedAdOutcome::Cancelled, false},
        {"paid advert", Engine::SimulatedAdOutcome::Completed, true},
    };
    // The cases share one tower, so the records are cleared for each and the pencils are compared
    // with the count just before the advert.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Announced.clear();
        Sink->Events.clear();
        auto* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        WaitAdvertLoaded();
        Step();
        const int before = Pencils();
        if (c.Watch) {
            Ads->SetOutcome(*c.Watch);
            popup->HandleClickPlayAd();
            EXPECT_FALSE(popup->NeedUpdate()) << "the cell is frozen while the advert plays";
            // The fixture's adverts last 1 s; the rest of the time is for the reward and the
            // closing.
            StepSeconds(2.5);
        }
        // No key is pressed after a paid advert, so finding the popup closed below shows that it
        // closed by itself.
        if (!c.Took) {
            ASSERT_TRUE(IsOpen()) << "the popup stays open";
            EXPECT_TRUE(popup->NeedUpdate());
            BackKey();
            StepSeconds(0.5);
        }
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(Pencils(), before + (c.Took ? 6 : 0));
        EXPECT_EQ(Announced, std::vector<bool>{c.Took});
        EXPECT_EQ(EventNames("NotEnoughPencil_"), (std::vector<std::string>{"NotEnoughPencil_PopupOpen", "NotEnoughPencil_PopupClosed"}));
        // LastParam gives -1 for a missing parameter, so an expected 0 also proves that the
        // parameter was logged.
        EXPECT_EQ(LastParam("NotEnoughPencil_PopupClosed", "ActionTaken"), c.Took ? 1 : 0);
        EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
        StepSeconds(3);  // any toast goes
    }
}

}  // namespace
