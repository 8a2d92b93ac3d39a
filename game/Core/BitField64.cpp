/*
 * Picks a random member by rank, and renders the set either as binary text with index 63 leftmost
 * or as a list of indices.
 */
#include "Core/BitField64.h"

#include "engine/Core/Random.h"

namespace Core {

int BitField64::Random() const {
    const int r = Engine::Random::Range(0, CountBits());
    return _data == 0 ? -1 : IndexOfITh(r);
}

std::string BitField64::ToString() const {
    std::string text(64, '0');
    for (int i = 0; i < 64; ++i) {
        if ((_data >> i) & 1u) text[63 - i] = '1';
    }
    return text;
}

// A word of 10 (bits 1 and 3) gives "1,3".
std::string BitField64::ToStringIndexJoined() const {
    std::string text;
    for (int index : *this) {
        if (!text.empty()) text += ',';
        text += std::to_string(index);
    }
    return text;
}

}  // namespace Core
