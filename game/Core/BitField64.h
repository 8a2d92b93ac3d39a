#pragma once
// A set of indices 0 to 63 held in one unsigned 64-bit word; index i is the bit of
// value 2^i. Saved as the bare word, so this numbering is part of the save format.
// Index arguments are taken modulo 64.
#include <bit>
#include <cstdint>
#include <string>

#include "Core/BitEnumerator.h"

namespace Core {

class BitField64 {
public:
    static const BitField64 All;

    // Ascending members without allocating (see BitEnumerator.h).
    using Enumerator = BitEnumerator<std::uint64_t>;
    using Iterator = BitIterator<std::uint64_t>;

    constexpr BitField64() = default;
    constexpr explicit BitField64(std::uint64_t word) : _data(word) {}

    static constexpr BitField64 Single(int index) { return BitField64(Mask(index)); }

    constexpr bool operator[](int index) const { return (_data & Mask(index)) != 0; }
    constexpr std::uint64_t GetValue() const { return _data; }
    constexpr explicit operator std::uint64_t() const { return _data; }

    constexpr void Set(int index) { _data |= Mask(index); }
    constexpr void Set(BitField64 other) { _data |= other._data; }
    constexpr void Unset(int index) { _data &= ~Mask(index); }
    constexpr void Unset(BitField64 other) { _data &= ~other._data; }

    constexpr bool Overlaps(BitField64 other) const { return (_data & other._data) != 0; }
    // Every member of other is here (true for an empty other).
    constexpr bool Includes(BitField64 other) const { return (_data & other._data) == other._data; }
    // The members below n; the shift count (64 - n) is taken modulo 64.
    constexpr BitField64 TrimFrom(int n) const {
        const unsigned shift = static_cast<unsigned>(64 - n) & 63u;
        return BitField64(_data & (~std::uint64_t{0} >> shift));
    }

    constexpr int CountBits() const { return std::popcount(_data); }
    constexpr int LSBIndex() const { return _data == 0 ? -1 : std::countr_zero(_data); }
    constexpr int IndexOfITh(int i) const {
        if (i < 0) return -1;
        Enumerator e(_data);
        for (int step = 0; step <= i; ++step) {
            if (!e.MoveNext()) break;
        }
        return e.Current();
    }
    // One draw from the shared generator, also when empty (then -1).
    int Random() const;

    constexpr Enumerator GetEnumerator() const { return Enumerator(_data); }
    constexpr Iterator begin() const { return Iterator(_data); }
    constexpr Iterator end() const { return Iterator(); }

    // The word in base 2, 64 characters.
    std::string ToString() const;
    // The members in ascending order joined by "," ("" when empty).
    std::string ToStringIndexJoined() const;

    constexpr bool Equals(BitField64 other) const { return _data == other._data; }
    constexpr int GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(_data) ^ static_cast<std::uint32_t>(_data >> 32));
    }
    friend constexpr bool operator==(BitField64 a, BitField64 b) { return a._data == b._data; }

    friend constexpr BitField64 operator~(BitField64 a) { return BitField64(~a._data); }
    friend constexpr BitField64 operator|(BitField64 a, BitField64 b) { return BitField64(a._data | b._data); }
    friend constexpr BitField64 operator|(BitField64 a, std::uint64_t mask) { return BitField64(a._data | mask); }
    friend constexpr BitField64 operator&(BitField64 a, BitField64 b) { return BitField64(a._data & b._data); }
    friend constexpr BitField64 operator-(BitField64 a, BitField64 b) { return BitField64(a._data & ~b._data); }

private:
    static constexpr std::uint64_t Mask(int index) {
        return std::uint64_t{1} << (static_cast<unsigned>(index) & 63u);
    }

    std::uint64_t _data = 0;
};

inline constexpr BitField64 BitField64::All{~std::uint64_t{0}};

}  // namespace Core
