/*
 * Picks a random member by its rank among the set bits, and prints the word with index 31
 * leftmost.
 */
#include "Core/BitField32.h"

#include "engine/Core/Random.h"

namespace Core {

int BitField32::Random() const {
    const int r = Engine::Random::Range(0, CountBits());
    return _data == 0 ? -1 : IndexOfITh(r);
}

std::string BitField32::ToString() const {
    std::string text(32, '0');
    for (int i = 0; i < 32; ++i) {
        if ((_data >> i) & 1u) text[31 - i] = '1';
    }
    return text;
}

}  // namespace Core
