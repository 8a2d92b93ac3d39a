/*
 * Formats a cell as text, X before Y, with no space after the comma.
 */
#include "GameBase/Nonogram/Coord.h"

#include "Core/SmallNumberUtils.h"

namespace GameBase::Nonogram {

std::string Coord::ToString() const {
    std::string s = "(";
    s += Core::SmallNumberUtils::ToStringSmallNumber(X);
    s += ',';
    s += Core::SmallNumberUtils::ToStringSmallNumber(Y);
    s += ')';
    return s;
}

}  // namespace GameBase::Nonogram
