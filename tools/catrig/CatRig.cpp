// zel-catrig: flattens the cat rig into one vector animation per cat.
//
//   zel-catrig --src assets-src/art/Cats --poses assets/Addressables/CatPoseConfig.json
//              --out <build>/assets/Addressables/Cats [--sheets DIR --font FILE.ttf]
//
// Sources (all in --src):
// - rig.svg: the parts of the one cat rig, drawn in the house style, one element per
//   part (path, circle, ellipse, rect or polygon; paths with M L H V C S Q T Z, absolute
//   or relative), each with an id. The fills in the file are the plain cat's, for
//   looking at the file; the tool takes each part's colour from the cat's scheme.
// - rig.json: the nodes in drawing order. A node names its shape (an id of rig.svg) or
//   none (a group), its pivot (rig.svg pixels), its parent, its colour key, whether it
//   gets the 6 px dark outline, the pose it belongs to (only drawn in that pose's
//   sequences), the marking or accessory it belongs to (only on cats that have it),
//   and whether it starts hidden.
// - cats.json: the fifteen cats: colour keys to colours, markings and accessories.
// - sequences.json: the frame rate, each pose's placement of nodes (added to every
//   key of that pose's sequences) and the sequences, keys per node: frame, x, y (rig
//   pixels, y down), rotation (degrees, clockwise on screen), scale / scaleX / scaleY,
//   visible, ease.
//
// Each cat's clip is "CatAnimation_<key>.vanim": one shape per drawn node (outlines
// as shapes of their own just behind their part), every node's transform baked through
// its parents every other frame (runs that do not change give no keys). The pose
// table (--poses) must name only sequences the clips have, and every pose must have
// sequences; any fault fails the run with the file's name and nothing is written.
//
// The sheets: "cats.png" shows every cat sitting; "<key>.png" shows six frames of
// every sequence of that cat, one sequence a row.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtSources.h"
#include "SheetDraw.h"

namespace fs = std::filesystem;
using Tools::Art::ArtError;
using Tools::Art::Image;
using Tools::Art::Rgba;
using nlohmann::json;

