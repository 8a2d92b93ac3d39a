#pragma once
// The gifts a cat likes most, one bit per gift, for the gift-giving feature. Nothing
// saves it with the player record.
#include <cstdint>

#include "Core/BitField64.h"
#include "GameBase/CatType.h"
#include "GameBase/GiftKey.h"
#include "GameData/GiftTable.h"

namespace GameModels {

class CatFavoriteRegistry {
public:
    CatFavoriteRegistry() = default;
    explicit CatFavoriteRegistry(std::uint64_t bits) : _data(bits) {}

    Core::BitField64 ExposeData() const { return _data; }
    std::uint64_t Flat() const { return _data.GetValue(); }
    bool Contains(GameBase::GiftKey key) const { return _data[GameBase::GiftKeyUtils::ToIndex(key)]; }
    void TryAdd(GameBase::GiftKey key) { _data.Set(GameBase::GiftKeyUtils::ToIndex(key)); }

private:
    Core::BitField64 _data{};
};

class CatFavoriteRegistryUtils {
public:
    // Sets the gift's bit only when the gift's favourite cat is the given cat.
    static void TryAdd(CatFavoriteRegistry& registry, const GameData::GiftInfo& gift, GameBase::CatType cat) {
        if (gift.FavoriteCat.HasValue() && gift.FavoriteCat.Value() == cat) registry.TryAdd(gift.Key());
    }
};

}  // namespace GameModels
