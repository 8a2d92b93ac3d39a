// The tower's art sources: rooms checked against the interior table (every interior has
// its art and data, no art without an interior), anchors and slots checked, sprites
// cropped to what they draw, and the layout data in world units from the floor's centre.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TowerArt.h"

namespace fs = std::filesystem;
using namespace Tools::Art;
using namespace Tools::Art::Tower;

namespace {

// The position in this list is the cat's number in its key: "Normal" at 0 becomes 00_Normal and
// "Scientist" at 14 becomes 14_Scientist. The tests index into the loaded cats by these positions,
// so a changed order breaks them.
const char* kCats[] = {"Normal", "Rock",   "Nerd",   "Unicorn", "Boss",       "Dino",   "Tropical", "Detective",
                       "Space",  "Wizard", "Artist", "Farmer",  "Cartoonist", "Camper", "Scientist"};

// Makes the parent folders first, so a test can write straight into an empty root. Binary mode
// keeps the text byte for byte, and the temporary stream closes at the end of the statement, so
// the file is complete before a loader opens it.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A room with a rug (index 0) and a lamp (index 1).
const char* kRoomSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1600 896">
  <g id="Room"><rect x="44" y="0" width="1512" height="836" fill="{{wall}}"/></g>
  <g id="Normal_Rug"><rect x="400" y="700" width="400" height="60" fill="{{theme}}"/></g>
  <g id="Normal_Lamp"><rect x="1200" y="300" width="40" height="400" fill="{{outline}}"/></g>
</svg>)";

// Room data that fits kRoomSvg: two anchors on the rug, none on the lamp. It is parsed anew on
// each call, so a test can alter its copy without touching the next one's.
nlohmann::json GoodData() {
    return nlohmann::json::parse(R"({
      "interiors": {
        "Normal_Rug": {"order": 5, "anchors": [{"at": [500, 720], "poses": ["Lie", "Bindoong"]},
                                                {"at": [700, 720], "poses": ["Sit"], "story": false}]},
        "Normal_Lamp": {"order": 20}
      },
      "fallback": {"at": [800, 780], "poses": ["Sit"]},
      "treasures": [[100, 100], [200, 100], [300, 100]],
      "choreSlots": [[300, 800]],
      "choreFallback": [800, 800]
    })");
}

// Builds a small source tree in a temporary folder: two cat tables and the room of Normal. A test
// overwrites just the file it wants to change and then loads from the same root.
class TowerArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("zel-tower-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files under the same name, and those could
        // hide a missing one.
        fs::remove_all(root);
        nlohmann::json colours, interiors, skins;
        // The fifteen cats share the same colours, which is enough here because the colour checks
        // look at Normal alone.
        for (const char* c : kCats)
            colours["Data"].push_back({{"CatType", c}, {"InteriorWall", "#F6EBDD"}, {"RibbonFront", "#F29E7A"},
                                       {"RibbonBack", "#D9825F"}, {"RibbonShadow", "#A8604A"}});
        // Only Normal gets a row of interiors. The other cats must still load, with an empty id
        // list.
        interiors["Tables"].push_back({{"CatType", "Normal"},
                                       {"Interiors", {{{"Index", 0}, {"Id", "Normal_Rug"}}, {{"Index", 1}, {"Id", "Normal_Lamp"}}}}});
        Write(root / "assets/Addressables/Tables/CatColorScheme.json", colours.dump());
        Write(root / "assets/Addressables/Tables/Interior.json", interiors.dump());
        style = Style();
        // The lamp is filled with {{outline}}, which is not among the cat colours written above,
        // so the base style has to carry it. It must be set before catStyle is made from style.
        style.Colors["outline"] = Rgba{0x4A, 0x3B, 0x47, 255};
        // Reads the tables just written, so both must be on disk by now. at(0) throws if the
        // loader returns no cats, which stops the test in its set-up.
        cat = LoadCats(root).at(0);
        catStyle = CatStyle(style, cat);
        WriteRoom(kRoomSvg, GoodData());
    }
    void TearDown() override { fs::remove_all(root); }
    // Replaces the drawing and its data together, so that neither is left over from an earlier
    // case.
    void WriteRoom(const std::string& svg, const nlohmann::json& data) {
        Write(root / "Tower/Rooms/00_Normal.svg", svg);
        Write(root / "Tower/Rooms/00_Normal.json", data.dump());
    }
    // Turns the outcome of a load into text: the message of the ArtError, or an empty string when
    // the room is accepted. Other exception types are not caught here and fail the test.
    std::string LoadError() {
        try {
            LoadRoom(root / "Tower", catStyle, cat);
        } catch (const ArtError& e) {
            return e.what();
        }
        return "";
    }
    fs::path root;
    // style is the base palette, catStyle the same with the colours of cat laid over it. Rooms are
    // loaded with catStyle.
    Style style, catStyle;
    CatInfo cat;
};

