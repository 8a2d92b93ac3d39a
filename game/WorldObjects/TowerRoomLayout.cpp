/*
 * Turns the JSON description of a cat's room into a TowerRoomLayout and keeps one result per cat
 * in the current runtime. Get returns the stored layout, or reads the file and hands its text to
 * FromJson. The small readers at the top throw on bad values; Get catches that and stores Plain's
 * layout instead, so the caller receives a layout either way. Interiors have to be read before
 * anchors, because each anchor is checked against them.
 */
#include "WorldObjects/TowerRoomLayout.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/Assets/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace WorldObjects {

namespace {

using nlohmann::json;

Engine::Vector2 Point(const json& j) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("a point is not [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

RoomSprite SpriteOf(const json& j) {
    RoomSprite s;
    s.Sprite = j.at("sprite").get<std::string>();
    if (j.contains("position")) s.Position = Point(j.at("position"));
    s.SortingOrder = j.value("sortingOrder", 0);
    return s;
}

GameBase::CatPoseMask MaskOf(const json& j) {
    const int mask = j.at("poseMask").get<int>();
    // The mask holds four pose bits, so 1 to 15 are the usable values. Zero would be an anchor
    // where no pose fits, and 16 would set a bit beyond the four.
    if (mask <= 0 || mask > 15) throw std::runtime_error("an anchor allows no known pose");
    return static_cast<GameBase::CatPoseMask>(mask);
}

struct Layouts {
    // An empty slot means the cat's layout has not been asked for yet. A failed read fills the
    // slot too, so the file is tried once.
    std::array<std::optional<TowerRoomLayout>, GameBase::CatTypeUtils::Count> ByCat;
};

}  // namespace

TowerRoomLayout TowerRoomLayout::FromJson(GameBase::CatType cat, std::string_view text) {
    const json j = json::parse(text);
    TowerRoomLayout l;
    l.Cat = cat;
    l.HasArt = true;
    l.Atlas = j.at("atlas").get<std::string>();
    l.Room = SpriteOf(j.at("room"));
    l.Frame = SpriteOf(j.at("frame"));
    if (j.contains("moveInBox")) l.MoveInBoxLocked = j.at("moveInBox").value("locked", "");
    for (const json& i : j.at("interiors")) {
        RoomInterior interior;
        interior.Index = i.at("index").get<int>();
        interior.Id = i.at("id").get<std::string>();
        interior.Art = SpriteOf(i);
        if (interior.Index < 0 || interior.Index >= 32) throw std::runtime_error("an interior index is out of range");
        // Interiors may come in any order. If the first one listed has index 2, the vector grows
        // to three entries, and 0 and 1 keep an empty Id, which marks a gap until an entry fills
        // it.
        if (static_cast<int>(l.Interiors.size()) <= interior.Index) l.Interiors.resize(interior.Index + 1);
        l.Interiors[interior.Index] = interior;
    }
    for (const json& a : j.at("anchors")) {
        RoomAnchor anchor;
        anchor.Index = a.at("index").get<int>();
        anchor.Interior = a.at("interior").get<int>();
        anchor.Position = Point(a.at("position"));
        anchor.CatSortingOrder = a.value("catSortingOrder", 100);
        anchor.PoseMask = MaskOf(a);
        if (anchor.Index != static_cast<int>(l.Anchors.size()) || anchor.Index >= 32)
            throw std::runtime_error("anchors are not numbered 0, 1, 2... below 32");
        // BuildBox stores a null node for a gap, so an anchor that points at one has to be refused
        // here.
        if (anchor.Interior < 0 || anchor.Interior >= static_cast<int>(l.Interiors.size()) ||
            l.Interiors[anchor.Interior].Id.empty())
            throw std::runtime_error("an anchor stands on no interior");
        l.Anchors.push_back(anchor);
    }
    const json& f = j.at("fallbackAnchor");
    l.Fallback.Position = Point(f.at("position"));
    l.Fallback.CatSortingOrder = f.value("catSortingOrder", 100);
    l.Fallback.PoseMask = MaskOf(f);
    l.ScenarioAnchorMask = j.value("scenarioAnchorMask", 0u);
    // Looked up by key, so the points are stored in the order 0, 1, 2 however the file lists them.
    for (int t = 0; t < 3; ++t) {
        const std::string key = std::to_string(t);
        if (j.contains("treasures") && j["treasures"].contains(key)) l.Treasures.push_back(Point(j["treasures"][key]));
    }
    if (j.contains("choreItemSlots"))
        for (const json& p : j["choreItemSlots"]) l.ChoreItemSlots.push_back(Point(p));
    if (j.contains("choreItemSlotFallback")) l.ChoreItemSlotFallback = Point(j["choreItemSlotFallback"]);
    return l;
}

TowerRoomLayout TowerRoomLayout::Plain(GameBase::CatType cat) {
    TowerRoomLayout l;
    l.Cat = cat;
    l.HasArt = false;
    l.Fallback.Position = {0, -3.32f};
    l.Fallback.PoseMask = GameBase::CatPoseMask::Sit | GameBase::CatPoseMask::Lie | GameBase::CatPoseMask::Bread;
    l.Treasures = {{3.8f, 3.58f}, {4.8f, 3.58f}, {5.8f, 3.58f}};
    l.ChoreItemSlots = {{-6.0f, -3.52f}, {-1.6f, -2.52f}, {2.0f, -2.12f}, {4.0f, -3.62f}, {7.0f, -3.52f}};
    l.ChoreItemSlotFallback = {0.6f, -3.62f};
    return l;
}

const TowerRoomLayout& TowerRoomLayout::Get(GameBase::CatType cat) {
    auto& slot = Engine::Runtime::Current().Get<Layouts>().ByCat.at(static_cast<std::size_t>(cat));
    if (slot) return *slot;
    const std::string path = "Tower/Rooms/" + GameBase::CatTypeUtils::ToResourceKeyString(cat) + ".json";
    auto bytes = Engine::Resources::ReadBytes(path);
    if (!bytes) {
        slot = Plain(cat);
        return *slot;
    }
    try {
        // The view takes its length from the buffer, so no terminating zero is needed. The slot is
        // assigned only after FromJson returns, so a throw leaves it empty for the handler below
        // to fill.
        slot = FromJson(cat, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const std::exception& e) {
        Engine::Log::Error("The room layout \"" + path + "\" cannot be read (" + e.what() + "); a plain room stands in");
        slot = Plain(cat);
    }
    return *slot;
}

}  // namespace WorldObjects
