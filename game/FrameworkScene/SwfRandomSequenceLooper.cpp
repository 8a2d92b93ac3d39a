/*
 * Loops a clip controller by chaining its stop event: Play picks an index, starts that sequence
 * and subscribes, and the stop handler unsubscribes and calls Play again. The controller is held
 * by raw pointer, so Play and Unsubscribe check its life token before they touch it.
 */
#include "FrameworkScene/SwfRandomSequenceLooper.h"

#include <span>

#include "Core/Sampler.h"
#include "engine/Animation/VectorAnimation.h"

namespace Framework {

SwfRandomSequenceLooper::SwfRandomSequenceLooper(Engine::VectorClipController* clipController)
    : _swfClipController(clipController) {
    if (clipController) _controllerLife = clipController->LifeToken();
}

SwfRandomSequenceLooper::~SwfRandomSequenceLooper() { Unsubscribe(); }

void SwfRandomSequenceLooper::SetSequences(std::vector<std::string> names, std::vector<int> weights) {
    _sequences = std::move(names);
    _weights = std::move(weights);
}

void SwfRandomSequenceLooper::Play() {
    Unsubscribe();
    auto life = _controllerLife.lock();
    if (!life || life->destroyed) return;
    const int index = Core::Sampler::FromWeights(std::span<const int>(_weights));
    // Names and weights are separate lists: with three weights and two names, a pick of 2 ends the
    // loop here, with no listener left.
    if (index < 0 || static_cast<std::size_t>(index) >= _sequences.size()) return;
    _swfClipController->Play(_sequences[static_cast<std::size_t>(index)]);
    // Subscribed after the start, so a stop event raised during that call does not trigger another
    // pick.
    Subscribe();
}

void SwfRandomSequenceLooper::DisposeWithoutStop() { Unsubscribe(); }

void SwfRandomSequenceLooper::Subscribe() {
    _listener = _swfClipController->OnStopPlayingEvent.AddListener([this](Engine::VectorClipController*) { HandleOnStop(); });
    _subscribed = true;
}

void SwfRandomSequenceLooper::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    auto life = _controllerLife.lock();
    if (life && !life->destroyed) _swfClipController->OnStopPlayingEvent.RemoveListener(_listener);
}

void SwfRandomSequenceLooper::HandleOnStop() {
    Unsubscribe();
    Play();
}

}  // namespace Framework
