// The developers' letter pays its reward once: its flag, set in the reward's own
// transaction, refuses every later claim without touching the wallet, the pencils or
// the save's dirty mark, also after the next launch.
#include <gtest/gtest.h>

#include "GameModels/FlagList.h"
#include "TransactionsFixture.h"

namespace TransactionsTest {
namespace {

class DevelopersLetterRewardTest : public RecordFixture {};

TEST_F(DevelopersLetterRewardTest, TheRewardIsPaidOnce) {
    const auto gold = [&] { return static_cast<int>(Data->Wallet->Gold().Raw()); };
    const auto pencils = [&] { return static_cast<int>(Data->PencilState->Pencil().Raw()); };
    const int gold0 = gold(), pencils0 = pencils();

    ASSERT_TRUE(Tx->ExecuteDevelopersLetterClaimReward());
    EXPECT_EQ(gold(), gold0 + 5);
    EXPECT_EQ(pencils(), pencils0 + 3);
    EXPECT_TRUE(GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*Data->FlagList));
    EXPECT_TRUE(Flag->IsDirty);

    Flag->IsDirty = false;
    EXPECT_FALSE(Tx->ExecuteDevelopersLetterClaimReward()) << "a second claim is refused";
    EXPECT_EQ(gold(), gold0 + 5);
    EXPECT_EQ(pencils(), pencils0 + 3);
    EXPECT_FALSE(Flag->IsDirty) << "nothing changed";

    // The record read back (the next launch) still refuses it.
    auto reloaded = GameModels::UserData::Create(Data->Flat());
    auto tx = std::make_shared<GameServices::Transactor>();
    tx->Construct(reloaded, Notifier, Session, Flag);
    EXPECT_FALSE(tx->ExecuteDevelopersLetterClaimReward());
    EXPECT_EQ(static_cast<int>(reloaded->Wallet->Gold().Raw()), gold0 + 5);
}

}  // namespace
}  // namespace TransactionsTest
