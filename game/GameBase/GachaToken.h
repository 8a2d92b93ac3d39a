#pragma once
// An amount of gacha tokens, the currency of the gift gacha.
#include "GameBase/CurrencyType.h"
#include "GameBase/CurrencyValue.h"

namespace GameBase {

class GachaToken final : public CurrencyValue<GachaToken> {
public:
    using CurrencyValue<GachaToken>::CurrencyValue;
    static const GachaToken Zero;
    static constexpr GameBase::CurrencyType CurrencyType = GameBase::CurrencyType::GachaToken;
};

inline constexpr GachaToken GachaToken::Zero{0};

}  // namespace GameBase
