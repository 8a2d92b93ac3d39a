#pragma once
// A text's address: the set it belongs to and its key inside the set.
#include <cstdint>
#include <string>

#include "Localization/TextKeys.h"
#include "Localization/TextSetType.h"

namespace Localization {

struct TextKey {
    Localization::TextSetType TextSetType{};
    std::uint32_t TextSubKey = 0;

    constexpr TextKey() = default;
    constexpr TextKey(Localization::TextSetType set, std::uint32_t subKey) : TextSetType(set), TextSubKey(subKey) {}
    // A member of a key enumeration names its set too.
    template <TextKeyEnum E>
    constexpr TextKey(E key) : TextSetType(SetOf<E>()), TextSubKey(ToKey(key)) {}

    // Valid unless the set is 0.
    constexpr bool IsValid() const { return static_cast<std::uint32_t>(TextSetType) != 0; }
    // "<set name>:<decimal key>", the same form as a lookup miss.
    std::string ToString() const {
        return TextSetTypeUtils::ToStringFast(TextSetType) + ":" + std::to_string(TextSubKey);
    }

    friend constexpr bool operator==(const TextKey&, const TextKey&) = default;
};

}  // namespace Localization
