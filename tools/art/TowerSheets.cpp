/*
 * Composes preview pictures from finished atlases by pixel copying and blending. ComposeFloor
 * layers one room into an image; RoomSheet repeats it with different owned sets and marks anchors,
 * treasures and chores on top, while TowerPicture stacks the floors between lobby and roof.
 * TowerSheets runs both over a whole build, spreads the work with ParallelFor, and hands back
 * names with images. Room data is in hundredths of a world unit and goes through ToPx, whereas
 * tower positions are in world units and go through kPx. Later draws cover earlier ones, so call
 * order is layer order.
 */
#include "TowerSheets.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "SheetDraw.h"

namespace Tools::Art::Tower {

namespace {

const Rgba kPaper{250, 246, 238, 255};
constexpr double kPx = 100 * kDrawScale;  // pixels per world unit

// Linear search by exact name. The result is a reference into the atlas, so the atlas must outlive
// it. A missing sprite throws instead of leaving a gap in the sheet.
const PackedSprite& Find(const Atlas& atlas, const std::string& name) {
    for (const auto& s : atlas.Sprites)
        if (s.Name == name) return s;
    throw ArtError("atlas " + atlas.Name + ": no sprite \"" + name + "\"");
}

// Nearest-neighbour scaling of a region onto dst.
void DrawScaled(Image& dst, const Image& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                double alpha = 1) {
    // DrawSliced passes strips of zero size when a border is 0, and negative ones when the box is
    // smaller than its borders. Without this test a source width of 0 would still sample the
    // column beside the region.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Integer division rounds down, so the sample stays inside the region: stretching 4
            // pixels over 8 gives x = 7 the source column 7 * 4 / 8 = 3, the last one.
            Rgba c = src.At(sx + x * sw / dw, sy + y * sh / dh);
            // Scales the sprite's own alpha and rounds: at 0.76 an opaque 255 becomes 193.8 + 0.5,
            // cut to 194.
            c.a = static_cast<std::uint8_t>(c.a * alpha + 0.5);
            Blend(dst, dx + x, dy + y, c);
        }
}

// A 9-sliced sprite stretched over the box.
void DrawSliced(Image& dst, const Atlas& atlas, const PackedSprite& s, int dx, int dy, int dw, int dh, double alpha = 1) {
    // Border is ordered left, bottom, right, top. Without exactly four entries all borders are 0,
    // the outer strips vanish and the middle slice stretches the whole sprite.
    int l = s.Border.size() == 4 ? s.Border[0] : 0, b = s.Border.size() == 4 ? s.Border[1] : 0;
    int r = s.Border.size() == 4 ? s.Border[2] : 0, t = s.Border.size() == 4 ? s.Border[3] : 0;
    // Cut positions in the sprite (xs, ys) and in the box (xd, yd). Rows run downwards, so the top
    // border comes first. A sprite 100 wide with borders of 20, drawn 300 wide, is cut at 0, 20,
    // 80, 100 and lands at 0, 20, 280, 300: the corners keep their size and the middle 60 pixels
    // fill 260.
    const int xs[4] = {0, l, s.Width - r, s.Width}, ys[4] = {0, t, s.Height - b, s.Height};
    const int xd[4] = {0, l, dw - r, dw}, yd[4] = {0, t, dh - b, dh};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            DrawScaled(dst, atlas.Picture, s.X + xs[i], s.Y + ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], dx + xd[i],
                       dy + yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j], alpha);
}

// Draws the sprite with its pivot (centre when none) at pixel (px, py).
void DrawAtPivot(Image& dst, const Atlas& atlas, const std::string& name, double px, double py) {
    const PackedSprite& s = Find(atlas, name);
    // Pivots are fractions of the sprite's size with y counted from the bottom, while pixels count
    // down from the top, hence the 1 - pvy below. With pvy = 0 and a height of 100 the sprite
    // starts at py - 100 and its lower edge sits on py.
    double pvx = s.Pivot.size() == 2 ? s.Pivot[0] : 0.5, pvy = s.Pivot.size() == 2 ? s.Pivot[1] : 0.5;
    DrawImage(dst, atlas.Picture, s.X, s.Y, s.Width, s.Height, static_cast<int>(std::lround(px - pvx * s.Width)),
              static_cast<int>(std::lround(py - (1 - pvy) * s.Height)));
}

