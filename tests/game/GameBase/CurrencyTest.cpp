/*
 * Checks the currencies Gold, Pencil and GachaToken, the enum that names them, and Money, which
 * pairs an amount with its currency. Concepts and static_asserts settle which operators and
 * conversions exist, so an unwanted mix stops the build, and the tests then check results, text
 * and errors at run time. An amount turns into Money by plain conversion. Getting Gold or
 * GachaToken back takes an explicit cast, which compares the stored currency with the wanted one
 * and throws if they differ.
 */
#include <gtest/gtest.h>

#include <climits>
#include <concepts>
#include <type_traits>

#include "Core/Exceptions.h"
#include "GameBase/CurrencyType.h"
#include "GameBase/GachaToken.h"
#include "GameBase/Gold.h"
#include "GameBase/Money.h"
#include "GameBase/Pencil.h"

using namespace GameBase;

// The operator sets of the three currencies, checked at compile time.
namespace {
// A requires expression yields false for a missing operator instead of failing to compile. That
// lets the negated static_asserts below prove that an operator does not exist. The operands are
// never evaluated.
template <class A, class B> concept Addable = requires(A a, B b) { a + b; };
template <class A, class B> concept Subtractable = requires(A a, B b) { a - b; };
template <class A> concept ScalableByInt = requires(A a, int i) { a * i; };
// The left-hand form needs an operator of its own, so it is tested apart from a * i: Gold(3) * 4
// compiles, 4 * Gold(3) does not.
template <class A> concept ScalableFromLeft = requires(A a, int i) { i * a; };
template <class A> concept Negatable = requires(A a) { -a; };
template <class A> concept Ordered = requires(A a, A b) { a < b; a <= b; a > b; a >= b; a == b; a != b; };
template <class A, class B> concept Comparable = requires(A a, B b) { a == b; };

static_assert(ScalableByInt<Gold>);
// Of the three currencies only Gold scales by an integer and only Pencil can be negated, so moving
// these operators into a common base would break the build here.
static_assert(!ScalableByInt<Pencil>);
static_assert(!ScalableByInt<GachaToken>);
static_assert(!ScalableFromLeft<Gold>);
static_assert(Negatable<Pencil>);
static_assert(!Negatable<Gold>);
static_assert(!Negatable<GachaToken>);
static_assert(Ordered<Gold> && Ordered<Pencil> && Ordered<GachaToken>);

// Amounts of different currencies never mix, and integers only convert explicitly.
static_assert(!Addable<Gold, Pencil>);
static_assert(!Addable<Pencil, GachaToken>);
static_assert(!Subtractable<Gold, GachaToken>);
static_assert(!Addable<Gold, int>);
static_assert(!Comparable<Gold, Pencil>);
static_assert(!Comparable<Gold, int>);
// is_convertible asks for an implicit conversion, is_constructible also accepts an explicit one.
// Gold and int must fail the first and pass the second, in both directions.
static_assert(!std::is_convertible_v<int, Gold>);
static_assert(!std::is_convertible_v<Gold, int>);
static_assert(!std::is_convertible_v<Pencil, Gold>);
static_assert(std::is_constructible_v<Gold, int>);
static_assert(std::is_constructible_v<int, Gold>);

// Money converts to gold and tokens explicitly, never to pencils.
static_assert(std::is_constructible_v<Gold, Money>);
static_assert(!std::is_convertible_v<Money, Gold>);
static_assert(std::is_constructible_v<GachaToken, Money>);
static_assert(!std::is_constructible_v<Pencil, Money>);
static_assert(std::is_convertible_v<Pencil, Money>);
}  // namespace

TEST(CurrencyTest, TheGivenExamples) {
    EXPECT_EQ(Gold(3) * 4, Gold(12));
    EXPECT_EQ(-Pencil(2), Pencil(-2));
    EXPECT_TRUE(Pencil(1) + Pencil(2) == Pencil::Two + Pencil::One);
    EXPECT_EQ(Gold::Zero.GetValue(), 0);
    EXPECT_EQ(Gold::One.GetValue(), 1);
    EXPECT_EQ(Pencil::Zero.GetValue(), 0);
    EXPECT_EQ(GachaToken::Zero.GetValue(), 0);
    EXPECT_EQ(GachaToken::CurrencyType, CurrencyType::GachaToken);
}

TEST(CurrencyTest, ArithmeticWrapsAroundIn32Bits) {
    // Overflow of a plain signed int is undefined in C++, so callers may count on this wrap only
    // through the currency types.
    EXPECT_EQ(Gold(INT_MAX) + Gold(1), Gold(INT_MIN));
    EXPECT_EQ(Pencil(INT_MIN) - Pencil(1), Pencil(INT_MAX));
    // The positive counterpart of INT_MIN does not fit in 32 bits, so negation wraps back to
    // INT_MIN.
    EXPECT_EQ(-Pencil(INT_MIN), Pencil(INT_MIN));
    // 0x40000000 is 2 to the power of 30. Times 4 it is 2 to the power of 32, whose low 32 bits
    // are all zero.
    EXPECT_EQ(Gold(0x40000000) * 4, Gold(0));
    // Twice INT_MAX is 4294967294, which reads as -2 in signed 32 bits.
    EXPECT_EQ(Gold(INT_MAX) * 2, Gold(-2));
    Gold g(INT_MAX);
    ++g;
    EXPECT_EQ(g, Gold(INT_MIN));
    GachaToken t(INT_MIN);
    // The postfix form returns the value from before the step, so the wrap to INT_MAX shows only
    // in the next check.
    EXPECT_EQ(t--, GachaToken(INT_MIN));
    EXPECT_EQ(t, GachaToken(INT_MAX));
    Pencil p(5);
    EXPECT_EQ(++p, Pencil(6));
    EXPECT_EQ(p++, Pencil(6));
    EXPECT_EQ(p, Pencil(7));
    EXPECT_EQ(--p, Pencil(6));
    EXPECT_EQ(Gold(2) - Gold(5), Gold(-3));
}

