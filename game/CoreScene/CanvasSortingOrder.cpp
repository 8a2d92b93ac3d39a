/*
 * Maps a canvas type to its sorting constant, which puts effects (50) above popups (28).
 */
#include "CoreScene/CanvasSortingOrder.h"

#include "Core/Exceptions.h"

namespace Core {

int CanvasSortingOrder::GetSortingOrder(CanvasType canvasType) {
    switch (canvasType) {
        case CanvasType::Effect: return Effect;
        case CanvasType::Popup: return Popup;
    }
    throw ArgumentOutOfRangeException("canvasType", static_cast<int>(canvasType));
}

}  // namespace Core
