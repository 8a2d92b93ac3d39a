#pragma once
// The templates of the tower's world objects, drawn from the tower art's atlases and
// the rooms' layout files: a floor per cat at "Box_" + the cat's resource key (the
// room, its interiors with their anchors, the fallback anchor, the treasures, the chore
// item slots and the frame; a plain room for a cat whose room has no art yet) and the
// move-in box at "MoveInBox". Register in every runtime.
#include <memory>
#include <string>

#include "GameBase/CatType.h"
#include "engine/Scene/Prefab.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

namespace WorldObjects {

class WorldBG;

class TowerTemplates {
public:
    static constexpr const char* MoveInBoxAddress = "MoveInBox";
    // Source pixels per world unit of the tower art (the atlases' sprites count 100).
    static constexpr float ArtPixelsPerUnit = 60;

    // Registers the floor and move-in box templates and the cats' clips and templates.
    static void Register();
    // The floor template of the cat, built now.
    static std::shared_ptr<Engine::Prefab> MakeBoxPrefab(GameBase::CatType cat);
    static std::shared_ptr<Engine::Prefab> MakeMoveInBoxPrefab();
    // The skin's roof on the roof node (the title's picture of the tower's top hidden,
    // the roof cats' seats put on this roof's eaves) and the lobby with its bushes at the foot of the tower node; once each.
    static void DecorateRoof(Engine::Transform* roof, const std::string& skin = "Day");
    static void AddLobby(Engine::Transform* tower, const std::string& skin = "Day");
    // The lobby of a skin on root: hall, ground and the two bushes that answer taps.
    static void BuildLobby(Engine::GameObject& root, const std::string& skin);
    // The skins' lobby templates and roof sets at their skin addresses (once each).
    static void RegisterSkins();
    // The skin's background behind the tower, following the world camera: under the
    // camera's "BGAnchor" (the camera itself when it has none), in place of what that
    // anchor held (the title's own sky). Kept while it already shows that skin.
    static WorldBG* PlaceBackground(Engine::Camera* camera, const std::string& skin = "Day");
};

}  // namespace WorldObjects
