// Atlases: sprites by name with their rectangles, borders and pivots; malformed atlases
// refused with the atlas's name; the built UI atlas loaded lazily and once; a 9-sliced
// atlas sprite drawn offscreen keeps its corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Assets/AssetError.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"

using namespace Engine;

namespace {

// Checks the atlas code at three levels: JSON text parsed against a blank 64 x 32 texture, the
// built UI atlas fetched by name, and raw PNG bytes decoded to pixels. The fixture points Paths at
// the build tree's assets folder before each test, and lookups by name depend on that. The parsing
// tests read no files, while the tests on the UI atlas and its picture need the build to have
// drawn them first. The drawing test takes a sprite through mesh building, an offscreen renderer
// and a pixel read-back.
class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::SetGeneratedAssetsFolder(std::filesystem::path(ZEL_BINARY_DIR) / "assets"); }
};

// The four border numbers of panel all differ, so a swapped side would show. panel has no pivot
// and pin has no border, which lets the test see the defaults as well.
const char* kAtlas = R"({"texture": "T.png", "width": 64, "height": 32, "sprites": {
  "panel": {"x": 2, "y": 4, "w": 20, "h": 10, "border": [3, 2, 4, 1]},
  "pin": {"x": 40, "y": 0, "w": 8, "h": 16, "pivot": [0.5, 0]}}})";

TEST_F(SpriteAtlasTest, SpritesComeByNameWithRectanglesCountedFromTheBottomBordersAndPivots) {
    auto texture = std::make_shared<Texture>(64, 32);
    auto atlas = SpriteAtlas::FromJson("T", kAtlas, texture);
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"panel", "pin"}));
    auto panel = atlas->GetSprite("panel");
    EXPECT_EQ(panel->texture(), texture);
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_EQ(panel->rect().x, 2);
    // The JSON counts y from the top row, so the rectangle starts at 32 - 4 - 10 = 18 rows above
    // the bottom.
    EXPECT_EQ(panel->rect().y, 32 - 4 - 10);  // y up from the bottom row
    EXPECT_EQ(panel->rect().width, 20);
    EXPECT_EQ(panel->rect().height, 10);
    EXPECT_EQ(panel->border().x, 3);
    EXPECT_EQ(panel->border().y, 2);
    EXPECT_EQ(panel->border().z, 4);
    EXPECT_EQ(panel->border().w, 1);
    // panel names no pivot, so this is the default, the middle.
    EXPECT_EQ(panel->pivot().x, 0.5f);
    EXPECT_EQ(panel->pixelsPerUnit(), 100);
    auto pin = atlas->GetSprite("pin");
    // The pivot's y is taken as written; unlike the rectangle it is not turned over.
    EXPECT_EQ(pin->pivot().y, 0);
    EXPECT_EQ(pin->border().x, 0);
    EXPECT_EQ(atlas->GetSprite("panel"), panel);  // made once

    // An unknown name is null from FindSprite but an exception from GetSprite, whose message names
    // both atlas and sprite.
    EXPECT_EQ(atlas->FindSprite("nothing"), nullptr);
    try {
        atlas->GetSprite("nothing");
        ADD_FAILURE();
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "SpriteAtlas T: no sprite nothing");
    }
}

TEST_F(SpriteAtlasTest, AMalformedAtlasIsRefusedWithItsName) {
    struct Case {
        const char* Json;
        const char* Fragment;
    };
    // Each text meets the same 64 x 32 texture. The sprite at x 60 with width 8 would end at 68,
    // past 64; borders of 5 and 5 need 10 of 8 pixels. A border must have four numbers and a pivot
    // two.
    const Case cases[] = {
        {"{", "malformed atlas"},
        {R"({"width": 64, "height": 32})", "malformed atlas"},
        {R"({"width": 32, "height": 32, "sprites": {}})", "the picture is 64 x 32"},
        {R"({"width": 64, "height": 32, "sprites": {"a": {"x": 60, "y": 0, "w": 8, "h": 8}}})", "sprite a leaves the picture"},
        {R"({"width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 0, "h": 8}}})", "sprite a leaves the picture"},
        {R"({"width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 0, 5, 0]}}})",
         "sprite a has a border that does not fit"},
        {R"({"width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 1]}}})",
         "sprite a has a border that does not fit"},
        {R"({"width": 64, "height": 32, "sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "pivot": [1]}}})", "bad pivot"},
    };
    for (const auto& c : cases) {
        try {
            SpriteAtlas::FromJson("Broken", c.Json, std::make_shared<Texture>(64, 32));
            ADD_FAILURE() << c.Json;
        } catch (const AssetError& e) {
            std::string what = e.what();
            // rfind with position 0 can match only at the very start, so the message must begin
            // with the atlas's name.
            EXPECT_EQ(what.rfind("SpriteAtlas Broken", 0), 0u) << what;
            EXPECT_NE(what.find(c.Fragment), std::string::npos) << what;
        }
    }
    // The JSON is well formed here; the null texture alone causes the refusal.
    EXPECT_THROW(SpriteAtlas::FromJson("NoPicture", kAtlas, nullptr), AssetError);
}

