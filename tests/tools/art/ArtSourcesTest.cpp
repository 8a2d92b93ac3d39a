// The art pipeline: the style file and its placeholders, the SVG checks, drawing,
// the atlas lists and packing, and the builder failing on a bad source with its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ArtSources.h"

namespace fs = std::filesystem;
using namespace Tools::Art;

namespace {

// Checks the art pipeline from its style file to the packed atlas, with small sources written to a
// temporary folder. Style values fill the placeholders in SVG text, checked SVGs are drawn to
// pixels, an atlas list is loaded into a plan, and BuildAtlas turns the plan and the style into a
// picture with its JSON. The early tests call these stages one at a time, the packing test joins
// them, and the last one runs the builder program itself. Bad input is expected to raise ArtError
// with text that leads to the source. This style is shared by all the tests, so the expected
// colours and sizes below depend on it.
const char* kStyle = R"({"colors": {"sage": "#A8C69F", "outline": "#4A3B47", "white": "#FFFFFF"},
                         "r": {"panel": 48}, "outline": {"width": 6}})";

// The viewBox matches the width and height, so one drawing unit is one pixel at scale 1. The body
// goes in unescaped, which lets the tests pass in broken markup on purpose.
std::string Svg(int w, int h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" + body +
           "</svg>";
}

// Makes missing parent folders first, since opening a file does not. The stream is a temporary, so
// the file is flushed and closed by the end of the statement and can be read straight away. Binary
// mode keeps line ends as they are given.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class ArtSourcesTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time in separate folders.
    // The folder is cleared first in case an earlier run with the same name ended before TearDown.
    void SetUp() override {
        root = fs::temp_directory_path() / ("zel-art-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Write(root / "art" / "style.json", kStyle);
        style = Style::Load(root / "art" / "style.json");
    }
    void TearDown() override { fs::remove_all(root); }
    // An atlas folder "A" with the given manifest and files.
    fs::path MakeAtlas(const std::string& manifest, const std::vector<std::pair<std::string, std::string>>& files) {
        // The folder name matters: the plan takes its name from it, and the output files become
        // A.png and A.json. Files from an earlier call are not removed here, so a test that calls
        // this repeatedly has to clear the folder itself.
        fs::path folder = root / "art" / "A";
        Write(folder / "atlas.json", manifest);
        for (auto& [name, text] : files) Write(folder / name, text);
        return folder;
    }
    fs::path root;
    Style style;
};

TEST_F(ArtSourcesTest, StyleValuesAndShadesResolveAndUnknownNamesDoNot) {
    EXPECT_EQ(style.Resolve("sage"), "#A8C69F");
    EXPECT_EQ(style.Resolve("r.panel"), "48");
    EXPECT_EQ(style.Resolve("outline.width"), "6");
    // "+" mixes in white, "-" the outline colour; marks repeat.
    EXPECT_EQ(style.Resolve("sage+"), "#C2D7BC");
    // One minus moves each channel 14% of the way to the outline colour: red goes from 168 towards
    // 74, which is 168 - 0.14 * 94 = 154.8, rounded to 155 or 9B. One plus moves it 30% towards
    // white: 168 + 0.3 * 87 = 194.1, which is C2.
    EXPECT_EQ(style.Resolve("sage-"), "#9BB393");
    EXPECT_NE(style.Resolve("sage--"), style.Resolve("sage-"));
    EXPECT_EQ(style.Resolve("white-"), "#E6E4E5");
    // These fail for different reasons: a colour that is not listed, a known group with an unknown
    // key, a shade mark with no name before it, an empty name, and a trailing character that is
    // not a shade mark. Each gives an empty result and does not throw.
    for (const char* unknown : {"teal", "r.tiny", "+", "", "sage*"}) EXPECT_FALSE(style.Resolve(unknown)) << unknown;
}

