/*
 * Builds the flow results that command players hand back, each with one field set and the other
 * left null, and hashes them by pointer identity so that the hash agrees with operator==.
 */
#include "ScenarioPlayer/CommandControl.h"

namespace ScenarioPlayer {

CommandControl CommandControl::CreateForceExecuteNext(CommandListPtr commands) {
    CommandControl c;
    c._forceExecuteNext = std::move(commands);
    return c;
}

CommandControl CommandControl::CreateForceExecuteNext(ScenarioCommandList commands) {
    return CreateForceExecuteNext(std::make_shared<const ScenarioCommandList>(std::move(commands)));
}

CommandControl CommandControl::CreateSkipUtil(Predicate predicate) {
    CommandControl c;
    c._skipUntil = std::make_shared<const Predicate>(std::move(predicate));
    return c;
}

std::size_t CommandControl::GetHashCode() const {
    const std::size_t a = _forceExecuteNext ? std::hash<const void*>{}(_forceExecuteNext.get()) : 0;
    const std::size_t b = _skipUntil ? std::hash<const void*>{}(_skipUntil.get()) : 0;
    // The factor keeps the two fields from counting alike; a default control hashes to 0.
    return (a * 397) ^ b;
}

}  // namespace ScenarioPlayer
