#pragma once
// What each mission asks for: a set of interiors of the requester's room.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorBitField.h"

namespace GameData {

struct InteriorBatchKey {
    GameBase::CatType CatType = GameBase::CatType::Normal;
    std::uint8_t Index = 0;

    constexpr InteriorBatchKey() = default;
    constexpr InteriorBatchKey(GameBase::CatType catType, std::uint8_t index) : CatType(catType), Index(index) {}
    constexpr InteriorBatchKey(std::pair<GameBase::CatType, std::uint8_t> p) : CatType(p.first), Index(p.second) {}  // NOLINT: implicit by design
    constexpr std::pair<GameBase::CatType, std::uint8_t> Deconstruct() const { return {CatType, Index}; }
    constexpr bool operator==(const InteriorBatchKey&) const = default;
    constexpr int GetHashCode() const { return (static_cast<int>(CatType) * 397) ^ static_cast<int>(Index); }
    // "(Normal, 03)"
    std::string ToString() const;
};

class InteriorBatchInfo {
public:
    std::uint8_t Index = 0;
    GameBase::InteriorBitField Interiors;

    InteriorBatchInfo() = default;
    InteriorBatchInfo(std::uint8_t index, GameBase::InteriorBitField interiors) : Index(index), Interiors(interiors) {}

    InteriorBatchKey Key() const { return {Interiors.CatType, Index}; }
    GameBase::CatType CatType() const { return Interiors.CatType; }
    void SetCatType(GameBase::CatType cat) { Interiors.CatType = cat; }
    int Count() const { return Interiors.Count(); }
    bool Contains(GameBase::InteriorIndex interiorIndex) const { return Interiors[interiorIndex]; }

    // Share of the required interiors owned, 1 when all (or none are required).
    float CalculateProgress(const GameBase::InteriorBitField& owningInteriors) const;
    int CountInteriorsToCollect(const GameBase::InteriorBitField& owningInteriors) const;
};

class InteriorBatchTable {
public:
    std::vector<InteriorBatchInfo> _data;

    // The requirement of the first matching row; an empty set of the key's cat when none.
    GameBase::InteriorBitField operator[](const InteriorBatchKey& key) const;
    GameBase::InteriorBitField AllRequiredInteriorsByCat(GameBase::CatType cat) const;

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }

    static const Core::DebugLogger& Logger();
};

}  // namespace GameData

template <>
struct std::hash<GameData::InteriorBatchKey> {
    std::size_t operator()(const GameData::InteriorBatchKey& k) const noexcept {
        return static_cast<std::size_t>(static_cast<unsigned>(k.GetHashCode()));
    }
};
