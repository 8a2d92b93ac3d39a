// The cat rig tool on copies of the real sources: they flatten; each kind of fault a
// hand edit can make fails the run with the file and the name at fault, and nothing
// is written.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Returns the whole file as text, or an empty string if it cannot be opened.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// Status is what pclose returns, a wait status and not the plain exit code, so compare it with 0
// only. It is -1 if the command could not be started.
struct ToolRun {
    int Status = 0;
    std::string Output;
};

// Runs the real tool on copies of the sources, so a test can damage them freely while the
// originals stay as they are.
class CatRigTool : public ::testing::Test {
protected:
    void SetUp() override {
        Root = fs::temp_directory_path() / ("zel-catrig-test-" + std::to_string(::getpid()));
        // Also removes the output folder of an earlier run. The fault test relies on this when it
        // calls SetUp again for each case.
        fs::remove_all(Root);
        fs::create_directories(Root / "src");
        for (const char* f : {"rig.svg", "rig.json", "cats.json", "sequences.json"})
            fs::copy_file(fs::path(ZEL_SOURCE_DIR) / "assets-src/art/Cats" / f, Root / "src" / f);
        fs::copy_file(fs::path(ZEL_SOURCE_DIR) / "assets/Addressables/CatPoseConfig.json", Root / "poses.json");
    }
    void TearDown() override { fs::remove_all(Root); }

    ToolRun Flatten() {
        // Leak detection is off because a leak report would make the exit status non-zero and look
        // like a refused source. 2>&1 is needed because popen reads standard output alone and the
        // error texts are checked too.
        const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + ZEL_CAT_RIG + "\" --src \"" + (Root / "src").string() +
                                "\" --poses \"" + (Root / "poses.json").string() + "\" --out \"" + (Root / "out").string() + "\" 2>&1";
        ToolRun r;
        FILE* p = popen(cmd.c_str(), "r");
        std::array<char, 512> buf{};
        while (p && fgets(buf.data(), buf.size(), p)) r.Output += buf.data();
        // pclose waits for the tool to end, so the output folder is in its final state when the
        // caller looks at it.
        r.Status = p ? pclose(p) : -1;
        return r;
    }
    // Changes the first match only. The assertion catches a source that no longer contains the
    // text, but it leaves just this helper: the calling test carries on with the file unchanged.
    void Replace(const char* file, const std::string& from, const std::string& to) {
        std::string text = Read(Root / "src" / file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Write(Root / "src" / file, text);
    }

    fs::path Root;
};

TEST_F(CatRigTool, TheSourcesFlattenIntoFifteenClips) {
    const ToolRun r = Flatten();
    ASSERT_EQ(r.Status, 0) << r.Output;
    int clips = 0;
    // The comparison adds 1 for a clip and 0 for other files.
    for (const auto& e : fs::directory_iterator(Root / "out")) clips += e.path().extension() == ".vanim";
    EXPECT_EQ(clips, 15);
}

TEST_F(CatRigTool, FaultsFailTheRunNamingWhatIsWrong) {
    const struct {
        const char* File;
        std::string From, To, Expected;
    } cases[] = {
        {"sequences.json", "\"sit_tail\": [", "\"sit_tale\": [", "no node \"sit_tale\""},
        {"rig.json", "\"shape\": \"nose\"", "\"shape\": \"snout\"", "no part \"snout\""},
        {"rig.svg", "<ellipse id=\"muzzle\"", "<ellipse id=\"muzzle\" transform=\"scale(2)\"", "transforms are not supported"},
        {"rig.svg", "d=\"M191 168", "d=\"M191 168 A 4 4 0 0 1", "not supported"},
        {"cats.json", "{\"key\": \"00_Normal\", ", "{\"key\": \"00_Normal\", \"colors\": {\"fur\": \"#F7C59F\"}, \"markings\": [\"x\"]}, {\"key\": \"extra\", ", "15 cats are needed"},
        {"sequences.json", "\"ease\": \"InOutSine\"", "\"ease\": \"Wobbly\"", "unknown ease \"Wobbly\""},
    };
    for (const auto& c : cases) {
        // Fresh copies and no output folder, so the faults do not pile up and the check for an
        // absent folder means something.
        SetUp();
        Replace(c.File, c.From, c.To);
        const ToolRun r = Flatten();
        EXPECT_NE(r.Status, 0) << c.File << ": " << c.To;
        EXPECT_NE(r.Output.find(c.Expected), std::string::npos) << r.Output;
        EXPECT_FALSE(fs::exists(Root / "out")) << "nothing is written";
    }
}

TEST_F(CatRigTool, ThePoseTableMayNameOnlySequencesOfItsPose) {
    std::string table = Read(Root / "poses.json");
    // 11 is the length of "Lie_Sleep" with its two quotes. The new name is a real sequence, so
    // what the tool must refuse is its pose, not an unknown name.
    table.replace(table.find("\"Lie_Sleep\""), 11, "\"Sit_Yawn\"");
    Write(Root / "poses.json", table);
    const ToolRun r = Flatten();
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find("\"Sit_Yawn\" is drawn in pose Sit, not Lie"), std::string::npos) << r.Output;
}

}  // namespace
