/*
 * Holds the non-template helpers for index wrapping, indentation and random picks; bad arguments
 * throw before any result is made.
 */
#include "Core/ExtensionMethods.h"

#include <cmath>

#include "engine/Core/Random.h"

namespace Core {

int ExtensionMethods::ModPositive(int k, int n) {
    if (n == 0) throw ArgumentOutOfRangeException("n", 0);
    if (n == -1) return 0;  // k % -1 is 0; spelled out because INT_MIN % -1 overflows
    const int r = k % n;
    // The remainder takes the sign of k: for k = -1 and n = 5 it is -1, moved to 4.
    return r < 0 ? r + n : r;
}

int ExtensionMethods::Repeat(int i, int length) {
    if (length == 0) throw ArgumentOutOfRangeException("length", 0);
    // Widened to 64 bits because the remainder plus length can exceed an int.
    const std::int64_t l = length;
    return static_cast<int>(((i % l) + l) % l);
}

void ExtensionMethods::AppendIndent(std::string& builder, int indent) {
    if (indent < 0) throw ArgumentOutOfRangeException("indent", indent);
    // The cast relies on the check above, as a negative indent would become a huge size.
    builder.append(static_cast<size_t>(indent) * 4, ' ');
}

double ExtensionMethods::Fract(double x) { return x - std::trunc(x); }

Engine::Vector2 ExtensionMethods::RandomPoint(const Engine::Rect& rect) {
    const float r1 = Engine::Random::Value();
    const float r2 = Engine::Random::Value();
    return {rect.x + rect.width * r1, rect.y + rect.height * r2};
}

int ExtensionMethods::RandomIndex(int count) { return Engine::Random::Range(0, count); }

}  // namespace Core
