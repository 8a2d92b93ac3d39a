#pragma once
// The story demonstration (--story): over the loaded scene, the cat's zoom dialog
// plays "DEMO_STORY" (with a choice), then the divine message speaks with the music
// ducked. Escape (the back key) and clicks go on; the story plays again when it ends.
namespace App::DemoStory {

// Sets up the framework, the story player and its stage in the active scene, and
// starts the story.
void Install();
void Shutdown();

}  // namespace App::DemoStory
