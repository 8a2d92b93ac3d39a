/*
 * Pins down how the random helpers turn draws into coin flips, chances and weighted picks, and how
 * many numbers an operation takes from the shared generator. Most tests install a
 * ScriptedRandomScope, queue draws in Ints or Floats, call a helper and then read RangeCalls and
 * LastMax from the same script. The scope replaces the process-wide source and sets it back to
 * null when it ends. The closing tests use the real seeded generator instead, where consumption is
 * proved by what comes next in the sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Core/BitField32.h"
#include "Core/BitField64.h"
#include "Core/Exceptions.h"
#include "Core/ExtensionMethods.h"
#include "Core/Prob.h"
#include "Core/Sampler.h"
#include "ScriptedRandom.h"

using namespace Core;
using CoreTest::ScriptedRandomScope;

namespace {
// Gives back the what() text so a test can compare the exact message. A callable that returns
// normally yields "(no throw)", which makes the comparison fail readably; a thrown object not
// derived from std::exception passes through.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no throw)";
}
}  // namespace

TEST(Prob, CoinAndChanceDrawOnceEach) {
    ScriptedRandomScope rnd;
    // Consumed front to back: two ints for HalfHalf, two for HalfHalfSign, four for TestChance,
    // which explains the 8 range calls below.
    rnd->Ints = {0, 1, 0, 1, 49, 50, 99, 0};
    EXPECT_TRUE(Prob::HalfHalf());
    EXPECT_FALSE(Prob::HalfHalf());
    EXPECT_EQ(Prob::HalfHalfSign(), 1);
    EXPECT_EQ(Prob::HalfHalfSign(), -1);
    EXPECT_TRUE(Prob::TestChance(50));   // 49 < 50
    EXPECT_FALSE(Prob::TestChance(50));  // 50
    EXPECT_TRUE(Prob::TestChance(100));  // 99: 100 or more always
    EXPECT_FALSE(Prob::TestChance(0));   // 0 never
    EXPECT_EQ(rnd->RangeCalls, 8);
    EXPECT_EQ(rnd->LastMax, 100);
    rnd->Floats = {0.25f, 0.75f};
    EXPECT_TRUE(Prob::TestChance01(0.5f));
    EXPECT_FALSE(Prob::TestChance01(0.5f));
    EXPECT_EQ(rnd->ValueCalls, 2);
}

TEST(Sampling, WeightedWalkPicksTheFirstIndexThatGoesNegative) {
    const std::vector<int> weights = {0, 5, 0, 5};
    // The weights total 10 and are subtracted from the draw in turn. Draw 4 goes 4, then -1 at
    // index 1; draw 5 goes 5, 0, 0, then -5 at index 3. A zero weight cannot push the rest below
    // zero, so indexes 0 and 2 are never picked.
    const struct { int draw; int index; } cases[] = {{0, 1}, {4, 1}, {5, 3}, {9, 3}};
    for (auto c : cases) {
        ScriptedRandomScope rnd;
        // Queued twice because both samplers are run on the same draw.
        rnd->Ints = {c.draw, c.draw};
        EXPECT_EQ(Sampler::FromWeights(weights), c.index) << c.draw;
        EXPECT_EQ(rnd->LastMax, 10);
        EXPECT_EQ(Prob::SampleDiscrete(weights), c.index) << c.draw;
        EXPECT_EQ(rnd->RangeCalls, 2);
    }
    ScriptedRandomScope rnd;
    rnd->Ints = {0};
    EXPECT_EQ(Sampler::FromWeights(std::vector<int>{3}), 0);
}

TEST(Sampling, EmptyOrZeroTotalsThrowAfterOneDraw) {
    for (const std::vector<int>& weights : {std::vector<int>{}, std::vector<int>{0, 0}}) {
        ScriptedRandomScope rnd;
        // The script has no ints queued, yet it does not complain: with a total of 0 the range is
        // empty, so the call is counted and min is returned before the queue is looked at.
        EXPECT_EQ(MessageOf([&] { Sampler::FromWeights(weights); }), "Something went wrong.");
        EXPECT_EQ(MessageOf([&] { Prob::SampleDiscrete(weights); }), "Sampling failed.");
        EXPECT_EQ(rnd->RangeCalls, 2);
    }
}

TEST(Sampling, SampleDiscreteTrustsTheHint) {
    const std::vector<int> weights = {1, 1};
    // The hint 5 replaces the real total of 2 as the bound. Draw 2 goes 1, then 0, so nothing
    // turns negative and the walk runs off the end; draw 1 goes 0, then -1, and gives index 1.
    for (int draw : {2, 3, 4}) {
        ScriptedRandomScope rnd;
        rnd->Ints = {draw};
        EXPECT_EQ(MessageOf([&] { Prob::SampleDiscrete(weights, 5); }), "Sampling failed.") << draw;
        EXPECT_EQ(rnd->LastMax, 5);
    }
    ScriptedRandomScope rnd;
    rnd->Ints = {1};
    EXPECT_EQ(Prob::SampleDiscrete(weights, 5), 1);
}

TEST(Sampling, LargeWeightsAreSummedWide) {
    // 2^30 + 2^30 would be negative in 32 bits; summed wide it is a valid total.
    const std::vector<int> weights = {1 << 30, (1 << 30) - 1};
    ScriptedRandomScope rnd;
    // Taking 2^30 from this draw leaves 5, and the second weight takes it below zero, hence index
    // 1. The total is exactly the largest int, the highest bound a draw can have.
    rnd->Ints = {(1 << 30) + 5};
    EXPECT_EQ(Sampler::FromWeights(weights), 1);
    EXPECT_EQ(rnd->LastMax, 2147483647);
    // A total the generator cannot draw from is refused before any draw.
    const std::vector<int> tooLarge = {1 << 30, 1 << 30};
    EXPECT_THROW(Sampler::FromWeights(tooLarge), ArgumentOutOfRangeException);
    EXPECT_THROW(Prob::SampleDiscrete(tooLarge), ArgumentOutOfRangeException);
    EXPECT_EQ(rnd->RangeCalls, 1);
}

TEST(Sampling, WithoutReplacementRedrawsRepeats) {
    ScriptedRandomScope rnd;
    // Pick 2 gives 'c', the second 2 is rejected, 0 gives 'a', then 2 and 0 are rejected and 1
    // gives 'b'. The bound is still the full length 3 at the last draw, so picks are not taken
    // from a shrinking list.
    rnd->Ints = {2, 2, 0, 2, 0, 1};
    const std::vector<char> items = {'a', 'b', 'c'};
    EXPECT_EQ(Sampler::WithoutReplacement(items, 3), (std::vector<char>{'c', 'a', 'b'}));
    EXPECT_EQ(rnd->RangeCalls, 6);  // three accepted picks plus three rejected repeats
    EXPECT_EQ(rnd->LastMax, 3);
    EXPECT_TRUE(Sampler::WithoutReplacement(items, 0).empty());
    EXPECT_EQ(MessageOf([&] { Sampler::WithoutReplacement(items, 4); }),
              "Array length is less and sampling count: 3 < 4");
    EXPECT_EQ(rnd->RangeCalls, 6);
}

TEST(Sampling, DistributionFollowsTheWeights) {
    Engine::Random::SetSource(nullptr);
    Engine::Random::InitState(1234);
    std::map<int, int> counts;
    const std::vector<int> weights = {0, 5, 0, 5};
    for (int i = 0; i < 4000; ++i) ++counts[Sampler::FromWeights(weights)];
    // Checked before the lookups below, because operator[] would insert a missing key and change
    // the size.
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[1], 2000, 200);
    EXPECT_NEAR(counts[3], 2000, 200);
}

// The shared generator itself (not a scripted stand-in): a draw from an empty range
// still takes one number, so the draw after it is the second number of the seeded
// sequence.
class RealGeneratorDraws : public ::testing::Test {
protected:
    static constexpr std::uint32_t Seed = 20240601u;
    void SetUp() override {
        Engine::Random::SetSource(nullptr);
        Engine::Random::InitState(Seed);
    }
    void TearDown() override { Engine::Random::SetSource(nullptr); }
};

TEST_F(RealGeneratorDraws, EmptyRangesConsumeExactlyOneNumber) {
    // Runs from the same seed as the shared generator. Its first number is thrown away, since that
    // is the one the operation under test has to consume.
    Engine::XoshiroRandom reference(Seed);
    reference.NextUInt();
    const std::uint32_t second = reference.NextUInt();
    const std::uint32_t third = reference.NextUInt();

    const std::vector<int> noWeights, zeroWeights{0, 0};
    const std::vector<int> emptyList;
    const struct {
        const char* Name;
        std::function<void()> Draw;
    } cases[] = {
        {"empty BitField32 Random", [] { EXPECT_EQ(BitField32().Random(), -1); }},
        {"empty BitField64 Random", [] { EXPECT_EQ(BitField64().Random(), -1); }},
        {"FromWeights of no weights", [&] { EXPECT_ANY_THROW(Sampler::FromWeights(noWeights)); }},
        {"FromWeights of zero weights", [&] { EXPECT_ANY_THROW(Sampler::FromWeights(zeroWeights)); }},
        {"SampleDiscrete of zero weights", [&] { EXPECT_ANY_THROW(Prob::SampleDiscrete(zeroWeights)); }},
        {"SampleDiscrete with a zero total", [&] { EXPECT_ANY_THROW(Prob::SampleDiscrete(noWeights, 0)); }},
        {"Random of an empty list", [&] { EXPECT_ANY_THROW(ExtensionMethods::Random(emptyList)); }},
        {"Range(5, 5)", [] { EXPECT_EQ(Engine::Random::Range(5, 5), 5); }},
    };
    for (const auto& c : cases) {
        // Reseeding per case puts each operation at the first number, whatever the previous case
        // consumed.
        Engine::Random::InitState(Seed);
        c.Draw();
        auto* real = dynamic_cast<Engine::XoshiroRandom*>(&Engine::Random::Source());
        ASSERT_NE(real, nullptr);
        // Had the operation taken nothing, this would be the first number; had it taken two, the
        // third. The next line confirms that the sequence goes on from there.
        EXPECT_EQ(real->NextUInt(), second) << c.Name;
        EXPECT_EQ(real->NextUInt(), third) << c.Name;
    }
}
