/*
 * Passes a tap on to the listeners of OnTap, skipping the call when there are none.
 */
#include "FrameworkScene/TapHandler.h"

namespace Framework {

void TapHandler::HandleOnTap() {
    if (OnTap.ListenerCount() > 0) OnTap.Invoke(gameObject());
}

}  // namespace Framework
