/*
 * Reads the game's data tables from JSON text into typed rows. A container file names one file per
 * table; each is fetched through a reader callback, parsed, and handed to a function that checks
 * fields, types and ranges before narrowing them. TableValidator then gets the filled result. The
 * gift, treasure, diary and gallery tables skip the container and are built straight from a text.
 * Bad data ends in a TableDataException naming the table and usually the row, so the caller gets a
 * complete table or none.
 */
#include "GameData/TableLoader.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "engine/Core/Paths.h"

namespace GameData {

using namespace GameBase;
using Json = nlohmann::json;

namespace {

// Where a value comes from, for messages: "Interior, row Rock:03".
struct Where {
    std::string Table;
    // Empty when the problem concerns the whole table or file; Text then leaves the row part out.
    std::string Row;
    std::string Text() const { return Row.empty() ? Table : Table + ", row " + Row; }
};

// Being noreturn, it lets functions such as Cat and Condition end in a call to it without
// returning a value afterwards.
[[noreturn]] void Fail(const Where& w, const std::string& what) { throw TableDataException(w.Text() + ": " + what); }

// The result refers into obj, so the parsed document must outlive it. A field written as null
// counts as present; only a missing one fails here.
const Json& Field(const Json& obj, const char* name, const Where& w) {
    if (!obj.is_object()) Fail(w, "is not an object");
    auto it = obj.find(name);
    if (it == obj.end()) Fail(w, std::string("has no field \"") + name + "\"");
    return *it;
}

// Every integer of a table is read here: the range is checked on the value as written,
// before it is narrowed, so 2^32 is not taken for 0 nor 2^64 - 1 for -1.
std::optional<std::int64_t> IntIn(const Json& v, std::int64_t min, std::int64_t max) {
    // This branch must come first, because is_number_integer is also true for unsigned values, and
    // reading a huge one as signed would change it.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // The test for a negative max comes before the cast that would turn it into a huge number.
        // Once u is known to be at most max, it fits a signed 64-bit value and can be compared
        // with min.
        if (max < 0 || u > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(u) < min) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    // Texts, null and numbers with a fraction part end here, including 3.0, which JSON stores as a
    // floating-point number.
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<std::int64_t>();
    if (n < min || n > max) return std::nullopt;
    return n;
}

std::int64_t Int(const Json& obj, const char* name, const Where& w, std::int64_t min, std::int64_t max) {
    const Json& v = Field(obj, name, w);
    // Checked apart from the range, because IntIn gives the same empty result for a wrong type and
    // for a value out of range, and the two need different messages.
    if (!v.is_number_integer()) Fail(w, std::string("field \"") + name + "\" is not an integer");
    const auto n = IntIn(v, min, max);
    if (!n)
        Fail(w, std::string("field \"") + name + "\" is " + v.dump() + ", outside " + std::to_string(min) + " to " +
                    std::to_string(max));
    return *n;
}

std::string Text(const Json& obj, const char* name, const Where& w) {
    const Json& v = Field(obj, name, w);
    // Tested before get, which would otherwise throw the JSON library's own exception without
    // naming the row.
    if (!v.is_string()) Fail(w, std::string("field \"") + name + "\" is not a text");
    return v.get<std::string>();
}

bool Bool(const Json& obj, const char* name, const Where& w) {
    const Json& v = Field(obj, name, w);
    if (!v.is_boolean()) Fail(w, std::string("field \"") + name + "\" is not true or false");
    return v.get<bool>();
}

const Json& Array(const Json& obj, const char* name, const Where& w) {
    const Json& v = Field(obj, name, w);
    if (!v.is_array()) Fail(w, std::string("field \"") + name + "\" is not a list");
    return v;
}

CatType Cat(const std::string& text, const Where& w) {
    // The spelling must match exactly, including upper and lower case.
    for (CatType c : CatTypeUtils::All)
        if (CatTypeUtils::ToStringFast(c) == text) return c;
    Fail(w, "\"" + text + "\" is no cat");
}

CatType CatField(const Json& obj, const char* name, const Where& w) { return Cat(Text(obj, name, w), w); }

// "Rock:1"
MissionKey Mission(const std::string& text, const Where& w) {
    // "Rock:1" splits at position 4 into the cat "Rock" and the number 1. The number is the
    // sub-index counted from zero, so "Rock:0" is that cat's first mission.
    const auto colon = text.find(':');
    if (colon == std::string::npos) Fail(w, "\"" + text + "\" is no mission key (cat:number)");
    const CatType cat = Cat(text.substr(0, colon), w);
    const std::string n = text.substr(colon + 1);
    // Exactly one digit is accepted, so "Rock:", "Rock:12" and "Rock:1:2" are refused. A cat with
    // more than ten missions would need a wider format here.
    if (n.size() != 1 || n[0] < '0' || n[0] > '9') Fail(w, "\"" + text + "\" is no mission key (cat:number)");
    const int sub = n[0] - '0';
    // The limit depends on the cat: with 4 missions, 0 to 3 pass and 4 is refused.
    if (sub >= MissionSubIndexUtils::GetMissionCount(cat))
        Fail(w, "\"" + text + "\": " + CatTypeUtils::ToStringFast(cat) + " has only " +
                    std::to_string(MissionSubIndexUtils::GetMissionCount(cat)) + " missions");
    return {cat, static_cast<MissionSubIndex>(sub)};
}

// "#RRGGBB" or "#RRGGBBAA"
Engine::Color Colour(const Json& obj, const char* name, const Where& w) {
    const std::string t = Text(obj, name, w);
    // Reads the two hex digits starting at the given position and scales them to 0 to 1: "80" is 8
    // * 16 + 0 = 128, and 128 / 255 is about 0.502.
    auto hex = [&](std::size_t at) -> float {
        int v = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            const char c = t[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else Fail(w, std::string("field \"") + name + "\" is no colour (#RRGGBB or #RRGGBBAA): " + t);
            v = v * 16 + d;
        }
        return static_cast<float>(v) / 255.0f;
    };
    // The length must be settled before hex runs, as hex indexes the text without checking its
    // end.
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#')
        Fail(w, std::string("field \"") + name + "\" is no colour (#RRGGBB or #RRGGBBAA): " + t);
    // For "#FF8000" the digits start at 1, 3 and 5. Without an alpha pair the colour is fully
    // opaque.
    return {hex(1), hex(3), hex(5), t.size() == 9 ? hex(7) : 1.0f};
}

Json Parse(const std::string& text, const std::string& name) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // The library's error is turned into the table error type, so callers handle one kind of
        // failure for bad syntax and bad data alike.
        throw TableDataException(name + ": not valid JSON: " + e.what());
    }
}