// A stand-in cat (the cats' own art is drawn by their rig) in the pose, its bottom
// centre at the anchor, about as big as a cat in its room.
Image CatMarker(const std::string& pose, int index) {
    // A negative index means the fallback anchor, which gets a greyer fur so that it stands out
    // from the numbered ones. A pose name not tested below falls through to the sitting figure.
    std::string fur = index < 0 ? "#C9B8A8" : "#F2A65A", body;
    const std::string o = "stroke=\"#4A3B47\" stroke-width=\"6\" stroke-linejoin=\"round\"";
    if (pose == "Lie")
        body = "<ellipse cx=\"120\" cy=\"200\" rx=\"95\" ry=\"38\" fill=\"" + fur + "\" " + o + "/>"
               "<circle cx=\"200\" cy=\"172\" r=\"42\" fill=\"" + fur + "\" " + o + "/>"
               "<path d=\"M172 140 L178 100 L200 132 Z M208 132 L228 100 L232 142 Z\" fill=\"" + fur + "\" " + o + "/>";
    else if (pose == "Bread")
        body = "<path d=\"M40 236 Q40 150 120 150 Q200 150 200 236 Z\" fill=\"" + fur + "\" " + o + "/>"
               "<circle cx=\"120\" cy=\"132\" r=\"48\" fill=\"" + fur + "\" " + o + "/>"
               "<path d=\"M84 104 L88 58 L116 90 Z M124 90 L152 58 L156 104 Z\" fill=\"" + fur + "\" " + o + "/>";
    else if (pose == "Bindoong")
        body = "<ellipse cx=\"120\" cy=\"196\" rx=\"90\" ry=\"42\" fill=\"" + fur + "\" " + o + "/>"
               "<ellipse cx=\"120\" cy=\"190\" rx=\"50\" ry=\"24\" fill=\"#FFF6E5\"/>"
               "<path d=\"M60 160 L44 112 M96 152 L92 106 M144 152 L148 106 M180 160 L196 112\" stroke=\"#4A3B47\" stroke-width=\"18\" stroke-linecap=\"round\"/>"
               "<circle cx=\"206\" cy=\"206\" r=\"36\" fill=\"" + fur + "\" " + o + "/>";
    else
        body = "<path d=\"M70 236 Q60 130 120 120 Q180 130 170 236 Z\" fill=\"" + fur + "\" " + o + "/>"
               "<circle cx=\"120\" cy=\"96\" r=\"52\" fill=\"" + fur + "\" " + o + "/>"
               "<path d=\"M78 70 L80 20 L112 52 Z M128 52 L160 20 L162 70 Z\" fill=\"" + fur + "\" " + o + "/>"
               "<path d=\"M170 226 Q220 220 210 170\" fill=\"none\" " + o + "/>";
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"240\" viewBox=\"0 0 240 240\">"
                      "<g opacity=\"0.9\">" + body + "</g></svg>";
    // The figures are laid out on a 240 unit square and rasterised at 144 pixels, a factor of 0.6.
    return Rasterize(svg, 144, 144, "cat marker");
}

// Takes hundredths of a world unit and rounds to the nearest pixel. At 60 pixels per world unit,
// 33 becomes 19.8 and so 20, where a plain cast would give 19.
int ToPx(double units) { return static_cast<int>(std::lround(units * kDrawScale)); }

}  // namespace

Image SpriteImage(const Atlas& atlas, const std::string& name) {
    const PackedSprite& s = Find(atlas, name);
    Image out = BlankImage(s.Width, s.Height, Rgba{0, 0, 0, 0});
    // Pixels are copied, not blended, so the sprite's transparency survives unchanged in the new
    // image.
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) out.At(x, y) = atlas.Picture.At(s.X + x, s.Y + y);
    return out;
}

