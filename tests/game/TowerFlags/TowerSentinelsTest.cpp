// The tower's indicators: the new-cat-affordable sentinel through its modes (a current
// mission, a next cat with a price, none), the badge category linker and the theme-done
// switcher, the owned state of interiors, the scene object registry, and the designer
// actions over the player's flags (which mark the save dirty) and the cat-hide flag.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Framework/NotiBadgeEventBus.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/DeactivateFlag.h"
#include "GameBase/SaveFlag.h"
#include "GameData/InteriorTable.h"
#include "GameData/Tables.h"
#include "GameModels/FlagList.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/Commands.h"
#include "GameServices/QuestProvider.h"
#include "GameUtils/SceneFlagActions.h"
#include "GameUtils/TowerSentinels.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"

namespace {

using namespace GameUtils;
using GameBase::CatType;
using GameBase::Gold;
using GameModels::NotiBadgeCategory;
using GameModels::NotiBadgeId;

// Drives the tower's indicators and flag objects by changing the record directly and then sending
// the event they listen for. No transaction runs here: the sentinel tests set the wallet, missions
// or cats first and invoke the command on the notifier afterwards, so the listener finds the new
// state when it reads it. Components that use their fields on being enabled are added to an
// inactive object, wired, and then activated. Time moves on when a test steps the frame loop.
struct SentinelTest : ::testing::Test {
    std::shared_ptr<GameModels::UserData> data = GameModels::UserData::CreateNewbie(Core::StandardTime::Zero);
    // Built over the same record as the tests change, so completing a mission or adding a cat in
    // data shows at once in what quests reports. It must stay declared after data, which its
    // initializer uses.
    std::shared_ptr<GameServices::QuestProvider> quests =
        std::make_shared<GameServices::QuestProvider>(GameData::Tables::Instance(), data);
    std::shared_ptr<Framework::TransactionNotifier> notifier = std::make_shared<Framework::TransactionNotifier>();

