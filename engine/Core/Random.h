#pragma once
// The engine's one shared pseudo-random generator. Draws of every feature
// interleave on it. Seedable, and replaceable by a scripted source in tests.
#include <cstdint>
#include <memory>

namespace Engine {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // An integer in [min, max); returns min when max <= min. Every call takes exactly
    // one number of the sequence, an empty range too.
    virtual int Range(int min, int maxExclusive) = 0;
    // A float in [0, 1].
    virtual float Value() = 0;
};

// xoshiro128** generator: small, fast, the same sequence on every machine.
class XoshiroRandom final : public IRandomSource {
public:
    explicit XoshiroRandom(std::uint32_t seed = 0x5EED1234u);
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    int Range(int min, int maxExclusive) override;
    float Value() override;

private:
    std::uint32_t _s[4];
};

class Random {
public:
    static int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
    static float Value() { return Source().Value(); }
    static void InitState(std::uint32_t seed);
    // Replaces the shared source (tests); null restores the default generator.
    static void SetSource(std::shared_ptr<IRandomSource> source);
    static IRandomSource& Source();
};

}  // namespace Engine
