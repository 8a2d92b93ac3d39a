#pragma once
// Frames a parsed story in the set-up and tear-down commands of the way it is played.
#include "GameBase/CatType.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "ScenarioPlayer/ScenarioMetadata.h"

namespace ScenarioPlayer {

class ScenarioCommandUtils {
public:
    // A cat's mission story: the cat's theme (when the metadata says so), the cat on a
    // story anchor, the camera on the cat ("FOCUS_CAT", 0.6 s) and the zoom dialog with
    // the cat's room ribbon first; the dialog hidden, the camera released and the tower
    // music back (when changed) last.
    static void DecorateCatZoom(ScenarioCommandList& commands, GameBase::CatType cat, const ScenarioMetadata& metadata);
    // A tutorial story: the simple dialog first, hidden last.
    static void DecorateNonogramTutorial(ScenarioCommandList& commands);
};

}  // namespace ScenarioPlayer
