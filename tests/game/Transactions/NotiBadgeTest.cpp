// Badge ids, the registry, the event bus, the manipulator's broadcast and the linker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/NotiBadgeEventBus.h"
#include "Framework/NotiBadgeLinker.h"
#include "Framework/NotiBadgeUtils.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameServices/NotiBadgeManipulator.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Core/Runtime.h"

using Framework::NotiBadgeEventBus;
using GameModels::NotiBadgeCategory;
using GameModels::NotiBadgeId;
using GameModels::NotiBadgeRegistry;

namespace {

// Normal2 and Normal3 share a category while the other two differ, so the tests can tell an
// operation on one id from one on a whole category.
constexpr NotiBadgeId Normal2{NotiBadgeCategory::NonogramNormalThemeDone, 2};
constexpr NotiBadgeId Normal3{NotiBadgeCategory::NonogramNormalThemeDone, 3};
constexpr NotiBadgeId Hard5{NotiBadgeCategory::NonogramHardThemeDone, 5};
constexpr NotiBadgeId Shard7{NotiBadgeCategory::NewShard, 7};

// Distinct addresses to subscribe with; the values are never read.
struct Keys {
    int A = 0, B = 0, C = 0;
};

}  // namespace

TEST(NotiBadgeIdTest, FlatFormTextAndFactory) {
    // The flat form is category * 256 + index: the hard category is 3, so 3 * 256 + 5 = 773.
    // Unflat must reverse it exactly.
    EXPECT_EQ(Hard5.Flat(), 773);
    EXPECT_EQ(NotiBadgeId::Unflat(773), Hard5);
    EXPECT_EQ(NotiBadgeId(NotiBadgeCategory::NewShard), NotiBadgeId(NotiBadgeCategory::NewShard, 0));
    EXPECT_EQ(Hard5.ToString(), "(\"NonogramHardThemeDone\", \"5\")");
    // A bare number is not equal to an id, even when it is that id's flat form; it has to go
    // through Unflat first, as in the next check.
    EXPECT_FALSE(Hard5.Equals(773));
    EXPECT_TRUE(NotiBadgeId::Comparer::Default.Equals(Hard5, NotiBadgeId::Unflat(773)));
    EXPECT_EQ(GameModels::NotiBadgeIdFactory::CreateNonogramThemeDone(GameBase::Nonogram::NonogramDifficulty::Normal,
                                                                      static_cast<GameBase::Nonogram::NonogramThemeIndex>(2)),
              Normal2);
    EXPECT_EQ(GameModels::NotiBadgeIdFactory::CreateNonogramThemeDone(GameBase::Nonogram::NonogramDifficulty::Hard,
                                                                      static_cast<GameBase::Nonogram::NonogramThemeIndex>(5)),
              Hard5);
    EXPECT_EQ(GameModels::NotiBadgeIdFactory::CreateNewShard(GameBase::CatType::Detective), Shard7);
}

TEST(NotiBadgeRegistryTest, MarkUnmarkAndCategories) {
    NotiBadgeRegistry registry;
    EXPECT_TRUE(registry.TryMark(Normal2));
    // A second Mark reports false and adds nothing, which the exact list below confirms.
    EXPECT_FALSE(registry.Mark(Normal2));  // once only
    EXPECT_TRUE(registry.Mark(Shard7));
    EXPECT_TRUE(registry.Mark(Normal3));
    EXPECT_TRUE(registry.Mark(Hard5));
    EXPECT_EQ(registry.Expose(), (std::vector<NotiBadgeId>{Normal2, Shard7, Normal3, Hard5}));
    // Positions count from zero in the order of marking: Normal2 is 0, Shard7 is 1, Normal3 is 2.
    EXPECT_EQ(registry.IndexOf(Normal3), 2);
    EXPECT_EQ(registry.Count(NotiBadgeCategory::NonogramNormalThemeDone), 2);
    EXPECT_EQ(registry.Count(NotiBadgeCategory::Unused), 0);
    EXPECT_TRUE(registry.IsCategoryMarked(NotiBadgeCategory::NewShard));

    std::vector<NotiBadgeId> normal;
    // The range skips Shard7, which lies between the two normal ids, and keeps the order of
    // marking.
    for (const NotiBadgeId id : registry.IterateCategory(NotiBadgeCategory::NonogramNormalThemeDone)) normal.push_back(id);
    EXPECT_EQ(normal, (std::vector<NotiBadgeId>{Normal2, Normal3}));

    EXPECT_TRUE(registry.TryUnmark(Shard7));
    EXPECT_FALSE(registry.Unmark(Shard7));
    EXPECT_EQ(registry.IndexOf(Normal3), 1);  // later entries move up

    // Marked again, Shard7 goes to the end, behind Hard5. The list is then Normal2, Normal3,
    // Hard5, Shard7, and clearing the normal category leaves the last two in that order.
    registry.Mark(Shard7);
    registry.UnmarkAll(NotiBadgeCategory::NonogramNormalThemeDone);
    EXPECT_EQ(registry.Expose(), (std::vector<NotiBadgeId>{Hard5, Shard7}));

    // A stored list that repeats an id keeps it once.
    const NotiBadgeRegistry loaded(std::vector<NotiBadgeId>{Hard5, Shard7, Hard5});
    EXPECT_EQ(loaded.Expose(), (std::vector<NotiBadgeId>{Hard5, Shard7}));
    // Fatal on failure, because the next lines index into the list.
    ASSERT_EQ(loaded.Flat().size(), 2u);
    EXPECT_EQ(loaded.Flat()[0].Category(), 3);
    EXPECT_EQ(loaded.Flat()[0].Which(), 5);
}