Image ComposeFloor(const RoomArt& room, const Atlas& roomAtlas, const std::vector<bool>& owned) {
    Image floor = BlankImage(ToPx(kRoomWidth), ToPx(kRoomHeight), Rgba{0, 0, 0, 0});
    const PackedSprite& r = Find(roomAtlas, "Room");
    // Only the position is converted here; the sprite is drawn at its atlas size, so the atlas has
    // to be packed at the drawing scale already. The same holds for the interiors below.
    DrawImage(floor, roomAtlas.Picture, r.X, r.Y, r.Width, r.Height, ToPx(room.RoomBounds.X), ToPx(room.RoomBounds.Y));
    std::vector<const InteriorArt*> shown;
    // owned may be shorter than the list of interiors: an index past its end, or a negative one
    // that the cast turns into a huge number, counts as not owned.
    for (const auto& art : room.Interiors)
        if (static_cast<size_t>(art.Index) < owned.size() && owned[static_cast<size_t>(art.Index)]) shown.push_back(&art);
    // Lower Order is drawn first and so lies further back. The sort is stable, which keeps
    // interiors with the same Order in the sequence of room.Interiors and the picture the same on
    // each run.
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
    for (auto* art : shown) {
        const PackedSprite& s = Find(roomAtlas, art->Id);
        DrawImage(floor, roomAtlas.Picture, s.X, s.Y, s.Width, s.Height, ToPx(art->Bounds.X), ToPx(art->Bounds.Y));
    }
    // The frame comes last so that it overlaps the edges of the room and of any interior reaching
    // under it.
    DrawSliced(floor, roomAtlas, Find(roomAtlas, "Frame"), 0, 0, floor.Width, floor.Height);
    return floor;
}

// Lays out four room panels in two columns with a grid of thumbnails below. All sizes are worked
// out first because the image is allocated once and does not grow.
Image RoomSheet(const RoomArt& room, const Atlas& roomAtlas, const std::vector<Image>& thumbnails, TTF_Font* font) {
    const int gap = 30, fw = ToPx(kRoomWidth), fh = ToPx(kRoomHeight), cols = 2;
    const int thumbCell = kThumbnailSize + 40, thumbCols = (cols * fw + gap) / (thumbCell + 12);
    // Rounds up: 11 thumbnails in 5 columns give 15 / 5 = 3 rows, and no thumbnails give 0.
    const int thumbRows = (static_cast<int>(thumbnails.size()) + thumbCols - 1) / thumbCols;
    const int width = gap + cols * (fw + gap);
    const int roomsTop = 60, roomRows = 2;
    // Every panel row takes 50 pixels beyond the room's height, 30 of them for the title above it.
    // The final 40 leave space for the thumbnail heading, which is drawn 34 above this line.
    const int thumbsTop = roomsTop + roomRows * (fh + 50 + gap) + 40;
    Image sheet = BlankImage(width, thumbsTop + thumbRows * (thumbCell + 40) + gap, kPaper);
    Label(sheet, font, "Room of " + room.Cat.Name + " (" + room.Cat.Key + "): " + std::to_string(room.Interiors.size()) +
                           " interiors, " + std::to_string(room.Anchors.size()) + " anchors",
          gap, 16, width);

    const size_t n = room.Cat.InteriorIds.size();
    // The room filling up: empty (the cat on the fallback anchor), the first half of the
    // interiors, and everything with the cat at every anchor.
    std::vector<bool> none(n, false), half(n, false), all(n, true);
    // Marks indices 0, 2, 4 and so on, so 5 interiors show 3.
    for (size_t i = 0; i < n; i += 2) half[i] = true;
    struct Panel {
        std::string Title;
        std::vector<bool> Owned;
        bool Cats;
    };
    std::vector<Panel> panels = {{"Empty room (cat on the fallback anchor)", none, true},
                                 {"Every second interior", half, false},
                                 {"Fully furnished", all, false},
                                 {"Fully furnished, the cat at every anchor (index: poses)", all, true}};
    for (size_t p = 0; p < panels.size(); ++p) {
        int x = gap + static_cast<int>(p % cols) * (fw + gap), y = roomsTop + static_cast<int>(p / cols) * (fh + 50 + gap);
        Label(sheet, font, panels[p].Title, x, y, fw);
        Checker(sheet, x, y + 30, fw, fh);
        Image floor = ComposeFloor(room, roomAtlas, panels[p].Owned);
        DrawImage(sheet, floor, x, y + 30);
        if (!panels[p].Cats) continue;
        std::vector<const Anchor*> anchors;
        if (p == 0) anchors.push_back(&room.Fallback);
        else
            for (auto& a : room.Anchors) anchors.push_back(&a);
        for (auto* a : anchors) {
            // The marker takes the anchor's first pose, so an anchor must list at least one. The
            // other poses appear only in the tag.
            Image cat = CatMarker(a->Poses.front(), a->Index);
            int cx = x + ToPx(a->At.X), cy = y + 30 + ToPx(a->At.Y);
            // Centres the marker on the anchor and lowers it by 6, because the figures end
            // slightly above the image's lower edge. The small square drawn next marks the exact
            // anchor point over the cat.
            DrawImage(sheet, cat, cx - cat.Width / 2, cy - cat.Height + 6);
            FillBox(sheet, cx - 4, cy - 4, 8, 8, Rgba{230, 60, 120, 255});
            std::string poses;
            for (auto& ps : a->Poses) poses += (poses.empty() ? "" : ",") + ps.substr(0, 3);
            // Builds tags such as "3:Sit,Bin (no story)": index or F for the fallback, then each
            // pose cut to three letters to fit the box.
            std::string tag = (a->Index < 0 ? std::string("F") : std::to_string(a->Index)) + ":" + poses + (a->Story ? "" : " (no story)");
            FillBox(sheet, cx - 40, cy + 6, 110, 22, Rgba{255, 255, 255, 200});
            Label(sheet, font, tag, cx - 38, cy + 6, 108);
        }
        // The empty room also carries the other positions: yellow squares T0, T1 and so on for
        // treasures, light blue for chore slots and a dark one for the chore fallback.
        if (p == 0) {
            for (size_t t = 0; t < room.Treasures.size(); ++t) {
                int tx = x + ToPx(room.Treasures[t].X), ty = y + 30 + ToPx(room.Treasures[t].Y);
                FillBox(sheet, tx - 10, ty - 10, 20, 20, Rgba{242, 193, 78, 230});
                Label(sheet, font, "T" + std::to_string(t), tx + 12, ty - 10, 40);
            }
            for (auto& c : room.ChoreSlots) FillBox(sheet, x + ToPx(c.X) - 7, y + 30 + ToPx(c.Y) - 7, 14, 14, Rgba{111, 183, 217, 230});
            FillBox(sheet, x + ToPx(room.ChoreFallback.X) - 7, y + 30 + ToPx(room.ChoreFallback.Y) - 7, 14, 14,
                    Rgba{58, 47, 58, 230});
        }
    }
    Label(sheet, font, "Shop thumbnails", gap, thumbsTop - 34, width);
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        int x = gap + static_cast<int>(i % thumbCols) * (thumbCell + 12), y = thumbsTop + static_cast<int>(i / thumbCols) * (thumbCell + 40);
        FillBox(sheet, x, y, thumbCell, thumbCell, Rgba{255, 255, 255, 255});
        DrawImage(sheet, thumbnails[i], x + 20, y + 20);
        // Thumbnails are matched to interiors by position, so both lists must have the same order
        // and there may not be more thumbnails than interiors.
        Label(sheet, font, std::to_string(room.Interiors[i].Index) + " " + room.Interiors[i].Id, x, y + thumbCell + 4, thumbCell + 10);
    }
    return sheet;
}

