#pragma once
// Between the two ways of naming a level: by play-order position and by theme. The two
// conversions are inverse over the whole catalogue.
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"

namespace GameBase::Nonogram {

class NonogramLevelConverter {
public:
    static NonogramThemeLevelKey ToThemeLevelKey(NonogramLevelKey key);
    static NonogramLevelKey ToLevelKey(NonogramThemeLevelKey key);
};

}  // namespace GameBase::Nonogram
