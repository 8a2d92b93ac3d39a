#pragma once
// A 2D vector or nothing (a pointer-guide layer's optional vignette size).
#include <string>

#include "Core/OptionalValue.h"
#include "engine/Core/Math.h"

namespace Core {

// "(x, y)" with two decimals, the vector's usual text form.
std::string Vector2Text(const Engine::Vector2& value);

using OptionalVector2 = OptionalValue<Engine::Vector2, &Vector2Text>;

}  // namespace Core
