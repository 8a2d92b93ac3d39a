#pragma once
// The state machine an Animator runs, as data (JSON) or built in code: parameters
// (float, int, bool, trigger), and layers of named states. A state has a length, a loop
// flag, a speed, keyframed properties (AnimatedProperty.h) and animation events; its
// transitions lead to another state when all their conditions hold (and, with an exit
// time, once its normalised time has reached it). A layer's any-state transitions are
// checked first, from every state. Transitions are instant.
//
//   {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Open", "type": "Bool"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Hidden",
//      "anyStateTransitions": [{"to": "Hidden", "conditions": [{"parameter": "Reset", "mode": "If"}]}],
//      "states": [
//        {"name": "Hidden", "loop": true},
//        {"name": "Show", "length": 0.5, "curves": {"scale.x": [[0, 0], [0.5, 1]]},
//         "events": [{"time": 0.5, "function": "Emit", "string": "Shown"}],
//         "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
//        ...]}]}
// Condition modes: If, IfNot (bools and triggers), Greater, Less, Equals, NotEqual.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation/AnimationCurve.h"
#include "engine/Animation/AnimationEvent.h"
#include "engine/Core/Object.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;       // of the name
    int fullPathHash = 0;   // of "<layer>.<name>"
    float length = 1;       // seconds of one cycle at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<std::pair<std::string, AnimationCurve>> curves;
    std::vector<AnimationEvent> events;
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    const AnimatorState* FindState(int hash) const;  // by name or full-path hash
    const AnimatorState* DefaultState() const;
};

class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string name = {});
    // Null and an error logged (with the controller's name) when malformed: bad JSON,
    // an unknown parameter type or condition mode, a transition to a missing state or
    // a condition on a missing parameter.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view json, std::string name);
    // Adds the ".controller" decoder to the built-in resources.
    static void RegisterResourceDecoder();

    // Building in code (names are hashed here).
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string name);
    AnimatorState& AddState(AnimatorControllerLayer& layer, std::string name, float length = 1, bool loop = false);
    // Checks that transitions and conditions name what exists; the error text, or empty.
    std::string Validate() const;

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
};

}  // namespace Engine
