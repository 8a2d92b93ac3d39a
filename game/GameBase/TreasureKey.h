#pragma once
// Treasures and their shards: each cat owns three treasures; treasure i is a square
// picture puzzle of (i + 2) x (i + 2) shards, numbered row by row from 0.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "GameBase/CatType.h"

namespace GameBase {

enum class TreasureIndex : std::uint8_t {};
enum class ShardIndex : std::uint8_t {};

class TreasureIndexUtils {
public:
    static constexpr int TreasureCount = 3;
    static constexpr int GetShardCount(TreasureIndex i) { return GetPuzzleBoardSize(i) * GetPuzzleBoardSize(i); }
    static constexpr int GetPuzzleBoardSize(TreasureIndex i) { return static_cast<int>(i) + 2; }
    // The index into a cat's treasures (debug builds stop on 3 or more).
    static int GetArrayIndex(TreasureIndex i);
    static std::string ToStringFast(TreasureIndex i) { return std::to_string(static_cast<int>(i)); }
};

struct TreasureKey {
    CatType Owner = CatType::Normal;
    TreasureIndex Index{};

    constexpr TreasureKey() = default;
    // Not explicit, so {cat, index} converts; the integer form keeps the low byte.
    constexpr TreasureKey(CatType owner, TreasureIndex index) : Owner(owner), Index(index) {}
    constexpr TreasureKey(CatType owner, int index)
        : Owner(owner), Index(static_cast<TreasureIndex>(static_cast<std::uint8_t>(index))) {}

    constexpr std::pair<CatType, TreasureIndex> Deconstruct() const { return {Owner, Index}; }

    constexpr bool operator==(const TreasureKey&) const = default;
    bool Equals(const TreasureKey& other) const { return *this == other; }
    constexpr int GetHashCode() const { return static_cast<int>(Owner) * 100 + static_cast<int>(Index); }

    // "Rock:1".
    std::string ToString() const;
};

class ShardIndexUtils {
public:
    static std::string ToStringFast(ShardIndex s) { return std::to_string(static_cast<int>(s)); }
    static constexpr ShardIndex FromArrayIndex(int index) {
        return static_cast<ShardIndex>(static_cast<std::uint8_t>(index));
    }
    // The puzzle cell of the shard: (column, row) = (s mod size, s / size).
    static constexpr std::pair<int, int> ToTileCoord(ShardIndex s, int boardSize) {
        return {static_cast<int>(s) % boardSize, static_cast<int>(s) / boardSize};
    }
};

struct ShardKey {
    CatType Owner = CatType::Normal;
    GameBase::TreasureIndex TreasureIndex{};
    GameBase::ShardIndex ShardIndex{};

    constexpr ShardKey() = default;
    constexpr ShardKey(CatType owner, GameBase::TreasureIndex treasure, GameBase::ShardIndex shard)
        : Owner(owner), TreasureIndex(treasure), ShardIndex(shard) {}
    // Not explicit, so {treasureKey, shard} converts.
    constexpr ShardKey(GameBase::TreasureKey treasure, GameBase::ShardIndex shard)
        : Owner(treasure.Owner), TreasureIndex(treasure.Index), ShardIndex(shard) {}

    constexpr std::tuple<CatType, GameBase::TreasureIndex, GameBase::ShardIndex> Deconstruct() const {
        return {Owner, TreasureIndex, ShardIndex};
    }
    constexpr GameBase::TreasureKey TreasureKey() const { return {Owner, TreasureIndex}; }

    constexpr bool operator==(const ShardKey&) const = default;

    // "Owner=Rock TreasureIndex=2 ShardIndex=7".
    std::string ToString() const;
};

// A shard key or nothing; both fields are public and set independently. An absent key
// stores zeros.
struct OptionalShardKey {
    bool HasValue = false;
    ShardKey Value{};

    constexpr OptionalShardKey() = default;
    constexpr OptionalShardKey(std::optional<ShardKey> key)  // NOLINT: implicit by design
        : HasValue(key.has_value()), Value(key.value_or(ShardKey{})) {}
    constexpr operator std::optional<ShardKey>() const {  // NOLINT: implicit by design
        return HasValue ? std::optional<ShardKey>(Value) : std::nullopt;
    }
    // Writes the stored key and returns HasValue.
    constexpr bool TryGetValue(ShardKey& key) const {
        key = Value;
        return HasValue;
    }
    // "null" when absent, otherwise the key's text.
    std::string ToString() const { return HasValue ? Value.ToString() : std::string("null"); }
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::TreasureKey> {
    std::size_t operator()(const GameBase::TreasureKey& k) const noexcept {
        return static_cast<std::size_t>(k.GetHashCode());
    }
};
