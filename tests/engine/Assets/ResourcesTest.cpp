/*
 * Checks synchronous loading by path from the fixture folder, from a generated folder and from
 * registered builders. The requested type takes part in the lookup: one extensionless path can
 * give a picture or a text asset, and a result of another type counts as nothing. Tests that need
 * changing content write files under the generated folder, which the shared fixture empties for
 * each test. The last test counts folder listings to show that they are reused while a folder is
 * unchanged, yet renewed when a file comes or goes.
 */
#include <chrono>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

#include "AssetsTestSupport.h"
#include "engine/Assets/ResourceIndex.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Assets/Texture2D.h"
#include "engine/Core/Log.h"

using namespace Engine;

namespace {

// A plain named object for builders to return, which is neither a picture nor a text.
struct Template : Object {
    explicit Template(std::string n) : Object(std::move(n)) {}
};

using ResourcesTest = AssetFolderTest;

TEST_F(ResourcesTest, PictureIsReadBottomRowFirstWithAlpha) {
    auto tex = Resources::Load<Texture2D>("Pictures/Corner");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetName(), "Corner");
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    // Stored top row: red, half green, clear blue; bottom row: white, black, (10,20,30,40).
    std::vector<Color32> expected = {{255, 255, 255, 255}, {0, 0, 0, 255},   {10, 20, 30, 40},
                                     {255, 0, 0, 255},     {0, 255, 0, 128}, {0, 0, 255, 0}};
    // Rows run from the bottom up, so pixel (x, y) is entry y * 3 + x: (1, 1) is entry 4, the
    // half-clear green, and (2, 0) is entry 2.
    EXPECT_EQ(tex->GetPixels32(), expected);
    EXPECT_EQ(tex->GetPixel(1, 1), Color32(0, 255, 0, 128));
    EXPECT_EQ(tex->GetPixel(2, 0), Color32(10, 20, 30, 40));
    // Column 3 would still land on a stored entry, the red one, so the range check has to be on x
    // itself and not on the combined index.
    EXPECT_THROW(tex->GetPixel(3, 0), std::out_of_range);
}

TEST_F(ResourcesTest, APathWithoutExtensionFindsTheFileOfTheAskedKind) {
    auto bytes = Resources::Load<TextAsset>("Pictures/Corner");  // Corner.bytes beside Corner.png
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4, 9}));
    EXPECT_EQ(Resources::Load<Texture2D>("Pictures/Notes"), nullptr) << "a text file is no picture";
    auto notes = Resources::Load<TextAsset>("Pictures/Notes.txt");  // the exact file name works too
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "not a picture\n");
    EXPECT_NE(Resources::Load<Object>("Pictures/Sub/Dot"), nullptr) << "any asset is an Object";
}

TEST_F(ResourcesTest, LoadAllGivesEveryPictureBelowTheFolderInPathOrder) {
    // The search goes into subfolders, where Dot lies, and passes over the text and bytes files
    // beside Corner. The names come without folder or extension.
    auto all = Resources::LoadAll<Texture2D>("Pictures");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetName(), "Corner");
    EXPECT_EQ(all[1]->GetName(), "Dot");
    EXPECT_EQ(all[1]->GetPixel(0, 0), Color32(1, 2, 3, 4));
    EXPECT_TRUE(Resources::LoadAll<Texture2D>("Nowhere").empty());
}

TEST_F(ResourcesTest, GeneratedFolderServesFilesMadeAtBuildTime) {
    std::filesystem::create_directories(generated / "Resources/LangPack");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the load.
    std::ofstream(generated / "Resources/LangPack/Keys.txt") << "k1\nk2\n";
    auto keys = Resources::Load<TextAsset>("LangPack/Keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->text(), "k1\nk2\n");
    auto raw = Resources::ReadBytes("LangPack/Keys.txt");
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->size(), 6u);
    EXPECT_FALSE(Resources::ReadBytes("LangPack/Keys").has_value()) << "ReadBytes takes the exact file name";
}

