#pragma once
// What the cat album has revealed about one cat, one bit per item: bit 0 the cat
// itself, bit r (1 to 4) the item unlocked at relationship level r, which for 3 is
// also the cat's secret and for 4 its diary. All five revealed is 31.
#include <cstdint>
#include <string>

#include "GameBase/Relationship.h"

namespace GameModels {

struct DiscoveredRelationshipMask {
    std::uint8_t _data = 0;

    constexpr DiscoveredRelationshipMask() = default;
    constexpr DiscoveredRelationshipMask(std::uint8_t data) : _data(data) {}  // NOLINT: implicit by design

    constexpr std::uint8_t GetValue() const { return _data; }

    constexpr bool IsCatDiscovered() const { return Bit(0); }
    constexpr bool IsTagRevealed(GameBase::Relationship r) const { return Bit(static_cast<int>(r)); }
    constexpr bool IsSecretRevealed() const { return Bit(3); }
    constexpr bool IsDiaryDiscovered() const { return Bit(4); }

    constexpr void MarkAsCatDiscovered() { SetBit(0); }
    constexpr void MarkAsTagDiscovered(GameBase::Relationship r) { SetBit(static_cast<int>(r)); }
    constexpr void MarkAsSecretDiscovered() { SetBit(3); }
    constexpr void MarkAsDiaryDiscovered() { SetBit(4); }
    constexpr void MarkAllDiscovered() { _data = 31; }

    // Some item up to the given level is still hidden (bit 5 is never required).
    constexpr bool HasUndiscoveredThing(GameBase::Relationship r) const {
        const int last = static_cast<int>(r) < 7 ? static_cast<int>(r) : 7;
        for (int b = 0; b <= last; ++b)
            if (b != 5 && !Bit(b)) return true;
        return false;
    }

    // The byte in base 2, eight digits.
    std::string ToString() const {
        std::string text(8, '0');
        for (int b = 0; b < 8; ++b)
            if (Bit(b)) text[static_cast<std::size_t>(7 - b)] = '1';
        return text;
    }

    constexpr bool operator==(const DiscoveredRelationshipMask&) const = default;

private:
    constexpr bool Bit(int b) const { return ((_data >> (b & 7)) & 1u) != 0; }
    constexpr void SetBit(int b) { _data = static_cast<std::uint8_t>(_data | (1u << (b & 7))); }
};

}  // namespace GameModels
