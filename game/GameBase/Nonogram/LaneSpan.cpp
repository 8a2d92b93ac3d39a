/*
 * Writes a block as its two bounds; the second is one past its last cell.
 */
#include "GameBase/Nonogram/LaneSpan.h"

#include "Core/SmallNumberUtils.h"

namespace GameBase::Nonogram {

std::string LaneSpan::ToString() const {
    return Core::SmallNumberUtils::ToStringSmallNumber(Begin) + ":" + Core::SmallNumberUtils::ToStringSmallNumber(End);
}

}  // namespace GameBase::Nonogram
