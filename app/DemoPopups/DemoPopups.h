#pragma once
// A small demonstration of the popup framework on top of whatever scene is loaded: a
// button that asks a Yes/No question whose answer a toast reports, and the quit prompt
// on the back key (Escape). Closing the window quits as the prompt's Yes does.
namespace App::DemoPopups {

// Sets the framework up (once per run) and adds the button, the popup canvas and the
// quit prompt to the active scene. popupAnimationSeconds 0 skips popup animations.
void Install(float popupAnimationSeconds = 0.18f);
// Asks the demo's question now (as the button does).
void Ask();
// Releases the framework's services (at the end of the run).
void Shutdown();

}  // namespace App::DemoPopups
