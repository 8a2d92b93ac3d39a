/*
 * Turns the tower's source drawings and data tables into sprite atlases, shop thumbnails and
 * layout JSON. BuildTower drives it: it loads the cats and skins, then for each cat that is not
 * pending a worker adds the cat's colours to the style, has LoadRoom cut the room drawing into
 * cropped sprites and read its slots, and draws atlas and thumbnails. The parts and skins follow
 * once the rooms are done. RoomLayoutJson works later from a finished RoomArt and relies on the
 * limits LoadRoom has checked. Workers share only inputs they do not change and write to result
 * slots of their own.
 */
#include "TowerArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>
#include <atomic>
#include <exception>

namespace fs = std::filesystem;

namespace Tools::Art::Tower {

namespace {

// The cats in value order (the cat type's byte value is the position).
const char* const kCatNames[] = {"Normal", "Rock",   "Nerd",   "Unicorn", "Boss",       "Dino",   "Tropical", "Detective",
                                 "Space",  "Wizard", "Artist", "Farmer",  "Cartoonist", "Camper", "Scientist"};
// Must equal the length of kCatNames: LoadCats sizes its result with it and takes this many
// distinct colour rows as proof that no cat is missing.
constexpr int kCatCount = 15;
// RoomLayoutJson gives each room anchor one bit of a 32-bit mask, so a higher limit needs a wider
// mask there.
constexpr int kMaxAnchors = 32;
// Each pose has a bit of its own, so that PoseMask can combine them. ReadAnchor accepts only the
// names listed here.
const std::map<std::string, int> kPoses = {{"Sit", 1}, {"Lie", 2}, {"Bread", 4}, {"Bindoong", 8}};

// Binary mode keeps the bytes as they are on disk, so line endings are the same on every platform.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ArtError(p.string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parse errors become ArtError here, because the library's own message does not know which file it
// was reading.
nlohmann::json ReadJson(const fs::path& p) {
    try {
        return nlohmann::json::parse(ReadText(p));
    } catch (const nlohmann::json::exception& e) {
        throw ArtError(p.string() + ": not valid JSON: " + e.what());
    }
}

// "#FF8000" gives r 255, g 128, b 0. Alpha is not set here and keeps the default of Rgba. The
// second argument only names the source in the message.
Rgba Hex(const std::string& s, const std::string& where) {
    auto bad = [&] { return ArtError(where + ": colour \"" + s + "\" is not #RRGGBB"); };
    // The exact length of seven guarantees that the three substr calls below find two characters
    // each.
    if (s.size() != 7 || s[0] != '#') throw bad();
    Rgba c;
    auto v = [&](size_t i) {
        try {
            return static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16));
        } catch (...) {
            throw bad();
        }
    };
    c.r = v(1);
    c.g = v(3);
    c.b = v(5);
    return c;
}

