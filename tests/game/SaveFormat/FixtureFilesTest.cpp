// The committed save fixtures are exactly what the builders make, so a change to the
// schema or to the builders that would alter stored bytes shows here. Run with
// ZEL_WRITE_SAVE_FIXTURES=1 to write them anew (then review the diff).
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveFixtures.h"

namespace {

std::string FixturePath(int version) {
    return std::string(ZEL_FIXTURES_DIR) + "/save/UserDataV" + std::to_string(version) + ".bin";
}

TEST(FixtureFilesTest, EachVersionFixtureMatchesItsBuilder) {
    const bool write = std::getenv("ZEL_WRITE_SAVE_FIXTURES") != nullptr;
    for (int v = 1; v <= 10; ++v) {
        const auto built = SaveFixtures::BuildSave(v, SaveFixtures::VersionFixture(v));
        EXPECT_EQ(built.back(), v);
        EXPECT_EQ(built.size() % 8, 0u);
        if (write) {
            std::ofstream out(FixturePath(v), std::ios::binary);
            out.write(reinterpret_cast<const char*>(built.data()), static_cast<std::streamsize>(built.size()));
        }
        std::ifstream in(FixturePath(v), std::ios::binary);
        ASSERT_TRUE(in) << FixturePath(v);
        const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(stored, built) << FixturePath(v);
    }
}

}  // namespace