    // Completes missions straight in the record until none is current and the next
    // goal is a cat to move in; its price, or none for a free cat.
    std::optional<Gold> CompleteMissionsUntilANewCat() {
        // The loop normally ends at the break, when no mission is current. The limit of 40 keeps a
        // mission that stays current after completion from hanging the test; the check after the
        // loop then decides.
        for (int i = 0; i < 40; ++i) {
            const GameData::MissionInfo* info = nullptr;
            bool pending = false;
            if (!quests->TryGetCurrentMissionInfo(info, pending)) break;
            data->MissionResult->SetMissionCompleted(info->Key());
        }
        CatType cat{};
        GameBase::TowerLevel level{};
        std::optional<Gold> price;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(quests->TryGetNextCatToUnlock(cat, level, price));
        return price;
    }
};

TEST_F(SentinelTest, MissionModeHidesObjectsUntilTheMissionsAreDoneThenGoldDecides) {
    NewCatAffordableSentinel sentinel(quests, data->Wallet, notifier);
    ASSERT_EQ(sentinel.CurrentMode(), NewCatAffordableSentinel::Mode::Mission) << "a newbie's first mission waits";
    auto* object = Engine::GameObject::Create("Badge");
    sentinel.RegisterGameObject(object);
    EXPECT_FALSE(object->activeSelf()) << "registered in mission mode: inactive";

    // A completed mission while another is still current changes nothing.
    const GameData::MissionInfo* info = nullptr;
    bool pending = false;
    // The first mission's key is taken now, while that mission is still current, for the command
    // sent below. By then the record has the later missions completed too, so the sentinel leaves
    // mission mode on the strength of the record, not of the one key it is told about.
    ASSERT_TRUE(quests->TryGetCurrentMissionInfo(info, pending));
    const std::optional<Gold> price = CompleteMissionsUntilANewCat();
    // An empty wallet makes the coming switch to gold mode unambiguous: the object may appear at
    // that point just when the cat has no price.
    data->Wallet->SetGold(Gold(0));
    notifier->InvokeCommand(GameServices::MissionCompleteCommand(info->Key()));
    ASSERT_EQ(sentinel.CurrentMode(), NewCatAffordableSentinel::Mode::Gold);
    EXPECT_EQ(sentinel.Price(), price);
    EXPECT_EQ(object->activeSelf(), !price) << "a free cat is always affordable";
    // The remaining steps compare the wallet with a price, so they have no meaning for a free cat.
    if (!price) return;

    // The wallet one short of the price, then exactly the price, then short again.
    data->Wallet->SetGold(Gold(price->Raw() - 1));
    // The amount in the command does not match the change in the wallet, which SetGold has already
    // made. With a price of 100 the wallet goes 99, 100, 99 while each command says 1: the command
    // prompts a new look, and the wallet's total decides.
    notifier->InvokeCommand(GameServices::GoldPlusCommand(Gold(1)));
    EXPECT_FALSE(object->activeSelf());
    data->Wallet->SetGold(*price);
    notifier->InvokeCommand(GameServices::GoldPlusCommand(Gold(1)));
    EXPECT_TRUE(object->activeSelf());
    data->Wallet->SetGold(Gold(price->Raw() - 1));
    notifier->InvokeCommand(GameServices::GoldMinusCommand(Gold(1)));
    EXPECT_FALSE(object->activeSelf());

    // Unregistering hides the object and it no longer follows the wallet.
    data->Wallet->SetGold(*price);
    // Makes the object visible again first, so that the inactive state checked next can come only
    // from the unregistering.
    notifier->InvokeCommand(GameServices::GoldPlusCommand(Gold(1)));
    sentinel.UnregisterGameObject(object);
    EXPECT_FALSE(object->activeSelf());
    // Dropping to 0 and returning to the price takes the sentinel through a fresh change from
    // unaffordable to affordable. A check at an unchanged balance could miss an object that is
    // still being followed.
    data->Wallet->SetGold(Gold(0));
    notifier->InvokeCommand(GameServices::GoldMinusCommand(Gold(1)));
    data->Wallet->SetGold(*price);
    notifier->InvokeCommand(GameServices::GoldPlusCommand(Gold(1)));
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(SentinelTest, ACatMovingInWithAMissionAheadSwitchesBackToMissionMode) {
    // The missions are completed before the sentinel is built, so it has to find gold mode from
    // the record in its constructor, with no command to tell it.
    const std::optional<Gold> price = CompleteMissionsUntilANewCat();
    // Exactly the price is enough, since the comparison includes equality. A free cat needs
    // nothing, so 0 serves there.
    data->Wallet->SetGold(price ? *price : Gold(0));
    NewCatAffordableSentinel sentinel(quests, data->Wallet, notifier);
    ASSERT_EQ(sentinel.CurrentMode(), NewCatAffordableSentinel::Mode::Gold);
    auto* object = Engine::GameObject::Create("Badge");
    sentinel.RegisterGameObject(object);
    EXPECT_TRUE(object->activeSelf());

    CatType cat{};
    GameBase::TowerLevel level{};
    ASSERT_TRUE(quests->TryGetNextCatToUnlock(cat, level));
    // The cat goes into the record before the command is sent, because the sentinel asks quests
    // for the next goal on hearing the command and quests answers from the record.
    data->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime::Zero));
    notifier->InvokeCommand(GameServices::CatAddCommand(cat, Core::StandardTime::Zero));
    const GameData::MissionInfo* info = nullptr;
    bool pending = false;
    // Whether a mission follows this cat depends on the game tables, so the expected mode is
    // computed instead of fixed. With a mission ahead the object must hide although the gold has
    // not changed; without one, just the mode is checked.
    const bool missionAhead = quests->TryGetCurrentMissionInfo(info, pending);
    EXPECT_EQ(sentinel.CurrentMode(),
              missionAhead ? NewCatAffordableSentinel::Mode::Mission : NewCatAffordableSentinel::Mode::Gold);
    if (missionAhead) EXPECT_FALSE(object->activeSelf());
}

