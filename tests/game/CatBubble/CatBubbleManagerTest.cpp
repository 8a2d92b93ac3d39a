// The bubble manager's reservation rule (the lowest reserved value is shown), the hide
// mask, taps, and speech balloons whose timers are cancelled by newer balloons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "engine/Core/FrameLoop.h"

namespace {

using namespace GameFeature::CatBubble;
using GameBase::CatType;

// Records what the manager does to a view. Nothing here sets destroyed. FakeObjects::Destroy does
// that from outside, so a test can tell a removed view from a merely inactive one.
struct FakeBubble final : ICatBubble {
    CatBubbleType type;
    bool active;
    bool destroyed = false;
    std::string text;
    TapHandler tap;
    FakeBubble(CatBubbleType t, bool a) : type(t), active(a) {}
    void SetActive(bool a) override { active = a; }
    void Hide() override {}
    void SetText(const std::string& t) override { text = t; }
    void SetTapHandler(TapHandler h) override { tap = std::move(h); }
};

// Keeps a shared pointer to every bubble in spawn order, destroyed ones included. spawned[n]
// therefore stays readable after the manager has dropped the view, and the size of the list shows
// whether a call made a new view.
struct FakeObjects final : ICatBubbleGameObjectManager {
    std::vector<std::shared_ptr<FakeBubble>> spawned;
    int positionUpdates = 0;
    void UpdatePosition(GameBase::CatTypeBitField) override { ++positionUpdates; }
    std::shared_ptr<ICatBubble> Spawn(CatBubbleType type, CatType, bool active) override {
        spawned.push_back(std::make_shared<FakeBubble>(type, active));
        return spawned.back();
    }
    // The downcast holds because Spawn above is the only source of these bubbles and makes nothing
    // but FakeBubble.
    void Destroy(const std::shared_ptr<ICatBubble>& bubble) override { static_cast<FakeBubble&>(*bubble).destroyed = true; }
    std::vector<CatBubbleType> Types() const {
        std::vector<CatBubbleType> types;
        for (auto& b : spawned) types.push_back(b->type);
        return types;
    }
};

// objects must stay declared before manager, because members are built in declaration order and
// the manager is built from it.
struct CatBubbleManagerTest : ::testing::Test {
    std::shared_ptr<FakeObjects> objects = std::make_shared<FakeObjects>();
    CatBubbleManager manager{objects};
    static constexpr CatType cat = CatType::Rock;
};

TEST_F(CatBubbleManagerTest, TheLowestReservedValueIsPresented) {
    manager.Reserve(cat, CatBubbleType::Chore);
    manager.Reserve(cat, CatBubbleType::MissionAccept);  // wins: the chore view goes
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::MissionAccept);
    EXPECT_TRUE(objects->spawned[0]->destroyed);
    manager.Reserve(cat, CatBubbleType::MissionRequirement);  // waits
    // Still two views: a reservation that does not win sets its bit without spawning anything.
    EXPECT_EQ(objects->spawned.size(), 2u);
    manager.Remove(cat, CatBubbleType::MissionRequirement);  // a waiting type: only its bit
    EXPECT_EQ(objects->spawned.size(), 2u);
    EXPECT_FALSE(manager.IsReserved(cat, CatBubbleType::MissionRequirement));
    manager.Remove(cat, CatBubbleType::MissionAccept);  // the chore comes back
    // The chore appears twice because its first view was destroyed when the mission won. Coming
    // back means a fresh spawn, not a revival of spawned[0].
    EXPECT_EQ(objects->Types(), (std::vector{CatBubbleType::Chore, CatBubbleType::MissionAccept, CatBubbleType::Chore}));
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::Chore);
    manager.Remove(cat, CatBubbleType::Chore);
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::None);
    EXPECT_FALSE(manager.AnyReserved(cat));
    EXPECT_TRUE(objects->spawned.back()->destroyed);
}