const Json& Rows(const Json& root, const char* field, const std::string& table) {
    // The row is left empty because a missing or wrong list is a fault of the table as a whole.
    return Array(root, field, Where{table, ""});
}

std::string Pos(std::size_t i) { return std::to_string(i); }

// --- the ten tables of the container ---

TowerFloorTable ReadTowerFloor(const Json& root) {
    const std::string t = "TowerFloor";
    TowerFloorTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        TowerFloorInfo row;
        row.CatType = CatField(rows[i], "CatType", w);
        // Until the cat is known, messages can give only the position; from here on they name the
        // cat too.
        w.Row = Pos(i) + " (" + CatTypeUtils::ToStringFast(row.CatType) + ")";
        row.UnlockTowerLevelOnNormalPlay = static_cast<TowerLevel>(Int(rows[i], "UnlockTowerLevelOnNormalPlay", w, 1, 255));
        row._price = static_cast<std::int32_t>(Int(rows[i], "Price", w, 0, 1000000));
        table.Data.push_back(row);
    }
    // The second list is separate from the rows and holds plain numbers, which are kept in file
    // order.
    const Json& map = Rows(root, "CatTypeToInfoMap", t);
    for (std::size_t i = 0; i < map.size(); ++i) {
        const Where mw{t, "CatTypeToInfoMap[" + Pos(i) + "]"};
        if (!map[i].is_number_integer()) Fail(mw, "is not an integer");
        // A row position: one floor per cat.
        const auto pos = IntIn(map[i], 0, CatTypeUtils::Count - 1);
        if (!pos) Fail(mw, "is " + map[i].dump() + ", outside 0 to " + std::to_string(CatTypeUtils::Count - 1));
        table._catTypeToInfoMap.push_back(static_cast<std::int32_t>(*pos));
    }
    return table;
}

