#pragma once
// The interiors owned in one cat's room: bit i of the set is interior index i.
#include <cstdint>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"

namespace GameModels {

class BoxInteriorInven {
public:
    static inline const Core::DebugLogger Logger{"BoxInteriorInven"};

    explicit BoxInteriorInven(GameBase::CatType cat) : _data(cat) {}
    BoxInteriorInven(GameBase::CatType cat, std::uint64_t bits) : _data(cat, Core::BitField64(bits)) {}

    int Count() const { return _data.Count(); }
    bool Owns(GameBase::InteriorIndex index) const { return _data[index]; }
    // Every interior of the set is owned; the set's cat is not compared.
    bool Owns(const GameBase::InteriorBitField& interiors) const { return _data.Includes(interiors); }
    int CountOwning(const GameBase::InteriorBitField& interiors) const { return (interiors & _data).Count(); }
    // The given set without the owned interiors, keeping the given set's cat.
    GameBase::InteriorBitField FilterOutOwned(const GameBase::InteriorBitField& interiors) const {
        return interiors - _data;
    }

    // Owning it already logs "이미 소유 중인 가구를 추가하려했습니다: " and the index.
    void Put(GameBase::InteriorIndex index);
    void Clear() { _data.UnsetAll(); }

    std::uint64_t Flat() const { return _data.BitField.GetValue(); }
    const GameBase::InteriorBitField& Expose() const { return _data; }

    // The owned interior indices in ascending order.
    GameBase::InteriorBitField::Iterator begin() const { return _data.begin(); }
    GameBase::InteriorBitField::Iterator end() const { return _data.end(); }

    bool operator==(const BoxInteriorInven&) const = default;

private:
    GameBase::InteriorBitField _data;
};

}  // namespace GameModels
