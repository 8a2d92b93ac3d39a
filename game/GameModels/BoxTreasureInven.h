#pragma once
// The treasures collected for one cat. A cat has three, collected in index order, so
// treasure i is owned exactly when i is below the count.
#include <cstdint>
#include <optional>

#include "GameBase/CatType.h"
#include "GameBase/TreasureKey.h"

namespace GameModels {

class BoxTreasureInven {
public:
    static constexpr int MaxCount = GameBase::TreasureIndexUtils::TreasureCount;

    explicit BoxTreasureInven(GameBase::CatType owner) : Owner(owner) {}
    BoxTreasureInven(GameBase::CatType owner, std::uint8_t count) : Owner(owner), _count(count) {}

    GameBase::CatType Owner;

    int Count() const { return _count; }
    bool IsAllCollected() const { return _count == MaxCount; }
    bool Owns(GameBase::TreasureIndex index) const { return static_cast<int>(index) < _count; }
    // Collects the next treasure; the index is not used, treasures come in order. The
    // count stops at three, the most a stored record may hold.
    void Add(GameBase::TreasureIndex) {
        if (_count < MaxCount) ++_count;
    }
    bool TryGetTreasureToCollect(GameBase::TreasureIndex& index) const {
        if (_count < MaxCount) {
            index = static_cast<GameBase::TreasureIndex>(_count);
            return true;
        }
        index = GameBase::TreasureIndex{};
        return false;
    }
    std::optional<GameBase::TreasureIndex> GetTreasureToCollect() const {
        GameBase::TreasureIndex index;
        if (TryGetTreasureToCollect(index)) return index;
        return std::nullopt;
    }

    std::uint8_t Flat() const { return _count; }

    bool operator==(const BoxTreasureInven&) const = default;

private:
    std::uint8_t _count = 0;
};

}  // namespace GameModels