TEST(CurrencyTest, ComparisonEqualityAndText) {
    EXPECT_LT(Gold(2), Gold(3));
    EXPECT_GE(Pencil(3), Pencil(3));
    EXPECT_GT(GachaToken(0), GachaToken(-1));
    // CompareTo returns a sign and not the difference, which would be -2 here.
    EXPECT_EQ(Gold(5).CompareTo(Gold(7)), -1);
    EXPECT_EQ(Gold(7).CompareTo(Gold(7)), 0);
    EXPECT_EQ(Pencil(8).CompareTo(Pencil(-1)), 1);
    EXPECT_TRUE(Gold(5).Equals(Gold(5)));
    // Equals accepts other types and answers false even when the numbers match, whereas == between
    // these types does not compile.
    EXPECT_FALSE(Gold(5).Equals(Pencil(5)));
    EXPECT_FALSE(Gold(5).Equals(5));
    EXPECT_EQ(Gold(-12).GetHashCode(), -12);
    for (int v : {0, 7, 42, 99, 100, -3, 123456}) {
        EXPECT_EQ(Gold(v).ToString(), std::to_string(v));
        EXPECT_EQ(Pencil(v).ToString(), std::to_string(v));
        EXPECT_EQ(GachaToken(v).ToString(), std::to_string(v));
    }
    Gold g(1);
    // The reference is bound to g, so Assign through the interface changes g itself.
    Core::IIntLike& generic = g;
    generic.Assign(77);
    EXPECT_EQ(static_cast<int>(g), 77);
    EXPECT_EQ(generic.GetValue(), 77);
}

TEST(CurrencyTypeTest, NamesAndTheOutOfRangeError) {
    EXPECT_EQ(CurrencyTypeUtils::All.size(), 3u);
    EXPECT_EQ(CurrencyTypeUtils::All[0], CurrencyType::Gold);
    EXPECT_EQ(CurrencyTypeUtils::All[1], CurrencyType::GachaToken);
    EXPECT_EQ(CurrencyTypeUtils::All[2], CurrencyType::Pencil);
    EXPECT_EQ(CurrencyTypeUtils::ToStringFast(CurrencyType::Gold), "Gold");
    EXPECT_EQ(CurrencyTypeUtils::ToStringFast(CurrencyType::GachaToken), "GachaToken");
    EXPECT_EQ(CurrencyTypeUtils::ToStringFast(CurrencyType::Pencil), "Pencil");
    try {
        // Pencil has the value 2, so 3 is the first value without a name.
        CurrencyTypeUtils::ToStringFast(static_cast<CurrencyType>(3));
        FAIL() << "no throw";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "thiz");
        EXPECT_EQ(e.ActualValue(), "3");
    }
    const OptionalCurrencyType absent = std::optional<CurrencyType>();
    EXPECT_EQ(absent.ToString(), "null");
    const OptionalCurrencyType pencil = std::optional<CurrencyType>(CurrencyType::Pencil);
    EXPECT_EQ(pencil.ToString(), "Pencil");
    EXPECT_EQ(static_cast<std::optional<CurrencyType>>(pencil), CurrencyType::Pencil);
    EXPECT_EQ(static_cast<std::optional<CurrencyType>>(absent), std::nullopt);
}

TEST(MoneyTest, TypeFollowsTheSourceAndConversionsCheckIt) {
    const Money fromPencil = Pencil(6);
    EXPECT_EQ(fromPencil.CurrencyType, CurrencyType::Pencil);
    EXPECT_EQ(static_cast<int>(fromPencil.CurrencyType), 2);
    EXPECT_EQ(fromPencil.Amount, 6);
    EXPECT_EQ(fromPencil.ToString(), "6");
    try {
        (void)static_cast<Gold>(fromPencil);
        FAIL() << "no throw";
    } catch (const Core::Exception& e) {
        EXPECT_STREQ(e.what(), "CurrencyType is not Gold");
    }
    // The currency here is simply the one the caller names, and the cast below checks that stored
    // value.
    const Money tokens = {CurrencyType::GachaToken, 15};
    EXPECT_EQ(static_cast<GachaToken>(tokens), GachaToken(15));
    try {
        (void)static_cast<GachaToken>(Money(Gold(2)));
        FAIL() << "no throw";
    } catch (const Core::Exception& e) {
        // The text names the currency that was asked for, not the Gold actually held.
        EXPECT_STREQ(e.what(), "CurrencyType is not GachaToken");
    }
    EXPECT_EQ(static_cast<Gold>(Money(Gold(9))), Gold(9));
    const Money fromToken = GachaToken(4);
    // The binding goes by position, so Deconstruct has to return the currency first and the amount
    // second.
    auto [type, amount] = fromToken.Deconstruct();
    EXPECT_EQ(type, CurrencyType::GachaToken);
    EXPECT_EQ(amount, 4);
}
