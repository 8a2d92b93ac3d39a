/*
 * Keeps the two scene names in one place as compile-time strings.
 */
#pragma once

namespace GameBase {

struct SceneNames {
    static constexpr const char* BootingScene = "BootingScene";
    static constexpr const char* TowerScene = "TowerScene";
};

}  // namespace GameBase
