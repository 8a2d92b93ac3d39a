// Frames drawn in software keep what did not change and skip what is hidden: a long-lived
// renderer must still give, frame after frame, exactly the pixels of drawing every copy
// one by one into a fresh surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Render/Renderer.h"

using namespace Engine;

namespace {
const Color32 kWhite(255, 255, 255, 255);

struct Op {
    enum Kind { Quad, Fill, Geometry } kind = Quad;
    int texture = 0;  // index into the scene's textures
    Rect dst;
    Rect uv{0, 0, 1, 1};
    Color32 color = kWhite;
    std::optional<RectInt> clip;
    BlendMode blend = BlendMode::Alpha;
};

struct Scene {
    std::vector<std::shared_ptr<Texture>> textures;
    Color clear = Color(0.1f, 0.2f, 0.3f, 1);
    std::vector<Op> ops;
};

// Opaque, opaque with a clear rim, a soft translucent disc, a coverage-only texture and
// a point-filtered checker: every kind of run the blitter tells apart.
std::vector<std::shared_ptr<Texture>> Textures() {
    std::vector<std::shared_ptr<Texture>> t;
    t.push_back(std::make_shared<Texture>(48, 40, Color32(200, 120, 40)));
    auto rim = std::make_shared<Texture>(64, 64, Color32(40, 160, 220));
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 3; ++k) {
            rim->SetPixel(i, k, Color32(0, 0, 0, 0));
            rim->SetPixel(k, i, Color32(0, 0, 0, 0));
            rim->SetPixel(i, 63 - k, Color32(255, 255, 255, 90));
        }
    t.push_back(rim);
    auto disc = std::make_shared<Texture>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = (x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f);
            const int a = std::max(0, 255 - static_cast<int>(d));
            disc->SetPixel(x, y, Color32(250, 240, 30, static_cast<std::uint8_t>(a)));
        }
    t.push_back(disc);
    auto glyphs = std::make_shared<Texture>(40, 24, TextureFormat::Alpha8);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) glyphs->MutableAlphaPixels()[static_cast<size_t>(y) * 40 + x] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
    t.push_back(glyphs);
    auto checker = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color32(255, 255, 255) : Color32(20, 20, 20));
    checker->filterMode = FilterMode::Point;
    t.push_back(checker);
    for (auto& x : t) x->Apply();
    return t;
}

void Draw(Renderer& r, const Scene& s, bool oneByOne) {
    r.Clear(s.clear);
    for (const Op& op : s.ops) {
        r.SetClip(op.clip);
        BlendScope blend(&r, op.blend);
        switch (op.kind) {
        case Op::Quad:
            r.DrawQuad(s.textures[static_cast<size_t>(op.texture)].get(), op.dst, op.uv, op.color);
            break;
        case Op::Fill:
            r.FillRect(op.dst, op.color);
            break;
        case Op::Geometry: {
            const Rect d = op.dst;
            const RenderVertex v[3] = {{{d.x, d.y}, op.color, {0, 0}},
                                       {{d.x + d.width, d.y}, op.color, {1, 0}},
                                       {{d.x, d.y + d.height}, op.color, {0, 1}}};
            r.DrawGeometry(nullptr, v);
            break;
        }
        }
        if (oneByOne) r.Flush();
    }
    r.SetClip(std::nullopt);
    r.Flush();
}

// A small deterministic generator (the test must not depend on the shared one's state).
struct Lcg {
    std::uint32_t s;
    std::uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    int Below(int n) { return static_cast<int>((Next() >> 8) % static_cast<std::uint32_t>(n)); }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
};