TEST(BadgeLinkerTest, ACategoryLinkerFollowsItsCategoryAndTheSwitcherReadsThemeBadges) {
    auto data = GameModels::UserData::CreateNewbie(Core::StandardTime::Zero);
    auto bus = std::make_shared<Framework::NotiBadgeEventBus>();
    auto* holder = Engine::GameObject::Create("Linker");
    auto* target = Engine::GameObject::Create("Target");
    auto* linker = holder->AddComponent<NotiBadgeCategoryLinker>();
    linker->_target = target;
    // The target and the dependencies are in place before Activate, which subscribes and sets the
    // target's state straight away, as the next two checks show.
    linker->Construct(data, bus);
    linker->Activate(NotiBadgeCategory::NonogramNormalThemeDone);
    EXPECT_TRUE(linker->IsSubscribing());
    EXPECT_FALSE(target->activeSelf()) << "nothing marked yet";

    const NotiBadgeId first(NotiBadgeCategory::NonogramNormalThemeDone, 0), second(NotiBadgeCategory::NonogramNormalThemeDone, 3);
    data->NotiBadgeRegistry->Mark(first);
    data->NotiBadgeRegistry->Mark(second);
    // Both badges are already marked, but one broadcast is enough to show the target.
    bus->Broadcast(first, true);
    EXPECT_TRUE(target->activeSelf());
    data->NotiBadgeRegistry->Unmark(first);
    // The event says off, yet the target must stay on because badge 3 is still marked. The linker
    // therefore has to ask the registry about the whole category; copying the event's value would
    // hide the target too early. This is also why the registry is changed before each broadcast.
    bus->Broadcast(first, false);
    EXPECT_TRUE(target->activeSelf()) << "one badge of the category is still marked";
    data->NotiBadgeRegistry->Unmark(second);
    bus->Broadcast(second, false);
    EXPECT_FALSE(target->activeSelf()) << "the last one cleared";

    // A Hard badge does not reach a Normal linker; disabled, it stops listening.
    data->NotiBadgeRegistry->Mark(NotiBadgeId(NotiBadgeCategory::NonogramHardThemeDone, 1));
    bus->Broadcast(NotiBadgeId(NotiBadgeCategory::NonogramHardThemeDone, 1), true);
    EXPECT_FALSE(target->activeSelf());
    // Disabling the holder drops the subscription but keeps the category, so enabling it again
    // resubscribes without another Activate. Deactivate below goes further: it also sets the
    // category back to NewShard.
    holder->SetActive(false);
    EXPECT_FALSE(linker->IsSubscribing());
    EXPECT_EQ(bus->CountListeners(NotiBadgeCategory::NonogramNormalThemeDone), 0);
    holder->SetActive(true);
    EXPECT_TRUE(linker->IsSubscribing());
    linker->Deactivate();
    EXPECT_EQ(linker->Category(), NotiBadgeCategory::NewShard);
    EXPECT_EQ(bus->CountListeners(NotiBadgeCategory::NonogramNormalThemeDone), 0);

    // The theme-done switcher: either category counts, read when enabled.
    auto* switchGo = Engine::GameObject::Create("Switcher");
    // Kept inactive until _badge and _userData are set, since the switcher reads the registry at
    // the moment it is enabled.
    switchGo->SetActive(false);
    auto* badge = Engine::GameObject::Create("Badge");
    auto* sw = switchGo->AddComponent<NotiBadgeSwitcher_NonogramThemeDone>();
    sw->_badge = badge;
    sw->_userData = data;
    switchGo->SetActive(true);
    // Both Normal badges were unmarked above, so the Hard badge marked for the linker check is
    // what turns this one on.
    EXPECT_TRUE(badge->activeSelf()) << "a Hard theme badge is marked";
    data->NotiBadgeRegistry->UnmarkAll(NotiBadgeCategory::NonogramHardThemeDone);
    // The switcher is given no bus, so a change in the registry reaches it through being disabled
    // and enabled again.
    switchGo->SetActive(false);
    switchGo->SetActive(true);
    EXPECT_FALSE(badge->activeSelf());
}