TEST(NotiBadgeEventBusTest, ExactIdFirstThenItsCategory) {
    NotiBadgeEventBus bus;
    Keys keys;
    std::vector<std::string> calls;
    // The category listener subscribes first but is expected after the listener of the exact id.
    // It receives the index alone, without the on/off state.
    bus.Subscribe(&keys.A, NotiBadgeCategory::NonogramNormalThemeDone,
                  [&](std::uint8_t which) { calls.push_back("category " + std::to_string(which)); });
    bus.Subscribe(&keys.B, Normal2, [&](bool on) { calls.push_back(std::string("id2 ") + (on ? "on" : "off")); });
    // Neither of C's listeners may run: one waits for another id of the same category, the other
    // for another category.
    bus.Subscribe(&keys.C, Normal3, [&](bool) { calls.push_back("id3"); });
    bus.Subscribe(&keys.C, NotiBadgeCategory::NonogramHardThemeDone, [&](std::uint8_t) { calls.push_back("hard"); });

    bus.Broadcast(Normal2, true);
    bus.Broadcast(Normal2, false);
    // Marking and unmarking look the same to the category listener, which gets "category 2" both
    // times.
    EXPECT_EQ(calls, (std::vector<std::string>{"id2 on", "category 2", "id2 off", "category 2"}));

    // Unsubscribing removes every entry of the key; an unknown key does nothing.
    bus.Subscribe(&keys.B, Normal2, [&](bool) { calls.push_back("again"); });
    // B holds two entries for Normal2 at this point, so a count of 0 afterwards shows that one
    // call took both.
    bus.Unsubscribe(&keys.B, Normal2);
    bus.Unsubscribe(&keys.A, Hard5);
    EXPECT_EQ(bus.CountListeners(Normal2), 0);
}

TEST(NotiBadgeEventBusTest, ListenersMayChangeTheBusWhileBeingCalled) {
    NotiBadgeEventBus bus;
    Keys keys;
    std::vector<std::string> calls;
    bus.Subscribe(&keys.A, Hard5, [&](bool) {
        calls.push_back("A");
        bus.Unsubscribe(&keys.A, Hard5);
        bus.Unsubscribe(&keys.B, Hard5);
        bus.Subscribe(&keys.C, Hard5, [&](bool) { calls.push_back("C"); });
        bus.Unsubscribe(&keys.A, NotiBadgeCategory::NonogramHardThemeDone);
    });
    bus.Subscribe(&keys.B, Hard5, [&](bool) { calls.push_back("B"); });
    bus.Subscribe(&keys.A, NotiBadgeCategory::NonogramHardThemeDone, [&](std::uint8_t) { calls.push_back("cat"); });

    bus.Broadcast(Hard5, true);
    // Every listener of the id present when the broadcast began is called once; the
    // category step copies its own list when it begins, after A removed itself there.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    calls.clear();
    bus.Broadcast(Hard5, true);
    // The first broadcast left C as the only listener of the id and none for the category.
    EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
}

TEST(NotiBadgeManipulatorTest, BroadcastsOnlyRealChanges) {
    // The test shares the registry and the bus with the manipulator, so it can check what was
    // stored as well as what was sent.
    auto registry = std::make_shared<NotiBadgeRegistry>();
    auto bus = std::make_shared<NotiBadgeEventBus>();
    GameServices::NotiBadgeManipulator manipulator(registry, bus);
    Keys keys;
    std::vector<std::string> calls;
    // The id is captured by value because the callbacks run after the loop, when a reference to
    // the loop variable would dangle.
    for (const NotiBadgeId id : {Normal2, Normal3, Hard5})
        bus->Subscribe(&keys.A, id, [&, id](bool on) { calls.push_back(std::to_string(id.Which) + (on ? "+" : "-")); });

    manipulator.Mark(Normal2);
    manipulator.Mark(Normal2);  // already marked: no broadcast
    manipulator.Mark(Normal3);
    manipulator.Mark(Hard5);
    // Nobody listens to Shard7 here, so the return value is what tells that nothing was unmarked.
    EXPECT_FALSE(manipulator.Unmark(Shard7));
    EXPECT_TRUE(manipulator.Unmark(Hard5));
    // Each id of the category gets its own broadcast, in the order of marking: "2-" and then "3-".
    manipulator.UnmarkCategory(NotiBadgeCategory::NonogramNormalThemeDone);
    EXPECT_EQ(calls, (std::vector<std::string>{"2+", "3+", "5+", "5-", "2-", "3-"}));
    EXPECT_EQ(registry->Count(), 0);
}

