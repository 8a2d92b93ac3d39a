#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/UI/Canvas.h"

namespace Engine::Presentation {

void Install(FrameLoop& loop) {
    TouchManager::Install();
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    // Before everything else in the Input phase: the frame's events and touches.
    loop.Add(FramePhase::Input, [] { Input::Update(); }, -1000);
    RenderPipeline::Install(loop);
}

}  // namespace Engine::Presentation
