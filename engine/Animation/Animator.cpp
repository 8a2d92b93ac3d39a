/*
 * Steps state machines once a frame and writes their poses to the scene. Enabling an animator puts
 * it on a list held by the current runtime, and one frame handler walks that list through StepAll
 * into Update. For each layer, Update enters a default or requested state, advances its time,
 * sends the events passed, takes at most one transition and applies the curves. Layers point
 * straight into the controller's states, so replacing the controller rebuilds them. Event
 * receivers may destroy or alter the animator in the middle of a step, which is why Update checks
 * again after sending events.
 */
#include "engine/Animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Animation/AnimatedProperty.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

// The enabled animators of one runtime, stepped by one frame-loop handler.
struct AnimatorList {
    static constexpr int RuntimeRank = 500;
    std::vector<Animator*> Enabled;
    bool Installed = false;
};
std::vector<Animator*>& Enabled() { return Runtime::Current().Get<AnimatorList>().Enabled; }

// The flag sits beside the list in the runtime, so the handler is added once per runtime, on the
// first enable, however many animators follow.
void EnsureInstalled() {
    bool& installed = Runtime::Current().Get<AnimatorList>().Installed;
    if (installed) return;
    installed = true;
    // After the tweens, before LateUpdate: as late as the frame's own logic allows.
    FrameLoop::Main().Add(
        FramePhase::Tweens, [] { Animator::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); }, 1000);
}

// Built on the first call and then shared: entry i is the effect of byte i on the checksum after
// eight one-bit shifts, so StringToHash needs one lookup per character.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

// Hash 0 is what the info carries when a layer has no current state, and an empty name hashes to 0
// too, so 0 must not count as a match.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h != 0 && (h == shortNameHash || h == fullPathHash);
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = CrcTable()[(c ^ ch) & 0xFF] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

Animator::~Animator() {
    // The lookup can yield null, in which case there is no list left to leave. Otherwise the
    // pointer must go, or StepAll would call a destroyed animator.
    if (AnimatorList* s = Runtime::FindCurrent<AnimatorList>()) std::erase(s->Enabled, this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    ResetRuntime();
}

// Rebuilds parameters from the controller's defaults and gives every layer an empty state. The old
// layers must go because they point into the previous controller. Setting the same controller
// again is therefore a full restart.
void Animator::ResetRuntime() {
    _params.clear();
    _layers.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters)
        _params.push_back({p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    _layers.resize(_controller->layers.size());
}

void Animator::OnEnable() {
    EnsureInstalled();
    // A second entry would step the animator twice a frame.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Animator::OnDisable() {
    std::erase(Enabled(), this);
    // This refills the parameters instead of leaving them empty, and OnEnable does not reset
    // again. Values set, or a Play requested, while disabled therefore still count when the
    // animator is enabled.
    ResetRuntime();
}

// Used by the setters: hash and type must both match. The getters go through FindParamConst, which
// is silent, and return false or 0 on a mismatch.
Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type, const char* what) {
    for (auto& p : _params) {
        if (p.Hash == hash && p.Type == type) return &p;
    }
    Log::Warning(std::string("Animator has no ") + what + " parameter with hash " + std::to_string(hash), this);
    return nullptr;
}

const Animator::Param* Animator::FindParamConst(int hash) const {
    for (const auto& p : _params) {
        if (p.Hash == hash) return &p;
    }
    return nullptr;
}

void Animator::SetTrigger(int id) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Trigger, "trigger")) p->Bool = true;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Trigger, "trigger")) p->Bool = false;
}
void Animator::SetBool(int id, bool v) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Bool, "bool")) p->Bool = v;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParamConst(id);
    return p && p->Type == AnimatorControllerParameterType::Bool && p->Bool;
}
bool Animator::IsTriggerSet(int id) const {
    const Param* p = FindParamConst(id);
    return p && p->Type == AnimatorControllerParameterType::Trigger && p->Bool;
}
void Animator::SetFloat(int id, float v) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Float, "float")) p->Float = v;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParamConst(id);
    return p && p->Type == AnimatorControllerParameterType::Float ? p->Float : 0;
}
void Animator::SetInteger(int id, int v) {
    if (auto* p = FindParam(id, AnimatorControllerParameterType::Int, "int")) p->Int = v;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParamConst(id);
    return p && p->Type == AnimatorControllerParameterType::Int ? p->Int : 0;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!_controller) return;
    if (layer < 0) layer = 0;
    if (layer >= static_cast<int>(_layers.size())) {
        Log::Warning("Animator has no layer " + std::to_string(layer), this);
        return;
    }
    const AnimatorState* state = _controller->layers[static_cast<size_t>(layer)].FindState(stateHash);
    if (!state) {
        Log::Warning("Animator has no state with hash " + std::to_string(stateHash), this);
        return;
    }
    // Only recorded here and entered by the next Update, so of several Play calls before a step
    // the last one wins. The start is kept as a fraction: 0.5 in a state of length 4 becomes 2
    // seconds on entry.
    _layers[static_cast<size_t>(layer)].Pending = state;
    _layers[static_cast<size_t>(layer)].PendingNormalized = std::isnan(normalizedTime) ? 0 : normalizedTime;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return info;
    const LayerState& l = _layers[static_cast<size_t>(layer)];
    if (!l.Current) return info;
    info.shortNameHash = l.Current->nameHash;
    info.fullPathHash = l.Current->fullPathHash;
    info.length = l.Current->length;
    info.speed = l.Current->speed;
    info.loop = l.Current->loop;
    info.normalizedTime = l.Current->length > 0 ? l.Time / l.Current->length : 0;
    return info;
}

