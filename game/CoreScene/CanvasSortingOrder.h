#pragma once
// Sorting orders of the game's overriding canvases.
#include "CoreScene/CanvasType.h"

namespace Core {

class CanvasSortingOrder {
public:
    static constexpr int Activity = 10;
    static constexpr int Dialog = 25;
    static constexpr int Popup = 28;
    static constexpr int MoneyWidgetOverride = 30;
    static constexpr int Effect = 50;

    // Effect 50, Popup 28; another value throws for "canvasType" with the value.
    static int GetSortingOrder(CanvasType canvasType);
};

}  // namespace Core