namespace {

// A point or a vector, used both for rig pixels (y down) and for engine units (y up). The type
// does not tell which, so convert with Rig::ToEngine before mixing them.
struct V2 {
    double x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }

// An affine map: p' = (a x + b y + tx, c x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    V2 operator()(V2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // The right-hand map acts first: (A * B)(p) equals A(B(p)). Pose depends on this when it
    // chains a node's steps and puts the parent's map on the left.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, a * o.tx + b * o.ty + tx,
                c * o.tx + d * o.ty + ty};
    }
    static Affine Translate(V2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1). Rig rotations are clockwise,
    // so callers negate them.
    static Affine Rotate(double degrees) {
        double r = degrees * std::numbers::pi / 180.0;
        return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    }
    static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ArtError(p.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Adds the file's name to syntax errors, which the JSON library reports by position alone.
json ReadJson(const fs::path& p) {
    try {
        return json::parse(ReadText(p));
    } catch (const json::exception& e) {
        throw ArtError(p.string() + ": " + e.what());
    }
}

// ---- SVG parts ---------------------------------------------------------------

using Polygon = std::vector<V2>;

// Replaces the curve by six chords. The start point is left out because the caller has already
// added it, and pushing it again would make an edge of no length.
void Cubic(Polygon& out, V2 p0, V2 p1, V2 p2, V2 p3) {
    const int n = 6;
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

void Quad(Polygon& out, V2 p0, V2 p1, V2 p2) {
    const int n = 5;
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        out.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
    }
}

// One closed outline from a path's data (one subpath).
Polygon ParsePath(const std::string& d, const std::string& where) {
    Polygon out;
    size_t i = 0;
    char cmd = 0;
    V2 cur, start, lastCtrl;
    char lastCmd = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    auto number = [&]() -> double {
        skip();
        size_t used = 0;
        double v = 0;
        try {
            // stod stops at the first character that cannot belong to the number, so packed data
            // such as "10-5" reads as 10 and then -5 without a separator.
            v = std::stod(d.substr(i), &used);
        } catch (...) {
            throw ArtError(where + ": bad number in path data near \"" + d.substr(i, 12) + "\"");
        }
        i += used;
        return v;
    };
    auto point = [&](bool rel) {
        // The two declarators are evaluated left to right, so x is read before y. As arguments of
        // one function call their order would not be fixed.
        double x = number(), y = number();
        return rel ? V2{cur.x + x, cur.y + y} : V2{x, y};
    };
    int subpaths = 0;
    while (true) {
        skip();
        if (i >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
        else if (!cmd) throw ArtError(where + ": path data does not start with a command");
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
            case 'M':
                if (++subpaths > 1) throw ArtError(where + ": a part is one outline (one M per path)");
                cur = point(rel);
                start = cur;
                out.push_back(cur);
                // Further pairs after a move are lines, as SVG defines: "M0 0 10 0 10 10" gives a
                // triangle. Relative moves go on as relative lines.
                cmd = rel ? 'l' : 'L';
                break;
            case 'L': cur = point(rel); out.push_back(cur); break;
            case 'H': { double x = number(); cur.x = rel ? cur.x + x : x; out.push_back(cur); break; }
            case 'V': { double y = number(); cur.y = rel ? cur.y + y : y; out.push_back(cur); break; }
            case 'C': {
                // cur must stay at the curve's start until all three points are read, because
                // relative control points and the end are all measured from it.
                V2 c1 = point(rel), c2 = point(rel), e = point(rel);
                Cubic(out, cur, c1, c2, e);
                lastCtrl = c2;
                cur = e;
                break;
            }
            case 'S': {
                char up = static_cast<char>(std::toupper(static_cast<unsigned char>(lastCmd)));
                // Mirrors the last control point at the pen for a smooth join: pen (10, 0) and
                // control (8, 3) give (12, -3). After any command but C or S the control point is
                // the pen itself.
                V2 c1 = (up == 'C' || up == 'S') ? cur * 2 - lastCtrl : cur;
                V2 c2 = point(rel), e = point(rel);
                Cubic(out, cur, c1, c2, e);
                lastCtrl = c2;
                cur = e;
                break;
            }
            case 'Q': {
                V2 c = point(rel), e = point(rel);
                Quad(out, cur, c, e);
                lastCtrl = c;
                cur = e;
                break;
            }
            case 'T': {
                char up = static_cast<char>(std::toupper(static_cast<unsigned char>(lastCmd)));
                V2 c = (up == 'Q' || up == 'T') ? cur * 2 - lastCtrl : cur;
                V2 e = point(rel);
                Quad(out, cur, c, e);
                // Stores the mirrored point, so a chain of T commands keeps mirroring from one
                // curve to the next.
                lastCtrl = c;
                cur = e;
                break;
            }
            // Adds no point, since polygons here close from the last point to the first by
            // themselves.
            case 'Z': cur = start; break;
            default: throw ArtError(where + ": path command '" + std::string(1, cmd) + "' is not supported (use M L H V C S Q T Z)");
        }
        lastCmd = cmd;
    }
    // Drop a closing point that repeats the first.
    if (out.size() > 1 && std::hypot(out.back().x - out.front().x, out.back().y - out.front().y) < 1e-6) out.pop_back();
    if (out.size() < 3) throw ArtError(where + ": the outline has fewer than 3 points");
    return out;
}

Polygon Ellipse(double cx, double cy, double rx, double ry) {
    // Larger shapes get more corners: radius 50 gives 14, anything below 42 gives 12 and from 84
    // on it is 24.
    int n = std::clamp(static_cast<int>(std::max(rx, ry) / 3.5), 12, 24);
    Polygon out;
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

// Finds the shape tags by pattern instead of parsing XML, so groups and their attributes have no
// effect on the parts. Each shape found must have an id, and attributes must be in double quotes.
std::map<std::string, Polygon> ParseRigSvg(const fs::path& file) {
    const std::string svg = ReadText(file);
    std::map<std::string, Polygon> parts;
    const std::regex element(R"(<(path|circle|ellipse|rect|polygon)\b([^>]*)>)");
    // The backslash before the last quote is needed: a bracket followed directly by a quote would
    // end the raw string there. The pattern itself still matches a plain quote.
    const std::regex attribute(R"(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*"([^"]*)\")");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1];
        const std::string attrs = (*it)[2];
        std::map<std::string, std::string> a;
        for (auto at = std::sregex_iterator(attrs.begin(), attrs.end(), attribute); at != std::sregex_iterator(); ++at)
            a[(*at)[1]] = (*at)[2];
        if (!a.count("id")) throw ArtError(file.string() + ": a <" + kind + "> has no id");
        const std::string id = a["id"];
        const std::string where = file.string() + " #" + id;
        if (a.count("transform")) throw ArtError(where + ": transforms are not supported; draw the part in place");
        auto num = [&](const char* name) {
            if (!a.count(name)) throw ArtError(where + ": missing attribute " + name);
            return std::stod(a[name]);
        };
        Polygon poly;
        // A path without d reads as empty data, which ParsePath rejects for having fewer than 3
        // points.
        if (kind == "path") poly = ParsePath(a["d"], where);
        else if (kind == "circle") poly = Ellipse(num("cx"), num("cy"), num("r"), num("r"));
        else if (kind == "ellipse") poly = Ellipse(num("cx"), num("cy"), num("rx"), num("ry"));
        else if (kind == "rect") {
            double x = num("x"), y = num("y"), w = num("width"), h = num("height");
            poly = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else {
            std::istringstream ps(std::regex_replace(a["points"], std::regex(","), " "));
            double x, y;
            while (ps >> x >> y) poly.push_back({x, y});
            if (poly.size() < 3) throw ArtError(where + ": a polygon needs 3 points");
        }
        if (!parts.emplace(id, std::move(poly)).second) throw ArtError(where + ": the id is used twice");
    }
    if (parts.empty()) throw ArtError(file.string() + ": no parts");
    return parts;
}

// The outline pushed outwards by w along each corner's bisector (mitre limited), in
// the polygon's own winding.
Polygon Offset(const Polygon& p, double w) {
    // Twice the signed area. Its sign tells the winding, so parts may be drawn in either direction
    // and still grow outwards.
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const V2 &u = p[i], &v = p[(i + 1) % p.size()];
        area += u.x * v.y - v.x * u.y;
    }
    const double side = area > 0 ? 1 : -1;  // counter-clockwise (y up): the outward normal is to the right
    Polygon out;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        V2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        auto normal = [side](V2 a, V2 b) {
            V2 e = b - a;
            double l = std::hypot(e.x, e.y);
            // Two equal neighbouring points have no direction; a zero normal leaves the bisector
            // to the other edge and avoids dividing by zero.
            if (l < 1e-9) return V2{0, 0};
            return V2{e.y / l * side, -e.x / l * side};
        };
        V2 n1 = normal(prev, cur), n2 = normal(cur, next);
        V2 m = n1 + n2;
        double ml = std::hypot(m.x, m.y);
        // Where the outline folds straight back the two normals cancel out, so the first one
        // serves as the direction.
        if (ml < 1e-9) m = n1;
        else m = m * (1 / ml);
        // Limits the spike at sharp corners to w / 0.35, about 2.9 times the outline's width.
        double cosHalf = std::max(0.35, m.x * n2.x + m.y * n2.y);
        out.push_back(cur + m * (w / cosHalf));
    }
    return out;
}

// ---- rig, cats and sequences ---------------------------------------------------

struct Node {
    std::string Name, Shape, Parent, Fill, Pose, Marking, Accessory;
    V2 Pivot;  // engine units
    bool Outline = false;
    bool Hidden = false;
    int ParentIndex = -1;
    Polygon Points;  // engine units, relative to nothing (absolute rest position)
};

struct Rig {
    double Unit = 0.01;
    V2 Origin{200, 380};
    double OutlineWidth = 6;
    std::string OutlineColor = "#4A3B47";
    std::vector<Node> Nodes;
    std::map<std::string, int> Index;

    // Moves the origin and turns y upwards: with origin (200, 380) and 0.01 units per pixel, pixel
    // (250, 280) becomes (0.5, 1).
    V2 ToEngine(V2 svg) const { return {(svg.x - Origin.x) * Unit, (Origin.y - svg.y) * Unit}; }
};

Rig LoadRig(const fs::path& src) {
    Rig rig;
    const fs::path file = src / "rig.json";
    json j = ReadJson(file);
    auto parts = ParseRigSvg(src / "rig.svg");
    // Unit and origin have to be set before the nodes are read, because ToEngine uses them for
    // every point and pivot.
    rig.Unit = j.value("unitsPerPixel", 0.01);
    rig.Origin = {j.at("origin").at(0).get<double>(), j.at("origin").at(1).get<double>()};
    rig.OutlineWidth = j.value("outlineWidth", 6.0);
    rig.OutlineColor = j.value("outlineColor", std::string("#4A3B47"));
    std::set<std::string> used;
    for (const auto& n : j.at("nodes")) {
        Node node;
        node.Name = n.at("name").get<std::string>();
        node.Shape = n.value("shape", std::string());
        node.Parent = n.value("parent", std::string());
        node.Fill = n.value("fill", std::string());
        node.Pose = n.value("pose", std::string());
        node.Marking = n.value("marking", std::string());
        node.Accessory = n.value("accessory", std::string());
        node.Outline = n.value("outline", false);
        node.Hidden = n.value("hidden", false);
        const std::string where = file.string() + " node \"" + node.Name + "\"";
        if (rig.Index.count(node.Name)) throw ArtError(where + ": the name is used twice");
        V2 pivot{0, 0};
        if (n.contains("pivot")) pivot = {n["pivot"].at(0).get<double>(), n["pivot"].at(1).get<double>()};
        if (!node.Shape.empty()) {
            auto it = parts.find(node.Shape);
            if (it == parts.end()) throw ArtError(where + ": rig.svg has no part \"" + node.Shape + "\"");
            used.insert(node.Shape);
            for (V2 p : it->second) node.Points.push_back(rig.ToEngine(p));
            if (node.Fill.empty()) throw ArtError(where + ": a drawn node needs a fill key");
            // Without a pivot a drawn node turns about the middle of its bounding box: x from 100
            // to 140 gives 120. A group without one keeps pixel (0, 0).
            if (!n.contains("pivot")) {
                double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
                for (V2 p : it->second) {
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
                pivot = {(minX + maxX) / 2, (minY + maxY) / 2};
            }
        }
        node.Pivot = rig.ToEngine(pivot);
        if (!node.Parent.empty()) {
            // Index holds just the nodes read so far, so a node cannot be its own ancestor. Pose
            // and Flatten rely on this order.
            auto p = rig.Index.find(node.Parent);
            if (p == rig.Index.end()) throw ArtError(where + ": parent \"" + node.Parent + "\" is not an earlier node");
            node.ParentIndex = p->second;
        }
        rig.Index[node.Name] = static_cast<int>(rig.Nodes.size());
        rig.Nodes.push_back(std::move(node));
    }
    // Several nodes may share a part, but a part without any node is an error, which catches
    // misspelt shape names.
    for (const auto& [id, _] : parts)
        if (!used.count(id)) throw ArtError((src / "rig.svg").string() + ": part \"" + id + "\" is used by no node");
    return rig;
}

struct Cat {
    std::string Key;
    std::map<std::string, std::string> Colors;
    std::set<std::string> Markings, Accessories;
};

std::vector<Cat> LoadCats(const fs::path& file) {
    json j = ReadJson(file);
    std::vector<Cat> cats;
    for (const auto& c : j.at("cats")) {
        Cat cat;
        cat.Key = c.at("key").get<std::string>();
        // The shared defaults go in first, then the cat's own colours replace those with the same
        // key.
        for (const auto& [k, v] : j.at("defaults").items()) cat.Colors[k] = v.get<std::string>();
        if (c.contains("colors"))
            for (const auto& [k, v] : c["colors"].items()) cat.Colors[k] = v.get<std::string>();
        const json markings = c.value("markings", json::array()), accessories = c.value("accessories", json::array());
        for (const auto& m : markings) cat.Markings.insert(m.get<std::string>());
        for (const auto& m : accessories) cat.Accessories.insert(m.get<std::string>());
        cats.push_back(std::move(cat));
    }
    // The overview sheet in main has 5 by 3 cells and depends on this number.
    if (cats.size() != 15) throw ArtError(file.string() + ": 15 cats are needed, found " + std::to_string(cats.size()));
    return cats;
}

// What a key gives; a value it does not give carries the previous key's.
struct Key {
    int Frame = 0;
    std::optional<double> X, Y, Rotation, ScaleX, ScaleY;
    std::optional<bool> Visible;
    std::string Ease = "Linear";
};

struct Local {
    double X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
    bool Visible = true;
};

// Maps progress from 0 to 1 onto eased progress that also begins at 0 and ends at 1. OutBack goes
// past its goal on the way: at t = 0.5 it gives about 1.088.
double EaseValue(const std::string& ease, double t, const std::string& where) {
    const double pi = std::numbers::pi;
    if (ease == "Linear") return t;
    if (ease == "InSine") return 1 - std::cos(t * pi / 2);
    if (ease == "OutSine") return std::sin(t * pi / 2);
    if (ease == "InOutSine") return -(std::cos(pi * t) - 1) / 2;
    if (ease == "InQuad") return t * t;
    if (ease == "OutQuad") return 1 - (1 - t) * (1 - t);
    if (ease == "InOutQuad") return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    if (ease == "OutBack") {
        const double c1 = 1.70158, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    }
    if (ease == "OutCubic") return 1 - std::pow(1 - t, 3);
    throw ArtError(where + ": unknown ease \"" + ease + "\"");
}

struct Sequence {
    std::string Name, Pose;
    int Frames = 1;
    std::map<int, std::vector<Key>> Keys;  // by node index
};

struct Animation {
    double FrameRate = 24;
    std::map<std::string, std::map<int, Key>> PosePlacement;  // pose -> node -> placement
    std::vector<Sequence> Sequences;
};

Key ReadKey(const json& k, const std::string& where) {
    Key key;
    key.Frame = k.value("frame", 0);
    if (k.contains("x")) key.X = k["x"].get<double>();
    if (k.contains("y")) key.Y = k["y"].get<double>();
    if (k.contains("rotation")) key.Rotation = k["rotation"].get<double>();
    // The common scale is read first so that scaleX and scaleY can replace one side: scale 2 with
    // scaleY 1 gives 2 and 1.
    if (k.contains("scale")) key.ScaleX = key.ScaleY = k["scale"].get<double>();
    if (k.contains("scaleX")) key.ScaleX = k["scaleX"].get<double>();
    if (k.contains("scaleY")) key.ScaleY = k["scaleY"].get<double>();
    if (k.contains("visible")) key.Visible = k["visible"].get<bool>();
    key.Ease = k.value("ease", std::string("Linear"));
    // The result is dropped; the call is there to make an unknown ease fail at load time, where
    // the file and sequence can still be named. Evaluate passes no such text.
    EaseValue(key.Ease, 0.5, where);
    return key;
}

// Reads the poses before the sequences, since each sequence is checked against them. Node names
// become rig indices here, so a misspelt name fails at once.
Animation LoadSequences(const fs::path& file, const Rig& rig) {
    json j = ReadJson(file);
    Animation anim;
    anim.FrameRate = j.value("frameRate", 24.0);
    auto nodeIndex = [&](const std::string& name, const std::string& where) {
        auto it = rig.Index.find(name);
        if (it == rig.Index.end()) throw ArtError(where + ": no node \"" + name + "\" in the rig");
        return it->second;
    };
    for (const auto& [pose, placement] : j.at("poses").items()) {
        // Creates the entry even when the pose places no nodes. The check of the sequences' poses
        // and the lookup in Pose both need it.
        auto& dst = anim.PosePlacement[pose];
        for (const auto& [node, k] : placement.items())
            dst[nodeIndex(node, file.string() + " pose " + pose)] = ReadKey(k, file.string() + " pose " + pose);
    }
    std::set<std::string> names;
    for (const auto& s : j.at("sequences")) {
        Sequence seq;
        seq.Name = s.at("name").get<std::string>();
        seq.Pose = s.at("pose").get<std::string>();
        seq.Frames = s.at("frames").get<int>();
        const std::string where = file.string() + " sequence \"" + seq.Name + "\"";
        if (!names.insert(seq.Name).second) throw ArtError(where + ": the name is used twice");
        if (!anim.PosePlacement.count(seq.Pose)) throw ArtError(where + ": unknown pose \"" + seq.Pose + "\"");
        if (seq.Frames < 2) throw ArtError(where + ": needs 2 frames or more");
        // The table needs a name of its own: items() keeps a reference, and value() returns a
        // temporary that would be gone before the loop runs.
        const json keyTable = s.value("keys", json::object());
        for (const auto& [node, list] : keyTable.items()) {
            std::vector<Key> keys;
            for (const auto& k : list) {
                keys.push_back(ReadKey(k, where));
                if (keys.back().Frame < 0 || keys.back().Frame >= seq.Frames) throw ArtError(where + ": a key of \"" + node + "\" lies outside the frames");
            }
            // Stable, so two keys on one frame keep the file's order. Evaluate then eases towards
            // the first and shows the second from that frame on, which makes a jump.
            std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.Frame < b.Frame; });
            seq.Keys[nodeIndex(node, where)] = std::move(keys);
        }
        anim.Sequences.push_back(std::move(seq));
    }
    return anim;
}

