#pragma once
// Developer actions for looking at the game's screens in a headless run (the flags
// --press, --open and --solve): they act as a player would, on a chosen frame, so that
// a screen the record does not offer yet can be drawn and looked at.
#include <string>

namespace App::LookActions {

// Clicks the button object of that name (hidden ones too, shown first), or taps the
// tap handler of an object of that name that is active (a cat's bubble, "BubblePrefab").
// False when there is neither.
bool Press(const std::string& name);

// Opens the popup of that address through the loaded scene's popup opener ("NewCatPopup").
// False when no scene offers a popup opener.
bool OpenPopup(const std::string& address);

// One frame of solving the open level as a player would: a story that plays is skipped,
// otherwise the next cell of the picture still blank is clicked with the mouse (down on
// this call, up on the next). Nothing happens while no level is open.
void SolveStep();

}  // namespace App::LookActions
