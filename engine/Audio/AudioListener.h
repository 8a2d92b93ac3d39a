#pragma once
// The listener: the global output volume and pause of all sound. While paused, every
// source's position stands still and the backend is silent.
#include <memory>

#include "engine/Scene/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float v);  // clamped to [0, 1]
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace Engine
