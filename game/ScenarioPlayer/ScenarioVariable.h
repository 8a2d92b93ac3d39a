#pragma once
// A value of a story command that is either given at once or bound later: a variable
// with an id takes the container's binding of T under that id when it is resolved.
#include <optional>
#include <string>
#include <string_view>

#include "GameBase/CatType.h"
#include "engine/DI/DiContainer.h"

namespace ScenarioPlayer {

template <class T>
class ScenarioVariable {
public:
    ScenarioVariable() = default;
    static ScenarioVariable FromValue(T value) {
        ScenarioVariable v;
        v._value = value;
        return v;
    }
    static ScenarioVariable FromId(std::string id) {
        ScenarioVariable v;
        v._id = std::move(id);
        return v;
    }

    // The binding of T under the id (a missing binding throws the container's error),
    // or the value when no id is set.
    T Resolve(Engine::DiContainer& container) const {
        if (!_id) return _value;
        return *container.Resolve<T>(*_id);
    }
    const std::optional<std::string>& Id() const { return _id; }
    const T& Value() const { return _value; }

private:
    T _value{};
    std::optional<std::string> _id;
};

class ScenarioVariableFactory {
public:
    // "$name" becomes a variable with that whole text as id; any other text must be a
    // CatType member name (exact) and becomes a value.
    static ScenarioVariable<GameBase::CatType> CreateCatType(std::string_view rawText);
};

}  // namespace ScenarioPlayer
