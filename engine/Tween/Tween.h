#pragma once
// Tween handles. A handle is a small value that refers to a running (or finished)
// tween; copies refer to the same tween. An empty handle ("no tween") answers false
// to every query and ignores every call.
//
//   Tween      any tween or sequence: queries and controls.
//   Tweener<T> a tween of one value (float, int, Vector2, Vector3, Color, Quaternion):
//              also ease, relative end, From, ChangeStartValue. Converts to Tween.
//   Sequence   (engine/Tween/Sequence.h) a timeline of tweens and callbacks.
//
// Settings (SetDelay, SetLoops, SetEase, From ...) are meant for before the tween
// starts; callbacks (OnStart ...) replace any earlier one of the same kind. Every
// setting returns the handle, so they chain:
//
//   _fadeIn = Tweens::To(getAlpha, setAlpha, 1.0f, 0.3f).SetDelay(0.3f).SetAutoKill(false);
//
// Timing and lifetime (see engine/Tween/Tweens.h for the frame step):
// - The tween waits its delay, then starts: the start value is read (unless From or
//   ChangeStartValue gave one) and OnStart runs. Each step applies the value at the
//   new time and runs OnUpdate. At the end the exact end value is applied (for
//   yoyo loops of an even count: the start value) and OnComplete runs; the tween is
//   then killed (OnKill) unless SetAutoKill(false) keeps it for a Restart.
// - Kill(false) stops it where it stands: no OnComplete. Kill(true) completes it
//   first. Complete() jumps to the end. Infinite loops cannot be completed.
// - Controls on a tween nested in a sequence are ignored: the sequence drives it.
#include <functional>
#include <memory>

#include "engine/Tween/Ease.h"
#include "engine/Tween/TweenCore.h"

namespace Engine {

template <class Self, class CoreT>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<CoreT> core) : _core(std::move(core)) {}

    // Whether this handle refers to a tween at all (killed or not).
    explicit operator bool() const { return _core != nullptr; }

    // --- Settings -------------------------------------------------------------
    Self& SetDelay(float seconds) {
        if (_core) _core->SetDelay(seconds);
        return self();
    }
    // loops: the number of plays; -1 repeats for ever; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (_core) _core->SetLoops(loops, type);
        return self();
    }
    // true: the tween follows unscaled time (ignores the time scale).
    Self& SetUpdate(bool unscaledTime) {
        if (_core) _core->SetUnscaled(unscaledTime);
        return self();
    }
    // false keeps the tween alive after it completes, for Restart or PlayBackwards.
    Self& SetAutoKill(bool autoKill) {
        if (_core) _core->SetAutoKill(autoKill);
        return self();
    }
    // Binds the tween to a target (any object's address) for Tweens::Kill(target)
    // and friends. With a liveness test the tween is killed quietly (no OnComplete,
    // no OnKill) as soon as the test fails, before it touches the target again.
    Self& SetTarget(const void* target, std::function<bool()> isAlive = {}) {
        if (_core) _core->SetTarget(target, std::move(isAlive));
        return self();
    }
    Self& OnStart(std::function<void()> c) {
        if (_core) _core->SetOnStart(std::move(c));
        return self();
    }
    Self& OnUpdate(std::function<void()> c) {
        if (_core) _core->SetOnUpdate(std::move(c));
        return self();
    }
    Self& OnComplete(std::function<void()> c) {
        if (_core) _core->SetOnComplete(std::move(c));
        return self();
    }
    Self& OnKill(std::function<void()> c) {
        if (_core) _core->SetOnKill(std::move(c));
        return self();
    }

    // --- Queries --------------------------------------------------------------
    // Not killed.
    bool IsActive() const { return _core && _core->IsActive(); }
    // Active, not paused, not completed (the delay counts as playing).
    bool IsPlaying() const { return _core && _core->IsPlaying(); }
    // Active and at its end (only tweens kept with SetAutoKill(false) stay so).
    bool IsComplete() const { return _core && _core->IsComplete(); }
    bool IsNested() const { return _core && _core->IsNested(); }
    float Delay() const { return _core ? _core->Delay() : 0.0f; }
    // Length without the delay; with loops, all of them (infinity for endless loops).
    float Duration(bool includeLoops = true) const { return _core ? _core->Duration(includeLoops) : 0.0f; }
    // Time played after the delay; without loops, within the current loop.
    float Elapsed(bool includeLoops = true) const { return _core ? _core->Elapsed(includeLoops) : 0.0f; }
    int CompletedLoops() const { return _core ? _core->CompletedLoops() : 0; }
    const void* Target() const { return _core ? _core->Target() : nullptr; }

    // --- Controls -------------------------------------------------------------
    void Play() {
        if (_core) _core->Play();
    }
    void Pause() {
        if (_core) _core->Pause();
    }
    // Resumes playing towards the end / back towards the start (where it pauses).
    void PlayForward() {
        if (_core) _core->PlayForward();
    }
    void PlayBackwards() {
        if (_core) _core->PlayBackwards();
    }
    void Complete() {
        if (_core) _core->Complete();
    }
    void Kill(bool complete = false) {
        if (_core) _core->Kill(complete);
    }
    // Back to the start value at once and playing again (from the delay, unless
    // includeDelay is false). The start value captured the first time is kept.
    void Restart(bool includeDelay = true) {
        if (_core) _core->Restart(includeDelay);
    }
    // Back to the start value and paused.
    void Rewind(bool includeDelay = true) {
        if (_core) _core->Rewind(includeDelay);
    }

    const std::shared_ptr<CoreT>& CorePtr() const { return _core; }

    template <class S2, class C2>
    bool operator==(const TweenHandle<S2, C2>& other) const {
        return static_cast<const TweenInternal::TweenCore*>(_core.get()) ==
               static_cast<const TweenInternal::TweenCore*>(other.CorePtr().get());
    }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    std::shared_ptr<CoreT> _core;
};

