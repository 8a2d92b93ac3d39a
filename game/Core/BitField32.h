#pragma once
// A set of indices 0 to 31 held in one unsigned 32-bit word; index i is the bit of
// value 2^i. Several sets are saved as the bare word, so this numbering is part of
// the save format. Index arguments are taken modulo 32 (Set(32) sets bit 0).
#include <bit>
#include <cstdint>
#include <string>

#include "Core/BitEnumerator.h"

namespace Core {

class BitField32 {
public:
    static const BitField32 All;

    // Ascending members without allocating (see BitEnumerator.h).
    using Enumerator = BitEnumerator<std::uint32_t>;
    using Iterator = BitIterator<std::uint32_t>;

    constexpr BitField32() = default;
    constexpr explicit BitField32(std::uint32_t word) : _data(word) {}
    constexpr explicit BitField32(std::int32_t word) : _data(static_cast<std::uint32_t>(word)) {}

    static constexpr BitField32 Single(int index) { return BitField32(Mask(index)); }

    constexpr bool operator[](int index) const { return (_data & Mask(index)) != 0; }
    constexpr std::uint32_t GetValue() const { return _data; }
    constexpr bool Any() const { return _data != 0; }

    constexpr void Set(int index) { _data |= Mask(index); }
    constexpr void Set(BitField32 other) { _data |= other._data; }
    constexpr void Unset(int index) { _data &= ~Mask(index); }
    constexpr void Unset(BitField32 other) { _data &= ~other._data; }

    constexpr bool Overlaps(BitField32 other) const { return (_data & other._data) != 0; }
    // Every member of other is here (true for an empty other).
    constexpr bool Contains(BitField32 other) const { return (_data & other._data) == other._data; }
    // The members below n. The shift count (32 - n) is taken modulo 32, so n = 0
    // keeps every member, like n = 32.
    constexpr BitField32 TrimFrom(int n) const {
        const unsigned shift = static_cast<unsigned>(32 - n) & 31u;
        return BitField32(_data & (~0u >> shift));
    }

    constexpr int CountBits() const { return std::popcount(_data); }
    constexpr int LSBIndex() const { return _data == 0 ? -1 : std::countr_zero(_data); }
    constexpr int MSBIndex() const { return _data == 0 ? -1 : 31 - std::countl_zero(_data); }
    // The i-th lowest member from 0; -1 for a negative i; past the last member the
    // highest member (-1 when empty).
    constexpr int IndexOfITh(int i) const {
        if (i < 0) return -1;
        Enumerator e(_data);
        for (int step = 0; step <= i; ++step) {
            if (!e.MoveNext()) break;
        }
        return e.Current();
    }
    // A member drawn uniformly from the shared generator; always one draw, also when
    // empty (then -1).
    int Random() const;

    constexpr Enumerator GetEnumerator() const { return Enumerator(_data); }
    constexpr Iterator begin() const { return Iterator(_data); }
    constexpr Iterator end() const { return Iterator(); }

    // The word in base 2, 32 characters.
    std::string ToString() const;

    constexpr bool Equals(BitField32 other) const { return _data == other._data; }
    constexpr int GetHashCode() const { return static_cast<std::int32_t>(_data); }
    friend constexpr bool operator==(BitField32 a, BitField32 b) { return a._data == b._data; }

    friend constexpr BitField32 operator~(BitField32 a) { return BitField32(~a._data); }
    friend constexpr BitField32 operator|(BitField32 a, BitField32 b) { return BitField32(a._data | b._data); }
    // Members of a that are not in b.
    friend constexpr BitField32 operator-(BitField32 a, BitField32 b) { return BitField32(a._data & ~b._data); }

private:
    static constexpr std::uint32_t Mask(int index) { return 1u << (static_cast<unsigned>(index) & 31u); }

    std::uint32_t _data = 0;
};

inline constexpr BitField32 BitField32::All{0xFFFFFFFFu};

}  // namespace Core