TEST_F(ResourcesTest, MissingBrokenAndOutsidePathsGiveNothing) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<Texture2D>("Nope"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "a missing resource is not an error here";
    EXPECT_EQ(Resources::Load<Texture2D>("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken")) << "an undecodable picture is logged";
    // Emptied so that the "refused" looked for at the end can only come from the paths below.
    log.Clear();
    // These climb out of the folder, start at the root, or climb out and come back in. The last
    // would name a file inside Resources once resolved, and it still gives nothing.
    for (const char* path : {"../assets/Resources/Pictures/Corner", "/etc/passwd", "Pictures/../../Resources/Broken"}) {
        EXPECT_EQ(Resources::Load<Object>(path), nullptr) << path;
        EXPECT_FALSE(Resources::ReadBytes(path).has_value()) << path;
    }
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(ResourcesTest, RegisteredBuildersServeTheirPath) {
    int builds = 0;
    Resources::RegisterBuilder<Template>("LoadingIndicator", [&] {
        ++builds;
        return std::make_shared<Template>("LoadingIndicator");
    });
    auto a = Resources::Load<Template>("LoadingIndicator");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "LoadingIndicator");
    EXPECT_EQ(Resources::Load<Texture2D>("LoadingIndicator"), nullptr) << "of another type";
    // Each load runs the builder again. The picture request ran it too, since the type of what it
    // makes is compared only afterwards.
    EXPECT_EQ(builds, 2);
    // The builder refers to a local counter, so it must not stay registered after this test.
    Resources::UnregisterBuilder("LoadingIndicator");
    EXPECT_EQ(Resources::Load<Template>("LoadingIndicator"), nullptr);
}

}  // namespace

namespace {
// Sets a folder's modification time an hour back, as shipped folders are.
void Age(const std::filesystem::path& folder) {
    // Writing into a folder moves its time to the present again, so this has to come after the
    // files are made.
    std::filesystem::last_write_time(folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}
}  // namespace

// A folder is listed once while it stays as it was; a file added to it (or removed) is
// seen at the next load, even one made within the same tick of the clock as the listing.
TEST_F(ResourcesTest, FoldersAreListedOnceAndChangesAreStillSeen) {
    namespace fs = std::filesystem;
    const fs::path dir = generated / "Resources/Index";
    fs::create_directories(dir);
    for (int i = 0; i < 50; ++i) std::ofstream(dir / ("File" + std::to_string(i) + ".txt")) << i;
    Age(dir);
    // The counter is compared by difference, so listings made before this point do not matter.
    const int before = ResourceIndex::ListingCount();
    for (int i = 0; i < 50; ++i) ASSERT_NE(Resources::Load<TextAsset>("Index/File" + std::to_string(i)), nullptr);
    // A missing name is answered from the same listing: 51 loads in all, one look at the folder.
    EXPECT_EQ(Resources::Load<TextAsset>("Index/Missing"), nullptr);
    EXPECT_EQ(ResourceIndex::ListingCount() - before, 1) << "one listing of the folder for every load";

    std::ofstream(dir / "Late.txt") << "late";  // the folder changes: listed again
    auto late = Resources::Load<TextAsset>("Index/Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->text(), "late");
    // Removing a file must be noticed as well, or a stale listing would still offer File3.
    fs::remove(dir / "File3.txt");
    EXPECT_EQ(Resources::Load<TextAsset>("Index/File3"), nullptr);
    // Fresh folders are listed again on each load until they are old enough to trust.
    std::ofstream(dir / "Later.txt") << "later";
    EXPECT_NE(Resources::Load<TextAsset>("Index/Later"), nullptr);
    // Written straight after the previous load, so the folder's time may not have moved since it
    // was last listed; the file must be found all the same.
    std::ofstream(dir / "Latest.txt") << "latest";
    EXPECT_NE(Resources::Load<TextAsset>("Index/Latest"), nullptr);
}
