#pragma once
// The engine layers the game uses, their bit masks, and small helpers over them.
// Deliberately absent: the data-less markers for authoring tools (asset address, colour rectangle, sprite mesh).
#include <cstdint>

#include "engine/Scene/GameObject.h"

namespace Core {

enum class LayerIndex : int {
    Default = 0,
    UI = 5,
    Background = 7,
    ChoreItem = 8,
    CatActor = 9,
    AUI = 10,
    WorldTouchable = 11,
};

enum class LayerMask : std::int32_t {
    None = 0,
    Default = 1,
    UI = 32,
    Background = 128,
    ChoreItem = 256,
    CatActor = 512,
    AUI = 1024,
    WorldTouchable = 2048,
    // UI, ChoreItem, CatActor, AUI and WorldTouchable.
    AllInteractable = 3872,
};

class LayerIndexUtils {
public:
    static bool IsLayer(const Engine::GameObject& sceneObject, LayerIndex index) {
        return sceneObject.layer() == static_cast<int>(index);
    }
    static void SetLayer(Engine::GameObject& sceneObject, LayerIndex index) {
        sceneObject.SetLayer(static_cast<int>(index));
    }
    static constexpr LayerMask ToMask(LayerIndex index) {
        return static_cast<LayerMask>(std::int32_t{1} << static_cast<int>(index));
    }
    static constexpr bool Contains(LayerMask mask, LayerIndex index) {
        return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(ToMask(index))) != 0;
    }
};

}  // namespace Core
