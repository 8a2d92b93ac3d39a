#pragma once
// Keeps a vector animation moving: plays a sequence picked at random by weight, and
// when it stops picks and plays the next, endlessly (the same sequence may come twice
// in a row). Picks draw from the engine's shared generator, so a seeded generator
// gives the same sequence of sequences.
#include <string>
#include <vector>

#include <cstdint>
#include <memory>

#include "engine/Scene/Component.h"

namespace Engine {
class VectorClipController;
}

namespace Framework {

class SwfRandomSequenceLooper {
public:
    explicit SwfRandomSequenceLooper(Engine::VectorClipController* clipController);
    ~SwfRandomSequenceLooper();
    SwfRandomSequenceLooper(const SwfRandomSequenceLooper&) = delete;
    SwfRandomSequenceLooper& operator=(const SwfRandomSequenceLooper&) = delete;

    // Only replaces the names and weights; the next pick uses them.
    void SetSequences(std::vector<std::string> names, std::vector<int> weights);
    // Picks a sequence, plays it and listens for its end. Weights that are all 0 throw
    // "Something went wrong.".
    void Play();
    // Stops listening: the sequence that plays runs to its end and nothing follows.
    void DisposeWithoutStop();

    bool IsSubscribed() const { return _subscribed; }
    const std::vector<std::string>& Sequences() const { return _sequences; }

private:
    void Subscribe();
    void Unsubscribe();
    void HandleOnStop();

    Engine::VectorClipController* _swfClipController;
    std::weak_ptr<Engine::Detail::LifeState> _controllerLife;
    std::vector<std::string> _sequences;
    std::vector<int> _weights;
    bool _subscribed = false;
    std::uint64_t _listener = 0;
};

}  // namespace Framework
