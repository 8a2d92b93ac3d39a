#pragma once
// The gallery's rules, free of the scene: what the action button of a level means, the
// carousel's snapping, the progress texts, the lobby's jump button and the theme reward.
#include <string>

#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameModels/NotiBadgeId.h"

namespace Framework {
class ITransactor;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::NonogramGallery {

// What the inner page's one button does for the centred level, first rule first.
enum class LevelActionType { Continue, Replay, Play, Locked };

enum class GotoButtonMode { Top = 0, Bottom = 1, Inactive = 2 };

class NonogramGalleryRules {
public:
    static constexpr float LevelSpacing = 76;
    static constexpr float GotoTopThreshold = 1690;
    static constexpr float GotoTopTarget = -150;
    static constexpr int GotoBottomMinThemePosition = 6;

    // The level key of a theme's 1-based level.
    static GameBase::Nonogram::NonogramLevelKey ToLevelKey(GameBase::Nonogram::NonogramThemeKey theme, int level);
    // The button's meaning for a theme's 1-based level: a snapshot continues, a cleared
    // level replays, a level the progress index has reached plays (Hard level index 0
    // excepted), anything else is locked.
    static LevelActionType ActionFor(const GameModels::UserData& userData, GameBase::Nonogram::NonogramThemeKey theme,
                                     int level, bool hasSnapshot);
    // The level position nearest to the content's x: -x / pitch rounded half to even,
    // clamped to the theme's levels.
    static int SnapIndex(float contentX, float pitch, int levelCount);
    // "<stars of both difficulties> / 3924".
    static std::string LobbyProgressText(const GameModels::UserData& userData);
    // "<stars of the theme> / 36" (Normal) or " / 24" (Hard).
    static std::string ThemeProgressText(const GameModels::UserData& userData, GameBase::Nonogram::NonogramThemeKey theme);
    // The jump button's mode for the lobby content's vertical position.
    static GotoButtonMode GotoMode(bool contentTweening, float contentY, int snapItemIndex);
    // The badge that a theme's first completion marks.
    static GameModels::NotiBadgeId ThemeDoneBadge(GameBase::Nonogram::NonogramThemeKey theme);
};

// The reward of a finished theme, paid once: one transaction that adds the gold and
// unmarks the theme's badge. The badge's mark in the record is the guard: a theme
// whose badge is not marked (already claimed, or never finished) pays nothing, and a
// refused begin (another transaction open) pays nothing and leaves the mark.
class NonogramThemeRewardTransaction {
public:
    // True when the reward was paid now.
    static bool Execute(Framework::ITransactor& transactor, const GameModels::UserData& userData,
                        GameBase::Nonogram::NonogramThemeKey theme);
};

}  // namespace GameFeature::NonogramGallery
