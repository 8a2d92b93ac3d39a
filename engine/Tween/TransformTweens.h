#pragma once
// Tween shortcuts for transforms, as free functions over Tweens::To.
//
// Each tween starts from the transform's value when it starts (after its delay), is
// bound to the transform (SetTarget(&transform), so Tweens::Kill(&transform) stops
// it) and is killed quietly, without touching the transform, once the transform has
// been destroyed. The target is the Transform or RectTransform component itself.
// Positions, rotations and scales are local where the name says so, else world.
// Rotations are Euler angles in degrees; DORotate and DOLocalRotate turn each axis
// the short way (at most 180 degrees).
//
// Other modules add shortcuts for their own types the same way:
//
//   Tweener<float> DOFade(CanvasGroup& g, float end, float duration) {
//       Ref<CanvasGroup> ref(&g);
//       return Tweens::To([ref] { return ref.get() ? ref->alpha() : 0.0f; },
//                         [ref](float a) { if (auto* p = ref.get()) p->SetAlpha(a); }, end, duration)
//           .SetTarget(&g, [ref] { return ref.alive(); });
//   }
#include "engine/Core/Math.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/Tweens.h"

namespace Engine {

Tweener<Vector3> DOMove(Transform& t, Vector3 end, float duration);
Tweener<float> DOMoveX(Transform& t, float end, float duration);
Tweener<float> DOMoveY(Transform& t, float end, float duration);
Tweener<float> DOMoveZ(Transform& t, float end, float duration);
Tweener<Vector3> DOLocalMove(Transform& t, Vector3 end, float duration);
Tweener<float> DOLocalMoveX(Transform& t, float end, float duration);
Tweener<float> DOLocalMoveY(Transform& t, float end, float duration);
Tweener<float> DOLocalMoveZ(Transform& t, float end, float duration);

// Local scale.
Tweener<Vector3> DOScale(Transform& t, Vector3 end, float duration);
Tweener<Vector3> DOScale(Transform& t, float end, float duration);
Tweener<float> DOScaleX(Transform& t, float end, float duration);
Tweener<float> DOScaleY(Transform& t, float end, float duration);
Tweener<float> DOScaleZ(Transform& t, float end, float duration);

Tweener<Vector3> DORotate(Transform& t, Vector3 endEuler, float duration);
Tweener<Vector3> DOLocalRotate(Transform& t, Vector3 endEuler, float duration);

// Punches (see Tweens::Punch) of the local position, local scale and local Euler
// angles; each ends exactly where it started.
Tweener<Vector3> DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1);
Tweener<Vector3> DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tweener<Vector3> DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1);
// A rotation punch that adds its turn to whatever else rotates the transform at the
// same time (other blendable punches included) instead of setting the rotation.
Tweener<Vector3> DOBlendablePunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                          float elasticity = 1);

// A shake (see Tweens::Shake) of the local position; it ends where it started.
Tweener<Vector3> DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                 float randomness = 90, bool fadeOut = true);

// Rectangle placement.
Tweener<Vector2> DOAnchorPos(RectTransform& t, Vector2 end, float duration);
Tweener<float> DOAnchorPosX(RectTransform& t, float end, float duration);
Tweener<float> DOAnchorPosY(RectTransform& t, float end, float duration);
Tweener<Vector2> DOSizeDelta(RectTransform& t, Vector2 end, float duration);

}  // namespace Engine