Local Apply(const Key& k, Local l) {
    if (k.X) l.X = *k.X;
    if (k.Y) l.Y = *k.Y;
    if (k.Rotation) l.Rotation = *k.Rotation;
    if (k.ScaleX) l.ScaleX = *k.ScaleX;
    if (k.ScaleY) l.ScaleY = *k.ScaleY;
    if (k.Visible) l.Visible = *k.Visible;
    return l;
}

// Holds the first key's values before it and the last key's after it, and eases between
// neighbours. Values that a key leaves out are carried on: with x = 0 at frame 0, a key at 10
// giving only rotation and x = 20 at frame 20, x rests at 0 until frame 10 and moves after that.
Local Evaluate(const std::vector<Key>& keys, double frame, Local rest) {
    if (keys.empty()) return rest;
    Local prev = Apply(keys[0], rest);
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].Frame <= frame) prev = Apply(keys[++i], prev);
    if (i + 1 >= keys.size() || frame <= keys[i].Frame) return prev;
    const Key& nk = keys[i + 1];
    Local next = Apply(nk, prev);
    // The divisor is at least 1, because the loop has passed all keys up to this frame and the
    // next one lies beyond it. From x = 0 at frame 0 to x = 20 at frame 10, frame 5 gives 10 with
    // Linear and 5 with InQuad.
    double t = EaseValue(nk.Ease, (frame - keys[i].Frame) / double(nk.Frame - keys[i].Frame), "");
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    // Starting from prev keeps Visible as it was; it switches at its key and is not blended.
    Local out = prev;
    out.X = mix(prev.X, next.X), out.Y = mix(prev.Y, next.Y), out.Rotation = mix(prev.Rotation, next.Rotation);
    out.ScaleX = mix(prev.ScaleX, next.ScaleX), out.ScaleY = mix(prev.ScaleY, next.ScaleY);
    return out;
}

