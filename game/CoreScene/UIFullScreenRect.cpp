/*
 * Fits the object's rectangle to the screen once, at Start, and skips objects without a
 * RectTransform.
 */
#include "CoreScene/UIFullScreenRect.h"

#include "CoreScene/UIFullScreenUtils.h"
#include "engine/Scene/GameObject.h"

namespace Core {

void UIFullScreenRect::Start() {
    if (auto* rect = gameObject()->rectTransform()) UIFullScreenUtils::MatchTransform(*rect);
}

}  // namespace Core