TEST_F(TowerArtTest, CatsComeFromTheTablesWithKeysColoursAndInteriorIds) {
    auto cats = LoadCats(root);
    ASSERT_EQ(cats.size(), 15u);
    EXPECT_EQ(cats[0].Key, "00_Normal");
    EXPECT_EQ(cats[14].Key, "14_Scientist");
    EXPECT_EQ(cats[0].InteriorIds, (std::vector<std::string>{"Normal_Rug", "Normal_Lamp"}));
    EXPECT_TRUE(cats[3].InteriorIds.empty());
    // The drawing names differ from the table's: "theme" resolves to the RibbonFront colour and
    // "wall" to InteriorWall.
    EXPECT_EQ(CatStyle(style, cats[0]).Resolve("theme"), "#F29E7A");
    EXPECT_EQ(CatStyle(style, cats[0]).Resolve("wall"), "#F6EBDD");
}

// The outer group holds another group, so its text must run to the matching end tag and not to the
// first </g>. The XML comment gives no element, and the gradient inside defs is not listed, which
// leaves three.
TEST_F(TowerArtTest, TopLevelElementsAreTheRootsChildrenWithTheirIds) {
    auto e = TopLevelElements(R"(<svg viewBox="0 0 10 10"><!-- note --><defs><linearGradient id="g"/></defs>)"
                              R"(<g id="A"><g><rect width="1" height="1"/></g></g><rect id="B" width="2" height="2"/></svg>)");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].Tag, "defs");
    EXPECT_EQ(e[1].Id, "A");
    EXPECT_EQ(e[1].Text, R"(<g id="A"><g><rect width="1" height="1"/></g></g>)");
    EXPECT_EQ(e[2].Tag, "rect");
    EXPECT_EQ(e[2].Id, "B");
}

TEST_F(TowerArtTest, ARoomGivesCroppedSpritesAnchorsInTableOrderAndWorldLayout) {
    RoomArt room = LoadRoom(root / "Tower", catStyle, cat);
    ASSERT_EQ(room.Interiors.size(), 2u);
    // The rug draws 400..800 x 700..760: its box holds that with a small margin, in
    // whole pixels (multiples of 5 units).
    const Box& rug = room.Interiors[0].Bounds;
    // The four limits allow at most 20 units of margin on the left and on the right, while the
    // whole drawn width of 400 to 800 stays inside the box.
    EXPECT_LE(rug.X, 400);
    EXPECT_GE(rug.X, 380);
    EXPECT_GE(rug.X + rug.W, 800);
    EXPECT_LE(rug.X + rug.W, 820);
    // Adds the four remainders to test them in one go: for values of zero or more, the sum is 0
    // only if each is a multiple of 5.
    EXPECT_EQ(rug.X % 5 + rug.W % 5 + rug.Y % 5 + rug.H % 5, 0);
    ASSERT_EQ(room.Anchors.size(), 2u);
    EXPECT_EQ(room.Anchors[0].Interior, 0);
    EXPECT_EQ(room.Anchors[1].Index, 1);
    // Poses are bits of one number: Lie and Bindoong together give 2 | 8 = 10, and the fallback
    // that allows just Sit gives 1 further down.
    EXPECT_EQ(room.Anchors[0].PoseMask(), 2 | 8);

    // The layout is made as text, so it is parsed again and checked as a reader of the file would
    // see it.
    auto layout = nlohmann::json::parse(RoomLayoutJson(room));
    EXPECT_EQ(layout["atlas"], "Room_00_Normal");
    EXPECT_EQ(layout["interiors"][1]["id"], "Normal_Lamp");
    EXPECT_EQ(layout["interiors"][1]["sortingOrder"], 20);
    // Room point (500, 720) is 3 units left of and 2.72 units below the floor's centre.
    EXPECT_DOUBLE_EQ(layout["anchors"][0]["position"][0].get<double>(), -3.0);
    // A world unit is 100 room units, measured from (800, 448), with y pointing up: x is (500 -
    // 800) / 100 = -3 and y is (448 - 720) / 100 = -2.72.
    EXPECT_DOUBLE_EQ(layout["anchors"][0]["position"][1].get<double>(), -2.72);
    EXPECT_EQ(layout["anchors"][0]["interior"], 0);
    EXPECT_EQ(layout["scenarioAnchorMask"], 1);  // anchor 1 is kept out of stories
    EXPECT_EQ(layout["fallbackAnchor"]["poseMask"], 1);
    EXPECT_EQ(layout["treasures"].size(), 3u);
    // The same conversion on the chore fallback at (800, 800): (448 - 800) / 100 = -3.52.
    EXPECT_DOUBLE_EQ(layout["choreItemSlotFallback"][1].get<double>(), -3.52);

}

