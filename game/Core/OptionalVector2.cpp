/*
 * Formats a vector through a fixed buffer whose size bounds snprintf, so 1 and 2.5 give "(1.00,
 * 2.50)".
 */
#include "Core/OptionalVector2.h"

#include <cstdio>

namespace Core {

std::string Vector2Text(const Engine::Vector2& value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(value.x), static_cast<double>(value.y));
    return buffer;
}

}  // namespace Core
