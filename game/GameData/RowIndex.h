#pragma once
// Rows addressed by position. A key that names nothing (the 255 of a draw from an
// empty cat set, a canonical key of -1, a byte read from outside) is refused with an
// out-of-range error naming the key, in every build, instead of reading past the rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core/Exceptions.h"

namespace GameData {

template <class T>
const T& RowAt(const std::vector<T>& rows, std::int64_t position, const char* paramName) {
    if (position < 0 || position >= static_cast<std::int64_t>(rows.size()))
        throw Core::ArgumentOutOfRangeException(paramName, position);
    return rows[static_cast<std::size_t>(position)];
}

}  // namespace GameData
