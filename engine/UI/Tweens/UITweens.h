#pragma once
// Fade and colour tween shortcuts for the presentation layer's colourable things: UI
// graphics (images, raw images, texts), canvas groups and sprite renderers.
//
// As with the transform shortcuts (engine/Tween/TransformTweens.h), each tween starts
// from the current value when it starts (after its delay), is bound to its component
// (SetTarget(&component), so Tweens::Kill(&component) stops it) and is killed quietly,
// without touching the component, once the component has been destroyed. A fade
// changes only the alpha; a colour tween changes all four channels.
#include "engine/Core/Math.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

namespace Engine {

Tweener<float> DOFade(Graphic& graphic, float endAlpha, float duration);
Tweener<float> DOFade(CanvasGroup& group, float endAlpha, float duration);
Tweener<float> DOFade(SpriteRenderer& renderer, float endAlpha, float duration);

Tweener<Color> DOColor(Graphic& graphic, Color end, float duration);
Tweener<Color> DOColor(SpriteRenderer& renderer, Color end, float duration);

}  // namespace Engine
