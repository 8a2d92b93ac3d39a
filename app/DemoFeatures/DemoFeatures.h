#pragma once
// The developer's look at the settings, achievement and album popups (--popup
// settings|achievements|album) over the loaded scene, with a new player's record (two
// more cats, a reached achievement and the community offer, so that every part shows).
#include <string>

namespace App::DemoFeatures {

bool IsKnown(const std::string& popup);
// Sets up the framework and the feature's services and opens the popup.
void Install(const std::string& popup);
void Shutdown();

}  // namespace App::DemoFeatures
