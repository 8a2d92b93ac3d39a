/*
 * Moves a clock through a tween's delay and loops, in either direction, and starts, plays and
 * finishes the tween as the clock crosses those points. Advance, Complete and Rewind go through
 * MoveTo, which hands the stretch to Forward or Backward; these cut it into loops and call
 * PlayRange. A sequence answers PlayRange by calling MoveTo on its nested tweens, so one root
 * clock drives the whole tree. User callbacks run in the middle of that path and may kill the
 * tween, so _active is tested again after them. A sequence takes items only before it starts.
 */
#include "engine/Tween/TweenCore.h"

#include <algorithm>
#include <exception>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"

namespace Engine::TweenInternal {

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
}

// The comparison is written so that a negative or NaN duration becomes 0, a tween that completes
// in the move that starts it.
TweenCore::TweenCore(float duration)
    : _duration(duration > 0 ? duration : 0),
      _easeAmplitude(Easing::DefaultAmplitude(Easing::Default)),
      _easePeriod(Easing::DefaultPeriod(Easing::Default)) {}

void TweenCore::SetLoops(int loops, LoopType type) {
    // Loop positions are worked out from _loops during the run, so the count is frozen once the
    // tween has started.
    if (_startFired) return;
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    // A nested tween must have a finite span, so an endless count given after nesting falls back
    // to one play.
    if (_nested && _loops < 0) _loops = 1;
    _loopType = type;
}

void TweenCore::SetTarget(const void* target, std::function<bool()> isAlive) {
    _target = target;
    _isAlive = std::move(isAlive);
}

void TweenCore::SetEase(Ease ease, float amplitude, float period) {
    _ease = ease;
    _easeAmplitude = amplitude;
    _easePeriod = period;
}

// A completed tween that was kept alive counts as playing again once it is set to run backwards,
// because the clock then has somewhere to go.
bool TweenCore::IsPlaying() const { return _active && _playing && !(_complete && !_backwards); }

// Endless loops give infinity even when one loop has no length, so callers can compare times with
// this without a special case.
double TweenCore::Full() const { return _loops < 0 ? Infinity : LoopDuration() * _loops; }

double TweenCore::Span() const { return _delay + Full(); }

float TweenCore::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(LoopDuration());
    return static_cast<float>(Full());
}

float TweenCore::Elapsed(bool includeLoops) const {
    double local = std::max(0.0, _time - _delay);
    double d = LoopDuration();
    if (includeLoops || d <= 0) return static_cast<float>(local);
    if (_loops >= 0 && local >= Full()) return static_cast<float>(d);
    // Takes off the loops already passed. With a delay of 0.5, loops of 2 seconds and a clock at
    // 5.5, local is 5, LoopAt gives 2 and the result is 1.
    return static_cast<float>(local - static_cast<double>(LoopAt(local)) * d);
}

bool TweenCore::TargetAlive() const {
    if (_targetLost) return false;
    if (!_isAlive) return true;
    try {
        return _isAlive();
    } catch (...) {
        // A test that throws counts as a lost target, so the tween stops instead of passing the
        // exception to the frame step.
        return false;
    }
}

bool TweenCore::CheckTarget() {
    if (TargetAlive()) return true;
    // The loss is remembered, so the test is not called again. A nested tween is only marked: its
    // later moves do nothing while the sequence plays on around it.
    _targetLost = true;
    if (!_nested) KillQuietly();
    return false;
}

void TweenCore::Fire(const Callback& c) {
    if (!c) return;
    try {
        c();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + Log::Describe(e));
    } catch (...) {
        Log::Error("Tween callback failed: unknown exception");
    }
}

// Index of the loop that holds a local time; a time on a boundary belongs to the next loop. With
// loops of 0.5, local 0.999995 plus the epsilon gives loop 2, not 1. A finite tween is capped at
// its last loop, so its very end does not open another one.
std::int64_t TweenCore::LoopAt(double local) const {
    double d = LoopDuration();
    if (d <= 0) return 0;
    auto k = static_cast<std::int64_t>(std::floor((local + TimeEpsilon) / d));
    if (k < 0) k = 0;
    if (_loops >= 0 && k > _loops - 1) k = _loops - 1;
    return k;
}

