#pragma once
// The alpha fades of a vector clip: both act on the tint's alpha, are bound to the
// clip (Tweens::Kill(clip) stops them) and use the tween facility's default ease.
#include "engine/Tween/Tween.h"

namespace Engine {
class VectorClip;
}

namespace WorldObjects {

class SwfClipUtils {
public:
    // Kills the clip's tweens, sets the alpha to 0 and fades it to 1.
    static Engine::Tweener<float> DOFadeIn(Engine::VectorClip& clip, float duration);
    // Kills the clip's tweens and fades from the alpha the clip has to 0.
    static Engine::Tweener<float> DOFadeOut(Engine::VectorClip& clip, float duration);
};

}  // namespace WorldObjects