// Adds no set-up of its own: each test builds the registry, bus and scene objects it needs.
class NotiBadgeLinkerTest : public ::testing::Test {};

TEST_F(NotiBadgeLinkerTest, ShowsItsTargetWhileAnyOfItsIdsIsMarked) {
    auto registry = std::make_shared<NotiBadgeRegistry>();
    auto bus = std::make_shared<NotiBadgeEventBus>();
    GameServices::NotiBadgeManipulator manipulator(registry, bus);

    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* badge = Engine::GameObject::Create("Badge", holder->transform());
    auto* linker = holder->AddComponent<Framework::NotiBadgeLinker>();
    // Construct and SetTarget come before Activate, because Activate evaluates the target and
    // subscribes at once.
    linker->Construct(registry, bus);
    linker->SetTarget(badge);

    // Marked on the registry directly, which sends no event, and before anything is subscribed.
    // The badge can therefore only turn on through the evaluation inside Activate.
    registry->Mark(Hard5);
    linker->Activate({Normal2, Hard5});
    EXPECT_TRUE(badge->activeSelf());  // evaluated at once
    EXPECT_EQ(bus->CountListeners(Normal2), 1);

    // Hard5 was the only marked id of the two, so the badge goes off; Normal2 alone is then enough
    // to bring it back.
    manipulator.Unmark(Hard5);
    EXPECT_FALSE(badge->activeSelf());
    manipulator.Mark(Normal2);
    EXPECT_TRUE(badge->activeSelf());

    // A new list replaces the old one: the old ids no longer move the badge.
    linker->Activate({Shard7});
    // Normal2 is still marked but is no longer in the list, and Shard7 is not marked yet.
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(bus->CountListeners(Normal2), 0);
    // Normal2 has to be unmarked first, since marking it again while marked would broadcast
    // nothing. Both calls send an event, and neither may move the badge.
    manipulator.Unmark(Normal2);
    manipulator.Mark(Normal2);
    EXPECT_FALSE(badge->activeSelf());
    manipulator.Mark(Shard7);
    EXPECT_TRUE(badge->activeSelf());

    // Disabled, it stops listening; enabled again, it subscribes once and re-evaluates.
    linker->SetEnabled(false);
    EXPECT_EQ(bus->CountListeners(Shard7), 0);
    // Changed behind the linker's back: it is disabled and the registry itself broadcasts nothing.
    // The badge stays on from before until enabling reads the registry again.
    registry->Unmark(Shard7);
    linker->SetEnabled(true);
    // One listener and not two: the earlier subscription was dropped on disabling.
    EXPECT_EQ(bus->CountListeners(Shard7), 1);
    EXPECT_FALSE(badge->activeSelf());

    linker->Deactivate();
    EXPECT_EQ(bus->CountListeners(Shard7), 0);
    EXPECT_FALSE(linker->IsActivated());
}

TEST_F(NotiBadgeLinkerTest, WithoutBusOrRegistryItLeavesTheTargetAlone) {
    auto registry = std::make_shared<NotiBadgeRegistry>();
    registry->Mark(Hard5);
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* badge = Engine::GameObject::Create("Badge", holder->transform());
    // Hidden beforehand, so that a linker which did evaluate would be noticed: Hard5 is marked and
    // would turn the badge on.
    badge->SetActive(false);

    auto* noBus = holder->AddComponent<Framework::NotiBadgeLinker>();
    noBus->Construct(registry, nullptr);
    noBus->SetTarget(badge);
    noBus->Activate({Hard5});
    // Without a bus the linker does not even do the first evaluation, although it has a registry.
    EXPECT_FALSE(noBus->IsSubscribing());
    EXPECT_FALSE(badge->activeSelf());

    auto bus = std::make_shared<NotiBadgeEventBus>();
    // A second linker on the same holder with the same badge; the first one is not subscribed and
    // so cannot react to the broadcast below.
    auto* noRegistry = holder->AddComponent<Framework::NotiBadgeLinker>();
    noRegistry->Construct(nullptr, bus);
    noRegistry->SetTarget(badge);
    noRegistry->Activate({Hard5});
    EXPECT_TRUE(noRegistry->IsSubscribing());
    // The linker is subscribed and the event says "on", but without a registry it does not take
    // the event's flag as a substitute.
    bus->Broadcast(Hard5, true);
    EXPECT_FALSE(badge->activeSelf());
}
