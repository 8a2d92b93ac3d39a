#pragma once
// Draws a frame: cameras in ascending depth (each clears as it says, then draws what its
// culling mask shows: 2D renderers and canvases bound to it, sorted by sorting layer,
// sorting order, then farther z first, then the order they were registered), then the
// overlay canvases by sorting order. Install() hooks it into the frame loop's Render phase
// for the main renderer.
#include <cstdint>
#include <vector>

#include "engine/Render/RenderContext.h"

namespace Engine {

class Camera;
class FrameLoop;

struct DrawItem;

// Something that contributes draw items to cameras or to the overlay.
class IDrawSource {
public:
    virtual ~IDrawSource() = default;
    // camera null: the overlay pass (screen-space overlay canvases).
    virtual void CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) = 0;
    virtual void Draw(const RenderContext& ctx, int part) = 0;
};

struct DrawItem {
    int SortingLayerValue = 0;
    int SortingOrder = 0;
    float Z = 0;
    std::uint64_t Sequence = 0;
    IDrawSource* Source = nullptr;
    int Part = 0;
};

class RenderPipeline {
public:
    static void AddSource(IDrawSource* source);
    static void RemoveSource(IDrawSource* source);
    static std::uint64_t NextSequence();

    // Runs before drawing each frame (canvases size themselves to the screen).
    using PreRender = void (*)();
    static void SetPreRender(PreRender fn);

    // Draws everything into the renderer (the screen's size is taken from it).
    static void RenderFrame(Renderer& renderer);
    // Draws one camera into its target texture now (or into the renderer when it has none).
    static void RenderCamera(Renderer& renderer, Camera& camera);
    // Adds a Render-phase handler that draws into Renderer::Main() and presents it.
    static void Install(FrameLoop& loop);
};

}  // namespace Engine
