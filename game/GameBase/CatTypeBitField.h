#pragma once
// A set of cats, one bit per cat value. Its flat form is the bare 32-bit word, which is
// how the player record stores cat sets.
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "Core/BitField32.h"
#include "GameBase/CatType.h"

namespace GameBase {

class CatTypeBitField {
public:
    constexpr CatTypeBitField() = default;
    constexpr explicit CatTypeBitField(std::uint32_t word) : _data(word) {}
    constexpr explicit CatTypeBitField(Core::BitField32 bits) : _data(bits) {}

    std::uint32_t Flat() const { return _data.GetValue(); }
    Core::BitField32 GetValue() const { return _data; }

    int Count() const { return _data.CountBits(); }
    bool operator[](CatType cat) const { return _data[static_cast<int>(cat)]; }
    bool Any() const { return _data.Any(); }

    void Set(CatType cat) { _data.Set(static_cast<int>(cat)); }
    void Unset(CatType cat) { _data.Unset(static_cast<int>(cat)); }
    void Unset(CatTypeBitField other) { _data.Unset(other._data); }

    // One member drawn uniformly. An empty set gives the value 255, which names no
    // cat: callers test Count or Any first.
    CatType Random() const { return static_cast<CatType>(static_cast<std::uint8_t>(_data.Random())); }

    friend CatTypeBitField operator|(CatTypeBitField set, CatType cat) {
        set.Set(cat);
        return set;
    }
    friend CatTypeBitField operator|(CatTypeBitField a, CatTypeBitField b) {
        a._data.Set(b._data);
        return a;
    }
    friend bool operator==(CatTypeBitField a, CatTypeBitField b) { return a.Flat() == b.Flat(); }
    bool Equals(CatTypeBitField other) const { return *this == other; }
    int GetHashCode() const { return static_cast<int>(Flat()); }

    // Walks the member cats in ascending value order without allocating.
    using Iterator = Core::TypedBitIterator<std::uint32_t, CatType>;
    Iterator begin() const { return Iterator(Flat()); }
    Iterator end() const { return Iterator(0); }
    // The bit set's own enumerator over the member indices.
    Core::BitField32::Enumerator GetEnumerator() const { return _data.GetEnumerator(); }

    // "[ Normal, Rock ]"; the empty set prints "[  ]".
    std::string ToString() const;

private:
    Core::BitField32 _data{};
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::CatTypeBitField> {
    std::size_t operator()(GameBase::CatTypeBitField s) const noexcept { return s.Flat(); }
};
