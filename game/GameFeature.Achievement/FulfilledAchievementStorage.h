#pragma once
// The achievements whose current stage is reached but not yet claimed, one bit per
// key, with events when one is set and when none is left. Keys are checked against the
// 32 the record's achievement entries can hold: a key outside throws
// ArgumentOutOfRange ("key") instead of landing on another achievement's bit.
#include <functional>
#include <vector>

#include "Core/BitField64.h"
#include "GameBase/AchievementKey.h"

namespace GameFeature::Achievement {

class FulfilledAchievementStorage {
public:
    static constexpr int KeyCount = 32;

    bool operator[](GameBase::AchievementKey key) const;
    bool Any() const { return _data.GetValue() != 0; }
    void Set(GameBase::AchievementKey key, bool notify);
    void Unset(GameBase::AchievementKey key, bool notify);
    void Clear(bool notify);

    // Handlers are removed by the id their Add returned.
    int AddOnSet(std::function<void(GameBase::AchievementKey)> handler);
    void RemoveOnSet(int id);
    int AddOnCleared(std::function<void()> handler);
    void RemoveOnCleared(int id);

    static int CheckedIndex(GameBase::AchievementKey key);

private:
    Core::BitField64 _data;
    int _nextId = 1;
    std::vector<std::pair<int, std::function<void(GameBase::AchievementKey)>>> _onSet;
    std::vector<std::pair<int, std::function<void()>>> _onCleared;
};

}  // namespace GameFeature::Achievement
