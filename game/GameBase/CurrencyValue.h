#pragma once
// The shared shape of the three currency amounts (Gold, Pencil, GachaToken): one signed
// 32-bit integer, converted to and from plain integers only explicitly, with addition,
// subtraction, increment, decrement and comparison against the same currency only.
// Arithmetic wraps around in 32 bits with no checks: it is carried out on the unsigned
// representation, so it never overflows a signed integer. What a currency may add on
// top (Gold: scaling by an integer; Pencil: negation) is declared by the currency.
#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>

#include "Core/IIntLike.h"
#include "Core/SmallNumberUtils.h"

namespace GameBase {

namespace CurrencyArithmetic {
constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Neg(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }
}  // namespace CurrencyArithmetic

template <class Derived>
class CurrencyValue : public Core::IIntLike {
public:
    constexpr CurrencyValue() = default;
    constexpr explicit CurrencyValue(std::int32_t value) : _value(value) {}
    constexpr CurrencyValue(const CurrencyValue&) = default;
    constexpr CurrencyValue& operator=(const CurrencyValue&) = default;

    constexpr explicit operator std::int32_t() const { return _value; }

    int GetValue() const override { return _value; }
    void Assign(int value) override { _value = value; }
    constexpr std::int32_t Raw() const { return _value; }

    friend constexpr Derived operator+(const Derived& a, const Derived& b) {
        return Derived(CurrencyArithmetic::Add(a.Raw(), b.Raw()));
    }
    friend constexpr Derived operator-(const Derived& a, const Derived& b) {
        return Derived(CurrencyArithmetic::Sub(a.Raw(), b.Raw()));
    }
    constexpr Derived& operator++() {
        _value = CurrencyArithmetic::Add(_value, 1);
        return static_cast<Derived&>(*this);
    }
    constexpr Derived operator++(int) {
        Derived old(_value);
        ++*this;
        return old;
    }
    constexpr Derived& operator--() {
        _value = CurrencyArithmetic::Sub(_value, 1);
        return static_cast<Derived&>(*this);
    }
    constexpr Derived operator--(int) {
        Derived old(_value);
        --*this;
        return old;
    }

    friend constexpr bool operator==(const Derived& a, const Derived& b) { return a.Raw() == b.Raw(); }
    friend constexpr std::strong_ordering operator<=>(const Derived& a, const Derived& b) { return a.Raw() <=> b.Raw(); }

    // -1, 0 or 1 against an amount of the same currency.
    constexpr int CompareTo(const Derived& other) const { return _value < other.Raw() ? -1 : (_value > other.Raw() ? 1 : 0); }
    // True only for an amount of the same currency with the same value: an amount of
    // another currency (or anything else) never equals this one.
    template <class Other>
    constexpr bool Equals(const Other& other) const {
        if constexpr (std::is_same_v<Other, Derived>)
            return _value == other.Raw();
        else
            return false;
    }
    constexpr int GetHashCode() const { return _value; }

    // Decimal; 0 to 99 come from the shared small-number texts.
    std::string ToString() const { return Core::SmallNumberUtils::ToStringSmallNumber(_value); }

private:
    std::int32_t _value = 0;
};

}  // namespace GameBase
