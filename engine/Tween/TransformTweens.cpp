/*
 * Builds tweens that drive a transform's position, scale, rotation or rectangle. Each public
 * function picks a property and hands it to a helper, which wraps it in a getter and a setter,
 * creates the tween through Tweens and passes it to Bind. The callbacks hold a Ref instead of the
 * reference they were given, because the tween can outlive the call and the transform; they look
 * the pointer up each time and do nothing, or return zero, when it is null. Rotation tweens also
 * get their own evaluator, so that angles take the short way round.
 */
#include "engine/Tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "engine/Scene/Ref.h"

namespace Engine {

namespace {

// Binds a tween to the transform behind `ref`.
template <class T, class U>
Tweener<T> Bind(Tweener<T> tween, const Ref<U>& ref) {
    // The address only identifies the target, while the second argument lets the tween ask whether
    // the object still exists. The lambda keeps its own copy of the Ref, so it does not depend on
    // the caller's.
    return tween.SetTarget(static_cast<const void*>(ref.get()), [ref] { return ref.alive(); });
}

// A tween of one component (0 = x, 1 = y, 2 = z) of a Vector3 property.
template <class Get, class Set>
Tweener<float> Axis(Transform& t, int axis, float end, float duration, Get get, Set set) {
    // Captured by value in both callbacks; capturing t itself would leave them with a dangling
    // reference once the transform is destroyed.
    Ref<Transform> ref(&t);
    auto tween = Tweens::To(
        [ref, axis, get] {
            Transform* p = ref.get();
            // Written as 0.0f because every return in the lambda must deduce to the same type.
            if (!p) return 0.0f;
            Vector3 v = get(*p);
            return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
        },
        [ref, axis, get, set](float value) {
            Transform* p = ref.get();
            if (!p) return;
            // Reads the whole vector again at each step and replaces one component, so the other
            // two keep whatever value they have now. An x tween and a y tween of the same property
            // can therefore run side by side.
            Vector3 v = get(*p);
            (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
            set(*p, v);
        },
        end, duration);
    return Bind(tween, ref);
}

// Tweens all three components at once. Each step writes the complete vector, so a second tween on
// the same property is overwritten by whichever setter runs last.
template <class Get, class Set>
Tweener<Vector3> Whole(Transform& t, Vector3 end, float duration, Get get, Set set) {
    Ref<Transform> ref(&t);
    auto tween = Tweens::To([ref, get] { return ref.get() ? get(*ref.get()) : Vector3{}; },
                            [ref, set](const Vector3& v) {
                                if (Transform* p = ref.get()) set(*p, v);
                            },
                            end, duration);
    return Bind(tween, ref);
}

// Getter and setter pairs passed to the helpers below. Both halves of a pair must use the same
// space: reading a local value and writing it as a world value would make a child jump as soon as
// its parent is not at the origin.
const auto GetPosition = [](const Transform& t) { return t.position(); };
const auto SetPosition = [](Transform& t, Vector3 v) { t.SetPosition(v); };
const auto GetLocalPosition = [](const Transform& t) { return t.localPosition(); };
const auto SetLocalPosition = [](Transform& t, Vector3 v) { t.SetLocalPosition(v); };
const auto GetLocalScale = [](const Transform& t) { return t.localScale(); };
const auto SetLocalScale = [](Transform& t, Vector3 v) { t.SetLocalScale(v); };
const auto GetEuler = [](const Transform& t) { return t.eulerAngles(); };
const auto SetEuler = [](Transform& t, Vector3 v) { t.SetEulerAngles(v); };
const auto GetLocalEuler = [](const Transform& t) { return t.localEulerAngles(); };
const auto SetLocalEuler = [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); };

// The signed difference b - a in (-180, 180].
float ShortAngle(float a, float b) {
    // fmod keeps the sign of b - a and leaves a value within one turn, so a single correction is
    // enough. From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340,
    // which becomes -20. A half turn comes out as 180 in both directions.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Replaces the tween's interpolation on its shared core, so the returned handle sees the change.
// Each Euler angle takes its own short way, which is not the same as the shortest single rotation
// between two orientations. An end a full turn away, such as 0 to 360, has a difference of 0 and
// shows no motion.
Tweener<Vector3> ShortRotation(Tweener<Vector3> tween) {
    tween.CorePtr()->SetEvaluator([](const Vector3& start, const Vector3& end, float e) {
        if (e == 0) return start;
        // Finishes on the caller's own numbers: from 350 to 10 the steps climb towards 370, and
        // the last one writes 10.
        if (e == 1) return end;
        Vector3 d{ShortAngle(start.x, end.x), ShortAngle(start.y, end.y), ShortAngle(start.z, end.z)};
        return start + d * e;
    });
    return tween;
}

// Like Whole, but there is no end value: the punch vector, vibrato and elasticity go to
// Tweens::Punch, which shapes the motion.
template <class Get, class Set>
Tweener<Vector3> PunchOf(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity, Get get,
                         Set set) {
    Ref<Transform> ref(&t);
    auto tween = Tweens::Punch([ref, get] { return ref.get() ? get(*ref.get()) : Vector3{}; },
                               [ref, set](const Vector3& v) {
                                   if (Transform* p = ref.get()) set(*p, v);
                               },
                               punch, duration, vibrato, elasticity);
    return Bind(tween, ref);
}

}  // namespace

Tweener<Vector3> DOMove(Transform& t, Vector3 end, float duration) {
    return Whole(t, end, duration, GetPosition, SetPosition);
}
// Works on the world axis: the full world position is read, its x replaced and the result written
// back, even under a rotated parent.
Tweener<float> DOMoveX(Transform& t, float end, float duration) {
    return Axis(t, 0, end, duration, GetPosition, SetPosition);
}
Tweener<float> DOMoveY(Transform& t, float end, float duration) {
    return Axis(t, 1, end, duration, GetPosition, SetPosition);
}
Tweener<float> DOMoveZ(Transform& t, float end, float duration) {
    return Axis(t, 2, end, duration, GetPosition, SetPosition);
}
Tweener<Vector3> DOLocalMove(Transform& t, Vector3 end, float duration) {
    return Whole(t, end, duration, GetLocalPosition, SetLocalPosition);
}
Tweener<float> DOLocalMoveX(Transform& t, float end, float duration) {
    return Axis(t, 0, end, duration, GetLocalPosition, SetLocalPosition);
}
Tweener<float> DOLocalMoveY(Transform& t, float end, float duration) {
    return Axis(t, 1, end, duration, GetLocalPosition, SetLocalPosition);
}
Tweener<float> DOLocalMoveZ(Transform& t, float end, float duration) {
    return Axis(t, 2, end, duration, GetLocalPosition, SetLocalPosition);
}

Tweener<Vector3> DOScale(Transform& t, Vector3 end, float duration) {
    return Whole(t, end, duration, GetLocalScale, SetLocalScale);
}
// Uniform scale: the one factor is used for all three axes.
Tweener<Vector3> DOScale(Transform& t, float end, float duration) {
    return DOScale(t, Vector3{end, end, end}, duration);
}
Tweener<float> DOScaleX(Transform& t, float end, float duration) {
    return Axis(t, 0, end, duration, GetLocalScale, SetLocalScale);
}
Tweener<float> DOScaleY(Transform& t, float end, float duration) {
    return Axis(t, 1, end, duration, GetLocalScale, SetLocalScale);
}
Tweener<float> DOScaleZ(Transform& t, float end, float duration) {
    return Axis(t, 2, end, duration, GetLocalScale, SetLocalScale);
}

// Whole sets up the plain tween first; ShortRotation then swaps in the angle-aware evaluator.
Tweener<Vector3> DORotate(Transform& t, Vector3 endEuler, float duration) {
    return ShortRotation(Whole(t, endEuler, duration, GetEuler, SetEuler));
}
Tweener<Vector3> DOLocalRotate(Transform& t, Vector3 endEuler, float duration) {
    return ShortRotation(Whole(t, endEuler, duration, GetLocalEuler, SetLocalEuler));
}

Tweener<Vector3> DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PunchOf(t, punch, duration, vibrato, elasticity, GetLocalPosition, SetLocalPosition);
}
Tweener<Vector3> DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PunchOf(t, punch, duration, vibrato, elasticity, GetLocalScale, SetLocalScale);
}
// Writes absolute local angles at each step, so other rotation changes made meanwhile are
// overwritten; DOBlendablePunchRotation keeps them.
Tweener<Vector3> DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PunchOf(t, punch, duration, vibrato, elasticity, GetLocalEuler, SetLocalEuler);
}