// All conditions must hold, and an unknown parameter makes the transition fail. An empty list
// holds, which leaves the decision to the exit time, if there is one.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = FindParamConst(StringToHash(c.parameter));
        if (!p) return false;
        float value = p->Type == AnimatorControllerParameterType::Float ? p->Float
                      : p->Type == AnimatorControllerParameterType::Int ? static_cast<float>(p->Int)
                                                                         : (p->Bool ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p->Bool; break;
            case AnimatorConditionMode::IfNot: ok = !p->Bool; break;
            case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = value < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Enter(LayerState& layer, const AnimatorState* state, float time) {
    layer.Current = state;
    layer.Time = time;
    // Makes the next step include an event placed exactly at the start time, which the usual
    // window leaves out.
    layer.JustEntered = true;
}

// Sends the events in the window after "from" up to and including "to"; "from" itself counts only
// just after entry. As each window starts where the last ended, an event on the border is sent
// once. In a loop of length 2 with an event at 0.5, the window 1.9 to 2.6 touches cycles 0 and 1,
// and only the event at 2.5 falls inside.
void Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeFrom) {
    if (state.events.empty() || to < from) return;
    std::vector<const AnimationEvent*> due;
    const float len = state.length;
    if (!state.loop) {
        for (const auto& e : state.events) {
            if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to && e.time <= len) due.push_back(&e);
        }
    } else {
        // Each cycle the window touches, in order.
        auto firstCycle = static_cast<long>(std::floor(from / len));
        auto lastCycle = static_cast<long>(std::floor(to / len));
        // The limit of 1000 cycles bounds the work when one step spans a great many loops; events
        // of later cycles are dropped.
        for (long cycle = firstCycle; cycle <= lastCycle && cycle - firstCycle < 1000; ++cycle) {
            for (const auto& e : state.events) {
                float at = static_cast<float>(cycle) * len + e.time;
                if ((includeFrom ? at >= from : at > from) && at <= to) due.push_back(&e);
            }
        }
    }
    if (due.empty()) return;
    auto receivers = GetComponents<IAnimationEventReceiver>();
    // The token outlives the animator, so it can still be read after a receiver has destroyed this
    // object.
    auto life = LifeToken();
    for (const AnimationEvent* e : due) {
        for (auto* r : receivers) {
            try {
                r->OnAnimationEvent(*e);
            } catch (const std::exception& ex) {
                // One receiver's exception is logged and does not keep the event from the others
                // or stop the step.
                Log::Exception(ex, this);
            }
            if (life->destroyed) return;
        }
    }
}

void Animator::ApplyPose(const LayerState& layer) {
    if (!layer.Current || layer.Current->curves.empty() || !gameObject()) return;
    const AnimatorState& s = *layer.Current;
    float t = layer.Time;
    // A loop wraps, so 5 seconds into a state of length 2 samples its curves at 1. Other states
    // hold their final pose once their time passes the end.
    if (s.loop) t = std::fmod(t, s.length);
    else t = std::min(t, s.length);
    for (const auto& [property, curve] : s.curves) AnimatedProperty::Apply(*gameObject(), property, curve.Evaluate(t));
}

