#pragma once
// Hides the tower's cats while held (they fade out): the tower's cat-hide flag. The
// shop and the delivery run without it where none is bound.
#include "GameUtils/SceneFlagActions.h"

namespace GameFeature::InteriorDeliveryFlow {

using ICatActorHideFlag = GameUtils::ICatActorHideFlag;

}  // namespace GameFeature::InteriorDeliveryFlow