// A drawn shape's pose at one frame, in the engine's terms.
struct ShapePose {
    double X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
    bool Visible = true;
    // Equal within half of the last of the three decimals that Round keeps, so noise from sines
    // and cosines does not produce keys.
    bool operator==(const ShapePose& o) const {
        auto near = [](double a, double b) { return std::abs(a - b) < 5e-4; };
        return near(X, o.X) && near(Y, o.Y) && near(Rotation, o.Rotation) && near(ScaleX, o.ScaleX) &&
               near(ScaleY, o.ScaleY) && Visible == o.Visible;
    }
};

struct DrawnShape {
    std::string Name;
    int NodeIndex = 0;
    // Because the points are relative to the pivot, a ShapePose can place them by position,
    // rotation and scale alone.
    Polygon Points;  // relative to the node's pivot
    std::string Color;
};

// Looks at the node alone; Flatten adds the rule that its parents must be on the cat too.
bool NodeOnCat(const Node& n, const Cat& cat) {
    if (!n.Marking.empty() && !cat.Markings.count(n.Marking)) return false;
    if (!n.Accessory.empty() && !cat.Accessories.count(n.Accessory)) return false;
    return true;
}

// Every node's world map and visibility at a frame of a sequence.
void Pose(const Rig& rig, const Animation& anim, const Sequence& seq, double frame, std::vector<Affine>& world,
          std::vector<bool>& visible) {
    world.assign(rig.Nodes.size(), Affine{});
    visible.assign(rig.Nodes.size(), true);
    const auto& placement = anim.PosePlacement.at(seq.Pose);
    for (size_t i = 0; i < rig.Nodes.size(); ++i) {
        const Node& n = rig.Nodes[i];
        Local rest;
        rest.Visible = !n.Hidden;
        auto pk = placement.find(static_cast<int>(i));
        // The placement is applied over the hidden flag, so a pose can show a node that starts
        // hidden.
        if (pk != placement.end()) rest = Apply(pk->second, rest);
        Local l = rest;
        auto ks = seq.Keys.find(static_cast<int>(i));
        if (ks != seq.Keys.end()) {
            // Keys are relative to the pose's placement: offsets add, scales multiply.
            Local k = Evaluate(ks->second, frame, Local{0, 0, 0, 1, 1, rest.Visible});
            l.X = rest.X + k.X, l.Y = rest.Y + k.Y, l.Rotation = rest.Rotation + k.Rotation;
            l.ScaleX = rest.ScaleX * k.ScaleX, l.ScaleY = rest.ScaleY * k.ScaleY, l.Visible = k.Visible;
        }
        // Rig pixels (y down, clockwise degrees) to engine units.
        V2 offset{l.X * rig.Unit, -l.Y * rig.Unit};
        // Read from right to left: move the pivot to the origin, scale, rotate, then move back to
        // the pivot plus the offset. In another order the part would scale or turn about the wrong
        // point.
        Affine local = Affine::Translate(n.Pivot + offset) * Affine::Rotate(-l.Rotation) * Affine::Scale(l.ScaleX, l.ScaleY) *
                       Affine::Translate(n.Pivot * -1);
        bool vis = l.Visible && (n.Pose.empty() || n.Pose == seq.Pose);
        if (n.ParentIndex >= 0) {
            // The parent's map acts last, so a child follows its parent's motion. Visibility is
            // inherited as well: hiding a group hides everything under it.
            world[i] = world[static_cast<size_t>(n.ParentIndex)] * local;
            vis = vis && visible[static_cast<size_t>(n.ParentIndex)];
        } else {
            world[i] = local;
        }
        visible[i] = vis;
    }
}

