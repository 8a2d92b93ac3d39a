/*
 * Keeps one runtime's top-level tweens in a list and steps them from a single frame-loop handler.
 * New tweens go through Register, which appends them and asks for a frame; Update advances the
 * list, sweeps out what has ended or become nested, and asks for another frame only while
 * something still plays. Calls that kill or restart several tweens first copy the matches and then
 * act on the copy, so callbacks may add tweens meanwhile. Punch and Shake compute a path of
 * offsets up front and play it as an ordinary Vector3 tween.
 */
#include "engine/Tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

using TweenInternal::TweenCore;

// The tweens of one runtime. At its end they are killed quietly (no callbacks) after
// the scenes and DI containers are gone and before the tasks are dropped.
struct Registry {
    static constexpr int RuntimeRank = 300;
    std::vector<std::shared_ptr<TweenCore>> Roots;
    FrameLoop::HandlerId Handler = 0;
    bool HandlerAdded = false;

    void OnRuntimeShutdown() {
        // The list is emptied before the kills, so code reached from them finds no tweens and
        // cannot disturb this loop.
        auto roots = std::move(Roots);
        Roots.clear();
        for (auto& t : roots) t->KillQuietly();
    }
};

Registry& State() { return Runtime::Current().Get<Registry>(); }

// A tween that became nested after it was made stays in Roots until the next Update, so lookups
// and counts have to filter with this.
bool IsRoot(const std::shared_ptr<TweenCore>& t) { return t->IsActive() && !t->IsNested(); }

// Top-level tweens bound to `target`; tweens whose target is gone are dropped quietly.
std::vector<std::shared_ptr<TweenCore>> OfTarget(const void* target) {
    std::vector<std::shared_ptr<TweenCore>> found;
    if (!target) return found;
    for (auto& t : State().Roots) {
        if (!IsRoot(t) || t->Target() != target) continue;
        if (!t->TargetAlive()) {
            // The entry stays in Roots until Update erases it, so the loop's iterators remain
            // valid.
            t->KillQuietly();
            continue;
        }
        found.push_back(t);
    }
    return found;
}

// Value along a path of offsets at eased progress e (0 = first point, 1 = last).
Vector3 PathAt(const std::vector<Vector3>& points, float e) {
    if (points.empty()) return {};
    if (points.size() == 1) return points[0];
    // Easings that overshoot 0..1 are held at the end points here and do not extrapolate the path.
    if (e <= 0) return points.front();
    if (e >= 1) return points.back();
    // All segments take an equal share of e. With 5 points and e = 0.6, pos is 2.4, so the result
    // lies 0.4 of the way from points[2] to points[3].
    double pos = static_cast<double>(e) * static_cast<double>(points.size() - 1);
    auto i = static_cast<std::size_t>(std::floor(pos));
    // Keeps points[i + 1] in range should the product round up to the last index.
    if (i >= points.size() - 1) return points.back();
    auto u = static_cast<float>(pos - static_cast<double>(i));
    return Vector3::LerpUnclamped(points[i], points[i + 1], u);
}

Tweener<Vector3> PathTween(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                           std::vector<Vector3> offsets, float duration) {
    auto tween = Tweens::To(std::move(getter), std::move(setter), Vector3{}, duration);
    // The evaluator ignores the tween's end value, so the zero vector passed to To is only a
    // filler; each result is the start value plus the path's offset.
    tween.CorePtr()->SetEvaluator([offsets = std::move(offsets)](const Vector3& start, const Vector3&, float e) {
        return start + PathAt(offsets, e);
    });
    return tween;
}

}  // namespace

void Tweens::Register(const std::shared_ptr<TweenCore>& tween) {
    auto& s = State();
    auto& loop = FrameLoop::Main();
    if (!s.HandlerAdded) {
        s.Handler = loop.Add(FramePhase::Tweens, [] { Tweens::Update(); });
        s.HandlerAdded = true;
    }
    // Update skips a tween whose stamp equals the current FrameCount. The stamp -1 marks one made
    // between frames, which is not held back.
    tween->SetCreatedInFrame(loop.InFrame() ? loop.Clock().FrameCount : -1);
    s.Roots.push_back(tween);
    loop.RequestFrame();
}

Engine::Sequence Tweens::Sequence() {
    auto core = std::make_shared<TweenInternal::SequenceCore>();
    Register(core);
    return Engine::Sequence(core);
}