void Animator::Update(float dt) {
    if (!_controller) return;
    // The copy also keeps the old states alive while FireEvents is still reading their events.
    const auto controller = _controller;  // events may replace it
    auto life = LifeToken();
    for (size_t i = 0; i < _layers.size() && i < controller->layers.size(); ++i) {
        const AnimatorControllerLayer& def = controller->layers[i];
        {
            LayerState& l = _layers[i];
            if (!l.Current) {
                if (const AnimatorState* first = def.DefaultState()) Enter(l, first, 0);
                else continue;
            }
            // Runs after the default state is entered but before time moves, so a Play made before
            // the first step replaces the default without sending any of its events.
            if (l.Pending) {
                Enter(l, l.Pending, l.PendingNormalized * l.Pending->length);
                l.Pending = nullptr;
            }
            const float prev = l.Time;
            const bool include = l.JustEntered;
            l.JustEntered = false;
            // Clamped so that time never runs backwards, even at a negative speed; FireEvents
            // sends nothing for a reversed window.
            l.Time += std::max(0.0f, dt * l.Current->speed * _speed);
            FireEvents(*l.Current, prev, l.Time, include);
        }
        // A receiver may have destroyed, disabled or re-pointed the animator.
        if (life->destroyed || _controller != controller || i >= _layers.size()) return;
        // Looked up afresh because a receiver may have caused a reset that rebuilt the layers.
        // After such a reset Current is null and the layer waits for the next step.
        LayerState& l = _layers[i];
        if (!l.Current) continue;
        auto take = [&](const AnimatorStateTransition& t) {
            // Exit time counts in cycles from entry: 0.75 in a state of length 2 holds the
            // transition back until 1.5 seconds. In a loop it stays satisfied in later cycles.
            if (t.hasExitTime && l.Time / l.Current->length < t.exitTime) return false;
            if (!ConditionsHold(t)) return false;
            const AnimatorState* dest = def.FindState(StringToHash(t.destinationState));
            if (!dest) return false;
            // Triggers are cleared only once the move is certain, so a transition that fails
            // leaves them set. Triggers this transition does not name keep waiting.
            for (const auto& c : t.conditions) {
                for (auto& p : _params) {
                    if (p.Type == AnimatorControllerParameterType::Trigger && p.Hash == StringToHash(c.parameter))
                        p.Bool = false;
                }
            }
            // Events for this step have already been sent, so the new state's event at time 0 goes
            // out in the next one.
            Enter(l, dest, 0);
            return true;
        };
        bool moved = false;
        for (const auto& t : def.anyStateTransitions) {
            // Without this, a condition that stays true would restart the current state every
            // step.
            if (t.destinationState == l.Current->name) continue;
            if ((moved = take(t))) break;
        }
        if (!moved) {
            for (const auto& t : l.Current->transitions) {
                // Taking a transition changes Current while this loop walks the old state's list,
                // so it stops at once; this also limits a layer to one transition a step.
                if (take(t)) break;
            }
        }
        // Comes last so that a state just entered shows its first pose in the same frame.
        ApplyPose(l);
    }
}

void Animator::StepAll(float gameDelta, float unscaledDelta) {
    if (!Enabled().empty()) FrameLoop::Main().RequestFrame();  // enabled animators animate
    // Stepping can enable, disable or destroy animators. The copy keeps the iteration valid, and
    // each pointer is looked up in the live list before use. Animators enabled during the pass
    // wait for the next one.
    auto copy = Enabled();
    for (Animator* a : copy) {
        if (std::find(Enabled().begin(), Enabled().end(), a) == Enabled().end()) continue;
        a->Update(a->_updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : gameDelta);
    }
}

// The raw pointer is used only after the token shows the animator still exists; its destruction
// ends the wait with a cancellation.
Task<void> WaitUntilAnimatorState(Animator& animator, int stateHash, int layer) {
    Animator* target = &animator;
    auto life = animator.LifeToken();
    return WaitUntil([target, life, stateHash, layer]() -> bool {
        if (life->destroyed) throw OperationCanceledException();
        return target->GetCurrentAnimatorStateInfo(layer).shortNameHash == stateHash;
    });
}

Task<void> WaitUntilAnimatorState(Animator& animator, std::string stateName, int layer) {
    return WaitUntilAnimatorState(animator, Animator::StringToHash(stateName), layer);
}

// The condition already holds while the state has not been entered. Right after Play the old state
// is still current, so wait for the new state to begin before waiting for it to end.
Task<void> WaitWhileAnimatorState(Animator& animator, int stateHash, int layer) {
    Animator* target = &animator;
    auto life = animator.LifeToken();
    return WaitUntil([target, life, stateHash, layer]() -> bool {
        if (life->destroyed) throw OperationCanceledException();
        return target->GetCurrentAnimatorStateInfo(layer).shortNameHash != stateHash;
    });
}

}  // namespace Engine
