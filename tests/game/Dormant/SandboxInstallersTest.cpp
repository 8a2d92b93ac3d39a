// The stand-ins that test scenes bind in place of the tower's servants: the giving's
// fixed cat and gift row, the pouch servant counting its own gold and pencil texts up
// (and leaving a text it cannot read), with the pouch count under its id, and the
// treasure servant's fixed treasure with every shard of it when completed.
#include <gtest/gtest.h>

#include <memory>

#include "Core/Exceptions.h"
#include "GameData/GiftTable.h"
#include "GameData/TreasureTable.h"
#include "GameFeature.GiftGive/GiftGiveSandbox.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardSandbox.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Text.h"

namespace {

using GameBase::CatType;
using GameBase::CurrencyType;

// Fills in each mock installer by hand, installs it into a bare container, and then uses the bound
// services through their interfaces as a scene would. The installers' fields are the only source
// of the answers: a cat, a gift row, positions, texts or a treasure. They are therefore set before
// Install is called. No fixture is shared, and each test makes its own tables and container.
TEST(SandboxInstallers, TheGivingStandInAlwaysFindsItsCatAndBindsItsGift) {
    auto table = std::make_shared<GameData::GiftTable>();
    for (int i = 0; i < 6; ++i) {
        GameData::GiftInfo gift;
        // The key equals the place in the list, so key 5 names the last of the six rows.
        gift._key = i;
        gift.SpriteName = "Gift" + std::to_string(i);
        table->_list.push_back(gift);
    }
    // Called by hand once the rows are in, so whatever it prepares covers all six of them.
    table->OnEnable();
    auto container = std::make_shared<Engine::DiContainer>();
    MockGiftGiveActivityInstaller installer;
    installer._giftKey = GameBase::GiftKey{5};
    installer._giftTable = table;
    installer._cat = CatType::Rock;
    installer._catPosition = {1, 2};
    installer._catHudPosition = {3, 4};
    container->Install(installer);

    // The installer is given a key, but binds the row found under it.
    EXPECT_EQ(container->Resolve<GameData::GiftInfo>()->SpriteName, "Gift5");
    auto servant = container->Resolve<IGiftGiveActivityServant>();
    // Starts as a different cat from the configured one, so the check below proves that the call
    // wrote it.
    CatType cat = CatType::Normal;
    Engine::Vector2 head{};
    EXPECT_TRUE(servant->GetNearestCat({0, 9999}, cat, head)) << "anywhere";
    EXPECT_EQ(cat, CatType::Rock);
    EXPECT_FLOAT_EQ(head.y, 4);
    // Asked about another cat than the configured one, it still gives the configured position.
    EXPECT_FLOAT_EQ(servant->GetCatPosition(CatType::Nerd).x, 1);
}

TEST(SandboxInstallers, ThePouchStandInCountsItsOwnTextsUp) {
    auto* gold = Engine::GameObject::CreateUI("Gold")->AddComponent<Engine::Text>();
    auto* pencil = Engine::GameObject::CreateUI("Pencil")->AddComponent<Engine::Text>();
    // Two forms of text are understood: a bare number, and a number with a limit after a slash, of
    // which the part before the slash is counted up.
    gold->SetText("12");
    pencil->SetText("3/10");
    auto container = std::make_shared<Engine::DiContainer>();
    MockPouchRewardPopupInstaller installer;
    installer._catType = CatType::Nerd;
    installer._pouchCount = 4;
    installer._goldText = gold;
    installer._pencilText = pencil;
    installer._viewportPosition = {0.5f, 0.25f};
    container->Install(installer);

    EXPECT_EQ(*container->Resolve<CatType>(), CatType::Nerd);
    // The count is bound under an id, because a bare int says nothing of its meaning and could be
    // mistaken for another one.
    EXPECT_EQ(*container->Resolve<int>(MockPouchRewardPopupInstaller::PouchCountId), 4);
    EXPECT_NE(container->Resolve<PouchRewardSampler>(), nullptr);
    auto servant = container->Resolve<IPouchRewardPopupServant>();
    servant->IncreaseDisplayingMoney(CurrencyType::Gold);
    servant->IncreaseDisplayingMoney(CurrencyType::Pencil);
    // A token has no text of its own here. It is accepted and changes neither of the two, so 12
    // becomes 13 and 3/10 becomes 4/10 from the calls above.
    servant->IncreaseDisplayingMoney(CurrencyType::GachaToken);
    EXPECT_EQ(gold->text(), "13");
    EXPECT_EQ(pencil->text(), "4/10");
    // A value outside the known currencies is refused, unlike the token, which is merely ignored.
    EXPECT_THROW(servant->IncreaseDisplayingMoney(static_cast<CurrencyType>(7)), Core::ArgumentOutOfRangeException);
    EXPECT_FLOAT_EQ(servant->GetPuzzlePieceTweenViewportPosition(CatType::Nerd).y, 0.25f);

    pencil->SetText("full");
    // Leading digits are not enough: the whole text has to be readable, or it is left as it was,
    // without an error.
    gold->SetText("12a");
    servant->IncreaseDisplayingMoney(CurrencyType::Pencil);
    servant->IncreaseDisplayingMoney(CurrencyType::Gold);
    EXPECT_EQ(pencil->text(), "full") << "a text it cannot read stays";
    EXPECT_EQ(gold->text(), "12a");
}

TEST(SandboxInstallers, TheTreasureStandInHandsBackItsTreasureWithEveryShard) {
    auto table = std::make_shared<GameData::TreasureTable>();
    for (int i = 0; i < 3; ++i) {
        GameData::TreasureInfo info;
        // The index in the key matches the row's place, which lets the rows be told apart by name
        // below.
        info.TreasureKey = GameBase::TreasureKey(CatType::Rock, i);
        info.Name = "R" + std::to_string(i);
        table->_data.push_back(info);
    }
    auto container = std::make_shared<Engine::DiContainer>();
    MockTreasureCardPopupInstaller installer;
    installer._catType = CatType::Rock;
    installer._treasureInProgress = GameBase::TreasureIndex{1};
    installer._treasureTable = table;
    // Fills the shard list on the installer itself, before Install, so that the servant reports a
    // complete puzzle.
    installer.CompleteOwningShardList();
    EXPECT_EQ(installer._owningShards.CountBits(), 9) << "a 3 x 3 puzzle";
    container->Install(installer);

    auto servant = container->Resolve<ITreasureCardPopupServant>();
    EXPECT_EQ(*container->Resolve<CatType>(), CatType::Rock);
    // All three rows come back in table order, not just the one in progress.
    const auto rows = servant->GetTreasuresToPresent(CatType::Rock);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->Name, "R2");
    EXPECT_EQ(servant->GetTreasureInProgress(CatType::Rock), GameBase::TreasureIndex{1});
    // Shards are numbered from 0, so 8 is the last of the nine.
    EXPECT_TRUE(servant->GetOwningShardList({CatType::Rock, 1})[8]);
    // Completing hands back the key made of the configured cat and the treasure in progress.
    const GameBase::TreasureKey key = servant->CompleteShardPuzzle(CatType::Rock);
    EXPECT_EQ(key.Owner, CatType::Rock);
    EXPECT_EQ(key.Index, GameBase::TreasureIndex{1});
    servant->RunTreasureAcquire(key);  // nothing
}

}  // namespace