// Works in world units with y = 0 at the foot of the lowest floor and y upwards; X and Y turn
// these into pixels. Layers go from the background through lobby, floors, box and roof to the
// covers.
Image TowerPicture(const TowerScene& scene, const Atlas& towerAtlas, const Atlas& skinAtlas, const nlohmann::json& layout) {
    const double floorH = kRoomHeight / 100.0;
    const int count = static_cast<int>(scene.Floors.size());
    // The move-in box takes up one floor's height, which raises the roof and the picture's upper
    // edge by one storey.
    const int m = scene.MoveInBoxAtlas ? 1 : 0;
    const PackedSprite& roof = Find(skinAtlas, "roof");
    const PackedSprite& lobby = Find(skinAtlas, "lobby");
    const double roofTop = (count + m) * floorH + roof.Height / kPx + 0.8;
    const double bottom = -(lobby.Height / kPx) - 1.6;
    const int width = static_cast<int>(20 * kPx);
    const int height = static_cast<int>(std::lround((roofTop - bottom) * kPx));
    // World x = 0 is the picture's middle. At 60 pixels per unit the picture is 1200 wide, so x =
    // -3 lands at 600 - 180 = 420.
    auto X = [&](double wx) { return width / 2.0 + wx * kPx; };
    auto Y = [&](double wy) { return (roofTop - wy) * kPx; };
    Image pic = BlankImage(width, height, kPaper);
    // Background: the sky stretched over everything, the top band at the top and the
    // ground band under the lobby.
    const PackedSprite& sky = Find(skinAtlas, "bg_sky");
    DrawScaled(pic, skinAtlas.Picture, sky.X, sky.Y, sky.Width, sky.Height, 0, 0, width, height);
    const PackedSprite& top = Find(skinAtlas, "bg_top");
    // The height follows the stretched width to keep the band's proportions: 400 by 100 on a 1200
    // pixel picture becomes 1200 by 300.
    DrawScaled(pic, skinAtlas.Picture, top.X, top.Y, top.Width, top.Height, 0, 0, width, top.Height * width / top.Width);
    const PackedSprite& ground = Find(skinAtlas, "bg_bottom");
    int gh = ground.Height * width / ground.Width;
    DrawScaled(pic, skinAtlas.Picture, ground.X, ground.Y, ground.Width, ground.Height, 0, height - gh, width, gh);
    // Lobby below the tower's base, with its two bushes.
    const auto& lob = layout.at("lobby");
    DrawAtPivot(pic, skinAtlas, "lobby", X(0), Y(0));
    for (const char* side : {"bushLeft", "bushRight"}) {
        auto p = lob.at(side);
        DrawAtPivot(pic, skinAtlas, "bush", X(p[0].get<double>()), Y(p[1].get<double>()));
    }
    for (int i = 0; i < count; ++i) {
        std::vector<bool> owned(scene.Floors[i]->Cat.InteriorIds.size(), true);
        Image floor = ComposeFloor(*scene.Floors[i], *scene.FloorAtlases[i], owned);
        // Floor i covers the heights i * floorH to (i + 1) * floorH, and images are placed by
        // their upper left corner, hence i + 1. Dividing by 200 gives half the room's width in
        // world units.
        DrawImage(pic, floor, static_cast<int>(X(-kRoomWidth / 200.0)), static_cast<int>(Y((i + 1) * floorH)));
    }
    if (scene.MoveInBoxAtlas) {
        const auto& box = layout.at("moveInBox");
        // Middle of the storey above the last floor, 3.5 storeys up on a tower of three. The
        // layout's offsets for box, glow, lock and bubble count from here.
        double cy = (count + 0.5) * floorH;
        auto at = [&](const char* key) { return std::pair<double, double>{box.at(key)[0].get<double>(), cy + box.at(key)[1].get<double>()}; };
        auto [bx, by] = at("box");
        // The glow has to be drawn before the box to lie behind it; lock and bubble follow the box
        // to lie in front. An open box has none of the three.
        if (!scene.MoveInOpen) {
            auto [gx, gy] = at("lockGlow");
            DrawAtPivot(pic, towerAtlas, "movein_lock_glow", X(gx), Y(gy));
        }
        DrawAtPivot(pic, *scene.MoveInBoxAtlas, scene.MoveInOpen ? "MoveInBox_Open" : "MoveInBox_Locked", X(bx), Y(by));
        if (!scene.MoveInOpen) {
            auto [lx, ly] = at("lock");
            DrawAtPivot(pic, towerAtlas, "movein_lock", X(lx), Y(ly));
            auto [ux, uy] = at("bubble");
            DrawAtPivot(pic, towerAtlas, "movein_bubble", X(ux), Y(uy));
        }
    }
    DrawAtPivot(pic, skinAtlas, "roof", X(0), Y((count + m) * floorH));
    if (scene.UndimmedFloor >= 0) {
        const PackedSprite& cover = Find(towerAtlas, "floor_cover");
        for (int i = 0; i < count; ++i) {
            if (i == scene.UndimmedFloor) continue;
            DrawSliced(pic, towerAtlas, cover, static_cast<int>(X(-kRoomWidth / 200.0)), static_cast<int>(Y((i + 1) * floorH)),
                       ToPx(kRoomWidth), ToPx(kRoomHeight), 0.76);
        }
        if (scene.MoveInBoxAtlas)
            DrawSliced(pic, towerAtlas, Find(towerAtlas, "movein_cover"), static_cast<int>(X(-kRoomWidth / 200.0)),
                       static_cast<int>(Y((count + 1) * floorH)), ToPx(kRoomWidth), ToPx(kRoomHeight), 0.76);
    }
    return pic;
}

