#pragma once
// Narrowing of a wide sum to the 16 unsigned bits of a stored count: values below 0
// become 0 and values above 65535 become 65535.
#include <cstdint>

namespace GameModels {

constexpr std::uint16_t SaturateU16(std::int64_t value) {
    return value < 0 ? std::uint16_t{0} : value > 0xFFFF ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(value);
}

}  // namespace GameModels