CatColorSchemeTable ReadCatColorScheme(const Json& root) {
    const std::string t = "CatColorScheme";
    CatColorSchemeTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        const CatType cat = CatField(rows[i], "CatType", w);
        // The cat is not stored in the scheme built below, so the position is the only link
        // between the two. A swapped pair of rows would otherwise give two cats each other's
        // colours.
        if (static_cast<std::size_t>(cat) != i)
            Fail(w, "holds " + CatTypeUtils::ToStringFast(cat) + "; row i must hold cat number i");
        CatColorScheme s;
        s.InteriorWall = Colour(rows[i], "InteriorWall", w);
        s.RibbonFront = Colour(rows[i], "RibbonFront", w);
        s.RibbonBack = Colour(rows[i], "RibbonBack", w);
        s.RibbonShadow = Colour(rows[i], "RibbonShadow", w);
        table._data.push_back(s);
    }
    return table;
}

InteriorTable ReadInterior(const Json& root) {
    const std::string t = "Interior";
    InteriorTable table;
    const Json& boxes = Rows(root, "Tables", t);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        Where w{t, "box " + Pos(b)};
        const CatType cat = CatField(boxes[b], "CatType", w);
        // InteriorTable finds a cat's box by using the cat number as the position, so a box in the
        // wrong place would answer for another cat.
        if (static_cast<std::size_t>(cat) != b)
            Fail(w, "holds the room of " + CatTypeUtils::ToStringFast(cat) + "; box i must be the room of cat number i");
        BoxInteriorTable box;
        // The bit field also carries the cat, and BoxInteriorTable::CatType() reads it from there.
        box.AllInteriors = InteriorBitField(cat);
        const Json& rows = Array(boxes[b], "Interiors", w);
        // With 64 rows the indexes run from 0 to 63, the same range that is accepted below and in
        // the mission requirements.
        if (rows.size() > 64)
            Fail(w, CatTypeUtils::ToStringFast(cat) + "'s room has " + Pos(rows.size()) + " interiors; at most 64 fit");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The label comes from the position, since the written index is not yet checked:
            // position 3 in Rock's room reads "Rock:03".
            Where rw{t, CatTypeUtils::ToStringFast(cat) + ":" + (i < 10 ? "0" : "") + Pos(i)};
            const auto index = Int(rows[i], "Index", rw, 0, 63);
            // The written index is a cross-check on the position, which is what lookups use. It
            // catches a row that was inserted or moved without renumbering the rest.
            if (static_cast<std::size_t>(index) != i)
                Fail(rw, "has index " + std::to_string(index) + "; the row at position i must have index i");
            std::string id = Text(rows[i], "Id", rw);
            const auto sorting = Int(rows[i], "SortingOrder", rw, 0, 255);
            const auto price = Int(rows[i], "Price", rw, 0, 255);
            // The field must be present even for furniture without an unlock mission, which writes
            // null; leaving it out is an error.
            const Json& unlock = Field(rows[i], "UnlockMission", rw);
            // The value -1 is what InteriorInfo tests for to tell that no mission is needed, and a
            // null field leaves it in place.
            MissionCanonicalKey unlockKey{-1};
            if (unlock.is_string()) unlockKey = Mission(unlock.get<std::string>(), rw).ToCanonicalKey();
            else if (!unlock.is_null()) Fail(rw, "field \"UnlockMission\" is neither a mission key nor null");
            box._list.emplace_back(cat, static_cast<InteriorIndex>(i), std::move(id), static_cast<std::uint8_t>(sorting),
                                   static_cast<std::uint8_t>(price), unlockKey);
            // One bit is set per row, so AllInteriors covers the same indexes as the list.
            box.AllInteriors.Set(static_cast<InteriorIndex>(i));
        }
        table.Tables.push_back(std::move(box));
    }
    return table;
}