void TweenCore::Advance(double dt) {
    // The target is checked before the pause flag, so a paused tween is also killed once its
    // target is gone.
    if (!_active || _nested || !CheckTarget() || !_playing) return;
    if (_backwards) {
        MoveTo(_time - dt);
        if (_active && _time <= 0) _playing = false;
    } else {
        if (_complete) return;
        MoveTo(_time + dt);
    }
}

void TweenCore::MoveTo(double to, bool quiet) {
    if (!_active || !CheckTarget()) return;
    // Keeps this tween, and the closures it is running, alive until the move returns
    // even when a callback kills it or drops the last handle.
    auto self = shared_from_this();
    // Counts nested MoveTo calls, since a callback may move the same tween again. Only the
    // outermost one releases, because clearing a std::function while it runs would destroy the
    // closure under its own feet. The guard is declared after self and so is destroyed first,
    // while the tween is still held.
    struct Busy {
        TweenCore& t;
        explicit Busy(TweenCore& core) : t(core) { ++t._busy; }
        ~Busy() {
            if (--t._busy == 0 && t._releasePending) {
                t._releasePending = false;
                t.ReleaseResources();
            }
        }
    } busy(*this);
    double span = Span();
    if (to < 0) to = 0;
    // Snaps to the exact end when the clock lands just short of it, so rounding in the frame
    // deltas cannot cost an extra frame.
    if (to > span - TimeEpsilon) to = span;
    double from = _time;
    // A move to the same time is still played when the tween has not started and its delay is
    // over. That is how a tween of no length, or one rewound without its delay, gets started.
    if (to == from && (_startFired || quiet || to + TimeEpsilon < _delay)) return;
    _time = to;
    if (to >= from) Forward(from, to, quiet);
    else Backward(from, to, quiet);
}

void TweenCore::Forward(double from, double to, bool quiet) {
    if (to + TimeEpsilon < _delay) return;  // still waiting
    if (!_startFired) {
        // Set before Prepare and OnStart, so settings that are refused after the start are already
        // refused inside OnStart, which also finds the start value captured.
        _startFired = true;
        _complete = false;
        Prepare();
        if (!quiet) {
            Fire(_onStart);
            if (!_active) return;
        }
    }
    const bool finite = _loops >= 0;
    const double d = LoopDuration();
    const double full = Full();
    double lf = std::max(0.0, from - _delay);
    double lt = std::max(0.0, to - _delay);
    const bool completes = finite && (to >= Span() || lt >= full - TimeEpsilon);

    if (d <= 0) {
        // Loops of no length: a finite tween plays them all at once, an infinite one
        // plays one loop per move.
        std::int64_t first = _completedLoops;
        std::int64_t last = finite ? _loops - 1 : first;
        for (std::int64_t k = first; k <= last; ++k) {
            PlayRange(k, 0, 0, true, quiet);
            if (!_active) return;
            _lastPlayedLoop = k;
            _completedLoops = k + 1;
        }
        if (!quiet) {
            Fire(_onUpdate);
            if (!_active) return;
        }
        if (finite) Finish(quiet);
        return;
    }

    std::int64_t firstLoop = LoopAt(lf);
    // Plays each loop the move crosses. With loops of 1 second, a move from 0.8 to 2.3 plays loop
    // 0 from 0.8 to 1, loop 1 from 0 to 1 and loop 2 from 0 to 0.3. A completing move ends on
    // exactly d, which yields the exact end value.
    std::int64_t lastLoop = completes ? _loops - 1 : LoopAt(lt);
    for (std::int64_t k = firstLoop; k <= lastLoop; ++k) {
        double base = static_cast<double>(k) * d;
        double a = k == firstLoop ? std::clamp(lf - base, 0.0, d) : 0.0;
        double b = (k < lastLoop || completes) ? d : std::clamp(lt - base, 0.0, d);
        // True the first time this run enters loop k. It lets an empty stretch through, so a
        // sequence can still run callbacks placed at the very start of the loop.
        bool loopStart = k != _lastPlayedLoop;
        if (k > firstLoop || b > a || loopStart) {
            PlayRange(k, a, b, loopStart, quiet);
            if (!_active) return;
        }
        _lastPlayedLoop = k;
        if (k < lastLoop) _completedLoops = k + 1;
    }
    if (!quiet) {
        Fire(_onUpdate);
        if (!_active) return;
    }
    if (completes) {
        _completedLoops = _loops;
        Finish(quiet);
    }
}

