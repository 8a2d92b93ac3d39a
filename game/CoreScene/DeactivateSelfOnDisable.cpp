/*
 * Switches the object's own active flag off unless it is off already.
 */
#include "CoreScene/DeactivateSelfOnDisable.h"

#include "engine/Scene/GameObject.h"

namespace Core {

void DeactivateSelfOnDisable::OnDisable() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

}  // namespace Core
