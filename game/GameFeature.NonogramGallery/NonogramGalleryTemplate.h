#pragma once
// The popup template "NonogramGallery", drawn with the UI kit: the frame and title,
// the progress text, the lobby's list of theme cells with its jump button, the inner
// page's carousel of level cells with its step and action buttons, and the close
// control.
#include "engine/Scene/Prefab.h"

namespace GameFeature::NonogramGallery {

class NonogramGalleryTemplate {
public:
    static constexpr const char* Address = "NonogramGallery";
    static Engine::Prefab Prefab();
    // Registers the template under its address (once per runtime).
    static void Register();
};

}  // namespace GameFeature::NonogramGallery