// 3 gives "03" and 12 gives "12", so the cat keys built from it sort in value order.
std::string TwoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Four significant digits: 437.4 stays as it is, 12.3456 becomes "12.35". From 10000 upwards the
// format would switch to an exponent, but the room's whole coordinates, at most 1600, come out
// exactly.
std::string Num(double v) {
    // Short, stable numbers in generated SVG and JSON.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// A thousandth of a world unit is a tenth of a source unit, finer than a drawn pixel.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// The crop is made by the viewBox alone: the shapes keep their room coordinates and whatever lies
// outside the box is not shown. That is why the same group text serves both for the sprite and for
// the thumbnail.
std::string SvgDoc(double x, double y, double w, double h, const std::string& defs, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" viewBox=\"" +
           Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + "\">" + defs + body + "</svg>";
}

// The box of what the group draws, found on a quarter-size drawing of the whole room,
// widened by 8 units and snapped outwards to multiples of 5 units (3 pixels).
Box DrawnBounds(const std::string& defs, const std::string& body, const std::string& where) {
    // 400 x 224 pixels, each standing for a square of 4 x 4 source units. Both room sides divide
    // by 4 without a remainder, so one factor converts back.
    const int lw = kRoomWidth / 4, lh = kRoomHeight / 4;
    Image low = Rasterize(SvgDoc(0, 0, kRoomWidth, kRoomHeight, defs, body), lw, lh, where);
    // The box starts inside out, so the first drawn pixel sets all four edges.
    int x0 = lw, y0 = lh, x1 = -1, y1 = -1;
    // Any alpha above zero counts, so soft edges and faint shadows stay inside the box.
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < lw; ++x)
            if (low.At(x, y).a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Left and top edges: 100 becomes 92 and then 90. Near the border 4 becomes -4, which ends at
    // 0. The margin makes up for thin edges that the coarse drawing may miss.
    auto down = [](int v) { return std::max(0, (v - 8) / 5 * 5); };
    // Right and bottom edges: 100 becomes 108 and is rounded up to 110. Adding 4 before the
    // division rounds up, yet leaves an exact multiple alone: 97 gives 105. The limit keeps the
    // box inside the room.
    auto up = [](int v, int limit) { return std::min(limit, (v + 8 + 4) / 5 * 5); };
    Box b;
    b.X = down(x0 * 4);
    b.Y = down(y0 * 4);
    // x1 and y1 are the last drawn pixels, so the far edge is one pixel further: x1 = 49 ends at
    // 200 units, which widens to 210.
    b.W = up((x1 + 1) * 4, kRoomWidth) - b.X;
    b.H = up((y1 + 1) * 4, kRoomHeight) - b.Y;
    return b;
}

// Takes exactly two numbers in source units. Points on the room's border are allowed.
Point ReadPoint(const nlohmann::json& j, const std::string& where, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw ArtError(where + ": " + what + " is not a point [x, y]");
    Point p{j[0].get<double>(), j[1].get<double>()};
    if (p.X < 0 || p.X > kRoomWidth || p.Y < 0 || p.Y > kRoomHeight)
        throw ArtError(where + ": " + what + " [" + Num(p.X) + ", " + Num(p.Y) + "] lies outside the room");
    return p;
}

// Reads what the JSON says about an anchor and leaves Interior and Index at their defaults.
// LoadRoom fills these in, since only it knows the interior and the running number.
Anchor ReadAnchor(const nlohmann::json& j, const std::string& where, const std::string& what) {
    // The key has to be checked first: reading a missing key of a const JSON object with [] is
    // undefined.
    if (!j.is_object() || !j.contains("at")) throw ArtError(where + ": " + what + " has no \"at\" point");
    Anchor a;
    a.At = ReadPoint(j["at"], where, what);
    if (!j.contains("poses") || !j["poses"].is_array() || j["poses"].empty())
        throw ArtError(where + ": " + what + " allows no pose (\"poses\" must name at least one)");
    for (auto& p : j["poses"]) {
        // An entry that is not a string becomes "", which is not a known pose and so fails on the
        // next line.
        std::string pose = p.is_string() ? p.get<std::string>() : "";
        if (!kPoses.count(pose)) throw ArtError(where + ": " + what + " names the unknown pose \"" + pose + "\"");
        // The mask would hide a repeated pose, but the list written beside it in the layout would
        // show it twice.
        if (std::find(a.Poses.begin(), a.Poses.end(), pose) != a.Poses.end())
            throw ArtError(where + ": " + what + " names the pose \"" + pose + "\" twice");
        a.Poses.push_back(pose);
    }
    // Anchors count as story anchors unless the data says otherwise.
    a.Story = j.value("story", true);
    return a;
}

// Moves the origin to the middle of the room, turns y upwards and divides by 100 units: [400, 248]
// becomes [-4, 2], and the bottom right corner [1600, 896] becomes [8, -4.48].
nlohmann::ordered_json WorldPoint(Point p) {
    return nlohmann::ordered_json::array({Round3((p.X - kRoomWidth / 2.0) / 100.0), Round3((kRoomHeight / 2.0 - p.Y) / 100.0)});
}

// Halves are kept: a box at X 90 with width 125 has its centre at 152.5.
Point Centre(const Box& b) { return {b.X + b.W / 2.0, b.Y + b.H / 2.0}; }

}  // namespace

// Returns only when every index has been tried; one fault does not stop the others. A count of 0
// starts no thread. The machine may report 0 cores when it does not know, hence the minimum of 1.
// The work function is called from several threads at once and must not write to shared data
// without care.
void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
    // Four workers at most: the machine is shared with the rest of the build.
    const size_t threads = std::min<size_t>({count, 4, std::max(1u, std::thread::hardware_concurrency())});
    // Threads draw their next index from this counter, so each index is worked once and a slow one
    // does not hold up the rest.
    std::atomic<size_t> next{0};
    // One slot per index: no two threads write to the same one, so no lock is needed.
    std::vector<std::exception_ptr> faults(count);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < count;) {
                try {
                    work(i);
                } catch (...) {
                    // An exception that left the thread's function would end the whole program, so
                    // it is stored and rethrown by the caller's thread.
                    faults[i] = std::current_exception();
                }
            }
        });
    // The threads use this function's locals by reference and must have ended before the faults
    // are read or the function returns.
    for (auto& t : pool) t.join();
    // The first fault in index order is the one reported, whatever thread met it first.
    for (auto& f : faults)
        if (f) std::rethrow_exception(f);
}

// "Sit" and "Bread" give 1 | 4 = 5. A name that is not in kPoses would throw out of at().
int Anchor::PoseMask() const {
    int m = 0;
    for (auto& p : Poses) m |= kPoses.at(p);
    return m;
}

