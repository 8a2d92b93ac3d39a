#pragma once
// A cat posing beside the demonstration scene's board and a gold widget to the board's
// left; every few seconds the cat earns five gold, which fly as coins into the widget
// while its number counts up.
namespace App::DemoCats {

// Adds the cat, the widget and the effect canvas to the active scene.
void Install();

}  // namespace App::DemoCats
