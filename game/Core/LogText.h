#pragma once
// The text form of a value inserted into a log line: texts as they are, null as
// empty text, numbers in decimal, and any type with a ToString() through it.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace Core {

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

inline std::string LogText(std::nullptr_t) { return {}; }
inline std::string LogText(const char* text) { return text ? std::string(text) : std::string(); }
inline std::string LogText(std::string_view text) { return std::string(text); }
inline std::string LogText(const std::string& text) { return text; }
inline std::string LogText(bool value) { return value ? "True" : "False"; }
inline std::string LogText(char value) { return std::string(1, value); }

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
std::string LogText(T value) {
    return std::to_string(value);
}

template <HasToString T>
std::string LogText(const T& value) {
    return value.ToString();
}

}  // namespace Core