// The result has one entry per cat, at the position of its type, whatever the order of the table
// rows. Colours are required for every cat, while a cat without an interior table just ends up
// with no interiors.
std::vector<CatInfo> LoadCats(const fs::path& repoRoot) {
    const fs::path colours = repoRoot / "assets/Addressables/Tables/CatColorScheme.json";
    const fs::path interiors = repoRoot / "assets/Addressables/Tables/Interior.json";
    std::vector<CatInfo> cats(kCatCount);
    for (int i = 0; i < kCatCount; ++i) {
        cats[i].Type = i;
        cats[i].Name = kCatNames[i];
        cats[i].Key = TwoDigits(i) + "_" + kCatNames[i];
    }
    try {
        // Collects distinct names, so a repeated row cannot stand in for a missing cat. Of two
        // rows for one cat the later one wins.
        std::set<std::string> seen;
        // The parsed table needs a name of its own: looping directly over a member of the returned
        // temporary would leave the loop with a destroyed object.
        const nlohmann::json colourRows = ReadJson(colours);
        for (auto& row : colourRows.at("Data")) {
            std::string name = row.at("CatType").get<std::string>();
            auto it = std::find(std::begin(kCatNames), std::end(kCatNames), name);
            if (it == std::end(kCatNames)) throw ArtError(colours.string() + ": unknown cat \"" + name + "\"");
            CatInfo& c = cats[it - std::begin(kCatNames)];
            c.Wall = Hex(row.at("InteriorWall").get<std::string>(), colours.string());
            c.Front = Hex(row.at("RibbonFront").get<std::string>(), colours.string());
            c.Back = Hex(row.at("RibbonBack").get<std::string>(), colours.string());
            c.Shadow = Hex(row.at("RibbonShadow").get<std::string>(), colours.string());
            seen.insert(name);
        }
        if (seen.size() != kCatCount) throw ArtError(colours.string() + ": every cat needs one row of colours");
        const nlohmann::json interiorTables = ReadJson(interiors);
        for (auto& table : interiorTables.at("Tables")) {
            std::string name = table.at("CatType").get<std::string>();
            auto it = std::find(std::begin(kCatNames), std::end(kCatNames), name);
            if (it == std::end(kCatNames)) throw ArtError(interiors.string() + ": unknown cat \"" + name + "\"");
            CatInfo& c = cats[it - std::begin(kCatNames)];
            for (auto& row : table.at("Interiors")) {
                size_t index = row.at("Index").get<size_t>();
                // Bounds the resize below, so a mistyped index cannot blow up the list. 63 is the
                // highest accepted.
                if (index >= 64) throw ArtError(interiors.string() + ": interior index " + std::to_string(index) + " of " + name);
                // Rows may come in any order, so the list grows as needed. Indexes 0 and 3 alone
                // give four entries with 1 and 2 empty; LoadRoom skips empty ids.
                if (c.InteriorIds.size() <= index) c.InteriorIds.resize(index + 1);
                c.InteriorIds[index] = row.at("Id").get<std::string>();
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // A missing key or a wrong type can come from either table and the library does not say
        // which, so both are named.
        throw ArtError(colours.string() + " / " + interiors.string() + ": " + e.what());
    }
    return cats;
}

// The table's order is kept and later decides the order of the skin atlases.
std::vector<std::string> LoadSkins(const fs::path& repoRoot) {
    const fs::path table = repoRoot / "assets/Addressables/Tables/TowerSkin.json";
    std::vector<std::string> out;
    try {
        const nlohmann::json rows = ReadJson(table);
        for (auto& row : rows.at("Data")) out.push_back(row.at("Key").get<std::string>());
    } catch (const nlohmann::json::exception& e) {
        throw ArtError(table.string() + ": " + e.what());
    }
    return out;
}

// Works on a copy, because the base style is shared by the rooms being drawn at the same time. A
// base colour with one of these four names is replaced.
Style CatStyle(const Style& base, const CatInfo& cat) {
    Style s = base;
    s.Colors["wall"] = cat.Wall;
    s.Colors["theme"] = cat.Front;
    s.Colors["themeB"] = cat.Back;
    s.Colors["themeS"] = cat.Shadow;
    return s;
}

// Scans tag by tag and counts the nesting depth; a tag met at depth 1 is a child of the root. In
// <svg><g id="Room"><rect/></g></svg> the root raises the depth to 1, the group to 2, the rect
// leaves it, and </g> brings it back to 1, which emits the group with its full text.
std::vector<TopElement> TopLevelElements(const std::string& svg) {
    std::vector<TopElement> out;
    int depth = 0;
    size_t start = 0, i = 0;
    std::string tag, id;
    while ((i = svg.find('<', i)) != std::string::npos) {
        if (svg.compare(i, 4, "<!--") == 0) {
            // Markup inside a comment must not change the depth. The position stays on the
            // comment's end mark, which holds no "<", so the next search moves on past it.
            i = svg.find("-->", i);
            if (i == std::string::npos) break;
            continue;
        }
        if (svg.compare(i, 2, "<?") == 0) {
            i = svg.find("?>", i);
            if (i == std::string::npos) break;
            continue;
        }
        size_t gt = svg.find('>', i);
        if (gt == std::string::npos) break;
        bool closing = svg[i + 1] == '/';
        bool selfClosing = svg[gt - 1] == '/';
        if (closing) {
            --depth;
            // Back at depth 1 means that a child of the root has just closed. Its tag, id and
            // start are still those of its opening tag, since nested tags do not touch them.
            if (depth == 1) out.push_back({tag, id, svg.substr(start, gt + 1 - start)});
        } else {
            if (depth == 1) {
                start = i;
                size_t n = i + 1;
                while (n < gt && !std::isspace(static_cast<unsigned char>(svg[n])) && svg[n] != '/' && svg[n] != '>') ++n;
                tag = svg.substr(i + 1, n - i - 1);
                id.clear();
                // Only the opening tag is searched, so the id of a nested element is never taken
                // for the group's own.
                std::string head = svg.substr(i, gt - i);
                // The leading space keeps attributes such as data-id from matching. The id has to
                // be written in double quotes after a space, or it counts as empty.
                size_t at = head.find(" id=\"");
                if (at != std::string::npos) {
                    size_t end = head.find('"', at + 5);
                    id = head.substr(at + 5, end - at - 5);
                }
                // A self-closing child has no end tag to wait for, so it is complete here.
                if (selfClosing) out.push_back({tag, id, svg.substr(start, gt + 1 - start)});
            }
            // Raised only after the depth test above, so the root itself is not taken for one of
            // its children.
            if (!selfClosing) ++depth;
        }
        i = gt + 1;
    }
    return out;
}

// Checks drawing, data file and interior table against each other in both directions: first that
// nothing extra is drawn or described, then, interior by interior, that nothing is missing. Every
// fault throws, so a returned room is complete.
RoomArt LoadRoom(const fs::path& towerSrc, const Style& catStyle, const CatInfo& cat) {
    RoomArt room;
    room.Cat = cat;
    const fs::path svgFile = towerSrc / "Rooms" / (cat.Key + ".svg");
    const fs::path dataFile = towerSrc / "Rooms" / (cat.Key + ".json");
    room.Source = svgFile.string();
    const std::string where = svgFile.string();
    // The colours go in before the check, so CheckSvg and all later steps see the final text.
    std::string svg = Substitute(ReadText(svgFile), catStyle, where);
    SvgInfo info = CheckSvg(svg, where);
    if (info.Width != kRoomWidth || info.Height != kRoomHeight)
        throw ArtError(where + ": a room's viewBox is \"0 0 1600 896\" (one floor)");

    // All defs blocks are joined and put into every sprite's document, because a group may refer
    // to any of them once it stands alone.
    std::string defs;
    std::map<std::string, std::string> groups;
    for (auto& e : TopLevelElements(svg)) {
        if (e.Tag == "defs") {
            defs += e.Text;
            continue;
        }
        if (e.Tag != "g" || e.Id.empty())
            throw ArtError(where + ": a top-level <" + e.Tag + "> outside a group with an id (every drawing is the room's or an interior's)");
        if (!groups.emplace(e.Id, e.Text).second) throw ArtError(where + ": the group \"" + e.Id + "\" is drawn twice");
    }
    if (!groups.count("Room")) throw ArtError(where + ": no <g id=\"Room\"> (walls, floor and window)");
    // Catches ids that the table does not know. The opposite case, an interior without a group, is
    // found in the loop over InteriorIds.
    for (auto& [id, text] : groups) {
        if (id == "Room") continue;
        if (std::find(cat.InteriorIds.begin(), cat.InteriorIds.end(), id) == cat.InteriorIds.end())
            throw ArtError(where + ": the group \"" + id + "\" names no interior of " + cat.Name + " (art without an interior)");
    }

    nlohmann::json data = ReadJson(dataFile);
    const std::string dwhere = dataFile.string();
    if (!data.contains("interiors") || !data["interiors"].is_object()) throw ArtError(dwhere + ": no \"interiors\" object");
    for (auto& [id, entry] : data["interiors"].items()) {
        if (std::find(cat.InteriorIds.begin(), cat.InteriorIds.end(), id) == cat.InteriorIds.end())
            throw ArtError(dwhere + ": \"" + id + "\" names no interior of " + cat.Name);
    }

    room.RoomBounds = DrawnBounds(defs, groups["Room"], where + "#Room");
    const Box& rb = room.RoomBounds;
    room.RoomSvg = SvgDoc(rb.X, rb.Y, rb.W, rb.H, defs, groups["Room"]);

    // Follows the table and not the drawing, so Interiors and the anchor numbers do not depend on
    // the order of groups in the SVG.
    for (size_t index = 0; index < cat.InteriorIds.size(); ++index) {
        const std::string& id = cat.InteriorIds[index];
        if (id.empty()) continue;
        auto g = groups.find(id);
        if (g == groups.end()) throw ArtError(where + ": the interior \"" + id + "\" has no art (no <g id=\"" + id + "\">)");
        // Tested before the access below, since [] on this non-const object would quietly add an
        // empty entry.
        if (!data["interiors"].contains(id)) throw ArtError(dwhere + ": the interior \"" + id + "\" has no entry");
        const auto& entry = data["interiors"][id];
        InteriorArt art;
        art.Index = static_cast<int>(index);
        art.Id = id;
        // A missing order reads as 0 and fails the range check. The range leaves 0 to the room
        // picture and keeps a cat, drawn at order + 1, at 100 or less and so under the frame at
        // 200.
        art.Order = entry.value("order", 0);
        if (art.Order < 1 || art.Order > 99) throw ArtError(dwhere + ": \"" + id + "\" needs an \"order\" from 1 to 99");
        art.Bounds = DrawnBounds(defs, g->second, where + "#" + id);
        const Box& b = art.Bounds;
        art.Svg = SvgDoc(b.X, b.Y, b.W, b.H, defs, g->second);
        // A square around the longer side with 4% air at each end: a box of 200 x 100 gets a side
        // of 216. It may reach beyond the room, where it simply stays empty.
        const double side = std::max(b.W, b.H) * 1.08;
        const Point c = Centre(b);
        art.ThumbSvg = SvgDoc(c.X - side / 2, c.Y - side / 2, side, side, defs, g->second);
        if (entry.contains("anchors")) {
            if (!entry["anchors"].is_array()) throw ArtError(dwhere + ": \"" + id + "\".anchors is not a list");
            for (size_t k = 0; k < entry["anchors"].size(); ++k) {
                Anchor a = ReadAnchor(entry["anchors"][k], dwhere, "anchor " + std::to_string(k) + " of \"" + id + "\"");
                a.Interior = art.Index;
                // Numbers run through the whole room: if the first interior has two anchors, the
                // next one starts at 2. The number is also the anchor's bit in the story mask, so
                // moving an anchor in the data changes the mask.
                a.Index = static_cast<int>(room.Anchors.size());
                room.Anchors.push_back(std::move(a));
            }
        }
        room.Interiors.push_back(std::move(art));
    }
    if (room.Anchors.size() > kMaxAnchors)
        throw ArtError(dwhere + ": " + std::to_string(room.Anchors.size()) + " anchors; a room holds at most 32");
    if (!data.contains("fallback")) throw ArtError(dwhere + ": no \"fallback\" anchor (where the cat sits in an empty room)");
    room.Fallback = ReadAnchor(data["fallback"], dwhere, "the fallback anchor");
    // -1 marks the anchor as standing outside the numbered list. Interior also keeps its default
    // of -1, and RoomLayoutJson leaves out both.
    room.Fallback.Index = -1;
    if (!data.contains("treasures") || !data["treasures"].is_array() || data["treasures"].size() != 3)
        throw ArtError(dwhere + ": \"treasures\" must hold the three treasure slots");
    for (auto& p : data["treasures"]) room.Treasures.push_back(ReadPoint(p, dwhere, "a treasure slot"));
    // Chore slots are optional, the fallback slot below is not, so there is always one place for a
    // chore item.
    if (data.contains("choreSlots")) {
        for (auto& p : data["choreSlots"]) room.ChoreSlots.push_back(ReadPoint(p, dwhere, "a chore item slot"));
    }
    if (!data.contains("choreFallback")) throw ArtError(dwhere + ": no \"choreFallback\" slot");
    room.ChoreFallback = ReadPoint(data["choreFallback"], dwhere, "the chore fallback slot");
    return room;
}

namespace {

// Reads the file afresh on every call, so room workers each hold their own copy and share no JSON
// object.
nlohmann::json ReadTowerData(const fs::path& towerSrc) { return ReadJson(towerSrc / "tower.json"); }

// The sprite's name and its key in "parts" can differ: "Frame" takes its border from "frame_cat".
// A part without an entry keeps the default border and pivot of SpriteEntry.
SpriteEntry PartEntry(const std::string& name, const std::string& source, std::string text, const nlohmann::json& parts,
                      const std::string& partName) {
    SpriteEntry e;
    e.Name = name;
    e.Scale = kDrawScale;
    e.Text = std::move(text);
    e.Source = source;
    if (parts.contains(partName)) {
        const auto& p = parts[partName];
        if (p.contains("border")) e.Border = p["border"].get<std::vector<double>>();
        if (p.contains("pivot")) e.Pivot = p["pivot"].get<std::vector<double>>();
    }
    return e;
}

}  // namespace

// The style must be the one the room was loaded with, since the frame and boxes are coloured here
// while the room's own SVG already has its colours.
AtlasPlan RoomAtlasPlan(const RoomArt& room, const fs::path& towerSrc, const Style& catStyle) {
    AtlasPlan plan;
    plan.Name = "Room_" + room.Cat.Key;
    plan.Folder = towerSrc / "Rooms";
    plan.MaxWidth = 2048;
    // Without a "parts" object an empty one is used, so every lookup in PartEntry just finds
    // nothing.
    nlohmann::json parts = ReadTowerData(towerSrc).value("parts", nlohmann::json::object());
    SpriteEntry r;
    r.Name = "Room";
    r.Scale = kDrawScale;
    r.Text = room.RoomSvg;
    r.Source = room.Source + "#Room";
    plan.Sprites.push_back(r);
    // Each pair holds the sprite name, the same for all cats, and the file stem, which is also the
    // key in "parts".
    for (const auto& [sprite, file] : {std::pair<std::string, std::string>{"Frame", "frame_cat"},
                                      {"MoveInBox_Locked", "movein_locked_cat"},
                                      {"MoveInBox_Open", "movein_open_cat"}}) {
        fs::path f = towerSrc / "Parts" / (file + ".svg");
        plan.Sprites.push_back(PartEntry(sprite, f.string() + " (" + room.Cat.Name + ")",
                                         Substitute(ReadText(f), catStyle, f.string()), parts, file));
    }
    for (const auto& art : room.Interiors) {
        SpriteEntry e;
        // The layout refers to the sprite by this same id, so the two have to change together.
        e.Name = art.Id;
        e.Scale = kDrawScale;
        e.Text = art.Svg;
        e.Source = room.Source + "#" + art.Id;
        plan.Sprites.push_back(e);
    }
    return plan;
}

// The "Tower" plan comes first and the skins follow in table order. Skin folders are checked both
// ways: a folder without a table row fails, and so does a table row without its files.
std::vector<AtlasPlan> PartAtlasPlans(const fs::path& towerSrc, const Style& base, const std::vector<std::string>& skins) {
    std::vector<AtlasPlan> out;
    nlohmann::json parts = ReadTowerData(towerSrc).value("parts", nlohmann::json::object());
    AtlasPlan tower;
    tower.Name = "Tower";
    tower.Folder = towerSrc / "Parts";
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(towerSrc / "Parts"))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    // The order of directory entries is unspecified; sorting gives the same sprite order on every
    // machine.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string stem = f.stem().string();
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, "_cat") == 0) continue;  // drawn per cat
        tower.Sprites.push_back(PartEntry(stem, f.string(), Substitute(ReadText(f), base, f.string()), parts, stem));
    }
    // Only these five are required. Further SVG files in the folder join the atlas without being
    // listed here.
    for (const char* needed : {"floor_cover", "movein_cover", "movein_lock", "movein_lock_glow", "movein_bubble"}) {
        if (std::none_of(tower.Sprites.begin(), tower.Sprites.end(), [&](auto& s) { return s.Name == needed; }))
            throw ArtError((towerSrc / "Parts").string() + ": no " + needed + ".svg");
    }
    out.push_back(std::move(tower));
    static const char* const kSkinSprites[] = {"roof", "lobby", "bush", "bg_sky", "bg_top", "bg_bottom", "bg_soil"};
    std::set<std::string> known(skins.begin(), skins.end());
    // Loose files beside the skin folders are ignored, only folders have to match the table.
    for (auto& e : fs::directory_iterator(towerSrc / "Skins"))
        if (e.is_directory() && !known.count(e.path().filename().string()))
            throw ArtError(e.path().string() + ": names no skin of the tower-skin table");
    for (const auto& skin : skins) {
        AtlasPlan plan;
        plan.Name = "TowerSkin_" + skin;
        plan.Folder = towerSrc / "Skins" / skin;
        for (const char* sprite : kSkinSprites) {
            fs::path f = plan.Folder / (std::string(sprite) + ".svg");
            if (!fs::exists(f)) throw ArtError(f.string() + ": missing (every tower skin draws " + sprite + ")");
            plan.Sprites.push_back(PartEntry(sprite, f.string(), Substitute(ReadText(f), base, f.string()), parts, sprite));
        }
        // Looks at the name without its extension, so a stray note or subfolder in a skin's folder
        // stops the build as well.
        for (auto& e : fs::directory_iterator(plan.Folder)) {
            std::string stem = e.path().stem().string();
            if (std::none_of(std::begin(kSkinSprites), std::end(kSkinSprites), [&](const char* s) { return stem == s; }))
                throw ArtError(e.path().string() + ": not a sprite of a tower skin");
        }
        out.push_back(std::move(plan));
    }
    return out;
}

