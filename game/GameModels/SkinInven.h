#pragma once
// The owned skins of one kind: bit k of the mask means that the skin with key value k
// is owned. TowerSkinInven and NonogramSkinInven share this shape.
#include <bit>
#include <cstdint>
#include <iterator>
#include <string>

#include "Core/BitField32.h"
#include "Core/DebugLogger.h"

namespace GameModels {

template <class Key>
class SkinInven {
public:
    constexpr SkinInven() = default;
    constexpr explicit SkinInven(std::uint32_t mask) : _mask(mask) {}

    std::uint32_t Flat() const { return _mask.GetValue(); }
    int Count() const { return _mask.CountBits(); }
    bool Has(Key key) const { return _mask[static_cast<int>(key)]; }
    bool NotHas(Key key) const { return !Has(key); }

    // The owned key values in ascending order.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Key;
        using difference_type = std::ptrdiff_t;
        using pointer = const Key*;
        using reference = Key;
        Iterator() = default;
        explicit Iterator(std::uint32_t rest) : _rest(rest) {}
        Key operator*() const { return static_cast<Key>(std::countr_zero(_rest)); }
        Iterator& operator++() {
            _rest &= _rest - 1;
            return *this;
        }
        bool operator==(const Iterator& o) const { return _rest == o._rest; }

    private:
        std::uint32_t _rest = 0;
    };
    Iterator begin() const { return Iterator(Flat()); }
    Iterator end() const { return Iterator(0); }

    bool operator==(const SkinInven&) const = default;

protected:
    // Owning it already logs "이미 소유한 스킨입니다: " and the key's name first.
    void Own(Key key, const Core::DebugLogger& logger, const std::string& name) {
        if (Has(key)) logger.Error("이미 소유한 스킨입니다: " + name);
        _mask.Set(static_cast<int>(key));
    }

private:
    Core::BitField32 _mask{};
};

}  // namespace GameModels
