#pragma once
// The holder key of a group flag or group lock: an object's identity, a number
// (enumeration values included) or a text. Keys are equal when they are of the same
// kind and hold the same value.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Core {

class FlagKey {
public:
    // The identity of an object (its address).
    FlagKey(const void* object) : _value(object) {}  // NOLINT: implicit for convenience
    FlagKey(std::string_view text) : _value(std::string(text)) {}  // NOLINT
    FlagKey(const std::string& text) : _value(text) {}  // NOLINT
    FlagKey(const char* text) : _value(std::string(text ? text : "")) {}  // NOLINT
    template <class T>
        requires(std::is_integral_v<T> || std::is_enum_v<T>)
    FlagKey(T value) : _value(static_cast<std::int64_t>(value)) {}  // NOLINT

    friend bool operator==(const FlagKey& a, const FlagKey& b) { return a._value == b._value; }

private:
    std::variant<const void*, std::int64_t, std::string> _value;
};

}  // namespace Core