// Splits a map into position, rotation and scale, which is exact for maps without shear. ScaleX is
// a length and not negative, so a mirrored part shows as a negative ScaleY: scaling by (-1, 1)
// becomes 180 degrees with scales 1 and -1.
ShapePose ToShapePose(const Affine& m, V2 pivot, bool visible) {
    ShapePose p;
    V2 at = m(pivot);
    p.X = at.x, p.Y = at.y;
    p.ScaleX = std::hypot(m.a, m.c);
    p.Rotation = std::atan2(m.c, m.a) * 180.0 / std::numbers::pi;
    // The determinant divided by ScaleX gives the other scale with its sign. A part flattened to
    // no width gets 0 instead of a division by zero.
    p.ScaleY = p.ScaleX > 1e-9 ? (m.a * m.d - m.b * m.c) / p.ScaleX : 0;
    p.Visible = visible;
    return p;
}

// step counts the steps per unit: 1000 keeps three decimals, 100 two and 10 one.
double Round(double v, double step = 1000) { return std::round(v * step) / step; }

struct CatClip {
    // In drawing order, back to front. The index of a shape here is also its index within each
    // sequence of Frames.
    std::vector<DrawnShape> Shapes;
    // Per sequence, per shape, the pose at every frame.
    std::vector<std::vector<std::vector<ShapePose>>> Frames;
};

