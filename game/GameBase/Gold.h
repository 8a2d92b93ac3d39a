#pragma once
// An amount of gold. Besides the shared currency operations it can be scaled by an
// integer.
#include "GameBase/CurrencyValue.h"

namespace GameBase {

class Gold final : public CurrencyValue<Gold> {
public:
    using CurrencyValue<Gold>::CurrencyValue;
    static const Gold Zero;
    static const Gold One;

    friend constexpr Gold operator*(const Gold& g, int factor) { return Gold(CurrencyArithmetic::Mul(g.Raw(), factor)); }
};

inline constexpr Gold Gold::Zero{0};
inline constexpr Gold Gold::One{1};

}  // namespace GameBase
