/*
 * Keeps one checked bit per key and calls the registered handlers when asked to notify. Set calls
 * its handlers even for a bit that was already on; Unset and Clear call theirs whenever no bit is
 * left, even if none was on before. Both handler lists take their ids from one counter.
 */
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"

#include <algorithm>

#include "Core/Exceptions.h"

namespace GameFeature::Achievement {

int FulfilledAchievementStorage::CheckedIndex(GameBase::AchievementKey key) {
    const int index = GameBase::AchievementKeyUtils::ToIndex(key);
    // Indexes 0 to 31 pass. An index of 32 would still fit in 64 bits, so the limit has to be
    // tested here.
    if (index < 0 || index >= KeyCount) throw Core::ArgumentOutOfRangeException("key", index);
    return index;
}

bool FulfilledAchievementStorage::operator[](GameBase::AchievementKey key) const { return _data[CheckedIndex(key)]; }

void FulfilledAchievementStorage::Set(GameBase::AchievementKey key, bool notify) {
    _data.Set(CheckedIndex(key));
    if (!notify) return;
    // A copy: a handler may add or remove handlers.
    const auto handlers = _onSet;
    // A handler removed during this loop is still called this time; one added waits for the next
    // Set.
    for (const auto& [id, handler] : handlers) handler(key);
}

void FulfilledAchievementStorage::Unset(GameBase::AchievementKey key, bool notify) {
    _data.Unset(CheckedIndex(key));
    if (notify && !(_data.GetValue() != 0)) {
        const auto handlers = _onCleared;
        for (const auto& [id, handler] : handlers) handler();
    }
}

void FulfilledAchievementStorage::Clear(bool notify) {
    _data = Core::BitField64();
    if (notify) {
        const auto handlers = _onCleared;
        for (const auto& [id, handler] : handlers) handler();
    }
}

int FulfilledAchievementStorage::AddOnSet(std::function<void(GameBase::AchievementKey)> handler) {
    _onSet.emplace_back(_nextId, std::move(handler));
    return _nextId++;
}

void FulfilledAchievementStorage::RemoveOnSet(int id) {
    std::erase_if(_onSet, [id](const auto& entry) { return entry.first == id; });
}

int FulfilledAchievementStorage::AddOnCleared(std::function<void()> handler) {
    _onCleared.emplace_back(_nextId, std::move(handler));
    return _nextId++;
}

void FulfilledAchievementStorage::RemoveOnCleared(int id) {
    std::erase_if(_onCleared, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace GameFeature::Achievement
