#pragma once
// An int or nothing (an optional reward or command amount).
#include <string>

#include "Core/OptionalValue.h"

namespace Core {

inline std::string OptionalIntText(const int& value) { return std::to_string(value); }

using OptionalInt = OptionalValue<int, &OptionalIntText>;

}  // namespace Core
