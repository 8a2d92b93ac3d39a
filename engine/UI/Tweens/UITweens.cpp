/*
 * Each tween is built from a getter, a setter and an end value given to Tweens::To, then bound to
 * its component together with a test of whether that component is still alive. Graphics and sprite
 * renderers go through two shared templates that reach the colour by one accessor; the canvas
 * group has an alpha but no colour here, so it builds its tween directly.
 */
#include "engine/UI/Tweens/UITweens.h"

#include "engine/Scene/Ref.h"

namespace Engine {

namespace {

template <class T>
struct ColourAccess {
    static Color Get(const T& c) { return c.color(); }
    static void Set(T& c, Color v) { c.SetColor(v); }
};

template <class T>
Tweener<float> FadeColour(T& target, float endAlpha, float duration) {
    // The three lambdas each capture this Ref by value. They run after this call has returned, so
    // a captured T& would dangle once the component is destroyed.
    Ref<T> ref(&target);
    return Tweens::To([ref] { return ref.get() ? ColourAccess<T>::Get(*ref.get()).a : 0.0f; },
                      [ref](float a) {
                          if (T* p = ref.get()) {
                              // Reads the colour afresh at every step, so red, green and blue set
                              // by other code during the fade are kept: at (1, 0.5, 0, 1) a step
                              // to 0.25 writes (1, 0.5, 0, 0.25).
                              Color c = ColourAccess<T>::Get(*p);
                              c.a = a;
                              ColourAccess<T>::Set(*p, c);
                          }
                      },
                      endAlpha, duration)
        .SetTarget(&target, [ref] { return ref.alive(); });
}

template <class T>
Tweener<Color> TweenColour(T& target, Color end, float duration) {
    Ref<T> ref(&target);
    return Tweens::To([ref] { return ref.get() ? ColourAccess<T>::Get(*ref.get()) : Color::clear(); },
                      [ref](const Color& c) {
                          // Writes alpha too, so a fade running on the same component is
                          // overwritten by whichever of the two steps last.
                          if (T* p = ref.get()) ColourAccess<T>::Set(*p, c);
                      },
                      end, duration)
        .SetTarget(&target, [ref] { return ref.alive(); });
}

}  // namespace

Tweener<float> DOFade(Graphic& graphic, float endAlpha, float duration) {
    return FadeColour(graphic, endAlpha, duration);
}

Tweener<float> DOFade(SpriteRenderer& renderer, float endAlpha, float duration) {
    return FadeColour(renderer, endAlpha, duration);
}

Tweener<float> DOFade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> ref(&group);
    return Tweens::To([ref] { return ref.get() ? ref->alpha() : 0.0f; },
                      [ref](float a) {
                          if (auto* p = ref.get()) p->SetAlpha(a);
                      },
                      endAlpha, duration)
        .SetTarget(&group, [ref] { return ref.alive(); });
}

Tweener<Color> DOColor(Graphic& graphic, Color end, float duration) { return TweenColour(graphic, end, duration); }

Tweener<Color> DOColor(SpriteRenderer& renderer, Color end, float duration) {
    return TweenColour(renderer, end, duration);
}

}  // namespace Engine
