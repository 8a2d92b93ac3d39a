#pragma once
// Operations over any optional type (one with HasValue() and Value()).
#include <optional>

namespace Core {

class OptionalUtils {
public:
    template <class T>
    static std::optional<T> Internal_ToNullable(bool hasValue, const T& value) {
        return hasValue ? std::optional<T>(value) : std::nullopt;
    }

    // Stores the held value and returns true; otherwise stores T{} and returns false.
    template <class O, class T>
    static bool TryGet(const O& optional, T& value) {
        if (optional.HasValue()) {
            value = optional.Value();
            return true;
        }
        value = T{};
        return false;
    }
};

}  // namespace Core