MissionTable ReadMission(const Json& root) {
    const std::string t = "Mission";
    MissionTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        // The key is read first because it goes into the row label used by the later messages.
        const MissionKey key = Mission(Text(rows[i], "Key", w), w);
        w.Row = Pos(i) + " (" + key.ToString() + ")";
        const auto index = Int(rows[i], "Index", w, 0, 127);
        // Rows stay in file order, while MissionTable takes row k to be canonical key k, so the
        // file has to list the missions in canonical order.
        table._data.emplace_back(static_cast<MissionIndex>(index), key.Requester, key.SubIndex,
                                 Text(rows[i], "AcceptScenarioId", w), Text(rows[i], "CompleteScenarioId", w));
    }
    return table;
}

MissionOrderTable ReadMissionOrder(const Json& root) {
    const std::string t = "MissionOrder";
    MissionOrderTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        // Each element is a bare key instead of an object, so its type is tested here before get
        // is called on it.
        if (!rows[i].is_string()) Fail(w, "is not a mission key");
        // The position in the list becomes the play position; nothing else in the file states it.
        table._data.push_back(Mission(rows[i].get<std::string>(), w));
    }
    return table;
}

InteriorBatchTable ReadMissionRequirement(const Json& root) {
    const std::string t = "MissionRequirement";
    InteriorBatchTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        const MissionKey key = Mission(Text(rows[i], "Mission", w), w);
        w.Row = Pos(i) + " (" + key.ToString() + ")";
        // The set is bound to the requester, so the listed numbers are indexes in that cat's own
        // room.
        InteriorBitField set(key.Requester);
        const Json& list = Array(rows[i], "Interiors", w);
        for (const Json& n : list) {
            const auto index = IntIn(n, 0, 63);
            // IntIn is also empty for something that is not an integer, so this one message covers
            // both cases.
            if (!index) Fail(w, "lists " + n.dump() + ", which is no interior index (0 to 63)");
            // Setting a bit twice changes nothing, so without this test a repeated number, perhaps
            // a typing slip for another one, would go unnoticed.
            if (set[static_cast<InteriorIndex>(*index)]) Fail(w, "lists interior " + n.dump() + " twice");
            set.Set(static_cast<InteriorIndex>(*index));
        }
        // The cat is not passed separately; it travels inside the set.
        table._data.emplace_back(static_cast<std::uint8_t>(key.SubIndex), set);
    }
    return table;
}

ChoreTable ReadChore(const Json& root) {
    const std::string t = "Chore";
    ChoreTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        ChoreInfo row;
        const std::string type = Text(rows[i], "ChoreType", w);
        if (type == "CleanRoom") row.ChoreType = ChoreType::CleanRoom;
        else if (type == "CollectThings") row.ChoreType = ChoreType::CollectThings;
        else Fail(w, "\"" + type + "\" is no chore type (CleanRoom, CollectThings)");
        row.SubKey = static_cast<std::uint8_t>(Int(rows[i], "SubKey", w, 0, 99));
        row.ItemIcon = Text(rows[i], "ItemIcon", w);
        for (const char* f : {"ItemPrefabs", "ItemSprites"}) {
            // Character 4, counted from zero, is where the names differ: 'P' in "ItemPrefabs" and
            // 'S' in "ItemSprites". A new field name in this loop would need a different test.
            auto& out = f[4] == 'P' ? row.ItemPrefabs : row.ItemSprites;
            for (const Json& p : Array(rows[i], f, w)) {
                // Without this test a number in the list would raise the library's own exception,
                // which names neither table nor row.
                if (!p.is_string()) Fail(w, std::string("field \"") + f + "\" holds something that is not a text");
                out.push_back(p.get<std::string>());
            }
        }
        table._data.push_back(std::move(row));
    }
    return table;
}

TowerSkinKey TowerSkin(const std::string& text, const Where& w) {
    for (TowerSkinKey k : TowerSkinKeyUtils::All)
        if (TowerSkinKeyUtils::ToStringFast(k) == text) return k;
    Fail(w, "\"" + text + "\" is no tower skin");
}

