// The relationship-max event in the tower: the totem story, the popup's pages and its
// phase rule, the holds taken for the whole event, the bond raised only once the popup
// has closed, and a failing event that leaves the bond alone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../NonogramStart/TowerFixture.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameFeature.CatRelationshipMaxEvent/CatRelationshipMaxEvent.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepo.h"
#include "engine/UI/Text.h"
#include "GameModels/UserData.h"
#include "GameUtils/LongtakeFlag.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace {

using GameBase::CatType;
using GameBase::Relationship;
using GameFeature::CatRelationshipMaxEvent::CatRelationshipMaxEvent;
using GameFeature::CatRelationshipMaxEvent::CatRelationshipMaxEventRunner;

// Enters the tower and puts the cat's bond at Fourth, so that Last at the end of a test shows the
// event raised it. The tests start the event through the runner, step frames to its popup, press
// pages by name and compare the holds with their state before the event.
class CatRelationshipMaxEventTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1);
        System = Get<Framework::SystemContainer>();
        User = Get<GameModels::UserData>();
        Runner = Get<CatRelationshipMaxEventRunner>();
        Longtake = std::dynamic_pointer_cast<GameUtils::LongtakeFlag>(Get<GameUtils::ILongtakeFlag>());
        Hud = Get<GameBase::HUDWidgetHideFlag>();
        // Taken once the tower has settled, because the tower may hold interruption locks of its
        // own; ExpectHeld compares with this count and not with zero.
        BaseInterruption = System->InterruptionLock->Count();
        (*User->CatRepo)[Cat].Relationship = Relationship::Fourth;
    }
    Relationship Bond() const { return (*User->CatRepo)[Cat].Relationship; }
    // Steps until the popup shows, skipping the story.
    CatRelationshipMaxEvent* StepToPopup() {
        auto player = Get<ScenarioPlayer::IScenarioPlayer>();
        // The limit of 600 frames keeps a popup that never appears from hanging the test; the
        // caller then gets null and its ASSERT_TRUE stops it.
        for (int i = 0; i < 600; ++i) {
            if (player->IsPlaying()) player->Skip();
            // Finding the object is not enough: a popup whose phase is still negative has not
            // reached its first page, so the stepping goes on until the phase is 0 or more.
            if (auto* go = Engine::GameObject::Find(CatRelationshipMaxEventRunner::PopupAddress))
                if (auto* popup = go->GetComponentInChildren<CatRelationshipMaxEvent>(true); popup && popup->Phase() >= 0) return popup;
            Step();
        }
        return nullptr;
    }
    // The popup tells its pages apart by the name of the pressed object, so a bare UI object with
    // the right name stands for a real button.
    static Engine::GameObject* Sender(const char* name) { return Engine::GameObject::CreateUI(name); }
    void ExpectHeld(bool held) {
        EXPECT_EQ(Longtake->HolderCount(), held ? 1 : 0);
        EXPECT_EQ(System->InterruptionLock->Count() > BaseInterruption, held);
        EXPECT_EQ(static_cast<Core::LayerMask>(*System->GlobalTapGestureMask) == Core::LayerMask::AllInteractable, !held);
        EXPECT_EQ(Hud->IsOnTop().Value(), held);
    }

    const CatType Cat = CatType::Normal;
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<CatRelationshipMaxEventRunner> Runner;
    std::shared_ptr<GameUtils::LongtakeFlag> Longtake;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> Hud;
    int BaseInterruption = 0;
};