// Sets up the reasons for an interior to be available one at a time and checks which one wins:
// owned, then forced, then its completed mission. The resolver is built anew after each change, so
// the results do not depend on whether it copies its inputs.
TEST(InteriorOwnStateTest, OwnedBeforeForcedBeforeTheUnlockingMission) {
    const GameData::BoxInteriorTable& room = GameData::Tables::Interior()[CatType::Normal];
    // One interior that a mission unlocks, and one that no mission gates.
    std::optional<GameBase::InteriorIndex> gated, free;
    GameBase::MissionKey mission;
    for (int i = 0; i < room.Count(); ++i) {
        GameBase::MissionKey key;
        if (room[i].TryGetMissionKeyToCompleteForUnlock(key)) {
            // The comma keeps both assignments under the one if, so mission stays the key of the
            // interior in gated. Split into two statements, mission would end up as the key of the
            // last gated interior in the table.
            if (!gated) gated = static_cast<GameBase::InteriorIndex>(i), mission = key;
        } else if (!free) {
            free = static_cast<GameBase::InteriorIndex>(i);
        }
    }
    ASSERT_TRUE(gated) << "the table has interiors that missions unlock";
    GameModels::BoxInteriorInven inven(CatType::Normal);
    GameModels::MissionResultRepo results = GameModels::MissionResultRepo::CreateInitialState();
    GameBase::InteriorBitField forced(CatType::Normal);
    {
        InteriorOwnStateResolver resolver(room, inven, forced, results);
        EXPECT_EQ(resolver.Resolve(*gated), InteriorOwnState::Locked);
        // The table may have no interior without a mission, so this check is conditional, unlike
        // the ASSERT on gated.
        if (free) EXPECT_EQ(resolver.Resolve(*free), InteriorOwnState::Unlocked);
    }
    forced.Set(*gated);
    EXPECT_EQ(InteriorOwnStateResolver(room, inven, forced, results).Resolve(*gated), InteriorOwnState::Unlocked);
    inven.Put(*gated);
    EXPECT_EQ(InteriorOwnStateResolver(room, inven, forced, results).Resolve(*gated), InteriorOwnState::Owned)
        << "owned wins over force-unlocked";
    // An empty inventory and a fresh forced field remove the two stronger reasons, leaving the
    // completed mission as the sole cause of Unlocked.
    GameModels::BoxInteriorInven empty(CatType::Normal);
    results.SetMissionCompleted(mission);
    EXPECT_EQ(InteriorOwnStateResolver(room, empty, GameBase::InteriorBitField(CatType::Normal), results).Resolve(*gated),
              InteriorOwnState::Unlocked)
        << "its mission is completed";
}

TEST(TowerSceneObjectRegistryTest, OnlyTheTowerActorIsRegistered) {
    auto registry = std::make_shared<TowerSceneObjectRegistry>();
    auto* tower = Engine::GameObject::Create("TowerActor");
    auto* go = Engine::GameObject::Create("Registrar");
    go->SetActive(false);
    auto* behaviour = go->AddComponent<TowerSceneObjectRegisterBehaviour>();
    behaviour->_registry = registry;
    // The binding is added while the object is inactive, because the behaviour hands its bindings
    // to the registry when it is activated.
    behaviour->_bindings.push_back({TowerSceneObjectType::TowerActor, tower});
    go->SetActive(true);
    EXPECT_EQ(registry->TowerActor.get(), tower);
    // The cast produces a type other than TowerActor, which the registry must refuse with an
    // exception instead of ignoring.
    EXPECT_THROW(registry->Register(static_cast<TowerSceneObjectType>(2), tower), std::exception);
}

