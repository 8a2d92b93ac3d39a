#pragma once
// Plays one nonogram level on its own (`zelmora --level N12`), until the title scene
// and the tower exist: the level's screen over the whole window, resumed from its
// snapshot when there is one. Escape or closing the window quits (the board is saved).
#include <optional>
#include <string>

#include "GameBase/Nonogram/NonogramLevelKey.h"

namespace App::DemoLevel {

// "N12" is the twelfth Normal level, "H3" the third Hard one (counted from 1).
std::optional<GameBase::Nonogram::NonogramLevelKey> ParseLevelKey(const std::string& text);
// Builds the level's screen in the active scene; false (with a message) when the level
// cannot be loaded. crossKeys starts with the cross-key scheme.
bool Start(GameBase::Nonogram::NonogramLevelKey key, bool crossKeys);

}  // namespace App::DemoLevel
