// Crafted bad tables: each breaks one rule of the game's data, and the load fails with
// a message naming the table and the row.
#include <gtest/gtest.h>

#include <functional>

#include "GameData/TableLoader.h"
#include "TableTestSupport.h"

using namespace GameData;
using Files = std::map<std::string, nlohmann::json>;
using nlohmann::json;

namespace {

// One way to spoil the shipped tables. Break edits a copy of the parsed files, and Message is the
// part of the error that has to appear. An edit should break a single rule, or at least one that
// is reported before any other it upsets, because the load stops at one exception.
struct BadTable {
    // Also becomes the test's name, with each character that is not a letter or digit turned into
    // an underscore, so names must still differ after that.
    const char* Name;
    std::function<void(Files&)> Break;
    const char* Message;  // a part of the expected message
};

// Returns a reference into the files, so assigning through it edits the table itself. The room is
// picked by position, which in the shipped file is the cat's number. With nlohmann's non-const
// indexing, a wrong field name adds a null entry instead of failing, so spelling matters in these
// helpers.
json& Room(Files& f, int cat) { return f["Interior.json"]["Tables"][static_cast<std::size_t>(cat)]["Interiors"]; }
// k is the canonical key, not the play position: row 5 is Rock:0, which is played at position 3.
json& MissionRow(Files& f, int k) { return f["Mission.json"]["Data"][static_cast<std::size_t>(k)]; }
// Finds the row by its mission's name, so the cases do not depend on the order of the rows in the
// file.
json& Requirement(Files& f, const std::string& mission) {
    for (auto& row : f["MissionRequirement.json"]["Data"])
        if (row["Mission"] == mission) return row;
    // Thrown while the case is still being prepared, outside the test's try block, so a mission
    // name that no longer exists shows up as a mistake in the case and not as the expected table
    // error.
    throw std::runtime_error("no requirement row " + mission);
}
json& Achievement(Files& f, int key) { return f["Achievement.json"]["Data"][static_cast<std::size_t>(key)]; }

// Grouped by table. Some edits upset two rules, and the message shows which one is reported:
// swapping floors 3 and 4 also leaves the cat map pointing at the wrong rows, but the unlock order
// is named. Limits are tried right at the edge where possible: Farmer:05 unlocks at play position
// 45 and is asked for at 45, which is too late because it must be unlocked strictly earlier.
const BadTable kCases[] = {
    {"file missing", [](Files& f) { f.erase("Chore.json"); }, "Chore.json: the table file is missing"},
    {"a table that is no object", [](Files& f) { f["TowerSkin.json"] = json::array(); }, "TowerSkin: is not an object"},
    {"container without a table", [](Files& f) { f["TableContainer.json"].erase("Achievement"); },
     "TableContainer.json: has no field \"Achievement\""},
    // floors
    {"14 floors", [](Files& f) { f["TowerFloor.json"]["Data"].erase(14); }, "TowerFloor: has 14 floors"},
    {"floors out of the unlock order",
     [](Files& f) { std::swap(f["TowerFloor.json"]["Data"][3], f["TowerFloor.json"]["Data"][4]); },
     "TowerFloor, row 3 (Tropical): the floors must follow the cats' unlock order, which has Boss here"},
    {"map pointing at another cat's floor", [](Files& f) { f["TowerFloor.json"]["CatTypeToInfoMap"][4] = 4; },
     "TowerFloor, row CatTypeToInfoMap[4]: points at row 4, which is not the floor of Boss"},
    {"first cat with a price", [](Files& f) { f["TowerFloor.json"]["Data"][0]["Price"] = 5; },
     "TowerFloor, row 0 (Normal): the first cat lives in the tower from the start"},
    {"a cat arriving before the one above", [](Files& f) { f["TowerFloor.json"]["Data"][5]["UnlockTowerLevelOnNormalPlay"] = 2; },
     "TowerFloor, row 5 (Unicorn): unlocks at tower level 2, before the floor above it"},
    {"unknown cat", [](Files& f) { f["TowerFloor.json"]["Data"][2]["CatType"] = "Nerdy"; },
     "TowerFloor, row 2: \"Nerdy\" is no cat"},
    // colours
    {"colour row of another cat", [](Files& f) { f["CatColorScheme.json"]["Data"][1]["CatType"] = "Nerd"; },
     "CatColorScheme, row 1: holds Nerd; row i must hold cat number i"},
    {"bad colour", [](Files& f) { f["CatColorScheme.json"]["Data"][0]["RibbonBack"] = "#12345"; },
     "CatColorScheme, row 0: field \"RibbonBack\" is no colour"},
    // interiors
    {"price above 255", [](Files& f) { Room(f, 1)[3]["Price"] = 300; },
     "Interior, row Rock:03: field \"Price\" is 300, outside 0 to 255"},
    {"row at the wrong position", [](Files& f) { Room(f, 2)[5]["Index"] = 6; },
     "Interior, row Nerd:05: has index 6; the row at position i must have index i"},
    {"two interiors with one id", [](Files& f) { Room(f, 0)[4]["Id"] = Room(f, 0)[1]["Id"]; },
     "Interior, row Normal:04: repeats the id \"Normal_FoodBowl\""},
    {"room over 64 interiors",
     [](Files& f) {
         // Adds rows until the room holds 65, one more than the 64 indices from 0 to 63 that a set
         // can hold. The added rows keep every other rule: indices follow their positions, ids are
         // new, prices are in range and no unlock mission is named.
         auto& room = Room(f, 3);
         for (int i = static_cast<int>(room.size()); i < 65; ++i)
             room.push_back({{"Index", i}, {"Id", "Extra" + std::to_string(i)}, {"SortingOrder", 0}, {"Price", 1}, {"UnlockMission", nullptr}});
     },
     "Interior, row box 3: Unicorn's room has 65 interiors; at most 64 fit"},
    {"unlock by a mission the cat does not have", [](Files& f) { Room(f, 1)[2]["UnlockMission"] = "Rock:4"; },
     "Interior, row Rock:02: \"Rock:4\": Rock has only 4 missions"},
    {"rooms out of order", [](Files& f) { std::swap(f["Interior.json"]["Tables"][0], f["Interior.json"]["Tables"][1]); },
     "Interior, row box 0: holds the room of Rock"},
    // missions
    {"60 missions", [](Files& f) { f["Mission.json"]["Data"].erase(60); }, "Mission: has 60 missions"},
    {"mission at the wrong canonical key", [](Files& f) { std::swap(MissionRow(f, 5), MissionRow(f, 6)); },
     "Mission, row 5 (Rock:1): row k must hold the mission of canonical key k, Rock:0"},
    {"play position disagreeing with the order table",
     [](Files& f) { std::swap(f["MissionOrder.json"]["Data"][1], f["MissionOrder.json"]["Data"][2]); },
     "Mission, row 1 (Normal:1): has play position 1 but the mission order lists Normal:2 there"},
    {"two missions at one play position", [](Files& f) { MissionRow(f, 2)["Index"] = 1; },
     "Mission, row 2 (Normal:2): repeats the play position 1"},
    {"a cat's missions out of their order",
     [](Files& f) {
         // Rock:0 and Rock:1 swap play positions (3 and 5), in both tables.
         MissionRow(f, 5)["Index"] = 5;
         // Rock:1 now plays at 3, ahead of Rock:0 at 5. The two positions are exchanged, not
         // copied, so no play position repeats.
         MissionRow(f, 6)["Index"] = 3;
         // The order table has to change along with the mission rows. Otherwise the load would
         // report that the two disagree and never show the rule this case is about.
         f["MissionOrder.json"]["Data"][3] = "Rock:1";
         f["MissionOrder.json"]["Data"][5] = "Rock:0";
     },
     "Mission, row 6 (Rock:1): is played before Rock:0"},
    {"a mission before its cat moves in", [](Files& f) { f["TowerFloor.json"]["Data"][1]["UnlockTowerLevelOnNormalPlay"] = 6; },
     "Mission, row 5 (Rock:0): is played at position 3, before Rock moves in at tower level 6"},
    {"no completion story", [](Files& f) { MissionRow(f, 9)["CompleteScenarioId"] = ""; },
     "Mission, row 9 (Nerd:0): has no completion story"},
    {"order table one short", [](Files& f) { f["MissionOrder.json"]["Data"].erase(60); }, "MissionOrder: lists 60 missions"},
    // requirements
    {"a mission without its requirement row",
     [](Files& f) {
         auto& rows = f["MissionRequirement.json"]["Data"];
         // The size is read again on each pass, so the loop stays within the shortened array.
         // Erasing moves the next row into place i and the loop steps over it, which does no harm
         // because a mission has one requirement row.
         for (std::size_t i = 0; i < rows.size(); ++i)
             if (rows[i]["Mission"] == "Wizard:2") rows.erase(i);
     },
     "MissionRequirement: has no row for the mission Wizard:2"},
    {"two requirement rows for one mission",
     [](Files& f) { f["MissionRequirement.json"]["Data"].push_back(Requirement(f, "Dino:1")); },
     "(Dino:1): is a second row for the mission"},
    {"four interiors", [](Files& f) { Requirement(f, "Space:1")["Interiors"] = {2, 3, 4, 5}; },
     "(Space:1): asks for 4 interiors; a mission asks for 1 to 3"},
    {"an interior the room lacks", [](Files& f) { Requirement(f, "Boss:2")["Interiors"] = {5, 6, 40}; },
     "(Boss:2): asks for interior 40, which the room does not have"},
    {"an interior still locked when the mission is due",
     [](Files& f) { Requirement(f, "Farmer:1")["Interiors"] = {2, 3, 5}; },
     "(Farmer:1): asks for Farmer:05, which is unlocked only by Farmer:1 at play position 45, not before this mission at 45"},
    {"an interior listed twice", [](Files& f) { Requirement(f, "Farmer:1")["Interiors"] = {2, 2}; },
     "(Farmer:1): lists interior 2 twice"},
    // chores and skins
    {"chore without items", [](Files& f) { f["Chore.json"]["Data"][1]["ItemSprites"] = json::array(); },
     "Chore, row 1: has no item picture to pick from"},
    {"chore repeated", [](Files& f) { f["Chore.json"]["Data"].push_back(f["Chore.json"]["Data"][0]); },
     "repeats the chore type and sub-key"},
    {"tower skin missing", [](Files& f) { f["TowerSkin.json"]["Data"].erase(3); }, "TowerSkin: needs one row for Autumn, has 0"},
    {"board skin at the wrong position",
     [](Files& f) { std::swap(f["NonogramSkin.json"]["Data"][7], f["NonogramSkin.json"]["Data"][8]); },
     "NonogramSkin, row 7: holds Premium; row i must hold the skin of number i"},
    // achievements
    {"32 achievements",
     [](Files& f) {
         auto& rows = f["Achievement.json"]["Data"];
         // Pads the table to 32 rows, one above the limit of 31.
         while (rows.size() < 32) {
             // A copy, not a reference, because push_back may move the array's elements while the
             // row is being added.
             json row = rows[0];
             // The size before the row is added equals the position it will take, so the rule that
             // row i holds key i stays intact and the count is the one thing wrong.
             row["Key"] = rows.size();
             rows.push_back(row);
         }
     },
     "Achievement: has 32 achievements; there must be 1 to 31"},
    {"goals not ascending", [](Files& f) { Achievement(f, 3)["Goals"] = {10, 50, 50, 400, 780}; },
     "Achievement, row 3: the goal of stage 2 (50) is not above the one before (50)"},
    {"three-stage goals checked only over three stages",
     [](Files& f) { Achievement(f, 6)["Goals"] = {3, 2, 14, 0, 0}; },
     "Achievement, row 6: the goal of stage 1 (2) is not above the one before (3)"},
    {"a room goal beyond the room", [](Files& f) { Achievement(f, 10)["Goals"] = {4, 8, 14, 0, 0}; },
     "Achievement, row 10: its last goal 14 is above 13, the number of interiors in Normal's room"},
    {"more cats than the game has", [](Files& f) { Achievement(f, 0)["Goals"] = {2, 4, 7, 11, 16}; },
     "above 15, the number of cats"},
    {"achievement at the wrong position", [](Files& f) { Achievement(f, 2)["Key"] = 7; },
     "Achievement, row 2: holds the key 7; row i must be key i"},
    {"stage goal outside 16 bits", [](Files& f) { Achievement(f, 5)["Goals"][4] = 70000; },
     "Achievement, row 5: goal 70000 is outside 0 to 65535"},
    // integers beyond 32 and 64 bits are checked as written, not after narrowing
    {"map entry 2^32, which narrows to 0", [](Files& f) { f["TowerFloor.json"]["CatTypeToInfoMap"][0] = 4294967296ull; },
     "TowerFloor, row CatTypeToInfoMap[0]: is 4294967296, outside 0 to 14"},
    {"map entry past the last floor", [](Files& f) { f["TowerFloor.json"]["CatTypeToInfoMap"][3] = -1; },
     "TowerFloor, row CatTypeToInfoMap[3]: is -1, outside 0 to 14"},
    {"required interior plus 2^32",
     [](Files& f) {
         auto& list = Requirement(f, "Space:1")["Interiors"];
         // Adding 2^32 leaves the low 32 bits as they were: an index of 2 would become 4294967298
         // and narrow back to 2. A check made after narrowing would accept it, so the load must
         // look at the full value. The sum is done in 64 bits for the same reason.
         list[0] = list[0].get<std::uint64_t>() + 4294967296ull;
     },
     "which is no interior index (0 to 63)"},
    {"goal 2^64 - 1, which narrows to -1", [](Files& f) { Achievement(f, 5)["Goals"][4] = 18446744073709551615ull; },
     "Achievement, row 5: goal 18446744073709551615 is outside 0 to 65535"},
    {"price 2^64 - 1", [](Files& f) { Room(f, 1)[3]["Price"] = 18446744073709551615ull; },
     "Interior, row Rock:03: field \"Price\" is 18446744073709551615, outside 0 to 255"},
    {"price 2^32", [](Files& f) { Room(f, 1)[3]["Price"] = 4294967296ull; },
     "Interior, row Rock:03: field \"Price\" is 4294967296, outside 0 to 255"},
};

class BrokenTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BrokenTables, FailToLoadWithTheTableAndRowNamed) {
    // Each case gets its own freshly read copy, so one edit cannot leak into the next case.
    Files files = TableTest::ShippedFiles();
    GetParam().Break(files);
    try {
        // The edited files are turned back into text and parsed again by the loader, so the cases
        // take the same path as tables read from disk.
        TableTest::Load(files);
        FAIL() << "the broken table loaded";
    } catch (const TableDataException& e) {
        // Looks for the message anywhere in the text, which lets the wording around it change. On
        // a mismatch the full message is printed.
        EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
    }
}