TEST_F(CatRelationshipMaxEventTest, EventPlaysItsPagesThenRaisesTheBond) {
    Runner->RunAsync(Cat);
    // Held through a Ref because the popup goes away during the test: the Ref then tests false,
    // where a raw pointer would dangle.
    Engine::Ref<CatRelationshipMaxEvent> popup(StepToPopup());
    ASSERT_TRUE(popup);
    ExpectHeld(true);
    EXPECT_EQ(popup->Phase(), 0);
    EXPECT_EQ(popup->_catName->text(), "-" + GameData::Texts::GetCatName(Cat) + "-");

    // The letter types after the entrance; a press meanwhile only completes it.
    StepSeconds(0.6);
    ASSERT_TRUE(popup->_catsLetter->IsTyping());
    // While the letter types, this press finishes the text and the phase stays 0. The same press
    // after the typing turns the page to phase 1.
    popup->Submit(Sender("Button0"));
    EXPECT_FALSE(popup->_catsLetter->IsTyping());
    EXPECT_EQ(popup->Phase(), 0);
    StepSeconds(1);
    EXPECT_GT(popup->PuffCount(), 0);  // the hearts puff over the popup
    Shot("cat_relationship_max_letter.png");

    // Each phase's label is reached once, in increasing order.
    popup->Submit(Sender("Button0"));
    EXPECT_EQ(popup->Phase(), 1);
    StepSeconds(0.6);
    popup->Submit(Sender("Button0"));  // a page already left: nothing
    EXPECT_EQ(popup->Phase(), 1);
    Shot("cat_relationship_max_bond.png");
    EXPECT_EQ(Bond(), Relationship::Fourth);
    popup->Submit(Sender("Button1"));
    EXPECT_EQ(popup->Phase(), 2);
    // The closing comes in two steps: half a second after the last press the popup is gone with
    // the bond still at Fourth, and a second later the bond is Last.
    StepSeconds(0.5);
    EXPECT_FALSE(popup);  // the timeline stopped and the popup closed
    EXPECT_EQ(Bond(), Relationship::Fourth);  // not before the closing effects
    StepSeconds(1);
    EXPECT_EQ(Bond(), Relationship::Last);
    ExpectHeld(false);
}

TEST_F(CatRelationshipMaxEventTest, PressOfALaterPhaseSkipsTheEarlierOnes) {
    Runner->RunAsync(Cat);
    Engine::Ref<CatRelationshipMaxEvent> popup(StepToPopup());
    ASSERT_TRUE(popup);
    StepSeconds(0.6);
    // The typing is finished first, or the next press would be spent on completing the letter.
    popup->_catsLetter->Skip();
    // Button2 leads to phase 3 whatever page is showing, so the phase jumps from 0 to 3. Button0,
    // Button1 and Button2 lead to 1, 2 and 3, none of them above 3, so the presses in the loop
    // change nothing.
    popup->Submit(Sender("Button2"));
    EXPECT_EQ(popup->Phase(), 3);
    for (const char* earlier : {"Button0", "Button1", "Button2"}) {
        popup->Submit(Sender(earlier));
        EXPECT_EQ(popup->Phase(), 3);
    }
    StepSeconds(2);
    EXPECT_FALSE(popup);
    EXPECT_EQ(Bond(), Relationship::Last);
    ExpectHeld(false);
}

TEST_F(CatRelationshipMaxEventTest, FailingEventLeavesTheBondAndReleasesTheHolds) {
    Engine::Addressables::Unregister(CatRelationshipMaxEventRunner::PopupAddress);
    // The builder throws when the runner asks for the popup, which is after the story, so the
    // holds are already taken when the event fails.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(CatRelationshipMaxEventRunner::PopupAddress, []() -> std::shared_ptr<Engine::Prefab> {
        throw std::runtime_error("popup failed");
    });
    Runner->RunAsync(Cat);
    auto player = Get<ScenarioPlayer::IScenarioPlayer>();
    // No popup will come to wait for, so a fixed number of frames is stepped; the story still has
    // to be skipped for the event to get as far as the failing load.
    for (int i = 0; i < 600; ++i) {
        if (player->IsPlaying()) player->Skip();
        Step();
    }
    ASSERT_EQ(Failures.size(), 1u);
    Failures.clear();
    EXPECT_EQ(Bond(), Relationship::Fourth);
    ExpectHeld(false);
}

}  // namespace