// Bakes the hierarchy away: the result is a flat list of shapes, each with its own pose at each
// frame. Markings and accessories the cat lacks are left out altogether, while parts of other
// poses stay in as invisible shapes.
CatClip Flatten(const Rig& rig, const Animation& anim, const Cat& cat, const std::string& where) {
    CatClip clip;
    // In engine units, like the points it is applied to: 6 pixels at 0.01 are 0.06.
    const double w = rig.OutlineWidth * rig.Unit;
    // A node belongs to the cat when it and all its parents do.
    std::vector<bool> onCat(rig.Nodes.size());
    for (size_t i = 0; i < rig.Nodes.size(); ++i) {
        const Node& n = rig.Nodes[i];
        onCat[i] = NodeOnCat(n, cat) && (n.ParentIndex < 0 || onCat[static_cast<size_t>(n.ParentIndex)]);
    }
    for (size_t i = 0; i < rig.Nodes.size(); ++i) {
        const Node& n = rig.Nodes[i];
        if (n.Shape.empty() || !onCat[i]) continue;
        auto color = cat.Colors.find(n.Fill);
        // Checked for drawn nodes on this cat alone, so a cat needs no colour for a marking it
        // does not have.
        if (color == cat.Colors.end()) throw ArtError(where + ": cat \"" + cat.Key + "\" has no colour \"" + n.Fill + "\"");
        Polygon rel;
        for (V2 p : n.Points) rel.push_back(p - n.Pivot);
        // The grown copy goes in just before its part and so shows around its edge. Both carry the
        // same node index and therefore move together.
        if (n.Outline) clip.Shapes.push_back({n.Name + "_line", static_cast<int>(i), Offset(rel, w), rig.OutlineColor});
        clip.Shapes.push_back({n.Name, static_cast<int>(i), rel, color->second});
    }
    std::vector<Affine> world;
    std::vector<bool> visible;
    for (const auto& seq : anim.Sequences) {
        std::vector<std::vector<ShapePose>> perShape(clip.Shapes.size());
        for (int f = 0; f < seq.Frames; ++f) {
            // One call works out all nodes at this frame; the shapes below just pick theirs.
            Pose(rig, anim, seq, f, world, visible);
            for (size_t s = 0; s < clip.Shapes.size(); ++s) {
                const size_t ni = static_cast<size_t>(clip.Shapes[s].NodeIndex);
                perShape[s].push_back(ToShapePose(world[ni], rig.Nodes[ni].Pivot, visible[ni]));
            }
        }
        clip.Frames.push_back(std::move(perShape));
    }
    return clip;
}

json PointsJson(const Polygon& p) {
    json a = json::array();
    for (V2 v : p) a.push_back({Round(v.x), Round(v.y)});
    return a;
}

// Writes what changed against before, the last key kept, and everything when there is none. A key
// that merely ends a still run holds nothing but its frame.
json KeyJson(int frame, const ShapePose& p, const ShapePose* before) {
    json k{{"frame", frame}};
    if (!before || std::abs(before->X - p.X) >= 5e-4) k["x"] = Round(p.X);
    if (!before || std::abs(before->Y - p.Y) >= 5e-4) k["y"] = Round(p.Y);
    if (!before || std::abs(before->Rotation - p.Rotation) >= 5e-4) k["rotation"] = Round(p.Rotation, 100);
    if (!before || std::abs(before->ScaleX - p.ScaleX) >= 5e-4) k["scaleX"] = Round(p.ScaleX);
    if (!before || std::abs(before->ScaleY - p.ScaleY) >= 5e-4) k["scaleY"] = Round(p.ScaleY);
    if (!before || before->Visible != p.Visible) k["visible"] = p.Visible;
    return k;
}