// Any tween or sequence.
class Tween : public TweenHandle<Tween, TweenInternal::TweenCore> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenInternal::TweenCore> core) : TweenHandle(std::move(core)) {}
    // Every typed handle converts to Tween.
    template <class S, class C>
    Tween(const TweenHandle<S, C>& other) : TweenHandle(other.CorePtr()) {}  // NOLINT(google-explicit-constructor)
};

// A tween of one value of type T.
template <class T>
class Tweener : public TweenHandle<Tweener<T>, TweenInternal::TweenerCore<T>> {
    using Base = TweenHandle<Tweener<T>, TweenInternal::TweenerCore<T>>;

public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<TweenInternal::TweenerCore<T>> core) : Base(std::move(core)) {}

    // The curve, with its standard parameters or the given ones (see Ease.h).
    Tweener& SetEase(Ease ease) { return SetEase(ease, Easing::DefaultAmplitude(ease), Easing::DefaultPeriod(ease)); }
    Tweener& SetEase(Ease ease, float overshootOrAmplitude) {
        return SetEase(ease, overshootOrAmplitude, Easing::DefaultPeriod(ease));
    }
    Tweener& SetEase(Ease ease, float overshootOrAmplitude, float period) {
        if (this->_core) this->_core->SetEase(ease, overshootOrAmplitude, period);
        return *this;
    }
    // The end value is an offset from the start value (for rotations: a further turn).
    Tweener& SetRelative(bool relative = true) {
        if (this->_core) this->_core->SetRelative(relative);
        return *this;
    }
    // Swaps the ends: the tween runs from the given end value to the current value,
    // which it shows at once.
    Tweener& From() {
        if (this->_core) this->_core->From();
        return *this;
    }
    // Runs from `start` to the current value, and shows `start` at once.
    Tweener& From(const T& start) {
        if (this->_core) this->_core->From(start);
        return *this;
    }
    // Replaces the start value (usually followed by Restart).
    Tweener& ChangeStartValue(const T& start) {
        if (this->_core) this->_core->ChangeStartValue(start);
        return *this;
    }
    T StartValue() const { return this->_core ? this->_core->StartValue() : T{}; }
    T EndValue() const { return this->_core ? this->_core->EndValue() : T{}; }
};

}  // namespace Engine