Image TowerSheet(const std::vector<std::pair<std::string, Image>>& pictures, TTF_Font* font) {
    const int gap = 30;
    int width = gap, height = 0;
    for (auto& [title, p] : pictures) {
        width += p.Width + gap;
        height = std::max(height, p.Height);
    }
    Image sheet = BlankImage(width, height + 60 + gap, kPaper);
    int x = gap;
    for (auto& [title, p] : pictures) {
        Label(sheet, font, title, x, 16, p.Width);
        // Pictures of different height stand on a common ground line: with heights 900 and 600 the
        // tops are at 50 and 350.
        DrawImage(sheet, p, x, 50 + height - p.Height);
        x += p.Width + gap;
    }
    return sheet;
}

std::vector<std::pair<std::string, Image>> TowerSheets(const TowerBuild& tower, const std::filesystem::path& towerSrc,
                                                       TTF_Font* font) {
    // Sized up front so that every parallel call fills its own slot, which also keeps the sheets
    // in the order of the rooms.
    std::vector<std::pair<std::string, Image>> out(tower.Rooms.size());
    ParallelFor(tower.Rooms.size(), [&](size_t c) {
        out[c] = {"Tower_" + tower.Rooms[c].Cat.Key + ".png", RoomSheet(tower.Rooms[c], tower.RoomAtlases[c], tower.Thumbnails[c], font)};
    });
    // A file that cannot be opened yields no input, so parse throws, as does at() when "layout" is
    // missing.
    std::ifstream in(towerSrc / "tower.json");
    nlohmann::json layout = nlohmann::json::parse(in).at("layout");
    TowerScene all;
    std::vector<size_t> order;
    for (int cat : tower.FloorOrder) {
        // RoomOfCat turns a cat number into an index into Rooms; a negative value means that the
        // cat has no room in this build and its floor is left out. order stays parallel to
        // all.Floors.
        int r = tower.RoomOfCat[static_cast<size_t>(cat)];
        if (r < 0) continue;
        order.push_back(static_cast<size_t>(r));
        all.Floors.push_back(&tower.Rooms[static_cast<size_t>(r)]);
        all.FloorAtlases.push_back(&tower.RoomAtlases[static_cast<size_t>(r)]);
    }
    // Without floors there is nothing to stack and order.back() below would have no element, so
    // just the room sheets are returned.
    if (order.empty()) return out;
    // The whole tower and, in every skin, a small tower of three floors with the next
    // cat's box (locked, then open) and the shop's covers over all floors but one.
    std::vector<TowerScene> scenes = {all};
    std::vector<std::string> titles = {"All floors, skin " + tower.Skins.front()};
    std::vector<size_t> skinOf = {0};
    for (size_t s = 0; s < tower.Skins.size(); ++s) {
        TowerScene small;
        for (size_t i = 0; i < 3 && i < all.Floors.size(); ++i) {
            small.Floors.push_back(all.Floors[i]);
            small.FloorAtlases.push_back(all.FloorAtlases[i]);
        }
        // Takes the box from a room that is not among the three floors, moving on with each skin:
        // five rooms give order[3], order[4], order[3]. With three rooms or fewer the last one is
        // reused.
        const size_t next = order.size() > 3 ? order[3 + s % (order.size() - 3)] : order.back();
        small.MoveInBoxAtlas = &tower.RoomAtlases[next];
        small.MoveInOpen = s % 2 == 1;
        small.UndimmedFloor = s == 0 ? 1 : -1;
        scenes.push_back(small);
        titles.push_back(tower.Skins[s] + (small.MoveInOpen ? ", box open" : ", box locked") + (s == 0 ? ", covers" : ""));
        skinOf.push_back(s);
    }
    std::vector<std::pair<std::string, Image>> pictures(scenes.size());
    ParallelFor(scenes.size(), [&](size_t i) {
        // PartAtlases holds the tower's shared parts at 0 and the skins after them in the order of
        // Skins, so skin s is at 1 + s.
        Image p = TowerPicture(scenes[i], tower.PartAtlases[0], tower.PartAtlases[1 + skinOf[i]], layout);
        pictures[i] = {titles[i], Downscale(p, 0, 0, p.Width, p.Height, p.Width / 2, p.Height / 2)};
    });
    out.emplace_back("Tower.png", TowerSheet(pictures, font));
    return out;
}

}  // namespace Tools::Art::Tower