TowerSkinTable ReadTowerSkin(const Json& root) {
    const std::string t = "TowerSkin";
    TowerSkinTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        // Unlike board skins, tower skins may stand in the file in any order, because their table
        // does not use the key as a position.
        const TowerSkinKey key = TowerSkin(Text(rows[i], "Key", w), w);
        w.Row = Pos(i) + " (" + TowerSkinKeyUtils::ToStringFast(key) + ")";
        table.Data.emplace_back(key, static_cast<std::uint8_t>(Int(rows[i], "UnlockCatCount", w, 0, 15)),
                                static_cast<std::uint16_t>(Int(rows[i], "Price", w, 0, 65535)));
    }
    return table;
}

NonogramSkinTable ReadNonogramSkin(const Json& root) {
    const std::string t = "NonogramSkin";
    NonogramSkinTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        const std::string name = Text(rows[i], "Key", w);
        // No key number is negative here, so -1 stands for a name that matched none of the known
        // skins.
        int found = -1;
        for (NonogramSkinKey k : NonogramSkinKeyUtils::All)
            if (NonogramSkinKeyUtils::ToStringFast(k) == name) found = static_cast<int>(k);
        if (found < 0) Fail(w, "\"" + name + "\" is no board skin");
        w.Row = Pos(i) + " (" + name + ")";
        // NonogramSkinTable is indexed by the key's number, while rows are appended in file order,
        // so the file must list the skins by number.
        table.Data.emplace_back(static_cast<NonogramSkinKey>(found),
                                static_cast<std::uint8_t>(Int(rows[i], "UnlockCatCount", w, 0, 15)),
                                static_cast<std::uint8_t>(Int(rows[i], "Price", w, 0, 255)));
    }
    return table;
}

AchievementConditionType Condition(const std::string& text, const Where& w) {
    // The position in this list is the enum value: "MissionCompleteCount" stands at 2 and becomes
    // value 2. The order must follow the enum, and a new name also needs the loop bound of 11
    // raised.
    static const char* names[] = {"CatCount", "InteriorCount", "MissionCompleteCount",
                                  "NonogramNormalLevelCompleteCount", "NonogramThemeCompleteCount",
                                  "BoxInteriorCount", "GoldEarn", "ConsecutivePlayDays",
                                  "NonogramHardLevelCompleteCount", "NonogramSkinCount", "TowerSkinCount"};
    for (int i = 0; i < 11; ++i)
        if (text == names[i]) return static_cast<AchievementConditionType>(i);
    Fail(w, "\"" + text + "\" is no condition type");
}

AchievementTable ReadAchievement(const Json& root) {
    const std::string t = "Achievement";
    AchievementTable table;
    const Json& rows = Rows(root, "Data", t);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{t, Pos(i)};
        AchievementInfo row;
        row.Key = static_cast<AchievementKey>(Int(rows[i], "Key", w, 0, 255));
        row.ConditionType = Condition(Text(rows[i], "ConditionType", w), w);
        row.ConditionArgument = static_cast<std::uint8_t>(Int(rows[i], "ConditionArgument", w, 0, 255));
        row.SortBy = static_cast<std::uint8_t>(Int(rows[i], "SortBy", w, 0, 255));
        const Json& goals = Array(rows[i], "Goals", w);
        // Checked before the loop, which reads positions 0 to 4 without looking at the length.
        // Achievements with fewer stages still write five numbers.
        if (goals.size() != 5) Fail(w, "field \"Goals\" must list 5 numbers (unused stages 0)");
        // The goals are collected in an array so that one loop can check them, then copied to the
        // row's five separate fields.
        std::uint16_t g[5];
        for (int s = 0; s < 5; ++s) {
            const Json& goal = goals[static_cast<std::size_t>(s)];
            if (!goal.is_number_integer()) Fail(w, "a goal is not an integer");
            const auto v = IntIn(goal, 0, 65535);
            if (!v) Fail(w, "goal " + goal.dump() + " is outside 0 to 65535");
            g[s] = static_cast<std::uint16_t>(*v);
        }
        row.Goal0 = g[0], row.Goal1 = g[1], row.Goal2 = g[2], row.Goal3 = g[3], row.Goal4 = g[4];
        row.Is5 = Bool(rows[i], "Is5", w);
        const std::string theme = Text(rows[i], "CardThemeKey", w);
        if (theme == "Pink") row.CardThemeKey = AchievementCardThemeKey::Pink;
        else if (theme == "Yellow") row.CardThemeKey = AchievementCardThemeKey::Yellow;
        else if (theme == "Green") row.CardThemeKey = AchievementCardThemeKey::Green;
        else if (theme == "Green_NonogramSkin") row.CardThemeKey = AchievementCardThemeKey::Green_NonogramSkin;
        else Fail(w, "\"" + theme + "\" is no card theme");
        table._data.push_back(row);
    }
    return table;
}

