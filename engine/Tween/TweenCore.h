#pragma once
// The machinery behind the tween handles (engine/Tween/Tween.h). Game code uses the
// handles and Tweens; these classes are what they point at.
//
// A tween's clock runs from 0 to delay + duration x loops (without end for infinite
// loops). Moving the clock forward starts the tween once it passes the delay (start
// value captured, OnStart), applies the value at the new time, calls OnUpdate, and
// completes it at the end (exact end value, OnComplete; then OnKill when it is killed
// on completion). A sequence's clock drives its nested tweens and callbacks instead.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Tween/Ease.h"

namespace Engine {

enum class LoopType { Restart, Yoyo };

namespace TweenInternal {

// Time differences below this (seconds) count as equal: frame deltas arrive as floats
// and their sums land a hair before or after the boundaries they should reach.
inline constexpr double TimeEpsilon = 1e-5;

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    using Callback = std::function<void()>;

    explicit TweenCore(float duration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    void SetDelay(float seconds) { _delay = seconds > 0 ? seconds : 0; }
    void SetLoops(int loops, LoopType type);
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetTarget(const void* target, std::function<bool()> isAlive);
    void SetEase(Ease ease, float amplitude, float period);
    void SetOnStart(Callback c) { _onStart = std::move(c); }
    void SetOnUpdate(Callback c) { _onUpdate = std::move(c); }
    void SetOnComplete(Callback c) { _onComplete = std::move(c); }
    void SetOnKill(Callback c) { _onKill = std::move(c); }

    // State.
    bool IsActive() const { return _active; }
    bool IsPlaying() const;
    bool IsComplete() const { return _active && _complete; }
    bool IsNested() const { return _nested; }
    bool IsUnscaled() const { return _unscaled; }
    bool HasStarted() const { return _startFired; }
    const void* Target() const { return _target; }
    float Delay() const { return _delay; }
    float Duration(bool includeLoops) const;
    float Elapsed(bool includeLoops) const;
    int Loops() const { return _loops; }
    int CompletedLoops() const { return static_cast<int>(_completedLoops); }
    // delay + duration x loops; infinity for infinite loops.
    double Span() const;
    // Whether the target is still there (always true without a liveness test).
    bool TargetAlive() const;

    // Controls. They do nothing on a killed tween or one nested in a sequence (the
    // sequence controls it).
    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    void Complete();
    void Kill(bool complete);
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);

    // Called once the tween completes or is killed (at once when it already has).
    void AddFinishWaiter(Callback waiter);

    // Frame step of a root tween by the delta of its clock.
    void Advance(double dt);
    // Moves the clock to `to` (clamped to [0, Span()]), playing what lies between.
    // `quiet` applies values without calling back (rewinds, loop resets).
    void MoveTo(double to, bool quiet = false);

    // Kill without any callback but the finish waiters (target gone, runtime ended).
    void KillQuietly();

    // The frame a tween was made in (-1 outside frames); it first advances the frame after.
    std::int64_t CreatedInFrame() const { return _createdInFrame; }
    void SetCreatedInFrame(std::int64_t frame) { _createdInFrame = frame; }

protected:
    friend class SequenceCore;

    // Captures start values; called once per run as the tween starts.
    virtual void Prepare() {}
    // Plays loop `loop` from local time a to b (0 <= a, b <= loop length). For a
    // tweener only b matters: its value there is applied.
    virtual void PlayRange(std::int64_t loop, double a, double b, bool loopStart, bool quiet) = 0;
    // The length of one loop.
    virtual double LoopDuration() const { return _duration; }
    // Drops getters, setters and user callbacks (captures may keep things alive).
    virtual void ReleaseResources();
    virtual void OnKilled(bool quiet) {}

    // Runs a user callback; a throwing callback is logged, not passed on.
    static void Fire(const Callback& c);
    float EaseAt(float t) const { return Easing::Evaluate(_ease, t, _easeAmplitude, _easePeriod); }
    bool IsBackwardLoop(std::int64_t loop) const { return _loopType == LoopType::Yoyo && loop % 2 == 1; }
    double Full() const;

    float _duration;
    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _autoKill = true;
    Ease _ease = Easing::Default;
    float _easeAmplitude;
    float _easePeriod;
    const void* _target = nullptr;
    std::function<bool()> _isAlive;

    Callback _onStart, _onUpdate, _onComplete, _onKill;
    std::vector<Callback> _finishWaiters;

