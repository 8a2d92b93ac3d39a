/*
 * Fades a vector clip by tweening its tint's alpha, after killing the clip's earlier tweens so
 * that two fades never write the same alpha.
 */
#include "WorldObjects/SwfClipUtils.h"

#include "engine/Animation/VectorAnimation.h"
#include "engine/Tween/Tweens.h"

namespace WorldObjects {

namespace {
// The tween holds a bare pointer to the clip, so the weak life token is what tells it, through the
// target's check, that the clip is gone.
Engine::Tweener<float> FadeTo(Engine::VectorClip& clip, float end, float duration) {
    std::weak_ptr<Engine::Detail::LifeState> life = clip.LifeToken();
    Engine::VectorClip* c = &clip;
    return Engine::Tweens::To([c] { return c->tint().a; },
                              [c](float a) {
                                  // Rereads the tint at each step to keep colour changes made
                                  // meanwhile.
                                  Engine::Color t = c->tint();
                                  t.a = a;
                                  c->SetTint(t);
                              },
                              end, duration)
        .SetTarget(c, [life] {
            auto l = life.lock();
            return l && !l->destroyed;
        });
}
}  // namespace

Engine::Tweener<float> SwfClipUtils::DOFadeIn(Engine::VectorClip& clip, float duration) {
    Engine::Tweens::Kill(&clip);
    Engine::Color t = clip.tint();
    t.a = 0;
    clip.SetTint(t);
    return FadeTo(clip, 1, duration);
}

Engine::Tweener<float> SwfClipUtils::DOFadeOut(Engine::VectorClip& clip, float duration) {
    Engine::Tweens::Kill(&clip);
    return FadeTo(clip, 0, duration);
}

}  // namespace WorldObjects