TEST(DesignerActionTest, FlagActionsChangeTheRecordAndMarkTheSave) {
    auto data = GameModels::UserData::CreateNewbie(Core::StandardTime::Zero);
    auto save = std::make_shared<GameBase::SaveFlag>();
    auto* go = Engine::GameObject::Create("Actions");
    auto* set = go->AddComponent<ActionBehaviour_SetFlag>();
    auto* unset = go->AddComponent<ActionBehaviour_UnsetFlag>();
    auto* ifOn = go->AddComponent<ActionBehaviour_IfFlagOn>();
    set->_userData = unset->_userData = ifOn->_userData = data;
    // The condition action gets no save flag: it reads the player's flag and changes nothing that
    // would need saving.
    set->_saveFlag = unset->_saveFlag = save;
    set->_flagKey = unset->_flagKey = ifOn->_flagKey = GameBase::FlagKey::OtherlandOpen;
    int calls = 0;
    ifOn->_callback = [&] { ++calls; };

    ifOn->Execute();
    EXPECT_EQ(calls, 0);
    set->Execute();
    EXPECT_TRUE(data->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));
    EXPECT_TRUE(save->IsDirty) << "a record changed outside a transaction is still saved";
    ifOn->Execute();
    EXPECT_EQ(calls, 1);
    // Cleared by hand so that the check after unset proves that unsetting marks the save by
    // itself, not that the mark from set is left over.
    save->IsDirty = false;
    unset->Execute();
    EXPECT_FALSE(data->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));
    EXPECT_TRUE(save->IsDirty);
    // The count is cumulative, so staying at 1 means that the callback did not run this time.
    ifOn->Execute();
    EXPECT_EQ(calls, 1);
}

TEST(DesignerActionTest, TheInteriorShopGuideNeedsTheFirstMissionLevelOneAndAnEmptyFirstSeat) {
    struct Case {
        const char* what;
        bool missionInProgress, levelOneDone, ownsFirst, guide;
    };
    // The first row meets the three conditions; each later row breaks exactly one of them, so a
    // failure points at the condition that is not respected.
    const Case cases[] = {
        {"all three", true, true, false, true},
        {"no mission in progress", false, true, false, false},
        {"level 1 not completed", true, false, false, false},
        {"the first interior owned", true, true, true, false},
    };
    for (const Case& c : cases) {
        auto data = GameModels::UserData::CreateNewbie(Core::StandardTime::Zero);
        if (c.missionInProgress) data->MissionProgress->SetInProgress(GameBase::MissionKey::First);
        if (c.levelOneDone) data->NonogramNormalModeResultRepo->SetCompleted(GameBase::Nonogram::NonogramLevelIndex::First, 3);
        GameModels::CatModel* normal = nullptr;
        ASSERT_TRUE(data->CatRepo->TryGet(CatType::Normal, normal));
        // Ownership is forced both ways, whatever interiors a newbie starts with. The pointer from
        // TryGet leads into the repository, so the change is visible to the action through data.
        if (c.ownsFirst && !normal->InteriorInven.Owns(GameBase::InteriorIndex::First))
            normal->InteriorInven.Put(GameBase::InteriorIndex::First);
        if (!c.ownsFirst && normal->InteriorInven.Owns(GameBase::InteriorIndex::First)) normal->InteriorInven.Clear();
        auto* go = Engine::GameObject::Create("Guide");
        auto* action = go->AddComponent<ActionBehaviour_IfShouldGuideInteriorShop>();
        action->_userData = data;
        int calls = 0;
        action->_callback = [&] { ++calls; };
        action->Execute();
        EXPECT_EQ(calls, c.guide ? 1 : 0) << c.what;
        Engine::DestroyImmediate(go);
    }
}

