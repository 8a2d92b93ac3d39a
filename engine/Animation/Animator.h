#pragma once
// Runs an AnimatorController on its object. Animators step once a frame in the Tweens
// phase after the tweens (so after Update and the task continuations, before
// LateUpdate), on game time or unscaled time: the current state's time moves on, its
// events between the previous and the new time are sent to every
// IAnimationEventReceiver on the object, then the first transition whose conditions
// hold is taken (the triggers it tested are consumed), and the state's keyframed
// properties are applied.
//
// A trigger stays set until a transition consumes it or ResetTrigger. A disabled
// animator forgets its state and parameters; enabled again, it starts over from the
// default states. Until its first step an animator has no current state (hash 0).
// A controller must not change while animators run it (they point into its states).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation/AnimatorController.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Cycles played: the fraction is the place in the current cycle; a state that does
    // not loop goes on past 1.
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;
    // True for the state's name or its "<layer>.<name>" path.
    bool IsName(std::string_view name) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    ~Animator() override;

    // CRC-32 of the text, as a signed 32-bit number.
    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return _controller; }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode m) { _updateMode = m; }

    // Unknown parameters (or one of another type) log a warning and change nothing.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int id, bool v);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int id, int v);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    // Whether a trigger is set (waiting to be consumed).
    bool IsTriggerSet(int id) const;

    // Switches the layer (-1: the first) to the state at the next step, at that
    // normalised time. An unknown state logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Steps by dt seconds now (Update(0) applies a Play and the pose at once).
    void Update(float dt);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const { return static_cast<int>(_layers.size()); }

    // Every enabled animator steps by its clock (what the frame does).
    static void StepAll(float gameDelta, float unscaledDelta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        int Hash;
        AnimatorControllerParameterType Type;
        float Float;
        int Int;
        bool Bool;
    };
    struct LayerState {
        const AnimatorState* Current = nullptr;
        float Time = 0;         // seconds into the state (at its speed)
        bool JustEntered = false;
        const AnimatorState* Pending = nullptr;
        float PendingNormalized = 0;
    };
    void ResetRuntime();
    Param* FindParam(int hash, AnimatorControllerParameterType type, const char* what);
    const Param* FindParamConst(int hash) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void Enter(LayerState& layer, const AnimatorState* state, float time);
    void FireEvents(const AnimatorState& state, float from, float to, bool includeFrom);
    void ApplyPose(const LayerState& layer);

    std::shared_ptr<AnimatorController> _controller;
    std::vector<Param> _params;
    std::vector<LayerState> _layers;
    float _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _listed = false;
};

// Completes at the first frame check (one a frame, in the Tasks phase) at which the
// short-name hash of the layer's current state equals the hash; at once when it
// already does. A state's "<layer>.<name>" path hash does not match.
Task<void> WaitUntilAnimatorState(Animator& animator, int stateHash, int layer = 0);
// The same with the hash of the state's name.
Task<void> WaitUntilAnimatorState(Animator& animator, std::string stateName, int layer = 0);
// Completes once the short-name hash of the layer's current state differs from the hash.
Task<void> WaitWhileAnimatorState(Animator& animator, int stateHash, int layer = 0);

}  // namespace Engine
