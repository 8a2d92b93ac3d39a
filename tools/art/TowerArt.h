#pragma once
// The tower's art: the cats' rooms with every interior of the interior table, the floor
// frames and move-in boxes, the covers and lock, and the roof, lobby and background of
// every tower skin. Sources under assets-src/art/Tower:
//
//   Rooms/<cat key>.svg   the fully furnished room, viewBox "0 0 1600 896" (one floor:
//                         16 x 8.96 world units, 100 source units per world unit, y down).
//                         Its top-level elements are <defs> (shared by every sprite of the
//                         room), <g id="Room"> (walls, floor, window) and one
//                         <g id="<interior id>"> per interior, drawn where it stands.
//   Rooms/<cat key>.json  the room's data: per interior its sorting order in the room and
//                         its anchors (where the cat sits, with the poses allowed there),
//                         the fallback anchor of an empty room, the treasure and chore
//                         item slots. Points are in the room's source units.
//   Parts/*_cat.svg       drawn once per cat with that cat's colours (the floor frame, the
//                         move-in box locked and open); the other Parts/*.svg once.
//   Skins/<skin>/*.svg    one atlas per tower skin (roof, lobby, bush, background bands).
//   tower.json            sprite borders and pivots of the parts, and the skins' data.
//
// Every SVG is a style template (ArtSources.h); room and "_cat" sources also know the
// cat's colours of the cat colour table: "wall", "theme", "themeB", "themeS" (with
// shade marks). Each top-level group becomes one sprite cropped to what it draws; its
// position and order go into the room's layout file, which the tower reads.
//
// The checks (each fails the build with the file's name): every interior of a cat's
// table has its group, its data entry and therefore its room sprite and thumbnail;
// every group and data entry names an interior of that cat (no art without an
// interior); at most 32 anchors, each with known, non-empty poses, inside the room;
// a fallback anchor; three treasure slots; every skin of the tower-skin table has its
// sprites.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArtSources.h"

namespace Tools::Art::Tower {

// Room geometry in source units.
constexpr int kRoomWidth = 1600, kRoomHeight = 896;
// Source units per pixel of the drawn sprites: 100 units = one world unit = 60 pixels,
// the reference screen's pixels per world unit (orthographic size 16 over 1920 pixels).
constexpr double kDrawScale = 0.6;
constexpr int kThumbnailSize = 192;

struct Point {
    double X = 0, Y = 0;
};

struct CatInfo {
    int Type = 0;
    std::string Name;  // "Normal"
    std::string Key;   // "00_Normal"
    Rgba Wall, Front, Back, Shadow;
    std::vector<std::string> InteriorIds;  // by interior index
};

// The cats in value order with their colours and interior ids, from the cat colour and
// interior tables below repoRoot. Throws ArtError naming the table.
std::vector<CatInfo> LoadCats(const std::filesystem::path& repoRoot);
// The keys of the tower-skin table.
std::vector<std::string> LoadSkins(const std::filesystem::path& repoRoot);

// The style with the cat's colours added.
Style CatStyle(const Style& base, const CatInfo& cat);

struct Box {
    int X = 0, Y = 0, W = 0, H = 0;  // source units, snapped to whole pixels
};

struct Anchor {
    int Index = 0;
    int Interior = -1;  // interior index; -1 for the fallback anchor
    Point At;
    std::vector<std::string> Poses;  // "Sit", "Lie", "Bread", "Bindoong"
    bool Story = true;
    int PoseMask() const;
};

struct InteriorArt {
    int Index = 0;
    std::string Id;
    int Order = 0;  // sorting order in the room
    Box Bounds;
    std::string Svg;        // the sprite, cropped to Bounds
    std::string ThumbSvg;   // the shop thumbnail, square
};

struct RoomArt {
    CatInfo Cat;
    std::string Source;  // the room file, for messages
    Box RoomBounds;
    std::string RoomSvg;
    std::vector<InteriorArt> Interiors;  // by interior index
    std::vector<Anchor> Anchors;         // by anchor index
    Anchor Fallback;
    std::vector<Point> Treasures;
    std::vector<Point> ChoreSlots;
    Point ChoreFallback;
};

// One top-level element of an SVG document: its tag, id and text.
struct TopElement {
    std::string Tag, Id, Text;
};
// The children of the root <svg> element (comments skipped). Expects a checked SVG.
std::vector<TopElement> TopLevelElements(const std::string& svg);

// Reads and checks the room of the cat (the file names of towerSrc/Rooms/<key>.*).
RoomArt LoadRoom(const std::filesystem::path& towerSrc, const Style& catStyle, const CatInfo& cat);

// The sprites of the room's atlas "Room_<key>": "Room", "Frame", "MoveInBox_Locked",
// "MoveInBox_Open" and one per interior id.
AtlasPlan RoomAtlasPlan(const RoomArt& room, const std::filesystem::path& towerSrc, const Style& catStyle);
// The atlas "Tower" (covers, lock, glow, bubble) and one "TowerSkin_<skin>" per skin.
std::vector<AtlasPlan> PartAtlasPlans(const std::filesystem::path& towerSrc, const Style& base,
                                      const std::vector<std::string>& skins);

// The layout file of the room ("Tower/Rooms/<key>.json" in the built-in resources):
// sprites with positions in world units from the floor's centre (y up) and sorting
// orders, anchors, fallback anchor, story-anchor mask, treasure and chore slots.
std::string RoomLayoutJson(const RoomArt& room);
// The tower's data file ("Tower/Tower.json"): floor size, pixels per unit, the parts'
// sprites and each skin's roof, lobby and bush placement.
std::string TowerLayoutJson(const std::filesystem::path& towerSrc, const std::vector<std::string>& skins);

// Everything the tower's sources make.
struct TowerBuild {
    std::vector<RoomArt> Rooms;                  // in cat type order
    std::vector<Atlas> RoomAtlases;              // as Rooms
    std::vector<std::vector<Image>> Thumbnails;  // as Rooms, then by position in Rooms[r].Interiors
    std::vector<int> RoomOfCat;                  // by cat type: the position in Rooms, -1 when pending
    std::vector<Atlas> PartAtlases;              // "Tower", then one per skin in table order
    std::vector<std::string> Skins;
    std::vector<int> FloorOrder;                 // cat types bottom to top (the floor table's order)
    std::string TowerJson;
};
// Runs work(0) .. work(count - 1) on a few threads; rethrows the fault of the lowest index.
void ParallelFor(size_t count, const std::function<void(size_t)>& work);

// Reads, checks and draws all of it; throws ArtError naming the faulty file.
TowerBuild BuildTower(const std::filesystem::path& towerSrc, const std::filesystem::path& repoRoot, const Style& base);

}  // namespace Tools::Art::Tower
