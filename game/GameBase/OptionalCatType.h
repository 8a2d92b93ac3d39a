#pragma once
// Optional cats. OptionalCatType is the one used throughout; OptionalCatTypeLegacy
// keeps the cat as an optional integer and serves the gift features.
#include <cstdint>
#include <optional>
#include <string>

#include "Core/IOptional.h"
#include "Core/OptionalInt.h"
#include "GameBase/CatType.h"

namespace GameBase {

class OptionalCatType final : public Core::IOptional<CatType> {
public:
    constexpr OptionalCatType() = default;
    constexpr OptionalCatType(const OptionalCatType&) = default;
    constexpr OptionalCatType& operator=(const OptionalCatType&) = default;
    constexpr OptionalCatType(CatType cat) : _hasValue(true), _value(cat) {}  // NOLINT: implicit by design
    constexpr OptionalCatType(std::optional<CatType> cat)  // NOLINT: implicit by design
        : _hasValue(cat.has_value()), _value(cat.value_or(CatType::Normal)) {}

    bool HasValue() const override { return _hasValue; }
    // Throws InvalidOperation when empty, as reading an empty nullable does.
    CatType Value() const override;
    // Stores the cat and marks the value present.
    void SetValue(CatType cat) override {
        _value = cat;
        _hasValue = true;
    }

    constexpr std::optional<CatType> ToNullable() const {
        return _hasValue ? std::optional<CatType>(_value) : std::nullopt;
    }
    constexpr operator std::optional<CatType>() const { return ToNullable(); }  // NOLINT: implicit by design

    // Equal when both are absent, or both present with the same cat.
    friend constexpr bool operator==(const OptionalCatType& a, std::optional<CatType> b) { return a.ToNullable() == b; }

    // The empty text when absent, otherwise the cat's name.
    std::string ToString() const { return _hasValue ? CatTypeUtils::ToStringFast(_value) : std::string(); }

private:
    bool _hasValue = false;
    CatType _value = CatType::Normal;
};

class OptionalCatTypeLegacy {
public:
    OptionalCatTypeLegacy() = default;
    OptionalCatTypeLegacy(std::optional<CatType> cat)  // NOLINT: implicit by design
        : _container(cat ? std::optional<int>(static_cast<int>(*cat)) : std::nullopt) {}

    bool HasValue() const { return _container.HasValue(); }
    // The held integer as a cat; throws NullReference when empty, as OptionalInt does.
    CatType Value() const { return static_cast<CatType>(static_cast<std::uint8_t>(_container.Value())); }
    // No explicit conversion to CatType: with one, std::optional<CatType>(legacy) would
    // pick the optional's converting constructor and throw for an empty value. Use Value().
    operator std::optional<CatType>() const {  // NOLINT: implicit by design
        return HasValue() ? std::optional<CatType>(Value()) : std::nullopt;
    }
    // "null" when absent, otherwise the cat's name.
    std::string ToString() const { return HasValue() ? CatTypeUtils::ToStringFast(Value()) : std::string("null"); }

private:
    Core::OptionalInt _container{};
};

}  // namespace GameBase
