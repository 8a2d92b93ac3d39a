/*
 * Decodes three fixture files by their extension and checks one telling property of each result.
 * The decoders are registered first; the file's bytes, the extension, a name and the wanted type
 * then go into one call, and the result is cast to that type.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Assets/Resources.h"

using namespace Engine;

namespace {

std::vector<std::uint8_t> Fixture(const char* name) {
    // Opened as binary so that the bytes reach the decoder unchanged. A file that can't be opened
    // gives an empty vector, not an exception.
    std::ifstream in(std::string(ZEL_FIXTURES_DIR) + "/animation/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnimationResourcesTest, DataFilesDecodeByExtension) {
    TimelineAsset::RegisterResourceDecoder();
    AnimatorController::RegisterResourceDecoder();
    VectorAnimationAsset::RegisterResourceDecoder();
    auto timeline = Resources::DecodeFile(Fixture("two_seconds.timeline"), ".timeline", "two_seconds",
                                          TypeId::Of<TimelineAsset>()).As<TimelineAsset>();
    ASSERT_TRUE(timeline);
    EXPECT_DOUBLE_EQ(timeline->duration(), 2.0);
    auto controller = Resources::DecodeFile(Fixture("checkmark.controller"), ".controller", "checkmark",
                                            TypeId::Of<AnimatorController>()).As<AnimatorController>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->layers.at(0).states.size(), 4u);
    auto cat = Resources::DecodeFile(Fixture("cat.vanim"), ".vanim", "cat", TypeId::Of<VectorAnimationAsset>())
                   .As<VectorAnimationAsset>();
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->GetName(), "cat");
}

}  // namespace
