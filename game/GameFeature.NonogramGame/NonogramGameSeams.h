#pragma once
// What the level flow asks of services other modules build: the rewarded advert, the
// music's ducking, the cat beside the board, the share sheet and the way back to the
// tower. Each hook is empty until the composition of the game fills it; an empty hook
// has a harmless default (no advert can play, no ducking, an empty cat anchor, the
// shared picture's path logged, the exit request logged). The hooks belong to the
// current Engine::Runtime.
#include <functional>
#include <string>

#include "GameBase/CatType.h"
#include "GameBase/Nonogram/NonogramGameExitMode.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
class Transform;
}

namespace GameFeature::NonogramGame {

enum class PlayAdResult { Success, Failed, Cancelled };

struct NonogramGameSeams {
    // The rewarded advert: whether one can play now, a load when none is ready, and
    // showing it (Success only for a fully watched advert).
    std::function<bool()> CanPlayRewardedAdvert;
    std::function<void()> LoadRewardedAdvertIfNecessary;
    std::function<Engine::Task<PlayAdResult>()> PlayRewardedAdvert;
    // The level music: ducked to a volume factor over seconds, and the ducking lifted.
    std::function<void(float factor, float seconds)> DuckBgm;
    std::function<void(float seconds)> UnduckBgm;
    // Seats a cat of that type under the anchor beside the board and returns its root
    // (its fades act on the root's canvas group when it has one); null leaves the
    // anchor empty.
    std::function<Engine::GameObject*(Engine::Transform* anchor, GameBase::CatType cat)> SpawnCat;
    // The platform's share sheet with the picture at path and the text; done tells
    // whether the sheet reported (true) or failed (false).
    std::function<void(const std::string& path, const std::string& text, std::function<void(bool)> done)> OpenShareSheet;
    // The way out of a level to the tower side (tower, gallery, interior shop, the
    // wait-for-updates screen), called by the level's exit once the level is gone, with
    // the level just left (the gallery reopens at its theme and level).
    std::function<void(GameBase::Nonogram::NonogramGameExitMode mode, GameBase::Nonogram::NonogramLevelKey left)> ExitToTower;
    // The game mixer follows the mute choices (after the menu changed them).
    std::function<void(bool bgmMuted, bool sfxMuted)> ApplyMute;
    // Writes the player record now (a win stored while the app is leaving).
    std::function<void()> SaveRecordNow;
    // Haptic feedback by kind (0 light impact, 1 selection, 2 warning); without it a
    // light impact goes to the timeline haptics, the others are dropped.
    std::function<void(int kind)> Haptic;

    // The hooks of the current runtime.
    static NonogramGameSeams& Current();
};

}  // namespace GameFeature::NonogramGame
