/*
 * Writes a lane as axis name, colon and index, as LevelData's exception text needs.
 */
#include "GameBase/Nonogram/Lane.h"

#include "Core/SmallNumberUtils.h"

namespace GameBase::Nonogram {

std::string Lane::ToString() const {
    return LaneAxisUtils::ToStringFast(Axis) + ":" + Core::SmallNumberUtils::ToStringSmallNumber(Index);
}

}  // namespace GameBase::Nonogram
