#pragma once
// A sequence: a timeline of nested tweens and callbacks, itself a tween (delay,
// loops, callbacks, controls). Make one with Tweens::Sequence().
//
// - Append puts a tween at the current end of the sequence; Join puts it at the
//   start of the part appended last (so both run together); Insert puts it at a
//   given time. AppendInterval lengthens the sequence by a pause; AppendCallback and
//   InsertCallback run a function when the sequence reaches their time.
// - The sequence's duration is the latest end among its parts (a part's end: its
//   start + its delay + its duration x loops). Endless loops of a part count as one.
// - A nested tween is driven only by the sequence: it captures its start value when
//   the sequence reaches it (so a part appended after another starts where the
//   other ended), its own callbacks run as the sequence plays it, and its own
//   controls and time mode are ignored. Killing the sequence kills its parts.
// - Parts reached in one step run in time order; parts at the same time in the order
//   they were added. A callback runs once each time the sequence passes its time.
// - Parts can be added only before the sequence starts, and a tween only while it is
//   not running, not killed and not part of another sequence; otherwise the call
//   changes nothing.
// - A sequence runs its timeline linearly (it has no ease of its own).
#include <functional>

#include "engine/Tween/Tween.h"

namespace Engine {

class Sequence : public TweenHandle<Sequence, TweenInternal::SequenceCore> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenInternal::SequenceCore> core) : TweenHandle(std::move(core)) {}

    Sequence& Append(const Tween& tween) {
        if (_core) _core->Append(tween.CorePtr());
        return *this;
    }
    Sequence& Join(const Tween& tween) {
        if (_core) _core->Join(tween.CorePtr());
        return *this;
    }
    Sequence& Insert(float atPosition, const Tween& tween) {
        if (_core) _core->Insert(atPosition, tween.CorePtr());
        return *this;
    }
    Sequence& AppendInterval(float seconds) {
        if (_core) _core->AppendInterval(seconds);
        return *this;
    }
    Sequence& AppendCallback(std::function<void()> callback) {
        if (_core) _core->AppendCallback(std::move(callback));
        return *this;
    }
    Sequence& InsertCallback(float atPosition, std::function<void()> callback) {
        if (_core) _core->InsertCallback(atPosition, std::move(callback));
        return *this;
    }
};

}  // namespace Engine
