/*
 * Plays the game's progression by itself, one decision at a time, through the game's own models
 * and transactions rather than a played-out puzzle board. StepOnce picks the next useful act:
 * complete or furnish the mission in progress, accept a pending one, unlock the next cat, or win a
 * level for gold. RunUntil repeats it until a goal holds, a step can do nothing, or the limit runs
 * out. Frames pass through the step callback, and the manual clock is moved on only to refill
 * pencils. A failed act leaves its reason in Stuck, which the next StepOnce clears, so read it
 * before stepping again.
 */
#include "RoadDriver.h"

#include <algorithm>
#include <stdexcept>

#include "GameBase/Config.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameData/Tables.h"
#include "GameFeature.MissionFlow/MissionRunner.h"
#include "GameFeature.NewCatLongtake/NewCatFlow.h"
#include "GameFeature.NewCatLongtake/NewCatLongtake.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramStart/NonogramGameStartFlow.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/INewCatFlow.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/Transactor.h"
#include "engine/Core/WallClock.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Selectable.h"

namespace NG = GameBase::Nonogram;

// The container comes as a callback that each method calls anew, so nothing resolved from it is
// held between calls.
RoadDriver::RoadDriver(std::function<Engine::DiContainer&()> container, std::function<void(int)> step,
                       std::shared_ptr<Engine::ManualWallClock> clock)
    : _container(std::move(container)), _step(std::move(step)), _clock(std::move(clock)) {}

// Normal levels come first, until their index reaches the count or the current one is already won.
// The hard key returned otherwise is not checked against an upper bound here; PlayLevel does that.
NG::NonogramLevelKey RoadDriver::NextLevel() const {
    auto user = _container().Resolve<GameModels::UserData>();
    const NG::NonogramLevelKey normal{NG::NonogramDifficulty::Normal, user->NonogramProgress->NormalLevel};
    if (static_cast<int>(normal.LevelIndex) < NG::NonogramThemeCollection::NormalLevelCount &&
        !user->NonogramResult().IsCompleted(normal))
        return normal;
    return {NG::NonogramDifficulty::Hard, user->NonogramProgress->HardLevel};
}

// Gives up after three attempts without reporting it, so the caller must check again that the
// pencils suffice.
void RoadDriver::RefillPencils(int needed) {
    auto user = _container().Resolve<GameModels::UserData>();
    // The refill daemon runs once a second: move the clock on by the full refill and
    // give it a second and a bit of frames.
    for (int attempt = 0; attempt < 3 && !user->PencilState->CheckAffordable(GameBase::Pencil(needed)); ++attempt) {
        // One refill time for each pencil of the maximum covers even an empty stock in a single
        // jump.
        _clock->Advance(static_cast<double>(GameBase::Config::Pencil_RefillTime.Value()) *
                        GameBase::Config::Pencil_Max.Raw());
        _step(70);
        ++Refills;
    }
}

// Pays for the level if it is not yet won, then books the win directly. Each false return comes
// before the win, so LevelsWon and GoldEarned stay as they were, though Refills may have grown.
bool RoadDriver::PlayLevel() {
    auto& c = _container();
    auto user = c.Resolve<GameModels::UserData>();
    auto transactor = c.Resolve<GameServices::Transactor>();
    auto results = c.Resolve<GameFeature::NonogramGame::NonogramResultPanelManager>();
    auto shown = c.TryResolve<GameModels::DisplayValues>();
    const NG::NonogramLevelKey key = NextLevel();
    // Only hard keys need this bound, as NextLevel returns a normal key only below its own count.
    // Indexes start at zero: with a count of 100, index 99 still plays and 100 stops.
    if (static_cast<int>(key.LevelIndex) >= NG::NonogramThemeCollection::HardLevelCount && !NG::NonogramDifficultyUtils::IsNormal(key.Difficulty)) {
        Stuck = "every level is won";
        return false;
    }
    // The start: a level not yet won costs its pencils.
    const bool completed = user->NonogramResult().IsCompleted(key);
    const GameBase::Pencil cost = GameFeature::NonogramStart::NonogramGameStartFlow::UnlockCostOf(key, completed);
    if (!completed) {
        if (!user->PencilState->CheckAffordable(cost)) RefillPencils(cost.Raw());
        if (!user->PencilState->CheckAffordable(cost)) {
            Stuck = "the pencils did not refill";
            return false;
        }
        if (!transactor->ExecuteNonogramUnlockLevel(cost)) {
            Stuck = "the level's pencils were refused";
            return false;
        }
        // As the start flow does: the HUD's shown pencils follow the payment.
        if (shown) shown->DecreasePencil(cost);
    }
    // The win, through the result's own transaction (three stars, a minute's play).
    const long before = user->Wallet->Gold().Raw();
    // The wallet is read on both sides of the transaction, so GoldEarned grows by what was really
    // paid out: 500 before and 530 after adds 30.
    results->Servant->TransactNonogramWin(key, 3, Core::Second(60));
    GoldEarned += user->Wallet->Gold().Raw() - before;
    ++LevelsWon;
    // The result's reward reaches the HUD's shown gold.
    if (shown) shown->SyncGold(false);
    return true;
}

