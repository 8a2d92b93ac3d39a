// The level builder run the way the build runs it (the same program and options): an
// unfit level fails the whole run with the level's name and the reason, and nothing
// is written, so no theme can silently drop out of the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Run {
    int Status = -1;
    std::string Errors;
};

// Runs the builder with the options the build passes, on a source folder.
Run Build(const fs::path& root) {
    const fs::path errors = root / "stderr.txt";
    std::ostringstream cmd;
    cmd << "'" << ZEL_LEVEL_BUILDER << "' --src '" << (root / "src").string() << "' --out '" << (root / "out").string()
        << "' --names '" << (root / "names.tsv").string() << "' " << ZEL_LEVEL_BUILD_OPTIONS << " >/dev/null 2>'"
        << errors.string() << "'";
    Run r;
    const int raw = std::system(cmd.str().c_str());
    r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.Errors = Read(errors);
    return r;
}

const char* kPalette = "palette\n  g 4caf50\nend\n";
const char* kPlus = "level 1 \"Plus\"\n  ..g..\n  ..g..\n  ggggg\n  ..g..\n  ..g..\nend\n";
// Two diagonal cells: the clues have two solutions.
const char* kAmbiguous = "level 1 \"Two Seeds\"\n  g....\n  .g...\n  .....\n  .....\n  .....\nend\n";

class LevelBuild : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zel-levelbuild-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        Write(root_ / "src" / "play-order.tsv", "normal 1 2\nhard\n");
        Write(root_ / "src" / "001_Nature.txt", std::string(kPalette) + kPlus);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

}  // namespace

TEST_F(LevelBuild, WritesAFitCatalogue) {
    const auto r = Build(root_);
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_TRUE(fs::exists(root_ / "out" / "NonogramLevels" / "001_Nature" / "Nature_01.png"));
    EXPECT_NE(Read(root_ / "names.tsv").find("\t101\tPlus\n"), std::string::npos);
}

TEST_F(LevelBuild, OneUnfitLevelFailsTheBuildWithItsNameAndReason) {
    Write(root_ / "src" / "002_Animals.txt", std::string(kPalette) + kAmbiguous);
    const auto r = Build(root_);
    EXPECT_EQ(r.Status, 1) << r.Errors;
    EXPECT_NE(r.Errors.find("Animals_01 \"Two Seeds\""), std::string::npos) << r.Errors;
    EXPECT_NE(r.Errors.find("more than one solution"), std::string::npos) << r.Errors;
    // Nothing is written, not even the fit theme: the build stops here.
    EXPECT_FALSE(fs::exists(root_ / "out" / "NonogramLevels")) << r.Errors;
    EXPECT_FALSE(fs::exists(root_ / "names.tsv"));
}

TEST_F(LevelBuild, ACatalogueProblemFailsTheBuildToo) {
    // A level of a second theme that repeats a name: the build names both levels.
    Write(root_ / "src" / "002_Animals.txt",
          std::string(kPalette) + "level 1 \"Plus\"\n  ggggg\n  g...g\n  g...g\n  g...g\n  ggggg\nend\n");
    const auto r = Build(root_);
    EXPECT_EQ(r.Status, 1) << r.Errors;
    EXPECT_NE(r.Errors.find("Animals_01 \"Plus\": the name is used by Nature_01 \"Plus\""), std::string::npos) << r.Errors;
    EXPECT_FALSE(fs::exists(root_ / "out" / "NonogramLevels")) << r.Errors;
}

TEST_F(LevelBuild, NamesTheNearCopiesItFinds) {
    // The plus with one arm a cell shorter.
    Write(root_ / "src" / "002_Animals.txt",
          std::string(kPalette) + "level 1 \"Cross\"\n  ..g..\n  ..g..\n  gggg.\n  ..g..\n  ..g..\nend\n");
    const auto r = Build(root_);
    EXPECT_NE(r.Errors.find("Animals_01 \"Cross\""), std::string::npos) << r.Errors;
    EXPECT_NE(r.Errors.find("Nature_01 \"Plus\""), std::string::npos) << r.Errors;
    EXPECT_NE(r.Errors.find("near-copies"), std::string::npos) << r.Errors;
    EXPECT_EQ(r.Status, 1) << r.Errors;
    EXPECT_FALSE(fs::exists(root_ / "out" / "NonogramLevels")) << r.Errors;
}
