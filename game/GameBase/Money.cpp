/*
 * Turns a tagged amount back into a typed one, checking the tag first so that one currency can't
 * pass for another.
 */
#include "GameBase/Money.h"

#include "Core/Exceptions.h"

namespace GameBase {

Money::operator Gold() const {
    if (CurrencyType != GameBase::CurrencyType::Gold) throw Core::Exception("CurrencyType is not Gold");
    return Gold(Amount);
}

Money::operator GachaToken() const {
    if (CurrencyType != GameBase::CurrencyType::GachaToken) throw Core::Exception("CurrencyType is not GachaToken");
    return GachaToken(Amount);
}

}  // namespace GameBase