// Does not check the price itself; StepOnce does so before calling. Success means that the flow
// has ended and the tower holds exactly one cat more.
bool RoadDriver::BuyCat(GameBase::CatType cat) {
    auto& c = _container();
    auto user = c.Resolve<GameModels::UserData>();
    auto flow = std::dynamic_pointer_cast<GameFeature::NewCatLongtake::NewCatFlow>(c.Resolve<GameServices::INewCatFlow>());
    if (!flow) {
        Stuck = "no new-cat flow";
        return false;
    }
    const long before = user->Wallet->Gold().Raw();
    const int cats = user->CatRepo->Count();
    // The gold and the cat count are read before this call, since the flow may change both from
    // here on. The loop below supplies the frames it needs to go on.
    flow->RunAsync(cat);
    // The welcome as the player goes through it: open the box, confirm both pages.
    auto button = [](const char* name) -> Engine::Button* {
        auto* go = Engine::GameObject::Find(name);
        return go && go->activeInHierarchy() ? go->GetComponent<Engine::Button>() : nullptr;
    };
    auto longtake = [] { return Engine::FindObjectOfType<GameFeature::NewCatLongtake::NewCatLongtake>(true); };
    int pages = 0;
    // The limit of 1800 counts passes, not frames: a pass that finds a page waiting runs 31
    // frames, the others one.
    for (int i = 0; i < 60 * 30 && flow->IsRunning(); ++i) {
        if (auto* open = button("OpenButton")) open->onClick.Invoke();
        if (auto* view = longtake(); view && view->WaitingForSubmit()) {
            _step(30);
            // The view is looked up again because it may have closed or been destroyed during
            // those 30 frames; the earlier pointer must not be used after them.
            if ((view = longtake()) && view->WaitingForSubmit()) {
                view->Submit(nullptr);
                ++pages;
            }
        }
        _step(1);
    }
    if (flow->IsRunning() || user->CatRepo->Count() != cats + 1) {
        Stuck = "the new-cat flow did not end with the cat";
        return false;
    }
    _step(60);
    GoldSpent += before - user->Wallet->Gold().Raw();
    ++CatsBought;
    return true;
}

