#include "GameBase/InteriorKey.h"

#include "Core/SmallNumberUtils.h"
#include "GameBase/IndexCheck.h"

namespace GameBase {

const std::string& InteriorIndexUtils::ToStringFast(InteriorIndex index) {
    // The shared two-digit texts stop at 99 with an index error.
    return Core::SmallNumberUtils::ToTwoDigits(static_cast<int>(index));
}

int InteriorIndexUtils::ToIndex(InteriorIndex index) { return CheckedIndex(static_cast<int>(index), 64); }

std::string InteriorKey::ToString() const {
    return CatTypeUtils::ToStringFast(CatType()) + ":" + InteriorIndexUtils::ToStringFast(Index());
}

}  // namespace GameBase