TEST_F(ArtSourcesTest, PlaceholdersAreReplacedAndABadOneNamesTheFileAndLine) {
    EXPECT_EQ(Substitute("<rect rx=\"{{r.panel}}\" fill=\"{{sage}}\"/>", style, "a.svg"),
              "<rect rx=\"48\" fill=\"#A8C69F\"/>");
    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const Case& c : {Case{"<svg>\n<rect fill=\"{{teal}}\"/>", "a.svg:2: no style value \"teal\""},
                          Case{"<rect fill=\"{{sage\"/>\n}}", "a.svg:1: \"{{\" without \"}}\""}}) {
        try {
            Substitute(c.Text, style, "a.svg");
            // Reached only when nothing was thrown; without it, bad text that was accepted would
            // pass the test unnoticed.
            ADD_FAILURE() << c.Text;
        } catch (const ArtError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

TEST_F(ArtSourcesTest, MalformedOrUndrawableSvgIsRefusedWithTheFileName) {
    // An XML declaration, a comment before the root and single-quoted attributes are all legal and
    // must be accepted. The size is read from the root element, not from the shapes inside.
    SvgInfo ok = CheckSvg("<?xml version=\"1.0\"?>\n<!-- a comment -->\n" +
                              Svg(120, 80, "<g><rect x='1' y=\"2\" width=\"3\" height=\"4\"/></g>"),
                          "ok.svg");
    EXPECT_EQ(ok.Width, 120);
    EXPECT_EQ(ok.Height, 80);
    struct Case {
        std::string Text, Fragment;
    };
    // Each text is wrong in one main way, and the fragment pins the reason so that a refusal for
    // another cause does not count. For unclosed elements the innermost open one is named: with
    // svg and g both open, the message is about g. A closing tag that does not match names both
    // itself and the element it met.
    const std::vector<Case> cases = {
        {Svg(10, 10, "<rect width=\"3\">"), "</svg> closes <rect>"},
        {"<svg viewBox=\"0 0 1 1\"><g>", "<g> is never closed"},
        {Svg(10, 10, "<g></rect>"), "</rect> closes <g>"},
        {Svg(10, 10, "<rect width=3/>"), "attribute width is not quoted"},
        {Svg(10, 10, "<rect width=\"3/>"), "is not closed"},
        {Svg(10, 10, "<rect width=\"1\" width=\"2\"/>"), "attribute width given twice"},
        {Svg(10, 10, "<text>hi</text>"), "<text> is not drawn by the SVG loader"},
        {Svg(10, 10, "<use href=\"#a\"/>"), "<use> is not drawn"},
        {Svg(10, 10, "<rect filter=\"url(#f)\"/>"), "attribute filter is not drawn"},
        {Svg(10, 10, "<linearGradient xlink:href=\"other.svg#g\"/>"), "only references within the file"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>", "has no viewBox"},
        {"<svg viewBox=\"0 0 10\"></svg>", "viewBox \"0 0 10\" is not four numbers"},
        {"<rect viewBox=\"0 0 1 1\"/>", "the root element is <rect>"},
        {Svg(10, 10, "") + "<svg/>", "content after </svg>"},
        {"", "no <svg> element"},
        {Svg(10, 10, "<rect <g/>"), "malformed"},
    };
    for (const auto& c : cases) {
        try {
            CheckSvg(c.Text, "bad.svg");
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const ArtError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file name.
            EXPECT_EQ(what.rfind("bad.svg", 0), 0u) << what;
            EXPECT_NE(what.find(c.Fragment), std::string::npos) << what << "\n  for: " << c.Text;
        }
    }
}

TEST_F(ArtSourcesTest, DrawingGivesThePixelsAndAnEmptyDrawingFails) {
    // A 40 by 20 drawing is asked for at 80 by 40, so everything doubles. The rectangle that
    // starts at x 20 covers the pixels from 40 on, which leaves pixel 10 clear and puts pixel 60
    // well inside the colour, away from any blended edge.
    Image image = Rasterize(Svg(40, 20, "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#A8C69F\"/>"), 80, 40,
                            "two.svg");
    ASSERT_EQ(image.Width, 80);
    ASSERT_EQ(image.Height, 40);
    EXPECT_EQ(image.At(10, 20).a, 0);  // left half empty
    EXPECT_EQ(image.At(60, 20), (Rgba{0xA8, 0xC6, 0x9F, 255}));
    EXPECT_THROW(
        {
            try {
                // An empty group is well-formed, so the failure has to come from the drawing
                // having no visible pixels. The inner catch checks the message and throws again,
                // so that the outer macro can still check the type.
                Rasterize(Svg(10, 10, "<g/>"), 10, 10, "empty.svg");
            } catch (const ArtError& e) {
                EXPECT_NE(std::string(e.what()).find("empty.svg: draws nothing"), std::string::npos);
                throw;
            }
        },
        ArtError);
}

TEST_F(ArtSourcesTest, AtlasListsAreCheckedAgainstTheFilesAndTheTables) {
    const std::string red = Svg(8, 8, "<rect width=\"8\" height=\"8\" fill=\"#FF0000\"/>");
    // The table has two rows, so the pattern bg_{} in the require entry below asks for the sprites
    // bg_Day and bg_Night.
    Write(root / "Tables" / "Skins.json", R"({"Data": [{"Key": "Day"}, {"Key": "Night"}]})");
    struct Case {
        std::string Manifest;
        std::vector<std::pair<std::string, std::string>> Files;
        std::string Fragment;  // empty: accepted
    };
    // Ends with a comma because the cases join it between an opening brace and the sprites list.
    const std::string require =
        R"("require": [{"table": "Tables/Skins.json", "column": "Key", "names": ["bg_{}"]}], )";
    // The list and the folder must agree both ways: a listed sprite needs its file, and a file
    // that is not listed is an error too. The last two cases differ only in the Night sprite,
    // which shows that the table row is what makes it required.
    const std::vector<Case> cases = {
        {R"({"sprites": ["a", {"name": "b", "border": [1, 1, 1, 1]}]})", {{"a.svg", red}, {"b.svg", red}}, ""},
        {R"({"sprites": ["a", "gone"]})", {{"a.svg", red}}, "sprite \"gone\" has no file gone.svg"},
        {R"({"sprites": ["a"]})", {{"a.svg", red}, {"stray.svg", red}}, "stray.svg: not listed in"},
        {R"({"sprites": ["a", "a"]})", {{"a.svg", red}}, "sprite \"a\" listed twice"},
        {R"({"sprites": [{"name": "a", "border": [1, 1]}]})", {{"a.svg", red}}, "border needs four numbers"},
        {R"({"sprites": ["../a"]})", {{"a.svg", red}}, "is not a plain name"},
        {R"({"sprites": "a"})", {{"a.svg", red}}, "no \"sprites\" list"},
        {R"({"sprites": [)", {{"a.svg", red}}, "not valid JSON"},
        {"{" + require + R"("sprites": ["bg_Day", "bg_Night"]})", {{"bg_Day.svg", red}, {"bg_Night.svg", red}}, ""},
        {"{" + require + R"("sprites": ["bg_Day"]})", {{"bg_Day.svg", red}},
         "sprite \"bg_Night\" is missing (row \"Night\""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since an SVG left by the one before would be reported as not
        // listed.
        fs::remove_all(root / "art" / "A");
        fs::path folder = MakeAtlas(c.Manifest, c.Files);
        try {
            AtlasPlan plan = LoadAtlasPlan(folder, root);
            // Reaching this line means the plan was accepted, which is right only for the cases
            // with an empty fragment. The catch below makes the opposite check.
            EXPECT_TRUE(c.Fragment.empty()) << "accepted: " << c.Manifest;
            EXPECT_EQ(plan.Name, "A");
        } catch (const ArtError& e) {
            std::string what = e.what();
            EXPECT_FALSE(c.Fragment.empty()) << what;
            EXPECT_NE(what.find(c.Fragment), std::string::npos) << what;
            EXPECT_NE(what.find(folder.string()), std::string::npos) << what;
        }
    }
}

TEST_F(ArtSourcesTest, PackedSpritesKeepTheirPixelsApartWithEdgesRepeatedIntoThePadding) {
    fs::path folder = MakeAtlas(
        R"({"maxWidth": 64, "padding": 2, "sprites": [{"name": "wide", "scale": 2, "border": [3, 2, 3, 1]},
                                                      {"name": "tall", "pivot": [0.5, 0]}, "dot"]})",
        {{"wide.svg", Svg(20, 6, "<rect width=\"20\" height=\"6\" fill=\"{{sage}}\"/>")},
         {"tall.svg", Svg(6, 30, "<rect width=\"6\" height=\"30\" fill=\"#FF0000\"/>")},
         {"dot.svg", Svg(4, 4, "<rect width=\"4\" height=\"4\" fill=\"#0000FF\"/>")}});
    Tools::Art::Atlas atlas = BuildAtlas(LoadAtlasPlan(folder, root), style);
    ASSERT_EQ(atlas.Sprites.size(), 3u);
    // With padding on both sides the three sprites are 44, 10 and 8 pixels wide, 62 in all, so the
    // limit of 64 can be kept even if they are placed side by side.
    EXPECT_LE(atlas.Picture.Width, 64);
    std::map<std::string, PackedSprite> byName;
    for (auto& s : atlas.Sprites) byName[s.Name] = s;
    // References into a std::map stay valid when other keys are added, so this one survives the
    // later lookups. A misspelt name would quietly add an empty sprite and then fail the checks on
    // its values.
    const PackedSprite& wide = byName["wide"];
    EXPECT_EQ(wide.Width, 40);
    EXPECT_EQ(wide.Height, 12);
    EXPECT_EQ(wide.Border, (std::vector<int>{6, 4, 6, 2}));  // scaled with the sprite
    EXPECT_EQ(byName["tall"].Pivot, (std::vector<double>{0.5, 0}));
    // No two padded rectangles overlap, and each holds its own colour out into its padding.
    for (auto& a : atlas.Sprites)
        for (auto& b : atlas.Sprites) {
            if (&a == &b) continue;
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Both are widened by the padding of 2, so neighbouring sprites keep at least 4 pixels
            // between their own edges.
            bool apart = a.X + a.Width + 2 <= b.X - 2 || b.X + b.Width + 2 <= a.X - 2 || a.Y + a.Height + 2 <= b.Y - 2 ||
                         b.Y + b.Height + 2 <= a.Y - 2;
            EXPECT_TRUE(apart) << a.Name << " and " << b.Name;
        }
    const PackedSprite& tall = byName["tall"];
    // Samples the sprite's first pixel and then the outermost padding pixels at two opposite
    // corners. X + Width is already the first padding pixel, so adding 1 gives the second and
    // last. Red there shows that the edge colour is repeated outwards, corners included.
    for (auto [x, y] : {std::pair{tall.X, tall.Y}, {tall.X - 2, tall.Y - 2}, {tall.X + tall.Width + 1, tall.Y + tall.Height + 1}})
        EXPECT_EQ(atlas.Picture.At(x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
    EXPECT_EQ(atlas.Picture.At(wide.X + 5, wide.Y + 5), (Rgba{0xA8, 0xC6, 0x9F, 255}));
    // The JSON the engine reads.
    auto j = nlohmann::json::parse(atlas.Json());
    EXPECT_EQ(j["texture"], "A.png");
    EXPECT_EQ(j["width"], atlas.Picture.Width);
    EXPECT_EQ(j["sprites"]["wide"]["border"], nlohmann::json({6, 4, 6, 2}));
    EXPECT_EQ(j["sprites"]["dot"]["w"], 4);
    // A sprite without a border leaves the key out, so a reader of the JSON must not expect it on
    // every sprite.
    EXPECT_FALSE(j["sprites"]["dot"].contains("border"));
    // Deterministic bytes.
    EXPECT_EQ(EncodePng(atlas.Picture), EncodePng(BuildAtlas(LoadAtlasPlan(folder, root), style).Picture));
}

TEST_F(ArtSourcesTest, TheBuilderFailsOnABadSourceWithItsNameAndWritesNothing) {
    // The second file's rect is never closed. The first is fine, so the run tests that one bad
    // source stops the whole atlas.
    MakeAtlas(R"({"sprites": ["good", "broken"]})",
          {{"good.svg", Svg(8, 8, "<rect width=\"8\" height=\"8\" fill=\"{{sage}}\"/>")},
           {"broken.svg", Svg(8, 8, "<rect width=\"8\" height=\"8\" fill=\"{{sage}}\">")}});
    fs::path out = root / "out", log = root / "log.txt";
    // The variable set before the command turns off leak checking in the child, because a leak
    // report would also make the exit code non-zero and spoil the successful run below. The paths
    // are quoted for the shell, and the error stream goes to the log that is read afterwards.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + ZEL_ART_BUILDER + "\" --src \"" +
                      (root / "art").string() + "\" --repo \"" + root.string() + "\" --out \"" + out.string() +
                      "\" 2> \"" + log.string() + "\"";
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    std::ifstream in(log);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("broken.svg"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(out / "A.png"));

    // Mended, it writes the atlas and its list.
    Write(root / "art" / "A" / "broken.svg", Svg(8, 8, "<rect width=\"8\" height=\"8\" fill=\"{{sage}}\"/>"));
    // The same command and output folder are used again, so the failed run must not have left
    // anything that blocks a good one.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(out / "A.png"));
    EXPECT_TRUE(fs::exists(out / "A.json"));
}

}  // namespace