Tweener<Vector3> DOBlendablePunchRotation(Transform& t, Vector3 punch, float duration, int vibrato,
                                          float elasticity) {
    // The tweened value is this punch's own turn, from zero; each step turns the
    // transform by the change since the last step.
    Ref<Transform> ref(&t);
    // The turn applied so far. It sits behind a shared pointer so that copies of the setter share
    // one value and the lambda, which is not mutable, can still update it.
    auto applied = std::make_shared<Vector3>();
    auto tween = Tweens::Punch([] { return Vector3{}; },
                               [ref, applied](const Vector3& turn) {
                                   Transform* p = ref.get();
                                   if (!p) return;
                                   // Takes off the previous turn before putting on the new one,
                                   // using the rotation as it is now. If 10 degrees were applied
                                   // about an axis and the new turn is 15, the transform gains 5.
                                   // This must run before the stored turn is updated.
                                   Quaternion undo = Quaternion::Euler(*applied).Inverse();
                                   p->SetLocalRotation(p->localRotation() * undo * Quaternion::Euler(turn));
                                   *applied = turn;
                               },
                               punch, duration, vibrato, elasticity);
    return Bind(tween, ref);
}

Tweener<Vector3> DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    // The shake is read from and written to the local position, so it follows a moving parent.
    Ref<Transform> ref(&t);
    auto tween = Tweens::Shake([ref] { return ref.get() ? ref->localPosition() : Vector3{}; },
                               [ref](const Vector3& v) {
                                   if (Transform* p = ref.get()) p->SetLocalPosition(v);
                               },
                               duration, strength, vibrato, randomness, fadeOut);
    return Bind(tween, ref);
}