// Uses ordered_json, so keys are written in the order they are set here and the same room gives
// the same text.
std::string RoomLayoutJson(const RoomArt& room) {
    using J = nlohmann::ordered_json;
    J j;
    j["catType"] = room.Cat.Name;
    j["atlas"] = "Room_" + room.Cat.Key;
    // 100 units per world unit at 0.6 pixels per unit gives 60.
    j["pixelsPerUnit"] = 100 * kDrawScale;
    j["floorSize"] = J::array({kRoomWidth / 100.0, kRoomHeight / 100.0});
    J sprites = J::array();
    auto sprite = [&](const std::string& name, const Box& b, int order) {
        J s;
        s["sprite"] = name;
        s["position"] = WorldPoint(Centre(b));
        s["sortingOrder"] = order;
        return s;
    };
    j["room"] = sprite("Room", room.RoomBounds, 0);
    // The frame spans the whole floor, 16 x 8.96, around the origin. 200 puts it above the
    // interiors (1 to 99) and the cats (100 at most).
    j["frame"] = {{"sprite", "Frame"}, {"position", J::array({0, 0})}, {"size", J::array({kRoomWidth / 100.0, kRoomHeight / 100.0})},
                  {"sliced", true}, {"sortingOrder", 200}};
    j["moveInBox"] = {{"locked", "MoveInBox_Locked"}, {"open", "MoveInBox_Open"}};
    J interiors = J::array();
    for (const auto& art : room.Interiors) {
        J s = sprite(art.Id, art.Bounds, art.Order);
        // Built anew only to put index and id in front, as key order follows insertion. The
        // position is copied before the old object is replaced.
        s = J{{"index", art.Index}, {"id", art.Id}, {"sprite", art.Id}, {"position", s["position"]}, {"sortingOrder", art.Order}};
        interiors.push_back(s);
    }
    j["interiors"] = interiors;
    // Serves both kinds of anchor: the fallback has neither number nor interior, so it gets no
    // "index", "interior" or "local".
    auto anchor = [&](const Anchor& a) {
        J o;
        if (a.Index >= 0) o["index"] = a.Index;
        if (a.Interior >= 0) {
            o["interior"] = a.Interior;
            const InteriorArt& art = room.Interiors[static_cast<size_t>(a.Interior)];
            Point c = Centre(art.Bounds);
            // The offset from the centre of the interior's sprite, y up: with the centre at [500,
            // 400] and the cat at [530, 350] it is [0.3, 0.5].
            o["local"] = J::array({Round3((a.At.X - c.X) / 100.0), Round3((c.Y - a.At.Y) / 100.0)});
            // One step above its own interior, so the cat is drawn on top of what it sits on.
            o["catSortingOrder"] = art.Order + 1;
        } else {
            // Above every interior, whose order ends at 99, and still below the frame.
            o["catSortingOrder"] = 100;
        }
        o["position"] = WorldPoint(a.At);
        o["poses"] = a.Poses;
        o["poseMask"] = a.PoseMask();
        return o;
    };
    J anchors = J::array();
    std::uint32_t storyMask = 0;
    for (const auto& a : room.Anchors) {
        anchors.push_back(anchor(a));
        // Story anchors 0 and 2 give 1 + 4 = 5. The shift stays within 32 bits because LoadRoom
        // limits the number of anchors.
        if (a.Story) storyMask |= 1u << a.Index;
    }
    j["anchors"] = anchors;
    // Kept out of the mask: its index of -1 has no bit.
    j["fallbackAnchor"] = anchor(room.Fallback);
    j["scenarioAnchorMask"] = storyMask;
    J treasures = J::object();
    // An object with the keys "0", "1" and "2", not a list.
    for (size_t i = 0; i < room.Treasures.size(); ++i) treasures[std::to_string(i)] = WorldPoint(room.Treasures[i]);
    j["treasures"] = treasures;
    J chores = J::array();
    for (auto& p : room.ChoreSlots) chores.push_back(WorldPoint(p));
    j["choreItemSlots"] = chores;
    j["choreItemSlotFallback"] = WorldPoint(room.ChoreFallback);
    return j.dump(1) + "\n";
}