TEST(TestDeviceTest, ObjectsKeptOnlyOnTestDevicesGoWhenItAwakes) {
    auto* kept = Engine::GameObject::Create("Kept");
    auto* debugA = Engine::GameObject::Create("DebugA");
    auto* debugB = Engine::GameObject::Create("DebugB");
    // Refs notice when their object is destroyed and then test false; the raw pointers would stay
    // non-null and must not be used after that.
    const Engine::Ref<Engine::GameObject> a(debugA), b(debugB), k(kept);
    auto* go = Engine::GameObject::Create("TestDevices");
    go->SetActive(false);
    go->AddComponent<ActivateOnlyOnTestDevices>()->_objects = {debugA, debugB};
    go->SetActive(true);
    // One frame is stepped before checking, so objects whose destruction is put off to the end of
    // the frame are gone too.
    Engine::FrameLoop::Main().StepFrames(1, 0.1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(k);
}

// Stands in for the tower's cats with a plain list. The index operator ignores the cat type and
// gives the first cat, or null when the list is empty. The pointers are not owned, so a test that
// destroys a cat must also take it out of the list.
struct FakeCats final : WorldObjects::ICatActorProvider {
    std::vector<WorldObjects::CatActor*> cats;
    int Count() const override { return static_cast<int>(cats.size()); }
    WorldObjects::CatActor* operator[](CatType) const override { return cats.empty() ? nullptr : cats[0]; }
    std::vector<WorldObjects::CatActor*> Enumerate() const override { return cats; }
};

TEST(CatActorHideFlagTest, TwoHoldersHideOnceAndShowOnceSkippingDestroyedCats) {
    auto cats = std::make_shared<FakeCats>();
    std::vector<Engine::GameObject*> objects;
    for (int i = 0; i < 2; ++i) {
        auto* go = Engine::GameObject::Create("Cat");
        cats->cats.push_back(go->AddComponent<WorldObjects::CatActor>());
        objects.push_back(go);
    }
    auto bubbles = std::make_shared<GameBase::BubbleDeactivateFlag>();
    CatActorHideFlag flag(cats, bubbles);
    flag.Set();
    flag.Set();
    // Half a second of frames, so hiding that is not instant has finished before the checks.
    Engine::FrameLoop::Main().StepFrames(5, 0.1);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[1]->activeSelf());
    EXPECT_TRUE(bubbles->IsOn());
    // The cat is destroyed while hidden, so the last Unset has to bring back the survivor without
    // touching the dead one.
    Engine::DestroyImmediate(objects[1]);
    cats->cats.pop_back();
    flag.Unset();
    EXPECT_FALSE(objects[0]->activeSelf()) << "one holder is left";
    EXPECT_TRUE(bubbles->IsOn());
    // The second Unset balances the second Set, and only then do the cat and the bubbles return.
    // Had each Set taken the bubble flag while the last Unset released it once, the flag would
    // still be on here.
    flag.Unset();
    EXPECT_TRUE(objects[0]->activeSelf());
    EXPECT_FALSE(bubbles->IsOn()) << "the bubble flag was held once";
    flag.Dispose();
    flag.Set();
    EXPECT_TRUE(objects[0]->activeSelf()) << "a disposed flag does nothing";
}

TEST(NotiBadgeOnOffTest, TheTargetFollowsItsBadgeAndDefaultsToItsOwnObject) {
    auto bus = std::make_shared<Framework::NotiBadgeEventBus>();
    auto* go = Engine::GameObject::Create("Badge");
    go->SetActive(false);
    auto* onOff = go->AddComponent<NotiBadgeOnOff>();
    onOff->_badgeId = NotiBadgeId(NotiBadgeCategory::NewShard, 2);
    onOff->_bus = bus;
    auto* holder = Engine::GameObject::Create("Holder");
    go->transform()->SetParent(holder->transform());
    // Enabled with _target left unset, the component falls back to its own object, so from here it
    // switches the very object it sits on.
    go->SetActive(true);
    EXPECT_EQ(onOff->_target, go);
    bus->Broadcast(NotiBadgeId(NotiBadgeCategory::NewShard, 2), false);
    EXPECT_FALSE(go->activeSelf());
    bus->Broadcast(NotiBadgeId(NotiBadgeCategory::NewShard, 3), true);
    EXPECT_FALSE(go->activeSelf()) << "another badge";
    // The component's own object is inactive by now, yet the event must still reach it. It
    // therefore has to stay subscribed while disabled, unlike the category linker; unsubscribing
    // on disable would leave the badge hidden for good. The subscription ends on destruction, as
    // the last check shows.
    bus->Broadcast(NotiBadgeId(NotiBadgeCategory::NewShard, 2), true);
    EXPECT_TRUE(go->activeSelf());
    Engine::DestroyImmediate(go);
    EXPECT_EQ(bus->CountListeners(NotiBadgeId(NotiBadgeCategory::NewShard, 2)), 0);
}

}  // namespace
