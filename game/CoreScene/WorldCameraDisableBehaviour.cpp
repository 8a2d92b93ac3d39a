/*
 * Takes a hold when enabled, unless its token is still valid, and releases and clears it when
 * disabled.
 */
#include "CoreScene/WorldCameraDisableBehaviour.h"

namespace Core {

void WorldCameraDisableBehaviour::OnEnable() {
    if (_token.IsInvalid()) _token = WorldCameraDisableFlag::Set();
}

void WorldCameraDisableBehaviour::OnDisable() {
    if (_token.IsValid()) {
        WorldCameraDisableFlag::Unset(_token);
        _token = {};
    }
}

}  // namespace Core