// Each case starts from the valid room and breaks one thing, so the error that comes back belongs
// to that fault.
TEST_F(TowerArtTest, FaultsInARoomFailWithTheFileAndWhat) {
    struct Case {
        const char* What;
        // Edits the drawing and the data in place. A case that needs just one of them leaves the
        // other parameter unnamed.
        std::function<void(std::string&, nlohmann::json&)> Break;
        const char* Message;
    };
    // Must match the lamp's line in kRoomSvg character for character. If it did not, find would
    // return npos and erase would throw.
    const std::string missingLamp = R"(<g id="Normal_Lamp"><rect x="1200" y="300" width="40" height="400" fill="{{outline}}"/></g>)";
    std::vector<Case> cases = {
        {"interior without art", [&](std::string& s, nlohmann::json&) { s.erase(s.find(missingLamp), missingLamp.size()); },
         "\"Normal_Lamp\" has no art"},
        {"art without an interior",
         [](std::string& s, nlohmann::json&) { s.insert(s.find("</svg>"), R"(<g id="Normal_Sofa"><rect width="9" height="9"/></g>)"); },
         "names no interior of Normal"},
        {"drawing outside a group", [](std::string& s, nlohmann::json&) { s.insert(s.find("</svg>"), R"(<rect width="9" height="9"/>)"); },
         "outside a group"},
        {"no room group", [](std::string& s, nlohmann::json&) { s.replace(s.find("id=\"Room\""), 9, "id=\"Walls\""); }, "no <g id=\"Room\">"},
        {"group drawing nothing", [](std::string& s, nlohmann::json&) { s.replace(s.find("width=\"40\""), 10, "width=\"0\""); },
         "draws nothing"},
        {"interior without data", [](std::string&, nlohmann::json& d) { d["interiors"].erase("Normal_Lamp"); }, "\"Normal_Lamp\" has no entry"},
        {"data for no interior", [](std::string&, nlohmann::json& d) { d["interiors"]["Normal_Sofa"] = {{"order", 3}}; },
         "\"Normal_Sofa\" names no interior"},
        {"order missing", [](std::string&, nlohmann::json& d) { d["interiors"]["Normal_Lamp"].erase("order"); }, "needs an \"order\""},
        {"unknown pose", [](std::string&, nlohmann::json& d) { d["interiors"]["Normal_Rug"]["anchors"][0]["poses"] = {"Fly"}; },
         "unknown pose \"Fly\""},
        {"no pose", [](std::string&, nlohmann::json& d) { d["interiors"]["Normal_Rug"]["anchors"][0]["poses"] = nlohmann::json::array(); },
         "allows no pose"},
        {"anchor outside the room", [](std::string&, nlohmann::json& d) { d["interiors"]["Normal_Rug"]["anchors"][0]["at"] = {1700, 10}; },
         "lies outside the room"},
        {"too many anchors",
         [](std::string&, nlohmann::json& d) {
             // The rug already has 2 anchors, so 31 more make 33, one over the limit. The lamp has
             // no "anchors" key yet; push_back on the null value creates the array.
             for (int i = 0; i < 31; ++i) d["interiors"]["Normal_Lamp"]["anchors"].push_back({{"at", {10, 10}}, {"poses", {"Sit"}}});
         },
         "at most 32"},
        {"no fallback anchor", [](std::string&, nlohmann::json& d) { d.erase("fallback"); }, "no \"fallback\" anchor"},
        {"two treasure slots", [](std::string&, nlohmann::json& d) { d["treasures"].erase(2); }, "three treasure slots"},
        {"wrong room size", [](std::string& s, nlohmann::json&) { s.replace(s.find("0 0 1600 896"), 12, "0 0 1600 900"); }, "viewBox"},
    };
    for (const auto& c : cases) {
        std::string svg = kRoomSvg;
        nlohmann::json data = GoodData();
        c.Break(svg, data);
        WriteRoom(svg, data);
        std::string error = LoadError();
        // A fault that was accepted gives an empty error, in which no message can be found, so it
        // fails here as well.
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.What << ": " << error;
        EXPECT_NE(error.find("00_Normal"), std::string::npos) << c.What << " names no file: " << error;
    }
    // Exactly 32 anchors are fine.
    nlohmann::json data = GoodData();
    // 30 anchors on the lamp and the rug's 2 make 32. They share one point, so equal positions are
    // accepted too.
    for (int i = 0; i < 30; ++i) data["interiors"]["Normal_Lamp"]["anchors"].push_back({{"at", {10, 10}}, {"poses", {"Sit"}}});
    WriteRoom(kRoomSvg, data);
    EXPECT_EQ(LoadError(), "");
}

TEST_F(TowerArtTest, EveryCatNeedsItsRoomUnlessItIsStillPending) {
    // Normal's room is pending and left out; Rock's is not, and it has no file.
    Write(root / "Tower/tower.json", R"({"pendingRooms": ["00_Normal", "02_Nerd"]})");
    // The fixture writes no skin table, so this build gets an empty one.
    Write(root / "assets/Addressables/Tables/TowerSkin.json", R"({"Data": []})");
    try {
        BuildTower(root / "Tower", root, style);
        // Reached only if BuildTower returns without throwing.
        FAIL() << "a cat without a room was accepted";
    } catch (const ArtError& e) {
        // Rock is the first cat in table order that is neither pending nor drawn. The cats after
        // Nerd have no room either, but the message has to name Rock's file.
        EXPECT_NE(std::string(e.what()).find("01_Rock.svg"), std::string::npos) << e.what();
    }
}

}  // namespace