std::string ContainerTableFile(const Json& root, const char* name, const std::string& containerFile) {
    const Json& v = Field(root, name, Where{containerFile, ""});
    // Messages name the container file here, because the fault lies in its entry and not in the
    // table it should point to.
    if (!v.is_string()) Fail(Where{containerFile, ""}, std::string("field \"") + name + "\" is not a file name");
    return v.get<std::string>();
}

}  // namespace

std::shared_ptr<TableContainer> TableLoader::LoadContainer(const TableFileReader& read, const std::string& containerFile) {
    auto readFile = [&](const std::string& file) {
        auto text = read(file);
        // An empty result from the reader means the file was not found; a file that exists but is
        // empty goes on to Parse and fails there as invalid JSON.
        if (!text) throw TableDataException(file + ": the table file is missing");
        return Parse(*text, file);
    };
    const Json container = readFile(containerFile);
    auto tables = std::make_shared<TableContainer>();
    // Looks up the file name in the container, then reads and parses that file. The parsed
    // document is a temporary that lives to the end of the statement using it, long enough for the
    // reader function to copy its values out.
    auto table = [&](const char* name) { return readFile(ContainerTableFile(container, name, containerFile)); };
    tables->TowerFloor = ReadTowerFloor(table("TowerFloor"));
    tables->CatColorScheme = ReadCatColorScheme(table("CatColorScheme"));
    tables->Interior = ReadInterior(table("Interior"));
    tables->Mission = ReadMission(table("Mission"));
    tables->MissionOrder = ReadMissionOrder(table("MissionOrder"));
    tables->MissionRequirement = ReadMissionRequirement(table("MissionRequirement"));
    tables->Chore = ReadChore(table("Chore"));
    tables->TowerSkin = ReadTowerSkin(table("TowerSkin"));
    tables->NonogramSkin = ReadNonogramSkin(table("NonogramSkin"));
    tables->Achievement = ReadAchievement(table("Achievement"));
    // Runs after the tenth table is filled, because it is handed the whole container.
    TableValidator::Validate(*tables);
    return tables;
}

std::shared_ptr<TableContainer> TableLoader::LoadContainerFromFolder(const std::filesystem::path& folder) {
    return LoadContainer(FolderReader(folder));
}

std::shared_ptr<GiftTable> TableLoader::LoadGiftTable(const std::string& text, const std::string& name) {
    const Json root = Parse(text, name);
    auto table = std::make_shared<GiftTable>();
    // The name given by the caller serves as the table label in messages.
    const Json& rows = Rows(root, "Data", name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{name, Pos(i)};
        GiftInfo row;
        row._key = static_cast<std::int32_t>(Int(rows[i], "Key", w, 0, 255));
        row.Grade = static_cast<GiftGrade>(Int(rows[i], "Grade", w, 1, 3));
        // A gift without a favourite cat writes null and keeps the row's default; a missing field
        // is an error.
        const Json& fav = Field(rows[i], "FavoriteCat", w);
        if (fav.is_string()) row.FavoriteCat = OptionalCatTypeLegacy(Cat(fav.get<std::string>(), w));
        else if (!fav.is_null()) Fail(w, "field \"FavoriteCat\" is neither a cat nor null");
        row.SpriteName = Text(rows[i], "SpriteName", w);
        table->_list.push_back(std::move(row));
    }
    // OnEnable stores pointers to the rows, so it must wait until the last one is added: a growing
    // vector moves its elements and would leave those pointers dangling. It also comes before
    // validation, which thus sees the table with its grade map ready.
    table->OnEnable();
    TableValidator::Validate(*table);
    return table;
}

