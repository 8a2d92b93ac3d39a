#pragma once
// Interiors: the furniture of one cat's room. InteriorIndex numbers an interior within
// its room; InteriorKey names one interior of the whole game as cat x 100 + index.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Core/IIntLike.h"
#include "GameBase/CatType.h"

namespace GameBase {

// An interior's number within its cat's room, from First (0); a room holds at most 64.
enum class InteriorIndex : std::uint8_t { First = 0 };

class InteriorIndexUtils {
public:
    // "00" to "99"; an index above 99 throws IndexOutOfRange.
    static const std::string& ToStringFast(InteriorIndex index);
    // The index as an array index (debug builds stop on 64 or more, such as the 255
    // of an empty set's First).
    static int ToIndex(InteriorIndex index);
    static constexpr InteriorIndex FromIndex(int index) {
        return static_cast<InteriorIndex>(static_cast<std::uint8_t>(index));
    }
    static constexpr std::uint64_t ToMask(InteriorIndex index) {
        return std::uint64_t{1} << (static_cast<unsigned>(index) % 64u);
    }
};

// How the shop sees one interior.
enum class InteriorOwnState : std::int32_t {
    Locked = 0,
    Unlocked = 1,
    Owned = 2,
};

class InteriorKey final : public Core::IIntLike {
public:
    constexpr InteriorKey() = default;
    constexpr explicit InteriorKey(std::uint16_t value) : _value(value) {}
    // Cat x 100 + index; not explicit, so {cat, index} converts.
    constexpr InteriorKey(GameBase::CatType cat, InteriorIndex index)
        : _value(static_cast<std::uint16_t>(static_cast<unsigned>(cat) * 100u + static_cast<unsigned>(index))) {}
    constexpr InteriorKey(const InteriorKey&) = default;
    constexpr InteriorKey& operator=(const InteriorKey&) = default;

    constexpr explicit operator std::uint16_t() const { return _value; }

    constexpr GameBase::CatType CatType() const { return static_cast<GameBase::CatType>(_value / 100); }
    constexpr InteriorIndex Index() const { return static_cast<InteriorIndex>(_value % 100); }
    constexpr std::pair<GameBase::CatType, InteriorIndex> Deconstruct() const { return {CatType(), Index()}; }

    constexpr std::uint16_t GetRawValue() const { return _value; }
    // IIntLike: the raw value as an int; Assign keeps the low 16 bits.
    int GetValue() const override { return _value; }
    void Assign(int value) override { _value = static_cast<std::uint16_t>(value); }

    friend constexpr bool operator==(const InteriorKey& a, const InteriorKey& b) { return a._value == b._value; }
    bool Equals(const InteriorKey& other) const { return *this == other; }
    int GetHashCode() const { return _value; }

    // "Rock:05".
    std::string ToString() const;

private:
    std::uint16_t _value = 0;
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::InteriorKey> {
    std::size_t operator()(const GameBase::InteriorKey& k) const noexcept { return k.GetRawValue(); }
};