TEST_F(CatBubbleManagerTest, DuplicatesAndUnknownRemovalsChangeNothing) {
    manager.Reserve(cat, CatBubbleType::Chore);
    manager.Reserve(cat, CatBubbleType::Chore);
    EXPECT_EQ(objects->spawned.size(), 1u);
    // Rock has only the chore reserved. Remove accepts a type that is not there, and TryRemove
    // reports the same case as false.
    manager.Remove(cat, CatBubbleType::MissionAccept);
    EXPECT_FALSE(manager.TryRemove(cat, CatBubbleType::MissionAccept));
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::Chore);
    // One overload asks whether any cat holds this type, the other whether this cat holds any
    // type.
    EXPECT_TRUE(manager.AnyReserved(CatBubbleType::Chore));
    EXPECT_FALSE(manager.AnyReserved(CatType::Normal));
    EXPECT_TRUE(manager.TryRemove(cat, CatBubbleType::Chore));
}

TEST_F(CatBubbleManagerTest, HideMaskTapsAndPositions) {
    manager.Reserve(cat, CatBubbleType::Chore);
    manager.Reserve(CatType::Normal, CatBubbleType::MissionAccept);
    // The mask is set after both spawns, so it has to reach existing views: Rock's chore goes
    // inactive while Normal's mission stays active.
    manager.SetHideMask(CatBubbleType::Chore);
    EXPECT_FALSE(objects->spawned[0]->active);
    EXPECT_TRUE(objects->spawned[1]->active);
    manager.Reserve(CatType::Nerd, CatBubbleType::Chore);
    EXPECT_FALSE(objects->spawned[2]->active);  // spawned later under the stored mask

    std::vector<CatType> tapped;
    // Set after the views were spawned, yet the tap below on spawned[1] must still arrive here.
    manager.SetOnTap([&](ICatBubble&, CatBubbleType type, CatType who) {
        EXPECT_EQ(type, CatBubbleType::MissionAccept);
        tapped.push_back(who);
    });
    objects->spawned[1]->tap(*objects->spawned[1], CatBubbleType::MissionAccept, CatType::Normal);
    EXPECT_EQ(tapped, std::vector{CatType::Normal});
    manager.Remove(CatType::Normal, CatBubbleType::MissionAccept);
    EXPECT_FALSE(objects->spawned[1]->tap);  // a destroyed view loses the handler

    manager.LateTick();
    EXPECT_EQ(objects->positionUpdates, 1);
}

// Timeline in seconds: the first balloon starts at 0 and would end at 2, the second starts at 1
// and ends at 3. The checks fall at 2.5, when only the first time is over, and at 3.5, when both
// are.
TEST_F(CatBubbleManagerTest, ANewerSpeechBalloonCancelsTheOlderTimer) {
    manager.ShowSpeechBubbleImmediate(cat, "first", 2.0);
    Engine::FrameLoop::Main().StepFrames(10, 0.1);  // 1 s
    auto second = manager.ShowSpeechBubbleImmediate(cat, "second", 2.0);
    EXPECT_EQ(static_cast<FakeBubble&>(*second).text, "second");
    EXPECT_TRUE(objects->spawned[0]->destroyed);
    Engine::FrameLoop::Main().StepFrames(15, 0.1);  // the first timer ran out: no effect
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::SpeechBubble);
    EXPECT_FALSE(objects->spawned[1]->destroyed);
    Engine::FrameLoop::Main().StepFrames(10, 0.1);
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::None);
    EXPECT_TRUE(objects->spawned[1]->destroyed);

    // A balloon removed early: its timer does not remove a later reservation's view.
    manager.ShowSpeechBubbleImmediate(cat, "third", 1.0);
    manager.Remove(cat, CatBubbleType::SpeechBubble);
    // Same cat and same type as the removed balloon, so a timer that looked only at the type would
    // take this reservation away. The 1.5 s stepped next outlast the 1 s timer.
    manager.Reserve(cat, CatBubbleType::SpeechBubble);
    Engine::FrameLoop::Main().StepFrames(15, 0.1);
    EXPECT_EQ(manager.Presenting(cat), CatBubbleType::SpeechBubble);
}

TEST_F(CatBubbleManagerTest, ATimerOutlivingItsManagerDoesNothing) {
    {
        // Goes out of scope with its 0.5 s timer still pending, while objects lives on in the
        // fixture.
        CatBubbleManager local{objects};
        local.ShowSpeechBubbleImmediate(cat, "bye", 0.5);
    }
    // One second passes the timer's end after the manager is gone. Getting through this call
    // without a crash is the whole check.
    Engine::FrameLoop::Main().StepFrames(10, 0.1);
    SUCCEED();
}

}  // namespace