std::string TowerLayoutJson(const fs::path& towerSrc, const std::vector<std::string>& skins) {
    using J = nlohmann::ordered_json;
    nlohmann::json data = ReadTowerData(towerSrc);
    J j;
    j["pixelsPerUnit"] = 100 * kDrawScale;
    j["floorSize"] = J::array({kRoomWidth / 100.0, kRoomHeight / 100.0});
    j["atlas"] = "Tower";
    j["skinAtlases"] = J::object();
    // Has to match the names that PartAtlasPlans gives to the skin atlases.
    for (auto& s : skins) j["skinAtlases"][s] = "TowerSkin_" + s;
    // Goes through text because the two JSON types differ. The source type sorts its keys, so they
    // come out alphabetically and not as in tower.json.
    if (data.contains("layout")) j["layout"] = J::parse(data["layout"].dump());
    return j.dump(1) + "\n";
}

// Cats and skins are loaded first because everything after depends on them. The first fault ends
// the build, so no partial result is returned.
TowerBuild BuildTower(const fs::path& towerSrc, const fs::path& repoRoot, const Style& base) {
    TowerBuild out;
    std::vector<CatInfo> cats = LoadCats(repoRoot);
    out.Skins = LoadSkins(repoRoot);
    // Rooms still being drawn are named in "pendingRooms" and left out; every other cat
    // must have its room.
    std::set<std::string> pending;
    // value() returns a copy, so the loop does not hang on the temporary that ReadTowerData
    // returned. Entries are full keys such as "01_Rock".
    for (auto& k : ReadTowerData(towerSrc).value("pendingRooms", nlohmann::json::array())) pending.insert(k.get<std::string>());
    // With only cat 1 pending, cat 0 maps to room 0, cat 1 stays -1 and cat 2 maps to room 1.
    out.RoomOfCat.assign(cats.size(), -1);
    // Points into cats, which must not grow or shrink until the rooms are drawn.
    std::vector<const CatInfo*> drawn;
    for (const auto& cat : cats) {
        if (pending.count(cat.Key)) {
            std::fprintf(stderr, "zel-artbuild: the room of %s is still pending\n", cat.Key.c_str());
            continue;
        }
        out.RoomOfCat[static_cast<size_t>(cat.Type)] = static_cast<int>(drawn.size());
        drawn.push_back(&cat);
    }
    // The rooms are independent: they are drawn a few at a time. The first fault (in cat
    // order) is the one reported.
    struct Drawn {
        RoomArt Room;
        Atlas RoomAtlas;
        std::vector<Image> Thumbs;
    };
    // Sized beforehand so that each worker fills its own place. A place stays empty if its room
    // failed.
    std::vector<std::optional<Drawn>> results(drawn.size());
    std::vector<std::exception_ptr> faults(drawn.size());
    ParallelFor(drawn.size(), [&](size_t i) {
        try {
            const CatInfo& cat = *drawn[i];
            Style style = CatStyle(base, cat);
            Drawn d{LoadRoom(towerSrc, style, cat), {}, {}};
            d.RoomAtlas = BuildAtlas(RoomAtlasPlan(d.Room, towerSrc, style), style);
            for (const auto& art : d.Room.Interiors)
                d.Thumbs.push_back(Rasterize(art.ThumbSvg, kThumbnailSize, kThumbnailSize, d.Room.Source + "#" + art.Id + " (thumbnail)"));
            // Stored only once room, atlas and thumbnails are all done, so there is no half-filled
            // result.
            results[i] = std::move(d);
        } catch (...) {
            faults[i] = std::current_exception();
        }
    });
    // Has to come before the results are read: after a fault at least one of them is empty and
    // must not be dereferenced.
    for (auto& f : faults)
        if (f) std::rethrow_exception(f);
    // Moves the rooms over in the order of drawn, which is what makes the positions in RoomOfCat
    // right.
    for (auto& r : results) {
        out.Rooms.push_back(std::move(r->Room));
        out.RoomAtlases.push_back(std::move(r->RoomAtlas));
        out.Thumbnails.push_back(std::move(r->Thumbs));
    }
    for (auto& plan : PartAtlasPlans(towerSrc, base, out.Skins)) out.PartAtlases.push_back(BuildAtlas(plan, base));
    out.TowerJson = TowerLayoutJson(towerSrc, out.Skins);
    const fs::path floors = repoRoot / "assets/Addressables/Tables/TowerFloor.json";
    try {
        const nlohmann::json floorRows = ReadJson(floors);
        for (auto& row : floorRows.at("Data")) {
            std::string name = row.at("CatType").get<std::string>();
            auto it = std::find(std::begin(kCatNames), std::end(kCatNames), name);
            if (it == std::end(kCatNames)) throw ArtError(floors.string() + ": unknown cat \"" + name + "\"");
            // Stores the cat's type, not its position in Rooms; a floor may belong to a cat whose
            // room is pending, so look it up through RoomOfCat.
            out.FloorOrder.push_back(static_cast<int>(it - std::begin(kCatNames)));
        }
    } catch (const nlohmann::json::exception& e) {
        throw ArtError(floors.string() + ": " + e.what());
    }
    return out;
}

}  // namespace Tools::Art::Tower