std::string ClipJson(const CatClip& clip, const Animation& anim) {
    json doc;
    doc["frameRate"] = anim.FrameRate;
    // An array, because the order of the shapes is their drawing order; the keys below are found
    // by shape name instead.
    doc["shapes"] = json::array();
    for (const auto& s : clip.Shapes) doc["shapes"].push_back({{"name", s.Name}, {"polygon", PointsJson(s.Points)}, {"color", s.Color}});
    doc["sequences"] = json::array();
    for (size_t q = 0; q < anim.Sequences.size(); ++q) {
        const auto& seq = anim.Sequences[q];
        json keys = json::object();
        for (size_t s = 0; s < clip.Shapes.size(); ++s) {
            const auto& frames = clip.Frames[q][s];
            // Sampled every other frame (and the last); a sample is kept where the run of
            // equal poses begins or ends, so that the engine's linear steps between kept
            // samples follow the baked motion.
            std::vector<int> samples;
            // Ten frames give 0, 2, 4, 6, 8 and then 9 from the next line; nine frames already end
            // on 8, so nothing is added twice.
            for (int f = 0; f < seq.Frames; f += 2) samples.push_back(f);
            if (samples.back() != seq.Frames - 1) samples.push_back(seq.Frames - 1);
            json list = json::array();
            const ShapePose* last = nullptr;
            for (size_t i = 0; i < samples.size(); ++i) {
                const ShapePose& p = frames[static_cast<size_t>(samples[i])];
                // For values 0, 0, 0, 5, 5 at frames 0, 2, 4, 6, 8 the keys are 0, 4 and 6. Frame
                // 4 is kept because the next sample differs; without it the linear step would
                // start moving at frame 0 instead of 4.
                bool keep = i == 0;
                if (!keep && !(p == *last)) keep = true;
                if (!keep && i + 1 < samples.size() && !(frames[static_cast<size_t>(samples[i + 1])] == p)) keep = true;
                if (!keep && p.Visible != frames[static_cast<size_t>(samples[i - 1])].Visible) keep = true;
                if (!keep) continue;
                list.push_back(KeyJson(samples[i], p, last));
                // Points into the clip's frames, which do not change here. It moves on after
                // KeyJson has used the earlier key for comparison.
                last = &p;
            }
            keys[clip.Shapes[s].Name] = std::move(list);
        }
        doc["sequences"].push_back({{"name", seq.Name}, {"frames", seq.Frames}, {"keys", std::move(keys)}});
    }
    return doc.dump();
}

// ---- sheets --------------------------------------------------------------------

// One frame drawn as SVG polygons into a cell of size px; the cat's 4.4 x 4.4 units
// (from x -2.2, y -0.3) fill the cell.
Image DrawFrame(const CatClip& clip, size_t seq, int frame, int size) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size << "\" viewBox=\"0 0 "
        << size << ' ' << size << "\">";
    // The cell shows y from -0.3 to 4.1, so rows are counted down from 4.1. In a cell of 150
    // pixels the rig's origin lands at about (75, 139.8).
    const double scale = size / 4.4;
    int drawn = 0;
    for (size_t s = 0; s < clip.Shapes.size(); ++s) {
        const ShapePose& p = clip.Frames[seq][s][static_cast<size_t>(frame)];
        if (!p.Visible) continue;
        double r = p.Rotation * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
        // Keeps "#" and six digits and drops any alpha digits after them.
        svg << "<polygon fill=\"" << clip.Shapes[s].Color.substr(0, 7) << "\" points=\"";
        for (V2 v : clip.Shapes[s].Points) {
            // Scale, then rotation, then position: the order in which ToShapePose took the map
            // apart.
            double x = v.x * p.ScaleX, y = v.y * p.ScaleY;
            double wx = p.X + x * cs - y * sn, wy = p.Y + x * sn + y * cs;
            svg << Round((wx + 2.2) * scale, 10) << ',' << Round((4.1 - wy) * scale, 10) << ' ';
        }
        svg << "\"/>";
        ++drawn;
    }
    svg << "</svg>";
    // With no visible shape a transparent cell is returned and the rasteriser is not called.
    if (!drawn) {
        Image empty;
        empty.Width = empty.Height = size;
        empty.Pixels.assign(static_cast<size_t>(size) * size, Rgba{0, 0, 0, 0});
        return empty;
    }
    return Tools::Art::Rasterize(svg.str(), size, size, "frame");
}

// The sheets are drawn on the palette's cream.
Image Blank(int w, int h) { return Tools::Art::BlankImage(w, h, Rgba{255, 246, 229, 255}); }

void Label(Image& dst, TTF_Font* font, const std::string& text, int x, int y) {
    Tools::Art::Label(dst, font, text, x, y, dst.Width - x);
}

Image CatSheet(const CatClip& clip, const Animation& anim, const Cat& cat, TTF_Font* font) {
    const int cell = 150, columns = 6, labelWidth = 170, title = 40;
    Image sheet = Blank(labelWidth + columns * cell, title + static_cast<int>(anim.Sequences.size()) * cell);
    Label(sheet, font, cat.Key, 12, 8);
    for (size_t q = 0; q < anim.Sequences.size(); ++q) {
        const auto& seq = anim.Sequences[q];
        const int y = title + static_cast<int>(q) * cell;
        Label(sheet, font, seq.Name, 10, y + cell / 2 - 10);
        for (int c = 0; c < columns; ++c) {
            // Spreads six columns from the first to the last frame: 24 frames give 0, 4, 9, 13,
            // 18, 23. Sequences shorter than six frames show some frames more than once.
            int frame = (seq.Frames - 1) * c / (columns - 1);
            Tools::Art::DrawImage(sheet, DrawFrame(clip, q, frame, cell), labelWidth + c * cell, y);
        }
    }
    return sheet;
}

