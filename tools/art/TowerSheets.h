#pragma once
// Sheets of the tower's art, composed from the built atlases and the rooms' layout data
// (so that they show what the tower will draw): per cat the empty room, the room while
// it fills up, the fully furnished room with the cat at every anchor, and every
// thumbnail with its name; and the whole tower with all floors furnished.
#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ArtSources.h"
#include "TowerArt.h"

namespace Tools::Art::Tower {

// The pixels of a sprite of the atlas; throws ArtError when the atlas has no such sprite.
Image SpriteImage(const Atlas& atlas, const std::string& name);

// One floor (room, owned interiors in sorting order, frame) as the tower draws it, at
// 60 pixels per world unit. owned[i] says whether interior index i is shown.
Image ComposeFloor(const RoomArt& room, const Atlas& roomAtlas, const std::vector<bool>& owned);

Image RoomSheet(const RoomArt& room, const Atlas& roomAtlas, const std::vector<Image>& thumbnails, TTF_Font* font);

// floors: the rooms bottom to top; skinAtlas: the skin drawn around them; layout: the
// "layout" object of tower.json. With a move-in box (nextCat's atlas) it stands on top
// and every floor but the one of dimmedExcept is covered, as while the shop is open.
struct TowerScene {
    std::vector<const RoomArt*> Floors;
    std::vector<const Atlas*> FloorAtlases;
    const Atlas* MoveInBoxAtlas = nullptr;  // the next cat's room atlas, or none
    bool MoveInOpen = false;
    int UndimmedFloor = -1;  // -1: no covers
};
Image TowerPicture(const TowerScene& scene, const Atlas& towerAtlas, const Atlas& skinAtlas, const nlohmann::json& layout);
Image TowerSheet(const std::vector<std::pair<std::string, Image>>& pictures, TTF_Font* font);

// The sheets "Tower_<cat key>.png" per room and "Tower.png" (the whole tower, and small
// towers in every skin with the move-in box and the covers), with their file names.
std::vector<std::pair<std::string, Image>> TowerSheets(const TowerBuild& tower, const std::filesystem::path& towerSrc,
                                                       TTF_Font* font);

}  // namespace Tools::Art::Tower
