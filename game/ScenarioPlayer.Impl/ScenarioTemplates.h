#pragma once
// The story screens drawn with the UI kit and the "Scenario" atlas (assets-src/art/
// Scenario): the simple dialog ("DialogSimple"), the zoom dialog ("DialogZoom"), the
// divine message ("DivineMessage"), and the stage a story player works on (a dialog
// canvas with its dim layer and dialog root).
#include <memory>
#include <string_view>

#include "ScenarioPlayer.Impl/ScenarioPlayer.h"
#include "engine/Render/Texture.h"

namespace Engine {
class Transform;
}

namespace ScenarioPlayer {

class ScenarioTemplates {
public:
    // Registers the three templates by address in the current runtime.
    static void Register();
    // A dialog canvas (sorting order of dialogs) under parent (null: the active scene)
    // holding the dim layer (inactive) and the dialog root.
    static ScenarioPlayerStage CreateStage(Engine::Transform* parent = nullptr);
    // The sprite of that name in the "Scenario" atlas; null when missing.
    static std::shared_ptr<Engine::Sprite> Sprite(std::string_view name);
};

}  // namespace ScenarioPlayer
