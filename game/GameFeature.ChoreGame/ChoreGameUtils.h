#pragma once
// Placing chore items: tap handlers on items, the slots of the other cats' rooms taken
// at random without repetition (then each room's fallback slot), and an item built in a
// slot with the parts the room's furniture in front of it covers marked.
//
// The marking is drawn on the CPU into a render target of the item's size: every pixel
// of the item that an interior picture standing in front of the slot (its z not greater
// than the slot's) covers is drawn in the hidden-area look, a lighter, half-transparent
// silhouette of the item, so the player sees there is something behind the furniture.
#include <functional>
#include <memory>
#include <vector>

#include "GameBase/CatType.h"
#include "engine/Core/Math.h"

namespace Engine {
class GameObject;
class Sprite;
class Texture;
class Transform;
}
namespace WorldObjects {
class BoxActor;
class TowerActor;
}

namespace GameFeature::ChoreGame {

// The look of covered item pixels (what a hidden-area shader would decide).
struct ChoreHiddenAreaLook {
    float Lighten = 0.55f;  // mixed towards white
    float Alpha = 0.55f;    // of the item pixel's alpha
};

// Lazy, random, without repetition: the active slots of every floor but the excepted
// cat's, then the fallback slot of each such floor; throws "No available slot." when
// both are used up.
class ChoreSlotSelector {
public:
    ChoreSlotSelector(const WorldObjects::TowerActor& tower, GameBase::CatType catExcept);
    Engine::Transform* Next();

private:
    std::vector<Engine::Transform*> _candidates;
    std::vector<Engine::Transform*> _fallbacks;
    std::vector<const WorldObjects::BoxActor*> _floors;
    bool _fallbacksBuilt = false;
};

class ChoreGameUtils {
public:
    static constexpr float PixelsPerUnit = 100;
    static constexpr float TapRadius = 1.3f;

    static void AddTapHandler(Engine::GameObject* item, std::function<void(Engine::GameObject*)> onTap);
    static ChoreSlotSelector SelectAvailableSlots(const WorldObjects::TowerActor& tower, GameBase::CatType catExcept) {
        return ChoreSlotSelector(tower, catExcept);
    }
    // The item in the slot's room: its picture rebuilt with the covered parts marked.
    static Engine::GameObject* InstantiateItemInSlot(Engine::Transform* slot, const std::shared_ptr<Engine::Sprite>& itemSprite,
                                                     ChoreHiddenAreaLook look = {});
    // The rebuilt picture alone: the item placed by its transform, the floor's
    // interiors in front of slotZ drawn into it.
    static std::shared_ptr<Engine::Texture> ComposeItemTexture(const Engine::Sprite& itemSprite, const Engine::Transform& item,
                                                               const WorldObjects::BoxActor* floor, float slotZ,
                                                               ChoreHiddenAreaLook look);
    static void InstantiateBling(Engine::GameObject* parent);
    static void DestroyItemInSlot(Engine::GameObject* item);
};

}  // namespace GameFeature::ChoreGame