// GoogleTest accepts letters, digits and underscores in parameter names, so "price 2^64 - 1"
// becomes "price_2_64___1". Two cases that differ only in punctuation would end up with the same
// name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenTables, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = info.param.Name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Covers the tables that have loaders of their own and are not reached through LoadContainer.
// Those loaders take the text of one file, so each case edits one parsed file and passes its dump.
TEST(BrokenSeparateTables, FailWithTheirRowNamed) {
    Files files = TableTest::ShippedFiles();
    // Takes the loader as a generic parameter because the table loaders return different types.
    // The small lambdas at the calls drop those results.
    auto expectFailure = [](auto load, const json& data, const char* message) {
        try {
            load(data.dump());
            // Unlike FAIL, this does not leave the helper early, and the cases after it run either
            // way.
            ADD_FAILURE() << "loaded: " << message;
        } catch (const TableDataException& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    };
    json gift = files["Gift.json"];
    // Row 4 now claims key 5, while a gift's key has to match its position.
    gift["Data"][4]["Key"] = 5;
    expectFailure([](const std::string& t) { TableLoader::LoadGiftTable(t); }, gift, "GiftTable, row 4: holds the key 5");
    json grade = files["Gift.json"];
    grade["Data"][0]["Grade"] = 4;
    expectFailure([](const std::string& t) { TableLoader::LoadGiftTable(t); }, grade, "GiftTable, row 0: field \"Grade\" is 4");
    json diary = files["CatDiary.json"];
    // Removes the last of 15 rows; the diary needs one for each cat.
    diary["Data"].erase(14);
    expectFailure([](const std::string& t) { TableLoader::LoadCatDiaryTable(t); }, diary, "CatDiaryTable: has 14 rows");
    json gallery = files["NonogramGalleryThemeList.json"];
    gallery["Data"][3] = 20;  // no theme has key 20
    expectFailure([](const std::string& t) { TableLoader::LoadNonogramGalleryThemeList(t); }, gallery,
                  "NonogramGalleryThemeList, row 3: theme 20 is not in the catalogue");
    json twice = files["NonogramGalleryThemeList.json"];
    // Repeats the theme of the row before. The expected text leaves out the theme's number because
    // that depends on the shipped list.
    twice["Data"][3] = twice["Data"][2];
    expectFailure([](const std::string& t) { TableLoader::LoadNonogramGalleryThemeList(t); }, twice, "lists theme");
    // Values plus 2^32 are refused as written, not read as the value they narrow to.
    json tags = files["CatDiary.json"];
    // A reference into the copied file, so the assignment below changes what gets dumped.
    auto& tag = tags["Data"][2]["Tags"][1];
    tag = tag.get<std::uint64_t>() + 4294967296ull;
    // The expected message is built from the edited value, so it shows the number as written,
    // including the added 2^32. The temporary string behind c_str() lives until the whole call has
    // finished.
    expectFailure([](const std::string& t) { TableLoader::LoadCatDiaryTable(t); }, tags,
                  ("CatDiaryTable, row 2: a tag's unlock relationship " + tag.dump() + " is outside 0 to 5").c_str());
    json wide = files["NonogramGalleryThemeList.json"];
    wide["Data"][3] = wide["Data"][3].get<std::uint64_t>() + 4294967296ull;
    expectFailure([](const std::string& t) { TableLoader::LoadNonogramGalleryThemeList(t); }, wide,
                  ("NonogramGalleryThemeList, row 3: " + wide["Data"][3].dump() + " is no theme key").c_str());
    json treasure = files["Treasure.json"];
    // Row 0 already holds Normal:0, so the second row is the one reported as the repeat.
    treasure["Data"][1]["Index"] = 0;
    expectFailure([](const std::string& t) { TableLoader::LoadTreasureTable(t); }, treasure,
                  "TreasureTable, row 1: repeats the treasure Normal:0");
}

TEST(BrokenTableText, IsReportedWithItsFile) {
    Files files = TableTest::ShippedFiles();
    auto read = TableTest::MemoryReader(files);
    // Wraps the working reader and swaps the text of one file for JSON that stops in the middle of
    // an array. The other files stay valid, so the error has to come from Mission.json.
    auto broken = [read](const std::string& name) -> std::optional<std::string> {
        if (name == "Mission.json") return std::string("{ \"Data\": [ ");
        return read(name);
    };
    try {
        TableLoader::LoadContainer(broken);
        FAIL() << "loaded";
    } catch (const TableDataException& e) {
        // rfind with position 0 matches at the very start of the message, so the file name has to
        // come first. Whatever the parser adds after this prefix is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Mission.json: not valid JSON", 0), 0u) << e.what();
    }
}

// A name that leads out of the folder gets the same answer as a file that does not exist: an empty
// optional, not an exception. The container's loader turns that answer into its "the table file is
// missing" error.
TEST(TableFolderReader, StaysInsideItsFolder) {
    auto read = TableLoader::FolderReader(TableTest::ShippedFolder());
    EXPECT_TRUE(read("Mission.json").has_value());
    EXPECT_FALSE(read("../README.md").has_value());
    EXPECT_FALSE(read("/etc/hostname").has_value());
    EXPECT_FALSE(read("NoSuchTable.json").has_value());
}

}  // namespace
