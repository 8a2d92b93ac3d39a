/*
 * Builds the objects an achievement test needs around one shared player record, Data. The
 * transactor changes that record and is given the notifier; the checker reads the record; the
 * storage holds which achievements are fulfilled and tells its listeners. SetUp makes all of these
 * but no daemons. A test first prepares Data, then calls Start, and after that uses Run to make
 * changes that the daemons can react to. TearDown takes the daemons down before the framework
 * beneath them.
 */
#pragma once
// A new player's record with the shipped tables and a transactor, the achievement
// services over it (checker, fulfilled set, toast lock) and the toast template; the
// daemons are made by Start, after a test has prepared the record.
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementChecker.h"
#include "GameFeature.Achievement/AchievementFulfillCheckDaemon.h"
#include "GameFeature.Achievement/AchievementToast.h"
#include "GameFeature.Achievement/AchievementToastDaemon.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "engine/UI/Text.h"

namespace AchievementTest {

using GameBase::AchievementKey;
using GameBase::AchievementStage;

class AchievementFixture : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The tables go in before anything else is built, because the checker below is handed the
        // installed achievement table.
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Notifier = std::make_shared<Framework::TransactionNotifier>();
        Session = std::make_shared<GameServices::SessionStore>();
        Flag = std::make_shared<GameBase::SaveFlag>();
        Tx = std::make_shared<GameServices::Transactor>();
        // The transactor is made empty and wired here; it must have its record and notifier before
        // the first Run.
        Tx->Construct(Data, Notifier, Session, Flag);
        Checker = std::make_shared<GameFeature::Achievement::AchievementChecker>(GameData::Tables::Achievement(), Data);
        Storage = std::make_shared<GameFeature::Achievement::FulfilledAchievementStorage>();
        Lock = std::make_shared<GameFeature::Achievement::AchievementToastLock>();
        // Logs the keys in the order they were set, so a test can check both which ones came and
        // how often. The listener captures this fixture, which owns the storage.
        Storage->AddOnSet([this](AchievementKey key) { SetEvents.push_back(static_cast<int>(key)); });
        Storage->AddOnCleared([this] { ++ClearedEvents; });
        GameFeature::Achievement::AchievementToast::RegisterTemplate();
    }
    void TearDown() override {
        // Toasts is null when a test never called Start, and again when a test has already called
        // TearDown itself, so this part can run twice.
        if (Toasts) Toasts->Dispose();
        // Both daemons go before the framework is torn down, since they work over services that
        // the framework carries.
        Watch.reset();
        Toasts.reset();
        FrameworkFixture::TearDown();
    }

    // Achievements reached by direct writes to Data should be prepared before this call, as such
    // writes send no notification. Both daemons share the one storage: the first works from the
    // checker and notifier, the second is also given the toast lock.
    void Start() {
        Watch = std::make_unique<GameFeature::Achievement::AchievementFulfillCheckDaemon>(Data->AchievementRepo, Checker,
                                                                                          Storage, Notifier);
        Toasts = GameFeature::Achievement::AchievementToastDaemon::Create(Storage, Lock, Data->AchievementRepo);
    }
    // One transaction with the commands.
    void Run(std::initializer_list<Framework::Command> commands) {
        // A failed assertion leaves this helper and not the calling test, so the test goes on with
        // its record unchanged. Begin is refused while another transaction is open.
        ASSERT_TRUE(Tx->Begin(Framework::TransactionType::DebugMoneyPlus));
        for (const auto& c : commands) Tx->AddCommand(c);
        Tx->End();
    }
    // These small factories name the commands briefly, as in Run({Gold(100), Cat(cat)}); nothing
    // changes until Run carries them out.
    static Framework::Command Gold(int amount) { return GameServices::GoldPlusCommand(GameBase::Gold(amount)); }
    static Framework::Command Interior(GameBase::CatType cat, int index) {
        return GameServices::InteriorAddCommand(GameBase::InteriorKey(cat, static_cast<GameBase::InteriorIndex>(index)));
    }
    static Framework::Command Cat(GameBase::CatType cat) {
        return GameServices::CatAddCommand(cat, Core::StandardTime(200u));
    }
    // The key shown by the toast on screen, or -1.
    std::string ToastTitle() const {
        // The result is the title text itself, or an empty string when no toast is up. Toasts is
        // null until Start has run, so Start must come first.
        Engine::GameObject* toast = Toasts->CurrentToast();
        if (!toast) return {};
        return toast->GetComponent<GameFeature::Achievement::AchievementToast>()->_titleText->text();
    }

    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<Framework::TransactionNotifier> Notifier;
    std::shared_ptr<GameServices::SessionStore> Session;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<GameServices::Transactor> Tx;
    std::shared_ptr<GameFeature::Achievement::AchievementChecker> Checker;
    std::shared_ptr<GameFeature::Achievement::FulfilledAchievementStorage> Storage;
    std::shared_ptr<GameFeature::Achievement::AchievementToastLock> Lock;
    std::unique_ptr<GameFeature::Achievement::AchievementFulfillCheckDaemon> Watch;
    std::shared_ptr<GameFeature::Achievement::AchievementToastDaemon> Toasts;
    // Keys as plain integers, in the order the storage reported them.
    std::vector<int> SetEvents;
    int ClearedEvents = 0;
};

}  // namespace AchievementTest
