/*
 * Fills a table from the seed and then draws each value as the difference of two table entries,
 * writing it back over the first. Every draw changes the state, so the sequence depends on the
 * seed and on the number of draws made before. Entry 0 is never used; the indices run from 1 to
 * 55.
 */
#include "GameFeature.NonogramGame/SubtractiveRandom.h"

#include "Core/Exceptions.h"

namespace GameFeature::NonogramGame {

namespace {
// Signed 32-bit arithmetic that wraps on overflow, as the generator is defined.
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so it is mapped to MBIG. A seed and its
    // negative give the same sequence.
    const std::int32_t a = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    std::int32_t mj = Sub(MSEED, a);
    _table[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i from 1 to 54 reaches each index from 1 to 54 once: 21,
        // 42, 8 and so on.
        const int ii = (21 * i) % 55;
        _table[static_cast<std::size_t>(ii)] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, MBIG);
        mj = _table[static_cast<std::size_t>(ii)];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            std::int32_t& t = _table[static_cast<std::size_t>(i)];
            // The partner index wraps within 1 to 55: i = 1 takes entry 32, i = 25 takes entry 1.
            // Entries are changed in place, so later ones use values already mixed in this pass.
            t = Sub(t, _table[static_cast<std::size_t>(1 + (i + 30) % 55)]);
            if (t < 0) t = Add(t, MBIG);
        }
    }
    _p = 0;
    _q = 21;
}

std::int32_t SubtractiveRandom::NextRaw() {
    if (++_p >= 56) _p = 1;
    if (++_q >= 56) _q = 1;
    std::int32_t r = Sub(_table[static_cast<std::size_t>(_p)], _table[static_cast<std::size_t>(_q)]);
    // MBIG itself would make Sample return 1, and Next could then return max.
    if (r == MBIG) --r;
    if (r < 0) r = Add(r, MBIG);
    _table[static_cast<std::size_t>(_p)] = r;
    return r;
}

std::int32_t SubtractiveRandom::Next(std::int32_t min, std::int32_t max) {
    if (min > max) throw Core::ArgumentOutOfRangeException("minValue", min);
    // Taken in 64 bits because the difference can exceed 32 bits, as from INT32_MIN to INT32_MAX.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range > MBIG) throw Core::ArgumentOutOfRangeException("maxValue", max);
    // max is not reached unless it equals min; even then a draw is used up. The offset is
    // truncated before min is added, so a negative min does not skew the rounding.
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(Sample() * static_cast<double>(range)));
}

}  // namespace GameFeature::NonogramGame
