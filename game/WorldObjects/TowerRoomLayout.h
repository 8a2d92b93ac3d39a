#pragma once
// The layout of one cat's room as the tower art tool writes it ("Tower/Rooms/<key>.json"
// in the built-in resources): the room's sprites with their places (world units from
// the floor's centre, y up) and sorting orders, the anchors where the cat sits with the
// poses each allows, the fallback anchor of an empty room, the anchors stories may use,
// and the treasure and chore item slots. A cat whose room has no art yet gets a plain
// room with only the fallback anchor.
#include <memory>
#include <string>
#include <vector>

#include "GameBase/CatPose.h"
#include "GameBase/CatType.h"
#include "engine/Core/Math.h"

namespace WorldObjects {

struct RoomSprite {
    std::string Sprite;
    Engine::Vector2 Position;
    int SortingOrder = 0;
};

struct RoomInterior {
    int Index = 0;
    std::string Id;
    RoomSprite Art;
};

struct RoomAnchor {
    int Index = 0;
    int Interior = -1;  // interior index; -1 for the fallback anchor
    Engine::Vector2 Position;
    int CatSortingOrder = 100;
    GameBase::CatPoseMask PoseMask = GameBase::CatPoseMask::Sit;
};

struct TowerRoomLayout {
    GameBase::CatType Cat = GameBase::CatType::Normal;
    bool HasArt = false;  // false: the plain room
    std::string Atlas;
    RoomSprite Room;
    RoomSprite Frame;
    std::string MoveInBoxLocked;
    std::vector<RoomInterior> Interiors;  // by interior index
    std::vector<RoomAnchor> Anchors;      // by anchor index
    RoomAnchor Fallback;
    std::uint32_t ScenarioAnchorMask = 0;
    std::vector<Engine::Vector2> Treasures;
    std::vector<Engine::Vector2> ChoreItemSlots;
    Engine::Vector2 ChoreItemSlotFallback;

    // Reads a layout; throws std::runtime_error naming what is wrong.
    static TowerRoomLayout FromJson(GameBase::CatType cat, std::string_view json);
    // The cat's layout from the built-in resources, read once per runtime; the plain
    // room (logged) when the file is missing or malformed.
    static const TowerRoomLayout& Get(GameBase::CatType cat);
    static TowerRoomLayout Plain(GameBase::CatType cat);
};

}  // namespace WorldObjects