Tweener<Vector3> Tweens::Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                               Vector3 punch, float duration, int vibrato, float elasticity) {
    int n = std::max(1, vibrato);
    float el = Mathf::Clamp01(elasticity);
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(n) + 2);
    points.push_back({});
    for (int i = 0; i < n; ++i) {
        // With n = 4 and el = 0.5 the amplitudes are 1, 0.75, 0.5 and 0.25, and every second one
        // is flipped and halved: the offsets are 1, -0.375, 0.5 and -0.125 times punch, between
        // the two zero end points.
        float amplitude = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        float side = i % 2 == 0 ? 1.0f : -el;
        points.push_back(punch * (amplitude * side));
    }
    points.push_back({});
    return PathTween(std::move(getter), std::move(setter), std::move(points), duration);
}

Tweener<Vector3> Tweens::Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                               float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    int n = std::max(1, vibrato);
    float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(n) + 2);
    points.push_back({});
    float angle = Random::Value() * 360.0f;
    for (int i = 0; i < n; ++i) {
        // The angle accumulates, so each turn is relative to the previous jump. A spread of 90
        // gives turns between 90 and 270 degrees; 0 flips exactly to the opposite side.
        if (i > 0) angle += 180.0f + (Random::Value() * 2.0f - 1.0f) * spread;
        float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        float rad = angle * Mathf::Deg2Rad;
        // A zero strength.z draws no random number, so it also changes how far the shared
        // generator advances.
        float z = strength.z == 0 ? 0.0f : strength.z * (Random::Value() * 2.0f - 1.0f);
        points.push_back({std::cos(rad) * strength.x * amplitude, std::sin(rad) * strength.y * amplitude,
                          z * amplitude});
    }
    points.push_back({});
    return PathTween(std::move(getter), std::move(setter), std::move(points), duration);
}

// The result counts the tweens matched before the first kill, even if a callback ends some of them
// earlier than this loop does.
int Tweens::Kill(const void* target, bool complete) {
    auto found = OfTarget(target);
    for (auto& t : found) t->Kill(complete);
    return static_cast<int>(found.size());
}

int Tweens::Restart(const void* target, bool includeDelay) {
    auto found = OfTarget(target);
    for (auto& t : found) t->Restart(includeDelay);
    return static_cast<int>(found.size());
}

// Looking up the target also quietly kills its tweens whose target is gone, so this query can
// change state.
bool Tweens::IsTweening(const void* target, bool alsoCheckIfPlaying) {
    for (auto& t : OfTarget(target)) {
        if (!alsoCheckIfPlaying || t->IsPlaying()) return true;
    }
    return false;
}

int Tweens::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (auto& t : State().Roots) {
        if (IsRoot(t)) all.push_back(t);
    }
    for (auto& t : all) t->Kill(complete);
    return static_cast<int>(all.size());
}

std::size_t Tweens::ActiveCount() {
    std::size_t n = 0;
    for (auto& t : State().Roots) {
        if (IsRoot(t)) ++n;
    }
    return n;
}

void Tweens::Update() {
    auto& roots = State().Roots;
    const auto& clock = FrameLoop::Main().Clock();
    const double scaled = clock.DeltaTime;
    const double unscaled = clock.UnscaledDeltaTime;
    // By index: tweens made by callbacks are appended (and wait for the next frame).
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // Holds its own reference, because a callback may append to roots and move its storage
        // while this tween advances.
        std::shared_ptr<TweenCore> t = roots[i];
        if (!IsRoot(t) || t->CreatedInFrame() == clock.FrameCount) continue;
        try {
            t->Advance(t->IsUnscaled() ? unscaled : scaled);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween failed and was killed: ") + Log::Describe(e));
            t->KillQuietly();
        } catch (...) {
            Log::Error("Tween failed and was killed: unknown exception");
            t->KillQuietly();
        }
    }
    // Erasing waits until the loop is over, so indexes do not shift under it.
    roots.erase(std::remove_if(roots.begin(), roots.end(), [](const auto& t) { return !IsRoot(t); }), roots.end());
    // Playing tweens keep frames coming; paused ones and finished ones kept for a restart
    // do not (the call that plays them again asks for a frame).
    if (std::any_of(roots.begin(), roots.end(), [](const auto& t) { return t->IsPlaying(); }))
        FrameLoop::Main().RequestFrame();
}

}  // namespace Engine