std::shared_ptr<TreasureTable> TableLoader::LoadTreasureTable(const std::string& text, const std::string& name) {
    const Json root = Parse(text, name);
    auto table = std::make_shared<TreasureTable>();
    const Json& rows = Rows(root, "Data", name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{name, Pos(i)};
        TreasureInfo row;
        // The index is limited to 0 to 2, so an owner has at most three distinct treasure keys.
        row.TreasureKey = TreasureKey(CatField(rows[i], "Owner", w), static_cast<int>(Int(rows[i], "Index", w, 0, 2)));
        row.Name = Text(rows[i], "Name", w);
        row.FlavorText = Text(rows[i], "FlavorText", w);
        row.BackgroundColor = Colour(rows[i], "BackgroundColor", w);
        row.PuzzleTextureRef = Text(rows[i], "PuzzleTextureRef", w);
        table->_data.push_back(std::move(row));
    }
    TableValidator::Validate(*table);
    return table;
}

std::shared_ptr<CatDiaryTable> TableLoader::LoadCatDiaryTable(const std::string& text, const std::string& name) {
    const Json root = Parse(text, name);
    auto table = std::make_shared<CatDiaryTable>();
    const Json& rows = Rows(root, "Data", name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Where w{name, Pos(i)};
        CatDiaryInfo row;
        row.CatType = CatField(rows[i], "CatType", w);
        for (const Json& tag : Array(rows[i], "Tags", w)) {
            // A tag is a bare number, checked against 0 to 5 before it is cast to Relationship.
            // The tags keep their order from the file.
            const auto relationship = IntIn(tag, 0, 5);
            if (!relationship) Fail(w, "a tag's unlock relationship " + tag.dump() + " is outside 0 to 5");
            row.Tags.push_back({static_cast<Relationship>(*relationship)});
        }
        table->_data.push_back(std::move(row));
    }
    TableValidator::Validate(*table);
    return table;
}

std::shared_ptr<NonogramGalleryThemeList> TableLoader::LoadNonogramGalleryThemeList(const std::string& text,
                                                                                   const std::string& name) {
    const Json root = Parse(text, name);
    auto table = std::make_shared<NonogramGalleryThemeList>();
    const Json& rows = Rows(root, "Data", name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row is a plain number, and the order in the file becomes the gallery order. A text
        // or a fraction gives an empty result too and is reported by the same message.
        const auto key = IntIn(rows[i], 0, 65535);
        if (!key) Fail({name, Pos(i)}, rows[i].dump() + " is no theme key");
        table->Data.push_back(static_cast<Nonogram::NonogramThemeKey>(*key));
    }
    TableValidator::Validate(*table);
    return table;
}

namespace {
std::optional<std::string> ReadBelow(const std::filesystem::path& folder, const std::string& fileName) {
    const std::filesystem::path rel(fileName);
    // Joining a folder with an absolute path discards the folder, so such names are refused before
    // the join.
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    // Binary mode keeps the bytes as they are, without line-end conversion on Windows.
    std::ifstream in(folder / rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file gives an empty text and not an empty optional, so it still counts as found.
    return s.str();
}
}  // namespace

TableFileReader TableLoader::FolderReader(std::filesystem::path folder) {
    // The path is moved into the returned function, which therefore stays usable after the
    // caller's own path is gone.
    return [folder = std::move(folder)](const std::string& fileName) { return ReadBelow(folder, fileName); };
}

TableFileReader TableLoader::AddressableReader() {
    return [](const std::string& fileName) -> std::optional<std::string> {
        // The folders are tried in this order for each file, so a table in the assets folder takes
        // precedence over a generated one of the same name. They are looked up when a file is
        // read, not when the reader is made.
        for (const auto& root : {Engine::Paths::AssetsFolder(), Engine::Paths::GeneratedAssetsFolder()})
            if (auto text = ReadBelow(root / "Addressables" / "Tables", fileName)) return text;
        return std::nullopt;
    };
}

}  // namespace GameData
