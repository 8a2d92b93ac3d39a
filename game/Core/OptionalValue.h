#pragma once
// The shared body of the small optional value types: a flag and a value, empty by
// default, convertible from and to the std::optional form. Each type names its own
// text form through the Text function it passes in.
#include <optional>
#include <string>

#include "Core/Exceptions.h"

namespace Core {

template <class T, std::string (*Text)(const T&)>
class OptionalValue {
public:
    constexpr OptionalValue() = default;
    constexpr OptionalValue(T value) : _hasValue(true), _value(value) {}  // NOLINT: implicit
    constexpr OptionalValue(std::optional<T> value)  // NOLINT: implicit, like the nullable form
        : _hasValue(value.has_value()), _value(value.value_or(T{})) {}

    constexpr bool HasValue() const { return _hasValue; }
    // Throws NullReferenceException when empty.
    constexpr T Value() const {
        if (!_hasValue) throw NullReferenceException();
        return _value;
    }
    // "null" when empty.
    std::string ToString() const { return _hasValue ? Text(_value) : std::string("null"); }

    constexpr explicit operator T() const { return Value(); }
    constexpr operator std::optional<T>() const {  // NOLINT: implicit, like the nullable form
        return _hasValue ? std::optional<T>(_value) : std::nullopt;
    }

    friend constexpr bool operator==(const OptionalValue& a, const OptionalValue& b) {
        return a._hasValue == b._hasValue && (!a._hasValue || a._value == b._value);
    }

private:
    bool _hasValue = false;
    T _value{};
};

}  // namespace Core