// Does at most one act per call, and the order of the branches is their priority. Every None
// leaves a reason in Stuck, set here or by PlayLevel or BuyCat.
RoadDriver::Action RoadDriver::StepOnce() {
    auto& c = _container();
    auto user = c.Resolve<GameModels::UserData>();
    auto quests = c.Resolve<GameServices::QuestProvider>();
    auto transactor = c.Resolve<GameServices::Transactor>();
    auto bus = c.TryResolve<GameServices::GameEventBus>();
    const auto& tables = GameData::Tables::Instance();
    Stuck.clear();

    const GameData::MissionInfo* info = nullptr;
    if (quests->TryGetInProgressMissionInfo(info)) {
        const GameBase::MissionKey key = info->Key();
        if (quests->IsFulfilledInProgressMission()) {
            const auto unlocked = GameFeature::MissionFlow::MissionRunner::CollectAndSortUnlockedInteriors(tables, key);
            auto keys = std::make_shared<std::vector<GameBase::InteriorKey>>();
            for (const auto* row : unlocked) keys->push_back(row->Key());
            if (!transactor->BeginMissionComplete(key, keys)) {
                Stuck = "the completion was refused";
                return Action::None;
            }
            // Closes what BeginMissionComplete opened, so it runs only once that was accepted, and
            // before the event is raised, so listeners find the completion done.
            transactor->End();
            // What the completion flow tells the tower after its transaction (its reward
            // pencils reach the HUD).
            if (auto shown = c.TryResolve<GameModels::DisplayValues>()) shown->SyncPencil();
            if (bus) GameServices::GameEventBus::Raise(bus->OnMissionCompleted, key);
            ++MissionsCompleted;
            _step(2);
            return Action::CompleteMission;
        }
        // The cheapest required interior still missing, bought when the wallet affords it.
        const GameData::InteriorInfo* cheapest = nullptr;
        const auto& cat = (*user->CatRepo)[key.Requester];
        for (auto index : tables.MissionRequirement[info->RequiredInteriorBatch()]) {
            if (cat.InteriorInven.Owns(index)) continue;
            const auto& row = tables.Interior[GameBase::InteriorKey(key.Requester, index)];
            // The strict comparison keeps the first row on a tie: prices 300, 200, 200 pick the
            // second.
            if (!cheapest || row.Price() < cheapest->Price()) cheapest = &row;
        }
        if (cheapest && user->Wallet->Affordable(cheapest->Price())) {
            const long before = user->Wallet->Gold().Raw();
            if (!transactor->ExecuteInteriorPurchase(cheapest->Key())) {
                Stuck = "the interior purchase was refused";
                return Action::None;
            }
            GoldSpent += before - user->Wallet->Gold().Raw();
            if (auto shown = c.TryResolve<GameModels::DisplayValues>()) shown->SyncGold(true);
            // What the shop tells the tower: the purchase, then the delivery into the room.
            if (bus) {
                GameServices::GameEventBus::Raise(bus->OnInteriorPurchased);
                GameServices::GameEventBus::Raise(bus->OnInteriorDeliveryTransition);
            }
            ++InteriorsBought;
            return Action::BuyInterior;
        }
        // Reached when the cheapest piece is too dear, or when none is missing but the mission is
        // still unfulfilled.
        return PlayLevel() ? Action::PlayLevel : Action::None;
    }
    if (quests->TryGetPendingMissionInfo(info)) {
        if (!transactor->ExecuteMissionStart(info->Key())) {
            Stuck = "the mission start was refused";
            return Action::None;
        }
        // What the accept flow tells the tower after its transaction.
        if (bus) GameServices::GameEventBus::Raise(bus->OnMissionStarted, info->Key());
        ++MissionsAccepted;
        _step(2);
        return Action::AcceptMission;
    }
    GameBase::CatType next{};
    GameBase::TowerLevel level{};
    std::optional<GameBase::Gold> price;
    if (quests->TryGetNextCatToUnlock(next, level, price)) {
        // A cat without a price needs only the tower level. With the level met, a price of 500 and
        // 400 gold in the wallet, the step falls through to playing a level.
        if (static_cast<int>(user->TowerLevel()) >= static_cast<int>(level) &&
            (!price || user->Wallet->Affordable(*price)))
            return BuyCat(next) ? Action::BuyCat : Action::None;
        if (static_cast<int>(user->TowerLevel()) < static_cast<int>(level)) {
            Stuck = "no mission and the tower's level is short of the next cat";
            return Action::None;
        }
        return PlayLevel() ? Action::PlayLevel : Action::None;
    }
    Stuck = "the road is at its end";
    return Action::None;
}

// The goal is tested before each step, so one already met costs nothing. With a positive limit,
// false with an empty Stuck means that the steps ran out.
bool RoadDriver::RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (StepOnce() == Action::None) return done();
    }
    return done();
}
