#pragma once
// An amount tagged with its currency, for code that handles any currency.
#include <cstdint>
#include <string>
#include <utility>

#include "GameBase/CurrencyType.h"
#include "GameBase/GachaToken.h"
#include "GameBase/Gold.h"
#include "GameBase/Pencil.h"

namespace GameBase {

struct Money {
    GameBase::CurrencyType CurrencyType = GameBase::CurrencyType::Gold;
    std::int32_t Amount = 0;

    constexpr Money() = default;
    // Not explicit, so {type, amount} converts.
    constexpr Money(GameBase::CurrencyType type, std::int32_t amount) : CurrencyType(type), Amount(amount) {}
    constexpr Money(const Gold& gold) : CurrencyType(GameBase::CurrencyType::Gold), Amount(gold.Raw()) {}  // NOLINT
    constexpr Money(const Pencil& pencil) : CurrencyType(GameBase::CurrencyType::Pencil), Amount(pencil.Raw()) {}  // NOLINT
    constexpr Money(const GachaToken& token)  // NOLINT: implicit by design
        : CurrencyType(GameBase::CurrencyType::GachaToken), Amount(token.Raw()) {}

    constexpr std::pair<GameBase::CurrencyType, std::int32_t> Deconstruct() const { return {CurrencyType, Amount}; }

    // The amount as gold; throws "CurrencyType is not Gold" for another currency.
    explicit operator Gold() const;
    // The amount as gacha tokens; throws "CurrencyType is not GachaToken" otherwise.
    // There is deliberately no conversion to Pencil: read Amount.
    explicit operator GachaToken() const;

    // The amount in decimal; the currency is not shown.
    std::string ToString() const { return std::to_string(Amount); }
};

}  // namespace GameBase
