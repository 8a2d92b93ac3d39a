#pragma once
// The gold and pencil widgets drawn with the UI kit: a cream pill with the currency
// icon at its left end (the particles' anchor) and the number; the pencil widget has
// the time to the next pencil under its count. A fallback pair, hidden until an earn
// effect needs it, sits under the same parent.
#include <memory>
#include <string>

#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "engine/Core/Math.h"

namespace Engine {
class Transform;
}

namespace GameUIBase {

class GoldWidget;
class PencilWidget;

class MoneyWidgetTemplates {
public:
    // Registered with the registry while active (MoneyWidgetRegisterBehaviour).
    static GoldWidget* CreateGoldWidget(Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 position,
                                        std::shared_ptr<GameModels::DisplayValues> values);
    static PencilWidget* CreatePencilWidget(Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 position,
                                            std::shared_ptr<GameModels::DisplayValues> values,
                                            std::shared_ptr<const GameModels::PencilState> pencilState);
    // The fallback pair (registered as the fallback for as long as it exists), at alpha 0.
    static void CreateFallbackWidgets(Engine::Transform* parent, std::shared_ptr<GameModels::DisplayValues> values,
                                      std::shared_ptr<const GameModels::PencilState> pencilState);
};

}  // namespace GameUIBase
