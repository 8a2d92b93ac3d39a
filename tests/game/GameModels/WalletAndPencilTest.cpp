/*
 * Exercises a player's currency and pencil counts and the values shown for them. Wallet and
 * PencilState hold 16-bit counts that clamp instead of wrapping, and PencilState also tracks its
 * next refill against a time passed in by the caller, so no clock is needed. DisplayValues keeps
 * its own copies, which can differ from the two models until a Sync call brings them level, and
 * its methods report changes to subscribers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Exceptions.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/Wallet.h"
#include "engine/Core/Log.h"

using namespace GameModels;
using Core::StandardTime;
using GameBase::CurrencyType;
using GameBase::GachaToken;
using GameBase::Gold;
using GameBase::Money;
using GameBase::Pencil;

namespace {
// The tests compare this text with what Wallet logs, so the two must change together.
constexpr const char* NotEnough = "[Wallet] 주어진 값이 현재 가지고 있는 양보다 큽니다.";
}

TEST(Wallet, NewPlayerAndStoredForm) {
    const Wallet wallet = Wallet::CreateInitialState();
    EXPECT_EQ(wallet.Gold(), Gold(0));
    EXPECT_EQ(wallet.GachaToken(), GachaToken(0));
    EXPECT_EQ(wallet.HintItem(), 10);

    const Wallet stored(FlatBufGen::Wallet(65535, 7, 3));
    EXPECT_EQ(stored.Gold(), Gold(65535));
    EXPECT_EQ(stored.GachaToken(), GachaToken(7));
    EXPECT_EQ(stored.HintItem(), 3);
    const FlatBufGen::Wallet flat = stored.Flat();
    EXPECT_EQ(flat.Gold(), 65535);
    EXPECT_EQ(flat.GachaToken(), 7);
    EXPECT_EQ(flat.Hint(), 3);
}

TEST(Wallet, IndexerAndAffordability) {
    const Wallet wallet(120, 15, 0);
    EXPECT_EQ(wallet[CurrencyType::Gold], 120);
    EXPECT_EQ(wallet[CurrencyType::GachaToken], 15);
    try {
        (void)wallet[CurrencyType::Pencil];
        FAIL() << "a pencil price has no wallet field";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "currencyType");
    }
    // A pencil price throws instead of answering false, so callers must not use this as a general
    // check for other currencies.
    EXPECT_THROW((void)wallet.Affordable(Money(Pencil(1))), Core::ArgumentOutOfRangeException);
    // Holding exactly the price is enough: 120 covers 120 but not 121.
    EXPECT_TRUE(wallet.Affordable(Money(Gold(120))));
    EXPECT_FALSE(wallet.Affordable(Money(Gold(121))));
    EXPECT_TRUE(wallet.Affordable(GachaToken(15)));
    EXPECT_FALSE(wallet.Affordable(GachaToken(16)));
    EXPECT_TRUE(wallet.NotAffordable(Gold(121)));
}

// Sums stop at 65535 and spending more than is held logs and leaves 0.
TEST(Wallet, CountsSaturateInSixteenBits) {
    struct Case {
        const char* name;
        void (*change)(Wallet&);
        int gold, tokens, hints;
        bool logs;
    };
    // The starting counts, 100, 65000 and 65530, let small sums pass the top: 65530 + 6 = 65536
    // stops at 65535. Spending exactly what is held reaches 0 without a log line; one more also
    // gives 0 but logs. Taking 70000 hints tries an amount wider than 16 bits: cut down to 4464,
    // it would leave 61066 instead of 0. SetGold clamps at both ends in silence.
    const std::vector<Case> cases = {
        {"gold plus", [](Wallet& w) { w.PlusGold(Gold(30)); }, 130, 65000, 65530, false},
        {"gold plus past the top", [](Wallet& w) { w.PlusGold(Gold(70000)); }, 65535, 65000, 65530, false},
        {"tokens plus past the top", [](Wallet& w) { w.PlusGachaToken(GachaToken(600)); }, 100, 65535, 65530, false},
        {"hints plus past the top", [](Wallet& w) { w.PlusHintItem(6); }, 100, 65000, 65535, false},
        {"gold minus in full", [](Wallet& w) { w.MinusGold(Gold(100)); }, 0, 65000, 65530, false},
        {"gold minus too much", [](Wallet& w) { w.MinusGold(Gold(101)); }, 0, 65000, 65530, true},
        {"tokens minus too much", [](Wallet& w) { w.MinusGachaToken(GachaToken(65001)); }, 100, 0, 65530, true},
        {"hints minus too much", [](Wallet& w) { w.MinusHintItem(70000); }, 100, 65000, 0, true},
        {"set gold above the width", [](Wallet& w) { w.SetGold(Gold(100000)); }, 65535, 65000, 65530, false},
        {"set gold below zero", [](Wallet& w) { w.SetGold(Gold(-5)); }, 0, 65000, 65530, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, made before the change, keeps one case's message from
        // counting for the next.
        Engine::LogCapture capture;
        Wallet wallet(100, 65000, 65530);
        c.change(wallet);
        EXPECT_EQ(wallet.Gold(), Gold(c.gold));
        EXPECT_EQ(wallet.GachaToken(), GachaToken(c.tokens));
        EXPECT_EQ(wallet.HintItem(), c.hints);
        // Tests equality with the flag, so a message in a case that should be silent fails as
        // well.
        EXPECT_EQ(capture.Contains(NotEnough), c.logs);
    }
}

TEST(Wallet, HintFromNoneLogsAndStaysZero) {
    Engine::LogCapture capture;
    Wallet wallet(0, 0, 0);
    wallet.MinusHintItem(1);
    EXPECT_EQ(wallet.HintItem(), 0);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, NotEnough);
    EXPECT_EQ(capture.Lines()[0].Level, Engine::LogLevel::Error);
}

TEST(PencilState, ConstructorRepairs) {
    struct Case {
        int pencil;
        std::uint32_t time;
        int wantPencil;
        std::optional<std::uint32_t> wantTime;
    };
    // The maximum is 8 and a stored time of 0 means no refill is due. Of these rows only 5 pencils
    // with time 500 pass unchanged; the others lose their time or are filled up.
    const std::vector<Case> cases = {
        {3, 0, 8, std::nullopt},      // below the maximum with no refill: full
        {12, 500, 12, std::nullopt},  // above the maximum: the refill stops
        {8, 500, 8, std::nullopt},
        {5, 500, 5, 500u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pencil);
        const PencilState fromV1(FlatBufGen::PencilStateV1(static_cast<std::uint8_t>(c.pencil), c.time));
        const PencilState fromV9(FlatBufGen::PencilStateV9(static_cast<std::uint16_t>(c.pencil), c.time));
        for (const PencilState* s : {&fromV1, &fromV9}) {
            EXPECT_EQ(s->Pencil(), Pencil(c.wantPencil));
            if (c.wantTime)
                EXPECT_EQ(s->NextFillTime(), StandardTime(*c.wantTime));
            else
                EXPECT_FALSE(s->NextFillTime().has_value());
        }
    }
    const PencilState newbie = PencilState::CreateInitialState();
    EXPECT_EQ(newbie.Pencil(), Pencil(15));
    EXPECT_FALSE(newbie.NextFillTime());
    EXPECT_TRUE(newbie.IsMax());
    // 300 does not fit in eight bits, so this also checks the wider count. Being above the
    // maximum, it drops the time 77 and stores 0.
    const FlatBufGen::PencilStateV9 flat = PencilState(300, StandardTime(77)).Flat();
    EXPECT_EQ(flat.Pencil(), 300);
    EXPECT_EQ(flat.NextFillTime(), 0u);
}

TEST(PencilState, UpdateCatchesUpFromThePreviousRefill) {
    struct Case {
        int pencil;
        std::uint32_t next, now;
        int added, wantPencil;
        std::optional<std::uint32_t> wantNext;
    };
    // Refills are 900 apart. With 4 pencils and the next due at 1000, time 2900 has passed 1000,
    // 1900 and 2800, so 3 are added and the next falls at 3700. In the second row the same 3 reach
    // the maximum of 8 and the refill ends. The last row spans over four million intervals, more
    // than 16 bits can count, yet must add just 8.
    const std::vector<Case> cases = {
        {4, 1000, 2900, 3, 7, 3700u},
        {5, 1000, 2900, 3, 8, std::nullopt},
        {4, 1000, 1000, 0, 4, 1000u},  // exactly at the refill time: nothing yet
        {4, 1000, 1001, 1, 5, 1900u},
        {0, 1000, 4000000000u, 8, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        PencilState s(static_cast<std::uint16_t>(c.pencil), StandardTime(c.next));
        EXPECT_EQ(s.Update(StandardTime(c.now)), c.added);
        EXPECT_EQ(s.Pencil(), Pencil(c.wantPencil));
        EXPECT_EQ(s.NextFillTime(), c.wantNext ? std::optional(StandardTime(*c.wantNext)) : std::nullopt);
    }
    PencilState full(15, StandardTime(0));
    full.ForceSpend(Pencil(1), StandardTime(100));  // 14 with a refill time
    // 14 is above the maximum, so nothing is added although the refill time has passed, and the
    // surplus is not cut to 8 either.
    EXPECT_EQ(full.Update(StandardTime(5000)), 0);
    EXPECT_EQ(full.Pencil(), Pencil(14));
}

TEST(PencilState, SpendAddAndTimeToFull) {
    PencilState s(15, StandardTime(0));
    // Spending with no refill running starts one 900 after the given time, even though the 14 left
    // are still above the maximum.
    s.ForceSpend(Pencil(1), StandardTime(100));
    EXPECT_EQ(s.NextFillTime(), StandardTime(1000));
    // From 8 to 6 the earlier time stays, so an update may add at once.
    PencilState t(8, StandardTime(0));
    t.ForceSpend(Pencil(1), StandardTime(100));
    t.ForceSpend(Pencil(1), StandardTime(5000));
    EXPECT_EQ(t.NextFillTime(), StandardTime(1000));
    // Five refills are due by 5000, at 1000, 1900, 2800, 3700 and 4600, but only two fit between 6
    // and 8.
    EXPECT_EQ(t.Update(StandardTime(5000)), 2);

    PencilState u(5, StandardTime(1000));
    StandardTime time;
    EXPECT_TRUE(u.TryGetTimeToBeFulfilled(time));
    // Three pencils are missing. The first comes at 1000 and the other two follow 900 apart: 1000
    // + 2 * 900 = 2800.
    EXPECT_EQ(time, StandardTime(2800));
    u.ForceAdd(Pencil(1));
    EXPECT_EQ(u.NextFillTime(), StandardTime(1000));
    u.ForceAdd(Pencil(2));
    EXPECT_FALSE(u.NextFillTime());
    EXPECT_FALSE(u.TryGetTimeToBeFulfilled(time));
    // A false result still overwrites the output with 0, so the 2800 from the earlier call is
    // gone.
    EXPECT_EQ(time, StandardTime(0));
    EXPECT_TRUE(u.CheckAffordable(Pencil(8)));
    EXPECT_FALSE(u.CheckAffordable(Pencil(9)));
}

// The 16-bit count stops at 0 and at 65535 instead of wrapping.
TEST(PencilState, ForceSpendAndForceAddSaturate) {
    PencilState low(1, StandardTime(1000));
    low.ForceSpend(Pencil(3), StandardTime(2000));
    EXPECT_EQ(low.Pencil(), Pencil(0));
    // The refill already set for 1000 is kept; the spend at 2000 does not restart the wait.
    EXPECT_EQ(low.NextFillTime(), StandardTime(1000));

    PencilState high(65530, StandardTime(0));
    high.ForceAdd(Pencil(10));
    EXPECT_EQ(high.Pencil(), Pencil(65535));
    // ForceAdd takes negative amounts too: 65535 - 70000 is -4465, which stops at 0.
    high.ForceAdd(Pencil(-70000));
    EXPECT_EQ(high.Pencil(), Pencil(0));
}

TEST(DisplayValues, EventsCarryTheNewValueAndTheDelta) {
    const auto walletPart = std::make_shared<Wallet>(50, 0, 0);
    const auto pencilPart = std::make_shared<PencilState>(5, StandardTime(100));
    Wallet& wallet = *walletPart;
    DisplayValues shown(walletPart, pencilPart);
    EXPECT_EQ(shown.Gold, Gold(50));
    EXPECT_EQ(shown.Pencil, Pencil(5));

    std::vector<GoldChange> gold;
    std::vector<PencilChange> pencil;
    auto g = shown.OnGoldChanged.Subscribe([&](const GoldChange& c) { gold.push_back(c); });
    auto p = shown.OnPencilChanged.Subscribe([&](const PencilChange& c) { pencil.push_back(c); });

    shown.SyncGold(true);  // equal: nobody is told
    EXPECT_TRUE(gold.empty());
    // The wallet goes to 55 while the shown gold stays 50. The two display steps then give 47 and
    // 48 without touching the wallet, and the sync jumps to 55 with delta 7.
    wallet.PlusGold(Gold(5));
    shown.DecreaseGold(Gold(3));
    shown.IncreaseGold();
    shown.SyncGold(true);
    ASSERT_EQ(gold.size(), 3u);
    EXPECT_EQ(gold[0].Value, Gold(47));
    EXPECT_EQ(gold[0].Delta, Gold(-3));
    EXPECT_EQ(gold[1].Value, Gold(48));
    EXPECT_EQ(gold[1].Delta, Gold(1));
    EXPECT_FALSE(gold[1].Animate);
    EXPECT_EQ(gold[2].Value, Gold(55));
    EXPECT_EQ(gold[2].Delta, Gold(7));
    EXPECT_TRUE(gold[2].Animate);

    shown.SetPencil(Pencil(5));  // the same value still tells, with delta 0
    shown.DecreasePencil(Pencil(2));
    shown.IncreasePencil(Pencil(1));
    // The shown count is 4 by now, so the first sync returns to the state's 5 with delta 1. The
    // second finds no difference and sends nothing, which leaves four events in all.
    shown.SyncPencil();
    shown.SyncPencil();
    ASSERT_EQ(pencil.size(), 4u);
    EXPECT_EQ(pencil[0].Delta, Pencil(0));
    EXPECT_EQ(pencil[1].Value, Pencil(3));
    EXPECT_EQ(pencil[1].Delta, Pencil(-2));
    EXPECT_EQ(pencil[2].Value, Pencil(4));
    EXPECT_EQ(pencil[3].Value, Pencil(5));
    EXPECT_EQ(pencil[3].Delta, Pencil(1));

    shown.Gold = Gold(1);  // a plain write tells nobody
    EXPECT_EQ(gold.size(), 3u);
    // The callbacks write into local vectors by reference, so the subscriptions end while those
    // vectors still exist.
    g->Dispose();
    p->Dispose();
}

// The shown values share the wallet and pencil state they follow: a record swapped out
// from under them (its parts released elsewhere) is still read safely.
TEST(DisplayValues, KeepTheirWalletAndPencilStateAlive) {
    auto wallet = std::make_shared<Wallet>(50, 0, 0);
    auto pencils = std::make_shared<PencilState>(5, StandardTime(100));
    // A weak_ptr watches the wallet without owning it, so after the resets below it tells whether
    // the display values still hold it.
    const std::weak_ptr<Wallet> watch = wallet;
    DisplayValues shown(wallet, pencils);
    // Made before the release and not yet synced, so the 55 expected below has to be read from the
    // wallet after the test has let go of it.
    wallet->PlusGold(Gold(5));
    wallet.reset();
    pencils.reset();
    EXPECT_FALSE(watch.expired());
    shown.SyncGold(false);
    shown.SyncPencil();
    EXPECT_EQ(shown.Gold, Gold(55));
    EXPECT_EQ(shown.Pencil, Pencil(5));
    // A null wallet is refused at construction, before a later sync could need it.
    EXPECT_THROW(DisplayValues(nullptr, std::make_shared<PencilState>(1, StandardTime(1))), Core::ArgumentException);
}
