#pragma once
// The flow result of one story command. The default (no list, no predicate) goes on
// with the next command; a ForceExecuteNext list is played next as a nested list; a
// SkipUntil predicate skips forward to the first command after which it holds.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "ScenarioPlayer/ScenarioCommand.h"

namespace ScenarioPlayer {

class CommandControl {
public:
    using CommandListPtr = std::shared_ptr<const ScenarioCommandList>;
    using Predicate = std::function<bool(const ScenarioCommand&)>;
    using PredicatePtr = std::shared_ptr<const Predicate>;

    CommandControl() = default;

    static CommandControl CreateForceExecuteNext(CommandListPtr commands);
    static CommandControl CreateForceExecuteNext(ScenarioCommandList commands);
    static CommandControl CreateSkipUtil(Predicate predicate);

    const CommandListPtr& ForceExecuteNext() const { return _forceExecuteNext; }
    const PredicatePtr& SkipUntil() const { return _skipUntil; }
    bool IsDefault() const { return !_forceExecuteNext && !_skipUntil; }

    // Equal when both fields are the same objects.
    bool operator==(const CommandControl& other) const {
        return _forceExecuteNext == other._forceExecuteNext && _skipUntil == other._skipUntil;
    }
    bool operator!=(const CommandControl& other) const { return !(*this == other); }
    std::size_t GetHashCode() const;

private:
    CommandListPtr _forceExecuteNext;
    PredicatePtr _skipUntil;
};

}  // namespace ScenarioPlayer
