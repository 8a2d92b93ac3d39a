#pragma once
// A set of interiors of one cat's room: the cat and a 64-bit word, bit i being
// interior index i.
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "Core/BitField64.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorKey.h"

namespace GameBase {

struct InteriorBitField {
    GameBase::CatType CatType = GameBase::CatType::Normal;
    Core::BitField64 BitField{};

    InteriorBitField() = default;
    // The empty set of that cat's room.
    explicit InteriorBitField(GameBase::CatType cat) : CatType(cat) {}
    InteriorBitField(GameBase::CatType cat, Core::BitField64 bits) : CatType(cat), BitField(bits) {}

    int Count() const { return BitField.CountBits(); }
    bool operator[](InteriorIndex index) const { return BitField[static_cast<int>(index)]; }

    void Set(InteriorIndex index) { BitField.Set(static_cast<int>(index)); }
    void Unset(InteriorIndex index) { BitField.Unset(static_cast<int>(index)); }
    // Empties the set; the cat stays.
    void UnsetAll() { BitField = Core::BitField64{}; }

    // Whether every interior of the other set is in this one; the cats are not compared.
    bool Includes(const InteriorBitField& other) const { return BitField.Includes(other.BitField); }

    // The lowest member; the empty set gives 255, which names no interior.
    InteriorIndex First() const {
        return static_cast<InteriorIndex>(static_cast<std::uint8_t>(BitField.LSBIndex()));
    }

    // Every operator keeps the cat of the left operand.
    friend InteriorBitField operator&(const InteriorBitField& a, const InteriorBitField& b) {
        return {a.CatType, a.BitField & b.BitField};
    }
    friend InteriorBitField operator|(const InteriorBitField& a, const InteriorBitField& b) {
        return {a.CatType, a.BitField | b.BitField};
    }
    friend InteriorBitField operator|(const InteriorBitField& a, InteriorIndex index) {
        InteriorBitField r = a;
        r.Set(index);
        return r;
    }
    friend InteriorBitField operator-(const InteriorBitField& a, const InteriorBitField& b) {
        return {a.CatType, a.BitField - b.BitField};
    }

    // The same cat and the same bits.
    friend bool operator==(const InteriorBitField& a, const InteriorBitField& b) {
        return a.CatType == b.CatType && a.BitField == b.BitField;
    }
    bool Equals(const InteriorBitField& other) const { return *this == other; }
    int GetHashCode() const {
        return static_cast<int>(static_cast<std::uint32_t>(BitField.GetHashCode()) ^
                                (static_cast<std::uint32_t>(CatType) * 397u));
    }

    // Walks the member indices in ascending order without allocating.
    using Iterator = Core::TypedBitIterator<std::uint64_t, InteriorIndex>;
    Iterator begin() const { return Iterator(BitField.GetValue()); }
    Iterator end() const { return Iterator(0); }
    Core::BitField64::Enumerator GetEnumerator() const { return BitField.GetEnumerator(); }

    // The bits in base 2, 64 characters.
    std::string ToString() const { return BitField.ToString(); }
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::InteriorBitField> {
    std::size_t operator()(const GameBase::InteriorBitField& s) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(s.GetHashCode()));
    }
};
