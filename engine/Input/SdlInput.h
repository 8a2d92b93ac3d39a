#pragma once
// Moves SDL's pending window events into Input's queue: the mouse (y flipped to screen
// coordinates of the given height), keys, and the window's close request.
namespace Engine::SdlInput {

// windowHeight: height in screen pixels of the drawing area; scale: renderer pixels per
// window pixel (more than 1 on high-density displays).
void Poll(int windowHeight, float scale = 1.0f);

}  // namespace Engine::SdlInput
