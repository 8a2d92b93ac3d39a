#pragma once
// A scripted stand-in for the shared random generator: hands out queued values and
// counts every draw, so tests can prove how many numbers an operation consumes.
#include <deque>
#include <memory>
#include <stdexcept>

#include "engine/Core/Random.h"

namespace CoreTest {

class ScriptedRandom final : public Engine::IRandomSource {
public:
    std::deque<int> Ints;
    std::deque<float> Floats;
    int RangeCalls = 0;
    int ValueCalls = 0;
    int LastMin = 0, LastMax = 0;

    int Range(int min, int maxExclusive) override {
        ++RangeCalls;
        LastMin = min;
        LastMax = maxExclusive;
        if (maxExclusive <= min) return min;
        if (Ints.empty()) throw std::logic_error("scripted random ran out of ints");
        int v = Ints.front();
        Ints.pop_front();
        return v;
    }
    float Value() override {
        ++ValueCalls;
        if (Floats.empty()) throw std::logic_error("scripted random ran out of floats");
        float v = Floats.front();
        Floats.pop_front();
        return v;
    }
};

// Installs a scripted source for the lifetime of the object.
class ScriptedRandomScope {
public:
    ScriptedRandomScope() : Source(std::make_shared<ScriptedRandom>()) { Engine::Random::SetSource(Source); }
    ~ScriptedRandomScope() { Engine::Random::SetSource(nullptr); }
    ScriptedRandom* operator->() { return Source.get(); }
    std::shared_ptr<ScriptedRandom> Source;
};

}  // namespace CoreTest