Op RandomOp(Lcg& g, int w, int h, int textures) {
    Op op;
    op.kind = g.Below(5) < 4 ? Op::Quad : Op::Fill;
    op.texture = g.Below(textures);
    const bool big = g.Below(4) == 0;
    const float ow = big ? 80 + g.Unit() * 160 : 8 + g.Unit() * 70, oh = big ? 60 + g.Unit() * 120 : 8 + g.Unit() * 60;
    op.dst = {g.Unit() * w - ow / 4, g.Unit() * h - oh / 4, ow, oh};
    if (op.kind == Op::Quad && g.Below(3) == 0) {  // unscaled: the texture's own size at a whole pixel
        op.dst.x = std::floor(op.dst.x);
        op.dst.y = std::floor(op.dst.y);
        op.dst.width = 0;  // filled in by the caller from the texture
    }
    if (g.Below(5) == 0) op.uv = {0.25f, 0.25f, 0.5f, 0.5f};
    const std::array<Color32, 5> tints = {kWhite, kWhite, Color32(255, 200, 150, 255), Color32(255, 255, 255, 140),
                                          Color32(90, 200, 255, 230)};
    op.color = tints[static_cast<size_t>(g.Below(5))];
    if (op.kind == Op::Fill && g.Below(2) == 0) op.color = Color32(30, 200, 90, 255);
    if (g.Below(6) == 0) op.clip = RectInt{g.Below(w / 2), g.Below(h / 2), w / 2, h / 3};
    return op;
}

void Settle(Op& op, const Scene& s) {
    if (op.kind == Op::Quad && op.dst.width == 0) {
        const Texture& t = *s.textures[static_cast<size_t>(op.texture)];
        op.dst.width = std::round(t.width() * op.uv.width);
        op.dst.height = std::round(t.height() * op.uv.height);
    }
}

void ExpectSamePixels(const Renderer& a, const Renderer& b, int frame) {
    auto pa = a.ReadPixels(), pb = b.ReadPixels();
    int wrong = 0;
    for (size_t i = 0; i < pa->Pixels().size() && wrong < 5; ++i)
        if (pa->Pixels()[i] != pb->Pixels()[i]) {
            ++wrong;
            ADD_FAILURE() << "frame " << frame << " pixel (" << i % static_cast<size_t>(a.Width()) << ", "
                          << i / static_cast<size_t>(a.Width()) << ")";
        }
}
}  // namespace

namespace {
// Frames that change a little (a copy moved, retinted, added or removed, a texture's
// pixels changed, the clear colour, SDL's own drawing in between) and frames that do not.
// With multiplied copies among them (every third), frames also switch a copy between
// multiplying and laying over.
void PlayChangingFrames(std::uint32_t seed, bool withMultiply) {
    const int w = 300, h = 400;
    auto kept = Renderer::CreateOffscreen(w, h);
    ASSERT_TRUE(kept);
    Scene s;
    s.textures = Textures();
    Lcg g{seed};
    // A full-screen opaque background first (it hides the clear), then the rest.
    s.ops.push_back(Op{Op::Quad, 0, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0, 1, 1}, kWhite, {}});
    for (int i = 0; i < 60; ++i) s.ops.push_back(RandomOp(g, w, h, static_cast<int>(s.textures.size())));
    for (Op& op : s.ops) Settle(op, s);
    if (withMultiply)
        for (size_t i = 1; i < s.ops.size(); i += 3) s.ops[i].blend = BlendMode::Multiply;
    int skippedSome = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int change = frame < 2 ? -1 : g.Below(10);
        if (change == 0 && s.ops.size() > 2) s.ops.erase(s.ops.begin() + 1 + g.Below(static_cast<int>(s.ops.size()) - 1));
        if (change == 1) {
            s.ops.insert(s.ops.begin() + 1 + g.Below(static_cast<int>(s.ops.size())), RandomOp(g, w, h, 5));
            for (Op& op : s.ops) Settle(op, s);
        }
        if (change == 2) s.ops[static_cast<size_t>(g.Below(static_cast<int>(s.ops.size())))].dst.x += 1;
        if (change == 3) s.ops[static_cast<size_t>(g.Below(static_cast<int>(s.ops.size())))].color = Color32(255, 255, 255, 200);
        if (change == 4) {
            auto& t = *s.textures[static_cast<size_t>(g.Below(3))];
            t.SetPixel(g.Below(t.width()), g.Below(t.height()), Color32(255, 0, 255));
            t.Apply();
        }
        if (change == 5) s.clear = Color(g.Unit(), g.Unit(), g.Unit(), 1);
        if (change == 6) s.ops[0].color = Color32(255, 255, 255, 250);  // the background no longer hides the clear
        if (change == 7) s.ops[0].color = kWhite;
        if (change == 8) {  // SDL draws in the middle of this frame only
            Op tri = RandomOp(g, w, h, 5);
            tri.kind = Op::Geometry;
            s.ops.insert(s.ops.begin() + 1 + g.Below(static_cast<int>(s.ops.size())), tri);
        }
        if (change == 9 && withMultiply) {
            Op& op = s.ops[static_cast<size_t>(1 + g.Below(static_cast<int>(s.ops.size()) - 1))];
            op.blend = op.blend == BlendMode::Alpha ? BlendMode::Multiply : BlendMode::Alpha;
        }
        // 9 (without multiplying) and the first frames: nothing changes.
        Draw(*kept, s, false);
        if (kept->BandStats().BandsSkipped > 0) ++skippedSome;
        auto fresh = Renderer::CreateOffscreen(w, h);
        Draw(*fresh, s, true);
        ExpectSamePixels(*kept, *fresh, frame);
        if (::testing::Test::HasFailure()) return;
        if (change == 8)
            s.ops.erase(std::find_if(s.ops.begin(), s.ops.end(), [](const Op& op) { return op.kind == Op::Geometry; }));
    }
    EXPECT_GT(skippedSome, 10);  // the reuse did happen
}
}  // namespace