namespace {
// The Vector2 counterpart of Whole, for rectangle properties.
template <class Get, class Set>
Tweener<Vector2> RectWhole(RectTransform& t, Vector2 end, float duration, Get get, Set set) {
    Ref<RectTransform> ref(&t);
    auto tween = Tweens::To([ref, get] { return ref.get() ? get(*ref.get()) : Vector2{}; },
                            [ref, set](const Vector2& v) {
                                if (RectTransform* p = ref.get()) set(*p, v);
                            },
                            end, duration);
    return Bind(tween, ref);
}
// Fixed to the anchored position; axis 0 is x and any other value is y.
Tweener<float> RectAxis(RectTransform& t, int axis, float end, float duration) {
    Ref<RectTransform> ref(&t);
    auto tween = Tweens::To(
        [ref, axis] {
            RectTransform* p = ref.get();
            if (!p) return 0.0f;
            return axis == 0 ? p->anchoredPosition().x : p->anchoredPosition().y;
        },
        [ref, axis](float value) {
            RectTransform* p = ref.get();
            if (!p) return;
            // Read again at each step, so DOAnchorPosX and DOAnchorPosY can run together without
            // undoing each other.
            Vector2 v = p->anchoredPosition();
            (axis == 0 ? v.x : v.y) = value;
            p->SetAnchoredPosition(v);
        },
        end, duration);
    return Bind(tween, ref);
}
}  // namespace

Tweener<Vector2> DOAnchorPos(RectTransform& t, Vector2 end, float duration) {
    return RectWhole(
        t, end, duration, [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}
Tweener<float> DOAnchorPosX(RectTransform& t, float end, float duration) { return RectAxis(t, 0, end, duration); }
Tweener<float> DOAnchorPosY(RectTransform& t, float end, float duration) { return RectAxis(t, 1, end, duration); }
Tweener<Vector2> DOSizeDelta(RectTransform& t, Vector2 end, float duration) {
    return RectWhole(
        t, end, duration, [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
}

}  // namespace Engine