void TweenCore::Backward(double from, double to, bool quiet) {
    _complete = false;
    const double d = LoopDuration();
    const double full = Full();
    double lf = std::clamp(from - _delay, 0.0, full);
    double lt = std::clamp(to - _delay, 0.0, full);
    if (_startFired && d > 0) {
        std::int64_t firstLoop = (_loops >= 0 && lf >= full - TimeEpsilon) ? _loops - 1 : LoopAt(lf);
        std::int64_t lastLoop = LoopAt(lt);
        // The mirror of Forward: with loops of 1 second, a move from 2.3 to 0.6 plays loop 2 from
        // 0.3 to 0, loop 1 from 1 to 0 and loop 0 from 1 to 0.6.
        for (std::int64_t k = firstLoop; k >= lastLoop; --k) {
            double base = static_cast<double>(k) * d;
            double a = k == firstLoop ? std::clamp(lf - base, 0.0, d) : d;
            double b = k == lastLoop ? std::clamp(lt - base, 0.0, d) : 0.0;
            PlayRange(k, a, b, false, quiet);
            if (!_active) return;
        }
        _completedLoops = lastLoop;
        // Turning forward again inside this loop must not count as entering it anew.
        _lastPlayedLoop = lastLoop;
    } else if (_startFired) {
        PlayRange(0, 0, 0, false, quiet);
        if (!_active) return;
        _completedLoops = 0;
    }
    if (_startFired && !quiet) {
        Fire(_onUpdate);
        if (!_active) return;
    }
    if (to + TimeEpsilon < _delay || to <= 0) {
        // Back before the start: the next forward move starts the tween again.
        _startFired = false;
        _lastPlayedLoop = -1;
        _completedLoops = 0;
    }
}

void TweenCore::Finish(bool quiet) {
    _complete = true;
    if (!quiet) {
        Fire(_onComplete);
        if (!_active) return;
    }
    // Killing releases the waiters too; they resume after OnKill, on a dead tween.
    if (_autoKill && !_nested) Kill(false);
    else ResolveWaiters();
}

void TweenCore::ResolveWaiters() {
    // The list is moved out first, so a waiter that adds another waiter or kills the tween cannot
    // disturb the iteration or run anything twice.
    auto waiters = std::move(_finishWaiters);
    _finishWaiters.clear();
    for (auto& w : waiters) Fire(w);
}

void TweenCore::AddFinishWaiter(Callback waiter) {
    if (!waiter) return;
    if (!_active || _complete) {
        Fire(waiter);
        return;
    }
    _finishWaiters.push_back(std::move(waiter));
}

void TweenCore::Play() {
    if (!_active || _nested) return;
    _playing = true;
    RequestFrameIfPlaying();
}

void TweenCore::Pause() {
    if (!_active || _nested) return;
    _playing = false;
}

void TweenCore::PlayForward() {
    if (!_active || _nested) return;
    _backwards = false;
    _playing = true;
    RequestFrameIfPlaying();
}

void TweenCore::PlayBackwards() {
    if (!_active || _nested) return;
    _backwards = true;
    // At time 0 there is nothing to play back, so the tween pauses at once.
    _playing = _time > 0;
    RequestFrameIfPlaying();
}

void TweenCore::Complete() {
    if (!_active || _nested || _loops < 0) return;
    if (!CheckTarget()) return;
    _backwards = false;
    if (_complete) return;
    // Moves through all that is left, delay included, so a tween that had not started still runs
    // OnStart before OnComplete.
    MoveTo(Span());
}

void TweenCore::Kill(bool complete) {
    if (!_active || _nested) return;
    if (complete) Complete();
    // Completing may already have killed the tween through auto-kill; without this test OnKill
    // would run twice.
    if (!_active) return;
    // Cleared before OnKill, so a Kill made from inside that callback returns at once. Release
    // comes last because it drops the callbacks used above.
    _active = false;
    _playing = false;
    Fire(_onKill);
    OnKilled(false);
    ResolveWaiters();
    Release();
}

