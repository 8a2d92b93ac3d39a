#pragma once
// The gifts unlocked for the gift features, one bit per gift. Not part of the player
// record.
#include <cstdint>

#include "Core/BitField64.h"
#include "GameBase/GiftKey.h"

namespace GameModels {

class GiftUnlockRegistry {
public:
    GiftUnlockRegistry() = default;
    explicit GiftUnlockRegistry(std::uint64_t bits) : _data(bits) {}

    Core::BitField64 ExposeData() const { return _data; }
    std::uint64_t Flat() const { return _data.GetValue(); }
    bool IsUnlocked(GameBase::GiftKey key) const { return _data[GameBase::GiftKeyUtils::ToIndex(key)]; }
    void Unlock(GameBase::GiftKey key) { _data.Set(GameBase::GiftKeyUtils::ToIndex(key)); }

private:
    Core::BitField64 _data{};
};

}  // namespace GameModels
