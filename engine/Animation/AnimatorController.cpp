/*
 * Builds the state machine data that animators run, either piece by piece through the Add methods
 * or from JSON through FromJson. Names are hashed as states and parameters are added, and lookups
 * of states compare those hashes. FromJson fills a new controller in file order, derives missing
 * state lengths, and runs Validate at the end, once every name that could be referred to is known.
 * Any failure on the way is logged and gives null, so callers never receive a half-built
 * controller.
 */
#include "engine/Animation/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/Log.h"

namespace Engine {

namespace {

// Names must match exactly, including case. The exception for an unknown one ends in FromJson's
// handler and rejects the whole controller, as it does for ParseMode.
AnimatorControllerParameterType ParseType(const std::string& s) {
    if (s == "Float") return AnimatorControllerParameterType::Float;
    if (s == "Int") return AnimatorControllerParameterType::Int;
    if (s == "Bool") return AnimatorControllerParameterType::Bool;
    if (s == "Trigger") return AnimatorControllerParameterType::Trigger;
    throw std::runtime_error("unknown parameter type \"" + s + "\"");
}

AnimatorConditionMode ParseMode(const std::string& s) {
    if (s == "If") return AnimatorConditionMode::If;
    if (s == "IfNot") return AnimatorConditionMode::IfNot;
    if (s == "Greater") return AnimatorConditionMode::Greater;
    if (s == "Less") return AnimatorConditionMode::Less;
    if (s == "Equals") return AnimatorConditionMode::Equals;
    if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
    throw std::runtime_error("unknown condition mode \"" + s + "\"");
}

// Only "to" and each condition's "parameter" are required. With no other fields the transition
// ignores exit time, and a condition tests that its parameter is set.
AnimatorStateTransition ParseTransition(const nlohmann::json& j) {
    AnimatorStateTransition t;
    t.destinationState = j.at("to").get<std::string>();
    t.hasExitTime = j.value("hasExitTime", false);
    t.exitTime = j.value("exitTime", 1.0f);
    if (j.contains("conditions")) {
        for (const auto& c : j["conditions"]) {
            AnimatorCondition cond;
            cond.parameter = c.at("parameter").get<std::string>();
            cond.mode = ParseMode(c.value("mode", std::string("If")));
            cond.threshold = c.value("threshold", 0.0f);
            t.conditions.push_back(std::move(cond));
        }
    }
    return t;
}

}  // namespace

// Accepts the hash of the plain name or of the "<layer>.<name>" path. If two states share a hash,
// the one added first is found.
const AnimatorState* AnimatorControllerLayer::FindState(int hash) const {
    for (const auto& s : states) {
        if (s.nameHash == hash || s.fullPathHash == hash) return &s;
    }
    return nullptr;
}

// An unknown default name is not an error: the first state is used instead. Null means the layer
// has no states.
const AnimatorState* AnimatorControllerLayer::DefaultState() const {
    if (states.empty()) return nullptr;
    if (!defaultState.empty()) {
        if (const auto* s = FindState(Animator::StringToHash(defaultState))) return s;
    }
    return &states.front();
}

AnimatorController::AnimatorController(std::string name) : Object(std::move(name)) {}

// The returned reference lasts only until the next AddParameter, which may move the vector's
// elements. AddLayer and AddState have the same limit.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.nameHash = Animator::StringToHash(name);
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    layers.push_back({});
    layers.back().name = std::move(name);
    return layers.back();
}

AnimatorState& AnimatorController::AddState(AnimatorControllerLayer& layer, std::string name, float length, bool loop) {
    AnimatorState s;
    s.nameHash = Animator::StringToHash(name);
    // "Idle" in layer "Base" is hashed as "Base.Idle". The layer's name is read now, so renaming
    // the layer later does not update this. Both hashes are taken before the name is moved away.
    s.fullPathHash = Animator::StringToHash(layer.name + "." + name);
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    layer.states.push_back(std::move(s));
    return layer.states.back();
}

