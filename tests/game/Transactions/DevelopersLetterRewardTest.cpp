// The developers' letter pays its reward once: its flag, read and set inside the
// reward's own transaction, refuses every later claim without touching the wallet, the
// pencils or the save's dirty mark, also after the next launch; a claim that races the
// first (from inside its announcement) or follows a refused one never pays twice, and a
// refused claim announces nothing and leaves no transaction open.
#include <gtest/gtest.h>

#include "Core/Exceptions.h"
#include "Framework/TransactorCore.h"
#include "GameModels/FlagList.h"
#include "GameServices/Commands.h"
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

TEST_F(DevelopersLetterRewardTest, RacingOrRepeatedClaimsNeverBothPay) {
    const auto gold = [&] { return static_cast<int>(Data->Wallet->Gold().Raw()); };
    const auto pencils = [&] { return static_cast<int>(Data->PencilState->Pencil().Raw()); };
    const int gold0 = gold(), pencils0 = pencils();
    int announced = 0;
    const int key = 0;
    Notifier->SubscribeTransaction(&key, Framework::TransactionType::DevelopersLetterClaimReward, [&] { ++announced; });

    // First refused: another transaction holds the record. Nothing is paid or announced.
    ASSERT_TRUE(Tx->Begin(Framework::TransactionType::AdRewardPencil));
    EXPECT_FALSE(Tx->ExecuteDevelopersLetterClaimReward());
    Tx->End();
    EXPECT_FALSE(GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*Data->FlagList));
    EXPECT_EQ(gold(), gold0);
    EXPECT_EQ(announced, 0);

    // The claim after it pays; a second claim made while the first is being announced
    // (a subscriber reacting to it) is refused.
    int secondClaims = 0;
    bool secondPaid = true;
    const int racer = 0;
    Notifier->SubscribeTransaction(&racer, Framework::TransactionType::DevelopersLetterClaimReward, [&] {
        ++secondClaims;
        secondPaid = Tx->ExecuteDevelopersLetterClaimReward();
    });
    ASSERT_TRUE(Tx->ExecuteDevelopersLetterClaimReward());
    EXPECT_EQ(secondClaims, 1);
    EXPECT_FALSE(secondPaid);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(gold(), gold0 + 5);
    EXPECT_EQ(pencils(), pencils0 + 3);

    // Later claims are refused inside their own transaction: closed unannounced, so the
    // next transaction begins.
    for (int i = 0; i < 2; ++i) {
        Flag->IsDirty = false;
        EXPECT_FALSE(Tx->ExecuteDevelopersLetterClaimReward());
        EXPECT_FALSE(Tx->IsRunning()) << "no transaction left open";
        EXPECT_FALSE(Flag->IsDirty);
    }
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(gold(), gold0 + 5);
    EXPECT_EQ(pencils(), pencils0 + 3);
    EXPECT_TRUE(Tx->ExecuteAdRewardPencil(GameBase::Pencil(1)));
}

TEST(TransactorCoreCancel, ClosesOnlyATransactionThatHasAppliedNothing) {
    struct CountingApplier final : Framework::ICommandApplier {
        void Apply(const Framework::Command&) override { ++Applied; }
        int Applied = 0;
    };
    auto applier = std::make_shared<CountingApplier>();
    auto notifier = std::make_shared<Framework::TransactionNotifier>();
    Framework::TransactorCore core(applier, notifier);
    int announced = 0;
    const int key = 0;
    notifier->SubscribeTransaction(&key, Framework::TransactionType::DevelopersLetterClaimReward, [&] { ++announced; });

    core.Cancel();  // idle: logged and ignored
    ASSERT_TRUE(core.Begin(Framework::TransactionType::DevelopersLetterClaimReward));
    core.AddCommand(GameServices::FlagSetCommand(GameBase::FlagKey::DevelopersLetterRewardClaimed));
    core.Cancel();
    EXPECT_FALSE(core.IsRunning());
    EXPECT_TRUE(core.Commands().empty());
    EXPECT_EQ(applier->Applied, 0);
    EXPECT_EQ(announced, 0);

    ASSERT_TRUE(core.Begin(Framework::TransactionType::DevelopersLetterClaimReward));
    core.AddCommand(GameServices::FlagSetCommand(GameBase::FlagKey::DevelopersLetterRewardClaimed));
    core.Apply();
    EXPECT_THROW(core.Cancel(), Core::InvalidOperationException) << "an applied change cannot be taken back";
    EXPECT_TRUE(core.IsRunning());
    core.End();
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace TransactionsTest
