/*
 * Checks optional wrappers for integers, an enumeration and a vector, and the helpers that read
 * them. An empty optional differs from one holding zero: it prints as "null" and throws when its
 * value is read. Code that cannot be sure of a value goes through TryGet or a std::optional,
 * neither of which throws.
 */
#include <gtest/gtest.h>

#include "Core/IOptional.h"
#include "Core/OptionalImageType.h"
#include "Core/OptionalInt.h"
#include "Core/OptionalUtils.h"
#include "Core/OptionalVector2.h"

using namespace Core;

namespace {
enum class Kind { Normal = 0, Rock = 1 };
// An optional over an enumeration through the generic interface, as game keys do.
class OptionalKind final : public IOptional<Kind> {
public:
    bool HasValue() const override { return _has; }
    // Reading an empty optional throws, so HasValue has to be checked first.
    Kind Value() const override {
        if (!_has) throw NullReferenceException();
        return _v;
    }
    void SetValue(Kind v) override { _v = v, _has = true; }

private:
    bool _has = false;
    Kind _v = Kind::Normal;
};
}  // namespace

TEST(Optional, ZeroIsAValueAndDefaultIsEmpty) {
    OptionalInt zero(std::optional<int>(0));
    EXPECT_TRUE(zero.HasValue());
    EXPECT_EQ(zero.Value(), 0);
    EXPECT_EQ(zero.ToString(), "0");
    OptionalInt none;
    EXPECT_FALSE(none.HasValue());
    EXPECT_EQ(none.ToString(), "null");
    EXPECT_THROW(none.Value(), NullReferenceException);
    // The explicit conversion to int throws just as Value does, while the conversion to
    // std::optional below carries the emptiness over.
    EXPECT_THROW(static_cast<int>(none), NullReferenceException);
    std::optional<int> back = none;
    EXPECT_FALSE(back.has_value());
    OptionalInt five = 5;
    EXPECT_EQ(static_cast<int>(five), 5);
    EXPECT_EQ(std::optional<int>(five), 5);
    EXPECT_EQ(OptionalInt(-12).ToString(), "-12");
}

TEST(Optional, TextsOfImageTypeAndVector) {
    EXPECT_EQ(OptionalImageType(ImageType::Sliced).ToString(), "Sliced");
    EXPECT_EQ(OptionalImageType().ToString(), "null");
    // Each component is printed with two decimals.
    EXPECT_EQ(OptionalVector2(Engine::Vector2(1, -2.5f)).ToString(), "(1.00, -2.50)");
    EXPECT_FALSE(OptionalVector2(std::nullopt).HasValue());
}

TEST(Optional, TryGetAndNullable) {
    int v = 9;
    EXPECT_FALSE(OptionalUtils::TryGet(OptionalInt(), v));
    // A failed TryGet replaces the earlier 9 with the default value.
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(OptionalUtils::TryGet(OptionalInt(7), v));
    EXPECT_EQ(v, 7);

    OptionalKind kind;
    Kind k = Kind::Rock;
    EXPECT_FALSE(OptionalUtils::TryGet(kind, k));
    EXPECT_EQ(k, Kind::Normal);
    kind.SetValue(Kind::Rock);
    // Presence can be asked through the untyped base without knowing the value type.
    const IOptional<>& untyped = kind;
    EXPECT_TRUE(untyped.HasValue());
    EXPECT_TRUE(OptionalUtils::TryGet(kind, k));
    EXPECT_EQ(k, Kind::Rock);

    // The flag decides alone: with false, the 3 is dropped.
    EXPECT_EQ(OptionalUtils::Internal_ToNullable(false, 3), std::nullopt);
    EXPECT_EQ(OptionalUtils::Internal_ToNullable(true, 3), 3);
}