// Returns the first problem found, or an empty string when there is none. Destinations are sought
// within the transition's own layer, by name or path, while parameters belong to the whole
// controller and are compared by name.
std::string AnimatorController::Validate() const {
    auto hasParam = [&](const std::string& n) {
        return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == n; });
    };
    for (const auto& layer : layers) {
        auto check = [&](const AnimatorStateTransition& t, const std::string& from) -> std::string {
            if (!layer.FindState(Animator::StringToHash(t.destinationState)))
                return "transition from \"" + from + "\" to missing state \"" + t.destinationState + "\"";
            for (const auto& c : t.conditions) {
                if (!hasParam(c.parameter)) return "condition on missing parameter \"" + c.parameter + "\"";
            }
            return {};
        };
        for (const auto& t : layer.anyStateTransitions) {
            if (auto e = check(t, "Any State"); !e.empty()) return e;
        }
        for (const auto& s : layer.states) {
            for (const auto& t : s.transitions) {
                if (auto e = check(t, s.name); !e.empty()) return e;
            }
        }
    }
    return {};
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view json, std::string name) {
    auto controller = std::make_shared<AnimatorController>(name);
    try {
        auto doc = nlohmann::json::parse(json);
        if (doc.contains("parameters")) {
            for (const auto& p : doc["parameters"]) {
                auto& param = controller->AddParameter(p.at("name").get<std::string>(),
                                                       ParseType(p.value("type", std::string("Float"))));
                if (p.contains("default")) {
                    const auto& d = p["default"];
                    // A JSON boolean sets the flag that bools and triggers use, so a trigger can
                    // start out set. Other values go by the declared type.
                    if (d.is_boolean()) param.defaultBool = d.get<bool>();
                    else if (param.type == AnimatorControllerParameterType::Int) param.defaultInt = d.get<int>();
                    else param.defaultFloat = d.get<float>();
                }
            }
        }
        for (const auto& l : doc.at("layers")) {
            auto& layer = controller->AddLayer(l.value("name", std::string("Base Layer")));
            layer.defaultState = l.value("defaultState", std::string());
            for (const auto& s : l.at("states")) {
                auto& state = controller->AddState(layer, s.at("name").get<std::string>());
                state.loop = s.value("loop", false);
                state.speed = s.value("speed", 1.0f);
                // Collects the latest curve key or event time, as the fallback when the file gives
                // no length.
                float length = 0;
                if (s.contains("curves")) {
                    for (const auto& [property, curve] : s["curves"].items()) {
                        state.curves.emplace_back(property, AnimationCurve::FromJson(curve));
                        length = std::max(length, state.curves.back().second.Duration());
                    }
                }
                if (s.contains("events")) {
                    for (const auto& e : s["events"]) {
                        AnimationEvent ev;
                        ev.time = e.at("time").get<float>();
                        ev.functionName = e.at("function").get<std::string>();
                        ev.stringParameter = e.value("string", std::string());
                        ev.floatParameter = e.value("float", 0.0f);
                        ev.intParameter = e.value("int", 0);
                        length = std::max(length, ev.time);
                        state.events.push_back(std::move(ev));
                    }
                    // FireEvents sends events in stored order, so they must be sorted by time.
                    // Events at the same time keep their order in the file.
                    std::stable_sort(state.events.begin(), state.events.end(),
                                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
                }
                // Curves ending at 0.5 and an event at 0.8 give 0.8; an explicit "length"
                // overrides that, and a state with neither curves nor events lasts 1 second.
                state.length = s.value("length", length > 0 ? length : 1.0f);
                // Animator divides by the length and wraps looped time with it, so it must be
                // positive. Written as a negation, the test also rejects NaN.
                if (!(state.length > 0)) throw std::runtime_error("state \"" + state.name + "\" has no length");
                if (s.contains("transitions")) {
                    for (const auto& t : s["transitions"]) state.transitions.push_back(ParseTransition(t));
                }
            }
            if (l.contains("anyStateTransitions")) {
                for (const auto& t : l["anyStateTransitions"]) layer.anyStateTransitions.push_back(ParseTransition(t));
            }
        }
        // Transitions may name states that appear later in the file, so references can be checked
        // only after all layers are read.
        if (auto error = controller->Validate(); !error.empty()) throw std::runtime_error(error);
    } catch (const std::exception& e) {
        Log::Error("Animator controller \"" + name + "\" is malformed: " + e.what());
        return nullptr;
    }
    return controller;
}

void AnimatorController::RegisterResourceDecoder() {
    // The text is a view of the byte buffer, not a copy. That suffices because FromJson has
    // finished parsing by the time it returns.
    Resources::RegisterDecoder<AnimatorController>({".controller"}, [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        return FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
    });
}

}  // namespace Engine