    bool _active = true;
    bool _playing = true;
    bool _backwards = false;
    bool _complete = false;
    bool _startFired = false;
    bool _nested = false;
    bool _targetLost = false;
    double _time = 0;
    std::int64_t _completedLoops = 0;
    std::int64_t _lastPlayedLoop = -1;
    std::int64_t _createdInFrame = -1;
    int _busy = 0;                 // MoveTo calls on the stack
    bool _releasePending = false;  // killed while busy: release when the calls return

private:
    void Release();
    void Forward(double from, double to, bool quiet);
    void Backward(double from, double to, bool quiet);
    void Finish(bool quiet);
    std::int64_t LoopAt(double local) const;
    void ResolveWaiters();
    void ResetRun();
    void RequestFrameIfPlaying() const;
    bool CheckTarget();
};

// How values of each type are blended and offset.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
};
template <>
struct TweenValue<int> {
    // Rounded to the nearest integer, halves to even.
    static int Lerp(int a, int b, float t) {
        return static_cast<int>(std::nearbyint(a + (static_cast<double>(b) - a) * t));
    }
    static int Add(int a, int b) { return a + b; }
};
template <>
struct TweenValue<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
};
template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
};
template <>
struct TweenValue<Color> {
    static Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
    static Color Add(Color a, Color b) { return a + b; }
};
template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::Slerp(a, b, t); }
    // Relative rotation: the end is the start turned further by the given rotation.
    static Quaternion Add(Quaternion a, Quaternion b) { return a * b; }
};

// A tween of one value of type T through a getter and a setter.
template <class T>
class TweenerCore final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Value at eased progress e between start and end; replaces the plain blend
    // (paths of punches and shakes, rotations that wrap).
    using Evaluator = std::function<T(const T& start, const T& end, float eased)>;

    TweenerCore(Getter getter, Setter setter, T end, float duration)
        : TweenCore(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _endInput(end) {}

    void SetRelative(bool relative) {
        if (!_startFired) _relative = relative;
    }
    void SetEvaluator(Evaluator e) { _evaluate = std::move(e); }

    // Starts from `start` and ends at the current value; the start value is applied at once.
    void From(const T& start) {
        if (!_active || _startFired || !CheckAlive()) return;
        _endInput = _end = _getter();
        _relative = false;
        _start = start;
        _startSet = true;
        _setter(_start);
    }
    // Starts from the given end value and ends at the current value.
    void From() { From(_relative && _getter ? TweenValue<T>::Add(_getter(), _endInput) : _endInput); }

    void ChangeStartValue(const T& start) {
        if (!_active) return;
        _start = start;
        _startSet = true;
        if (_startFired) _end = _relative ? TweenValue<T>::Add(_start, _endInput) : _endInput;
    }

    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

protected:
    void Prepare() override {
        if (!_startSet) {
            _start = _getter();
            _startSet = true;
        }
        _end = _relative ? TweenValue<T>::Add(_start, _endInput) : _endInput;
    }

    void PlayRange(std::int64_t loop, double, double b, bool, bool) override {
        if (!_startSet || !_setter) return;
        double d = LoopDuration();
        float progress = d > 0 ? static_cast<float>(b / d) : 1.0f;
        if (progress > 1) progress = 1;
        if (IsBackwardLoop(loop)) progress = 1 - progress;
        float e = EaseAt(progress);
        T value;
        if (_evaluate) value = _evaluate(_start, _end, e);
        else if (e == 0) value = _start;
        else if (e == 1) value = _end;
        else value = TweenValue<T>::Lerp(_start, _end, e);
        _setter(value);
    }

    void ReleaseResources() override {
        TweenCore::ReleaseResources();
        _getter = nullptr;
        _setter = nullptr;
        _evaluate = nullptr;
    }

private:
    bool CheckAlive() const { return TargetAlive(); }

    Getter _getter;
    Setter _setter;
    Evaluator _evaluate;
    T _start{};
    T _end{};
    T _endInput{};
    bool _startSet = false;
    bool _relative = false;
};

// A timeline of nested tweens and callbacks.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // Each returns false (and changes nothing) when the sequence has started or the
    // tween cannot be nested (none, killed, already nested, or this sequence itself).
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(double seconds);
    bool AppendCallback(Callback callback);
    bool InsertCallback(double at, Callback callback);

protected:
    void PlayRange(std::int64_t loop, double a, double b, bool loopStart, bool quiet) override;
    double LoopDuration() const override { return _length; }
    void ReleaseResources() override;
    void OnKilled(bool quiet) override;

private:
    struct Item {
        double Start;
        std::uint64_t Order;  // insertion order among items with the same start
        std::shared_ptr<TweenCore> Tween;  // null for a callback
        Callback Fn;
    };
    bool CanBuild() const;
    bool Adopt(const std::shared_ptr<TweenCore>& tween);
    void Add(Item item);
    void ForwardItems(double a, double b, bool includeStart, bool quiet);
    void BackwardItems(double a, double b, bool quiet);
    void ResetChildren();
    static double ChildSpan(const TweenCore& t);

    std::vector<Item> _items;  // sorted by start, then insertion order
    double _length = 0;        // the latest end among the items
    double _lastAppendStart = 0;
    std::uint64_t _nextOrder = 0;
};

}  // namespace TweenInternal
}  // namespace Engine
