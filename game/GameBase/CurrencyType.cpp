/*
 * Gives currency types their display text; the optional form defers to the plain one, so a present
 * but unlisted value throws.
 */
#include "GameBase/CurrencyType.h"

#include "Core/Exceptions.h"

namespace GameBase {

const std::string& CurrencyTypeUtils::ToStringFast(CurrencyType type) {
    // Static storage keeps the returned references valid after the call.
    static const std::string gold = "Gold", token = "GachaToken", pencil = "Pencil";
    switch (type) {
        case CurrencyType::Gold: return gold;
        case CurrencyType::GachaToken: return token;
        case CurrencyType::Pencil: return pencil;
    }
    throw Core::ArgumentOutOfRangeException("thiz", static_cast<int>(type));
}

std::string OptionalCurrencyType::ToString() const {
    return HasValue ? CurrencyTypeUtils::ToStringFast(Value) : std::string("null");
}

}  // namespace GameBase
