#pragma once
// What the mission information popup is opened with, besides the mission key.
namespace GameUtils {

struct MissionInfoPopupOptions {
    // Show only the single confirm button, whatever the mission's state.
    bool ForceActiveSingleConfirmButton = false;
};

}  // namespace GameUtils