void TweenCore::KillQuietly() {
    if (!_active) return;
    _active = false;
    _playing = false;
    OnKilled(true);
    ResolveWaiters();
    Release();
}

void TweenCore::Release() {
    if (_busy > 0) _releasePending = true;
    else ReleaseResources();
}

void TweenCore::ResetRun() {
    _time = 0;
    _complete = false;
    _startFired = false;
    _completedLoops = 0;
    _lastPlayedLoop = -1;
    _backwards = false;
}

void TweenCore::Rewind(bool includeDelay) {
    if (!_active || _nested) return;
    // The quiet move applies the start value of a started tween. It can also find the target gone
    // and kill the tween, hence the test that follows.
    if (_startFired || _time > 0) MoveTo(0, true);
    if (!_active) return;
    ResetRun();
    // Places the clock at the end of the delay without playing, so the next move starts the tween
    // immediately.
    if (!includeDelay) _time = _delay;
    _playing = false;
}

void TweenCore::Restart(bool includeDelay) {
    if (!_active || _nested) return;
    Rewind(includeDelay);
    if (!_active) return;
    _playing = true;
    RequestFrameIfPlaying();
}

// A paused or finished tween asks for no frames; one set playing again asks for the next.
void TweenCore::RequestFrameIfPlaying() const {
    if (IsPlaying()) FrameLoop::Main().RequestFrame();
}

void TweenCore::ReleaseResources() {
    _onStart = nullptr;
    _onUpdate = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
    _isAlive = nullptr;
}

// ---------------------------------------------------------------------------------

SequenceCore::SequenceCore() : TweenCore(0) { _ease = Ease::Linear; }

bool SequenceCore::CanBuild() const { return _active && !_startFired && !_nested; }

double SequenceCore::ChildSpan(const TweenCore& t) { return t.Span(); }

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween) {
    if (!CanBuild() || !tween || !tween->_active || tween->_nested || tween.get() == this) return false;
    if (tween->_startFired) return false;
    tween->_nested = true;
    if (tween->_loops < 0) tween->_loops = 1;  // an endless part would never let the sequence end
    return true;
}

// Keeps _items sorted by start, with equal starts in the order they were added. The child's span
// is measured here once, so its delay and loops must be set before it is added: changing them
// later does not stretch _length. An item at 1.5 with span 1 grows a length of 2 to 2.5, while one
// that ends earlier leaves it alone.
void SequenceCore::Add(Item item) {
    item.Order = _nextOrder++;
    auto pos = std::upper_bound(_items.begin(), _items.end(), item, [](const Item& x, const Item& y) {
        return x.Start != y.Start ? x.Start < y.Start : x.Order < y.Order;
    });
    double end = item.Start + (item.Tween ? ChildSpan(*item.Tween) : 0.0);
    _items.insert(pos, std::move(item));
    _length = std::max(_length, end);
    _duration = static_cast<float>(_length);
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (!Adopt(tween)) return false;
    // Taken before Add grows _length, so a following Join starts together with this tween.
    _lastAppendStart = _length;
    Add({_length, 0, tween, nullptr});
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (!Adopt(tween)) return false;
    Add({_lastAppendStart, 0, tween, nullptr});
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!Adopt(tween)) return false;
    Add({at > 0 ? at : 0, 0, tween, nullptr});
    return true;
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!CanBuild()) return false;
    // A Join after an interval lines up with the interval's start: at length 3, an interval of 1
    // makes the length 4, yet the joined tween starts at 3.
    _lastAppendStart = _length;
    _length += seconds > 0 ? seconds : 0;
    _duration = static_cast<float>(_length);
    return true;
}

bool SequenceCore::AppendCallback(Callback callback) {
    if (!CanBuild()) return false;
    // _lastAppendStart is left alone, so a Join after a callback still pairs with the tween or
    // interval appended before it.
    Add({_length, 0, nullptr, std::move(callback)});
    return true;
}

bool SequenceCore::InsertCallback(double at, Callback callback) {
    if (!CanBuild()) return false;
    Add({at > 0 ? at : 0, 0, nullptr, std::move(callback)});
    return true;
}

