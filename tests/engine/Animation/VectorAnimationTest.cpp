/*
 * Checks keyframed vector shapes from data to pixels. The asset tests parse JSON, evaluate poses
 * at whole and fractional frames, triangulate outlines and read the messages for refused input.
 * The fixture then puts a clip and its controller on one object and steps the main frame loop by
 * hand, so playback time is exact: the controller advances the clip's frame, and a listener notes
 * the time of each stop. The last test renders the clip offscreen through a camera and reads
 * pixels back. The cat fixture file supplies the shapes and the sequences "Idle" and "Blink".
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Animation/VectorAnimation.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

// A file that cannot be opened raises nothing here: the stream stays empty and FromJson receives
// an empty string.
std::shared_ptr<VectorAnimationAsset> LoadCat() {
    std::ifstream in(std::string(ZEL_FIXTURES_DIR) + "/animation/cat.vanim");
    std::stringstream s;
    s << in.rdbuf();
    return VectorAnimationAsset::FromJson(s.str(), "cat");
}

// Sums the absolute half cross product of each index triple, so winding does not matter but
// overlapping triangles count twice. For (0,0), (2,0), (2,1) that is |2*1 - 0*2| / 2 = 1. The i +
// 2 bound skips an incomplete last triple and gives 0 for an empty list.
float TriangleArea(const std::vector<Vector2>& p, const std::vector<int>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector2 A = p[static_cast<size_t>(t[i])], B = p[static_cast<size_t>(t[i + 1])], C = p[static_cast<size_t>(t[i + 2])];
        a += std::abs((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x)) / 2;
    }
    return a;
}

TEST(VectorAnimationAssetTest, KeysInterpolateCarryAndSwitch) {
    auto cat = LoadCat();
    ASSERT_TRUE(cat);
    ASSERT_EQ(cat->shapes.size(), 3u);
    const VectorSequence* idle = cat->FindSequence("Idle");
    ASSERT_NE(idle, nullptr);
    std::vector<VectorPose> poses;
    struct Case {
        float Frame;
        float EarX, EarScale, EarRotation, EyeAlpha;
        bool EyeVisible;
    };
    // At 2.5 the segment from 2 to 3 is half done; in-quad turns 0.5 into 0.25, and 0.25 * 90 =
    // 22.5. Alpha blends from 1 to 0 over frames 0 to 2, while visibility is not blended: it is
    // still true at frame 1 and switches at the key.
    const Case cases[] = {
        {0, 0, 1, 0, 1, true},
        {1, 0.5f, 1.5f, 0, 0.5f, true},   // x and scale halfway; rotation keyed at 0 and 3
        {2, 1, 2, 0, 0, false},
        {2.5f, 1, 2, 22.5f, 0, false},  // in-quad from the key at 2 (rotation carried: 0) to 90 at 3
        {3, 1, 2, 90, 0, false},
    };
    for (const auto& c : cases) {
        // The same vector is passed for each case, so Evaluate has to overwrite what the previous
        // frame left in it.
        cat->Evaluate(*idle, c.Frame, poses);
        EXPECT_NEAR(poses[1].position.x, c.EarX, 1e-4f) << c.Frame;
        EXPECT_NEAR(poses[1].scale.x, c.EarScale, 1e-4f) << c.Frame;
        EXPECT_NEAR(poses[1].scale.y, c.EarScale, 1e-4f) << c.Frame;
        EXPECT_NEAR(poses[1].rotation, c.EarRotation, 1e-3f) << c.Frame;
        EXPECT_NEAR(poses[2].color.a, c.EyeAlpha, 1e-4f) << c.Frame;
        EXPECT_EQ(poses[2].visible, c.EyeVisible) << c.Frame;
        EXPECT_EQ(poses[0].position.x, 0.0f);  // not keyed: rest pose
    }
}

TEST(VectorAnimationAssetTest, ConcaveOutlinesTriangulateInEitherWinding) {
    VectorAnimationAsset asset;
    // An L of area 3 (a 2 x 2 square missing a 1 x 1 corner).
    std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    asset.AddPolygon("ccw", l, Color::white());
    // The same six points in reverse order, so both shapes must give the same count and area.
    std::reverse(l.begin(), l.end());
    asset.AddPolygon("cw", l, Color::white());
    for (const VectorShape* s : {&asset.shapes[0], &asset.shapes[1]}) {
        // A simple polygon of n points splits into n - 2 triangles: 6 points give 4 triangles, or
        // 12 indices. Together with the area of 3 this rules out a triangle laid across the
        // missing corner.
        EXPECT_EQ(s->triangles.size(), 12u);
        EXPECT_NEAR(TriangleArea(s->outline, s->triangles), 3.0f, 1e-5f);
    }
    auto& circle = asset.AddCircle("c", {0, 0}, 1, 64, Color::white());
    // A 64-sided polygon in a unit circle has area 32 * sin(2 pi / 64) = 3.1365. The tolerance is
    // tight enough to tell it from pi, which is about 0.005 larger.
    EXPECT_NEAR(TriangleArea(circle.outline, circle.triangles), 3.1365f, 1e-3f);
}

TEST(VectorAnimationAssetTest, MalformedAssetsAreRefused) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    // Each text breaks one rule, so the expected fragment shows which check refused it.
    const Case cases[] = {
        {"{", "malformed"},
        {R"({"shapes": [{"name": "a", "polygon": [[0, 0], [1, 1]]}], "sequences": []})", "fewer than 3 points"},
        {R"({"shapes": [], "sequences": [{"name": "S", "frames": 2, "keys": {"ghost": []}}]})", "missing shape \"ghost\""},
        {R"({"shapes": [{"name": "a", "circle": 1}], "sequences": [{"name": "S", "frames": 2,
             "keys": {"a": [{"frame": 0, "ease": "Wobbly"}]}}]})", "unknown ease \"Wobbly\""},
        {R"({"shapes": [{"name": "a", "circle": 1}], "sequences": [{"name": "S", "frames": 2,
             "keys": {"a": [{"frame": 2}]}}]})", "outside its frames"},
        {R"({"shapes": [{"name": "a", "circle": 1, "color": "red"}], "sequences": []})", "not #RRGGBB"},
        {R"({"shapes": [], "sequences": [{"name": "S", "frames": 0}]})", "no frames"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a message logged for an earlier text from satisfying
        // the checks on this one.
        LogCapture log;
        EXPECT_FALSE(VectorAnimationAsset::FromJson(c.Json, "Bad")) << c.Json;
        EXPECT_TRUE(log.Contains("Vector animation \"Bad\"")) << c.Json;
        EXPECT_TRUE(log.Contains(c.Message)) << c.Json;
    }
}

// Holds one object with a clip and its controller; stops collects the clock time of each stop
// event, so a test can check both how often and when playback ended.
class VectorClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stop times are compared as absolute values, so the clock must not carry time over from
        // an earlier test.
        FrameLoop::Main().ResetClocks();
        auto* go = GameObject::Create("Cat");
        clip = go->AddComponent<VectorClip>();
        clip->SetAsset(LoadCat());
        controller = go->AddComponent<VectorClipController>();
        controller->OnStopPlayingEvent.AddListener([this](VectorClipController*) {
            stops.push_back(Time::time());
        });
    }
    // The default step of 0.05 s is half of a sequence frame at 10 per second, so a sequence frame
    // lasts two steps.
    static void Frames(int n, double dt = 0.05) { FrameLoop::Main().StepFrames(n, dt); }

    VectorClip* clip = nullptr;
    VectorClipController* controller = nullptr;
    std::vector<double> stops;
};

TEST_F(VectorClipTest, ASequenceShowsEachFrameForItsTimeThenStops) {
    ASSERT_EQ(controller->clip(), clip);  // found on the object
    EXPECT_EQ(clip->sequence(), "Idle");
    ASSERT_TRUE(controller->Play("Idle"));
    std::vector<int> frames;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        frames.push_back(clip->currentFrame());
    }
    // The first step ends at 0.05 s, still in frame 0; the second reaches 0.1 s and frame 1. The
    // eighth reaches 0.4 s, the end, and the clip stays on its last frame for the steps after it.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0], 0.4, 1e-9);  // four frames at 10 per second
    EXPECT_FALSE(controller->isPlaying());
}

TEST_F(VectorClipTest, JumpingToAnotherSequenceWhilePlayingCarriesOn) {
    controller->Play("Idle");
    Frames(2);
    clip->SetSequence("Blink");
    // Must follow SetSequence: "Idle" has four frames, so 4 is an index only "Blink" has.
    clip->SetCurrentFrame(4);
    EXPECT_EQ(clip->frameCount(), 6);
    Frames(4);  // frames 4 and 5, then the end
    // One stop in total: changing the sequence in mid-play did not raise the event, only reaching
    // the end did.
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_EQ(clip->sequence(), "Blink");

    // Loop never stops; Stop does, once.
    controller->SetPlayMode(VectorPlayMode::Loop);
    controller->Play("Idle");
    // 40 steps are 2 s, five passes through the 0.4 s sequence.
    Frames(40);
    EXPECT_EQ(stops.size(), 1u);
    controller->Stop();
    controller->Stop();
    EXPECT_EQ(stops.size(), 2u);

    LogCapture log;
    EXPECT_FALSE(controller->Play("Sleep"));
    EXPECT_TRUE(log.Contains("no sequence \"Sleep\""));
    // A refused Play leaves the clip on the sequence it had.
    EXPECT_EQ(clip->sequence(), "Idle");
}

TEST_F(VectorClipTest, DrawsTintedShapesThroughTheCamera) {
    auto renderer = Renderer::CreateOffscreen(64, 64);
    ASSERT_TRUE(renderer);
    Screen::SetResolution(64, 64);
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // The size is half the visible height: 2 units over 64 pixels give the 32.
    cam->SetOrthographicSize(1);  // 32 px a unit
    cam->SetBackgroundColor(Color::black());
    clip->SetSequence("Blink");
    RenderPipeline::RenderCamera(*renderer, *cam);
    auto px = renderer->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(32, 32), Color32(0, 255, 0));   // the eye over the body
    // Rows count downwards from the top, so this is 12 pixels left of and 12 below the centre, or
    // (-0.375, -0.375) in units: still on the body but clear of the eye.
    EXPECT_EQ(px->PixelFromTop(20, 44), Color32(255, 0, 0));   // the body
    EXPECT_EQ(px->PixelFromTop(4, 4), Color32(0, 0, 0));       // outside
    clip->SetTint({1, 1, 1, 0.5f});
    clip->SetSequence("Idle");
    clip->SetCurrentFrame(2);  // eye hidden
    RenderPipeline::RenderCamera(*renderer, *cam);
    px = renderer->ReadPixels();
    Color32 body = px->PixelFromTop(32, 32);
    // Red at half alpha over black is 255 * 0.5 = 127.5; the tolerance allows for rounding. Green
    // at 0 shows that the eye, which covered this same pixel before, is not drawn.
    EXPECT_NEAR(body.r, 128, 2);
    EXPECT_EQ(body.g, 0);
}

}  // namespace
