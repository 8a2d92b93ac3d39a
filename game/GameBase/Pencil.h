#pragma once
// An amount of pencils, the energy spent to start levels. Besides the shared currency
// operations it can be negated.
#include "GameBase/CurrencyValue.h"

namespace GameBase {

class Pencil final : public CurrencyValue<Pencil> {
public:
    using CurrencyValue<Pencil>::CurrencyValue;
    static const Pencil Zero;
    static const Pencil One;
    static const Pencil Two;

    friend constexpr Pencil operator-(const Pencil& p) { return Pencil(CurrencyArithmetic::Neg(p.Raw())); }
};

inline constexpr Pencil Pencil::Zero{0};
inline constexpr Pencil Pencil::One{1};
inline constexpr Pencil Pencil::Two{2};

}  // namespace GameBase