TEST_F(SpriteAtlasTest, TheBuiltUiAtlasLoadsOnFirstUseOnceAndAMissingOneIsNullWithOneLoggedError) {
    auto ui = SpriteAtlas::Get("UI");
    ASSERT_TRUE(ui) << "the build draws the UI atlas into " << ZEL_BINARY_DIR << "/assets/Resources/Atlases";
    // Equal pointers show that the second call gives back the first atlas instead of loading
    // another.
    EXPECT_EQ(SpriteAtlas::Get("UI"), ui);
    for (const char* name : {"popup_frame", "title_ribbon", "button_large", "button_medium_pressed", "button_small_disabled",
                             "toggle_on", "toggle_off", "button_close", "button_back", "dim_layer", "toast", "spinner",
                             "pointer_finger", "scrollbar_handle", "icon_gold", "icon_pencil", "icon_hint",
                             "icon_star_empty", "icon_star_full", "icon_gear", "icon_album", "icon_gallery", "icon_trophy",
                             "icon_lock", "icon_check", "icon_cross", "icon_sound_on", "icon_sound_off", "icon_music_on",
                             "icon_music_off"})
        EXPECT_TRUE(ui->FindSprite(name)) << name;
    EXPECT_GT(ui->GetSprite("popup_frame")->border().x, 0);

    LogCapture log;
    // Asked for twice before the errors are counted: a single logged error means the failed lookup
    // is remembered or at least not reported again.
    EXPECT_EQ(SpriteAtlas::Get("NoSuchAtlas"), nullptr);
    EXPECT_EQ(SpriteAtlas::Get("NoSuchAtlas"), nullptr);
    int errors = 0;
    for (const auto& l : log.Lines()) errors += l.Level == LogLevel::Error && l.Text.find("NoSuchAtlas") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(SpriteAtlas::Get("../UI"), nullptr);  // stays inside the resource folders
}

TEST_F(SpriteAtlasTest, ANineSlicedAtlasSpriteKeepsItsCornersAtAnySize) {
    auto ui = SpriteAtlas::Get("UI");
    ASSERT_TRUE(ui);
    auto sprite = ui->GetSprite("button_large");
    auto r = Renderer::CreateOffscreen(800, 300);
    ASSERT_TRUE(r);
    r->Clear(Color(0, 0, 0, 1));
    std::vector<RenderVertex> quads;
    // Drawn 700 x 200 at (50, 50), y up in the rectangle's space: flip into device pixels.
    SpriteMesh::Build(*sprite, Rect(50, 50, 700, 200), true, 1, Color32(255, 255, 255, 255), quads);
    // The rectangle spans y 50 to 250, and 300 - y maps that onto itself upside down, so the
    // sprite's top edge lands on device row 50.
    for (auto& v : quads) v.position.y = 300 - v.position.y;
    std::vector<int> indices;
    // Each run of four vertices is one quad and becomes two triangles; the first quad gives 0, 1,
    // 2 and 2, 3, 0.
    for (int q = 0; q + 3 < static_cast<int>(quads.size()); q += 4)
        indices.insert(indices.end(), {q, q + 1, q + 2, q + 2, q + 3, q});
    r->DrawGeometry(sprite->texture().get(), quads, indices);
    r->Flush();
    auto shot = r->ReadPixels();
    // The rounded corner stays clear right at the corner, the face is light, the bottom lip darker.
    EXPECT_LT(shot->PixelFromTop(51, 51).r, 40);
    // The drawn area ends at 750 x 250, so this pixel lies just inside the corner opposite to (51,
    // 51). Both must still show the black clear colour.
    EXPECT_LT(shot->PixelFromTop(748, 248).r, 40);
    // Column 400 is the middle of 50 to 750. Row 80 is 30 below the top edge, and row 244 is 6
    // above the bottom edge.
    Color32 face = shot->PixelFromTop(400, 80), lip = shot->PixelFromTop(400, 244);
    EXPECT_GT(face.r, 200);
    EXPECT_LT(lip.r + 20, face.r);
    EXPECT_GT(lip.r, 100);
}

}  // namespace

// The atlas picture decoder gives SDL_image's pixels for the built atlas; cut or foreign
// bytes are an error naming the picture, never a crash.
TEST_F(SpriteAtlasTest, PicturesDecodeAsSdlImageDoesAndBadBytesAreErrors) {
    const std::string path = std::string(ZEL_BINARY_DIR) + "/assets/Resources/Atlases/UI.png";
    auto reference = Texture::LoadPng(path);
    ASSERT_TRUE(reference) << path;
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy every byte without skipping whitespace, and the extra
    // parentheses keep the line from being read as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = SpriteAtlas::DecodePng(bytes, "UI.png");
    ASSERT_EQ(decoded->width(), reference->width());
    ASSERT_EQ(decoded->height(), reference->height());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pixel arrays.
    EXPECT_TRUE(decoded->Pixels() == reference->Pixels());
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    // The PNG signature takes 8 bytes and the header chunk 25, so 30 bytes stop just short of the
    // chunk's end.
    std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 30);
    std::vector<std::uint8_t> foreign = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
    for (const auto* bad : {&cut, &header, &foreign}) {
        try {
            SpriteAtlas::DecodePng(*bad, "Bad.png");
            ADD_FAILURE() << "decoded " << bad->size() << " bad bytes";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.png"), std::string::npos) << e.what();
        }
    }
}
