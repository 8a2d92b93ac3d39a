#pragma once
// Steps over the set bits of an unsigned word in ascending order without
// allocating; shared by the bit-set types. Position -1 is before the first member;
// the copy of the word is kept shifted so that its bit 0 lies just above the
// position.
#include <bit>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <limits>

namespace Core {

template <std::unsigned_integral Word>
class BitEnumerator {
public:
    constexpr explicit BitEnumerator(Word data) : _data(data), _index(-1) {}
    constexpr int Current() const { return _index; }
    constexpr bool MoveNext() {
        if (_data == 0) return false;
        const int d = std::countr_zero(_data) + 1;
        // A step over the top bit would shift by the full width: nothing is left.
        _data = d >= std::numeric_limits<Word>::digits ? Word{0} : static_cast<Word>(_data >> d);
        _index += d;
        return true;
    }
    // Back to position -1; members already passed are not restored.
    constexpr void Reset() { _index = -1; }
    constexpr void Dispose() { _index = -1; }

private:
    Word _data;
    int _index;
};

// Range-for support over the same stepping.
template <std::unsigned_integral Word>
class BitIterator {
public:
    constexpr explicit BitIterator(Word data) : _e(data) { _more = _e.MoveNext(); }
    constexpr BitIterator() : _e(0), _more(false) {}
    constexpr int operator*() const { return _e.Current(); }
    constexpr BitIterator& operator++() { _more = _e.MoveNext(); return *this; }
    constexpr bool operator==(const BitIterator& o) const { return !_more && !o._more; }

private:
    BitEnumerator<Word> _e;
    bool _more;
};

}  // namespace Core

namespace Core {

// An input iterator over the set bits of a word, lowest first, giving each bit's
// index as a value of T (an enumeration of indices such as a cat type). Clears the
// lowest bit on each step, so it never shifts by the full width.
template <std::unsigned_integral Word, class T>
class TypedBitIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;
    TypedBitIterator() = default;
    explicit TypedBitIterator(Word rest) : _rest(rest) {}
    T operator*() const { return static_cast<T>(std::countr_zero(_rest)); }
    TypedBitIterator& operator++() {
        _rest &= static_cast<Word>(_rest - 1);
        return *this;
    }
    TypedBitIterator operator++(int) {
        TypedBitIterator t = *this;
        ++*this;
        return t;
    }
    bool operator==(const TypedBitIterator& o) const { return _rest == o._rest; }

private:
    Word _rest = 0;
};

}  // namespace Core