TEST(FrameReuseTest, KeptAndHiddenBandsNeverChangeWhatAFrameShows) { PlayChangingFrames(7, false); }

TEST(FrameReuseTest, MultipliedCopiesAmongTheOthersNeverChangeWhatAFrameShows) { PlayChangingFrames(11, true); }

// Bands of a frame that repeats the last one are left as they are; what changes draws
// just its own bands again, and so does anything else that wrote the surface.
TEST(FrameReuseTest, OnlyChangedBandsAreDrawnAgain) {
    auto r = Renderer::CreateOffscreen(100, 640);  // ten bands of 64 rows
    auto tex = std::make_shared<Texture>(20, 20, Color32(250, 10, 10));
    auto frame = [&](float y) {
        r->Clear(Color::black());
        r->DrawQuad(tex.get(), {10, y, 20, 20}, {0, 0, 1, 1}, kWhite);
        r->Flush();
    };
    frame(10);
    EXPECT_EQ(r->BandStats().BandsSkipped, 0);
    frame(10);
    EXPECT_EQ(r->BandStats().BandsSkipped, 10);
    frame(300);  // leaves band 0, enters band 4
    EXPECT_EQ(r->BandStats().BandsSkipped, 8);
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(15, 15), Color32(0, 0, 0));
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(15, 305), Color32(250, 10, 10));
    tex->SetPixel(0, 0, Color32(0, 250, 0));  // the same copy of changed pixels
    tex->Apply();
    frame(300);
    EXPECT_EQ(r->BandStats().BandsSkipped, 9);
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(10, 319), Color32(0, 250, 0));
    const RenderVertex v[3] = {{{0, 0}, Color32(0, 0, 255), {0, 0}}, {{5, 0}, Color32(0, 0, 255), {0, 0}},
                               {{0, 5}, Color32(0, 0, 255), {0, 0}}};
    r->DrawGeometry(nullptr, v);  // SDL drew over the kept frame
    frame(300);
    EXPECT_EQ(r->BandStats().BandsSkipped, 0);
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(1, 1), Color32(0, 0, 0));
    r->ForgetDrawnFrame();
    frame(300);
    EXPECT_EQ(r->BandStats().BandsSkipped, 0);
}
