/*
 * Draws a frame: each enabled camera in order of depth, those with a target texture first, then an
 * overlay pass without a camera. Every pass asks all registered sources for their items, sorts
 * them and draws them one at a time. RenderFrame must set the resolution before any camera is
 * drawn, as a camera without a target takes its pixel rectangle from Screen. Install hooks this
 * into the loop's Render phase, where nothing is drawn while there is no main renderer.
 */
#include "engine/Render/RenderPipeline.h"

#include <algorithm>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Core/Screen.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The draw sources of one runtime, their sequence and the pre-render hook.
struct PipelineState {
    static constexpr int RuntimeRank = 500;
    std::vector<IDrawSource*> Sources;
    std::uint64_t Sequence = 0;
    RenderPipeline::PreRender PreRender = nullptr;
};
PipelineState& S() { return Runtime::Current().Get<PipelineState>(); }
std::vector<IDrawSource*>& Sources() { return S().Sources; }
thread_local std::vector<DrawItem> t_items;

void DrawItems(Renderer& r, const Camera* cam, float targetHeight, std::optional<RectInt> baseClip = std::nullopt) {
    auto& items = t_items;
    items.clear();
    for (IDrawSource* s : Sources()) s->CollectDrawItems(cam, items);
    // Back to front: layer, then order within it, then larger Z first, and the lower sequence
    // number first on a tie. Items equal in everything keep the order they were collected in.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.SortingLayerValue != b.SortingLayerValue) return a.SortingLayerValue < b.SortingLayerValue;
        if (a.SortingOrder != b.SortingOrder) return a.SortingOrder < b.SortingOrder;
        if (a.Z != b.Z) return a.Z > b.Z;
        return a.Sequence < b.Sequence;
    });
    RenderContext ctx{&r, cam, targetHeight, baseClip};
    auto copy = items;  // a draw may collect nested items again
    for (const auto& it : copy) {
        // Each item starts from the camera's clip, whatever the one before it set.
        ctx.SetClip(std::nullopt);
        // A source that throws a standard exception loses only its own item; the rest of the frame
        // goes on.
        try {
            it.Source->Draw(ctx, it.Part);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    r.SetClip(std::nullopt);
}
}  // namespace

void RenderPipeline::AddSource(IDrawSource* source) {
    if (std::find(Sources().begin(), Sources().end(), source) == Sources().end()) Sources().push_back(source);
}
void RenderPipeline::RemoveSource(IDrawSource* source) {
    if (PipelineState* s = Runtime::FindCurrent<PipelineState>()) std::erase(s->Sources, source);
}
std::uint64_t RenderPipeline::NextSequence() { return ++S().Sequence; }
void RenderPipeline::SetPreRender(PreRender fn) { S().PreRender = fn; }

void RenderPipeline::RenderCamera(Renderer& r, Camera& cam) {
    const auto& target = cam.targetTexture();
    if (target) r.BeginTarget(target);
    Rect px = cam.pixelRect();
    float h = target ? static_cast<float>(target->height()) : static_cast<float>(r.Height());
    // Camera rectangles count y from the bottom, clips from the top: on a height of 1000, a strip
    // with yMax 300 gets a clip y of 700.
    RectInt clip{static_cast<int>(px.x), static_cast<int>(h - px.yMax()), static_cast<int>(px.width),
                 static_cast<int>(px.height)};
    if (cam.clearFlags() == CameraClearFlags::SolidColor) {
        int fw = target ? target->width() : r.Width();
        if (clip.x <= 0 && clip.y <= 0 && clip.width >= fw && clip.height >= static_cast<int>(h)) {
            r.Clear(cam.backgroundColor());
        } else {
            // Clear is kept for a camera that covers the whole target; a smaller one fills just
            // its own rectangle, so pictures beside it stay.
            Color32 c = Color32::FromColor(cam.backgroundColor());
            r.SetClip(clip);
            r.FillRect({static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.width),
                        static_cast<float>(clip.height)},
                       Color32(c.r, c.g, c.b, 255));
            r.SetClip(std::nullopt);
        }
    }
    int fullW = target ? target->width() : r.Width();
    bool whole = clip.x <= 0 && clip.y <= 0 && clip.width >= fullW && clip.height >= static_cast<int>(h);
    DrawItems(r, &cam, h, whole ? std::nullopt : std::optional<RectInt>(clip));
    if (target) r.EndTarget();
}

void RenderPipeline::RenderFrame(Renderer& r) {
    Screen::SetResolution(r.Width(), r.Height());
    if (auto pre = S().PreRender) pre();
    r.ResetStats();
    r.SetClip(std::nullopt);
    // A copy: sorting the shared list would change its enabled order, on which Camera::main falls
    // back.
    auto cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Black behind everything unless a camera clears the whole screen anyway.
    bool screenCleared = false;
    for (Camera* c : cams)
        if (!c->targetTexture() && c->clearFlags() == CameraClearFlags::SolidColor && c->rect() == Rect(0, 0, 1, 1))
            screenCleared = true;
    if (!screenCleared) r.Clear(Color::black());
    // Cameras with target textures first, so the screen's cameras can show them.
    for (Camera* c : cams)
        if (c->targetTexture()) RenderCamera(r, *c);
    for (Camera* c : cams)
        if (!c->targetTexture()) RenderCamera(r, *c);
    // The null camera makes world space equal screen pixels; this pass lands on top of all the
    // screen's cameras.
    DrawItems(r, nullptr, static_cast<float>(r.Height()));
    r.Flush();
}

void RenderPipeline::Install(FrameLoop& loop) {
    loop.Add(FramePhase::Render, [] {
        if (Renderer* r = Renderer::Main()) {
            RenderFrame(*r);
            r->Present();
        }
    });
}

}  // namespace Engine