void SequenceCore::PlayRange(std::int64_t loop, double a, double b, bool loopStart, bool quiet) {
    bool reversed = IsBackwardLoop(loop);
    double d = _length;
    // A yoyo loop on its way back mirrors the times: with length 4, the stretch from 1 to 3
    // becomes 3 to 1 and runs through BackwardItems. When the clock itself runs backwards, such a
    // loop plays its items forwards.
    double ta = reversed ? d - a : a;
    double tb = reversed ? d - b : b;
    if (loopStart && loop > 0 && _loopType == LoopType::Restart) ResetChildren();
    if (!_active) return;
    if (tb > ta || (tb == ta && loopStart && !reversed)) {
        // In later yoyo loops, callbacks at time 0 already ran as the previous loop came back to
        // 0, so they are not run again.
        bool includeStart = loopStart && (loop == 0 || _loopType == LoopType::Restart);
        ForwardItems(ta, tb, includeStart, quiet);
    } else if (tb < ta) {
        BackwardItems(ta, tb, quiet);
    }
}

// Plays the items from a to b (a <= b) in time order. Callbacks at times in (a, b]
// run, and also those at a when the pass starts a loop.
void SequenceCore::ForwardItems(double a, double b, bool includeStart, bool quiet) {
    // Items are read by index and copied before anything runs: a callback that kills
    // the sequence clears the list.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        double start = item.Start;
        if (item.Tween) {
            if (b + TimeEpsilon < start) continue;
            auto t = item.Tween;
            double span = ChildSpan(*t);
            // A started tween that ended before this stretch already stands at its end. One that
            // never started is still moved, so it is not skipped.
            if (a > start + span + TimeEpsilon && t->_startFired) continue;
            // The child's clock counts from its own start and includes its delay: for a start of 1
            // and a span of 2, b = 2.5 gives 1.5 and b = 4 gives 2.
            t->MoveTo(std::clamp(b - start, 0.0, span), quiet);
        } else {
            // Leaving out a keeps a callback on the border of two moves from running twice: at
            // time 1 it runs in the move that ends at 1, not in the one that begins there.
            bool after = includeStart ? start >= a - TimeEpsilon : start > a + TimeEpsilon;
            if (!after || start > b + TimeEpsilon || quiet) continue;
            Callback fn = item.Fn;
            Fire(fn);
        }
        if (!_active) return;
    }
}

// Plays the items from a back to b (a > b) in reverse time order. Callbacks at times
// in [b, a) run.
void SequenceCore::BackwardItems(double a, double b, bool quiet) {
    for (std::size_t i = _items.size(); i-- > 0;) {
        const Item& item = _items[i];
        double start = item.Start;
        if (item.Tween) {
            auto t = item.Tween;
            // A child that was never started has changed nothing, so there is nothing to take
            // back.
            if (!t->_startFired && t->_time <= 0) continue;
            if (a + TimeEpsilon < start) continue;
            t->MoveTo(std::clamp(b - start, 0.0, ChildSpan(*t)), quiet);
        } else {
            if (start < b - TimeEpsilon || start >= a - TimeEpsilon || quiet) continue;
            Callback fn = item.Fn;
            Fire(fn);
        }
        if (!_active) return;
    }
}

// Puts every nested tween back to its start, latest first, for a new loop.
void SequenceCore::ResetChildren() {
    // When several tweens drive the same value, the earliest one is reset last and its start value
    // is the one that stands. The quiet move also clears each child's started flag, so OnStart
    // runs again in the new loop.
    for (std::size_t i = _items.size(); i-- > 0;) {
        auto& t = _items[i].Tween;
        if (t && (t->_startFired || t->_time > 0)) t->MoveTo(0, true);
        if (!_active) return;
    }
}

void SequenceCore::OnKilled(bool quiet) {
    // Works on a copy, because callbacks of the children run during this loop and must not affect
    // the list being walked.
    auto items = _items;
    for (auto& item : items) {
        if (item.Tween && item.Tween->_active) {
            auto& t = item.Tween;
            t->_nested = false;  // lets Kill run on it
            if (quiet) t->KillQuietly();
            else t->Kill(false);
        }
    }
}

void SequenceCore::ReleaseResources() {
    TweenCore::ReleaseResources();
    _items.clear();
}

}  // namespace Engine::TweenInternal