// Writes a temporary file beside the target and then renames it, so a failed write leaves the
// earlier file in place. The inner block closes the stream before the rename.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw ArtError(path.string() + ": cannot be written");
    }
    fs::rename(tmp, path);
}

void WritePng(const fs::path& path, const Image& image) {
    auto png = Tools::Art::EncodePng(image);
    WriteFile(path, std::string(png.begin(), png.end()));
}

}  // namespace

// Loads and checks all sources, bakes every cat in memory, and only then writes. It returns 0 on
// success, 1 for a fault in the data or files and 2 for wrong usage.
int main(int argc, char** argv) {
    fs::path src, poses, out, sheets, fontPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
            // Moves i on to the value, so the loop does not read it as an option.
            return argv[++i];
        };
        if (a == "--src") src = next();
        else if (a == "--poses") poses = next();
        else if (a == "--out") out = next();
        else if (a == "--sheets") sheets = next();
        else if (a == "--font") fontPath = next();
        else {
            std::fprintf(stderr, "usage: zel-catrig --src DIR --poses FILE --out DIR [--sheets DIR --font FILE]\n");
            return 2;
        }
    }
    if (src.empty() || poses.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zel-catrig --src DIR --poses FILE --out DIR [--sheets DIR --font FILE]\n");
        return 2;
    }
    try {
        const Rig rig = LoadRig(src);
        const auto cats = LoadCats(src / "cats.json");
        const Animation anim = LoadSequences(src / "sequences.json", rig);
        // The pose table names only sequences the clips have, of its own pose.
        json table = ReadJson(poses);
        std::set<std::string> posesWithSequences;
        for (const auto& def : table.at("PoseDefs")) {
            const std::string pose = def.at("Type").get<std::string>();
            for (const auto& name : def.at("SequenceNames")) {
                auto it = std::find_if(anim.Sequences.begin(), anim.Sequences.end(), [&](const Sequence& s) { return s.Name == name; });
                if (it == anim.Sequences.end())
                    throw ArtError(poses.string() + ": pose " + pose + " names sequence \"" + name.get<std::string>() + "\", which the rig does not have");
                // A sequence is baked with the parts of its own pose, so listing it under another
                // pose would show the wrong body.
                if (it->Pose != pose)
                    throw ArtError(poses.string() + ": sequence \"" + it->Name + "\" is drawn in pose " + it->Pose + ", not " + pose);
            }
            posesWithSequences.insert(pose);
        }
        for (const char* pose : {"Sit", "Lie", "Bread", "Bindoong"})
            if (!posesWithSequences.count(pose)) throw ArtError(poses.string() + ": pose " + std::string(pose) + " has no sequences");

        // The clips are collected as text first, so that a fault in the last cat stops the run
        // before the first clip is written. clips stays parallel to cats for the sheets.
        std::vector<std::pair<std::string, std::string>> outputs;
        std::vector<CatClip> clips;
        for (const auto& cat : cats) {
            clips.push_back(Flatten(rig, anim, cat, (src / "cats.json").string()));
            outputs.emplace_back("CatAnimation_" + cat.Key + ".vanim", ClipJson(clips.back(), anim));
        }
        for (const auto& [name, bytes] : outputs) WriteFile(out / name, bytes);

        if (!sheets.empty()) {
            // Asks SDL for a driver without a display, so the sheets can be drawn on a machine
            // that has no screen. It has to be set before SDL starts its video part.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            TTF_Font* font = nullptr;
            // font stays null when no --font is given or the file cannot be opened.
            if (TTF_Init() == 0 && !fontPath.empty()) font = TTF_OpenFont(fontPath.string().c_str(), 16);
            const int cell = 200;
            Image overview = Blank(5 * cell, 3 * (cell + 24));
            for (size_t c = 0; c < cats.size(); ++c) {
                WritePng(sheets / (cats[c].Key + ".png"), CatSheet(clips[c], anim, cats[c], font));
                // Five cats to a row with 24 pixels below each for its name: the cat with index 7
                // is in column 2 of row 1.
                const int x = static_cast<int>(c % 5) * cell, y = static_cast<int>(c / 5) * (cell + 24);
                // Shows frame 0 of the first sequence, so the order in sequences.json decides the
                // pose on this sheet.
                Tools::Art::DrawImage(overview, DrawFrame(clips[c], 0, 0, cell), x, y);
                Label(overview, font, cats[c].Key, x + 8, y + cell);
            }
            WritePng(sheets / "cats.png", overview);
            // The font has to be closed before TTF_Quit shuts the library down.
            if (font) TTF_CloseFont(font);
            TTF_Quit();
        }
        std::printf("zel-catrig: %zu cats, %zu sequences, %zu shapes per cat at most\n", cats.size(), anim.Sequences.size(),
                    std::max_element(clips.begin(), clips.end(), [](const CatClip& a, const CatClip& b) { return a.Shapes.size() < b.Shapes.size(); })->Shapes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zel-catrig: %s\n", e.what());
        return 1;
    }
    return 0;
}
