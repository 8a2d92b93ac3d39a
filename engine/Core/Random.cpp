#include "engine/Core/Random.h"

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t SplitMix(std::uint64_t& z) {
    z += 0x9E3779B97F4A7C15ull;
    std::uint64_t r = z;
    r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
    r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((r ^ (r >> 31)) >> 32);
}

// The shared generator of one runtime, and the source draws go to.
struct RandomState {
    static constexpr int RuntimeRank = 100;
    std::shared_ptr<XoshiroRandom> Default = std::make_shared<XoshiroRandom>();
    std::shared_ptr<IRandomSource> Current = Default;
};
RandomState& State() { return Runtime::Current().Get<RandomState>(); }
std::shared_ptr<XoshiroRandom>& DefaultSource() { return State().Default; }
std::shared_ptr<IRandomSource>& CurrentSource() { return State().Current; }
}  // namespace

XoshiroRandom::XoshiroRandom(std::uint32_t seed) { Seed(seed); }

void XoshiroRandom::Seed(std::uint32_t seed) {
    std::uint64_t z = seed;
    for (auto& v : _s) v = SplitMix(z);
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

std::uint32_t XoshiroRandom::NextUInt() {
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int XoshiroRandom::Range(int min, int maxExclusive) {
    // An empty range still takes its number, so every draw moves the sequence by one
    // and callers that replay a sequence stay in step.
    if (maxExclusive <= min) {
        NextUInt();
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noting.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

float XoshiroRandom::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u); }

void Random::InitState(std::uint32_t seed) {
    DefaultSource()->Seed(seed);
    CurrentSource() = DefaultSource();
}

void Random::SetSource(std::shared_ptr<IRandomSource> source) {
    CurrentSource() = source ? std::move(source) : std::shared_ptr<IRandomSource>(DefaultSource());
}

IRandomSource& Random::Source() { return *CurrentSource(); }

}  // namespace Engine
